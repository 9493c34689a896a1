"""The catalogue by the keyboard alone, and closed lists that show the start of their text."""

import os
import unittest

from velarion_e2e import CATALOGUE, CATALOGUE_CONTROLS, DELETE_QUESTION, Box, VelarionTestCase, numbered_tale, wait_for

# Titles typed by the keyboard are ASCII.
ROWS = [("Parva", "Avtor A", "")]
WORKS = {"Parva": numbered_tale(30, 1)}
LONG = ("Змей и тримата братя, които тръгнали по света",
        "Български народни приказки от далечни и близки краища")


class CatalogueByKeyboard(VelarionTestCase):

    def titles(self):
        return [row[1] for row in self.catalogue_rows()]

    def test_add_confirm_cancel_and_delete_by_keyboard_alone(self):
        self.make_folder(ROWS, WORKS)
        run, catalogue = self.start_showing_a_text()

        # From the works list Tab reaches Добавяне; Enter presses it. In add mode Отказ is four Tabs
        # down from the title box; after it the keyboard stands on Добавяне again.
        self.key("Tab", "Return", into=catalogue)
        self.key("Tab", "Tab", "Tab", "Tab", "Return")
        self.key("Return")
        # The title typed, the author picked from the known authors by the keyboard (the picker's
        # arrow is two Tabs down; Enter opens it and Enter picks), and Enter in the author box
        # confirms.
        self.type_text("Nova")
        self.key("Tab", "Tab", "Return")
        self.key("Return")
        self.key("Return")
        wait_for("the added work's row", lambda: "Nova" in self.titles())
        added = [row for row in self.catalogue_rows() if row[1] == "Nova"][0]
        self.assertEqual(added[2], ROWS[0][1])
        self.assertTrue(os.path.isfile(self.path("Nova.txt")))
        # The keyboard is on the works list now, not on the hide button: Space hides nothing.
        self.key("space")
        self.stays("the catalogue stays on the screen", lambda: self.is_viewable(catalogue.id), 1)

        # The new work picked from the works list by the keyboard (Alt+Down opens it), then the
        # catalogue shown again: Tab from Добавяне reaches Изтриване, Enter asks, Enter deletes.
        self.key("alt+Down")
        self.key("Home", "Down", "Return")
        self.wait_window_gone(catalogue)
        self.click_reader("B1")
        catalogue = self.wait_window(CATALOGUE, run)
        self.key("Tab", "Return", into=catalogue)
        question = self.wait_message_box(run, DELETE_QUESTION)
        self.assertIn("Nova", self.message_text(question))
        self.key("Return", into=question)
        wait_for("the work deleted", lambda: "Nova" not in self.titles())
        self.assertFalse(os.path.exists(self.path("Nova.txt")))
        self.assertIn("Parva", self.titles())

    def works_text(self, catalogue):
        """The works list's text field, without its arrow."""
        box = CATALOGUE_CONTROLS["Combo1"]
        return self.screenshot(Box(catalogue.x + box.x + 3, catalogue.y + box.y + 3, box.width - 30, box.height - 6))

    def assert_shows_start(self, catalogue):
        """The closed works list, with the keyboard elsewhere, shows the same as after Home in it:
        the start of its text. The keyboard comes back to it by Shift+Tab and leaves it by Tab."""
        shown = self.works_text(catalogue)
        self.key("shift+Tab", "Home", "Tab", into=catalogue)
        self.wait_screen_settled(Box(catalogue.x, catalogue.y, catalogue.width, catalogue.height))
        self.assertTrue(self.same_image(shown, self.works_text(catalogue)), "the start of the text is in sight")

    def test_closed_lists_show_the_start_of_their_text(self):
        self.make_folder([LONG + ("",), ("Parva", LONG[1] + " и от други страни още", "")],
                         {LONG[0]: numbered_tale(30, 2)})
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        # A long title picked: the list keeps its text, from the title's start.
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
        self.wait_window_gone(catalogue)
        self.click_reader("B1")
        catalogue = self.wait_window(CATALOGUE, run)
        self.wait_screen_settled(Box(catalogue.x, catalogue.y, catalogue.width, catalogue.height))
        self.assert_shows_start(catalogue)

        # A long author picked: "Произведения на" stays in sight, also with the keyboard in the list.
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo2"], 2)
        self.key("Tab", into=catalogue)
        self.assert_shows_start(catalogue)


class CatalogueByKeyboardUnderAWindowManager(CatalogueByKeyboard):
    """The same keys where a window manager gives the keyboard to the active window."""
    WINDOW_MANAGER = "icewm"


if __name__ == "__main__":
    unittest.main()
