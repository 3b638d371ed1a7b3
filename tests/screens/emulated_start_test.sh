#!/bin/sh
# Starts the terminal program through an emulator in a tmux pseudo-terminal
# of 80 x 25 and waits (up to a minute) for its first prompt.
#
#   emulated_start_test.sh path/to/bandgap emulator [emulator options]
set -eu
program=$1
shift
socket="bandgap-emulated-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true' EXIT
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "TERM=xterm-256color $* $program; sleep 60"
i=0
while [ $i -lt 600 ]; do
  if tmux -L "$socket" capture-pane -p | grep -q "Введите значение I"; then
    echo "prompt shown"
    exit 0
  fi
  i=$((i + 1))
  sleep 0.1
done
echo "no prompt within a minute; the pane shows:"
tmux -L "$socket" capture-pane -p
exit 1
