"""Book typography turned off in the settings window: the book is laid out again from page 1 in
plain lines, and the choice is kept for the user's next start, outside the catalogue."""

import os
import unittest

from velarion_e2e import (CATALOGUE_CONTROLS, Box, CLOSING_QUESTION, MESSAGE, SETTINGS, SETTINGS_CONTROLS,
                          VelarionTestCase, numbered_tale, read_only_mount, wait_for)

TITLE = "Приказка за набора"


class TypographyCase(VelarionTestCase):
    """What the cases below share; it runs no test of its own."""

    def settings_box(self, settings):
        box = SETTINGS_CONTROLS["BookTypography"]
        return box._replace(x=settings.x + box.x, y=settings.y + box.y)

    def numbers(self):
        left, right = self.reader["S1"], self.reader["S2"]
        return left._replace(width=right.x + right.width - left.x)

    def open_the_work(self, run, index=0):
        _, catalogue = self.wait_reader(run)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], index)
        self.wait_window_gone(catalogue)
        return self.wait_screen_settled(self.book())

    def turn_the_box(self, run, before):
        """Clicks the box in the settings window and waits for the book laid out again."""
        self.click_reader("B4")
        settings = self.wait_window(SETTINGS, run)
        self.click(settings, SETTINGS_CONTROLS["BookTypography"])
        self.wait_window_gone(settings)
        self.wait_screen_change(self.book(), before)
        return self.wait_screen_settled(self.book())

    def close_keeping_the_page(self, run):
        self.click_reader("B6")
        self.key("Return", into=self.wait_message_box(run, CLOSING_QUESTION))
        self.wait_for_exit(run)


class TurningBookTypographyOff(TypographyCase):

    def test_plain_layout_from_page_1_and_kept_for_the_next_start(self):
        self.make_folder([(TITLE, "Народни приказки", "")], {TITLE: numbered_tale(60)})
        run = self.start_velarion()
        book_typography = self.open_the_work(run)
        first_numbers = self.screenshot(self.numbers())

        self.click_reader("l1")
        self.wait_screen_change(self.book(), book_typography)
        further_on = self.wait_screen_settled(self.book())

        self.click_reader("B4")
        settings = self.wait_window(SETTINGS, run)
        checked = self.screenshot(self.settings_box(settings))
        self.click(settings, SETTINGS_CONTROLS["BookTypography"])
        # As after a change of type: the window makes way and the book starts again at page 1,
        # its pages now laid out in plain lines.
        self.wait_window_gone(settings)
        self.wait_screen_change(self.book(), further_on)
        plain = self.wait_screen_settled(self.book())
        self.assertTrue(self.same_image(self.screenshot(self.numbers()), first_numbers), "pages 1 and 2 on show")
        self.assertFalse(self.same_image(plain, book_typography), "page 1 is laid out anew")

        # Closing keeps the page in the work's record, which stays as it was; the choice goes
        # into the user's own settings, under this test's private configuration folder.
        self.close_keeping_the_page(run)
        self.assertRegex(self.catalogue_rows()[0][3], r"^2/Arial/[\d.]+/\d+/\d+$")
        with open(os.path.join(self.private, "home", "config", "Velarion.conf"), encoding="utf-8") as kept:
            self.assertIn("bookTypography=false", kept.read())

        # Started again: the work opens in plain lines, and the box shows the choice.
        run = self.start_velarion()
        self.assertTrue(self.same_image(self.open_the_work(run), plain), "the work opens in plain lines")
        self.click_reader("B4")
        settings = self.wait_window(SETTINGS, run)
        self.assertFalse(self.same_image(self.screenshot(self.settings_box(settings)), checked),
                         "the box is unchecked")

        # Turned on again by the keyboard, the stop after the two lists, the book comes back in
        # book typography.
        self.key("Tab", "Tab", "space", into=settings)
        self.wait_window_gone(settings)
        self.wait_screen_change(self.book(), plain)
        self.assertTrue(self.same_image(self.wait_screen_settled(self.book()), book_typography),
                        "page 1 in book typography again")


class TurnedOffBeforeAnyWorkIsOpen(TypographyCase):

    def test_the_first_work_opened_is_laid_out_in_plain_lines(self):
        self.make_folder([(TITLE, "Народни приказки", "")], {TITLE: numbered_tale(60)})
        run = self.start_velarion()
        self.wait_reader(run)
        # The settings window over the catalogue, nothing loaded: the choice is taken and kept.
        self.click_reader("B4")
        settings = self.wait_window(SETTINGS, run)
        self.click(settings, SETTINGS_CONTROLS["BookTypography"])
        kept = os.path.join(self.private, "home", "config", "Velarion.conf")

        def turned_off():
            if not os.path.exists(kept):
                return False
            with open(kept, encoding="utf-8") as file:
                return "bookTypography=false" in file.read()
        wait_for("the choice in the user's settings", turned_off)
        opened = self.open_the_work(run)
        self.close_keeping_the_page(run)

        # A new start lays the work out from a plain choice: the same picture.
        run = self.start_velarion()
        self.assertTrue(self.same_image(self.open_the_work(run), opened),
                        "the work opened after the choice is laid out as a plain start lays it out")


class ChoiceThatCannotBeKept(TypographyCase):

    def test_the_user_is_told_and_the_choice_holds_until_the_end(self):
        self.make_folder([(TITLE, "Народни приказки", "")], {TITLE: numbered_tale(60)})
        config = os.path.join(self.private, "home", "config")
        os.makedirs(config)
        kept = os.path.join(config, "Velarion.conf")
        run = self.start_velarion(wrapper=read_only_mount(config))
        book_typography = self.open_the_work(run)
        first_numbers = self.screenshot(self.numbers())

        self.click_reader("B4")
        settings = self.wait_window(SETTINGS, run)
        checked = self.screenshot(self.settings_box(settings))
        self.click(settings, SETTINGS_CONTROLS["BookTypography"])
        box = self.wait_message_box(run)
        text = " ".join(self.message_text(box).split())
        self.assertIn("Изборът на книжен набор не може да бъде запазен в „%s“" % kept, text)
        self.assertIn("папката „%s“ е само за четене" % config, text)
        self.assertIn("Той ще важи само докато програмата работи.", text)
        self.key("Return", into=box)
        self.wait_window_gone(box)

        # The choice holds: the book is laid out again from page 1 in plain lines, and the box
        # shows it turned off; nothing was written and no second message follows.
        self.wait_window_gone(settings)
        self.wait_screen_change(self.book(), book_typography)
        self.wait_screen_settled(self.book())
        self.assertTrue(self.same_image(self.screenshot(self.numbers()), first_numbers), "pages 1 and 2 on show")
        self.assertFalse(self.message_boxes(run), "one message for one failed save")
        self.click_reader("B4")
        settings = self.wait_window(SETTINGS, run)
        self.assertFalse(self.same_image(self.screenshot(self.settings_box(settings)), checked),
                         "the box is unchecked")
        self.assertFalse(os.path.exists(kept))


class SamePagesInBothTypographies(TypographyCase):
    """On a large screen the demo tale's first two pages end at the same words in book and plain
    typography: the pages on show are laid out again all the same."""

    SCREEN = (1920, 1080)

    def test_pages_with_the_same_text_are_laid_out_again(self):
        self.make_demo_folder()
        tale = 2  # "Змей и тримата братя" in the works list
        run = self.start_velarion()
        book_typography = self.open_the_work(run, tale)

        toggled = self.turn_the_box(run, book_typography)
        self.close_keeping_the_page(run)

        # A new start lays the same pages out in plain lines from scratch: the same picture.
        run = self.start_velarion()
        self.assertTrue(self.same_image(self.open_the_work(run, tale), toggled),
                        "the pages turned to plain lines look as a plain start lays them out")


class RunsLongerThanALine(TypographyCase):
    """A run without spaces longer than a line (a pasted address, a scrambled line) is broken where
    the line ends, with no hyphen: none of its letters runs into a page's margin or past its edge,
    where the page would cut it off."""

    def test_every_letter_of_a_long_run_stays_inside_its_page(self):
        letters = "ЛитератураliteratureПланинаplanina"
        run_86 = (letters * 3)[:86]
        run_421 = (letters * 15)[:421]
        text = ("Виж %s и още %s край.\n" % (run_86, run_421)) * 3 + numbered_tale(20)
        run, book = self.open_only_work(TITLE, "Народни приказки", text)
        for spread in (1, 2):
            for name in ("l2", "l1"):
                page = self.reader[name]
                # The text keeps 8 pixels off each edge, of which the frame covers the outer 4
                # at the spine; a letter cut at the edge leaves ink in the others.
                margin = self.screenshot(Box(page.x + page.width - 7, page.y + 8, 3, page.height - 16))
                self.assertGreater(margin.convert("L").getextrema()[0], 127,
                                   "letters in the right margin of %s on spread %d" % (name, spread))
            self.click_reader("l1")
            self.wait_screen_change(self.book(), book)
            book = self.wait_screen_settled(self.book())
        self.close_keeping_the_page(run)


if __name__ == "__main__":
    unittest.main()
