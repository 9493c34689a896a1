"""Started as a desktop starts it: the Exec command of the installed menu entry, looked up on the
PATH, in a fresh home, brings up the installed program on the per-user folder."""

import os
import shlex
import subprocess
import unittest

from velarion_e2e import BUILD_DIR, CATALOGUE, ProgramRun, VelarionTestCase

APP_ID = "bg.velarion.Velarion"


class MenuEntry(VelarionTestCase):

    def setUp(self):
        super().setUp()
        self.prefix = os.path.join(self.work, "usr")
        result = subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", self.prefix],
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.folder = os.path.join(self.environment()["XDG_DATA_HOME"], "velarion")

    def executables(self):
        return os.path.join(self.prefix, "lib", "velarion")

    def start_from_menu_entry(self):
        entry_path = os.path.join(self.prefix, "share", "applications", APP_ID + ".desktop")
        with open(entry_path, encoding="utf-8") as entry:
            command = next(line[len("Exec="):].strip() for line in entry if line.startswith("Exec="))
        env = self.environment()
        env["PATH"] = os.path.join(self.prefix, "bin") + os.pathsep + env["PATH"]
        with open(self.log_path, "ab") as log:
            popen = subprocess.Popen(shlex.split(command), cwd=self.work, env=env,
                                     stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        run = ProgramRun(popen.pid, popen)
        self.runs.append(run)
        return run

    def test_the_menu_entrys_command_starts_the_installed_program_on_the_users_folder(self):
        self.assertFalse(os.path.exists(self.folder))
        run = self.start_from_menu_entry()
        self.wait_reader(run)
        # The program that runs is the installed one, and its catalogue is the user's new copy of
        # the demo.
        self.assertEqual(self.processes("VELARION"), {run.pid: "VELARION"})
        self.assertTrue(self.windows(run.pid, CATALOGUE))
        demo = os.path.join(self.prefix, "share", "velarion", "demo")
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(os.listdir(demo)))
        self.assertGreater(len(self.catalogue_rows()), 1)
        self.click_reader("B6")
        self.assertEqual(self.wait_for_exit(run), 0)


if __name__ == "__main__":
    unittest.main()
