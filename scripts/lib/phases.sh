# Phase lines for the set-up scripts, sourced by them. Each phase says what it does in one line on standard error;
# the tools' own output goes to a log that is shown, under the phase's name, only when the tool fails.

# Whether progress may update one line in place: standard output is a terminal and this is no CI run.
on_terminal() {
  [ -t 1 ] && [ -z "${CI:-}" ]
}

# phase LINE: says which phase begins.
phase() {
  printf '%s\n' "$1" >&2
}

# failed NAME STATUS [LOG]: says that phase NAME failed, shows the log when there is one, and exits with STATUS.
failed() {
  printf '%s failed (exit status %s).\n' "$1" "$2" >&2
  if [ -n "${3:-}" ] && [ -s "$3" ]; then
    printf '%s\n' "--- its output ---" >&2
    cat "$3" >&2
    printf '%s\n' "---" >&2
    rm -f "$3"
  fi
  exit "$2"
}

# quietly NAME COMMAND...: runs COMMAND with its output kept in a log; when it fails, says that phase NAME failed,
# shows the log and exits with COMMAND's status.
quietly() {
  local name=$1 log status=0
  shift
  log=$(mktemp)
  "$@" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    failed "$name" "$status" "$log"
  fi
  rm -f "$log"
}
