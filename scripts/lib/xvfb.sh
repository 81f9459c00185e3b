# Starts an X server (Xvfb) on a free display for the calling script.
#   start_xvfb FOLDER    # writes its display number and log there; sets xvfb_pid and DISPLAY
# The caller stops it with: kill "$xvfb_pid".
start_xvfb() {
  local folder=$1
  local display_file="$folder/xvfb-display"
  : >"$display_file"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$display_file" \
    >"$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
  done
  if [ ! -s "$display_file" ]; then
    echo "Xvfb did not start:" >&2
    cat "$folder/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n 1 "$display_file")"
}
