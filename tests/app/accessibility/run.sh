#!/usr/bin/env bash
# Runs the accessibility check against the desktop program as a screen reader meets it: an
# X server of its own (Xvfb), a D-Bus session with the accessibility bus, the program with
# Qt's AT-SPI bridge on, and check.py reading the tree over AT-SPI.
# Usage: run.sh PROGRAM WORK_FOLDER
set -euo pipefail
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z ${QRT_A11Y_INNER:-} ]]; then
  rm -rf "$work"
  mkdir -p "$work/home" "$work/config" "$work/data"
  export QRT_A11Y_INNER=1
  exec dbus-run-session -- "$0" "$@"
fi

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

# Xvfb picks a free display and writes its number.
exec 5> >(cat > "$work/display")
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
pids+=($!)
sleep 0.5

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
"$program" >"$work/program.log" 2>&1 &
app=$!
pids+=("$app")
/usr/bin/python3 "$here/check.py" "$app"
