# The add-on's package, made and used as a user would: CPack makes the zip,
# which is unpacked into an empty folder; the sandbox host (qvxhost.exe and
# libqvx.dll, nothing else) is put beside its files; every module's imports
# must be Windows', the package's or the host's (cmake/check-imports); and the
# host loads the add-on with --addon and runs package.qvs, whose output must
# be package.out.
#
# Variables: BUILD (the win64 build), WORK, LAUNCHER, HOST, HOSTLIB, CHECK, SOURCE_DIR, PACKAGE (its folder name)
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/unpacked")
execute_process(COMMAND cpack --config "${BUILD}/CPackConfig.cmake" -B "${WORK}/pack"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()
set(zip "${WORK}/pack/${PACKAGE}.zip")
if(NOT EXISTS "${zip}")
  message(FATAL_ERROR "cpack made no ${PACKAGE}.zip:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${zip}" WORKING_DIRECTORY "${WORK}/unpacked"
                RESULT_VARIABLE status)
set(folder "${WORK}/unpacked/${PACKAGE}")
if(NOT status EQUAL 0 OR NOT IS_DIRECTORY "${folder}")
  message(FATAL_ERROR "${PACKAGE}.zip does not unpack into one folder ${PACKAGE}")
endif()
file(GLOB shipped RELATIVE "${folder}" "${folder}/*")
list(SORT shipped)
message(STATUS "shipped: ${shipped}")
foreach(required varnel.dll classlib.dll INSTALL.txt)
  if(NOT required IN_LIST shipped)
    message(FATAL_ERROR "the package lacks ${required}")
  endif()
endforeach()

execute_process(COMMAND "${CHECK}" --host libqvx.dll "${folder}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a module of the package imports a DLL that is neither Windows' nor in the package")
endif()

file(COPY "${HOST}" "${HOSTLIB}" "${SOURCE_DIR}/package.qvs" DESTINATION "${folder}")
execute_process(COMMAND "${LAUNCHER}" "${folder}/qvxhost.exe" --addon varnel.dll --script package.qvs
                WORKING_DIRECTORY "${folder}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status
                TIMEOUT 150)
string(REPLACE "\r\n" "\n" out "${out}")
file(READ "${SOURCE_DIR}/package.out" expected)
if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
  file(WRITE "${WORK}/actual.out" "${out}")
  execute_process(COMMAND diff -u --label expected --label actual "${SOURCE_DIR}/package.out" "${WORK}/actual.out")
  # What Wine says of the same run: errors of its own (a DLL it cannot load,
  # a process it ends) are silenced in every other run.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEDEBUG=-all,err+all "${LAUNCHER}" "${folder}/qvxhost.exe"
                          --addon varnel.dll --script package.qvs
                  WORKING_DIRECTORY "${folder}" OUTPUT_VARIABLE again ERROR_VARIABLE wine RESULT_VARIABLE again_status
                  TIMEOUT 150)
  message(FATAL_ERROR "the host with the packaged add-on exited with ${status}:\n${err}\n"
                      "Run again with Wine's messages (exit ${again_status}):\n${wine}")
endif()
