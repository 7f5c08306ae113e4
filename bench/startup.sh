#!/usr/bin/env bash
# Start-up time (launch to the main window mapped on screen), the processor
# time spent until then (less swayed by a busy machine than the clock) and
# memory at rest (VmRSS one second after that) of build/cardeno, next to the
# bare Qt main window of bench/BareWindow.cpp, measured in the same run.
# Needs: xvfb, xdotool (apt-get install xvfb xdotool). Usage: bench/startup.sh [runs] [build dir]
set -euo pipefail
runs=${1:-10}
build=${2:-$(cd "$(dirname "$0")/.." && pwd)/build}
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "needs $tool: apt-get install xvfb xdotool" >&2; exit 1; }
done

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=$display
# A loaded machine may take seconds to bring the server up.
for _ in $(seq 300); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getmouselocation >/dev/null 2>&1 || { echo "Xvfb did not start on $display" >&2; exit 1; }
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$config

# Prints "milliseconds kibibytes cpu-milliseconds" for one launch of $1 whose window is titled $2.
measure() {
  local start end pid rss cpu
  start=$(date +%s%N)
  "$1" >/dev/null 2>&1 &
  pid=$!
  # Poll finely: xdotool's own --sync waits in half-second steps.
  until xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; do
    kill -0 $pid 2>/dev/null || { echo "$1 ended before its window showed" >&2; exit 1; }
    sleep 0.005
  done
  end=$(date +%s%N)
  cpu=$(awk '{print int($1 / 1000000)}' /proc/$pid/schedstat)
  sleep 1
  rss=$(awk '/^VmRSS:/ {print $2}' /proc/$pid/status)
  kill $pid; wait $pid 2>/dev/null || true
  echo "$(( (end - start) / 1000000 )) $rss $cpu"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

declare -A ms kb cpu
for name in bare cardeno; do
  for i in $(seq "$runs"); do
    if [ $name = bare ]; then measure "$build/bench/bare_window" Bare; else measure "$build/cardeno" Cardeno; fi
  done > "$config/$name.txt"
  ms[$name]=$(cut -d' ' -f1 "$config/$name.txt" | median)
  kb[$name]=$(cut -d' ' -f2 "$config/$name.txt" | median)
  cpu[$name]=$(cut -d' ' -f3 "$config/$name.txt" | median)
  echo "$name: start ${ms[$name]} ms (processor ${cpu[$name]} ms), memory at rest ${kb[$name]} KiB (median of $runs)"
done
awk -v a="${ms[cardeno]}" -v b="${ms[bare]}" -v c="${kb[cardeno]}" -v d="${kb[bare]}" -v e="${cpu[cardeno]}" -v f="${cpu[bare]}" \
  'BEGIN {printf "ratio cardeno/bare: start %.2f, processor %.2f, memory %.2f\n", a / b, e / f, c / d}'
rm -rf "$config"
