"""What reaches the catalogue's rows: only what the user confirmed, only into the row it names,
and never more than the change itself."""

import os
import sqlite3
import unittest

from velarion_e2e import (CATALOGUE, CATALOGUE_CONTROLS, CLOSING_QUESTION, DELETE_QUESTION, MESSAGE,
                          VelarionTestCase, numbered_tale)

# Titles typed by the keyboard are ASCII.
ROWS = [
    ("Parva", "Avtor A", ""),
    ("Vtora", "Avtor B", ""),
]
WORKS = {title: numbered_tale(30, seed) for seed, (title, _, _) in enumerate(ROWS, 1)}
TITLE = "Хитър Петър"


class CatalogueRows(VelarionTestCase):

    def stored_fields(self, row_id):
        """Title, author and reading state of a row exactly as the file holds them: each as
        (bytes, storage type)."""
        with sqlite3.connect("file:%s?mode=ro" % self.path("BAZA.mdb"), uri=True) as db:
            row = db.execute("SELECT CAST(Name AS BLOB), typeof(Name), CAST(Number AS BLOB), typeof(Number),"
                             " CAST(Avtor AS BLOB), typeof(Avtor) FROM Phones WHERE id = ?", (row_id,)).fetchone()
        return [(bytes(row[i] or b""), row[i + 1]) for i in (0, 2, 4)]

    def run_sql(self, sql, *values):
        with sqlite3.connect(self.path("BAZA.mdb")) as db:
            db.execute(sql, values)

    def start_in_add_mode(self):
        """Starts the program, opens a text with B2 (so that there is something to add) and
        enters add mode; gives the run and the catalogue window."""
        run, catalogue = self.start_showing_a_text()
        self.click(catalogue, CATALOGUE_CONTROLS["Command3"])
        return run, catalogue

    def type_into(self, catalogue, box, text):
        self.click(catalogue, CATALOGUE_CONTROLS[box])
        self.key("ctrl+a", into=catalogue)
        self.type_text(text)

    def close_program(self, run, answer=None):
        """Closes with the reader's B6, answering the closing question when one is expected."""
        self.click_reader("B6")
        if answer:
            question = self.wait_message_box(run, CLOSING_QUESTION)
            self.key(answer, into=question)
        self.assertEqual(self.wait_for_exit(run), 0)

    def works(self):
        """The rows that hold anything: the blank row that a start adds aside."""
        return [row for row in self.catalogue_rows() if any(row[1:])]

    def files(self):
        return sorted(os.listdir(self.folder))

    def test_delete_is_not_offered_in_add_mode(self):
        self.make_folder(ROWS, WORKS)
        works, files = self.works(), self.files()
        run, catalogue = self.start_in_add_mode()
        # The reader's catalogue button shows the catalogue again, still in add mode.
        self.click_reader("B1")
        catalogue = self.wait_window(CATALOGUE, run)
        self.click(catalogue, CATALOGUE_CONTROLS["Nazad"])
        self.type_into(catalogue, "TxtName", ROWS[0][0])
        self.click(catalogue, CATALOGUE_CONTROLS["Iztrii"])
        self.stays("no delete question in add mode", lambda: not self.message_boxes(run, DELETE_QUESTION), 2)
        self.assertEqual(self.works(), works)
        self.assertEqual(self.files(), files)

    def test_closing_in_add_mode_stores_nothing_typed(self):
        self.make_folder(ROWS, WORKS)
        works = self.works()
        run, catalogue = self.start_in_add_mode()
        self.type_into(catalogue, "TxtName", "Nova")
        self.type_into(catalogue, "TxtNumber", "Ivan Vazov")
        self.close_program(run)
        self.assertEqual(self.works(), works)

    def test_closing_after_a_refused_addition_stores_nothing(self):
        self.make_folder(ROWS, WORKS)
        works, files = self.works(), self.files()
        run, catalogue = self.start_in_add_mode()
        self.type_into(catalogue, "TxtName", "../Nova")
        self.type_into(catalogue, "TxtNumber", "Ivan Vazov")
        self.click(catalogue, CATALOGUE_CONTROLS["Dobavi"])
        refusal = self.wait_message_box(run, MESSAGE)
        self.assertIn("../Nova", self.message_text(refusal))
        self.key("Return", into=refusal)
        self.wait_window_gone(refusal)
        self.close_program(run)
        self.assertEqual(self.works(), works)
        self.assertEqual(self.files(), files)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "..", "Nova.txt")))

    def test_refused_row_delete_keeps_the_work_and_its_file(self):
        self.make_folder(ROWS, WORKS)
        works = self.works()
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        # Another program holds the catalogue: the delete is refused once the program stops waiting.
        with self.catalogue_held():
            self.click(catalogue, CATALOGUE_CONTROLS["Iztrii"])
            question = self.wait_message_box(run, DELETE_QUESTION)
            self.assertIn(ROWS[0][0], self.message_text(question))
            self.key("Return", into=question)
            report = self.wait_message_box(run, MESSAGE)
        text = self.message_text(report)
        self.assertIn(ROWS[0][0], text)
        self.assertIn("каталогът е зает от друга програма", text)
        self.key("Return", into=report)
        self.assertEqual(self.works(), works)
        self.assertTrue(os.path.isfile(self.path(ROWS[0][0] + ".txt")))

    def read_and_close_with_yes(self, row_id):
        """Opens the first work from the works list, then closes answering Yes; gives the
        row's stored fields before and after."""
        before = self.stored_fields(row_id)
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
        self.wait_window_gone(catalogue)
        self.wait_screen_settled(self.book())
        self.close_program(run, "Return")
        return before, self.stored_fields(row_id)

    def test_reading_state_of_a_work_without_author_is_stored(self):
        self.make_folder([(TITLE, "", ""), ROWS[0]], {TITLE: numbered_tale(30, 3)})
        row_id = self.catalogue_rows()[0][0]
        before, after = self.read_and_close_with_yes(row_id)
        self.assertEqual(after[:2], before[:2])
        self.assertTrue(after[2][0].startswith(b"2/"), after[2])

    def test_windows_1251_title_and_author_keep_their_bytes(self):
        self.make_folder([(TITLE, "", ""), ROWS[0]], {TITLE: numbered_tale(30, 4)})
        row_id = self.catalogue_rows()[0][0]
        # As a catalogue converted from an old one holds them: text that is not UTF-8, and a blob.
        self.run_sql("UPDATE Phones SET Name = CAST(? AS TEXT), Number = ? WHERE id = ?",
                     TITLE.encode("cp1251"), "Елин Пелин".encode("cp1251"), row_id)
        before, after = self.read_and_close_with_yes(row_id)
        self.assertEqual(before[0], (TITLE.encode("cp1251"), "text"))
        self.assertEqual(before[1], ("Елин Пелин".encode("cp1251"), "blob"))
        self.assertEqual(after[:2], before[:2])
        self.assertTrue(after[2][0].startswith(b"2/"), after[2])

    def test_long_author_is_not_shortened(self):
        author = "Дълъг автор " * 3000  # longer than a text box's default 32,767 characters
        self.make_folder([(TITLE, author, ""), ROWS[0]], {TITLE: numbered_tale(30, 5)})
        row_id = self.catalogue_rows()[0][0]
        before, after = self.read_and_close_with_yes(row_id)
        self.assertEqual(after[:2], before[:2])
        self.assertTrue(after[2][0].startswith(b"2/"), after[2])


    def test_over_long_author_and_font_name_are_shown_short_and_never_written_back(self):
        # As a crafted catalogue holds them: an author of 10 MB, a font name that no face has.
        author = "Автор" + "Ж" * 5000000 + "Край"
        self.make_folder([(TITLE, author, "2/%s/14/0/0" % ("F" * 1000000)), ROWS[0]], {TITLE: numbered_tale(30, 6)})
        row_id = self.catalogue_rows()[0][0]
        before = self.stored_fields(row_id)
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        # The authors list's pick puts the author in its box.
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo2"], 1)
        self.click(catalogue, CATALOGUE_CONTROLS["Combo2"])
        shown = self.copied("ctrl+a", "ctrl+c", into=catalogue)
        self.assertLessEqual(len(shown), 4096, "the authors list holds the author shortened")
        self.assertTrue(shown.startswith("Автор") and shown.endswith("Край"), shown[:10] + shown[-10:])
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
        self.wait_window_gone(catalogue)
        self.wait_screen_settled(self.book())
        self.close_program(run, "Return")
        after = self.stored_fields(row_id)
        self.assertEqual(after[:2], before[:2], "title and author stay as the file held them")
        self.assertTrue(after[2][0].startswith(b"2/"), after[2][0][:40])
        self.assertLess(len(after[2][0]), 100, "the font name is not written back")

if __name__ == "__main__":
    unittest.main()
