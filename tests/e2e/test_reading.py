"""Reading a catalogue work: the fast-forward to the remembered page, turning on, remembering the
page at closing, and coming back to it on the next start."""

import unittest

from velarion_e2e import CATALOGUE_CONTROLS, CLOSING_QUESTION, VelarionTestCase, numbered_tale

# Pale green pages on a sky-blue desk, as reading states keep colours (0x00BBGGRR).
PANE = 0xD0F0D8
DESK = 0xFFC080
ROWS = [
    ("Първа приказка", "Народни приказки", ""),
    ("Втора приказка", "Народни приказки", "6/Arial/14/%d/%d" % (PANE, DESK)),
    ("Трета приказка", "Други автори", "4/Arial/14/%d/%d" % (PANE, DESK)),
]
WORKS = {title: numbered_tale(200, seed) for seed, (title, _, _) in enumerate(ROWS, 1)}
CHOSEN = 1  # the row, and the entry of the works list, of the work read here


class ReadingAWork(VelarionTestCase):

    def open_chosen_work(self, run, remembered_page):
        """Opens the work and follows its fast-forward: spread 1-2, then one spread a second up
        to the remembered page; gives the book once it stands there."""
        reader, catalogue = self.wait_reader(run)
        number = self.reader["S2"]
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], CHOSEN)
        # The right page's number, blank until now, shows 2, 4, ... up to the remembered page.
        self.wait_screen_states(number, 1 + remembered_page // 2, deadline=20)
        self.wait_window_gone(catalogue)
        return self.wait_screen_settled(self.book())

    def close_answering(self, run, answer_key):
        self.click_reader("B6")
        question = self.wait_message_box(run, CLOSING_QUESTION)
        self.assertIn("Желаете ли да запомня страницата", self.message_text(question))
        self.key(answer_key, into=question)
        self.assertEqual(self.wait_for_exit(run), 0)

    def test_remembered_page_is_reached_turned_on_stored_and_found_again(self):
        self.make_folder(ROWS, WORKS)
        first = self.start_velarion()
        arrived = self.open_chosen_work(first, 6)
        rows_before = self.catalogue_rows()
        left_page = self.screenshot(self.reader["l2"])
        self.assertEqual(left_page.getpixel((5, 5)), (0xD8, 0xF0, 0xD0), "the stored pane colour is applied")

        # A click on the right page turns on by one spread.
        self.click_reader("l1")
        turned = self.wait_screen_change(self.book(), arrived)
        turned = self.wait_screen_settled(self.book())

        # Yes: the page on the right (the fast-forward's 6, turned once: 8) goes into this work's
        # row; no other row changes.
        self.close_answering(first, "Return")
        rows_after = self.catalogue_rows()
        self.assertEqual(len(rows_after), len(rows_before))
        for before, after in zip(rows_before, rows_after):
            if before[1] == ROWS[CHOSEN][0]:
                self.assertEqual(after[:3], before[:3])
                self.assertEqual(after[3], "8/Arial/14/%d/%d" % (PANE, DESK))
            else:
                self.assertEqual(after, before, "only the work read changes")

        # The next start and the same pick come back to the same spread, page for page.
        second = self.start_velarion()
        again = self.open_chosen_work(second, 8)
        self.assertTrue(self.same_image(again, turned), "the same spread with the same page texts")



class ReadingAWorkOnALargeScreen(ReadingAWork):
    """The same road where the book and its pages are laid out larger."""
    SCREEN = (1920, 1080)


if __name__ == "__main__":
    unittest.main()
