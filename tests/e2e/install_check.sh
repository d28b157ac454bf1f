#!/usr/bin/env bash
# An installation into a prefix: the program, its help file and its INI file land in
# PREFIX/bin and PREFIX/share/quill, and the installed program finds its help there.
# Usage: install_check.sh BUILD_DIR. Exit code 0 when it works, 77 when tmux is missing.
set -u
build="${1:?usage: install_check.sh BUILD_DIR}"
if ! command -v tmux >/dev/null 2>&1; then
  echo "install check: tmux is not installed; skipping" >&2
  exit 77
fi
prefix="$(mktemp -d /tmp/quill-install.XXXXXX)"
socket="quill-install-$$"
tm() { tmux -L "$socket" "$@"; }
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$prefix"' EXIT
fail() {
  echo "install check: $*"
  exit 1
}
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for f in bin/quill share/quill/QUILL.HLP share/quill/QUILLORA.INI; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
mkdir -p "$prefix/work"
tm -f /dev/null new-session -d -s i -x 80 -y 25 \
  "cd '$prefix/work' && env TERM=xterm-256color XDG_CONFIG_HOME='$prefix/conf' '$prefix/bin/quill'; exec sleep 600"
shows() { tm capture-pane -p -t i | grep -qF -- "$1"; }
wait_for() {
  local i
  for ((i = 0; i < 200; i++)); do
    shows "$1" && return 0
    sleep 0.05
  done
  tm capture-pane -p -t i | sed 's/^/    | /'
  fail "timed out waiting for: $1"
}
wait_for "Alt-X Ende"
shows "Konnte Hilfedatei" && fail "the installed program did not find its help file"
tm send-keys -t i F1
wait_for "Hilfe schliessen"
echo "install check: ok"
