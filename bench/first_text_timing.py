#!/usr/bin/python3
"""Through the real program under Xvfb: how long after a big work is picked in the catalogue its
first text is on screen. A benchmark, not a test: it prints one JSON line and checks nothing.

    VELARION_PROGRAM_DIR=build/program VELARION_SOURCE_DIR=. VELARION_BUILD_DIR=build \\
        /usr/bin/python3 bench/first_text_timing.py [--mb 50] [--runs 5] [--screen 1024x768]

Each run starts VELARION on a folder whose one work is a text from velarion-make-text (Windows-1251),
opens the works list and moves to the work, then presses Return (the pick) and polls screenshots of
the two pages until they stand still for a second. The time of the pick is taken just before xdotool
is started for Return, so it counts xdotool's own start as well; a screenshot takes 10 to 20 ms,
which bounds the resolution. Figures: the first screenshot whose left page is the one the spread
ends with (first text), and the first with the whole spread as it ends (both pages and numbers)."""

import json
import os
import shutil
import statistics
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from velarion_e2e import BUILD_DIR, CATALOGUE_CONTROLS, VelarionTestCase, end_process, take_options  # noqa: E402

TITLE = "Голяма книга"
OPTIONS = {"mb": 50, "runs": 5, "screen": "1024x768"}


class FirstText(VelarionTestCase):
    SCREEN = tuple(int(v) for v in OPTIONS["screen"].split("x"))

    def pick_and_watch(self, text_path, number):
        # A folder of its own for each run: the one before may still hold its runtime files.
        self.folder = os.path.join(self.work, "program-%d" % number)
        self.make_folder([(TITLE, "Автор", "")], {})
        shutil.copyfile(text_path, self.path(TITLE + ".txt"))
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        book = self.book()
        left = self.reader["l2"]
        left_in_book = (left.x - book.x, left.y - book.y, left.x - book.x + left.width, left.y - book.y + left.height)
        # Open the works list and stand on the work; Return picks it.
        control = CATALOGUE_CONTROLS["Combo1"]
        before = self.window_ids(catalogue)
        self.click_at(catalogue.x + control.x + control.width - 8, catalogue.y + control.y + control.height // 2)
        self.wait_new_window(catalogue, before, "the works list to open")
        self.xdotool("key", "Home")
        time.sleep(0.5)
        states = []
        picked = time.monotonic()
        self.xdotool("key", "Return")
        still_since = None
        while True:
            now = time.monotonic()
            image = self.screenshot(book)
            if not states or not self.same_image(image, states[-1][1]):
                states.append((now, image))
                still_since = now
            elif now - still_since > 1.0 or now - picked > 30:
                break
        final = states[-1][1]
        final_left = final.crop(left_in_book)
        first_text = next(t for t, image in states if self.same_image(image.crop(left_in_book), final_left))
        spread = next(t for t, image in states if self.same_image(image, final))
        end_process(run.popen)
        return first_text - picked, spread - picked

    def test_first_text_after_the_pick(self):
        text_path = os.path.join(os.path.dirname(self.work), "velarion-first-text-%d.txt" % OPTIONS["mb"])
        if not os.path.exists(text_path):
            subprocess.run([os.path.join(BUILD_DIR, "velarion-make-text"), text_path, "--mb", str(OPTIONS["mb"]),
                            "--seed", str(OPTIONS["mb"])], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cat", text_path], check=True, stdout=subprocess.DEVNULL)  # into the page cache
        firsts, spreads = [], []
        for number in range(OPTIONS["runs"]):
            first, spread = self.pick_and_watch(text_path, number)
            firsts.append(first)
            spreads.append(spread)
        print(json.dumps({
            "bytes": os.path.getsize(text_path),
            "screen": OPTIONS["screen"],
            "first_text_s": [round(v, 3) for v in firsts],
            "first_text_s_median": round(statistics.median(firsts), 3),
            "whole_spread_s": [round(v, 3) for v in spreads],
            "whole_spread_s_median": round(statistics.median(spreads), 3),
        }), flush=True)


if __name__ == "__main__":
    arguments = take_options(OPTIONS, sys.argv[1:])
    FirstText.SCREEN = tuple(int(v) for v in OPTIONS["screen"].split("x"))
    unittest.main(argv=[sys.argv[0]] + arguments, verbosity=1)
