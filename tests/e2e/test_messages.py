"""Messages a Bulgarian reader understands: the system's reasons in Bulgarian (a full disk at the
closing save, a work's file that is a folder), a title too long for a file name refused before
anything is written, titles shown as the characters they are, and a long title's message whole on
a small screen."""

import os
import re
import subprocess
import unittest

from velarion_e2e import (CATALOGUE, CATALOGUE_CONTROLS, CLOSING_QUESTION, DELETE_QUESTION, MESSAGE,
                          VelarionTestCase, numbered_tale)

WORK = "Първа приказка"
AUTHOR = "Народни приказки"
ROWS = [(WORK, AUTHOR, ""), ("", "", "")]
NEW_AUTHOR = "Ivan Vazov"  # typed by the keyboard: ASCII


def full_disk_mount(folder):
    """A wrapper that runs the program with `folder` on a disk of its own that is full: a small
    tmpfs in a user and mount namespace of its own, holding a copy of the folder and a file that
    takes every byte left. The copy made to fill it from stays beside the folder."""
    size = sum(os.path.getsize(os.path.join(where, name))
               for where, _, names in os.walk(folder) for name in names)
    script = ('cp -a "$1" "$1.copy" && mount -t tmpfs -o size="$2" tmpfs "$1" && cp -a "$1.copy/." "$1/"'
              ' && { dd if=/dev/zero of="$1/filler" bs=4096 2>/dev/null; true; } && exec "$3"')
    return ["unshare", "-rm", "sh", "-c", script, "sh", folder, str(size + (1 << 20))]


def english_words(text, *paths):
    """Words of the text in Latin letters, but for the paths it names."""
    for path in paths:
        text = text.replace(path, "")
    return re.findall(r"[A-Za-z]{2,}", text)


class Messages(VelarionTestCase):
    SCREEN = (1024, 768)

    def read_message(self, run, title=MESSAGE):
        """The text of the next message box as a reader reads it, then OK; gives the box (as it
        stood on the screen) and its text."""
        box = self.wait_message_box(run, title)
        text = self.message_text(box)
        self.key("Return", into=box)
        self.wait_window_gone(box)
        return box, text

    def paste_into(self, catalogue, control, text):
        """Puts text into a box of the catalogue as a reader pastes it (Cyrillic cannot be typed
        through the test's keyboard)."""
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text.encode("utf-8"),
                       env={"DISPLAY": self.x.name}, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.click(catalogue, CATALOGUE_CONTROLS[control])
        self.key("ctrl+a", "ctrl+v", into=catalogue)

    def start_adding(self):
        """A folder with one work, opened, and the catalogue in add mode: gives the run and the
        catalogue window."""
        run, _ = self.open_only_work(WORK, AUTHOR, numbered_tale(30, 1))
        self.click_reader("B1")
        catalogue = self.wait_window(CATALOGUE, run)
        self.click(catalogue, CATALOGUE_CONTROLS["Command3"])
        self.click(catalogue, CATALOGUE_CONTROLS["TxtNumber"])
        self.type_text(NEW_AUTHOR, into=catalogue)
        return run, catalogue

    def refused_addition(self, run, catalogue, title):
        """Pastes the title, confirms and reads the refusal; checks that nothing was written and
        that the window is still in add mode with the title in its box. Gives the box and text."""
        rows, files = self.catalogue_rows(), sorted(os.listdir(self.folder))
        self.paste_into(catalogue, "TxtName", title)
        self.click(catalogue, CATALOGUE_CONTROLS["Dobavi"])
        box, text = self.read_message(run)
        self.assertEqual(self.catalogue_rows(), rows)
        self.assertEqual(sorted(os.listdir(self.folder)), files)
        # The title box shows only in add mode.
        self.click(catalogue, CATALOGUE_CONTROLS["TxtName"])
        self.assertEqual(self.copied("ctrl+a", "ctrl+c", into=catalogue), title)
        return box, text

    def assert_on_the_screen(self, box):
        """The box lies whole on the screen, and is narrower than the screen: a box as wide as the
        screen is one whose text did not fit, and was cut at its edge."""
        self.assertTrue(0 < box.x and box.x + box.width < self.SCREEN[0]
                        and 0 <= box.y and box.y + box.height <= self.SCREEN[1],
                        "the box %s is not whole on the screen" % (box,))

    def test_full_disk_at_the_closing_save_is_told_in_bulgarian(self):
        self.make_folder(ROWS, {WORK: numbered_tale(30, 1)})
        run = self.start_velarion(wrapper=full_disk_mount(self.folder))
        _, catalogue = self.wait_reader(run)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
        self.wait_window_gone(catalogue)
        self.wait_screen_settled(self.book())
        self.click_reader("B6")
        question = self.wait_message_box(run, CLOSING_QUESTION)
        self.key("Return", into=question)
        box, text = self.read_message(run)
        self.assertIn("не можа да бъде запомнена", text)
        self.assertIn(WORK, text)
        self.assertIn("няма свободно място", text)
        self.assertEqual(english_words(text, self.path("BAZA.mdb")), [])
        self.assert_on_the_screen(box)
        self.wait_for_exit(run)

    def test_title_too_long_for_a_file_name_is_refused_before_writing(self):
        run, catalogue = self.start_adding()
        title = "Ж" * 130  # 260 bytes in UTF-8: under 200 letters, over a file name's 255 bytes
        _, text = self.refused_addition(run, catalogue, title)
        self.assertIn("твърде дълго", text)
        self.assertIn("най-много 122 букви на кирилица или 200 на латиница", text)
        self.assertEqual(english_words(text), [])
        self.assertFalse([name for name in os.listdir(self.folder) if name.startswith("ЖЖЖ")])

    def test_title_with_markup_is_shown_as_its_characters(self):
        run, catalogue = self.start_adding()
        title = "<h1>ГОЛЯМО</h1> <i>заглавие</i>"
        _, text = self.refused_addition(run, catalogue, title)
        self.assertIn("„%s“" % title, text)

    def test_long_titles_messages_are_whole_on_the_screen(self):
        run, catalogue = self.start_adding()
        for letters in (201, 2000):
            with self.subTest(letters=letters):
                title = "Ж" * letters
                box, text = self.refused_addition(run, catalogue, title)
                self.assert_on_the_screen(box)
                # The title is named by its start and end, and the message goes on after it.
                self.assertRegex(text, "„Ж+…Ж+“ е твърде дълго")
                self.assertTrue(text.rstrip().endswith("на латиница."), text)

    def test_work_file_that_is_a_folder_is_told_in_bulgarian(self):
        self.make_folder(ROWS, {})
        os.makedirs(self.path(WORK + ".txt") + "/inside")
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        self.click(catalogue, CATALOGUE_CONTROLS["Iztrii"])
        _, question = self.read_message(run, DELETE_QUESTION)
        self.assertIn(WORK, question)
        _, text = self.read_message(run)
        self.assertIn("не може да бъде изтрит: това е папка.", text)
        self.assertEqual(english_words(text, self.path(WORK + ".txt")), [])
        self.assertTrue(os.path.isdir(self.path(WORK + ".txt")))
        self.assertNotIn(WORK, [row[1] for row in self.catalogue_rows()])


if __name__ == "__main__":
    unittest.main()
