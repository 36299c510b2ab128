# Sourced by scripts/screenshot.sh and tests/app/package.sh: a private X server for one run.
#
# start_xvfb: starts Xvfb on a free display number (it picks one itself and reports it) and
# exports DISPLAY; stop_xvfb ends it. Callers stop it from their EXIT trap.

XVFB_PID=
XVFB_WATCHDOG=

start_xvfb() {
    local dir number
    dir=$(mktemp -d)
    mkfifo "$dir/display"
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
    XVFB_PID=$!
    # Should this shell be killed before its EXIT trap can run (a timeout, SIGKILL), the
    # server goes too: a watchdog ends it once the shell is gone.
    local shell=$$ server=$XVFB_PID
    (
        while kill -0 "$shell" && kill -0 "$server"; do sleep 1; done
        kill "$server"
    ) >/dev/null 2>&1 </dev/null &
    XVFB_WATCHDOG=$!
    # The display number arrives on the fifo once the server is ready; wait 20 s at most.
    if ! read -r -t 20 number <"$dir/display" || [ -z "$number" ]; then
        echo "Xvfb did not start:" >&2
        cat "$dir/log" >&2
        rm -rf "$dir"
        stop_xvfb
        return 1
    fi
    rm -rf "$dir"
    export DISPLAY=":$number"
}

stop_xvfb() {
    if [ -n "$XVFB_WATCHDOG" ]; then
        kill "$XVFB_WATCHDOG" 2>/dev/null || true
        wait "$XVFB_WATCHDOG" 2>/dev/null || true
        XVFB_WATCHDOG=
    fi
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}

# wait_for_window TITLE: prints the id of the first window named exactly TITLE, waiting
# 20 s at most.
wait_for_window() {
    local title=$1 id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window titled '$title' appeared" >&2
    return 1
}

# choose_example_and_calculate: with the focus on the form's picture box, as at start, picks
# 黄, 紫 and 金 by keys and presses 「計算」. Tab goes to the button, then to the three lists;
# Down on a list with no selection selects its first entry.
choose_example_and_calculate() {
    press_down() { for _ in $(seq "$1"); do xdotool key --delay 20 Down; done; }
    xdotool key --delay 50 Tab Tab
    press_down 5  # Combo1: 黄, the fifth entry
    xdotool key Tab
    press_down 8  # Combo2: 紫
    xdotool key Tab
    press_down 11 # Combo3: 金
    xdotool key --delay 50 Tab Tab space # back round to Command1, and press it
}
