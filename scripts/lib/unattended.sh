# Operates the plug-in's dialogs and GTK's printing dialogs with xdotool, as a user would,
# for runs that nobody watches. Every wait is bounded; a window that does not come stops
# the run with a message instead of leaving it hanging.

# The visible window of process PID whose title matches the regular expression TITLE,
# once it is there (at most 30 seconds).
find_window() {
  local pid=$1 title=$2 window
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name "$title" \
    2>/dev/null | head -n 1) || true
  if [ -z "$window" ]; then
    echo "no window \"$title\" of process $pid came up" >&2
    return 1
  fi
  echo "$window"
}

# Brings the window of PID titled TITLE to the front and presses KEYS in it.
keys_in_window() {
  local pid=$1 title=$2 window
  shift 2
  window=$(find_window "$pid" "$title") || return 1
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  sleep 0.5
  xdotool key --clearmodifiers "$@"
}

# Types TEXT into whatever has the keyboard focus.
type_text() {
  xdotool type --delay 5 "$1"
}

# The configuration dialog of process PID: the template path in its first field, the
# description field in its combo box, then OK.
fill_configuration_dialog() {
  local pid=$1 template=$2 field=$3
  keys_in_window "$pid" '^VuVuvuvizo configuration$' ctrl+a || return 1
  type_text "$template"
  xdotool key Tab Tab ctrl+a
  type_text "$field"
  xdotool key --clearmodifiers alt+o
}

# The print dialog of process PID: the next measurement of the list (the first key press
# in the list selects its second row), Print, the page setup taken as it is, "Print to
# File" chosen in GTK's print dialog and printed, then Quit.
print_from_print_dialog() {
  local pid=$1 printing
  keys_in_window "$pid" '^VuVuvuvizo$' Down || return 1
  xdotool key --clearmodifiers alt+p
  keys_in_window "$pid" '^Page Setup$' alt+a || return 1
  printing=$(find_window "$pid" '^Print$') || return 1
  xdotool windowactivate --sync "$printing" >/dev/null 2>&1
  sleep 1
  # Without a printer on the machine the list holds only "Print to File", not selected.
  xdotool mousemove --window "$printing" 80 86 click 1
  sleep 0.5
  xdotool key --clearmodifiers alt+p
  # The print dialog closes once the page is printed.
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --pid "$pid" --name '^Print$' >/dev/null 2>&1 || break
    sleep 0.2
  done
  keys_in_window "$pid" '^VuVuvuvizo$' alt+q
}
