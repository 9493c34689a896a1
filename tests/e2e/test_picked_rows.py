"""The row picked is the row acted on, and browsing the catalogue never drops the place in the work
on show: works of the same title by two authors, and the closing question after the lists moved
on."""

import os
import unittest

from velarion_e2e import (CATALOGUE, CATALOGUE_CONTROLS, CLOSING_QUESTION, DELETE_QUESTION, VelarionTestCase,
                          numbered_tale, wait_for)

TITLE = "Под игото"
VAZOV = "Иван Вазов"
VAZOF = "Иван Вазоф"
STATE = "4/Arial/14/12640511/8438015"
SAME_TITLES = [
    (TITLE, VAZOV, ""),
    (TITLE, VAZOF, STATE),
]

READ = ("Хитър Петър", "Български народни приказки", "")
LOST = ("Изгубена приказка", "Друг автор", "")  # its file is missing


class PickedRows(VelarionTestCase):

    def row_of(self, author):
        return [row for row in self.catalogue_rows() if row[2] == author]

    def close_answering_yes(self, run):
        self.click_reader("B6")
        question = self.wait_message_box(run, CLOSING_QUESTION)
        self.key("Return", into=question)
        self.assertEqual(self.wait_for_exit(run), 0)

    def test_same_title_opens_remembers_and_deletes_the_picked_authors_row(self):
        self.make_folder(SAME_TITLES, {TITLE: numbered_tale(200, 3)})
        vazov_before = self.row_of(VAZOV)

        # The second entry opens at its own remembered page (2, then 4) and, turned once, closes
        # with Yes into its own row.
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 1)
        self.wait_window_gone(catalogue)
        # The fast-forward turns a spread a second: a longer calm is its end.
        arrived = self.wait_screen_settled(self.book(), deadline=20, calm=1.5)
        self.click_reader("l1")
        self.wait_screen_change(self.book(), arrived)
        self.wait_screen_settled(self.book())
        self.close_answering_yes(run)
        self.assertEqual(self.row_of(VAZOV), vazov_before)
        self.assertEqual(self.row_of(VAZOF)[0][3], STATE.replace("4/", "6/", 1))

        # Deleting it names its author too and takes its row only: the other row keeps the file.
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 1)
        self.wait_window_gone(catalogue)
        self.delete_shown_work(run, "%s / %s" % (TITLE, VAZOF))
        wait_for("the row deleted", lambda: not self.row_of(VAZOF))
        self.assertEqual(self.row_of(VAZOV), vazov_before)
        self.assertTrue(os.path.isfile(self.path(TITLE + ".txt")))

    def browse_then_close(self, browse):
        """Opens the read work, turns to 5-6, browses the catalogue as `browse` does, hides it and
        closes: the closing question comes, and Yes stores page 6 into the work's row."""
        self.make_folder([LOST, READ], {READ[0]: numbered_tale(200, 4)})
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 1)
        self.wait_window_gone(catalogue)
        spread = self.wait_screen_settled(self.book())
        for _ in range(2):
            self.click_reader("l1")
            self.wait_screen_change(self.book(), spread)
            spread = self.wait_screen_settled(self.book())
        self.click_reader("B1")
        catalogue = self.wait_window(CATALOGUE, run)
        browse(run, catalogue)
        self.click(catalogue, CATALOGUE_CONTROLS["Command2"])
        self.wait_window_gone(catalogue)
        self.close_answering_yes(run)
        read = [row for row in self.catalogue_rows() if row[1] == READ[0]]
        self.assertTrue(read[0][3].startswith("6/"), read)

    def test_picking_all_authors_keeps_the_place(self):
        self.browse_then_close(
            lambda run, catalogue: self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo2"], 0))

    def test_cancelled_add_mode_keeps_the_place(self):
        def add_then_cancel(run, catalogue):
            self.click(catalogue, CATALOGUE_CONTROLS["Command3"])
            self.click(catalogue, CATALOGUE_CONTROLS["Command4"])
        self.browse_then_close(add_then_cancel)

    def test_deleting_another_work_keeps_the_place(self):
        def delete_lost_work(run, catalogue):
            # The lost work cannot be opened: the book keeps the work read, the catalogue stands
            # on the lost one, and a delete takes that one.
            self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
            self.click(catalogue, CATALOGUE_CONTROLS["Iztrii"])
            question = self.wait_message_box(run, DELETE_QUESTION)
            self.assertIn(LOST[0], self.message_text(question))
            self.key("Return", into=question)
            self.wait_window_gone(question)
        self.browse_then_close(delete_lost_work)
        self.assertEqual([row for row in self.catalogue_rows() if row[1] == LOST[0]], [])


class PickedRowsUnderAWindowManager(PickedRows):
    """The same roads under a window manager with a taskbar."""
    WINDOW_MANAGER = "icewm"


if __name__ == "__main__":
    unittest.main()
