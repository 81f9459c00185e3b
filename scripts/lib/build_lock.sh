# One user of a build folder at a time: the two README commands started together both
# build in ./build, and a CMake run there breaks the other's build, or its test run.
#   with_build_lock FOLDER COMMAND...   runs COMMAND holding FOLDER's lock, after waiting
#                                       at most an hour for whoever holds it
# For scripts that stop at the first failure (set -e): a failing COMMAND ends the script,
# and the lock with it. COMMAND's processes do not inherit the lock, so one that outlives
# COMMAND (a daemon that a test started, say) cannot keep it.
with_build_lock() {
  local folder=$1 lock
  shift
  mkdir -p "$folder"
  exec {lock}>"$folder/.build-lock"
  if ! flock -w 3600 "$lock"; then
    echo "the build folder $folder stayed locked for an hour" >&2
    return 1
  fi
  "$@" {lock}>&-
  exec {lock}>&-
}
