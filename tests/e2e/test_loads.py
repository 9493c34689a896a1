"""Loads and the pages on show: a cancelled or failed open keeps the book; a conversion that the
user has superseded is dropped; opening while a document converts asks for patience; closing ends
the converter with all it started; a large text file no longer depends on its file once open."""

import os
import signal
import time
import unittest

from velarion_e2e import (CATALOGUE, CATALOGUE_CONTROLS, CLOSING_QUESTION, Box, DeadlineError,
                          VelarionTestCase, numbered_tale, wait_for)

PANE = 0xD0F0D8
DESK = 0xFFC080
WORK = "Първа приказка"
LOST = "Изгубена приказка"  # its file is missing
AUTHOR = "Народни приказки"
ROWS = [(WORK, AUTHOR, ""), (LOST, AUTHOR, "")]
WORKS = {WORK: numbered_tale(200, 1)}
DOCUMENT_TEXT = "Документ от бавния превод."


def process_has_ended(pid):
    """No process with this id runs any more (a killed one not yet reaped counts as ended)."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            line = stat.read()
    except OSError:
        return True
    return line[line.rindex(")") + 2] in "ZX"


class Loads(VelarionTestCase):

    tools = None

    def environment(self):
        env = super().environment()
        if self.tools:
            env["PATH"] = self.tools + os.pathsep + env.get("PATH", "")
        return env

    def stand_in_antiword(self, body):
        """Puts a stand-in antiword (a shell script with this body) first on the programs' PATH;
        gives a document that only antiword is given. Call it before start_velarion()."""
        self.tools = os.path.join(self.work, "tools")
        os.makedirs(self.tools)
        script = os.path.join(self.tools, "antiword")
        with open(script, "w", encoding="utf-8") as out:
            out.write("#!/bin/sh\n" + body + "\n")
        os.chmod(script, 0o755)
        return self.write_file("slow.doc", b"not really a document\n", folder=self.work)

    def open_document(self, run, document):
        before = self.window_ids(run)
        self.click_reader("B3")
        self.choose_file(run, before, document)

    def read_work_to_spread_5_6(self, run):
        """Picks the first work and turns on twice; gives the spreads 1-2, 3-4 and 5-6."""
        _, catalogue = self.wait_reader(run)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
        self.wait_window_gone(catalogue)
        spreads = [self.wait_screen_settled(self.book())]
        for _ in range(2):
            self.click_reader("l1")
            self.wait_screen_change(self.book(), spreads[-1])
            spreads.append(self.wait_screen_settled(self.book()))
        return spreads

    def turn(self, page, shown):
        self.click_reader(page)
        self.wait_screen_change(self.book(), shown)
        return self.wait_screen_settled(self.book())

    def cancel_dialog(self, dialog):
        """Escape, as a user presses it again when the dialog stays: a file dialog that has just
        appeared and still fills in its list (slowly under the sanitizers) may drop the first key."""
        self.key("Escape", into=dialog)
        try:
            self.wait_window_gone(dialog, deadline=3)
        except DeadlineError:
            self.key("Escape", into=dialog)
            self.wait_window_gone(dialog)

    def close_answering_yes(self, run):
        self.click_reader("B6")
        question = self.wait_message_box(run, CLOSING_QUESTION)
        self.key("Return", into=question)
        self.assertEqual(self.wait_for_exit(run), 0)

    def test_cancelled_open_dialogs_keep_the_book_its_pages_and_numbers(self):
        self.make_folder(ROWS, WORKS)
        run = self.start_velarion()
        _, third, fifth = self.read_work_to_spread_5_6(run)
        for button in ("B2", "B3"):
            before = self.window_ids(run)
            self.click_reader(button)
            dialog = self.wait_new_window(run, before, "the open-file dialog")
            self.cancel_dialog(dialog)
            self.assertTrue(self.same_image(self.wait_screen_settled(self.book()), fifth),
                            "a cancel after %s keeps the spread and its numbers" % button)
        self.assertTrue(self.same_image(self.turn("l2", fifth), third), "back: the stored 3-4")
        self.assertTrue(self.same_image(self.turn("l1", third), fifth), "forward: the stored 5-6")
        self.close_answering_yes(run)
        rows = self.catalogue_rows()
        self.assertTrue(rows[0][3].startswith("6/"), rows[0][3])

    def test_failed_pick_keeps_the_book_readable_and_offers_no_add(self):
        self.make_folder(ROWS, WORKS)
        run = self.start_velarion()
        _, third, fifth = self.read_work_to_spread_5_6(run)
        self.click_reader("B1")
        catalogue = self.wait_window(CATALOGUE, run)
        add = CATALOGUE_CONTROLS["Command3"]
        add = Box(catalogue.x + add.x, catalogue.y + add.y, add.width, add.height)
        offered = self.wait_screen_settled(add)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 1)
        # The not-found text is no work to add: the add button goes.
        self.wait_screen_change(add, offered)
        self.click(catalogue, CATALOGUE_CONTROLS["Command2"])
        self.wait_window_gone(catalogue)
        covered = self.wait_screen_settled(self.book())
        self.assertFalse(self.same_image(covered, fifth), "the failure shows on the left page")
        self.assertTrue(self.same_image(self.turn("l2", covered), third), "back: the stored 3-4")
        self.assertTrue(self.same_image(self.turn("l1", third), fifth), "forward: the stored 5-6")
        # The page goes into the row of the work on show, not into the missing one's.
        self.close_answering_yes(run)
        rows = self.catalogue_rows()
        self.assertTrue(rows[0][3].startswith("6/"), rows[0][3])
        self.assertEqual(rows[1][3], "")

    def test_work_picked_while_a_document_converts_wins(self):
        # Slow enough that the pick always lands while it converts, however busy the machine:
        # a conversion that ended first would be a different road (the document on show).
        document = self.stand_in_antiword("sleep 8\necho '%s'" % DOCUMENT_TEXT)
        self.make_folder([(WORK, AUTHOR, "8/Arial/14/%d/%d" % (PANE, DESK))], WORKS)
        run = self.start_velarion()
        self.wait_reader(run)
        # The left page's first lines, above the catalogue's window.
        page = self.reader["l2"]
        first_lines = Box(page.x, page.y, page.width, 40)
        empty = self.screenshot(first_lines)
        self.open_document(run, document)
        converted_by = time.monotonic() + 8
        # The waiting text shows once the dialog has let go of the reader; a click before that
        # is the dialog's, not the reader's.
        self.wait_screen_change(first_lines, empty)
        self.click_reader("B1")
        catalogue = self.wait_window(CATALOGUE, run)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
        # The pick stops the conversion; the right page's number goes blank, 2, 4, 6, 8.
        self.wait_screen_states(self.reader["S2"], 5, deadline=20)
        arrived = self.wait_screen_settled(self.book())
        # Watch past the moment the conversion would have ended had it been left to run.
        self.stays("the conversion's text never replaces the work on show",
                   lambda: self.same_image(self.screenshot(self.book()), arrived),
                   max(1.5, converted_by - time.monotonic() + 1.5))
        self.close_answering_yes(run)
        self.assertEqual(self.catalogue_rows()[0][3], "8/Arial/14/%d/%d" % (PANE, DESK))

    def test_opening_while_a_document_converts_asks_for_patience(self):
        document = self.stand_in_antiword("sleep 4\necho '%s'" % DOCUMENT_TEXT)
        self.make_folder(ROWS, WORKS)
        run = self.start_velarion()
        self.wait_reader(run)
        self.open_document(run, document)
        waiting = self.wait_screen_settled(self.book())
        for button in ("B2", "B3"):
            before = self.window_ids(run)
            self.click_reader(button)
            box = self.wait_message_box(run)
            self.assertIn("все още се отваря", self.message_text(box))
            self.key("Return", into=box)
            self.wait_window_gone(box)
            self.assertFalse([w for w in self.windows(run.pid) if w.id not in before], "no file is asked for")
        self.wait_screen_change(self.book(), waiting, deadline=15)

    # A stand-in that starts a child of its own and waits, as LibreOffice's launcher does; it
    # writes its profile into its home first, as LibreOffice does, and says where that home is.
    LINGERING_CONVERTER = ('mkdir -p "$HOME/profile/user"\necho settings > "$HOME/profile/user/settings.xcu"\n'
                           'echo "$HOME" > "$(dirname "$0")/home"\n'
                           'pids="$(dirname "$0")/pids"\necho $$ > "$pids"\nsleep 30 &\necho $! >> "$pids"\nwait')

    def converter_pids(self):
        """The stand-in converter's pid and its child's, once it has started both."""
        def both_pids():
            try:
                with open(os.path.join(self.tools, "pids")) as ids:
                    pids = [int(line) for line in ids.read().split()]
            except (OSError, ValueError):
                return None
            return pids if len(pids) == 2 else None
        return wait_for("the converter and its child", both_pids)

    def start_a_lingering_conversion(self):
        """Starts the program and opens a document whose converter starts a child and lingers;
        gives the run and the converter's and its child's process ids."""
        document = self.stand_in_antiword(self.LINGERING_CONVERTER)
        self.make_folder(ROWS, WORKS)
        run = self.start_velarion()
        self.wait_reader(run)
        self.open_document(run, document)
        return run, self.converter_pids()

    def test_closing_during_a_conversion_ends_the_converter_and_all_it_started(self):
        run, pids = self.start_a_lingering_conversion()
        self.click_reader("B6")
        self.assertEqual(self.wait_for_exit(run), 0)
        wait_for("the converter and its child to end", lambda: all(process_has_ended(p) for p in pids))

    def test_a_killed_program_ends_its_converter_and_the_next_start_removes_its_folder(self):
        run, pids = self.start_a_lingering_conversion()
        with open(os.path.join(self.tools, "home")) as home:
            # The conversion's own folder holds one folder for each converter, and its home in that.
            folder = os.path.dirname(os.path.dirname(home.read().strip()))
        self.assertTrue(os.path.isfile(os.path.join(folder, "antiword", "home", "profile", "user", "settings.xcu")))

        os.kill(run.pid, signal.SIGKILL)
        self.wait_for_exit(run)
        wait_for("the converter and its child to end", lambda: all(process_has_ended(p) for p in pids), deadline=5)
        self.assertTrue(os.path.isdir(folder), "nothing is left to remove it but the next start")

        again = self.start_velarion()
        self.wait_reader(again)
        self.assertFalse(os.path.exists(folder), "the next start removes the dead conversion's folder")

    def test_large_text_file_shortened_on_disk_keeps_its_book(self):
        self.make_folder(ROWS, WORKS)
        line = "%d. Имало едно време един беден човек, който живеел накрай селото.\r\n"
        text = "".join(line % n for n in range(1, 140000)).encode("cp1251")
        self.assertGreater(len(text), 9 << 20)
        path = self.write_file("big.txt", text, folder=self.work)
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        strip = self.beside_catalogue(catalogue)
        opened = self.open_file(run, "B2", path, strip, self.screenshot(strip))
        # Another program shortens the file while the book is open.
        os.truncate(path, 100)
        turned = self.turn("l1", opened)
        self.assertTrue(run.alive(), "the reader survives the next turn")
        self.assertTrue(self.same_image(self.turn("l2", turned), opened), "back: the stored 1-2")

    def test_the_reader_is_painted_whole_before_a_long_load(self):
        # Rich Text Format, every letter escaped: some 40 MB that take a while to read, all of it
        # on the reader's own thread.
        letters = "".join("\\'%02x" % b for b in "Имало едно време един беден човек.".encode("cp1251"))
        body = (letters + "\\par\n") * 300000
        path = self.write_file("slow.txt", ("{\\rtf1\\ansi\\ansicpg1251 " + body + "}").encode("ascii"),
                               folder=self.work)
        self.make_folder(ROWS, WORKS)
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        self.click(catalogue, CATALOGUE_CONTROLS["Command2"])
        self.wait_window_gone(catalogue)
        left, right = self.reader["l2"], self.reader["l1"]
        # The frame between the pages: no text changes it.
        spine = Box(left.x + left.width, left.y, right.x - left.x - left.width, left.height)
        frame = self.wait_screen_settled(spine)

        before = self.window_ids(run)
        self.click_reader("B2")
        dialog = self.wait_new_window(run, before, "the open-file dialog")
        top, bottom = max(spine.y, dialog.y), min(spine.y + spine.height, dialog.y + dialog.height)
        self.assertLess(top, bottom, "the dialog covers the frame between the pages")
        covered = Box(spine.x, top, spine.width, bottom - top)
        expected = frame.crop((0, top - spine.y, spine.width, bottom - spine.y))
        self.key("ctrl+a", into=dialog)
        self.type_text(path)
        covered_page = self.wait_screen_settled(left)
        self.key("Return")

        # The waiting text comes on the left page in the same picture as the rest of the reader.
        def first_change():
            screen = self.screenshot()
            page = screen.crop((left.x, left.y, left.x + left.width, left.y + left.height))
            return screen if not self.same_image(page, covered_page) else None
        screen = wait_for("the waiting text on the left page", first_change)
        shown = screen.crop((covered.x, covered.y, covered.x + covered.width, covered.y + covered.height))
        if not self.same_image(shown, expected):
            # Two pictures in a row may be grabbed between them.
            shown = self.screenshot(covered)
        self.assertTrue(self.same_image(shown, expected),
                        "the closed dialog's picture stays on the frame while the text loads")

if __name__ == "__main__":
    unittest.main()
