"""The settings window's typeface, size and colour as the pages show them, the font chooser's
faces and preview, and hiding the reader to its taskbar window and back."""

import os
import re
import subprocess
import unittest

from velarion_e2e import (CATALOGUE_CONTROLS, CLOSING_QUESTION, READER, SETTINGS, SETTINGS_CONTROLS, SOURCE_DIR,
                          TASKBAR, VelarionTestCase, numbered_tale, wait_for)

TITLE = "Приказка за цветовете"
TYPEFACES = ["Arial", "Times New Roman", "MS Sans Serif", "HebarU", "Courier"]
SIZES = list(range(6, 31))
PANE = (0xA0, 0xC8, 0xF0)
DESK = (255, 192, 128)  # the reader's own desk colour, which the settings do not change


def record_colour(rgb):
    """A colour as a reading state writes it: 0x00BBGGRR."""
    return rgb[2] << 16 | rgb[1] << 8 | rgb[0]


# The tests' own fonts: DejaVu, whose math face has no Cyrillic, Liberation, and a face that
# covers Russian but lacks Ѝ and ѝ.
PINNED_FONTS = os.path.join(SOURCE_DIR, "tests", "fonts", "fonts.conf")
NOT_BULGARIAN = ("DejaVu Math TeX Gyre", "Velarion Partial Cyrillic")


class ChangingTheLook(VelarionTestCase):

    def open_work(self):
        self.make_folder([(TITLE, "Народни приказки", "")], {TITLE: numbered_tale(40)})
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
        self.wait_window_gone(catalogue)
        return run, self.wait_screen_settled(self.book())

    def test_typeface_size_and_colour_show_on_the_pages_and_are_remembered(self):
        run, pages = self.open_work()

        for combo, index in (("Combo1", TYPEFACES.index("Times New Roman")), ("Combo2", SIZES.index(20))):
            self.click_reader("B4")
            settings = self.wait_window(SETTINGS, run)
            self.pick_from_list(settings, SETTINGS_CONTROLS[combo], index)
            # The book is laid out again in the new type, and the settings window makes way for it.
            self.wait_window_gone(settings)
            self.wait_screen_change(self.book(), pages)
            pages = self.wait_screen_settled(self.book())

        self.click_reader("B4")
        settings = self.wait_window(SETTINGS, run)
        before = self.window_ids(run)
        self.click(settings, SETTINGS_CONTROLS["Picture2"])
        self.choose_colour(run, before, PANE)
        for page in ("l2", "l1"):
            wait_for("the %s page in the chosen colour" % page,
                     lambda: self.background(self.reader[page]) == PANE)

        # The closing keeps what the pages show: spread 1-2 after the new layout, in the new look.
        self.click_reader("B6")
        self.key("Return", into=self.wait_message_box(run, CLOSING_QUESTION))
        self.wait_for_exit(run)
        self.assertEqual(self.catalogue_rows()[0][3], "2/Times New Roman/20/%d/%d"
                         % (record_colour(PANE), record_colour(DESK)))

    def test_hidden_reader_comes_back_from_its_taskbar_window_as_it_was(self):
        run, pages = self.open_work()
        self.click_reader("l1")
        pages = self.wait_screen_settled(self.book())

        # A taskbar's minimise, then its Close: each brings the reader back with its pages.
        for give_back in (self.x.minimise, self.x.request_close):
            self.click_reader("B7")
            taskbar = self.wait_window(TASKBAR, run)
            wait_for("the reader to hide", lambda: not self.windows(run.pid, READER))
            self.assertLess(taskbar.x + taskbar.width, 1, "the taskbar window stands off the screen")

            give_back(taskbar)
            self.wait_window(READER, run)
            self.wait_window_gone(taskbar)
            self.assertTrue(self.same_image(self.wait_screen_settled(self.book()), pages),
                            "the reader comes back with its pages as they were")
        self.assertTrue(run.alive())


class FontChooser(VelarionTestCase):

    def environment(self):
        env = super().environment()
        env["FONTCONFIG_FILE"] = PINNED_FONTS
        return env

    def test_offers_only_faces_with_every_bulgarian_letter_and_a_cyrillic_sample(self):
        installed = subprocess.run(["fc-list", ":", "family"], env=self.environment(), capture_output=True,
                                   text=True, check=True).stdout.splitlines()
        for face in NOT_BULGARIAN:
            self.assertIn(face, installed, "the program's fonts hold faces that cannot set Bulgarian")
        self.make_folder([(TITLE, "Народни приказки", "")], {TITLE: numbered_tale(10)})
        run = self.start_velarion()
        self.wait_reader(run)
        self.click_reader("B4")
        settings = self.wait_window(SETTINGS, run)
        before = self.window_ids(run)
        self.click(settings, SETTINGS_CONTROLS["Picture3"])
        chooser = self.wait_new_window(run, before, "the font chooser")

        # The faces' list has the keys: each face in turn, copied from the list, to its end.
        listed = [self.copied("Home", "ctrl+c", into=chooser)]
        while len(listed) < 100:
            face = self.copied("Down", "ctrl+c")
            if face == listed[-1]:
                break
            listed.append(face)
        self.assertIn("DejaVu Sans", listed)
        self.assertIn("Liberation Serif", listed)
        for face in NOT_BULGARIAN:
            self.assertNotIn(face, listed)

        # The preview follows the lists of faces, styles and sizes in the keyboard's order.
        sample = self.copied("Tab", "Tab", "Tab", "ctrl+a", "ctrl+c")
        letters = re.sub(r"\W", "", sample)
        self.assertGreaterEqual(len(letters), 10, sample)
        self.assertRegex(letters, r"^[\u0400-\u04FF]+$", "the preview is in Cyrillic letters")

        self.key("Escape")
        self.wait_window_gone(chooser)
        self.assertTrue(run.alive())


if __name__ == "__main__":
    unittest.main()
