# Fails when docs/user-guide.md names a picture (images/NAME.png) that the
# picture script does not make (with `screenshot "NAME.png"`, or a menu's
# `tree rclick PATH picture "NAME.png"`), or that is not in docs/images.
# Variables: GUIDE, SCRIPT, IMAGES.
foreach(file IN ITEMS "${GUIDE}" "${SCRIPT}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "missing: ${file}")
  endif()
endforeach()

file(READ "${GUIDE}" guide)
string(REGEX MATCHALL "images/[^)\" ]+" named "${guide}")
list(REMOVE_DUPLICATES named)

# Picture-making lines, not comments.
file(STRINGS "${SCRIPT}" shots REGEX "^[ \t]*(screenshot|tree[ \t].*[ \t]picture)[ \t]+\"[^\"]+\\.png\"[ \t]*$")
set(made "")
foreach(line IN LISTS shots)
  string(REGEX REPLACE "^.*\"([^\"]+\\.png)\"[ \t]*$" "\\1" name "${line}")
  list(APPEND made "${name}")
endforeach()

set(problems "")
foreach(reference IN LISTS named)
  string(REGEX REPLACE "^images/" "" name "${reference}")
  list(FIND made "${name}" index)
  if(index EQUAL -1)
    string(APPEND problems "\n  ${reference}: docs/pictures.qvs makes no picture ${name}")
  elseif(NOT EXISTS "${IMAGES}/${name}")
    string(APPEND problems "\n  ${reference}: not in docs/images (run ./dev.sh docs)")
  endif()
endforeach()
if(NOT named)
  string(APPEND problems "\n  the guide names no picture at all")
endif()
if(problems)
  message(FATAL_ERROR "user-guide.md names pictures that are not made:${problems}")
endif()
list(LENGTH named count)
message(STATUS "user-guide.md: ${count} pictures, all made by docs/pictures.qvs")
