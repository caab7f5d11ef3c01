# Shell helpers for the checks that signal a running game.
#   source tests/common/signals.sh

# takes PID SIGNAL GAME: waits until PID runs GAME (a full path) and has its handler for SIGNAL in
# place; fails if PID ends first or after 60 s. Until a background job has run the game, PID is a
# copy of the calling shell, which may catch the signal itself (a shell with an EXIT trap catches
# HUP, INT and TERM), so the handler alone does not say the game is up.
takes() {
  local pid=$1 bit=$(($(kill -l "$2") - 1)) game=$3
  for _ in $(seq 600); do
    [[ -d /proc/$pid ]] || return 1
    if [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$game" ]]; then
      local caught
      caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || return 1
      (((0x$caught >> bit) & 1)) && return 0
    fi
    sleep 0.1
  done
  return 1
}

# ignores PID SIGNAL: PID ignores SIGNAL
ignores() { (((0x$(awk '/^SigIgn:/ {print $2}' "/proc/$1/status") >> ($(kill -l "$2") - 1)) & 1)); }
