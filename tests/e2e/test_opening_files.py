"""Opening a text file with B2 and a Word document with B3; a password-protected document."""

import os
import unittest

from velarion_e2e import VelarionTestCase

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reader", "fixtures", "doc")


class OpeningFiles(VelarionTestCase):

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
        strip = self.beside_catalogue(catalogue)
        from_text = self.open_file(run, "B2", text_file, strip, self.screenshot(strip))
        self.assertFalse(self.windows(run.pid, catalogue.title), "the catalogue makes way for the book")
        self.click_reader("l1")
        self.wait_screen_change(self.book(), from_text)
        turned = self.wait_screen_settled(self.book())

        from_document = self.open_file(run, "B3", document, self.book(), turned)
        self.assertTrue(self.same_image(from_document, from_text),
                        "the document opens on spread 1-2 with the same text as the text file")

        # Neither file is a catalogue work: closing asks nothing and writes nothing.
        self.click_reader("B6")
        self.assertEqual(self.wait_for_exit(run), 0)
        self.assertEqual(self.catalogue_rows(), rows)

    def test_a_password_protected_document_is_told_as_such(self):
        self.make_demo_folder()
        # pages.doc with its Word header's encryption flag set; the real antiword refuses it.
        with open(os.path.join(FIXTURES, "encrypted.doc"), "rb") as word:
            document = self.write_file("locked.doc", word.read(), folder=self.work)
        message = ("Документът „%s“ не може да бъде прочетен: той е защитен с парола. Отворете го в "
                   "текстообработваща програма, запишете го без парола и отворете копието." % document)
        # The message, word for word, as a one-page text shows it on the left page.
        expected_text = self.write_file("message.txt", message.encode("utf-8"), folder=self.work)

        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        strip = self.beside_catalogue(catalogue)
        told = self.open_file(run, "B3", document, strip, self.screenshot(strip))
        left = self.reader["l2"]
        shown = self.screenshot(left)
        # The text file fills in the page numbers too, so the book changes.
        self.open_file(run, "B2", expected_text, self.book(), told)
        self.assertTrue(self.same_image(self.screenshot(left), shown),
                        "the left page said what the text file says")


if __name__ == "__main__":
    unittest.main()
