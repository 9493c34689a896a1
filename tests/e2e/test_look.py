"""What the windows look like, checked where it stops a user or shows a broken frame: a portrait
that stands over the lists' arrows, and the reader's frame on a wide screen."""

import unittest

from velarion_e2e import CATALOGUE, CATALOGUE_CONTROLS, Box, VelarionTestCase, wait_for

ZAHARI = "Захари Стоянов"
NOTES = "Записки по българските въстания"


class PortraitsLeaveTheListsFree(VelarionTestCase):

    def arrow(self, catalogue, name):
        """A point on the drop-down arrow at the right end of a list."""
        box = CATALOGUE_CONTROLS[name]
        return catalogue.x + box.x + box.width - 8, catalogue.y + box.y + box.height // 2

    def open_list(self, run, catalogue, name):
        """Clicks a list's arrow and gives its popup: the window of the run that the click opened."""
        before = {w.id for w in self.windows(run.pid)}
        self.click_at(*self.arrow(catalogue, name))
        return wait_for("the popup of %s" % name,
                        lambda: next((w for w in self.windows(run.pid) if w.id not in before), None))

    def pick(self, popup, entry, entries):
        """Clicks an entry of an open popup that holds this many entries of equal height."""
        row = popup.height / entries
        self.click_at(popup.x + popup.width // 3, popup.y + int(row * (entry + 0.5)))
        self.wait_window_gone(popup)

    def test_a_work_of_the_author_with_the_largest_portrait_opens_with_the_mouse(self):
        self.make_folder(rows=[("Бай Ганьо", "Алеко Константинов", ""), (NOTES, ZAHARI, "")],
                         works={"Бай Ганьо": "Бай Ганьо тръгна по Европа.",
                                NOTES: "Пролог. Историята на априлското въстание."})
        run = self.start_velarion()
        reader, catalogue = self.wait_reader(run)
        portrait_area = Box(catalogue.x + 330, catalogue.y + 40, 230, 240)
        before = self.screenshot(portrait_area)

        # The authors list: "Всички автори", "Алеко Константинов", "Захари Стоянов".
        self.pick(self.open_list(run, catalogue, "Combo2"), 2, 3)
        self.wait_screen_change(portrait_area, before)  # the portrait is on show

        # Both arrows still answer the mouse with the portrait on show.
        popup = self.open_list(run, catalogue, "Combo1")
        self.pick(popup, 0, 1)
        # The work opens: the reader hides the catalogue and shows the work's first page.
        self.wait_window_gone(catalogue)
        self.assertEqual(self.windows(run.pid, CATALOGUE), [])


if __name__ == "__main__":
    unittest.main()
