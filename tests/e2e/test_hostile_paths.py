"""Titles that would reach outside the program folder: a title that starts with ":" (a resource to
Qt) is a file of the program folder like any other, whatever folder the program was started in,
and a work's file that is a symbolic link is never written through."""

import os
import unittest

from velarion_e2e import CATALOGUE, CATALOGUE_CONTROLS, MESSAGE, VelarionTestCase, numbered_tale, wait_for

AUTHOR = "Hristo Smirnenski"  # typed by the keyboard: ASCII
EPIGRAMS = numbered_tale(40, 5)
ROWS = [("Зимни вечери", "Христо Смирненски", "")]
WORKS = {"Зимни вечери": numbered_tale(20, 6)}


class HostilePaths(VelarionTestCase):

    def row_titled(self, title):
        return [row for row in self.catalogue_rows() if row[1] == title]

    def test_a_title_with_a_leading_colon_is_added_into_the_program_folder(self):
        # The program runs from another working folder (the test's own), as from a desktop's menu.
        self.make_folder(ROWS, WORKS)
        run, catalogue = self.start_showing_a_text()
        self.click(catalogue, CATALOGUE_CONTROLS["Command2"])
        self.wait_window_gone(catalogue)
        working_before = sorted(os.listdir(self.work))

        self.add_as_work(run, ":Proba", AUTHOR)
        added = wait_for("the new work's row", lambda: self.row_titled(":Proba"))
        self.assertEqual(added[0][2], AUTHOR)
        work_file = self.path(":Proba.txt")
        self.assertTrue(os.path.isfile(work_file) and os.path.getsize(work_file) > 0,
                        "the work's file is in the program folder")
        self.assertEqual(sorted(os.listdir(self.work)), working_before, "nothing is written in the working folder")
        self.assertFalse(self.message_boxes(run), "the addition went through without a word")

    def test_a_row_whose_title_starts_with_a_colon_opens_its_text(self):
        # The same text under an ordinary title shows what the book must show.
        self.make_folder([("Епиграми", AUTHOR, ""), (":Епиграми", AUTHOR, "")],
                         {"Епиграми": EPIGRAMS, ":Епиграми": EPIGRAMS})
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
        self.wait_window_gone(catalogue)
        expected = self.wait_screen_settled(self.book())

        self.click_reader("B1")
        catalogue = self.wait_window(CATALOGUE, run)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 1)
        self.wait_window_gone(catalogue)
        shown = self.wait_screen_settled(self.book())
        self.assertTrue(self.same_image(shown, expected), "the row \":Епиграми\" shows its text")

    def test_an_addition_over_a_symbolic_link_is_refused(self):
        outside = self.write_file("outside.txt", b"a file of the user's, outside the program folder\n",
                                  folder=self.work)
        self.make_folder(ROWS, WORKS)
        os.symlink(outside, self.path("Sym.txt"))
        run, catalogue = self.start_showing_a_text()
        self.click(catalogue, CATALOGUE_CONTROLS["Command2"])
        self.wait_window_gone(catalogue)
        rows_before = self.catalogue_rows()  # the start gave the table its blank last row

        catalogue = self.add_as_work(run, "Sym", AUTHOR)
        box = self.wait_message_box(run, MESSAGE)
        text = self.message_text(box)
        self.assertIn("символна връзка", text)
        self.assertIn(self.path("Sym.txt"), text)
        self.key("Return", into=box)
        self.wait_window_gone(box)
        with open(outside, "rb") as target:
            self.assertEqual(target.read(), b"a file of the user's, outside the program folder\n",
                             "the link's target is untouched")
        self.assertTrue(os.path.islink(self.path("Sym.txt")))
        self.assertEqual(os.readlink(self.path("Sym.txt")), outside)
        self.assertEqual(self.catalogue_rows(), rows_before, "the catalogue is unchanged")
        self.assertEqual(sorted(n for n in os.listdir(self.folder) if n.endswith(".txt")), ["Sym.txt", "Зимни вечери.txt"])


class HostilePathsUnderAWindowManager(HostilePaths):
    """The same roads under a window manager with a taskbar."""
    WINDOW_MANAGER = "icewm"


if __name__ == "__main__":
    unittest.main()
