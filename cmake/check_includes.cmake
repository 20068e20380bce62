# Fails when a file under src/engine/ or src/game/ includes an outside library, a POSIX-only
# header or a header of the layers above (backends, tools, app): those belong to a backend.
# Run at build time by the vesk_include_check target.
#   cmake -DROOT=<source dir> -DSTAMP=<file> -P cmake/check_includes.cmake
set(forbidden
    "SDL[A-Za-z0-9_]*\\.h" "SDL2/" "sqlite3\\.h" "png\\.h" "pngconf\\.h" "zlib\\.h" "zconf\\.h"
    "unistd\\.h" "fcntl\\.h" "pwd\\.h" "dirent\\.h" "dlfcn\\.h" "poll\\.h" "pthread\\.h"
    "spawn\\.h" "signal\\.h" "termios\\.h" "ifaddrs\\.h" "netdb\\.h" "sys/" "net/" "netinet/"
    "arpa/" "emscripten" "android/" "jni\\.h" "windows\\.h"
    # The layers above: the engine and the game never reach into a backend, a tool or main.
    "backends/" "tools/" "app/")
list(JOIN forbidden "|" pattern)
file(GLOB_RECURSE sources "${ROOT}/src/engine/*.h" "${ROOT}/src/engine/*.cpp"
     "${ROOT}/src/game/*.h" "${ROOT}/src/game/*.cpp")
set(bad "")
foreach(src IN LISTS sources)
  file(STRINGS "${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${pattern})")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH rel "${ROOT}" "${src}")
    string(STRIP "${line}" line)
    string(APPEND bad "  ${rel}: ${line}\n")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "engine and game code must reach the platform through src/engine/services/; "
                      "these includes belong in a backend:\n${bad}")
endif()
file(WRITE "${STAMP}" "ok\n")
