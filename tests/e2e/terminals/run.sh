#!/usr/bin/env bash
# Real-terminal cases: the program runs in xterm and in kitty under Xvfb, keys and clicks come
# from xdotool as from a keyboard, the screen is read back from the terminal itself (xterm's
# print-immediate action, kitty's remote-control get-text), and term_probe asks the terminal
# for its modes before the program starts and after it ended.
#
# Each directory here with a "keys" file is one case:
#   terminals  optional: the terminals it runs in (default "xterm kitty")
#   args       optional: the command line (shell words)
#   in/        optional: files copied into the scratch directory first
#   keys       the script, one command a line; "xterm: ..." or "kitty: ..." runs in that
#              terminal only; "#" starts a comment:
#                wait TEXT       until the screen shows TEXT
#                gone TEXT       until it no longer does
#                match N REGEX   until screen row N (0-based) matches the extended REGEX
#                key KEY...      xdotool key names (alt+d, shift+Right, ctrl+k b)
#                type TEXT       types TEXT
#                click COL ROW   left click on that cell (0-based)
#                paste TEXT      puts TEXT (\n for line ends) into the primary selection and
#                                pastes it with Shift-Insert
#                resize COLS ROWS  resizes the terminal window to that many cells
#                signal NAME     sends the signal to the program
#                exit            waits for the program to end
#                modes           the terminal's modes are now as they were before the start
#                altkey          Alt-b typed now (in the shell's place) arrives as ESC b
#   status     optional: the expected exit code (the script must contain "exit")
#   out/       optional: files that must then be in the scratch directory, byte for byte
#
# Usage: run.sh QUILL_BINARY TERM_PROBE [CASE...]. Exit code: the number of failures; 77 when
# a tool is missing.
set -u
quill="${1:?usage: run.sh QUILL_BINARY TERM_PROBE [CASE...]}"
probe="${2:?usage: run.sh QUILL_BINARY TERM_PROBE [CASE...]}"
shift 2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
missing=()
for tool in Xvfb xterm kitty xdotool xclip; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "e2e terminals: ${missing[*]} not installed; skipping" >&2
  exit 77
fi
export LANG=C.UTF-8 LC_ALL=C.UTF-8
quill="$(cd "$(dirname "$quill")" && pwd)/$(basename "$quill")"
probe="$(cd "$(dirname "$probe")" && pwd)/$(basename "$probe")"
base="$(mktemp -d /tmp/quill-term.XXXXXX)"
# The terminals' own caches and settings stay in the run's directory.
export HOME="$base/home" XDG_CONFIG_HOME="$base/home/.config" XDG_CACHE_HOME="$base/home/.cache"
mkdir -p "$HOME"
xvfb_pid="" term_pid="" clip_pid=""

cleanup() {
  for p in $clip_pid $term_pid $xvfb_pid; do kill "$p" 2>/dev/null; done
  rm -rf "$base"
}
trap cleanup EXIT

# Polls a command until it succeeds: for at most 20 s, so that a loaded machine is no failure.
poll() {
  local end=$((SECONDS + 20))
  while ((SECONDS < end)); do
    "$@" && return 0
    sleep 0.05
  done
  "$@"
}

# --- the X server ---
exec 3>"$base/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$base/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
has_display() { [ -s "$base/display" ]; }
if ! poll has_display; then
  echo "e2e terminals: Xvfb did not start" >&2
  cat "$base/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -1 "$base/display")"

# --- the terminal of the case ---
term="" work="" window="" cell_w=0 cell_h=0

start_terminal() {
  local session="$work/session.sh"
  cat >"$session" <<EOF
#!/usr/bin/env bash
cd '$scratch' || exit 1
echo \$\$ >'$work/session.pid'
'$probe' size '$work/size'
'$probe' modes '$work/before'
XDG_CONFIG_HOME='$scratch/.config' '$quill' $args
echo \$? >'$work/status'
'$probe' modes '$work/after'
'$probe' keys '$work/keys'
exec sleep 600
EOF
  chmod +x "$session"
  case "$term" in
    xterm)
      # metaSendsEscape on, as VTE has it: the program must leave it so.
      xterm -geometry 80x25 -fa 'DejaVu Sans Mono' -fs 10 -b 0 +sb -u8 -T quill-e2e \
        -xrm 'XTerm*metaSendsEscape: true' \
        -xrm "XTerm*printFileImmediate: $work/dump" -xrm 'XTerm*printOptsImmediate: 1' \
        -xrm 'XTerm.vt100.translations: #override Ctrl Shift Meta<Key>F12: print-immediate()' \
        -e "$session" >"$work/terminal.log" 2>&1 &
      ;;
    kitty)
      kitty --config NONE -o allow_remote_control=yes --listen-on "unix:$work/kitty.sock" \
        -o "font_family=DejaVu Sans Mono" -o font_size=10 -o window_padding_width=0 \
        -o initial_window_width=80c -o initial_window_height=25c -o remember_window_size=no \
        -o enable_audio_bell=no -o update_check_interval=0 --title quill-e2e \
        "$session" >"$work/terminal.log" 2>&1 &
      ;;
  esac
  term_pid=$!
  if ! poll test -s "$work/before"; then
    echo "  $term did not start"
    sed 's/^/    | /' "$work/terminal.log"
    return 1
  fi
  local size
  read -r -a size <"$work/size"
  cell_w=$((size[2] / size[0]))
  cell_h=$((size[3] / size[1]))
  find_window() { window="$(xdotool search --onlyvisible --name '^quill-e2e$' 2>/dev/null | head -1)"; [ -n "$window" ]; }
  if ! poll find_window; then
    echo "  no window of $term"
    return 1
  fi
  # There is no window manager: the keyboard goes where the focus is put.
  xdotool windowfocus --sync "$window"
  xdotool mousemove --window "$window" 1 1
}

stop_terminal() {
  kill "$term_pid" 2>/dev/null
  wait "$term_pid" 2>/dev/null
  term_pid=""
  [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null
  clip_pid=""
}

# The screen as the terminal shows it, trailing blanks left out.
screen_xterm() {
  rm -f "$work"/dump*
  xdotool key --clearmodifiers ctrl+shift+alt+F12
  local f="" prev=-1 size i
  for ((i = 0; i < 100; i++)); do
    f="$(ls "$work"/dump* 2>/dev/null | head -1)"
    if [ -n "$f" ]; then
      size="$(stat -c %s "$f")"
      [ "$size" = "$prev" ] && break
      prev="$size"
    fi
    sleep 0.02
  done
  [ -n "$f" ] && sed -e 's/[[:space:]]*$//' "$f"
}
screen_kitty() {
  kitty @ --to "unix:$work/kitty.sock" get-text --extent screen 2>/dev/null |
    sed -e 's/[[:space:]]*$//'
}
screen() { "screen_$term"; }

shows() { screen | grep -qF -- "$1"; }
hides() { ! shows "$1"; }
row_matches() { screen | sed -n "$(($1 + 1))p" | grep -qE -- "$2"; }

wait_text() {
  poll shows "$1" && return 0
  echo "  timed out waiting for: $1"
  screen | sed 's/^/    | /'
  return 1
}
wait_gone() {
  poll hides "$1" && return 0
  echo "  still shown: $1"
  return 1
}
wait_row() {
  poll row_matches "$1" "$2" && return 0
  echo "  timed out waiting for row $1 to match: $2"
  screen | sed 's/^/    | /'
  return 1
}

click() {
  local x=$(($1 * cell_w + cell_w / 2)) y=$(($2 * cell_h + cell_h / 2))
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

paste() {
  local text
  text="$(printf '%b' "$1")"
  [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null
  printf '%s' "$text" | xclip -quiet -selection primary -i >/dev/null 2>&1 &
  clip_pid=$!
  owned() { [ "$(xclip -o -selection primary 2>/dev/null)" = "$text" ]; }
  if ! poll owned; then
    echo "  the selection was not taken"
    return 1
  fi
  xdotool key --clearmodifiers shift+Insert
}

resize() {
  xdotool windowsize --sync "$window" $(($1 * cell_w)) $(($2 * cell_h)) 2>/dev/null ||
    xdotool windowsize "$window" $(($1 * cell_w)) $(($2 * cell_h))
}

send_signal() {
  local child
  child="$(ps -o pid= --ppid "$(cat "$work/session.pid")" | head -1 | tr -d ' ')"
  if [ -z "$child" ]; then
    echo "  no program to signal"
    return 1
  fi
  kill -s "$1" "$child"
}

wait_exit() {
  poll test -s "$work/after" && return 0
  echo "  timed out waiting for the program to end"
  return 1
}

check_modes() {
  if ! diff -q "$work/before" "$work/after" >/dev/null; then
    echo "  the terminal's modes differ from before the start (before, after):"
    diff "$work/before" "$work/after" | sed 's/^/    /'
    return 1
  fi
}

check_altkey() {
  wait_text "PROBE READY" || return 1
  xdotool key alt+b Return
  if ! poll test -s "$work/keys"; then
    echo "  the typed keys never arrived"
    return 1
  fi
  local got
  got="$(cat "$work/keys")"
  if [ "$got" != "1b 62" ]; then
    echo "  Alt-b sends $got, not ESC b (1b 62)"
    return 1
  fi
}

run_case() {
  local dir="$1" ok=0 line cmd
  args=""
  [ -f "$dir/args" ] && args="$(cat "$dir/args")"
  work="$base/$term-$(basename "$dir")"
  scratch="$work/scratch"
  mkdir -p "$scratch"
  [ -d "$dir/in" ] && cp -a "$dir/in/." "$scratch/"
  start_terminal || { stop_terminal; return 1; }
  while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in
      xterm:* | kitty:*)
        [ "${line%%:*}" = "$term" ] || continue
        line="${line#*: }"
        ;;
    esac
    cmd="${line%% *}"
    case "$line" in
      '' | '#'*) ;;
      'wait '*) wait_text "${line#wait }" || ok=1 ;;
      'gone '*) wait_gone "${line#gone }" || ok=1 ;;
      'match '*) rest="${line#match }"; wait_row "${rest%% *}" "${rest#* }" || ok=1 ;;
      'key '*) xdotool key --delay 20 ${line#key } ;;
      'type '*) xdotool type --delay 20 -- "${line#type }" ;;
      'click '*) click ${line#click } ;;
      'paste '*) paste "${line#paste }" || ok=1 ;;
      'resize '*) resize ${line#resize } ;;
      'signal '*) send_signal "${line#signal }" || ok=1 ;;
      exit) wait_exit || ok=1 ;;
      modes) check_modes || ok=1 ;;
      altkey) check_altkey || ok=1 ;;
      *) echo "  unknown command: $cmd"; ok=1 ;;
    esac
    [ $ok -eq 0 ] || break
  done <"$dir/keys"
  if [ $ok -eq 0 ] && [ -f "$dir/status" ]; then
    local status
    status="$(cat "$work/status" 2>/dev/null)"
    if [ "$status" != "$(cat "$dir/status")" ]; then
      echo "  exit code $status, expected $(cat "$dir/status")"
      ok=1
    fi
  fi
  if [ $ok -eq 0 ] && [ -d "$dir/out" ]; then
    while IFS= read -r -d '' f; do
      local rel="${f#"$dir/out/"}"
      if ! cmp -s "$f" "$scratch/$rel"; then
        echo "  file $rel differs"
        diff <(od -c "$f") <(od -c "$scratch/$rel") 2>&1 | head -20 | sed 's/^/    /'
        ok=1
      fi
    done < <(find "$dir/out" -type f -print0)
  fi
  stop_terminal
  return $ok
}

failures=0
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  for d in "$here"/*/; do [ -f "$d/keys" ] && cases+=("$(basename "$d")"); done
fi
for c in "${cases[@]}"; do
  terminals="xterm kitty"
  [ -f "$here/$c/terminals" ] && terminals="$(cat "$here/$c/terminals")"
  for term in $terminals; do
    if run_case "$here/$c"; then
      echo "e2e $term $c: ok"
    else
      echo "e2e $term $c: FAILED"
      failures=$((failures + 1))
    fi
  done
done
exit $failures
