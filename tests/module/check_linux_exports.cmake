# cmake -DNM=nm -DLIBRARY=libcamdata.so -P check_linux_exports.cmake
# The dynamic symbol table defines the nine functions and nothing else.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/exports.cmake)

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE table RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()

# Lines read "ADDRESS TYPE NAME"; keep the names.
string(REGEX MATCHALL "[^\n]+" lines "${table}")
set(found "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] (.+)$")
    list(APPEND found "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT found)

set(expected "")
foreach(row IN LISTS CAMDATA_EXPORTS)
  string(REGEX REPLACE "^[0-9]+ " "" name "${row}")
  list(APPEND expected "${name}")
endforeach()
list(SORT expected)

if(NOT found STREQUAL expected)
  message(FATAL_ERROR "dynamic symbols of ${LIBRARY}:\n  ${found}\nexpected exactly:\n  ${expected}")
endif()
message(STATUS "${LIBRARY}: exactly the nine functions are exported")
