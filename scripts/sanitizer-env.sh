# Sourced by the sanitizer scripts: how every sanitized process reports. Reports go to files in
# $sanitizer_reports, not only to stderr, because the end-to-end suite starts VELARION and REVO
# with their output in logs that nobody reads on success; a file there fails the run.
sanitizer_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sanitizer_reports=$sanitizer_root/build-sanitize/sanitizer-reports
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer)}
# One file prefix for both: where both runtimes are in a process, one of the two paths wins.
export ASAN_OPTIONS="log_path=$sanitizer_reports/report:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="log_path=$sanitizer_reports/report:print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$sanitizer_root/tests/sanitize/lsan.supp:print_suppressions=0"

# Fails, printing them, when any process left a report.
check_sanitizer_reports() {
    local reports=("$sanitizer_reports"/*)
    [ -e "${reports[0]}" ] || return 0
    echo "Sanitizer reports:" >&2
    for report in "${reports[@]}"; do
        echo "==== $report" >&2
        cat "$report" >&2
    done
    return 1
}
