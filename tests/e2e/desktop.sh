# A desktop for end-to-end runs of the real executable, as a person meets it:
# a fresh home folder with the default settings location, a window manager on the
# display that ctest runs under, optionally a Japanese locale, and keys sent through
# XTEST as a keyboard sends them (xdotool without --window: GTK ignores synthetic
# events, so the window must really have the focus).
#
# Source it from a test script, then:
#   desktop_start            fresh HOME, window manager running, cleanup on exit
#   desktop_japanese         LANG=ja_JP.UTF-8 (generated into a cache when missing)
#   velto_start ARGS...      starts the editor in the background ($velto_pid)
#   wait_window PATTERN      waits for a window whose title matches the extended regular
#                            expression, gives it the focus and sets $window
#   wait_no_window PATTERN   fails if such a window appears within a moment
#   titled PATTERN           the ids of the windows so titled, newest last
#   keys KEY...              xdotool key, one key sequence after another
#   type_text TEXT           xdotool type
#   wait_bytes FILE HEX      waits until od -An -tx1 of FILE equals HEX
#   wait_exit                waits for the editor to end
#   screenshot FILE.png      the whole screen
#   large_sjis_file FILE MIB  MIB MiB of Shift_JIS text with CR LF
#   fail MESSAGE             prints and exits 1
# The caller sets $velto to the executable's path.

set -euo pipefail

e2e_name=$(basename "$0" .sh)
e2e_pids=()

fail() {
    echo "$e2e_name: $*" >&2
    exit 1
}

e2e_cleanup() {
    local pid
    for pid in "${e2e_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    [ -n "${e2e_home:-}" ] && rm -rf "$e2e_home"
}

desktop_start() {
    [ -n "${DISPLAY:-}" ] || fail "no display: run under xvfb-run"
    e2e_home=$(mktemp -d)
    trap e2e_cleanup EXIT
    export HOME=$e2e_home
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
    export XDG_RUNTIME_DIR=$e2e_home/run
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export GDK_BACKEND=x11 NO_AT_BRIDGE=1
    # No session bus here: GTK keeps the file dialog's own settings in memory.
    export GSETTINGS_BACKEND=memory
    # xdotool types the text in the locale's encoding.
    export LC_ALL=C.UTF-8
    if ! window_manager_running; then
        # As long as a window is waited for: a loaded machine starts it slowly. One that
        # gave up at once (the last run's still letting go of the screen) is started again.
        local wm_log=$e2e_home/openbox.log wm_pid=
        within "$e2e_wait_seconds" window_manager_started || fail "the window manager did not start: $(tail -n 3 "$wm_log")"
    fi
}

# Starts openbox when none of this run's is alive; true once the display has one.
window_manager_started() {
    if [ -z "$wm_pid" ] || ! kill -0 "$wm_pid" 2>/dev/null; then
        openbox --sm-disable >>"$wm_log" 2>&1 &
        wm_pid=$!
        e2e_pids+=("$wm_pid")
    fi
    window_manager_running
}

window_manager_running() { wmctrl -m >/dev/null 2>&1; }

# How long anything of the desktop is waited for before the run fails.
e2e_wait_seconds=20

# Runs the command every 0.2 s until it succeeds, for at most SECONDS.
within() {
    local seconds=$1 _
    shift
    for _ in $(seq 1 $((seconds * 5))); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}

desktop_japanese() {
    unset LC_ALL
    export LANG=ja_JP.UTF-8 LANGUAGE=ja
    if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
        # Generated once into a cache of our own: no root needed, nothing system-wide.
        export LOCPATH=${TMPDIR:-/tmp}/velto-locales
        if [ ! -e "$LOCPATH/ja_JP.UTF-8/LC_CTYPE" ]; then
            mkdir -p "$LOCPATH"
            localedef -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8" >/dev/null 2>&1 || true
        fi
        [ -e "$LOCPATH/ja_JP.UTF-8/LC_CTYPE" ] || fail "cannot generate ja_JP.UTF-8 (Debian's locales package)"
    fi
    # xdotool types the text in the locale's encoding, which is now Japanese UTF-8.
    { export LC_CTYPE=ja_JP.UTF-8; } 2>/dev/null
}

velto_start() {
    "$velto" "$@" &
    velto_pid=$!
    e2e_pids+=("$velto_pid")
}

# The ids of the managed windows whose UTF-8 title matches the extended regular
# expression, newest last. wmctrl reads the title the window manager shows; xdotool
# reads no name at all from a Japanese title when the program's locale cannot write it.
titled() {
    # A window that goes while the list is read makes wmctrl fail: that is no match yet.
    { wmctrl -l 2>/dev/null || true; } | sed -E 's/^(0x[0-9a-f]+) +[-0-9]+ +[^ ]+ (.*)$/\1\t\2/' |
        awk -F'\t' -v re="$1" '$2 ~ re { print $1 }'
}

wait_window() {
    local pattern=$1 id _
    window=""
    for _ in $(seq 1 $((e2e_wait_seconds * 5))); do
        id=$(titled "$pattern" | tail -n 1)
        if [ -n "$id" ] && xdotool windowactivate --sync "$((id))" >/dev/null 2>&1; then
            # The focus must really be there before keys are sent through XTEST.
            if [ "$(xdotool getactivewindow 2>/dev/null)" = "$((id))" ]; then
                window=$((id))
                sleep 0.3
                return 0
            fi
        fi
        sleep 0.2
    done
    fail "no window titled like '$pattern' appeared: $(wmctrl -l 2>/dev/null)"
}

wait_no_window() {
    local pattern=$1 _
    for _ in $(seq 1 10); do
        [ -z "$(titled "$pattern")" ] || fail "a window titled like '$pattern' appeared: $(wmctrl -l)"
        sleep 0.2
    done
}

keys() {
    local k
    for k in "$@"; do
        xdotool key --clearmodifiers --delay 60 "$k"
        sleep 0.15
    done
}

type_text() {
    xdotool type --clearmodifiers --delay 80 "$1"
}

wait_bytes() {
    local file=$1 expected=$2 actual="" _
    for _ in $(seq 1 50); do
        # A file not written yet reads as nothing, not as a failure of the pipeline.
        actual=$( { od -An -tx1 "$file" 2>/dev/null || true; } | tr -s ' \n' ' ' | sed 's/^ //;s/ $//')
        [ "$actual" = "$expected" ] && return 0
        sleep 0.2
    done
    echo "$e2e_name: $file differs" >&2
    echo "expected: $expected" >&2
    echo "actual:   $actual" >&2
    exit 1
}

# The bytes of a printf format as wait_bytes compares them.
hex_of() {
    printf "$1" | od -An -tx1 | tr -s ' \n' ' ' | sed 's/^ //;s/ $//'
}

wait_exit() {
    local _
    for _ in $(seq 1 50); do
        kill -0 "$velto_pid" 2>/dev/null || { wait "$velto_pid" 2>/dev/null || true; return 0; }
        sleep 0.2
    done
    fail "the editor did not end"
}

screenshot() {
    import -window root "$1"
}

# FILE: MIB MiB of Shift_JIS text with CR LF, for the runs that need a long load or save.
large_sjis_file() {
    local line
    line=$(printf '\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67 Japanese text line\r\n')
    { yes "$line" || true; } | head -c $(($2 << 20)) >"$1"
}
