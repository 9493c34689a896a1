"""The end-to-end framework: the real VELARION and REVO in a temporary program folder, under a
private Xvfb with no window manager, driven with real input through the X server (XTEST, by
xdotool). Results are read from the window list, from screenshots, from BAZA.mdb and from the
folder's files. Every wait is a poll with a deadline that fails the test with a clear message.

See README.md in this folder for how to run, add and debug a test.
"""

import os
import shutil
import signal
import sqlite3
import subprocess
import tempfile
import time
import unittest
from collections import namedtuple

from PIL import ImageChops, ImageGrab
from Xlib import X, Xatom, display as xdisplay, error as xerror, protocol

PROGRAM_DIR = os.environ.get("VELARION_PROGRAM_DIR", "")
SOURCE_DIR = os.environ.get("VELARION_SOURCE_DIR", "")
BUILD_DIR = os.environ.get("VELARION_BUILD_DIR", "")
ARTIFACTS_DIR = os.environ.get("VELARION_E2E_ARTIFACTS", os.path.join(tempfile.gettempdir(), "velarion-e2e"))

# Window titles, as the programs set them.
READER = "Веларион"
CATALOGUE = "Управление на ВЕЛАРИОНА"
SETTINGS = "Настройки"
TASKBAR = "Българска класика"
RELAUNCHER = "Разархивиране на ВЕЛАРИОНА"
MESSAGE = "Веларион"  # the title of the program's own message boxes
CLOSING_QUESTION = "Настройка за следващо отваряне на произведението"
DELETE_QUESTION = "ВНИМАНИЕ ОПЕРАЦИЯ ИЗТРИВАНЕ "

# Deadlines, in seconds. Generous: two cores are shared by parallel builds and tests.
START_DEADLINE = 20  # a start takes 2 s of splash and the layout
RESTART_DEADLINE = 30  # a restart adds REVO's 3 s
STEP_DEADLINE = 10  # anything one click or key sets off

# ---------------------------------------------------------------------------------------------
# Where the controls stand. The windows lay themselves out in twips (15 twips a pixel), and with
# no window manager every window stands exactly where the program put it. Positions below are
# the programs' own layout, relative to the client area of their window.

TWIPS_PER_PIXEL = 15


def pixels(twips):
    """Twips to whole pixels as the programs convert them: to the nearest, symmetric about 0."""
    magnitude = (abs(twips) + TWIPS_PER_PIXEL // 2) // TWIPS_PER_PIXEL
    return -magnitude if twips < 0 else magnitude


Box = namedtuple("Box", "x y width height")


def twips_box(left, top, width, height):
    return Box(pixels(left), pixels(top), pixels(width), pixels(height))


def centre(box):
    return (box.x + box.width // 2, box.y + box.height // 2)


# The catalogue window (FormB), relative to its top-left corner.
CATALOGUE_CONTROLS = {
    "TxtName": twips_box(2520, 1680, 4935, 375),  # title, add mode
    "TxtNumber": twips_box(2520, 2160, 4935, 405),  # author, add mode
    "Combo1": twips_box(2520, 4200, 4935, 360),  # works list
    "Combo2": twips_box(2520, 2400, 3255, 360),  # authors list
    "Combo3": twips_box(7185, 2175, 255, 380),  # opens the known authors, add mode
    "Command3": twips_box(2520, 4680, 975, 735),  # add mode
    "Dobavi": twips_box(3600, 4680, 975, 735),  # confirm the addition
    "Command4": twips_box(4440, 3120, 855, 375),  # cancel add mode
    "Iztrii": twips_box(4680, 4680, 1095, 735),  # delete
    "Nazad": twips_box(1440, 3000, 615, 495),  # one row back, add mode
    "B_Napred": twips_box(7440, 2880, 615, 495),  # the last (blank) row, add mode
    "Command2": twips_box(9000, 0, 375, 615),  # hide the window
    "P": twips_box(5910, 670, 2340, 3495),  # where a picked author's portrait shows
}

# The settings window (FormN), relative to its top-left corner. The picture buttons take their
# pictures' size (67 x 26 pixels).
SETTINGS_CONTROLS = {
    "Combo1": twips_box(840, 240, 2055, 315),  # typeface
    "Combo2": twips_box(840, 2160, 2055, 315),  # size
    "Picture2": Box(pixels(840), pixels(1320), 67, 26),  # pane colour
    "Picture3": Box(pixels(1920), pixels(1320), 67, 26),  # font chooser
    "BookTypography": twips_box(840, 2640, 2700, 480),  # book typography check box
}


def reader_controls(screen_width, screen_height):
    """The reader's controls on a screen of this many pixels; the reader covers the screen from
    its top-left corner, so these are screen positions too."""
    margin, gap = 400, 800
    width = max(1600, screen_width * TWIPS_PER_PIXEL)
    height = max(800, screen_height * TWIPS_PER_PIXEL)
    page_width = width // 2 - gap
    page_height = height - gap
    l2 = (margin, margin, page_width, page_height)
    l1 = (margin + page_width + gap, margin, page_width, page_height)

    def number_button(page):
        left = page[0] + page[2] / 2.0
        # Half a twip rounds to the even neighbour, as the layout does.
        whole = int(left) if left - int(left) != 0.5 else (int(left) if int(left) % 2 == 0 else int(left) + 1)
        return twips_box(whole, page[1] + page[3] + 120, 615, 255)

    prava = (pixels(470), 0)  # the top-bar segment that carries B1..B4
    gd = (pixels(width - 736 * TWIPS_PER_PIXEL + 35), 0)  # the top-right bar that carries B7, B6

    def on(parent, left):
        return Box(parent[0] + pixels(left), parent[1], 0, 0)

    round_button, small_button = (56, 29), (29, 29)
    controls = {
        "l2": twips_box(*l2),  # left page
        "l1": twips_box(*l1),  # right page
        "S1": number_button(l2),  # left page's number
        "S2": number_button(l1),  # right page's number
    }
    for name, left in (("B1", 0), ("B2", 960), ("B3", 1920), ("B4", 2880)):
        at = on(prava, left)
        controls[name] = Box(at.x, at.y, *round_button)  # catalogue, .txt, .doc, settings
    for name, left in (("B7", 9600), ("B6", 10080)):
        at = on(gd, left)
        controls[name] = Box(at.x, at.y, *small_button)  # hide, close
    return controls


# ---------------------------------------------------------------------------------------------

_WORDS = ("имало едно време един старец и една старица които живеели в малка къща край гората "
          "всяка сутрин той ходел за дърва а тя месела хляб и пеела песни за далечни земи "
          "веднъж на прага им дошъл странник уморен от дългия път и поискал вода").split()


def numbered_tale(paragraphs, seed=1):
    """A Bulgarian text of numbered paragraphs ("1. Имало ...", "2. ..."), the same for the same
    seed: every page of it differs from every other."""
    state = seed
    lines = []
    for number in range(1, paragraphs + 1):
        words = []
        for _ in range(60):
            state = (state * 1103515245 + 12345) % (1 << 31)
            words.append(_WORDS[(state >> 16) % len(_WORDS)])
        lines.append("%d. %s." % (number, " ".join(words).capitalize()))
    return "\n".join(lines) + "\n"


def read_only_mount(folder):
    """A wrapper that runs the program with `folder` mounted read-only (a user and mount namespace
    of its own: the permission bits would not stop the superuser the tests run as)."""
    return ["unshare", "-rm", "sh", "-c",
            'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "$2"', "sh", folder]


Window = namedtuple("Window", "id title pid x y width height")


def box_of(window):
    return Box(window.x, window.y, window.width, window.height)


class DeadlineError(AssertionError):
    pass


def wait_for(what, probe, deadline=STEP_DEADLINE, interval=0.05):
    """Polls probe() until it gives something true, and gives that; fails with `what` after the
    deadline."""
    end = time.monotonic() + deadline
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise DeadlineError("waited %.0f s for %s" % (deadline, what))
        time.sleep(interval)


class XServer:
    """A private Xvfb on a free display, with a connection that reads the window list."""

    def __init__(self, width, height, log_path):
        self.width, self.height = width, height
        read_end, write_end = os.pipe()
        self._log = open(log_path, "ab")
        # -displayfd: the server picks a free display and writes its number once it is ready.
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=self._log, stderr=self._log)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.stop()
            raise RuntimeError("Xvfb did not start (scripts/deps.sh test installs it)")
        self.name = ":" + number.decode().strip()
        self.connection = xdisplay.Display(self.name)
        self.root = self.connection.screen().root
        self._atoms = {}

    def stop(self):
        if getattr(self, "connection", None):
            try:
                self.connection.close()
            except Exception:
                pass
            self.connection = None
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._log.close()

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.connection.intern_atom(name)
        return self._atoms[name]

    def windows(self, pid=None, visible=True):
        """The top-level windows from the bottom of the stack to the top; with a pid, only that
        process's; with visible, only those mapped and viewable."""
        found = []
        for child in self.root.query_tree().children:
            try:
                attributes = child.get_attributes()
                if visible and attributes.map_state != X.IsViewable:
                    continue
                pid_property = child.get_full_property(self.atom("_NET_WM_PID"), Xatom.CARDINAL)
                window_pid = pid_property.value[0] if pid_property else None
                if pid is not None and window_pid != pid:
                    continue
                name = child.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
                title = name.value.decode("utf-8", "replace") if name else ""
                geometry = child.get_geometry()
            except xerror.XError:
                continue  # gone while we looked
            found.append(Window(child.id, title, window_pid, geometry.x, geometry.y,
                                geometry.width, geometry.height))
        return found

    def minimise(self, window):
        """What a window manager does when a taskbar entry minimises a window: it marks the window
        iconic (WM_STATE) and unmaps it. The program sees its window minimised."""
        target = self.connection.create_resource_object("window", window.id)
        state = self.atom("WM_STATE")
        target.change_property(state, state, 32, [3, 0])  # IconicState, no icon window
        target.unmap()
        self.connection.flush()

    def request_close(self, window):
        """What a window manager's close box (or a taskbar's Close) sends."""
        target = self.connection.create_resource_object("window", window.id)
        message = protocol.event.ClientMessage(
            window=target, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        target.send_event(message, event_mask=X.NoEventMask)
        self.connection.flush()


class ProgramRun:
    """One VELARION process that the test started (its exit status can be read), or one that
    another program started (seen by its pid only)."""

    def __init__(self, pid, popen=None):
        self.pid = pid
        self.popen = popen

    def alive(self):
        if self.popen is not None:
            return self.popen.poll() is None
        try:
            with open("/proc/%d/stat" % self.pid) as stat:
                return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
        except OSError:
            return False

    def exit_status(self):
        return self.popen.returncode if self.popen is not None else None


class VelarionTestCase(unittest.TestCase):
    """A test case with its own Xvfb (one per class) and its own program folder (one per test).

    A class chooses its screen with SCREEN. A test builds its folder with make_folder(...), starts
    the program with start_velarion(), and drives and reads it with the helpers below."""

    SCREEN = (1024, 768)

    @classmethod
    def setUpClass(cls):
        if not PROGRAM_DIR or not os.path.isfile(os.path.join(PROGRAM_DIR, "VELARION")):
            raise AssertionError("VELARION_PROGRAM_DIR must name the build's program folder (run through CTest)")
        for tool in ("Xvfb", "xdotool"):
            if not shutil.which(tool):
                raise AssertionError("%s is missing: run scripts/deps.sh test" % tool)
        cls.home = tempfile.mkdtemp(prefix="velarion-e2e-home-")
        cls.x = XServer(cls.SCREEN[0], cls.SCREEN[1], os.path.join(cls.home, "xvfb.log"))

    @classmethod
    def tearDownClass(cls):
        cls.x.stop()
        shutil.rmtree(cls.home, ignore_errors=True)

    def setUp(self):
        # The programs see their folder with links resolved; so do the tests.
        self.work = os.path.realpath(tempfile.mkdtemp(prefix="velarion-e2e-"))
        self.folder = os.path.join(self.work, "program")
        # Restart marks, settings and any per-user files of the programs stay in this test.
        self.private = os.path.join(self.work, "private")
        for sub in ("tmp", "home", "runtime"):
            os.makedirs(os.path.join(self.private, sub), mode=0o700)
        self.log_path = os.path.join(self.work, "programs.log")
        self.runs = []
        self.reader = reader_controls(*self.SCREEN)
        self.addCleanup(self._end_everything)

    def tearDown(self):
        # The result already holds this test's failure while it is torn down.
        result = getattr(getattr(self, "_outcome", None), "result", None)
        if result is not None and any(test is self for test, _ in list(result.errors) + list(result.failures)):
            self.keep_evidence()

    # --- the program folder ------------------------------------------------------------------

    def make_folder(self, rows=None, works=None, programs=("VELARION", "REVO")):
        """Makes the program folder: the built programs, a catalogue of rows (title, author,
        reading state) and the works' files (title -> text, written in Windows-1251). rows=None
        leaves the catalogue out."""
        os.makedirs(self.folder)
        for name in programs:
            shutil.copy2(os.path.join(PROGRAM_DIR, name), os.path.join(self.folder, name))
        for title, text in (works or {}).items():
            self.write_file(title + ".txt", text.encode("cp1251"))
        if rows is not None:
            self.write_catalogue(rows)
        return self.folder

    def make_demo_folder(self):
        """The demo catalogue and works as the build made them (build/demo-data/), the same files
        scripts/prepare-demo.sh and the installed program use."""
        self.make_folder()
        demo = os.path.join(BUILD_DIR, "demo-data")
        for name in os.listdir(demo):
            shutil.copy2(os.path.join(demo, name), self.path(name))
        return self.folder

    def write_catalogue(self, rows):
        """Writes BAZA.mdb through the build's own tool, so that it is the program's format."""
        tool = os.path.join(BUILD_DIR, "velarion-make-catalogue")
        tsv = os.path.join(self.work, "catalogue.tsv")
        with open(tsv, "w", encoding="utf-8") as out:
            for row in rows:
                out.write("\t".join(row) + "\n")
        subprocess.run([tool, self.path("BAZA.mdb"), tsv], check=True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def write_file(self, name, data, folder=None):
        target = os.path.join(folder or self.folder, name)
        with open(target, "wb") as out:
            out.write(data)
        return target

    def catalogue_rows(self):
        """The rows of Phones in their stored order: (id, Name, Number, Avtor)."""
        with sqlite3.connect("file:%s?mode=ro" % self.path("BAZA.mdb"), uri=True) as db:
            return db.execute("SELECT id, Name, Number, Avtor FROM Phones ORDER BY id").fetchall()

    # --- processes ---------------------------------------------------------------------------

    def environment(self):
        env = dict(os.environ)
        for key in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "SESSION_MANAGER"):
            env.pop(key, None)
        env.update({
            "DISPLAY": self.x.name,
            "QT_QPA_PLATFORM": "xcb",
            "TMPDIR": os.path.join(self.private, "tmp"),
            "HOME": os.path.join(self.private, "home"),
            "XDG_DATA_HOME": os.path.join(self.private, "home", "data"),
            "XDG_CONFIG_HOME": os.path.join(self.private, "home", "config"),
            "XDG_RUNTIME_DIR": os.path.join(self.private, "runtime"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        })
        return env

    def executables(self):
        """The folder the programs run from; a test of an installed program has them elsewhere."""
        return self.folder

    def command(self):
        return os.path.join(self.executables(), "VELARION")

    def start_velarion(self, wrapper=(), preexec_fn=None):
        """Starts the folder's VELARION; gives its run. `wrapper` is a command that execs the
        program given as its last argument (so the run's pid is still VELARION's); `preexec_fn`
        runs in the child before that (limits, signals)."""
        with open(self.log_path, "ab") as log:
            popen = subprocess.Popen(list(wrapper) + [self.command()], cwd=self.work,
                                     env=self.environment(), stdin=subprocess.DEVNULL, stdout=log,
                                     stderr=log, preexec_fn=preexec_fn)
        run = ProgramRun(popen.pid, popen)
        self.runs.append(run)
        return run

    def processes(self, program=None):
        """The live processes that run a program of this folder (VELARION or REVO): pid -> name.
        A program that starts another forks first; the fork counts once it runs the other one."""
        found = {}
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                exe = os.readlink("/proc/%s/exe" % entry)
            except OSError:
                continue
            if os.path.dirname(exe) == self.executables() and (program is None or os.path.basename(exe) == program):
                found[int(entry)] = os.path.basename(exe)
        return found

    def wait_for_new_velarion(self, deadline=RESTART_DEADLINE):
        """A VELARION of this folder that the test has not seen yet (started by REVO)."""
        known = {run.pid for run in self.runs}

        def fresh():
            for pid in self.processes("VELARION"):
                if pid not in known and self.windows(pid):
                    return pid
            return None

        run = ProgramRun(wait_for("a new VELARION with a window", fresh, deadline))
        self.runs.append(run)
        return run

    def wait_for_exit(self, run, deadline=STEP_DEADLINE):
        wait_for("VELARION (pid %d) to end" % run.pid, lambda: not run.alive(), deadline)
        return run.exit_status()

    def _end_everything(self):
        # Only what this test started: its own process and what ran from its folder.
        pids = {run.pid for run in self.runs if run.alive()} | set(self.processes())
        for pid in pids:
            try:
                os.kill(pid, signal.SIGTERM)
            except OSError:
                pass
        end = time.monotonic() + 5
        while time.monotonic() < end and any(ProgramRun(p).alive() for p in pids):
            for run in self.runs:
                if run.popen is not None:
                    run.popen.poll()
            time.sleep(0.05)
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        for run in self.runs:
            if run.popen is not None:
                try:
                    run.popen.wait(5)
                except subprocess.TimeoutExpired:
                    pass
        shutil.rmtree(self.work, ignore_errors=True)

    # --- windows -----------------------------------------------------------------------------

    def windows(self, pid=None, title=None):
        """The visible top-level windows (of a process, with a title), bottom to top."""
        return [w for w in self.x.windows(pid) if title is None or w.title == title]

    def wait_window(self, title, run=None, deadline=STEP_DEADLINE, where=None):
        """The visible window with this exact title (of this run); `where` may narrow it down."""
        pid = run.pid if run else None

        def found():
            for window in reversed(self.windows(pid, title)):
                if where is None or where(window):
                    return window
            return None

        return wait_for("a visible window titled %r" % title, found, deadline)

    def wait_window_gone(self, window, deadline=STEP_DEADLINE):
        wait_for("window %r to go" % window.title,
                 lambda: all(w.id != window.id for w in self.windows()), deadline)

    def message_boxes(self, run, title=MESSAGE):
        """The run's visible message boxes: windows with this title that are not the reader."""
        return [w for w in self.windows(run.pid, title) if (w.width, w.height) != tuple(self.SCREEN)]

    def wait_message_box(self, run, title=MESSAGE, deadline=STEP_DEADLINE):
        """A message box of the run with this title."""
        return wait_for("a message box titled %r" % title, lambda: (self.message_boxes(run, title) or [None])[-1],
                        deadline)

    def message_text(self, box):
        """The text of a message box. Its label is selectable by mouse, and a selection is the X
        primary selection: drag from the end of its last line to the box's top-left corner."""
        def painted():
            image = self.screenshot(box_of(box))
            # Rows with ink, in runs: the last run is the buttons, the one before the text's last
            # line. A box just mapped may not have painted its text yet.
            inked = [y for y in range(image.height)
                     if any(sum(image.getpixel((x, y))) < 500 for x in range(image.width))]
            runs = []
            for y in inked:
                if runs and y - runs[-1][-1] <= 6:
                    runs[-1].append(y)
                else:
                    runs.append([y])
            return (image, runs) if len(runs) >= 2 else None
        image, runs = wait_for("a message box that shows a text above its buttons", painted, STEP_DEADLINE)
        # Lines of a paragraph touch; the last line is the run's bottom few rows.
        bottom = runs[-2][-1]
        last_line = [row for row in runs[-2] if row > bottom - 8]
        y = bottom - 4
        x = max(x for x in range(image.width) for row in last_line if sum(image.getpixel((x, row))) < 500)
        # The selection may still hold an earlier box's text: mark it, so that only this box's
        # own text ends the wait.
        unread = "\u2400 no message text yet"
        subprocess.run(["xclip", "-i", "-selection", "primary"], input=unread.encode("utf-8"),
                       env={"DISPLAY": self.x.name}, timeout=STEP_DEADLINE,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Just past the last ink, so that the last character is taken too.
        self.xdotool("mousemove", box.x + x + 3, box.y + y, "mousedown", 1)
        self.xdotool("mousemove", box.x + x // 2, box.y + y // 2)
        self.xdotool("mousemove", box.x + 1, box.y + 1, "mouseup", 1)

        def text():
            selected = self.selection("primary")
            return selected if selected != unread else ""
        return wait_for("the message box's text in the primary selection", text, STEP_DEADLINE)

    def copied(self, *keys, into=None):
        """Presses keys that copy something (ctrl+c, after ctrl+a in a text box) and gives the
        clipboard's text once it is this copy's, not an earlier one's."""
        unread = "\u2400 nothing copied yet"
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=unread.encode("utf-8"),
                       env={"DISPLAY": self.x.name}, timeout=STEP_DEADLINE,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.key(*keys, into=into)

        def text():
            now = self.selection("clipboard")
            return now if now != unread else ""
        return wait_for("the copied text in the clipboard", text, STEP_DEADLINE)

    def selection(self, which="clipboard"):
        """The text of an X selection (primary or clipboard), empty when there is none."""
        result = subprocess.run(["xclip", "-o", "-selection", which], env={"DISPLAY": self.x.name},
                                capture_output=True, timeout=STEP_DEADLINE)
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else ""

    def book(self):
        """Both pages and their numbers: all that the reader shows of a spread."""
        left, right, number = self.reader["l2"], self.reader["l1"], self.reader["S2"]
        return Box(left.x, left.y, right.x + right.width - left.x, number.y + number.height - left.y)

    def beside_catalogue(self, catalogue):
        """The part of the left page left of the catalogue window (whose text caret blinks)."""
        page = self.reader["l2"]
        return Box(page.x, page.y, catalogue.x - page.x, page.height)

    def open_file(self, run, button, path, region, shown):
        """Opens a file through the reader's B2 (text) or B3 (document) and gives the book once
        `region` differs from `shown` and the book stands still."""
        before = self.window_ids(run)
        self.click_reader(button)
        self.choose_file(run, before, path)
        self.wait_screen_change(region, shown, deadline=30)
        return self.wait_screen_settled(self.book())

    def wait_reader(self, run, deadline=START_DEADLINE):
        """The reader and the catalogue in front of it: the end of a normal start."""
        reader = self.wait_window(READER, run, deadline,
                                  where=lambda w: (w.width, w.height) == tuple(self.SCREEN))
        catalogue = self.wait_window(CATALOGUE, run, deadline)
        return reader, catalogue

    def open_only_work(self, title, author, text):
        """A folder whose catalogue holds one work, started, and the work picked from the works
        list: gives the run and the book once it stands still at spread 1-2."""
        self.make_folder([(title, author, "")], {title: text})
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        self.pick_from_list(catalogue, CATALOGUE_CONTROLS["Combo1"], 0)
        self.wait_window_gone(catalogue)
        return run, self.wait_screen_settled(self.book())

    def add_as_work(self, run, title, author):
        """Adds the text on show to the catalogue: add mode from the reader's B1, title and author
        typed (ASCII), Dobavi. Gives the catalogue window."""
        self.click_reader("B1")
        catalogue = self.wait_window(CATALOGUE, run)
        self.click(catalogue, CATALOGUE_CONTROLS["Command3"])
        self.type_text(title, into=catalogue)
        self.click(catalogue, CATALOGUE_CONTROLS["TxtNumber"])
        self.type_text(author, into=catalogue)
        self.click(catalogue, CATALOGUE_CONTROLS["Dobavi"])
        return catalogue

    def delete_shown_work(self, run, title):
        """Deletes the work the catalogue shows: the catalogue from the reader's B1, Iztrii, and
        OK on the question, which must name `title`. Gives the catalogue window."""
        self.click_reader("B1")
        catalogue = self.wait_window(CATALOGUE, run)
        self.click(catalogue, CATALOGUE_CONTROLS["Iztrii"])
        question = self.wait_message_box(run, DELETE_QUESTION)
        self.assertIn(title, self.message_text(question))
        self.key("Return", into=question)
        return catalogue

    def stays(self, what, probe, seconds):
        """Checks that probe() holds all through a span of time: for what must NOT happen (no
        second restart, no message), where no event can be awaited."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.assertTrue(probe(), what)
            time.sleep(0.05)

    # --- input (XTEST through xdotool) -------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env={"DISPLAY": self.x.name},
                       check=True, timeout=STEP_DEADLINE)

    def click_at(self, x, y, button=1):
        self.xdotool("mousemove", x, y, "click", button)

    def click(self, window, control):
        """Clicks the middle of a control (a Box relative to the window's top-left corner)."""
        x, y = centre(control)
        self.click_at(window.x + x, window.y + y)

    def click_reader(self, name):
        """Clicks one of the reader's controls by name (l1, l2, S1, S2, B1..B7), then rests the
        pointer on the spine's foot, so that no button's tooltip comes up over the pages."""
        self.click_at(*centre(self.reader[name]))
        self.xdotool("mousemove", self.SCREEN[0] // 2, self.SCREEN[1] - 3)

    def wheel(self, window, control, notches):
        """Turns the wheel over a control: positive notches away from the user (up)."""
        x, y = centre(control)
        self.xdotool("mousemove", window.x + x, window.y + y)
        for _ in range(abs(notches)):
            self.xdotool("click", 4 if notches > 0 else 5)

    def window_ids(self, run):
        return {w.id for w in self.windows(run.pid)}

    def wait_new_window(self, run, before, what="a new window", deadline=STEP_DEADLINE):
        """The newest visible window of the run whose id is not in `before` (from window_ids):
        a dialog, a list's popup, a message box."""
        return wait_for(what, lambda: ([w for w in self.windows(run.pid) if w.id not in before] or [None])[-1],
                        deadline)

    def pick_from_list(self, window, control, index):
        """Opens a combo box's list by its arrow and picks the entry at index with the keyboard,
        as a user does: Home, Down, ..., Enter."""
        before = self.window_ids(window)
        self.click_at(window.x + control.x + control.width - 8, window.y + control.y + control.height // 2)
        popup = self.wait_new_window(window, before, "the list of %s to open" % (tuple(control),))
        self.key("Home", *(["Down"] * index), "Return")
        self.wait_window_gone(popup)

    def choose_colour(self, run, before, rgb):
        """Answers the colour chooser that a click has just opened: types the colour into its
        HTML box (Alt+H) and takes it with Enter."""
        dialog = self.wait_new_window(run, before, "the colour chooser")
        self.key("alt+h", "ctrl+a", into=dialog)
        self.type_text("#%02x%02x%02x" % rgb)
        self.key("Return")
        self.wait_window_gone(dialog)

    def choose_file(self, run, before, path):
        """Answers the open-file dialog that a click has just opened: types the file's full path
        into its file-name box (which has the focus) and opens it with Enter."""
        dialog = self.wait_new_window(run, before, "the open-file dialog")
        self.key("ctrl+a", into=dialog)
        self.type_text(path)
        self.key("Return")
        self.wait_window_gone(dialog)

    def key(self, *keys, into=None):
        """Presses keys (xdotool names: Return, Escape, Down, alt+y ...). With no window manager
        the keyboard follows the pointer: with into, the pointer goes onto that window first."""
        if into is not None:
            self.xdotool("mousemove", into.x + into.width // 2, into.y + min(into.height // 2, 10))
        self.xdotool("key", "--delay", 30, *keys)

    def type_text(self, text, into=None):
        """Types text (ASCII; see key() for `into`)."""
        if into is not None:
            self.xdotool("mousemove", into.x + into.width // 2, into.y + min(into.height // 2, 10))
        self.xdotool("type", "--delay", 30, text)

    # --- screenshots -------------------------------------------------------------------------

    def screenshot(self, box=None):
        image = ImageGrab.grab(xdisplay=self.x.name).convert("RGB")
        if box is not None:
            image = image.crop((box.x, box.y, box.x + box.width, box.y + box.height))
        return image

    def pixel(self, x, y):
        return self.screenshot(Box(x, y, 1, 1)).getpixel((0, 0))

    def background(self, box):
        """The colour that most of a region shows: a page's colour under its text."""
        return max(self.screenshot(box).getcolors(box.width * box.height))[1]

    @staticmethod
    def same_image(a, b):
        return a.size == b.size and ImageChops.difference(a, b).getbbox() is None

    def wait_screen_change(self, box, before, deadline=STEP_DEADLINE):
        """Waits until the region differs from `before`; gives the new picture."""
        def changed():
            now = self.screenshot(box)
            return now if not self.same_image(now, before) else None
        return wait_for("the screen region %s to change" % (tuple(box),), changed, deadline)

    def wait_screen_states(self, box, count, deadline=STEP_DEADLINE):
        """Waits until a region has shown `count` different pictures one after another, the one
        on show now counting as the first (a page number stepping 2, 4, 6 during a fast-forward);
        gives the last. Each picture must stay for more than a poll (50 ms) to be seen."""
        states = [self.screenshot(box)]

        def stepped():
            now = self.screenshot(box)
            if not self.same_image(now, states[-1]):
                states.append(now)
            return len(states) >= count

        wait_for("the screen region %s to show %d pictures in turn" % (tuple(box), count), stepped, deadline)
        return states[-1]

    def wait_screen_settled(self, box, deadline=STEP_DEADLINE, calm=0.5):
        """Waits until a region has stayed the same for `calm` seconds (the reader paints a spread
        in two timer ticks); gives the picture."""
        last, since = self.screenshot(box), time.monotonic()
        end = time.monotonic() + deadline
        while time.monotonic() - since < calm:
            if time.monotonic() > end:
                raise DeadlineError("the screen region %s did not settle" % (tuple(box),))
            time.sleep(0.05)
            now = self.screenshot(box)
            if not self.same_image(now, last):
                last, since = now, time.monotonic()
        return last

    def keep_evidence(self):
        """On failure: a screenshot, the window list, the programs' output and the catalogue go
        into the artifacts folder (build/e2e-artifacts/<test>)."""
        target = os.path.join(ARTIFACTS_DIR, self.id())
        shutil.rmtree(target, ignore_errors=True)
        os.makedirs(target, exist_ok=True)
        try:
            self.screenshot().save(os.path.join(target, "screen.png"))
            with open(os.path.join(target, "windows.txt"), "w", encoding="utf-8") as out:
                for window in self.x.windows(visible=False):
                    out.write("%s\n" % (window,))
        except Exception as failure:  # the evidence must not hide the failure
            print("could not keep a screenshot: %s" % failure)
        for name in ("programs.log",):
            if os.path.exists(os.path.join(self.work, name)):
                shutil.copy2(os.path.join(self.work, name), target)
        if os.path.exists(self.path("BAZA.mdb")):
            shutil.copy2(self.path("BAZA.mdb"), target)
        print("evidence kept in %s" % target)
