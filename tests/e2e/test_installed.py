"""The installed program: `cmake --install` into a temporary prefix, started through the command
on the path with a private data home. Its first start makes the per-user folder from the installed
demo; what the user adds there outlives a second start and a reinstall."""

import filecmp
import os
import shutil
import subprocess
import unittest

from velarion_e2e import (ARTIFACTS_DIR, BUILD_DIR, CATALOGUE_CONTROLS, CLOSING_QUESTION,
                          MESSAGE, RELAUNCHER, RESTART_DEADLINE, START_DEADLINE, VelarionTestCase,
                          numbered_tale, wait_for)

NEW_TITLE = "Moya prikazka"  # typed by the keyboard: ASCII
NEW_AUTHOR = "Ivan Vazov"
DEMO_TITLES = ["Как се чете с Веларион", "Хитър Петър и скъперникът", "Змей и тримата братя",
               "Умната дъщеря на бедняка"]


class InstalledProgram(VelarionTestCase):

    def setUp(self):
        super().setUp()
        self.prefix = os.path.join(self.work, "usr")
        self.data_home = self.environment()["XDG_DATA_HOME"]
        # The program folder of an installed program is the user's, under the data home.
        self.folder = os.path.join(self.data_home, "velarion")
        self.demo = os.path.join(self.prefix, "share", "velarion", "demo")

    def executables(self):
        return os.path.join(self.prefix, "lib", "velarion")

    def command(self):
        return os.path.join(self.prefix, "bin", "velarion")

    def install(self):
        result = subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", self.prefix],
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def look(self, name):
        """Keeps a screenshot to look at, beside the evidence a failure keeps."""
        target = os.path.join(ARTIFACTS_DIR, self.id())
        os.makedirs(target, exist_ok=True)
        self.screenshot().save(os.path.join(target, name + ".png"))

    def users_folder(self):
        """The works' bytes and the catalogue's works (a closing stores a reading state anew)."""
        works = {}
        for name in os.listdir(self.folder):
            if name.endswith(".txt"):
                with open(self.path(name), "rb") as work:
                    works[name] = work.read()
        return works, [row[:3] for row in self.catalogue_rows()]

    def row_titles(self):
        return [row[1] for row in self.catalogue_rows() if row[1]]

    def end_with_b6(self, run):
        """Closes the book with B6 (a work on show asks whether to remember its page: yes);
        gives the exit status, which only a run the test started has."""
        self.click_reader("B6")
        wait_for("a question or the end of VELARION",
                 lambda: self.message_boxes(run, CLOSING_QUESTION) or not run.alive())
        if run.alive():
            self.key("Return", into=self.message_boxes(run, CLOSING_QUESTION)[-1])
        return self.wait_for_exit(run)

    def test_first_start_makes_the_users_folder_and_keeps_what_the_user_adds(self):
        self.install()
        self.assertEqual(os.readlink(self.command()), "../lib/velarion/VELARION")
        for name in ("VELARION", "REVO"):
            self.assertTrue(os.access(os.path.join(self.executables(), name), os.X_OK), name)
        self.assertFalse(os.path.exists(self.folder))

        # First start: the per-user folder with the demo's catalogue and works, nothing beside
        # the programs, and the catalogue on show with the demo's first work.
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        self.look("first-start")
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(os.listdir(self.demo)))
        for name in os.listdir(self.demo):
            if name.endswith(".txt"):
                same = filecmp.cmp(os.path.join(self.demo, name), self.path(name), shallow=False)
                self.assertTrue(same, "%s is copied as installed" % name)
        self.assertEqual(self.row_titles(), DEMO_TITLES)
        self.assertEqual(sorted(os.listdir(self.executables())), ["REVO", "VELARION"])

        # The user adds the text on show as a work of the catalogue, then ends.
        text_file = self.write_file("tale.txt", numbered_tale(30, 5).encode("cp1251"), folder=self.work)
        strip = self.beside_catalogue(catalogue)
        read = self.open_file(run, "B2", text_file, strip, self.screenshot(strip))
        self.add_as_work(run, NEW_TITLE, NEW_AUTHOR)
        wait_for("the new work's row", lambda: NEW_TITLE in self.row_titles())
        self.assertEqual(self.end_with_b6(run), 0)
        kept = self.users_folder()
        self.assertIn(NEW_TITLE + ".txt", kept[0])

        # A second start, and a start after a reinstall over the same prefix (every installed
        # file written anew, as an upgrade does): the added work is listed and opens as it was
        # added, and the user's folder is left as it was.
        for start in ("second start", "after a reinstall"):
            with self.subTest(start):
                if start == "after a reinstall":
                    shutil.rmtree(self.prefix)
                    self.install()
                run = self.start_velarion()
                _, catalogue = self.wait_reader(run)
                self.assertEqual(self.row_titles(), DEMO_TITLES + [NEW_TITLE])
                self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], len(DEMO_TITLES))
                self.wait_window_gone(catalogue)
                shown = self.wait_screen_settled(self.book())
                self.look(start.replace(" ", "-"))
                self.assertTrue(self.same_image(shown, read), "the added work shows its text")
                self.assertEqual(self.end_with_b6(run), 0)
                self.assertEqual(self.users_folder(), kept)

    def test_restart_runs_the_installed_revo_and_comes_back_to_the_users_folder(self):
        self.install()
        # The user's catalogue lost its first title: the start restarts through REVO.
        os.makedirs(self.folder)
        self.write_catalogue([])
        first = self.start_velarion()
        self.assertEqual(self.wait_for_exit(first, START_DEADLINE), 0)
        revo = wait_for("the installed REVO to run", lambda: self.processes("REVO"), START_DEADLINE)
        notice = self.wait_window(RELAUNCHER, deadline=START_DEADLINE)
        self.assertIn(notice.pid, revo)
        second = self.wait_for_new_velarion(RESTART_DEADLINE)
        self.wait_reader(second, START_DEADLINE)
        self.look("restarted")
        self.end_with_b6(second)
        # Nothing of the demo came into a folder that has its catalogue.
        self.assertEqual(os.listdir(self.folder), ["BAZA.mdb"])

    def test_a_folder_that_cannot_be_made_is_told_and_the_exit_status_is_1(self):
        self.install()
        # A file where the data home should be: the folder cannot be made, for root too.
        with open(self.data_home, "wb") as blocker:
            blocker.write(b"not a folder")
        run = self.start_velarion()
        box = self.wait_message_box(run, MESSAGE, START_DEADLINE)
        self.look("cannot-make")
        text = self.message_text(box)
        self.assertIn(self.folder, text)
        self.assertIn("не може да бъде създадена", text)
        self.key("Return", into=box)
        self.assertEqual(self.wait_for_exit(run), 1)


if __name__ == "__main__":
    unittest.main()
