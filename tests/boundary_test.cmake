# The boundary check on planted holes: each must fail naming its file and why; the clean
# file passes.
#   cmake -DCXX=<compiler> -DROOT=<source dir> -DOUT=<scratch dir> -P tests/boundary_test.cmake
cmake_minimum_required(VERSION 3.25)
set(dir "${ROOT}/tests/data/boundary")
set(cases
    "relative_path|engine|a header of the layers above"
    "through_hpp|game|a platform library's header"
    "through_macro|engine|a platform library's header"
    "engine_uses_game|engine|a header of the layers above"
    "posix|game|a platform header"
    "clean|engine|")
set(failures "")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 role)
  list(LENGTH parts n)
  set(want "")
  if(n GREATER 2)
    list(GET parts 2 want)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DCXX=${CXX} -DROOT=${ROOT} -DSRC=${dir}/${name}.cpp -DROLE=${role}
            -DSTAMP=${OUT}/boundary_${name}.stamp -P
            ${ROOT}/cmake/check_boundary.cmake
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(want STREQUAL "")
    if(NOT code EQUAL 0)
      string(APPEND failures "${name}: should pass, said:\n${out}\n")
    endif()
  elseif(code EQUAL 0)
    string(APPEND failures "${name}: passed, should fail with \"${want}\"\n")
  elseif(NOT out MATCHES "tests/data/boundary/${name}\\.cpp: ${want}")
    string(APPEND failures "${name}: failed without naming the file and \"${want}\":\n${out}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
