"""Adding the reader's text to the catalogue as a work, and deleting it again."""

import os
import unittest

from velarion_e2e import CATALOGUE_CONTROLS, VelarionTestCase, numbered_tale, wait_for

ROWS = [
    ("Първа приказка", "Народни приказки", ""),
    ("Втора приказка", "Народни приказки", ""),
]
NEW_TITLE = "Nova prikazka"  # typed by the keyboard: ASCII
NEW_AUTHOR = "Ivan Vazov"


class AddingAndDeleting(VelarionTestCase):

    def works(self, rows=None, exclude=None):
        """The rows that hold a work (the table's blank row aside)."""
        return [row for row in (rows or self.catalogue_rows()) if row[1] and row[1] != exclude]

    def row_titled(self, title):
        return [row for row in self.catalogue_rows() if row[1] == title]

    def test_the_readers_text_added_as_a_work_opens_as_it_was_and_goes_with_its_file(self):
        self.make_folder(ROWS, {title: numbered_tale(30, seed) for seed, (title, _, _) in enumerate(ROWS, 1)})
        text_file = self.write_file("tale.txt", numbered_tale(30, 9).encode("cp1251"), folder=self.work)
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        rows = self.catalogue_rows()

        # The text on show, from outside the program folder.
        strip = self.beside_catalogue(catalogue)
        read = self.open_file(run, "B2", text_file, strip, self.screenshot(strip))

        # Add: title and author typed in add mode, taken by Dobavi.
        catalogue = self.add_as_work(run, NEW_TITLE, NEW_AUTHOR)
        added = wait_for("the new work's row", lambda: self.row_titled(NEW_TITLE))
        self.assertEqual(len(added), 1)
        self.assertEqual(added[0][2], NEW_AUTHOR)
        self.assertTrue(added[0][3].startswith("2/Arial/14/"), "the row keeps the reader's look: %r" % added[0][3])
        work_file = self.path(NEW_TITLE + ".txt")
        self.assertTrue(os.path.isfile(work_file) and os.path.getsize(work_file) > 0)
        self.assertEqual(self.works(exclude=NEW_TITLE), self.works(rows), "the works there were stay as they were")

        # The new work opens from the works list with the text and look it was added with.
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], len(ROWS))
        self.wait_window_gone(catalogue)
        self.assertTrue(self.same_image(self.wait_screen_settled(self.book()), read),
                        "the added work shows the spread the text showed")

        # Delete it: the question names it; OK takes the row and the file away, and nothing else.
        self.delete_shown_work(run, NEW_TITLE)
        wait_for("the work's row to go", lambda: not self.row_titled(NEW_TITLE))
        wait_for("the work's file to go", lambda: not os.path.exists(work_file))
        self.assertEqual(self.works(), self.works(rows))
        self.assertTrue(os.path.isfile(text_file), "the text file the work came from stays")
        for title, _, _ in ROWS:
            self.assertTrue(os.path.isfile(self.path(title + ".txt")))


if __name__ == "__main__":
    unittest.main()
