"""Catalogues that refuse the start's write, are crafted to do harm or hold links in their names:
every message stands in front, readable, and says what is wrong in Bulgarian; nothing hangs, no
link is ever live, and no row goes but by the user's hand."""

import os
import sqlite3
import unittest

from test_messages import full_disk_mount
from velarion_e2e import (CATALOGUE, CLOSING_QUESTION, CATALOGUE_CONTROLS, MESSAGE, START_DEADLINE,
                          VelarionTestCase, numbered_tale, wait_for)

LINK = "<a href='file:///etc/passwd'>x</a>"
WORK = "Първа приказка"
AUTHOR = "Народни приказки"
OTHERS = [("Втора приказка", AUTHOR, ""), ("Трета приказка", AUTHOR, "")]
PHONES = ("CREATE TABLE Phones (id INTEGER PRIMARY KEY, Name TEXT NOT NULL DEFAULT '',"
          " Number TEXT NOT NULL DEFAULT '', Avtor TEXT NOT NULL DEFAULT ''%s)")


class HostileCatalogues(VelarionTestCase):

    def craft(self, *statements, rows=(), then=(), works=None):
        """A program folder whose BAZA.mdb is made by these statements, then the rows inserted into
        its table Phones, then the statements of `then` (a trigger must not fire on the rows)."""
        self.make_folder(works=works)
        db = sqlite3.connect(self.path("BAZA.mdb"), isolation_level=None)
        for sql in statements:
            db.execute(sql)
        for row in rows:
            db.execute("INSERT INTO Phones (Name, Number, Avtor) VALUES (?, ?, ?)", row)
        for sql in then:
            db.execute(sql)
        db.close()

    def catalogue_bytes(self):
        with open(self.path("BAZA.mdb"), "rb") as source:
            return source.read()

    def told_alone(self, run):
        """The run's message box, alone on the screen while it waits, and its text."""
        box = self.wait_message_box(run, MESSAGE, START_DEADLINE)
        self.stays("the message stands alone, in front, while it waits for OK",
                   lambda: [w.id for w in self.windows(run.pid)] == [box.id], 1.5)
        return box, self.message_text(box)

    def assert_start_ends_on(self, run, *words):
        """A failing start: its message is read, OK ends the program with a non-zero status."""
        box, text = self.told_alone(run)
        self.assertIn(self.path("BAZA.mdb"), text)
        for word in words:
            self.assertIn(word, text)
        self.key("Return", into=box)
        self.assertNotEqual(self.wait_for_exit(run), 0)
        self.assertFalse(self.processes(), "nothing of the folder runs after the failed start")

    # --- the start's write refused ------------------------------------------------------------

    def test_catalogue_held_by_another_program_is_told_then_the_start_goes_on(self):
        self.make_folder([(WORK, AUTHOR, "")] + OTHERS, {WORK: numbered_tale(200, 4)})  # no blank last row
        before = self.catalogue_bytes()
        with self.catalogue_held():
            run = self.start_velarion()
            box, text = self.told_alone(run)
            self.assertIn(self.path("BAZA.mdb"), text)
            self.assertIn("каталогът е зает от друга програма", text)
            self.assertIn("могат да се четат", text)
            self.key("Return", into=box)
            # The catalogue is read as ever: its works are listed and open.
            spread = self.open_first_work(run)
        self.turn_a_page(spread)
        # Nothing is tried on the catalogue again, though it is free now: the close says so.
        self.click_reader("B6")
        self.key("Return", into=self.wait_message_box(run, CLOSING_QUESTION))
        box = self.wait_message_box(run, MESSAGE)
        self.assertIn("не можа да бъде запомнена", self.message_text(box))
        self.key("Return", into=box)
        self.assertEqual(self.wait_for_exit(run), 0)
        self.assertEqual(self.catalogue_bytes(), before)

    def test_full_disk_at_the_first_start_is_told_then_the_start_goes_on(self):
        self.make_demo_folder()
        demo = self.catalogue_rows()
        self.assertNotEqual(demo[-1][1:], ("", "", ""), "the demo catalogue has no blank last row")
        run = self.start_velarion(wrapper=full_disk_mount(self.folder))
        box, text = self.told_alone(run)
        self.assertIn("няма свободно място", text)
        self.key("Return", into=box)
        _, catalogue = self.wait_reader(run)
        self.click(catalogue, CATALOGUE_CONTROLS["Command2"])
        self.wait_window_gone(catalogue)
        self.click_reader("B6")
        self.assertEqual(self.wait_for_exit(run), 0)

    # --- code in the catalogue -----------------------------------------------------------------

    def test_view_named_phones_over_a_link_is_no_catalogue(self):
        self.craft('CREATE TABLE "%s" (Name, Number, Avtor)' % LINK,
                   'INSERT INTO "%s" VALUES (\'%s\', \'%s\', \'\')' % (LINK, WORK, AUTHOR),
                   'CREATE VIEW Phones AS SELECT * FROM "%s"' % LINK)
        before = self.catalogue_bytes()
        self.assert_start_ends_on(self.start_velarion(), "няма таблица Phones")
        self.assertEqual(self.catalogue_bytes(), before)

    def test_recursive_view_named_phones_neither_hangs_nor_fills_the_disk(self):
        self.craft("CREATE VIEW Phones (Name, Number, Avtor) AS WITH RECURSIVE n(i) AS"
                   " (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i, i, i FROM n ORDER BY i DESC")
        before = self.catalogue_bytes()
        self.assert_start_ends_on(self.start_velarion(), "няма таблица Phones")
        self.assertEqual(self.catalogue_bytes(), before)
        spilt = sum(os.path.getsize(os.path.join(where, name))
                    for where, _, names in os.walk(os.path.join(self.private, "tmp")) for name in names)
        self.assertLess(spilt, 1 << 20, "the temporary folder took %d bytes" % spilt)

    def test_schema_named_by_a_link_shows_the_link_as_its_characters(self):
        self.craft(PHONES % "", "INSERT INTO Phones (Name, Number) VALUES ('%s', '%s')" % (WORK, AUTHOR),
                   "PRAGMA writable_schema = ON",
                   "INSERT INTO sqlite_master VALUES ('table', '%s', 'x', 0, 'CREATE TABLE broken (')"
                   % LINK.replace("'", "''"))
        before = self.catalogue_bytes()
        # A label that took the text for markup would show a live "x" alone.
        self.assert_start_ends_on(self.start_velarion(), "файлът е повреден", LINK)
        self.assertEqual(self.catalogue_bytes(), before)

    def test_endless_insert_trigger_does_not_keep_the_start(self):
        self.craft(PHONES % "", rows=[(WORK, AUTHOR, "")] + OTHERS,
                   then=["CREATE TRIGGER endless AFTER INSERT ON Phones BEGIN SELECT count(*) FROM (WITH RECURSIVE"
                         " n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000000) SELECT i FROM n);"
                         " END"])
        run = self.start_velarion()
        self.wait_reader(run)
        self.assertFalse(self.message_boxes(run))
        self.click_reader("B6")
        self.assertEqual(self.wait_for_exit(run), 0)
        # The start's blank row went in, and nothing else happened.
        self.assertEqual([row[1:] for row in self.catalogue_rows()],
                         [(WORK, AUTHOR, "")] + OTHERS + [("", "", "")])

    def open_first_work(self, run):
        """Picks the first work of the works list once the reader is up; gives its spread."""
        _, catalogue = self.wait_reader(run)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
        self.wait_window_gone(catalogue)
        return self.wait_screen_settled(self.book())

    def turn_a_page(self, spread):
        self.click_reader("l1")
        self.wait_screen_change(self.book(), spread)
        self.wait_screen_settled(self.book())

    def read_first_work_then_close_with_yes(self):
        """Opens the first work from the works list, turns a page and closes answering Yes to the
        closing question; gives the run, still running if a message came."""
        run = self.start_velarion()
        self.turn_a_page(self.open_first_work(run))
        self.click_reader("B6")
        question = self.wait_message_box(run, CLOSING_QUESTION)
        self.key("Return", into=question)
        return run

    def test_update_trigger_never_removes_a_row_at_the_closing_save(self):
        self.craft(PHONES % "", rows=[(WORK, AUTHOR, "")] + OTHERS + [("", "", "")],
                   then=["CREATE TRIGGER wipe AFTER UPDATE ON Phones BEGIN DELETE FROM Phones WHERE id <> new.id; END"],
                   works={WORK: numbered_tale(200, 5)})
        run = self.read_first_work_then_close_with_yes()
        self.assertEqual(self.wait_for_exit(run), 0)
        rows = [row[1:] for row in self.catalogue_rows()]
        self.assertEqual(len(rows), 4, rows)
        self.assertEqual(rows[1:], OTHERS + [("", "", "")])
        self.assertEqual(rows[0][:2], (WORK, AUTHOR))
        self.assertNotEqual(rows[0][2], "", "the page on show is remembered")

    def test_refused_closing_save_shows_a_link_as_its_characters(self):
        # The table refuses any reading state, and names its refusal by a link.
        self.craft(PHONES % (', CONSTRAINT "%s" CHECK (Avtor = \'\')' % LINK),
                   rows=[(WORK, AUTHOR, ""), ("", "", "")], works={WORK: numbered_tale(200, 6)})
        rows = self.catalogue_rows()
        run = self.read_first_work_then_close_with_yes()
        box = self.wait_message_box(run, MESSAGE)
        text = self.message_text(box)
        self.assertIn("не можа да бъде запомнена", text)
        self.assertIn(LINK, text)
        self.key("Return", into=box)
        self.assertEqual(self.wait_for_exit(run), 0)
        self.assertEqual(self.catalogue_rows(), rows)


class HostileCataloguesUnderAWindowManager(HostileCatalogues):
    WINDOW_MANAGER = "icewm"


if __name__ == "__main__":
    unittest.main()
