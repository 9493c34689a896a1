"""What the windows look like, checked where it stops a user or shows a broken frame: a portrait
that stands over the lists' arrows, and the reader's frame on a wide screen."""

import unittest

from velarion_e2e import (CATALOGUE, CATALOGUE_CONTROLS, Box, VelarionTestCase, box_of, pixels,
                          wait_for)

ZAHARI = "Захари Стоянов"
NOTES = "Записки по българските въстания"


class ListsTestCase(VelarionTestCase):
    """Opens the catalogue's lists with the mouse."""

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



class PortraitsLeaveTheListsFree(ListsTestCase):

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


class OpenListsShowWholeEntries(ListsTestCase):

    def test_the_works_list_opens_as_wide_as_its_longest_entry(self):
        self.make_demo_folder()
        run = self.start_velarion()
        reader, catalogue = self.wait_reader(run)
        popup = self.open_list(run, catalogue, "Combo1")
        # "Хитър Петър и скъперникът / Български народни приказки" is wider than the box: the open
        # list grows past the box's right edge instead of cutting the entry short in its middle.
        box = CATALOGUE_CONTROLS["Combo1"]
        self.assertGreater(popup.width, box.width + 20)
        self.assertLessEqual(popup.x + popup.width, self.SCREEN[0])
        # Its right part holds the entries' text: dark pixels beyond the box's right edge.
        beyond = self.screenshot(Box(catalogue.x + box.x + box.width, popup.y,
                                     popup.x + popup.width - (catalogue.x + box.x + box.width) - 4, popup.height))
        self.assertTrue(any(sum(pixel) < 200 for pixel in beyond.getdata()),
                        "no text beyond the box's right edge")
        self.key("Escape", into=popup)
        self.wait_window_gone(popup)


DESK = (255, 192, 128)
BUTTON_FACE = (239, 239, 239)


class WideScreenFrame(VelarionTestCase):
    SCREEN = (1920, 1080)

    def test_the_bars_run_on_where_their_pieces_end(self):
        self.make_demo_folder()
        run = self.start_velarion()
        reader, catalogue = self.wait_reader(run)
        width, height = self.SCREEN
        margin = pixels(400)  # from the screen's edges to the pages
        spine_left, spine_right = self.reader["l2"].x + self.reader["l2"].width, self.reader["l1"].x
        strips = {
            # The top and bottom bars' gaps lie between the spine and the right-hand pieces.
            "top bar": Box(0, 0, width, margin),
            "bottom bar": Box(0, height - margin, width, margin),
            "left bar": Box(0, 0, margin, height),
            "right bar": Box(width - margin, 0, margin, height),
            "spine": Box(spine_left, 0, spine_right - spine_left, height),
        }
        # The reader paints its frame once it is shown: wait until the top bar stands still.
        self.wait_screen_settled(strips["top bar"])
        screen = self.screenshot()
        hidden = [box_of(catalogue), self.reader["S1"], self.reader["S2"]]
        for name, strip in strips.items():
            for x in range(strip.x, strip.x + strip.width):
                for y in range(strip.y, strip.y + strip.height):
                    if any(h.x <= x < h.x + h.width and h.y <= y < h.y + h.height for h in hidden):
                        continue
                    colour = screen.getpixel((x, y))
                    self.assertNotIn(colour, (DESK, BUTTON_FACE),
                                     "%s shows %s at (%d, %d)" % (name, colour, x, y))


if __name__ == "__main__":
    unittest.main()
