# Warnings are errors, for every target of the project.
function(camdata_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wshadow
    -Wconversion -Wsign-conversion -Wcast-align -Wold-style-cast $<$<COMPILE_LANGUAGE:C>:-Wno-old-style-cast>)
endfunction()
