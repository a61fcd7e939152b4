#!/usr/bin/env bash
# Developer commands of the Varnel project.
#
#   ./dev.sh run            build the sandbox host and the add-on, and start them
#   ./dev.sh test           build both builds and run every test (CTEST_PARALLEL_LEVEL at once)
#   ./dev.sh build [NAME]   configure and build win64 and native, or only NAME
#   ./dev.sh host ARGS...   run qvxhost.exe with ARGS under the project's Wine
#   ./dev.sh docs           build win64 and make the user guide's pictures (docs/images)
#   ./dev.sh fuzz [SECONDS] run the libFuzzer targets for SECONDS each (fuzz/run.sh)
#   ./dev.sh bench [ARGS]   run the portable benchmarks (native-release) and the dialog's under Wine
#   ./dev.sh package        build win64 and make the add-on's package, varnel-VERSION-win64.zip
#   ./dev.sh requirements [COMMAND]   list each command or file needed (by COMMAND), and its package
#   ./dev.sh soak [EVENTS] [--seed N] [--jobs J]   random sessions of host and add-on
#
# Each command needs only what it uses; missing packages are installed with
# apt-get when run as root, otherwise the exact apt-get line is printed and the
# command stops.
set -euo pipefail
caller_dir=$(pwd)
cd "$(dirname "$0")"
root=$(pwd)

# What dev.sh needs, in groups: "GROUP:COMMAND-OR-FILE:PACKAGE", the package
# being the Debian package that brings it (the one `dpkg -S` names as the owner
# of the command in /usr/bin, or of the file; tests/devsh checks this on every
# machine, and that README.md lists the same). Each dev.sh command asks only
# for the groups it uses (groups_of).
requirements=(
  "build:cmake:cmake"
  "build:ninja:ninja-build"
  # Every configuration builds GoogleTest from its sources; the host's model
  # reads layout files with nlohmann-json.
  "sources:/usr/src/googletest/CMakeLists.txt:googletest"
  "sources:/usr/include/nlohmann/json.hpp:nlohmann-json3-dev"
  "mingw:x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix"
  "wine:wine:wine"
  "wine:/usr/lib/wine/wine64:wine64"
  # The only fonts Wine draws our windows with (cmake/wine-run).
  "wine:/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf:fonts-liberation"
  "wine:/usr/share/wine/fonts/marlett.ttf:fonts-wine"
  "native:g++:g++"
  # The native configuration builds the benchmarks (bench/).
  "benchmark:/usr/include/benchmark/benchmark.h:libbenchmark-dev"
  # A display of its own where there is none (cmake/shared-display, the soak, the pictures).
  "display:Xvfb:xvfb"
  "python:python3:python3-minimal"
  # The rest of Python's standard library (json, subprocess…), for the soak.
  "python:/usr/bin/pydoc3:python3"
  # Pillow, for the user guide's pictures (docs/make_pictures.py).
  "pictures:/usr/lib/python3/dist-packages/PIL/Image.py:python3-pil"
  # The package's imports check (cmake/check-imports); CPack comes with cmake.
  "package:x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64"
  # The fuzzers (fuzz/run.sh): clang and its libFuzzer runtime.
  "fuzz:clang++-14:clang-14"
  "fuzz:/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a:libclang-rt-14-dev"
)

# groups_of COMMAND [ARGS...]: the groups of requirements the command uses.
# A display is needed only where there is none, except by the soak and the
# pictures, which always make their own.
groups_of() {
  local display=
  [ -n "${DISPLAY:-}" ] || display=display
  case $1 in
    build)
      local names=("${@:2}") name out="build sources"
      [ ${#names[@]} -gt 0 ] || names=(win64 native)
      for name in "${names[@]}"; do
        case $name in
          win64) out="$out mingw" ;;
          native | native-release) out="$out native benchmark" ;;
        esac
      done
      echo "$out" ;;
    test) echo "build sources mingw wine native benchmark python package $display" ;;
    run | host) echo "build sources mingw wine $display" ;;
    package) echo "build sources mingw package" ;;
    docs) echo "build sources mingw wine display python pictures" ;;
    soak) echo "build sources mingw wine display python" ;;
    bench) echo "build sources native benchmark mingw wine $display" ;;
    fuzz) echo "build sources benchmark fuzz" ;;
  esac
}

missing_requirements() {  # missing_requirements GROUP...: "WHAT:PACKAGE" of each one not present
  local item group what rest
  for item in "${requirements[@]}"; do
    group=${item%%:*} rest=${item#*:} what=${rest%%:*}
    [[ " $* " == *" $group "* ]] || continue
    if [[ $what == /* ]]; then [ -e "$what" ] && continue
    else command -v "$what" >/dev/null 2>&1 && continue; fi
    echo "$rest"
  done
}

ensure_packages() {  # ensure_packages COMMAND [ARGS...]
  local groups missing=() item
  groups=$(groups_of "$@")
  # shellcheck disable=SC2086  # the groups are words
  while read -r item; do missing+=("${item#*:}"); done < <(missing_requirements $groups)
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
  # shellcheck disable=SC2086
  while read -r item; do still+=("${item%%:*} (package ${item#*:})"); done < <(missing_requirements $groups)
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

build_targets() {  # build_targets NAME TARGET...: only those targets (and what they need)
  local name=$1
  shift
  configure "$name"
  cmake --build --preset "$name" --target "$@" || { echo "dev.sh: the $name build of $* failed" >&2; exit 1; }
}

# One display for a whole run: the caller's, or the prefix's own Xvfb when
# there is none (cmake/shared-display). Everything this script
# starts under Wine (the wineserver, Wine's session processes, the programs) is
# stopped with the server of the project's prefix when the script ends, on
# success, on failure and on Ctrl-C.
prefix="${VARNEL_BUILD_DIR:-$root/build/win64}/wineprefix"
wine_used=
own_display=
start_display() {  # in dev.sh's own shell, never a subshell
  wine_used=1
  [ -n "${DISPLAY:-}" ] && return 0
  # The prefix's own display (cmake/shared-display), held for as long as
  # dev.sh runs, as cmake/wine-run holds it while its program runs: a shared
  # lock on the prefix's users file (fd 6).
  local num
  mkdir -p "$(dirname "$prefix")"
  exec 6>"$prefix.users"
  flock -s 6
  num=$("$root/cmake/shared-display" "$prefix") || exit 1
  own_display=1
  export DISPLAY=":$num"
}
stop_all() {
  # Only when no other run (another dev.sh, CTest) has a program in the
  # prefix: cmake/wine-run holds a shared lock on the file while its program
  # runs. Otherwise the server, and the display, end by themselves a few
  # seconds after their last. The display's keeper takes the lock for an
  # instant every second to see whether anybody holds it, so the attempt
  # waits a moment rather than take that instant for another run.
  if [ -n "$own_display" ]; then exec 6>&-; fi
  if [ -n "$wine_used" ] && [ -d "$prefix" ]; then
    ( flock -w 0.2 -x 7 && {
        WINEPREFIX=$prefix wineserver -k
        [ -z "$own_display" ] || "$root/cmake/shared-display" --stop "$prefix"
      } ) 7>"$prefix.users" >/dev/null 2>&1 || true
  fi
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

hostexe="$root/build/win64/bin/qvxhost.exe"
# What the sandbox runs: the host and the add-on (the libraries come with them).
sandbox_targets=(qvxhost varnel)

run_host() {  # run_host ARGS...
  if [ ! -f "$hostexe" ]; then
    echo "dev.sh: the sandbox host application (qvxhost.exe) is not built yet" >&2
    exit 1
  fi
  start_display
  "$root/cmake/wine-run" "$hostexe" "$@"
}

# The usage: the comment at the top of this file.
usage() { sed -n '2,/^set -euo/{/^set -euo/!p;}' "$0" | sed 's/^# \{0,1\}//'; }

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
  build)
    ensure_packages build "$@"
    if [ $# -gt 0 ]; then build "$@"; else build win64 native; fi
    ;;
  test)
    ensure_packages test
    build native win64
    start_display
    # CTEST_PARALLEL_LEVEL, where set, says how many tests run at once.
    jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
    status=0
    ctest --preset native -j "$jobs" || status=1
    ctest --preset win64 -j "$jobs" || status=1
    exit $status
    ;;
  run)
    ensure_packages run
    build_targets win64 "${sandbox_targets[@]}"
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
    ensure_packages host
    [ -f "$hostexe" ] && [ -f "$root/build/win64/bin/varnel.dll" ] || build_targets win64 "${sandbox_targets[@]}"
    # File names in ARGS are the caller's, relative to the caller's folder.
    cd "$caller_dir"
    run_host "$@"
    ;;
  package)
    # varnel-VERSION-win64.zip: the add-on, its class library, the C++ runtime
    # they share and INSTALL.txt (cmake/VarnelPackage.cmake), checked for
    # imports that neither Windows nor the package provides.
    ensure_packages package
    build_targets win64 varnel classlib
    (cd "$root/build/win64" && cpack -B "$root/build/win64/package" >/dev/null) ||
      { echo "dev.sh: cpack failed" >&2; exit 1; }
    zip=$(ls -t "$root"/build/win64/package/varnel-*-win64.zip | head -1)
    unpacked=$(mktemp -d)
    trap 'rm -rf "$unpacked"; stop_all' EXIT
    (cd "$unpacked" && cmake -E tar xf "$zip")
    "$root/cmake/check-imports" --host libqvx.dll "$unpacked"/varnel-*-win64 >/dev/null ||
      { echo "dev.sh: the package lacks a DLL its modules import" >&2; exit 1; }
    echo "dev.sh: made $zip"
    ;;
  fuzz)
    # The fuzzers over the layout loader and the script lexer (fuzz/run.sh).
    ensure_packages fuzz
    "$root/fuzz/run.sh" "$@"
    ;;
  requirements)
    # Each command or file dev.sh may need and its package; with a command
    # name, only what that command needs.
    if [ $# -gt 0 ]; then
      [ -n "$(groups_of "$@")" ] || { echo "dev.sh: requirements: unknown command '$1'" >&2; exit 2; }
      # shellcheck disable=SC2046
      for item in "${requirements[@]}"; do
        [[ " $(groups_of "$@") " == *" ${item%%:*} "* ]] && echo "${item#*:}"
      done
    else
      for item in "${requirements[@]}"; do echo "${item#*:}"; done
    fi
    ;;
  soak)
    # Random, reproducible sessions checked for invariants (soak/soak.py).
    ensure_packages soak
    build_targets win64 "${sandbox_targets[@]}"
    exec python3 "$root/soak/soak.py" "$@"
    ;;
  bench)
    # The portable benchmarks, optimised and without sanitizers; ARGS go to
    # each (e.g. --benchmark_filter=Pop). Then every action of the dialog at
    # 1,000, 10,000 and 100,000 frames, through the real tree-view under Wine.
    ensure_packages bench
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
    ensure_packages docs
    build_targets win64 "${sandbox_targets[@]}"
    exec /usr/bin/python3 "$root/docs/make_pictures.py"
    ;;
  "" | help | -h | --help)
    usage
    ;;
  *)
    echo "dev.sh: unknown command '$cmd'" >&2
    usage >&2
    exit 2
    ;;
esac
