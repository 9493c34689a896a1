#!/usr/bin/python3
"""Through the real program under Xvfb: what over-long catalogue fields cost. A benchmark, not a
test: it prints one JSON line and checks nothing.

    VELARION_PROGRAM_DIR=build/program VELARION_SOURCE_DIR=. VELARION_BUILD_DIR=build \\
        /usr/bin/python3 bench/hostile_fields_timing.py [--author-mb 50] [--font-chars 25000000]

"start": VELARION on a folder whose one row has an author of that many megabytes, from the start
until the reader and the catalogue are in front; "open": a row whose reading state names a font of
that many characters (at page 2, so that no fast-forward follows), from the pick in the works list until the book stands still. Each gives the
seconds and VELARION's peak resident memory (VmHWM) at that moment. Point VELARION_PROGRAM_DIR at
another build's programs to compare."""

import json
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from velarion_e2e import CATALOGUE_CONTROLS, VelarionTestCase, end_process, numbered_tale, take_options  # noqa: E402

TITLE = "Приказка"
OPTIONS = {"author-mb": 50, "font-chars": 25000000}
SLOW = 300  # seconds a step may take with the fields whole


def peak_rss_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return round(int(line.split()[1]) / 1024, 1)
    return None


class HostileFields(VelarionTestCase):

    def start_timed(self, rows, number):
        self.folder = os.path.join(self.work, "program-%d" % number)
        self.make_folder(rows, {TITLE: numbered_tale(300)})
        started = time.monotonic()
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run, deadline=SLOW)
        return run, catalogue, time.monotonic() - started

    def test_costs(self):
        author = "Автор" + "Ж" * (OPTIONS["author-mb"] * (1 << 20) // 2)
        run, _, start_s = self.start_timed([(TITLE, author, "")], 0)
        start = {"s": round(start_s, 2), "peak_rss_mb": peak_rss_mb(run.pid)}
        end_process(run.popen)

        font = "F" * OPTIONS["font-chars"]
        run, catalogue, _ = self.start_timed([(TITLE, "Автор", "2/%s/14/0/0" % font)], 1)
        picked = time.monotonic()
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
        self.wait_window_gone(catalogue, deadline=SLOW)
        self.wait_screen_settled(self.book(), deadline=SLOW, calm=1.0)
        opened = {"s": round(time.monotonic() - picked - 1.0, 2), "peak_rss_mb": peak_rss_mb(run.pid)}
        end_process(run.popen)
        print(json.dumps({"author_mb": OPTIONS["author-mb"], "start": start,
                          "font_chars": OPTIONS["font-chars"], "open": opened}), flush=True)


if __name__ == "__main__":
    arguments = take_options(OPTIONS, sys.argv[1:])
    unittest.main(argv=[sys.argv[0]] + arguments, verbosity=1)
