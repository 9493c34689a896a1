"""What the program keeps outside its program folder on a machine that other users share: the
channel to the running program and the restart mark, in the user's own runtime folder; one
program per program folder whatever the environment; files of another owner refused."""

import hashlib
import os
import socket
import stat
import unittest

from velarion_e2e import (MESSAGE, READER, START_DEADLINE, VelarionTestCase, wait_for)

from test_release_faults import read_only_mount

WORK = "Първа приказка"
ROWS = [(WORK, "Народни приказки", ""), ("", "", "")]
NOBODY = 65534


class RuntimeFiles(VelarionTestCase):

    def setUp(self):
        super().setUp()
        self.env_changes = {}

    def environment(self):
        env = super().environment()
        for key, value in self.env_changes.items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value
        return env

    # --- where the files are ---------------------------------------------------------------

    def runtime(self):
        return os.path.join(self.private, "runtime", "velarion")

    def folder_key(self):
        return hashlib.sha1(os.path.realpath(self.folder).encode("utf-8")).hexdigest()[:16]

    def channel(self):
        return os.path.join(self.runtime(), "velarion-%s.socket" % self.folder_key())

    def mark(self):
        return os.path.join(self.runtime(), "velarion-restart-%s" % self.folder_key())

    def shared_temporary(self):
        return os.path.join(self.private, "tmp")

    def assert_own_closed_folder(self, path):
        status = os.lstat(path)
        self.assertTrue(stat.S_ISDIR(status.st_mode), path)
        self.assertEqual(status.st_uid, os.geteuid())
        self.assertEqual(stat.S_IMODE(status.st_mode), 0o700)

    def refused_start(self, names):
        """Starts the program, which must say in a message box that it does not use `names` and
        end with a failure once the box is answered; gives the message."""
        run = self.start_velarion()
        box = self.wait_message_box(run, MESSAGE, START_DEADLINE)
        self.assertFalse([w for w in self.windows(run.pid, READER) if (w.width, w.height) == tuple(self.SCREEN)],
                         "the book does not show beside the refusal")
        text = self.message_text(box)
        self.assertIn(names, text)
        self.key("Return", into=box)
        self.assertNotEqual(self.wait_for_exit(run), 0)
        self.assertFalse(self.processes("REVO"), "no restart follows the refusal")
        return text

    def need_root(self):
        if os.geteuid() != 0:
            self.skipTest("files of another owner are made with chown, which needs root")

    # --- the cases -------------------------------------------------------------------------

    def test_a_run_keeps_its_channel_in_the_users_runtime_folder_and_leaves_nothing(self):
        self.make_folder(ROWS, {WORK: "Имало едно време.\n"})
        before = sorted(os.listdir(self.folder))
        run = self.start_velarion()
        self.wait_reader(run)
        self.assert_own_closed_folder(self.runtime())
        self.assertEqual(os.listdir(self.runtime()), [os.path.basename(self.channel())])
        self.assertTrue(stat.S_ISSOCK(os.lstat(self.channel()).st_mode))
        self.assertEqual(os.listdir(self.shared_temporary()), [], "nothing in the shared temporary folder")
        self.assertEqual(sorted(os.listdir(self.folder)), before, "no lock file in the program folder")
        self.click_reader("B6")
        self.assertEqual(self.wait_for_exit(run), 0)
        self.assertEqual(os.listdir(self.runtime()), [])
        self.assertEqual(os.listdir(self.shared_temporary()), [])

    def test_without_a_runtime_folder_the_users_own_folder_under_the_temporary_one_is_used(self):
        self.env_changes = {"XDG_RUNTIME_DIR": None}
        self.make_folder(ROWS, {WORK: "Имало едно време.\n"})
        run = self.start_velarion()
        self.wait_reader(run)
        own = os.path.join(self.shared_temporary(), "velarion-%d" % os.geteuid())
        # (Qt keeps a runtime folder of its own there too, as the toolkit does for every program.)
        self.assertEqual([name for name in os.listdir(self.shared_temporary()) if "velarion" in name],
                         [os.path.basename(own)])
        self.assert_own_closed_folder(own)
        self.click_reader("B6")
        self.assertEqual(self.wait_for_exit(run), 0)
        self.assertEqual(os.listdir(own), [])

    def test_a_second_start_with_other_temporary_and_runtime_folders_does_not_run_beside_the_first(self):
        self.make_folder(ROWS, {WORK: "Имало едно време.\n"})
        first = self.start_velarion()
        self.wait_reader(first)
        rows = self.catalogue_rows()
        elsewhere = os.path.join(self.work, "elsewhere")
        for sub in ("tmp", "runtime"):
            os.makedirs(os.path.join(elsewhere, sub), mode=0o700)
        self.env_changes = {"TMPDIR": os.path.join(elsewhere, "tmp"),
                            "XDG_RUNTIME_DIR": os.path.join(elsewhere, "runtime")}
        # It cannot reach the first one's channel, but the folder is taken: it says so and ends.
        text = self.refused_start(self.folder)
        self.assertIn("Веларион вече работи", text)
        self.assertTrue(first.alive(), "the first program runs on")
        self.assertEqual(self.catalogue_rows(), rows)
        self.assertEqual(os.listdir(os.path.join(elsewhere, "runtime", "velarion")), [])
        self.click_reader("B6")
        self.assertEqual(self.wait_for_exit(first), 0)

    def test_a_runtime_folder_of_another_owner_is_refused(self):
        self.need_root()
        self.make_folder(ROWS, {WORK: "Имало едно време.\n"})
        os.makedirs(self.runtime(), mode=0o700)
        os.chown(self.runtime(), NOBODY, NOBODY)
        text = self.refused_start(self.runtime())
        self.assertIn("Веларион не използва папката", text)
        self.assertEqual(os.listdir(self.runtime()), [])

    def test_a_channel_of_another_owner_is_refused(self):
        self.need_root()
        self.make_folder(ROWS, {WORK: "Имало едно време.\n"})
        os.makedirs(self.runtime(), mode=0o700)
        # Someone listens where the program's channel would be, to answer a start in its place.
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(listener.close)
        listener.bind(self.channel())
        listener.listen(1)
        os.chown(self.channel(), NOBODY, NOBODY)
        text = self.refused_start(self.channel())
        self.assertIn("Веларион не използва файла", text)

    def test_a_restart_mark_of_another_owner_is_refused_and_no_restart_follows(self):
        self.need_root()
        self.make_folder(rows=[])
        os.makedirs(self.runtime(), mode=0o700)
        with open(self.mark(), "w") as mark:
            mark.write("0")
        os.chown(self.mark(), NOBODY, NOBODY)
        self.refused_start(self.mark())
        self.assertFalse(self.processes("REVO"), "no restart")
        self.assertTrue(os.path.exists(self.mark()), "another's file is left as it was")

    def test_a_restart_mark_that_cannot_be_written_gives_a_message_and_no_restart(self):
        self.make_folder(rows=[])
        os.makedirs(self.runtime(), mode=0o700)
        run = self.start_velarion(wrapper=read_only_mount(self.runtime()))
        box = wait_for("a message box or the end of VELARION",
                       lambda: (self.message_boxes(run) or [None])[-1] if run.alive() else "ended",
                       START_DEADLINE)
        self.assertNotEqual(box, "ended", "VELARION ended without a message")
        text = self.message_text(box)
        self.assertIn("Белегът за рестартиране", text)
        self.assertIn("само за четене", text)
        self.key("Return", into=box)
        self.assertNotEqual(self.wait_for_exit(run), 0)
        self.stays("nothing restarts", lambda: not self.processes(), 4.0)

    def test_a_failing_start_removes_its_channel(self):
        self.make_folder(rows=None)  # no catalogue: the start fails
        self.refused_start("BAZA.mdb")
        self.assertEqual(os.listdir(self.runtime()), [])
        self.assertEqual(os.listdir(self.shared_temporary()), [])


if __name__ == "__main__":
    unittest.main()
