#!/usr/bin/env bash
# ./dev.sh fuzz [SECONDS]: the libFuzzer targets over the layout loader
# (fuzz_layout) and the script lexer (fuzz_script), built with clang-14,
# AddressSanitizer and UndefinedBehaviorSanitizer in build/fuzz, each run for
# SECONDS (default 60) with VARNEL_FUZZ_JOBS processes (default 2).
#
# Layout inputs may grow to 1 MiB from the start (libFuzzer's own cap would
# follow the largest seed, which stays small), with the JSON words of
# fuzz/layout.dict to build from; every input has 5 seconds, past which the
# fuzzer reports it as a hang.
#
# The seeds are tests/fuzz/layout and tests/fuzz/script; what the fuzzer adds
# goes to build/fuzz/corpus, so the seeds stay small. Inputs that break a
# property (fuzz/properties.h), crash, leak or hang are written to
# build/fuzz/artifacts/NAME/; add them (minimised with -minimize_crash=1) to
# the seeds once mended, and ./dev.sh test replays them from then on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${VARNEL_FUZZ_JOBS:-2}
case $seconds in '' | *[!0-9]*) echo "usage: ./dev.sh fuzz [SECONDS]" >&2; exit 2 ;; esac
build=$root/build/fuzz

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_SANITIZE=ON -DVARNEL_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_layout fuzz_script

# The layout target writes and reads files for every input: a folder of this
# run's own, in memory where the system has one.
scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}" )/varnel-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

status=0
for name in layout script; do
  corpus=$build/corpus/$name
  artifacts=$build/artifacts/$name
  logs=$build/logs/$name
  mkdir -p "$corpus" "$artifacts" "$logs"
  rm -f "$logs"/fuzz-*.log
  before=$(ls -1 "$artifacts" | sort)
  echo "dev.sh fuzz: fuzz_$name for ${seconds}s with $jobs processes (logs in $logs)"
  options=(-max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -timeout=5 -artifact_prefix="$artifacts/")
  [ $name = layout ] && options+=(-max_len=1048576 -len_control=0 -dict="$root/fuzz/layout.dict")
  (cd "$logs" && "$build/bin/fuzz_$name" "${options[@]}" "$corpus" "$root/tests/fuzz/$name" >/dev/null 2>&1) || true
  runs=$(cat "$logs"/fuzz-*.log 2>/dev/null | sed -n 's/^Done \([0-9]*\) runs.*/\1/p' | awk '{s += $1} END {print s + 0}')
  found=$(comm -13 <(echo "$before") <(ls -1 "$artifacts" | sort) | sed '/^$/d')
  echo "dev.sh fuzz: fuzz_$name: $runs executions, $(echo -n "$found" | grep -c . || true) failing inputs found, corpus of $(ls "$corpus" | wc -l) files"
  if [ -n "$found" ]; then
    status=1
    echo "$found" | sed "s|^|  $artifacts/|"
    grep -h -E 'property failed|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' "$logs"/fuzz-*.log | sort -u | sed 's/^/  /' || true
  fi
done
exit $status
