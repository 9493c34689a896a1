"""The end-to-end framework: the real VELARION and REVO in a temporary program folder, under a
private Xvfb (with no window manager, or with IceWM and its taskbar), driven with real input
through the X server (XTEST, by xdotool). Results are read from the window list, from
screenshots, from BAZA.mdb and from the folder's files. Every wait is a poll with a deadline that
fails the test with a clear message. The programs see only the pinned fonts (fonts.conf).

See README.md in this folder for how to run, add and debug a test.
"""

import contextlib
import os
import shutil
import signal
import sqlite3
import subprocess
import tempfile
import threading
import time
import unittest
from collections import namedtuple

from PIL import ImageChops, ImageGrab
from Xlib import X, Xatom, Xutil, display as xdisplay, error as xerror, protocol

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


def take_options(options, arguments):
    """For a benchmark run through this harness: takes "--name value" for each name of
    `options` out of `arguments` into `options`, as the type of its default; gives the rest."""
    rest = list(arguments)
    for name in options:
        flag = "--" + name
        if flag in rest:
            at = rest.index(flag)
            options[name] = type(options[name])(rest[at + 1])
            del rest[at:at + 2]
    return rest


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
TaskButton = namedtuple("TaskButton", "id x y width height")


def box_of(window):
    return Box(window.x, window.y, window.width, window.height)


def end_process(process):
    """Ends a helper process (an X server, a window manager): politely, then for sure."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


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


def write_fonts_conf(folder):
    """A fontconfig file for the programs of one class: the tests' pinned faces
    (tests/fonts/fonts.conf) with the font cache in `folder`; gives its path (for
    FONTCONFIG_FILE)."""
    os.makedirs(folder, exist_ok=True)
    pinned = os.path.join(SOURCE_DIR, "tests", "fonts", "fonts.conf")
    # The first cache folder named is the one written.
    text = ('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
            "<fontconfig>\n  <cachedir>%s</cachedir>\n  <include>%s</include>\n</fontconfig>\n"
            % (os.path.join(folder, "cache"), pinned))
    path = os.path.join(folder, "fonts.conf")
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    return path


class XServer:
    """A private Xvfb on a free display, with a connection that reads the window list.

    With a window manager (`managed`), top-level windows live inside its frames: the window list
    gives the programs' own (client) windows, in the frames' stacking order, with their place in
    root coordinates."""

    def __init__(self, width, height, log_path):
        self.width, self.height = width, height
        self.managed = False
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
        end_process(self.process)
        self._log.close()

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.connection.intern_atom(name)
        return self._atoms[name]

    def window(self, window_id):
        return self.connection.create_resource_object("window", window_id)

    def client_of(self, top):
        """The program's window that a root child stands for: the child itself with no window
        manager (and for a program's unmanaged windows, such as popups), else the window inside
        the frame that carries WM_STATE; None for the window manager's own windows."""
        if not self.managed or self._has_wm_state(top):
            return top
        client = self._client_inside(top, 3)
        if client is None and top.get_full_property(self.atom("_NET_WM_PID"), Xatom.CARDINAL) is not None:
            return top  # a program's window the manager leaves alone: a popup, one never shown
        return client

    def _has_wm_state(self, window):
        return window.get_full_property(self.atom("WM_STATE"), X.AnyPropertyType) is not None

    def _client_inside(self, frame, depth):
        # The client carries WM_STATE once managed; a program's window caught while the window
        # manager puts it into its frame is known by its pid.
        for child in frame.query_tree().children:
            if self._has_wm_state(child) or child.get_full_property(self.atom("_NET_WM_PID"), Xatom.CARDINAL):
                return child
            found = self._client_inside(child, depth - 1) if depth > 1 else None
            if found is not None:
                return found
        return None

    def describe(self, client):
        """A client window as a Window: its title, its pid and its place in root coordinates."""
        pid_property = client.get_full_property(self.atom("_NET_WM_PID"), Xatom.CARDINAL)
        window_pid = pid_property.value[0] if pid_property else None
        name = client.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
        title = name.value.decode("utf-8", "replace") if name else ""
        geometry = client.get_geometry()
        if self.managed:
            origin = self.root.translate_coords(client, 0, 0)
            x, y = origin.x, origin.y
        else:
            x, y = geometry.x, geometry.y
        return Window(client.id, title, window_pid, x, y, geometry.width, geometry.height)

    def windows(self, pid=None, visible=True):
        """The top-level windows from the bottom of the stack to the top; with a pid, only that
        process's; with visible, only those mapped and viewable (a minimised one is not)."""
        found = []
        for child in self.root.query_tree().children:
            try:
                client = self.client_of(child)
                if client is None:
                    continue
                if visible and client.get_attributes().map_state != X.IsViewable:
                    continue
                window = self.describe(client)
            except xerror.XError:
                continue  # gone while we looked
            if pid is None or window.pid == pid:
                found.append(window)
        return found

    def is_viewable(self, window_id):
        """Whether a window is on the screen: mapped, and so are all its parents (a frame)."""
        try:
            return self.window(window_id).get_attributes().map_state == X.IsViewable
        except xerror.XError:
            return False

    def wm_state(self, window_id):
        """A window's states as a window manager keeps them: the EWMH ones in lower case without
        their prefix ("fullscreen", "hidden", "skip_taskbar"...) and the ICCCM one ("normal",
        "iconic", or "withdrawn" when WM_STATE is absent)."""
        target = self.window(window_id)
        states = set()
        try:
            net = target.get_full_property(self.atom("_NET_WM_STATE"), Xatom.ATOM)
            icccm = target.get_full_property(self.atom("WM_STATE"), X.AnyPropertyType)
        except xerror.XError:
            return {"withdrawn"}
        for atom in (net.value if net else ()):
            states.add(self.connection.get_atom_name(atom).replace("_NET_WM_STATE_", "").lower())
        states.add({1: "normal", 3: "iconic"}.get(icccm.value[0], "withdrawn") if icccm else "withdrawn")
        return states

    def active_window(self):
        """The window the window manager calls active (_NET_ACTIVE_WINDOW), or None."""
        active = self.root.get_full_property(self.atom("_NET_ACTIVE_WINDOW"), Xatom.WINDOW)
        return active.value[0] if active and active.value[0] else None

    def minimise(self, window):
        """What a taskbar's minimise does. Under a window manager: the ICCCM request to make the
        window iconic. With none: what a window manager would do, mark it iconic (WM_STATE) and
        unmap it. The program sees its window minimised."""
        target = self.window(window.id)
        if self.managed:
            message = protocol.event.ClientMessage(
                window=target, client_type=self.atom("WM_CHANGE_STATE"), data=(32, [3, 0, 0, 0, 0]))
            self.root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        else:
            state = self.atom("WM_STATE")
            target.change_property(state, state, 32, [3, 0])  # IconicState, no icon window
            target.unmap()
        self.connection.flush()

    def request_close(self, window):
        """What a window manager's close box (or a taskbar's Close) sends."""
        target = self.window(window.id)
        message = protocol.event.ClientMessage(
            window=target, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        target.send_event(message, event_mask=X.NoEventMask)
        self.connection.flush()


class MapWatch:
    """Records every window that comes on the screen while it runs, with its title: a window
    shown for a moment between two polls is seen too. It listens on a connection of its own to
    the root's children (frames, popups, unmanaged windows) and to each top-level window the
    programs create, whatever frame it goes into later."""

    def __init__(self, x):
        self._connection = xdisplay.Display(x.name)
        self._root = self._connection.screen().root
        self._name = self._connection.intern_atom("_NET_WM_NAME")
        self._utf8 = self._connection.intern_atom("UTF8_STRING")
        self.shown = []  # (window id, title) of every map seen, in order
        self._root.change_attributes(event_mask=X.SubstructureNotifyMask)
        for window in x.windows(visible=False):
            self._listen(window.id)
        self._connection.sync()
        self._stopping = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _listen(self, window_id):
        try:
            self._connection.create_resource_object("window", window_id).change_attributes(
                event_mask=X.StructureNotifyMask)
        except xerror.XError:
            pass

    def _title(self, window, depth=0):
        """The title of a window, or of the client inside it when it is a frame."""
        try:
            name = window.get_full_property(self._name, self._utf8)
            if name:
                return name.value.decode("utf-8", "replace")
            if depth < 4:
                for child in window.query_tree().children:
                    title = self._title(child, depth + 1)
                    if title:
                        return title
        except xerror.XError:
            pass
        return ""

    def _run(self):
        while not self._stopping.is_set():
            while self._connection.pending_events():
                event = self._connection.next_event()
                if event.type == X.CreateNotify and event.parent.id == self._root.id:
                    self._listen(event.window.id)
                elif event.type == X.MapNotify:
                    self.shown.append((event.window.id, self._title(event.window)))
            time.sleep(0.005)

    def stop(self):
        self._stopping.set()
        self._thread.join(5)
        self._connection.close()


class IceWM:
    """IceWM with its taskbar and clock on an X server, configured privately and pinned: taskbar
    at the bottom holding only task buttons (from the left edge) and the clock, click to focus,
    the built-in theme, no tool, tray or monitor. Each client window gets one button, in an
    order of no use to a test (see taskbar_entries)."""

    PREFERENCES = {
        "ShowTaskBar": 1, "TaskBarAtTop": 0, "TaskBarAutoHide": 0, "TaskBarKeepBelow": 0,
        "TaskBarDoubleHeight": 0, "TaskBarShowClock": 1, "TaskBarClockLeds": 0, "TimeFormat": '"%H:%M:%S"',
        # Nothing before the task buttons, nothing between them and the clock.
        "TaskBarShowStartMenu": 0, "TaskBarShowWorkspaces": 0, "TaskBarShowWindowListMenu": 0,
        "TaskBarShowShowDesktopButton": 0, "TaskBarShowCollapseButton": 0, "TaskBarShowTray": 0,
        "TaskBarEnableSystemTray": 0, "TaskBarShowCPUStatus": 0, "TaskBarShowMEMStatus": 0,
        "TaskBarShowNetStatus": 0, "TaskBarShowMailboxStatus": 0, "TaskBarShowAPMStatus": 0,
        "EnableAddressBar": 0, "ShowAddressBar": 0,
        # One button for every window of the workspace, dialogs too; no grouping.
        "TaskBarShowWindows": 1, "TaskBarShowAllWindows": 0, "TaskBarShowTransientWindows": 1,
        "TaskBarTaskGrouping": 0, "TaskBarShowWindowIcons": 1, "WorkspaceNames": '"1"',
        # A full-screen window keeps the screen: the taskbar does not pop up at the bottom edge.
        "TaskBarFullscreenAutoShow": 0,
        # Focus only by clicks and activation; new windows take it as they map; a click that
        # misses every window opens no desktop menu.
        "ClickToFocus": 1, "FocusOnMap": 1, "FocusOnAppRaise": 1, "RequestFocusOnAppRaise": 1,
        "DelayPointerFocus": 0, "FocusRequestFlashTime": 0, "UseRootButtons": 0,
        "ToolTipDelay": 5000, "KeyboardLayouts": '""', "SupportSemitransparency": 0,
    }

    def __init__(self, x, folder, fonts_conf, log_path):
        self._x = x
        self._pairs = {}  # task button id -> client window id, as told apart so far
        config = os.path.join(folder, "icewm")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "preferences"), "w") as out:
            out.writelines("%s=%s\n" % item for item in self.PREFERENCES.items())
        contents = {"theme": 'Theme="default/default.theme"\n', "focus_mode": "FocusMode=1\n",
                    # Empty: no quick-launch buttons (Debian's list shows those whose programs
                    # the machine has), no per-program window options, no menus, no key bindings.
                    "toolbar": "", "winoptions": "", "menu": "", "programs": "", "keys": ""}
        for name, text in contents.items():
            with open(os.path.join(config, name), "w") as out:
                out.write(text)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": x.name, "HOME": folder,
               "ICEWM_PRIVCFG": config, "XDG_CONFIG_HOME": os.path.join(folder, "config"),
               "FONTCONFIG_FILE": fonts_conf, "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
        self._log = open(log_path, "ab")
        self.process = subprocess.Popen(["icewm"], env=env, stdin=subprocess.DEVNULL,
                                        stdout=self._log, stderr=self._log)
        x.managed = True
        wait_for("IceWM to manage the screen and map its taskbar", self._ready, START_DEADLINE)

    def _ready(self):
        if self.process.poll() is not None:
            raise RuntimeError("IceWM ended with status %d" % self.process.returncode)
        try:
            check = self._x.root.get_full_property(self._x.atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW)
            pane = self.task_pane() if check else None
            return pane is not None and self._x.is_viewable(pane.id)
        except xerror.XError:
            return False

    def taskbar(self):
        """IceWM's taskbar window (class icewm.TaskBar), or None."""
        def search(window, depth):
            try:
                if window.get_wm_class() == ("icewm", "TaskBar"):
                    return window
                if depth < 3:
                    for child in window.query_tree().children:
                        found = search(child, depth + 1)
                        if found is not None:
                            return found
            except xerror.XError:
                pass
            return None
        for top in self._x.root.query_tree().children:
            found = search(top, 1)
            if found is not None:
                return found
        return None

    def task_pane(self):
        taskbar = self.taskbar()
        if taskbar is None:
            return None
        for child in taskbar.query_tree().children:
            if child.get_wm_name() == "TaskPane":
                return child
        return None

    def task_buttons(self):
        """The task buttons on show, left to right: (button window id, x, y, width, height) in
        root coordinates."""
        pane = self.task_pane()
        buttons = []
        for child in pane.query_tree().children if pane is not None else ():
            try:
                if child.get_attributes().map_state != X.IsViewable:
                    continue
                geometry = child.get_geometry()
                origin = self._x.root.translate_coords(child, 0, 0)
            except xerror.XError:
                continue
            buttons.append(TaskButton(child.id, origin.x, origin.y, geometry.width, geometry.height))
        return sorted(buttons, key=lambda button: button.x)

    def in_taskbar(self, window_id):
        """Whether the taskbar gives this client a button: a managed window (WM_STATE normal or
        iconic) that does not ask to skip the taskbar."""
        states = self._x.wm_state(window_id)
        return "withdrawn" not in states and "skip_taskbar" not in states

    def taskbar_entries(self):
        """(client window id, button Box) for every task button, left to right.

        A button carries nothing that names its window, and IceWM's order follows which window
        had the focus when each came, so the order tells nothing either. Buttons are told apart by
        elimination: a button and a window that were paired before stay paired while both are
        there, and when one button and one window are left unpaired, they belong together. A
        taskbar that leaves more than one unpaired is an error, never a guess: look at the
        taskbar while it holds fewer windows (the test's own windows come one at a time)."""
        for _ in range(40):
            clients = self._x.root.get_full_property(self._x.atom("_NET_CLIENT_LIST"), Xatom.WINDOW)
            with_button = [c for c in (clients.value if clients else ()) if self.in_taskbar(c)]
            buttons = self.task_buttons()
            if len(buttons) == len(with_button):
                break
            time.sleep(0.05)  # the taskbar catches up with a window just (un)mapped
        else:
            described = ["%r (%s)" % (self._x.describe(self._x.window(c)).title, " ".join(sorted(self._x.wm_state(c))))
                         for c in with_button]
            raise AssertionError("the taskbar shows %d task buttons for %d windows that should have one: %s"
                                 % (len(buttons), len(with_button), ", ".join(described)))
        pairs = {button: client for button, client in self._pairs.items()
                 if client in with_button and button in (b.id for b in buttons)}
        unpaired_buttons = [b.id for b in buttons if b.id not in pairs]
        unpaired_clients = [c for c in with_button if c not in pairs.values()]
        if len(unpaired_buttons) == 1:
            pairs[unpaired_buttons[0]] = unpaired_clients[0]
        elif unpaired_buttons:
            raise AssertionError("cannot tell which of %d new task buttons stands for which window"
                                 % len(unpaired_buttons))
        self._pairs = pairs
        return [(pairs[b.id], Box(b.x, b.y, b.width, b.height)) for b in buttons]

    def stop(self):
        end_process(self.process)
        self._log.close()
        self._x.managed = False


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
    WINDOW_MANAGER = None  # or "icewm": IceWM with its taskbar runs on the class's X server

    @classmethod
    def setUpClass(cls):
        if not PROGRAM_DIR or not os.path.isfile(os.path.join(PROGRAM_DIR, "VELARION")):
            raise AssertionError("VELARION_PROGRAM_DIR must name the build's program folder (run through CTest)")
        if not SOURCE_DIR or not os.path.isdir(os.path.join(SOURCE_DIR, "tests", "fonts")):
            raise AssertionError("VELARION_SOURCE_DIR must name the source tree (run through CTest)")
        tools = ("Xvfb", "xdotool") + (("icewm",) if cls.WINDOW_MANAGER == "icewm" else ())
        for tool in tools:
            if not shutil.which(tool):
                raise AssertionError("%s is missing: run scripts/deps.sh test" % tool)
        if cls.WINDOW_MANAGER not in (None, "icewm"):
            raise AssertionError("unknown window manager %r" % cls.WINDOW_MANAGER)
        cls.home = tempfile.mkdtemp(prefix="velarion-e2e-home-")
        cls.fonts_conf = write_fonts_conf(os.path.join(cls.home, "fontconfig"))
        cls.x = XServer(cls.SCREEN[0], cls.SCREEN[1], os.path.join(cls.home, "xvfb.log"))
        cls.wm = None
        if cls.WINDOW_MANAGER == "icewm":
            try:
                cls.wm = IceWM(cls.x, cls.home, cls.fonts_conf, os.path.join(cls.home, "icewm.log"))
            except BaseException:
                cls.x.stop()
                raise

    @classmethod
    def tearDownClass(cls):
        if cls.wm is not None:
            cls.wm.stop()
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

    @contextlib.contextmanager
    def catalogue_held(self):
        """While it lasts another program holds BAZA.mdb in the middle of a change: reads go on,
        and every change the program tries fails once it stops waiting."""
        db = sqlite3.connect(self.path("BAZA.mdb"), isolation_level=None)
        try:
            db.execute("BEGIN IMMEDIATE")
            yield
        finally:
            db.close()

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
            "FONTCONFIG_FILE": self.fonts_conf,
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

    def is_viewable(self, window_id):
        """Whether a window is on the screen now (not unmapped, not minimised)."""
        return self.x.is_viewable(window_id)

    def wm_state(self, window):
        """A window's states under the window manager: "fullscreen", "hidden", "iconic",
        "normal", "withdrawn"... (see XServer.wm_state)."""
        return self.x.wm_state(window.id)

    def watch_maps(self):
        """Starts recording every window that comes on the screen (MapWatch); it stops with the
        test."""
        watch = MapWatch(self.x)
        self.addCleanup(watch.stop)
        return watch

    def taskbar_entries(self):
        """The window manager's task buttons: (Window, button Box) left to right; the Window is
        the one from the full window list (visible or not) the button stands for."""
        if self.wm is None:
            raise AssertionError("taskbar entries need a window manager (WINDOW_MANAGER)")
        known = {w.id: w for w in self.x.windows(visible=False)}
        return [(known.get(client) or self.x.describe(self.x.window(client)), button)
                for client, button in self.wm.taskbar_entries()]

    def wait_taskbar_entry(self, title, run=None, deadline=STEP_DEADLINE):
        """The task button of the window with this exact title (of this run)."""
        def found():
            for window, button in self.taskbar_entries():
                if window.title == title and (run is None or window.pid == run.pid):
                    return window, button
            return None
        return wait_for("a taskbar entry for %r" % title, found, deadline)

    def click_taskbar_entry(self, title, run=None):
        """Clicks the task button of the window with this title, as a user does, and rests the
        pointer in the taskbar's empty part; gives the window the entry stands for."""
        window, button = self.wait_taskbar_entry(title, run)
        self.click_at(*centre(button))
        pane = self.wm.task_pane().get_geometry()
        self.xdotool("mousemove", pane.width - 5, button.y + button.height // 2)
        return window

    def taskbar_box(self):
        """Where the window manager's taskbar stands on the screen."""
        taskbar = self.wm.taskbar()
        origin = self.x.root.translate_coords(taskbar, 0, 0)
        geometry = taskbar.get_geometry()
        return Box(origin.x, origin.y, geometry.width, geometry.height)

    def click_frame_button(self, window, name):
        """Clicks a button of the frame the window manager put around a window: IceWM names them
        "Close", "Minimize", "Maximize"..."""
        frame = self.x.window(window.id)
        while frame.query_tree().parent.id != self.x.root.id:
            frame = frame.query_tree().parent

        def find(parent):
            for child in parent.query_tree().children:
                if child.get_wm_name() == name:
                    return child
                found = find(child)
                if found is not None:
                    return found
            return None
        button = find(frame)
        if button is None:
            raise AssertionError("the frame of %r has no %s button" % (window.title, name))
        origin = self.x.root.translate_coords(button, 0, 0)
        geometry = button.get_geometry()
        self.click_at(origin.x + geometry.width // 2, origin.y + geometry.height // 2)

    def open_other_window(self, title, box, colour=0x406080):
        """A window of another program (of the test itself) with this title, asking to stand at
        `box`: plain, painted in one colour. It goes at the end of the test."""
        connection = xdisplay.Display(self.x.name)
        screen = connection.screen()
        window = screen.root.create_window(box.x, box.y, box.width, box.height, 0, screen.root_depth,
                                           X.InputOutput, X.CopyFromParent, background_pixel=colour)
        window.change_property(connection.intern_atom("_NET_WM_NAME"), connection.intern_atom("UTF8_STRING"),
                               8, title.encode("utf-8"))
        window.change_property(connection.intern_atom("_NET_WM_PID"), Xatom.CARDINAL, 32, [os.getpid()])
        window.set_wm_class("velarion-e2e", "VelarionE2E")
        window.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.USSize, x=box.x, y=box.y,
                                   width=box.width, height=box.height)
        window.map()
        connection.flush()
        self.addCleanup(connection.close)
        return wait_for("the window %r on the screen" % title,
                        lambda: ([w for w in self.windows(os.getpid(), title)] or [None])[-1])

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

        def text():
            selected = self.selection("primary")
            return selected if selected != unread else ""
        # A box just mapped may take a drag before its label takes selections (seen with a
        # sanitizer build): a drag that selected nothing is made again.
        attempts = 3
        for attempt in range(attempts):
            subprocess.run(["xclip", "-i", "-selection", "primary"], input=unread.encode("utf-8"),
                           env={"DISPLAY": self.x.name}, timeout=STEP_DEADLINE,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Just past the last ink, so that the last character is taken too.
            self.xdotool("mousemove", box.x + x + 3, box.y + y, "mousedown", 1)
            self.xdotool("mousemove", box.x + x // 2, box.y + y // 2)
            self.xdotool("mousemove", box.x + 1, box.y + 1, "mouseup", 1)
            try:
                selected = wait_for("the message box's text in the primary selection", text,
                                    STEP_DEADLINE / 2)
                break
            except DeadlineError:
                if attempt + 1 == attempts:
                    raise
        # Without the invisible breaks that let a long run of letters wrap: the text as it reads.
        return selected.replace("\u200b", "")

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

        # The book maps over the catalogue, which is raised a moment later: a click before that
        # would land on the book.
        def catalogue_in_front():
            stack = [w.id for w in self.windows(run.pid)]
            return reader.id in stack and catalogue.id in stack and stack.index(catalogue.id) > stack.index(reader.id)
        wait_for("the catalogue in front of the book", catalogue_in_front, deadline)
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

    def start_showing_a_text(self):
        """Starts the program, opens a text with B2 (so that there is something to add) and shows
        the catalogue again; gives the run and the catalogue window."""
        text_file = self.write_file("tale.txt", numbered_tale(30, 9).encode("cp1251"), folder=self.work)
        run = self.start_velarion()
        _, catalogue = self.wait_reader(run)
        strip = self.beside_catalogue(catalogue)
        self.open_file(run, "B2", text_file, strip, self.screenshot(strip))
        self.click_reader("B1")
        return run, self.wait_window(CATALOGUE, run)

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

    def give_keyboard_to(self, window):
        """Makes the keys that follow go to `window`. With no window manager the keyboard follows
        the pointer, so the pointer goes onto the window. Under one the keys go to the active
        window: a window that is not active yet is activated as a taskbar does (_NET_ACTIVE_WINDOW),
        and the input focus awaited; a popup (unmanaged) has grabbed the keyboard already."""
        if not self.x.managed or self.x.window(window.id).get_attributes().override_redirect:
            self.xdotool("mousemove", window.x + window.width // 2, window.y + min(window.height // 2, 10))
            return
        if self.x.active_window() != window.id:
            self.xdotool("windowactivate", "--sync", window.id)
        wait_for("the keyboard focus in window %r" % window.title, lambda: self.has_keyboard(window))

    def has_keyboard(self, window):
        """Whether the X input focus is in the window (on it or on one of its children)."""
        focus = self.x.connection.get_input_focus().focus
        while getattr(focus, "id", 0) not in (0, window.id, self.x.root.id):
            focus = focus.query_tree().parent
        return getattr(focus, "id", None) == window.id

    def key(self, *keys, into=None):
        """Presses keys (xdotool names: Return, Escape, Down, alt+y ...), with `into` to the
        window given (see give_keyboard_to), else wherever the keyboard goes now."""
        if into is not None:
            self.give_keyboard_to(into)
        self.xdotool("key", "--delay", 30, *keys)

    def type_text(self, text, into=None):
        """Types text (ASCII; see key() for `into`)."""
        if into is not None:
            self.give_keyboard_to(into)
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
                    states = " ".join(sorted(self.x.wm_state(window.id))) if self.x.managed else ""
                    out.write("%s viewable=%s %s\n" % (window, self.x.is_viewable(window.id), states))
        except Exception as failure:  # the evidence must not hide the failure
            print("could not keep a screenshot: %s" % failure)
        for name in ("programs.log",):
            if os.path.exists(os.path.join(self.work, name)):
                shutil.copy2(os.path.join(self.work, name), target)
        if os.path.exists(os.path.join(self.home, "icewm.log")):
            shutil.copy2(os.path.join(self.home, "icewm.log"), target)
        if os.path.exists(self.path("BAZA.mdb")):
            shutil.copy2(self.path("BAZA.mdb"), target)
        print("evidence kept in %s" % target)
