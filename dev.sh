#!/usr/bin/env bash
# Developer commands of the Varnel project.
#
#   ./dev.sh run            build win64 and start the sandbox host with the add-on
#   ./dev.sh test           build both builds and run every test
#   ./dev.sh build [NAME]   configure and build win64 and native, or only NAME
#   ./dev.sh host ARGS...   run qvxhost.exe with ARGS under the project's Wine
#   ./dev.sh bench [ARGS]   build native-release and run the portable benchmarks
#   ./dev.sh soak [EVENTS] [--seed N] [--jobs J]   random sessions of host and add-on
#
# Missing packages are installed with apt-get when run as root; otherwise the
# exact apt-get line is printed and the command stops.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

# command-or-file to look for, and the Debian package that brings it
requirements=(
  "cmake:cmake"
  "ninja:ninja-build"
  "g++:g++"
  "x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix"
  "wine:wine"
  "wine64:wine64"
  "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf:fonts-liberation"
  "Xvfb:xvfb"
  "xdpyinfo:x11-utils"
  "/usr/src/googletest/CMakeLists.txt:googletest"
  "/usr/include/nlohmann/json.hpp:nlohmann-json3-dev"
  "/usr/include/benchmark/benchmark.h:libbenchmark-dev"
  "python3:python3"
)

ensure_packages() {
  local missing=() item what pkg
  for item in "${requirements[@]}"; do
    what=${item%%:*}; pkg=${item#*:}
    if [[ $what == /* ]]; then [ -e "$what" ] && continue
    else command -v "$what" >/dev/null 2>&1 && continue; fi
    missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "dev.sh: missing packages; as root run:" >&2
    echo "  apt-get update && $line" >&2
    exit 1
  fi
  echo "dev.sh: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  $line -qq >/dev/null
}

configure() {  # configure NAME
  local extra=()
  if [ "${CI:-}" = true ] || [ "${VARNEL_WERROR:-}" = 1 ]; then extra+=(-DVARNEL_WERROR=ON); fi
  cmake --preset "$1" "${extra[@]}" >/dev/null
}

build() {  # build NAME...
  local name
  for name in "$@"; do
    configure "$name"
    cmake --build --preset "$name" || { echo "dev.sh: the $name build failed" >&2; exit 1; }
  done
}

# One Xvfb and one persistent wineserver for a whole run, so every test or
# program under Wine starts quickly. Stopped when dev.sh ends.
xvfb_pid=
start_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local fifo num
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 10 num <"$fifo" || { rm -f "$fifo"; echo "dev.sh: Xvfb did not start" >&2; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$num"
  # Kept alive for the whole run; Wine's first start in a prefix is the slow part.
  if [ -f "$root/build/win64/wineprefix/.varnel-ready" ]; then
    WINEPREFIX="$root/build/win64/wineprefix" wineserver -p </dev/null >/dev/null 2>&1 || true
  fi
}
stop_display() {
  if [ -n "$xvfb_pid" ]; then
    WINEPREFIX="$root/build/win64/wineprefix" wineserver -k >/dev/null 2>&1 || true
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap stop_display EXIT

hostexe="$root/build/win64/bin/qvxhost.exe"

run_host() {  # run_host ARGS...
  if [ ! -f "$hostexe" ]; then
    echo "dev.sh: the sandbox host application (qvxhost.exe) is not built yet" >&2
    exit 1
  fi
  start_display
  "$root/cmake/wine-run" "$hostexe" "$@"
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
  build)
    ensure_packages
    if [ $# -gt 0 ]; then build "$@"; else build win64 native; fi
    ;;
  test)
    ensure_packages
    build native win64
    start_display
    jobs=$(nproc)
    status=0
    ctest --preset native -j "$jobs" || status=1
    ctest --preset win64 -j "$jobs" || status=1
    exit $status
    ;;
  run)
    ensure_packages
    build win64
    if [ -n "${DISPLAY:-}" ]; then
      # The demo layout with the Varnel Dialog open, for a person to use.
      run_host --menu "&Advanced Varnel" "$@"
    else
      # No display: a short demo script under Xvfb prints the tree before and
      # after a few commands and leaves screenshots in out/.
      mkdir -p "$root/out"
      echo "dev.sh: no display; running the demo script tests/scenarios/demo.qvs under Xvfb"
      status=0
      (cd "$root/out" && run_host "$@" --script "$root/tests/scenarios/demo.qvs") || status=$?
      echo "dev.sh: screenshots in $root/out/:"
      ls -1 "$root/out"/*.png 2>/dev/null | sed 's/^/  /' || true
      exit $status
    fi
    ;;
  host)
    # qvxhost.exe with these arguments; its output and exit status pass on.
    ensure_packages
    [ -f "$hostexe" ] || build win64
    run_host "$@"
    ;;
  soak)
    # Random, reproducible sessions checked for invariants (soak/soak.py).
    ensure_packages
    [ -f "$hostexe" ] || build win64
    exec python3 "$root/soak/soak.py" "$@"
    ;;
  bench)
    # The portable benchmarks, optimised and without sanitizers; ARGS go to
    # each (e.g. --benchmark_filter=Pop).
    ensure_packages
    build native-release
    for bench in "$root"/build/native-release/bin/*_bench; do
      echo "== $(basename "$bench")"
      "$bench" "$@"
    done
    ;;
  *)
    sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
    [ -z "$cmd" ] && exit 0
    exit 2
    ;;
esac
