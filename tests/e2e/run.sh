#!/usr/bin/env bash
# End-to-end cases: each directory here with a "keys" file is one case. The program runs in a
# detached tmux session of 80x25 or the case's size (TERM=xterm-256color) in a scratch
# directory.
#
#   args      optional: the command line (shell words)
#   size      optional: "COLUMNS ROWS" of the terminal instead of 80 25
#   in/       optional: files copied into the scratch directory first
#   keys      the script: "wait TEXT" waits until the screen shows TEXT, "gone TEXT" until
#             it no longer does, "absent TEXT" checks that it is not shown now, "sleep N"
#             pauses, "signal NAME" sends that signal to the program, "exit" waits for the
#             program to end, "restart" waits for it to end and starts it again (same
#             directory and args), "row N TEXT" waits until screen row N (0-based), read with
#             its SGR colour sequences (ESC left out), contains TEXT, "#" starts a comment;
#             every other line goes to tmux send-keys
#   screen    optional: the expected screen (trailing blanks ignored) at the end
#   out/      optional: files that must then be in the scratch directory, byte for byte
#   status    optional: the expected exit code (the script must contain "exit")
#   modes     optional: tmux pane flags expected at the end, e.g. "alternate_on=0"
#
# Usage: run.sh QUILL_BINARY [CASE...]. Exit code: the number of failing cases; 77 when tmux
# is missing.
set -u
quill="${1:?usage: run.sh QUILL_BINARY [CASE...]}"
shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if ! command -v tmux >/dev/null 2>&1; then
  echo "e2e: tmux is not installed; skipping" >&2
  exit 77
fi
quill="$(cd "$(dirname "$quill")" && pwd)/$(basename "$quill")"
socket="quill-e2e-$$"
tm() { tmux -L "$socket" "$@"; }
cleanup() { tm kill-server >/dev/null 2>&1; rm -rf "${scratch:-}" "${exitfile:-}"; }
trap cleanup EXIT

capture() { tm capture-pane -p -t e2e | sed -e 's/[[:space:]]*$//'; }
pane() { tm display-message -p -t e2e "$1" 2>/dev/null; }

wait_for_text() {
  local text="$1" i
  for ((i = 0; i < 100; i++)); do
    capture | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  echo "  timed out waiting for: $text"
  capture | sed 's/^/    | /'
  return 1
}

# Row N of the screen with its colour sequences, the ESC bytes left out.
wait_for_row() {
  local row="$1" text="$2" i
  for ((i = 0; i < 100; i++)); do
    tm capture-pane -e -p -t e2e | sed -n "$((row + 1))p" | tr -d '\033' | grep -qF -- "$text" &&
      return 0
    sleep 0.05
  done
  echo "  timed out waiting for row $row to contain: $text"
  tm capture-pane -e -p -t e2e | sed -n "$((row + 1))p" | tr -d '\033' | sed 's/^/    | /'
  return 1
}

wait_for_gone() {
  local text="$1" i
  for ((i = 0; i < 100; i++)); do
    capture | grep -qF -- "$text" || return 0
    sleep 0.05
  done
  echo "  still shown: $text"
  return 1
}

# The program is the one child of the pane's shell.
send_signal() {
  local shell_pid child
  shell_pid="$(pane '#{pane_pid}')"
  child="$(ps -o pid= --ppid "$shell_pid" | head -1 | tr -d ' ')"
  if [ -z "$child" ]; then
    echo "  no program to signal"
    return 1
  fi
  kill -s "$1" "$child"
}

wait_for_exit() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ -s "$exitfile" ] && return 0
    sleep 0.05
  done
  echo "  timed out waiting for the program to end"
  return 1
}

run_case() {
  local dir="$1" ok=0 line args="" cols=80 rows=25
  scratch="$(mktemp -d /tmp/quill-e2e.XXXXXX)"
  [ -d "$dir/in" ] && cp -a "$dir/in/." "$scratch/"
  [ -f "$dir/args" ] && args="$(cat "$dir/args")"
  [ -f "$dir/size" ] && read -r cols rows <"$dir/size"
  tm kill-server >/dev/null 2>&1
  # The pane stays alive after the program ends (a dead pane hides its cursor), and the exit
  # code goes to a file beside the scratch directory.
  exitfile="$scratch.exit"
  rm -f "$exitfile"
  local command="cd '$scratch' && env TERM=xterm-256color XDG_CONFIG_HOME='$scratch/.config' '$quill' $args; echo \$? >'$exitfile'; exec sleep 600"
  tm -f /dev/null start-server \; set-option -g status off \; \
    set-option -g default-terminal xterm-256color \; \
    new-session -d -s e2e -x "$cols" -y "$rows" "$command"
  while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in
      '' | '#'*) ;;
      'wait '*) wait_for_text "${line#wait }" || ok=1 ;;
      'gone '*) wait_for_gone "${line#gone }" || ok=1 ;;
      'absent '*) if capture | grep -qF -- "${line#absent }"; then
                    echo "  shown but should not be: ${line#absent }"; ok=1; fi ;;
      'sleep '*) sleep "${line#sleep }" ;;
      'row '*) rest="${line#row }"; wait_for_row "${rest%% *}" "${rest#* }" || ok=1 ;;
      'signal '*) send_signal "${line#signal }" || ok=1 ;;
      exit) wait_for_exit || ok=1 ;;
      restart) if wait_for_exit; then
                 rm -f "$exitfile"
                 tm respawn-pane -k -t e2e "$command"
               else ok=1; fi ;;
      *) eval "tm send-keys -t e2e $line" ;;
    esac
  done <"$dir/keys"
  if [ -f "$dir/screen" ]; then
    local want got
    want="$(sed -e 's/[[:space:]]*$//' "$dir/screen")"
    got="$(capture)"
    if [ "$want" != "$got" ]; then
      echo "  screen differs:"
      diff <(echo "$want") <(echo "$got") | sed 's/^/    /'
      ok=1
    fi
  fi
  if [ -f "$dir/status" ]; then
    local status
    status="$(cat "$exitfile" 2>/dev/null)"
    if [ "$status" != "$(cat "$dir/status")" ]; then
      echo "  exit code $status, expected $(cat "$dir/status")"
      ok=1
    fi
  fi
  if [ -f "$dir/modes" ]; then
    for m in $(cat "$dir/modes"); do
      local name="${m%%=*}" value="${m#*=}" got
      got="$(pane "#{$name}")"
      if [ "$got" != "$value" ]; then
        echo "  pane flag $name is $got, expected $value"
        ok=1
      fi
    done
  fi
  if [ -d "$dir/out" ]; then
    while IFS= read -r -d '' f; do
      local rel="${f#"$dir/out/"}"
      if ! cmp -s "$f" "$scratch/$rel"; then
        echo "  file $rel differs"
        diff "$f" "$scratch/$rel" 2>&1 | head -20 | sed 's/^/    /'
        ok=1
      fi
    done < <(find "$dir/out" -type f -print0)
  fi
  tm kill-server >/dev/null 2>&1
  rm -rf "$scratch" "$exitfile"
  return $ok
}

failures=0
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  for d in "$here"/*/; do [ -f "$d/keys" ] && cases+=("$(basename "$d")"); done
fi
for c in "${cases[@]}"; do
  if run_case "$here/$c"; then
    echo "e2e $c: ok"
  else
    echo "e2e $c: FAILED"
    failures=$((failures + 1))
  fi
done
exit $failures
