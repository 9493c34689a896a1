"""The program on a desktop: under IceWM with its taskbar and clock, what the screen shows of the
reader (the whole screen, over the taskbar), of its taskbar window (only a taskbar entry), of its
dialogs and message boxes, and the way back to the reader from the taskbar."""

import unittest

from velarion_e2e import (CATALOGUE, CATALOGUE_CONTROLS, CLOSING_QUESTION, DELETE_QUESTION, READER,
                          SETTINGS, START_DEADLINE, TASKBAR, Box, VelarionTestCase, box_of,
                          numbered_tale, wait_for)

TITLE = "Приказка за вятъра"
AUTHOR = "Народни приказки"


class OnADesktop(VelarionTestCase):
    WINDOW_MANAGER = "icewm"

    def setUp(self):
        super().setUp()
        # The taskbar as it stands with no program running: what must never show over the book.
        self.empty_taskbar = self.screenshot(self.taskbar_box())

    # --- what the screen shows ---------------------------------------------------------------

    def wait_full_screen_reader(self, run, deadline=START_DEADLINE):
        """The reader once it covers the screen: the client window at 0,0 with the screen's size,
        in the full-screen state. Fails naming what the window manager made of it."""
        def reader():
            found = [w for w in self.windows(run.pid, READER) if w.width > self.SCREEN[0] // 2]
            return found[-1] if found else None

        window = wait_for("the reader's window", reader, deadline)

        def covers_the_screen():
            now = reader()
            return now is not None and (now.x, now.y, now.width, now.height) == (0, 0) + tuple(self.SCREEN) \
                and "fullscreen" in self.wm_state(now)
        try:
            wait_for("the reader to cover the screen", covers_the_screen)
        except AssertionError:
            now = reader() or window
            self.fail("the reader stands at %d,%d size %dx%d in the states %s, not full screen %dx%d at 0,0"
                      % (now.x, now.y, now.width, now.height, sorted(self.wm_state(now)), *self.SCREEN))
        return reader()

    def check_nothing_of_the_taskbar_over_the_book(self):
        """The bottom of the screen shows the book's bottom bar, not the taskbar and its clock."""
        strip = self.screenshot(self.taskbar_box())
        same = sum(1 for a, b in zip(strip.getdata(), self.empty_taskbar.getdata()) if a == b)
        active = [w.title for w in self.windows() if w.id == self.x.active_window()]
        self.assertLess(same, strip.width * strip.height // 10,
                        "the taskbar shows over the bottom of the book (%d of %d pixels are the taskbar's) "
                        "while %r is the active window" % (same, strip.width * strip.height, active))

    def check_page_numbers_shown(self):
        for number in ("S1", "S2"):
            box = self.reader[number]
            self.assertLessEqual(box.y + box.height, self.SCREEN[1], "%s lies inside the reader" % number)
            self.assertIsNone(self.screenshot(box).getcolors(1), "%s shows a number" % number)
        self.check_nothing_of_the_taskbar_over_the_book()

    def check_in_front(self, window):
        """The window stands above every window of the screen but the taskbar (whose layer is
        above all ordinary windows), and clear of the taskbar."""
        stack = [w for w in self.windows() if w.pid != self.wm.process.pid]
        self.assertEqual(stack[-1].id, window.id, "%r stands in front" % window.title)
        self.assertTrue(all(0 <= c for c in (window.x, window.y)) and window.x + window.width <= self.SCREEN[0]
                        and window.y + window.height <= self.taskbar_box().y,
                        "%r lies on the screen above the taskbar: %s" % (window.title, (box_of(window),)))

    def open_work(self):
        """A folder with one work, started, the work picked: gives the run and the settled book."""
        self.make_folder([(TITLE, AUTHOR, "")], {TITLE: numbered_tale(60)})
        run = self.start_velarion()
        self.wait_full_screen_reader(run)
        catalogue = self.wait_window(CATALOGUE, run, START_DEADLINE)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
        self.wait_window_gone(catalogue)
        return run, self.wait_screen_settled(self.book())

    # --- the roads -----------------------------------------------------------------------------

    def test_start_shows_the_whole_reader_with_the_catalogue_and_its_question_in_front(self):
        self.make_demo_folder()
        run = self.start_velarion()
        reader = self.wait_full_screen_reader(run)
        catalogue = self.wait_window(CATALOGUE, run, START_DEADLINE)
        rows = self.catalogue_rows()
        self.assertEqual([w.title for w in self.windows(run.pid)][-1], CATALOGUE,
                         "the catalogue stands in front of the reader")
        self.assertTrue(self.wm_state(reader) >= {"fullscreen"})

        # A question over the full-screen reader: in front, readable, answered by a key.
        self.click(catalogue, CATALOGUE_CONTROLS["Iztrii"])
        question = self.wait_message_box(run, DELETE_QUESTION)
        self.check_in_front(question)
        self.assertIn("Как се чете с Веларион", self.message_text(question))
        self.key("Escape", into=question)
        self.wait_window_gone(question)
        self.assertEqual(self.catalogue_rows(), rows, "Escape deletes nothing")

        # IceWM lays its taskbar over a full-screen window while another window has the keyboard
        # (the catalogue here); once the catalogue goes, the book has it and covers the taskbar.
        self.click(catalogue, CATALOGUE_CONTROLS["Command2"])
        self.wait_window_gone(catalogue)
        wait_for("the book to have the keyboard", lambda: self.x.active_window() == reader.id)
        self.wait_full_screen_reader(run)
        self.check_nothing_of_the_taskbar_over_the_book()

    def test_missing_catalogue_message_shows_in_front_and_readable(self):
        self.make_folder(rows=None)
        run = self.start_velarion()
        box = self.wait_message_box(run, deadline=START_DEADLINE)
        self.check_in_front(box)
        self.assertIn("BAZA.mdb", self.message_text(box))
        self.key("Return", into=box)
        self.assertNotEqual(self.wait_for_exit(run), 0)

    def test_pages_show_their_numbers_then_settings_and_the_closing_question(self):
        run, pages = self.open_work()
        self.check_page_numbers_shown()
        numbers = self.screenshot(self.reader["S2"])
        self.click_reader("l1")
        self.wait_screen_change(self.reader["S2"], numbers)
        pages = self.wait_screen_settled(self.book())
        self.check_page_numbers_shown()

        # The settings window comes in front of the reader and goes by its frame's close button.
        self.click_reader("B4")
        settings = self.wait_window(SETTINGS, run)
        self.check_in_front(settings)
        self.click_frame_button(settings, "Close")
        self.wait_window_gone(settings)
        self.xdotool("mousemove", self.SCREEN[0] // 2, self.SCREEN[1] - 3)  # no tooltip over the book
        self.wait_full_screen_reader(run)
        self.assertTrue(self.same_image(self.wait_screen_settled(self.book()), pages), "the book as it was")

        # The closing question takes the keyboard as it shows: Enter answers it.
        self.click_reader("B6")
        question = self.wait_message_box(run, CLOSING_QUESTION)
        self.check_in_front(question)
        self.assertIn("Желаете ли да запомня страницата", self.message_text(question))
        wait_for("the closing question to take the keyboard", lambda: self.has_keyboard(question))
        self.key("Return")
        self.assertEqual(self.wait_for_exit(run), 0)
        self.assertEqual(self.catalogue_rows()[0][3].split("/")[0], "4", "the page on the right is kept")

    def test_hidden_reader_is_only_a_taskbar_entry_and_comes_back_by_it_five_times(self):
        run, _ = self.open_work()
        self.click_reader("l1")
        pages = self.wait_screen_settled(self.book())
        desktop_corner = Box(0, 0, 320, 200)
        watch = self.watch_maps()
        for time in range(1, 6):
            shown_before = len(watch.shown)
            self.click_reader("B7")
            wait_for("the reader to hide (%d)" % time, lambda: not self.windows(run.pid, READER))
            entry, _ = self.wait_taskbar_entry(TASKBAR, run)
            self.assertFalse(self.is_viewable(entry.id), "the taskbar window is not on the screen (%d)" % time)
            self.assertIn("iconic", self.wm_state(entry), "the taskbar window is minimised (%d)" % time)
            self.stays("nothing stands at the top left of the desktop (%d)" % time,
                       lambda: self.screenshot(desktop_corner).getcolors(1) is not None, 0.5)
            self.assertNotIn(TASKBAR, [title for _, title in watch.shown[shown_before:]],
                             "the taskbar window never came on the screen (%d)" % time)

            self.click_taskbar_entry(TASKBAR, run)
            self.wait_full_screen_reader(run)
            self.assertTrue(self.same_image(self.wait_screen_settled(self.book()), pages),
                            "the reader comes back with the same spread (%d)" % time)
            wait_for("the taskbar window to leave the screen (%d)" % time, lambda: not self.windows(run.pid, TASKBAR))
        self.assertTrue(run.alive())

    def test_covered_reader_comes_to_the_front_by_its_taskbar_entry(self):
        run, pages = self.open_work()
        self.wait_taskbar_entry(READER, run)
        width, height = self.SCREEN
        other = self.open_other_window("Друга програма", Box(width // 4, height // 4, width // 2, height // 2))
        reader = self.windows(run.pid, READER)[-1]

        def reader_in_front():
            stack = [w.id for w in self.windows()]
            return reader.id in stack and stack.index(reader.id) > stack.index(other.id)

        wait_for("the other program's window in front of the reader", lambda: not reader_in_front())
        self.wait_screen_change(self.book(), pages)

        self.click_taskbar_entry(READER, run)
        wait_for("the reader in front of the other program's window", reader_in_front)
        self.wait_full_screen_reader(run)
        self.assertTrue(self.same_image(self.wait_screen_settled(self.book()), pages),
                        "the whole book shows again")
        self.check_nothing_of_the_taskbar_over_the_book()


class WithoutAWindowManager(VelarionTestCase):
    """The same roads on a bare X server: there the program places its windows itself."""

    def test_hidden_reader_stands_off_the_screen_and_comes_back_by_its_entry_five_times(self):
        self.make_folder([(TITLE, AUTHOR, "")], {TITLE: numbered_tale(60)})
        run = self.start_velarion()
        reader, catalogue = self.wait_reader(run)
        self.assertEqual((reader.x, reader.y, reader.width, reader.height), (0, 0) + tuple(self.SCREEN))
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
        self.wait_window_gone(catalogue)
        self.click_reader("l1")
        pages = self.wait_screen_settled(self.book())
        for number in ("S1", "S2"):
            self.assertIsNone(self.screenshot(self.reader[number]).getcolors(1), "%s shows a number" % number)
        for time in range(1, 6):
            self.click_reader("B7")
            wait_for("the reader to hide (%d)" % time, lambda: not self.windows(run.pid, READER))
            entry = self.wait_window(TASKBAR, run)
            self.assertLessEqual(entry.x + entry.width, 0, "the taskbar window lies left of the screen (%d)" % time)
            # What a taskbar does with the entry: the first time it minimises the window; with no
            # window manager to restore it, later times use the entry's Close. Either brings the
            # book back.
            if time == 1:
                self.x.minimise(entry)
            else:
                self.x.request_close(entry)
            self.wait_window(READER, run, where=lambda w: (w.width, w.height) == tuple(self.SCREEN))
            self.assertTrue(self.same_image(self.wait_screen_settled(self.book()), pages),
                            "the reader comes back with the same spread (%d)" % time)
            self.wait_window_gone(entry)
        self.assertTrue(run.alive())


class LargeScreenWithoutAWindowManager(WithoutAWindowManager):
    SCREEN = (1920, 1080)


class OnALargeDesktop(OnADesktop):
    SCREEN = (1920, 1080)


if __name__ == "__main__":
    unittest.main()
