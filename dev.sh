#!/usr/bin/env bash
# Developer commands of the Varnel project.
#
#   ./dev.sh run            build win64 and start the sandbox host with the add-on
#   ./dev.sh test           build both builds and run every test
#   ./dev.sh build [NAME]   configure and build win64 and native, or only NAME
#   ./dev.sh host ARGS...   run qvxhost.exe with ARGS under the project's Wine
#   ./dev.sh docs           build win64 and make the user guide's pictures (docs/images)
#   ./dev.sh fuzz [SECONDS] run the libFuzzer targets for SECONDS each (fuzz/run.sh)
#   ./dev.sh bench [ARGS]   run the portable benchmarks (native-release) and the dialog's under Wine
#   ./dev.sh requirements   list each command or file needed, and its package
#   ./dev.sh soak [EVENTS] [--seed N] [--jobs J]   random sessions of host and add-on
#
# Missing packages are installed with apt-get when run as root; otherwise the
# exact apt-get line is printed and the command stops.
set -euo pipefail
caller_dir=$(pwd)
cd "$(dirname "$0")"
root=$(pwd)

# command-or-file to look for, and the Debian package that brings it (the one
# `dpkg -S` names as the owner of the command in /usr/bin, or of the file;
# tests/devsh checks this on every machine)
requirements=(
  "cmake:cmake"
  "ninja:ninja-build"
  "g++:g++"
  "x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix"
  "wine:wine"
  "/usr/lib/wine/wine64:wine64"
  "Xvfb:xvfb"
  "python3:python3-minimal"
  # The rest of Python's standard library (json, subprocess…), for the soak.
  "/usr/bin/pydoc3:python3"
  "/usr/src/googletest/CMakeLists.txt:googletest"
  "/usr/include/nlohmann/json.hpp:nlohmann-json3-dev"
  "/usr/include/benchmark/benchmark.h:libbenchmark-dev"
  # The only fonts Wine draws our windows with (cmake/wine-run).
  "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf:fonts-liberation"
  "/usr/share/wine/fonts/marlett.ttf:fonts-wine"
  # Pillow, for the user guide's pictures (docs/make_pictures.py).
  "/usr/lib/python3/dist-packages/PIL/Image.py:python3-pil"
  # The fuzzers (fuzz/run.sh): clang and its libFuzzer runtime.
  "clang++-14:clang-14"
  "/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a:libclang-rt-14-dev"
)

missing_requirements() {  # prints "WHAT:PACKAGE" for each requirement not present
  local item what
  for item in "${requirements[@]}"; do
    what=${item%%:*}
    if [[ $what == /* ]]; then [ -e "$what" ] && continue
    else command -v "$what" >/dev/null 2>&1 && continue; fi
    echo "$item"
  done
}

ensure_packages() {
  local missing=() item
  while read -r item; do missing+=("${item#*:}"); done < <(missing_requirements)
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "dev.sh: missing packages; as root run:" >&2
    echo "  apt-get update && $line" >&2
    exit 1
  fi
  echo "dev.sh: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || { echo "dev.sh: apt-get update failed" >&2; exit 1; }
  $line -qq >/dev/null || { echo "dev.sh: $line failed" >&2; exit 1; }
  local still=()
  while read -r item; do still+=("${item%%:*} (package ${item#*:})"); done < <(missing_requirements)
  if [ ${#still[@]} -gt 0 ]; then
    echo "dev.sh: still missing after installing:" >&2
    printf '  %s\n' "${still[@]}" >&2
    exit 1
  fi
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

# One Xvfb for a whole run when there is no display. Everything this script
# starts under Wine (the wineserver, Wine's session processes, the programs) is
# stopped with the server of the project's prefix when the script ends, on
# success, on failure and on Ctrl-C.
prefix="${VARNEL_BUILD_DIR:-$root/build/win64}/wineprefix"
xvfb_pid=
wine_used=
start_display() {  # in dev.sh's own shell, never a subshell: stop_all needs the pid
  wine_used=1
  [ -n "${DISPLAY:-}" ] && return 0
  local fifo num
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 10 num <"$fifo" || { rm -f "$fifo"; echo "dev.sh: Xvfb did not start" >&2; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$num"
}
stop_all() {
  if [ -n "$wine_used" ] && [ -d "$prefix" ]; then WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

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
      cd "$root/out"
      run_host "$@" --script "$root/tests/scenarios/demo.qvs" || status=$?
      echo "dev.sh: screenshots in $root/out/:"
      ls -1 "$root/out"/*.png 2>/dev/null | sed 's/^/  /' || true
      exit $status
    fi
    ;;
  host)
    # qvxhost.exe with these arguments; its output and exit status pass on.
    ensure_packages
    [ -f "$hostexe" ] || build win64
    # File names in ARGS are the caller's, relative to the caller's folder.
    cd "$caller_dir"
    run_host "$@"
    ;;
  fuzz)
    # The fuzzers over the layout loader and the script lexer (fuzz/run.sh).
    ensure_packages
    "$root/fuzz/run.sh" "$@"
    ;;
  requirements)
    printf '%s\n' "${requirements[@]}"
    ;;
  soak)
    # Random, reproducible sessions checked for invariants (soak/soak.py).
    ensure_packages
    build win64
    exec python3 "$root/soak/soak.py" "$@"
    ;;
  bench)
    # The portable benchmarks, optimised and without sanitizers; ARGS go to
    # each (e.g. --benchmark_filter=Pop). Then every action of the dialog at
    # 1,000, 10,000 and 100,000 frames, through the real tree-view under Wine.
    ensure_packages
    build native-release
    for bench in "$root"/build/native-release/bin/*_bench; do
      echo "== $(basename "$bench")"
      "$bench" "$@"
    done
    build win64
    start_display
    echo "== tree_action_bench"
    "$root/cmake/wine-run" "$root/build/win64/bin/tree_action_bench.exe"
    ;;
  docs)
    # The pictures of docs/user-guide.md, through the sandbox's scenario script
    # docs/pictures.qvs under a display of their own.
    ensure_packages
    build win64
    exec /usr/bin/python3 "$root/docs/make_pictures.py"
    ;;
  *)
    sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
    [ -z "$cmd" ] && exit 0
    exit 2
    ;;
esac
