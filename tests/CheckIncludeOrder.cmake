# The rooms of src/ in layers (run by ctest as include_order):
#   cmake -DSOURCE_DIR=<repo> -DROOMS=<room,room,...> -P CheckIncludeOrder.cmake
# ROOMS is the build's order, bottom to top. The README's Layout must list the
# same order, every folder of src/ must be in it, and no #include "room/..." in
# src/ may name a room above the including file's own. A file's room is the
# longest room that its path starts with (game/scenes/ before game/). A circle
# between rooms needs at least one such include, so none can hide.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" rooms "${ROOMS}")
set(problems "")

# The room of a path below src/ and its place in the order (-1: none).
function(room_of path out_room out_level)
  set(best "")
  set(best_level -1)
  set(level 0)
  foreach(room IN LISTS rooms)
    string(LENGTH "${room}" length)
    string(LENGTH "${best}" best_length)
    if(path MATCHES "^${room}/" AND length GREATER best_length)
      set(best "${room}")
      set(best_level ${level})
    endif()
    math(EXPR level "${level} + 1")
  endforeach()
  set(${out_room} "${best}" PARENT_SCOPE)
  set(${out_level} ${best_level} PARENT_SCOPE)
endfunction()

# The written order: the first lines of the README's Layout, up to a blank line.
file(STRINGS "${SOURCE_DIR}/README.md" readme)
set(in_layout FALSE)
set(written "")
foreach(line IN LISTS readme)
  if(line MATCHES "^## ")
    if(in_layout)
      break()
    endif()
    if(line STREQUAL "## Layout")
      set(in_layout TRUE)
    endif()
    continue()
  endif()
  if(in_layout)
    if(line STREQUAL "" AND written)
      break()
    endif()
    string(REGEX MATCHALL "`[a-z/]+/`" names "${line}")
    foreach(name IN LISTS names)
      string(REGEX REPLACE "`([a-z/]+)/`" "\\1" name "${name}")
      list(APPEND written ${name})
    endforeach()
  endif()
endforeach()
if(NOT written STREQUAL rooms)
  string(APPEND problems "README Layout lists the rooms as '${written}', the build as '${rooms}'\n")
endif()

# Every folder of src/ is a room of the order.
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE_DIR}/src/${entry}" AND NOT entry IN_LIST rooms)
    string(APPEND problems "src/${entry}/ is in no place of the order\n")
  endif()
endforeach()

# Every quoted include that names a room must name the file's own room or one below.
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/src"
     "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.def")
set(count 0)
foreach(source IN LISTS sources)
  room_of("${source}" room level)
  if(level EQUAL -1)
    continue() # reported above
  endif()
  file(STRINGS "${SOURCE_DIR}/src/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    math(EXPR count "${count} + 1")
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" target "${line}")
    if(NOT target MATCHES "/")
      continue() # a file beside it
    endif()
    room_of("${target}" target_room target_level)
    if(target_level GREATER level)
      string(APPEND problems "src/${source}: #include \"${target}\" reaches up from ${room}/ to ${target_room}/\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Rooms out of order (bottom to top: ${rooms}):\n${problems}")
endif()
list(LENGTH sources files)
message(STATUS "${files} files of src/, ${count} include lines: every room uses only the rooms below it")
