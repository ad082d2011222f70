# Sourced by the scripts that wait on a program they started.
# wait_until TENTHS COMMAND...: waits up to TENTHS tenths of a second for COMMAND to succeed.
wait_until() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
