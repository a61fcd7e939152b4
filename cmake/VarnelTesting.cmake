# Test helpers shared by every folder.
#
# GoogleTest is built from Debian's sources (/usr/src/googletest) in both builds,
# so the win64 tests use a GoogleTest compiled by the same mingw-w64 compiler.

set(VARNEL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${VARNEL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

if(WIN32)
  # Installed into every executable of ours: prints the exception code and exits
  # non-zero, because Wine's default crash path can end a crashed process with 0.
  add_library(varnel_crashguard OBJECT ${CMAKE_SOURCE_DIR}/cmake/crashguard.cpp)
endif()

# varnel_add_executable(NAME SOURCES... [LIBS libs...])
# An executable of ours: on win64 it carries the crash guard.
function(varnel_add_executable name)
  cmake_parse_arguments(ARG "WIN32_GUI" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_WIN32_GUI)
    add_executable(${name} WIN32 ${ARG_SOURCES})
  else()
    add_executable(${name} ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(WIN32)
    target_link_libraries(${name} PRIVATE varnel_crashguard)
  endif()
endfunction()

# varnel_add_gtest(NAME SOURCES src... [LIBS lib...] [TIMEOUT seconds] [HEADLESS])
# One CTest test per GoogleTest executable. It passes only when the program
# exited with 0 and GoogleTest printed its PASSED line and no FAILED line.
#
# Under Wine every process shares one desktop: the foreground window, the focus,
# the mouse capture and the pointer are global. So win64 tests take the lock
# `varnel_desktop` and run one at a time, unless they open no window (HEADLESS).
function(varnel_add_gtest name)
  cmake_parse_arguments(ARG "HEADLESS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  varnel_add_executable(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  # The emulator (the Wine launcher) is named explicitly: CTest adds it only when
  # the command is the target itself.
  add_test(NAME ${name}
           COMMAND ${CMAKE_SOURCE_DIR}/cmake/gtest-check ${CMAKE_CROSSCOMPILING_EMULATOR}
                   $<TARGET_FILE:${name}> --gtest_color=no)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES
    FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\];Unhandled exception"
    TIMEOUT ${ARG_TIMEOUT})
  if(WIN32 AND NOT ARG_HEADLESS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK varnel_desktop)
  endif()
endfunction()

# The mingw C++ runtime DLLs sit next to the binaries: classlib.dll shares C++
# objects with the modules that use it, so all of them use one runtime. Their
# paths are left in VARNEL_MINGW_RUNTIME_DLLS, for the package.
function(varnel_copy_mingw_runtime)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                  OUTPUT_VARIABLE stdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_seh-1.dll
                  OUTPUT_VARIABLE gcc_s OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                  OUTPUT_VARIABLE winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT EXISTS "${winpthread}")
    set(winpthread /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll)
  endif()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  file(COPY ${stdcxx} ${gcc_s} ${winpthread} DESTINATION ${CMAKE_BINARY_DIR}/bin)
  set(VARNEL_MINGW_RUNTIME_DLLS ${stdcxx} ${gcc_s} ${winpthread} PARENT_SCOPE)
endfunction()
