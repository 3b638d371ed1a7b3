#!/bin/sh
# Installs a bandgap Debian package on this machine with dpkg -i, runs both
# programs from /usr/bin (the terminal program in a pseudo-terminal under
# tmux, the window program on a private Xvfb server), removes the package
# and checks that nothing of it is left. Needs root (or sudo), tmux, Xvfb
# and xdotool. Usage: tools/test-package.sh build-deb/bandgap_*.deb
set -eu
deb=$1
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
if dpkg-query -W -f='${Status}' bandgap 2>/dev/null | grep -q 'ok installed'; then
  echo "bandgap is installed on this machine already; not testing over it" >&2
  exit 1
fi

work=$(mktemp -d)
tmux_socket="bandgap-package-$$"
xvfb_pid=""
installed=""
cleanup() {
  tmux -L "$tmux_socket" -f /dev/null kill-server 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$installed" ] && $sudo dpkg --purge bandgap >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
# Polls `$@` (a command) every 50 ms until it succeeds; false after 20 s.
wait_for() {
  i=0
  while [ $i -lt 400 ]; do
    if "$@"; then return 0; fi
    sleep 0.05
    i=$((i + 1))
  done
  return 1
}

version=$(dpkg-deb -f "$deb" Version)
# The files of the package (the folders may be shared with others).
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' | grep -v '/$' \
  >"$work/files"

echo "== dpkg -i $(basename "$deb")"
$sudo dpkg -i "$deb" >/dev/null
installed=yes
[ "$(command -v bandgap)" = /usr/bin/bandgap ] || fail "bandgap is not /usr/bin/bandgap"
while read -r f; do [ -e "$f" ] || fail "$f was not installed"; done <"$work/files"

echo "== bandgap --version"
/usr/bin/bandgap --version </dev/null >"$work/version" 2>&1 ||
  fail "--version: $(cat "$work/version")"
grep -qxF "bandgap $version" "$work/version" ||
  fail "--version does not show $version: $(cat "$work/version")"

echo "== bandgap in a pseudo-terminal"
tmux_() { tmux -u -L "$tmux_socket" -f /dev/null "$@"; }
tmux_ new-session -d -x 80 -y 25 \
  "/usr/bin/bandgap; echo EXIT=\$?; exec sleep 600"
pane_has() { tmux_ capture-pane -p | grep -qF "$1"; }
wait_for pane_has "Введите значение I" ||
  fail "no first prompt: $(tmux_ capture-pane -p)"
tmux_ send-keys C-c
wait_for pane_has "EXIT=255" || fail "Ctrl-C: $(tmux_ capture-pane -p)"
tmux_ kill-server

echo "== bandgap-window on Xvfb"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
  2>"$work/xvfb.log" &
xvfb_pid=$!
display_known() { grep -q '[0-9]' "$work/display"; }
wait_for display_known || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=:$(cat "$work/display")
export DISPLAY
/usr/bin/bandgap-window 2>"$work/window.err" &
window_pid=$!
# The title is the program's name, behind the guide's line while it shows.
window_shown() { xdotool search --name 'bandgap$' >"$work/window" 2>/dev/null; }
wait_for window_shown || fail "no window: $(cat "$work/window.err")"
window=$(head -n 1 "$work/window")
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
xdotool windowfocus "$window" 2>/dev/null || true
# Ctrl-C through the X server's keyboard, again until the program has it.
window_gone() { ! kill -0 "$window_pid" 2>/dev/null; }
ctrl_c_ends() { xdotool key ctrl+c && wait_for_short window_gone; }
wait_for_short() {
  j=0
  while [ $j -lt 10 ]; do
    if "$@"; then return 0; fi
    sleep 0.05
    j=$((j + 1))
  done
  return 1
}
wait_for ctrl_c_ends || fail "Ctrl-C does not end the window program"
rc=0
wait "$window_pid" || rc=$?
[ $rc -eq 255 ] || fail "Ctrl-C in the window: exit code $rc: $(cat "$work/window.err")"
# The last screen goes to standard error: the first prompt, then ^C.
grep -qF "Введите значение I" "$work/window.err" &&
  grep -qF '^C' "$work/window.err" ||
  fail "not the first prompt and ^C on stderr: $(cat "$work/window.err")"

echo "== dpkg --purge bandgap"
$sudo dpkg --purge bandgap >/dev/null
installed=""
if dpkg-query -W -f='${Status}' bandgap 2>/dev/null | grep -q 'installed'; then
  fail "dpkg still knows bandgap"
fi
while read -r f; do [ ! -e "$f" ] || fail "$f is left"; done <"$work/files"
echo "package test passed"
