# cmake -DOBJDUMP=i686-w64-mingw32-objdump -DNM=i686-w64-mingw32-nm -DLIBRARY=camdata.dll
#       -DIMPORT_LIBRARY=libcamdata.dll.a -P check_windows_exports.cmake
# The export table holds ordinals 1 to 9 with the nine undecorated names and
# nothing else, as lib/module/abi/exports.txt keeps them; a 32-bit import
# library names each with the argument bytes kept there (_Name@N); the DLL
# imports system DLLs only (no runtime DLLs), and a 32-bit DLL lets the
# system accept its own frame-based handler.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/exports.cmake)

execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY}
  OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${headers}")

# objdump prints the export address table as "[   i] +base[   n] RVA" and
# the name table as "[   i] Name", i counted from 0 in the address table.
set(base "")
set(ordinals "")
set(exports "")
set(imports "")
set(section "")
foreach(line IN LISTS lines)
  if(line MATCHES "^Export Address Table -- Ordinal Base ([0-9]+)")
    set(base "${CMAKE_MATCH_1}")
    set(section addresses)
  elseif(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(section names)
  elseif(line MATCHES "DLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    list(APPEND imports "${dll}")
  elseif(section STREQUAL "addresses" AND line MATCHES "^\t\\[ *[0-9]+\\] \\+base\\[ *([0-9]+)\\]")
    list(APPEND ordinals "${CMAKE_MATCH_1}")
  elseif(section STREQUAL "names" AND line MATCHES "^\t\\[ *([0-9]+)\\] (.+)$")
    math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
    list(APPEND exports "${ordinal} ${CMAKE_MATCH_2}")
  elseif(NOT line MATCHES "^\t")
    set(section "")
  endif()
endforeach()

list(SORT exports COMPARE NATURAL)
set(expected ${CAMDATA_EXPORTS})
list(SORT expected COMPARE NATURAL)
if(NOT exports STREQUAL expected)
  message(FATAL_ERROR "exports of ${LIBRARY} (ordinal name):\n  ${exports}\nexpected exactly:\n  ${expected}")
endif()
if(NOT ordinals STREQUAL "1;2;3;4;5;6;7;8;9")
  message(FATAL_ERROR "export address table of ${LIBRARY} holds ordinals ${ordinals}, not 1 to 9")
endif()

# 32-bit __stdcall: the import library's names carry the argument bytes,
# which change with the argument list.
if(headers MATCHES "\nMagic[\t ]+010b" AND IMPORT_LIBRARY)
  execute_process(COMMAND ${NM} ${IMPORT_LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} could not read ${IMPORT_LIBRARY}")
  endif()
  string(REGEX MATCHALL "__imp__[A-Za-z]+@[0-9]+" decorated "${symbols}")
  string(REPLACE "__imp__" "" decorated "${decorated}")
  list(SORT decorated)
  set(expected_decorated ${CAMDATA_EXPORT_DECORATED})
  list(SORT expected_decorated)
  if(NOT decorated STREQUAL expected_decorated)
    message(FATAL_ERROR "imports named by ${IMPORT_LIBRARY}:\n  ${decorated}\n"
                        "lib/module/abi/exports.txt keeps:\n  ${expected_decorated}")
  endif()
endif()

# The system's own DLLs; libstdc++-6.dll, libgcc_s_*.dll or
# libwinpthread-1.dll here would mean a runtime that was not linked in.
set(system_dlls kernel32.dll msvcrt.dll ntdll.dll user32.dll advapi32.dll)
if(NOT imports)
  message(FATAL_ERROR "${LIBRARY} shows no import table")
endif()
foreach(dll IN LISTS imports)
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "${LIBRARY} imports ${dll}, which is not a system DLL (imports: ${imports})")
  endif()
endforeach()
message(STATUS "${LIBRARY}: ordinals 1 to 9, nine names; imports ${imports}")

# 32-bit: the library's frame-based handler around calls into the host
# (camdata/host_call_guard_win32_x86.cpp) is accepted by the system only
# while the image neither says it has no handlers (NO_SEH) nor carries a
# SafeSEH table (a load configuration) that would have to list it.
if(headers MATCHES "\nMagic[\t ]+010b")
  if(headers MATCHES "\nDllCharacteristics[^\n]*\n(\t+[A-Z_]+\n)*\t+NO_SEH\n")
    message(FATAL_ERROR "${LIBRARY} is marked NO_SEH: its frame-based handler would be refused")
  endif()
  if(NOT headers MATCHES "Entry a 00000000 00000000 Load Configuration Directory")
    message(FATAL_ERROR "${LIBRARY} has a load configuration: its SafeSEH table must list the "
                        "frame-based handler, which this check does not read")
  endif()
endif()
