# Stopping the processes that a script started.

# Whether a process still runs; one that has ended but is not yet reaped (its parent gone,
# and no init here to reap it) counts as ended.
running() {
  local state
  state=$(sed -n 's/^[0-9]* (.*) \([A-Z]\).*/\1/p' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# Asks a process to end and waits a little; one that does not end is killed.
stop_process() {
  local pid=$1 _
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 50); do
    running "$pid" || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Stops every process but this shell whose environment holds exactly ENTRY (NAME=value):
# what a run started and left behind, found by a marker that nothing else on the machine
# has. With --report, each one is named on standard error.
stop_processes_with_entry() {
  local report=""
  if [ "$1" = --report ]; then
    report=1
    shift
  fi
  local entry=$1 file pid
  for file in $(grep -l -z -x -F "$entry" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${file#/proc/}
    pid=${pid%/environ}
    [ "$pid" != "$$" ] || continue
    running "$pid" || continue
    if [ -n "$report" ]; then
      echo "left running by the tests, stopped: $pid $(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline")" >&2
    fi
    stop_process "$pid"
  done
}
