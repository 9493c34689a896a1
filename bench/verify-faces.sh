#!/usr/bin/env bash
# verify-faces.sh [BUILD_DIR]: are the pages exact with the faces a Debian desktop gives?
# Runs `velarion-bench paginate --verify` over the text fixtures and a generated text, at 1024x768
# and 1920x1080, in both typographies: Arial, Times New Roman and Courier as fontconfig resolves
# them with URW's base 35 faces (Debian's fonts-urw-base35, which Ghostscript brings) and without
# them, and DejaVu Serif, Nimbus Roman, Nimbus Mono PS and C059 by name. Nothing is uninstalled:
# each run gets a fonts.conf of its own that takes the system's and, for "without", rejects every
# font file of URW's package (wherever it put one: its Type 1 copies under X11 too); a third
# takes URW's and rejects Liberation's, the metric stand-ins that otherwise answer for Arial,
# Times New Roman and Courier. Prints a line a run (JSON, with the configuration added) to
# OUT/runs.jsonl, then a table; exits 1 when any page fails.
#   SIZES    point sizes, default "14"
#   TEXT_MB  the generated text's size in MB, default 0.3
#   EXTRA_TEXTS  more texts to run, separated by spaces (a real book, say)
#   OUT      where the runs go, default a new folder under /tmp
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
bench=$build/velarion-bench
make_text=$build/velarion-make-text
sizes=${SIZES:-14}
out=${OUT:-$(mktemp -d /tmp/verify-faces.XXXXXX)}
mkdir -p "$out"

if ! dpkg-query -W -f='${Status}' fonts-urw-base35 2>/dev/null | grep -q "install ok installed"; then
    echo "fonts-urw-base35 is not installed: scripts/deps.sh test installs it" >&2
    exit 2
fi

# The system's configuration, a cache of the run's own, and what else the variant says.
write_fonts_conf() { # FILE EXTRA-XML
    cat >"$1" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$out/fontcache</cachedir>
  <include>/etc/fonts/fonts.conf</include>
$2
</fontconfig>
EOF
}
urw_dirs="  <dir>/usr/share/fonts/opentype/urw-base35</dir>
  <dir>/usr/share/fonts/type1/urw-base35</dir>"
rejected() { # the font files of these packages
    dpkg -L "$@" | grep -E '\.(otf|ttf|t1|pfb|afm)$' | sed 's|.*|    <glob>&</glob>|'
}
write_fonts_conf "$out/with-urw.conf" "$urw_dirs"
write_fonts_conf "$out/without-urw.conf" "  <selectfont><rejectfont>
$(rejected fonts-urw-base35)
  </rejectfont></selectfont>"
# A desktop with Ghostscript's faces and not Liberation's: URW's then stand behind the names.
write_fonts_conf "$out/urw-without-liberation.conf" "$urw_dirs
  <selectfont><rejectfont>
$(rejected fonts-liberation2)
  </rejectfont></selectfont>"

texts=("$root"/tests/reader/fixtures/text/*)
"$make_text" "$out/generated.txt" --mb "${TEXT_MB:-0.3}" --seed 1 >/dev/null
texts+=("$out/generated.txt")
# shellcheck disable=SC2206 # split on spaces on purpose
texts+=(${EXTRA_TEXTS:-})

run() { # CONF FACE
    local conf=$1 face=$2
    for text in "${texts[@]}"; do
        for screen in 1024x768 1920x1080; do
            for typography in plain book; do
                for size in $sizes; do
                    FONTCONFIG_FILE=$out/$conf.conf QT_QPA_PLATFORM=offscreen "$bench" paginate "$text" \
                        --screen "$screen" --font "$face" --size "$size" --typography "$typography" \
                        --verify 2>>"$out/failures.txt" \
                        | sed "s|^{|{\"fonts\":\"$conf\",|" >>"$out/runs.jsonl"
                done
            done
        done
    done
}

: >"$out/runs.jsonl"
: >"$out/failures.txt"
for conf in with-urw without-urw urw-without-liberation; do
    for face in Arial "Times New Roman" Courier; do
        run "$conf" "$face"
    done
done
for face in "DejaVu Serif" "Nimbus Roman" "Nimbus Mono PS" C059; do
    run with-urw "$face"
done

/usr/bin/python3 - "$out/runs.jsonl" <<'EOF'
import collections, json, sys
rows = collections.OrderedDict()
for line in open(sys.argv[1], encoding="utf-8"):
    run = json.loads(line)
    key = (run["fonts"], run["font"], run["face"], run["screen"], run["typography"])
    row = rows.setdefault(key, [0, 0, 0])
    row[0] += 1
    row[1] += run["pages"]
    row[2] += run["verify_failures"]
print("| fonts | asked | face | screen | typography | runs | pages | failures |")
print("|---|---|---|---|---|---:|---:|---:|")
for (fonts, asked, face, screen, typography), (runs, pages, failures) in rows.items():
    print("| %s | %s | %s | %s | %s | %d | %d | %d |" % (fonts, asked, face, screen, typography, runs, pages, failures))
total = sum(row[2] for row in rows.values())
print("\n%d runs, %d pages, %d failures" % (sum(r[0] for r in rows.values()), sum(r[1] for r in rows.values()), total))
sys.exit(1 if total else 0)
EOF
