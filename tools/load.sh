#!/usr/bin/env bash
# A bounded CPU load for checking that tests do not depend on the machine's speed:
#   tools/load.sh <processes> <seconds> [command ...]
# starts <processes> busy loops (at normal priority, as other builds would run) that
# end by themselves after <seconds>. With a command, runs it beside the load, ends the
# load as soon as the command ends and exits with the command's status; without one,
# waits for the load to end.
set -euo pipefail
if [ $# -lt 2 ] || ! [[ $1 =~ ^[0-9]+$ ]] || ! [[ $2 =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ] || [ "$2" -lt 1 ]; then
  echo "usage: tools/load.sh <processes> <seconds> [command ...]" >&2
  exit 2
fi
processes=$1
seconds=$2
shift 2

pids=()
stop_load() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_load EXIT
trap 'exit 130' INT TERM

for ((i = 0; i < processes; i++)); do
  timeout "$seconds" sh -c 'while :; do :; done' &
  pids+=($!)
done

if [ $# -eq 0 ]; then
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  exit 0
fi
status=0
"$@" || status=$?
exit "$status"
