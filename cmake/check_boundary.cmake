# Fails when one engine or game source reaches past the service interfaces, read from the
# compiler's own include tree (g++ -H) rather than from the #include lines: a relative path,
# a macro or a header that includes another are all seen as the preprocessor resolves them.
#
#   cmake -DCXX=<compiler> -DROOT=<source dir> -DSRC=<file> -DROLE=engine|game
#         -DSTAMP=<file> [-DDEPFILE=<file>] -P cmake/check_boundary.cmake
#
# Refused anywhere in the tree: a header of the layers above (src/backends/, src/tools/,
# src/app/; for the engine, src/game/ too) and the platform's libraries (SDL, SQLite, libpng,
# zlib, emscripten). Refused where one of our own files includes it: a POSIX or other
# platform header (the standard library's own headers may use them underneath).
cmake_minimum_required(VERSION 3.25)
set(above "${ROOT}/src/backends/" "${ROOT}/src/tools/" "${ROOT}/src/app/")
if(ROLE STREQUAL "engine")
  list(APPEND above "${ROOT}/src/game/")
endif()
set(library_re "/SDL2?/|/SDL[A-Za-z0-9_]*\\.h$|/sqlite3\\.h$|/png\\.h$|/pngconf\\.h$|/zlib\\.h$|/zconf\\.h$|emscripten")
set(platform_re "^/usr/(local/)?include/([a-z0-9_]+-linux-gnu/)?(unistd|fcntl|pwd|dirent|dlfcn|poll|pthread|spawn|signal|termios|ifaddrs|netdb|windows|jni)\\.h$|^/usr/(local/)?include/([a-z0-9_]+-linux-gnu/)?(sys|net|netinet|arpa|android)/")

set(args -std=c++20 -I${ROOT}/src -E -H -o /dev/null)
if(DEPFILE)
  list(APPEND args -MD -MF ${DEPFILE} -MT ${STAMP})
endif()
execute_process(COMMAND ${CXX} ${args} ${SRC} WORKING_DIRECTORY ${ROOT}
                RESULT_VARIABLE failed ERROR_VARIABLE tree OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "${SRC}: the preprocessor failed:\n${tree}")
endif()

file(RELATIVE_PATH shown "${ROOT}" "${SRC}")
string(REPLACE "\n" ";" lines "${tree}")
set(stack "${SRC}")  # stack[d] is the file at depth d; the source itself is depth 0
set(bad "")
set(skip_below 0)  # inside a refused header's own tree: said once, at its top
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^(\\.+) (.+)$")
    continue()
  endif()
  string(LENGTH "${CMAKE_MATCH_1}" depth)
  set(header "${CMAKE_MATCH_2}")
  if(skip_below GREATER 0 AND depth GREATER skip_below)
    continue()
  endif()
  set(skip_below 0)
  if(NOT IS_ABSOLUTE "${header}")
    set(header "${ROOT}/${header}")
  endif()
  cmake_path(NORMAL_PATH header)
  math(EXPR parent_depth "${depth} - 1")
  list(GET stack ${parent_depth} parent)
  # Keep the stack at this depth.
  list(SUBLIST stack 0 ${depth} stack)
  list(APPEND stack "${header}")
  set(why "")
  foreach(dir IN LISTS above)
    string(FIND "${header}" "${dir}" at)
    if(at EQUAL 0)
      set(why "a header of the layers above")
    endif()
  endforeach()
  if(NOT why AND header MATCHES "${library_re}")
    set(why "a platform library's header")
  endif()
  string(FIND "${parent}" "${ROOT}/src/" ours)
  if(parent STREQUAL SRC)
    set(ours 0)
  endif()
  if(NOT why AND ours EQUAL 0 AND header MATCHES "${platform_re}")
    set(why "a platform header")
  endif()
  if(why)
    set(skip_below ${depth})
    set(from "${parent}")
    string(FIND "${parent}" "${ROOT}/" inside)
    if(inside EQUAL 0)
      file(RELATIVE_PATH from "${ROOT}" "${parent}")
    endif()
    string(APPEND bad "  ${shown}: ${why}, ${header}, included by ${from}\n")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "engine and game code reach the platform only through "
                      "src/engine/services/; these belong in a backend:\n${bad}")
endif()
file(WRITE "${STAMP}" "ok\n")
