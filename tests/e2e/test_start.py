"""Starting on an empty catalogue: the restart through the real REVO, and a restart whose REVO
is missing."""

import unittest

from velarion_e2e import (CATALOGUE, CATALOGUE_CONTROLS, READER, RELAUNCHER, RESTART_DEADLINE,
                          START_DEADLINE, VelarionTestCase, wait_for)


class EmptyCatalogueStart(VelarionTestCase):

    def test_restarts_once_through_revo_then_offers_a_usable_catalogue(self):
        self.make_folder(rows=[])
        first = self.start_velarion()

        # The first start finds no title, ends on its own and leaves the restart to REVO.
        self.assertEqual(self.wait_for_exit(first, START_DEADLINE), 0)
        revo = wait_for("REVO to run", lambda: self.processes("REVO"), START_DEADLINE)
        notice = self.wait_window(RELAUNCHER, deadline=START_DEADLINE)
        self.assertIn(notice.pid, revo)

        second = self.wait_for_new_velarion(RESTART_DEADLINE)
        reader, catalogue = self.wait_reader(second, START_DEADLINE)
        wait_for("REVO to end once VELARION is back", lambda: not self.processes("REVO"))

        # One restart in a row at most: the second start stays, and nothing starts REVO again.
        self.stays("the restarted VELARION runs on and REVO does not come back",
                   lambda: second.alive() and not self.processes("REVO"), 1.5)
        self.assertEqual([w.title for w in self.windows(second.pid)][-1], CATALOGUE,
                         "the catalogue stands in front of the reader")
        # The empty table got its one blank row, and nothing else.
        self.assertEqual([row[1:] for row in self.catalogue_rows()], [("", "", "")])

        # The catalogue answers: its hide button hides it, the reader's B1 shows it again.
        self.click(catalogue, CATALOGUE_CONTROLS["Command2"])
        self.wait_window_gone(catalogue)
        self.assertTrue(self.windows(second.pid, READER), "the reader stays when the catalogue hides")
        self.click_reader("B1")
        self.wait_window(CATALOGUE, second)

        # The reader's close button ends the program and leaves the catalogue as it was.
        self.click_reader("B6")
        self.wait_for_exit(second)
        self.assertEqual([row[1:] for row in self.catalogue_rows()], [("", "", "")])

    def test_missing_revo_is_named_in_a_message_and_the_exit_status_tells(self):
        self.make_folder(rows=[], programs=("VELARION",))
        run = self.start_velarion()

        # The restart falls due 2.5 s after the start.
        wait_for("a message box or the end of VELARION",
                 lambda: self.message_boxes(run) or not run.alive(), START_DEADLINE)
        self.assertTrue(self.message_boxes(run), "VELARION ended without a message")
        box = self.message_boxes(run)[-1]
        self.stays("the message stands in front while it waits for OK",
                   lambda: self.windows(run.pid)[-1].id == box.id, 1.0)
        self.assertIn(self.path("REVO"), self.message_text(box))
        self.key("Return", into=box)
        self.assertNotEqual(self.wait_for_exit(run), 0)
        self.assertFalse(self.processes(), "nothing of the folder runs after the failed restart")


if __name__ == "__main__":
    unittest.main()
