"""Opening a text file with B2 and a Word document with B3."""

import os
import unittest

from velarion_e2e import Box, VelarionTestCase

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reader", "fixtures", "doc")


class OpeningFiles(VelarionTestCase):

    def book(self):
        """Both pages and their numbers."""
        left, right, number = self.reader["l2"], self.reader["l1"], self.reader["S2"]
        return Box(left.x, left.y, right.x + right.width - left.x, number.y + number.height - left.y)

    def open_with(self, run, button, path, region, shown):
        """Opens a file through B2 or B3 and gives the spread it shows, once `region` differs from
        `shown` and the book stands still."""
        before = self.window_ids(run)
        self.click_reader(button)
        self.choose_file(run, before, path)
        self.wait_screen_change(region, shown, deadline=30)
        return self.wait_screen_settled(self.book())

    def test_text_file_and_document_with_the_same_text_show_the_same_pages(self):
        self.make_demo_folder()
        # The same text twice, outside the program folder: a UTF-8 text file and the Word 97-2003
        # document it came from. Names in ASCII: the keyboard types them into the file dialog.
        with open(os.path.join(FIXTURES, "pages.txt"), "rb") as text:
            text_file = self.write_file("mill.txt", text.read(), folder=self.work)
        with open(os.path.join(FIXTURES, "pages.doc"), "rb") as word:
            document = self.write_file("mill.doc", word.read(), folder=self.work)

        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        rows = self.catalogue_rows()
        # The part of the left page beside the catalogue window (whose text caret blinks).
        page = self.reader["l2"]
        strip = Box(page.x, page.y, catalogue.x - page.x, page.height)
        blank = self.screenshot(strip)

        from_text = self.open_with(run, "B2", text_file, strip, blank)
        self.assertFalse(self.windows(run.pid, catalogue.title), "the catalogue makes way for the book")
        self.click_reader("l1")
        self.wait_screen_change(self.book(), from_text)
        turned = self.wait_screen_settled(self.book())

        from_document = self.open_with(run, "B3", document, self.book(), turned)
        self.assertTrue(self.same_image(from_document, from_text),
                        "the document opens on spread 1-2 with the same text as the text file")

        # Neither file is a catalogue work: closing asks nothing and writes nothing.
        self.click_reader("B6")
        self.assertEqual(self.wait_for_exit(run), 0)
        self.assertEqual(self.catalogue_rows(), rows)


if __name__ == "__main__":
    unittest.main()
