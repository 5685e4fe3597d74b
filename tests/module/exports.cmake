# The library's whole export table as lib/module/abi/exports.txt keeps it:
# CAMDATA_EXPORTS holds "ordinal name" of each of the nine functions,
# CAMDATA_EXPORT_DECORATED "name@N" (N the 32-bit argument bytes). Shared by
# the export checks of both platforms.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../../lib/module/abi/exports.txt camdata_export_rows
  REGEX "^[0-9]")
set(CAMDATA_EXPORTS "")
set(CAMDATA_EXPORT_DECORATED "")
foreach(row IN LISTS camdata_export_rows)
  if(NOT row MATCHES "^([0-9]+) +([A-Za-z]+) +([0-9]+)$")
    message(FATAL_ERROR "lib/module/abi/exports.txt: a row that is not \"ordinal name bytes\": ${row}")
  endif()
  list(APPEND CAMDATA_EXPORTS "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  list(APPEND CAMDATA_EXPORT_DECORATED "${CMAKE_MATCH_2}@${CMAKE_MATCH_3}")
endforeach()
