"""Start-up failures, the standard dialogs' language, the closing question, the lists' and
boxes' input, the font chooser, REVO's window and a second start on the same folder."""

import subprocess
import unittest

from velarion_e2e import (Box, CATALOGUE, CATALOGUE_CONTROLS, CLOSING_QUESTION, READER,
                          RELAUNCHER, SETTINGS, SETTINGS_CONTROLS, START_DEADLINE, TASKBAR,
                          VelarionTestCase, numbered_tale, wait_for)

TITLE = "Приказка за търпението"
AUTHOR = "Народни приказки"


class FailingStart(VelarionTestCase):

    def check_failure_is_told_alone(self, run):
        box = self.wait_message_box(run, deadline=START_DEADLINE)
        # The reader's timers would lay the book over the box within a fraction of a second.
        self.stays("the message stands alone, in front, with nothing of the reader around it",
                   lambda: [w.id for w in self.windows(run.pid)] == [box.id], 1.5)
        self.assertIn("BAZA.mdb", self.message_text(box))
        self.key("Return", into=box)
        self.assertNotEqual(self.wait_for_exit(run), 0)

    def test_missing_catalogue_is_told_alone_then_the_program_ends(self):
        self.make_folder(rows=None)
        self.check_failure_is_told_alone(self.start_velarion())

    def test_catalogue_that_is_no_database_is_told_alone_then_the_program_ends(self):
        self.make_folder(rows=None)
        self.write_file("BAZA.mdb", "Това не е база данни.\n".encode("utf-8"))
        self.check_failure_is_told_alone(self.start_velarion())
        with open(self.path("BAZA.mdb"), "rb") as file:
            self.assertEqual(file.read(), "Това не е база данни.\n".encode("utf-8"), "the file is left as it was")


class Relauncher(VelarionTestCase):

    def test_revo_notice_stays_out_of_the_taskbar(self):
        self.make_folder(rows=[])
        self.start_velarion()
        notice = self.wait_window(RELAUNCHER, deadline=START_DEADLINE)
        state = subprocess.run(["xprop", "-id", str(notice.id), "_NET_WM_STATE"], env={"DISPLAY": self.x.name},
                               capture_output=True, text=True, timeout=10).stdout
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)


class ReadingAWork(VelarionTestCase):

    def open_at_spread_3_4(self):
        run, pages = self.open_only_work(TITLE, AUTHOR, numbered_tale(60))
        self.click_reader("l1")
        self.wait_screen_change(self.book(), pages)
        self.wait_screen_settled(self.book())
        return run

    def test_closing_question_waits_for_yes_or_no_and_speaks_bulgarian(self):
        run = self.open_at_spread_3_4()

        self.click_reader("B6")
        question = self.wait_message_box(run, CLOSING_QUESTION)
        # Esc and the box's close are no answer: the question stays, and nothing is written.
        self.key("Escape", into=question)
        self.x.request_close(question)
        self.stays("the question waits for Yes or No",
                   lambda: self.message_boxes(run, CLOSING_QUESTION) and run.alive(), 1.5)
        self.assertEqual(self.catalogue_rows()[0][3], "")
        # Its buttons read "&Да" and "&Не": Alt with the Cyrillic letter answers.
        self.key("alt+Cyrillic_de", into=question)
        self.wait_for_exit(run)
        self.assertTrue(self.catalogue_rows()[0][3].startswith("4/Arial/"), self.catalogue_rows()[0][3])

    def test_wheel_over_the_closed_lists_opens_and_picks_nothing(self):
        self.make_folder([(TITLE, AUTHOR, ""), ("Косачи", "Елин Пелин", "")],
                         {TITLE: numbered_tale(5), "Косачи": numbered_tale(5, seed=2)})
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        # A picked author's portrait would show; the lists' own text boxes hold a blinking caret.
        portrait = CATALOGUE_CONTROLS["P"]
        portrait = Box(catalogue.x + portrait.x, catalogue.y + portrait.y, portrait.width, portrait.height)
        looks = self.wait_screen_settled(portrait)
        for combo in ("Combo1", "Combo2"):
            for notches in (-1, -1, 1):
                self.wheel(catalogue, CATALOGUE_CONTROLS[combo], notches)
        self.stays("no work opens and no author is picked: the catalogue stays as it was",
                   lambda: self.windows(run.pid, CATALOGUE)
                   and self.same_image(self.screenshot(portrait), looks), 1.5)

    def test_settings_take_no_typed_text_or_wheel_and_the_font_chooser_keeps_the_type(self):
        run = self.open_at_spread_3_4()
        self.click_reader("B4")
        settings = self.wait_window(SETTINGS, run)
        # What the settings window leaves in sight: the left page beside it, and the page numbers.
        page = self.reader["l2"]
        beside = Box(page.x, page.y, settings.x - page.x, page.height)
        numbers = Box(self.reader["S1"].x, self.reader["S1"].y,
                      self.reader["S2"].x + self.reader["S2"].width - self.reader["S1"].x, self.reader["S2"].height)
        shown = [self.wait_screen_settled(beside), self.screenshot(numbers)]

        def unchanged():
            return self.same_image(self.screenshot(beside), shown[0]) and self.same_image(self.screenshot(numbers),
                                                                                          shown[1])

        self.click(settings, SETTINGS_CONTROLS["Combo1"])
        self.key("ctrl+a")
        self.type_text("Courier")
        self.key("Return")
        self.wheel(settings, SETTINGS_CONTROLS["Combo2"], -1)
        self.wheel(settings, SETTINGS_CONTROLS["Combo1"], 1)
        self.stays("typed text and the wheel change nothing on the pages",
                   lambda: unchanged() and self.windows(run.pid, SETTINGS), 1.5)

        # The font chooser opens on the book's face; OK without a change changes nothing.
        before = self.window_ids(run)
        self.click(settings, SETTINGS_CONTROLS["Picture3"])
        chooser = self.wait_new_window(run, before, "the font chooser")
        self.key("Return", into=chooser)
        self.wait_window_gone(chooser)
        self.stays("OK on the face in use changes nothing on the pages", unchanged, 1.5)

        self.click_reader("B6")
        self.key("Return", into=self.wait_message_box(run, CLOSING_QUESTION))
        self.wait_for_exit(run)
        self.assertTrue(self.catalogue_rows()[0][3].startswith("4/Arial/"), self.catalogue_rows()[0][3])


class SecondStart(VelarionTestCase):

    def test_second_start_brings_the_hidden_reader_back_and_touches_nothing(self):
        self.make_folder([(TITLE, AUTHOR, "")], {TITLE: numbered_tale(5)})
        first = self.start_velarion()
        _, catalogue = self.wait_reader(first)
        self.click_reader("B7")
        self.wait_window(TASKBAR, first)
        wait_for("the reader to hide", lambda: not self.windows(first.pid, READER))
        rows = self.catalogue_rows()
        with open(self.path("BAZA.mdb"), "rb") as file:
            stored = file.read()

        second = self.start_velarion()
        self.assertEqual(self.wait_for_exit(second, START_DEADLINE), 0)
        self.wait_window(READER, first)
        self.assertFalse(self.windows(second.pid), "the second start shows no window")
        self.assertTrue(first.alive())
        self.assertEqual(self.catalogue_rows(), rows)
        with open(self.path("BAZA.mdb"), "rb") as file:
            self.assertEqual(file.read(), stored)
        self.assertEqual(set(self.processes().values()), {"VELARION"})


if __name__ == "__main__":
    unittest.main()
