# cmake -DROOT=SOURCE-DIR -P links_resolve.cmake: every relative link of the
# README, of docs/ and of the folders' READMEs names a file or folder that
# exists, and every page of docs/ is linked from the README. Prints each
# link that does not resolve, with the file it is in, and fails if any.
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=SOURCE-DIR -P links_resolve.cmake")
endif()
file(GLOB pages RELATIVE ${ROOT} ${ROOT}/docs/*.md)
# The folders' READMEs, two levels deep at most (sim/, lib/data/), not
# those of build folders.
file(GLOB readmes RELATIVE ${ROOT} ${ROOT}/*/README.md ${ROOT}/*/*/README.md)
list(FILTER readmes EXCLUDE REGEX "^build")
set(broken "")
foreach(page IN ITEMS README.md ${pages} ${readmes})
  file(READ ${ROOT}/${page} text)
  # Square brackets would hold list separators together: out of the way.
  string(REPLACE "[" "<" text "${text}")
  string(REPLACE "]" ">" text "${text}")
  string(REPLACE ";" "," text "${text}")
  get_filename_component(folder ${ROOT}/${page} DIRECTORY)
  # [text](target), now <text>(target): the targets without a scheme,
  # without their #anchor.
  string(REGEX MATCHALL ">\\([^)# ]+[)#]" links "${text}")
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^>\\(([^)#]+)[)#]$" "\\1" target "${link}")
    if(target MATCHES "^[a-z]+:")
      continue()
    endif()
    if(NOT EXISTS ${folder}/${target})
      string(APPEND broken "  ${page}: ${target}\n")
    endif()
  endforeach()
endforeach()
file(READ ${ROOT}/README.md readme)
foreach(page IN LISTS pages)
  string(FIND "${readme}" "](${page})" at)
  if(at LESS 0)
    string(APPEND broken "  README.md does not link ${page}\n")
  endif()
endforeach()
if(broken)
  message(FATAL_ERROR "links that do not resolve:\n${broken}")
endif()
list(LENGTH pages count)
message(STATUS "README.md, ${count} pages of docs/ and their links resolve")
