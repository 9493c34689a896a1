"""Faults a release meets on a user's machine: a text too large to open, a full disk while a work
is added, a read-only program folder, and the program killed in the middle of a catalogue write."""

import hashlib
import os
import resource
import signal
import sqlite3
import unittest

from velarion_e2e import (CATALOGUE, CATALOGUE_CONTROLS, CLOSING_QUESTION, VelarionTestCase, numbered_tale,
                          read_only_mount, wait_for)

WORK = "Първа приказка"
AUTHOR = "Народни приказки"
ROWS = [(WORK, AUTHOR, ""), ("", "", "")]
NEW_TITLE = "Nova prikazka"  # typed by the keyboard: ASCII
NEW_AUTHOR = "Ivan Vazov"


def peak_memory(pid):
    """The process's peak resident memory (VmHWM) in bytes."""
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    raise AssertionError("no VmHWM for pid %d" % pid)


def children(pid):
    """The ids of the process's children."""
    found = []
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/children" % (pid, task)) as ids:
            found += ids.read().split()
    return found


def file_size_limit(limit):
    """For preexec_fn: no file the program writes may grow past `limit` bytes, as on a full disk.
    The signal that would end it is ignored, so a write fails with the system's reason instead."""
    def apply():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return apply


class ReleaseFaults(VelarionTestCase):

    tools = None  # a folder put first on the programs' PATH

    def environment(self):
        env = super().environment()
        if self.tools:
            env["PATH"] = self.tools + os.pathsep + env["PATH"]
        return env

    def folder_state(self):
        """Every file of the program folder with a digest of its bytes."""
        state = {}
        for name in sorted(os.listdir(self.folder)):
            with open(self.path(name), "rb") as data:
                state[name] = hashlib.sha256(data.read()).hexdigest()
        return state

    def rows_titled(self, title):
        return [row for row in self.catalogue_rows() if row[1] == title]

    def start_showing(self, button, path, **start):
        """Starts the folder's program (start_velarion's arguments) and opens the file through the
        reader's B2 or B3 (the catalogue window goes); gives the run."""
        run = self.start_velarion(**start)
        _, catalogue = self.wait_reader(run)
        strip = self.beside_catalogue(catalogue)
        self.open_file(run, button, path, strip, self.screenshot(strip))
        return run

    def open_first_work(self, catalogue):
        """Picks the first work from the works list; gives the book once it stands still."""
        shown = self.screenshot(self.book())
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
        self.wait_window_gone(catalogue)
        self.wait_screen_change(self.book(), shown)
        return self.wait_screen_settled(self.book())

    def read_message(self, run, title=None):
        box = self.wait_message_box(run) if title is None else self.wait_message_box(run, title)
        text = self.message_text(box)
        self.key("Return", into=box)
        self.wait_window_gone(box)
        return text

    def test_a_1_gb_text_is_refused_without_reading_it(self):
        self.make_folder(ROWS, {WORK: numbered_tale(20, 1)})
        huge = os.path.join(self.work, "huge.txt")
        with open(huge, "wb") as out:
            out.truncate(1 << 30)  # sparse: no disk is used
        run = self.start_showing("B2", huge)
        self.assertTrue(run.alive())
        peak = peak_memory(run.pid)
        # About 50 MB after a start; reading the file would take its whole size.
        self.assertLess(peak, 150 << 20, "peak memory %d MB" % (peak >> 20))
        # The book stays usable: a work still opens from the catalogue.
        self.click_reader("B1")
        self.open_first_work(self.wait_window(CATALOGUE, run))
        self.assertLess(peak_memory(run.pid), 150 << 20)

    def test_a_document_whose_converter_writes_without_end_is_refused(self):
        self.make_folder(ROWS, {WORK: numbered_tale(20, 1)})
        self.tools = os.path.join(self.work, "tools")
        os.makedirs(self.tools)
        self.write_file("antiword", b"#!/bin/sh\nyes 'Text without end'\n", folder=self.tools)
        os.chmod(os.path.join(self.tools, "antiword"), 0o755)
        document = self.write_file("endless.doc", b"not really a document\n", folder=self.work)
        run = self.start_showing("B3", document)
        # The system stops the converter at the limit, long before the time limit.
        wait_for("the converter to end", lambda: not children(run.pid))
        self.assertTrue(run.alive())
        peak = peak_memory(run.pid)
        self.assertLess(peak, 150 << 20, "peak memory %d MB" % (peak >> 20))

    def test_adding_a_work_on_a_full_disk_writes_no_file_and_no_row(self):
        self.make_folder(ROWS, {WORK: numbered_tale(20, 1)})
        text = self.write_file("big.txt", numbered_tale(7000, 7).encode("cp1251"), folder=self.work)
        self.assertGreater(os.path.getsize(text), 2 << 20)
        before = self.folder_state()
        run = self.start_showing("B2", text, preexec_fn=file_size_limit(1 << 20))
        self.add_as_work(run, NEW_TITLE, NEW_AUTHOR)
        message = self.read_message(run)
        self.assertIn("%s.txt" % NEW_TITLE, message)
        self.assertIn("не може да бъде записан", message)
        self.assertIn("File too large", message)  # the system's reason
        self.assertTrue(run.alive())
        self.assertEqual(self.rows_titled(NEW_TITLE), [])
        self.assertEqual(self.folder_state(), before, "no file, no piece of one, no row")
        # The window stays in add mode: cancel, and the program ends as ever.
        self.click_reader("B6")
        self.assertEqual(self.wait_for_exit(run), 0)
        self.assertEqual(self.folder_state(), before)

    def test_a_read_only_program_folder_reads_works_and_says_what_it_could_not_write(self):
        self.make_folder(ROWS, {WORK: numbered_tale(60, 1)})
        text = self.write_file("tale.txt", numbered_tale(30, 9).encode("cp1251"), folder=self.work)
        before = self.folder_state()
        run = self.start_showing("B2", text, wrapper=read_only_mount(self.folder))

        # Deleting the first work, on show in the catalogue: refused, the work and its file are kept.
        catalogue = self.delete_shown_work(run, WORK)
        message = self.read_message(run)
        self.assertIn("не беше изтрито", message)
        self.assertIn("само за четене", message)

        # Adding the reader's text: refused, nothing written.
        catalogue = self.add_as_work(run, NEW_TITLE, NEW_AUTHOR)
        message = self.read_message(run)
        self.assertIn("само за четене", message)
        self.click(catalogue, CATALOGUE_CONTROLS["Command4"])

        # Reading a work still works.
        opened = self.open_first_work(catalogue)
        self.click_reader("l1")
        self.wait_screen_change(self.book(), opened)

        # Closing: the page cannot be remembered, and the user is told so; the program ends cleanly.
        self.click_reader("B6")
        self.key("Return", into=self.wait_message_box(run, CLOSING_QUESTION))
        message = self.read_message(run)
        self.assertIn("не можа да бъде запомнена", message)
        self.assertIn(WORK, message)
        self.assertEqual(self.wait_for_exit(run), 0)
        self.assertEqual(self.folder_state(), before)

    def test_killed_while_adding_a_work_the_catalogue_opens_whole(self):
        self.make_folder(ROWS, {WORK: numbered_tale(20, 1)})
        text = self.write_file("big.txt", numbered_tale(2000, 7).encode("cp1251"), folder=self.work)
        run = self.start_showing("B2", text)
        self.add_as_work(run, NEW_TITLE, NEW_AUTHOR)
        # Killed while it writes the work's file and the row (or just after).
        os.kill(run.pid, signal.SIGKILL)
        self.wait_for_exit(run)

        with sqlite3.connect(self.path("BAZA.mdb")) as db:
            self.assertEqual(db.execute("PRAGMA integrity_check").fetchone()[0], "ok")
        rows = self.catalogue_rows()
        self.assertEqual(rows[0][1:3], (WORK, AUTHOR))
        added = self.rows_titled(NEW_TITLE)
        self.assertIn(len(added), (0, 1))
        if added:
            self.assertEqual(added[0][2], NEW_AUTHOR)
            self.assertTrue(added[0][3].startswith("2/Arial/14/"), added[0][3])
        work_file = self.path(NEW_TITLE + ".txt")
        if os.path.exists(work_file):
            with open(work_file, "rb") as rtf:
                self.assertTrue(rtf.read().rstrip().endswith(b"}"), "the work's file is whole")
        self.assertEqual(sorted(os.listdir(self.folder)),
                         sorted(["BAZA.mdb", "REVO", "VELARION", WORK + ".txt"]
                                + ([NEW_TITLE + ".txt"] if os.path.exists(work_file) else [])))

        # The next start opens the catalogue and its works as ever.
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        self.open_first_work(catalogue)
        self.assertTrue(run.alive())


if __name__ == "__main__":
    unittest.main()
