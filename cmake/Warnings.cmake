# The warnings every target of the project is built with. They are errors
# only when CAMDATA_WARNINGS_AS_ERRORS is on: the project's own scripts and
# CI turn it on, so that no warning lands; anyone else (a packager, a host
# that adds this tree as a subproject, a newer compiler with new warnings)
# gets them as warnings and a build that finishes.
option(CAMDATA_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

function(camdata_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wconversion -Wsign-conversion -Wcast-align $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>
    $<$<BOOL:${CAMDATA_WARNINGS_AS_ERRORS}>:-Werror>)
endfunction()
