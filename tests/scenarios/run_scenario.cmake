# Runs one scenario script through the sandbox host and compares what it did
# with what was expected:
#   NAME.qvs     the script; a first line "# args: ..." gives extra host arguments
#   NAME.out     the expected standard output (exactly)
#   NAME.status  the expected exit status (0 when there is no such file)
#   NAME.err     the expected standard error (empty when there is no such file)
# The script runs in a fresh folder of its own, where the files of fixtures/
# that it names (in its text or its arguments) are copied first, so that
# messages name files relative to it.
#
# Variables: LAUNCHER, HOST, SOURCE_DIR, WORK_DIR, NAME, ARGS (a ;-list)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(READ "${SOURCE_DIR}/${NAME}.qvs" script)
file(GLOB fixtures "${SOURCE_DIR}/fixtures/*")
foreach(fixture IN LISTS fixtures)
  get_filename_component(fixture_name "${fixture}" NAME)
  string(FIND "${script}" "${fixture_name}" at)
  if(NOT at EQUAL -1)
    file(COPY "${fixture}" DESTINATION "${WORK_DIR}")
  endif()
endforeach()
file(COPY "${SOURCE_DIR}/${NAME}.qvs" DESTINATION "${WORK_DIR}")

execute_process(
  COMMAND "${LAUNCHER}" "${HOST}" ${ARGS} --script "${NAME}.qvs"
  WORKING_DIRECTORY "${WORK_DIR}"
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status
  TIMEOUT 150)

set(expected_status 0)
if(EXISTS "${SOURCE_DIR}/${NAME}.status")
  file(STRINGS "${SOURCE_DIR}/${NAME}.status" expected_status LIMIT_COUNT 1)
endif()
file(READ "${SOURCE_DIR}/${NAME}.out" expected_out)
set(expected_err "")
if(EXISTS "${SOURCE_DIR}/${NAME}.err")
  file(READ "${SOURCE_DIR}/${NAME}.err" expected_err)
endif()
# Windows' console runtime may end lines with CR LF.
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")
# When the launcher starts an Xvfb of its own for this one run and stops it at
# the end, Wine's desktop process (which inherited this error stream) reports
# the lost X connection. That line is the launcher's, not the host's.
string(REGEX REPLACE "X connection to [^\n]* broken [(]explicit kill or server shutdown[)][.]\n?" "" err "${err}")

set(failed FALSE)
file(WRITE "${WORK_DIR}/actual.out" "${out}")
file(WRITE "${WORK_DIR}/actual.err" "${err}")
if(NOT out STREQUAL expected_out)
  set(failed TRUE)
  message("standard output differs from ${NAME}.out (- expected, + actual):")
  execute_process(COMMAND diff -u --label expected --label actual "${SOURCE_DIR}/${NAME}.out" "${WORK_DIR}/actual.out")
endif()
if(NOT err STREQUAL expected_err)
  set(failed TRUE)
  message("standard error differs from what was expected (- expected, + actual):")
  file(WRITE "${WORK_DIR}/expected.err" "${expected_err}")
  execute_process(COMMAND diff -u --label expected --label actual "${WORK_DIR}/expected.err" "${WORK_DIR}/actual.err")
endif()
if(NOT status STREQUAL expected_status)
  set(failed TRUE)
  message("exit status ${status}, expected ${expected_status}")
endif()
if(failed)
  message(FATAL_ERROR "scenario ${NAME} failed")
endif()
