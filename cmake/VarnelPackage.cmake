# The version of every binary, and the add-on's package.
#
# The project's one version number (project(VERSION) in the top CMakeLists.txt)
# goes into a version resource of each module, and into the add-on's
# registration (addon/). `cmake --install` and CPack install the add-on alone:
# varnel.dll, classlib.dll, the mingw C++ runtime DLLs they import (they share
# C++ objects and exceptions, so they share one runtime rather than each
# linking its own) and INSTALL.txt. `./dev.sh package` makes
# varnel-VERSION-win64.zip from that with CPack.

# varnel_add_version_resource(TARGET DESCRIPTION): the target's VERSIONINFO.
function(varnel_add_version_resource target description)
  get_target_property(type ${target} TYPE)
  get_target_property(prefix ${target} PREFIX)
  get_target_property(output ${target} OUTPUT_NAME)
  if(NOT output)
    set(output ${target})
  endif()
  if(NOT prefix)
    set(prefix "")
  endif()
  if(type STREQUAL "EXECUTABLE")
    set(VARNEL_RC_TYPE VFT_APP)
    set(VARNEL_RC_FILE "${output}.exe")
  else()
    set(VARNEL_RC_TYPE VFT_DLL)
    set(VARNEL_RC_FILE "${prefix}${output}.dll")
  endif()
  set(VARNEL_RC_NAME ${output})
  set(VARNEL_RC_DESCRIPTION "${description}")
  set(rc ${CMAKE_BINARY_DIR}/version/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

varnel_add_version_resource(varnel "Varnel, a frame manager add-on for Quorvix")
varnel_add_version_resource(classlib "Varnel's class library over Win32")
varnel_add_version_resource(qvx "The sandbox Quorvix host's library")
varnel_add_version_resource(qvxhost "The sandbox Quorvix host")

# Installing builds nothing by itself: build the add-on first (./dev.sh package
# does), so that packaging does not build every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
configure_file(${CMAKE_SOURCE_DIR}/cmake/INSTALL.txt.in ${CMAKE_BINARY_DIR}/package/INSTALL.txt @ONLY)
# The modules without their import libraries; the package strips them.
install(TARGETS varnel classlib RUNTIME DESTINATION . ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)
install(FILES ${VARNEL_MINGW_RUNTIME_DLLS} ${CMAKE_BINARY_DIR}/package/INSTALL.txt DESTINATION .)
# Debian's runtime DLLs carry their debugging information (libstdc++-6.dll is
# 24 MB with it, 4 MB without); a stripped install strips them too.
foreach(dll IN LISTS VARNEL_MINGW_RUNTIME_DLLS)
  get_filename_component(name ${dll} NAME)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${name}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME varnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME varnel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Varnel, a frame manager add-on for Quorvix")
# The archive holds one folder, varnel-VERSION-win64, with the files.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
