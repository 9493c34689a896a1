"""The Debian package: the desktop files validate, every file is where the menu, the icon theme,
man and the program itself look for it, with the modes a package needs, the dependencies are
declared, the version and the licence are the same everywhere they are written, and the package's
dates and bytes depend on SOURCE_DATE_EPOCH, not on when or where it is packed."""

import filecmp
import gzip
import io
import os
import re
import shutil
import struct
import subprocess
import tarfile
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

SOURCE = os.environ["VELARION_SOURCE_DIR"]
BUILD = os.environ["VELARION_BUILD_DIR"]
VERSION = os.environ["VELARION_PROJECT_VERSION"]
PACKAGING = os.path.join(SOURCE, "packaging")
APP_ID = "bg.velarion.Velarion"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
LICENCE = "GPL-3.0-or-later"
# The date the packages are made with: older than any file of a build, so a date the package
# took from a file, or from the clock, shows.
SOURCE_DATE_EPOCH = 946684800


def run(*command):
    return subprocess.run(command, capture_output=True, text=True)


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as file:
        for line in file:
            if "=" in line and not line.startswith("#"):
                key, value = line.rstrip("\n").split("=", 1)
                entry[key] = value
    return entry


def png_size(path):
    with open(path, "rb") as file:
        header = file.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path} is not a PNG")
    return struct.unpack(">II", header[16:24])


def is_elf(path):
    with open(path, "rb") as file:
        return file.read(4) == b"\x7fELF"


def deb822_paragraphs(path):
    """The paragraphs of a Debian control-style file, each a dict of field to value (a folded
    value keeps its continuation lines)."""
    paragraphs = []
    with open(path, encoding="utf-8") as file:
        for block in re.split(r"\n\s*\n", file.read().strip()):
            fields = {}
            for line in block.splitlines():
                if line.startswith((" ", "\t")):
                    fields[name] += "\n" + line.strip()
                else:
                    name, value = line.split(":", 1)
                    fields[name] = value.strip()
            paragraphs.append(fields)
    return paragraphs


def ar_members(path):
    """The members of an ar archive (a .deb) as (name, date, data)."""
    with open(path, "rb") as file:
        archive = file.read()
    if archive[:8] != b"!<arch>\n":
        raise AssertionError(f"{path} is not an ar archive")
    members, offset = [], 8
    while offset < len(archive):
        header = archive[offset:offset + 60]
        name, date, size = header[:16].decode().strip().rstrip("/"), int(header[16:28]), int(header[48:58])
        members.append((name, date, archive[offset + 60:offset + 60 + size]))
        offset += 60 + size + size % 2
    return members


def pack(build, folder, umask):
    """Packs the build with cpack into the folder, as of SOURCE_DATE_EPOCH; gives the .deb."""
    result = subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
                             "-B", folder], capture_output=True, text=True,
                            env=dict(os.environ, SOURCE_DATE_EPOCH=str(SOURCE_DATE_EPOCH)),
                            preexec_fn=lambda: os.umask(umask))
    packages = [name for name in os.listdir(folder) if name.endswith(".deb")]
    if result.returncode != 0 or len(packages) != 1:
        raise AssertionError("cpack failed:\n" + result.stdout + result.stderr)
    return os.path.join(folder, packages[0])


class SourceFiles(unittest.TestCase):
    """What the desktop's own tools say about the files as written."""

    def test_validators_accept_the_files(self):
        cases = [
            ("desktop entry", ["desktop-file-validate", f"{APP_ID}.desktop"]),
            ("metainfo", ["appstreamcli", "validate", "--no-net", f"{APP_ID}.metainfo.xml"]),
            # -ww turns every groff warning on; -z renders without printing.
            ("man page", ["groff", "-man", "-Tutf8", "-ww", "-z", "velarion.1"]),
        ]
        for name, command in cases:
            with self.subTest(name):
                result = subprocess.run(command, cwd=PACKAGING, capture_output=True, text=True)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertEqual(result.stderr, "")

    def test_man_page_renders_its_sections(self):
        result = subprocess.run(["man", "-l", os.path.join(PACKAGING, "velarion.1")],
                                capture_output=True, text=True, env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"))
        self.assertEqual(result.returncode, 0, result.stderr)
        for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "FILES", "EXIT STATUS"):
            self.assertRegex(result.stdout, rf"(?m)^{heading}$")
        for path in ("~/.local/share/velarion", "$XDG_CONFIG_HOME/Velarion.conf"):
            self.assertIn(path, result.stdout)

    def test_desktop_entry_metainfo_and_icon_agree(self):
        entry = desktop_entry(os.path.join(PACKAGING, f"{APP_ID}.desktop"))
        self.assertEqual(entry["Name[bg]"], "Веларион")
        self.assertEqual(entry["Exec"], "velarion")
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertEqual(entry["Terminal"], "false")
        self.assertIn(entry["Categories"], ("Education;Literature;", "Office;Viewer;"))
        component = ElementTree.parse(os.path.join(PACKAGING, f"{APP_ID}.metainfo.xml")).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.find("launchable").text, f"{APP_ID}.desktop")
        self.assertEqual(component.find("provides/binary").text, entry["Exec"])
        # Software centres show an age rating from it; without one they call the rating unknown.
        self.assertIsNotNone(component.find("content_rating"))

    def test_the_licence_is_the_same_everywhere(self):
        header, *paragraphs = deb822_paragraphs(os.path.join(PACKAGING, "copyright"))
        self.assertEqual(header["Format"], "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        files = [p for p in paragraphs if "Files" in p]
        self.assertEqual([(p["Files"], p["License"]) for p in files], [("*", LICENCE)])
        # A licence named by a Files paragraph is spelled out in a paragraph of its own, which
        # points to Debian's copy of the full text.
        texts = {p["License"].split("\n")[0]: p["License"] for p in paragraphs if "Files" not in p}
        self.assertIn("/usr/share/common-licenses/GPL-3", texts[LICENCE])
        self.assertIn("either version 3 of the License, or\n(at your option) any later version", texts[LICENCE])
        component = ElementTree.parse(os.path.join(PACKAGING, f"{APP_ID}.metainfo.xml")).getroot()
        self.assertEqual(component.findtext("project_license"), LICENCE)
        with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as ours, \
                open("/usr/share/common-licenses/GPL-3", encoding="utf-8") as gpl3:
            self.assertEqual(ours.read(), gpl3.read())

    def test_the_version_is_the_projects_everywhere(self):
        with open(os.path.join(PACKAGING, "changelog"), encoding="utf-8") as file:
            changelog = re.match(r"velarion \(([^)]+)\)", file.readline())
        component = ElementTree.parse(os.path.join(PACKAGING, f"{APP_ID}.metainfo.xml")).getroot()
        with open(os.path.join(PACKAGING, "velarion.1"), encoding="utf-8") as file:
            man = re.search(r'(?m)^\.TH .*"Velarion ([^"]+)"', file.read())
        found = {
            "changelog": changelog and changelog.group(1),
            "metainfo's newest release": component.find("releases/release").get("version"),
            "man page": man and man.group(1),
        }
        for where, version in found.items():
            with self.subTest(where):
                self.assertEqual(version, VERSION)


class Package(unittest.TestCase):
    """The Debian package that cpack makes from the build, read with dpkg-deb."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="velarion-package-")
        try:
            # A strict umask, as root may have: the modes in the package must not depend on it.
            cls.deb = pack(BUILD, os.path.join(cls.work, "pack"), 0o077)
        except AssertionError:
            shutil.rmtree(cls.work)
            raise
        cls.staging = os.path.join(cls.work, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.staging], check=True)
        cls.usr = os.path.join(cls.staging, "usr")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def installed(self, relative):
        return os.path.join(self.usr, relative)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], capture_output=True, text=True,
                              check=True).stdout.strip()

    def test_control_fields(self):
        self.assertEqual(os.path.basename(self.deb), f"velarion_{VERSION}_{self.field('Architecture')}.deb")
        self.assertEqual(self.field("Package"), "velarion")
        self.assertEqual(self.field("Version"), VERSION)
        depends = {alternative.split(" (")[0] for alternative in self.field("Depends").split(", ")}
        # What the program starts or loads by name, which dpkg-shlibdeps cannot see, and what it
        # links, which it finds.
        for package in ("antiword", "qt6-qpa-plugins", "qt6-translations-l10n", "fonts-liberation2",
                        "hyphen-bg", "libhyphen0", "libqt6widgets6", "libsqlite3-0"):
            with self.subTest(package):
                self.assertIn(package, depends)
        self.assertEqual(self.field("Suggests"), "libreoffice-writer-nogui | libreoffice-writer")

    def test_each_file_is_where_it_is_looked_for(self):
        expected = [
            "lib/velarion/VELARION",
            "lib/velarion/REVO",
            "share/velarion/demo/BAZA.mdb",
            f"share/applications/{APP_ID}.desktop",
            f"share/metainfo/{APP_ID}.metainfo.xml",
            f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
            "share/man/man1/velarion.1.gz",
            "share/doc/velarion/copyright",
            "share/doc/velarion/changelog.gz",
        ] + [f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES]
        for relative in expected:
            with self.subTest(relative):
                self.assertTrue(os.path.isfile(self.installed(relative)))

    def test_modes_and_owners_are_a_packages(self):
        # Programs 0755, everything else 0644, folders 0755, all root's: the package's files are
        # read by every user.
        listing = subprocess.run(["dpkg-deb", "--contents", self.deb], capture_output=True, text=True,
                                 check=True).stdout.splitlines()
        self.assertGreater(len(listing), 20)
        for line in listing:
            mode, owner, _size, _date, _time, path = line.split(None, 5)
            path = path.split(" -> ")[0]
            with self.subTest(path):
                self.assertEqual(owner, "root/root")
                if mode.startswith("d"):
                    self.assertEqual(mode, "drwxr-xr-x")
                elif mode.startswith("-"):
                    program = is_elf(os.path.join(self.staging, path))
                    self.assertEqual(mode, "-rwxr-xr-x" if program else "-rw-r--r--")

    def test_programs_are_stripped(self):
        for name in ("VELARION", "REVO"):
            with self.subTest(name):
                path = self.installed(f"lib/velarion/{name}")
                sections = subprocess.run(["readelf", "-S", "-W", path], capture_output=True, text=True,
                                          check=True).stdout
                self.assertNotIn(".debug_info", sections)
                self.assertNotIn(".symtab", sections)

    def test_the_command_is_a_relative_link_to_the_program(self):
        command = self.installed("bin/velarion")
        self.assertTrue(os.path.islink(command))
        target = os.readlink(command)
        self.assertFalse(os.path.isabs(target), target)
        self.assertEqual(os.path.realpath(command), os.path.realpath(self.installed("lib/velarion/VELARION")))

    def test_the_desktop_entry_starts_an_installed_command_with_an_installed_icon(self):
        entry = desktop_entry(self.installed(f"share/applications/{APP_ID}.desktop"))
        self.assertTrue(os.access(self.installed(os.path.join("bin", entry["Exec"].split()[0])), os.X_OK))
        for size in ICON_SIZES:
            with self.subTest(size=size):
                path = self.installed(f"share/icons/hicolor/{size}x{size}/apps/{entry['Icon']}.png")
                self.assertEqual(png_size(path), (size, size))

    def test_every_date_in_the_package_is_source_date_epoch(self):
        members = ar_members(self.deb)
        for name, date, _data in members:
            with self.subTest(name):
                self.assertEqual(date, SOURCE_DATE_EPOCH)
        tars = {name: data for name, _date, data in members if name.startswith(("control.tar", "data.tar"))}
        self.assertEqual(sorted(name.split(".")[0] for name in tars), ["control", "data"])
        for name, data in tars.items():
            if name.endswith(".gz"):
                # The gzip header carries no date of packing.
                with self.subTest(name):
                    self.assertIn(struct.unpack("<I", data[4:8])[0], (0, SOURCE_DATE_EPOCH))
            with tarfile.open(fileobj=io.BytesIO(data), mode="r:*") as tar:
                entries = tar.getmembers()
            self.assertGreater(len(entries), 1, name)
            for entry in entries:
                with self.subTest(name, entry=entry.name):
                    self.assertEqual(entry.mtime, SOURCE_DATE_EPOCH)

    def test_packing_the_build_again_gives_the_same_bytes(self):
        # cpack gives the archive's members the modes of the files it wrote, which follow the
        # umask, so scripts/package.sh packs under 022; here in other folders at other times.
        first, again = (pack(BUILD, os.path.join(self.work, name), 0o022) for name in ("first", "again"))
        self.assertTrue(filecmp.cmp(first, again, shallow=False))

    def test_man_page_and_changelog_are_reproducible_gzip_of_the_sources(self):
        cases = [("share/man/man1/velarion.1.gz", "velarion.1"), ("share/doc/velarion/changelog.gz", "changelog")]
        for installed, source in cases:
            with self.subTest(installed):
                with open(self.installed(installed), "rb") as file:
                    data = file.read()
                # No time stamp (bytes 4..7) and no stored file name (flag 0x08): the same tree
                # gives the same package.
                self.assertEqual(data[4:8], b"\0\0\0\0")
                self.assertFalse(data[3] & 0x08)
                with open(os.path.join(PACKAGING, source), "rb") as file:
                    self.assertEqual(gzip.decompress(data), file.read())


if __name__ == "__main__":
    unittest.main()
