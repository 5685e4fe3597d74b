# nlohmann-json (Debian's nlohmann-json3-dev, header-only): the inspector's
# JSON documents and the tests' reading of them, as the interface target
# camdata_nlohmann_json. Its headers are reached through a folder of their
# own in the build tree, so that a cross build never puts the build
# machine's /usr/include before the target's own headers.
if(TARGET camdata_nlohmann_json)
  return()
endif()
find_path(CAMDATA_NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp
  PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
  DOC "The folder that holds nlohmann/json.hpp")
if(NOT CAMDATA_NLOHMANN_JSON_INCLUDE_DIR)
  message(FATAL_ERROR "camdata: the inspector needs nlohmann-json (Debian's nlohmann-json3-dev; "
    "scripts/install-deps.sh installs it), or -DCAMDATA_BUILD_TOOLS=OFF")
endif()
set(camdata_nlohmann_json_dir ${PROJECT_BINARY_DIR}/nlohmann_json)
file(MAKE_DIRECTORY ${camdata_nlohmann_json_dir})
file(CREATE_LINK ${CAMDATA_NLOHMANN_JSON_INCLUDE_DIR}/nlohmann ${camdata_nlohmann_json_dir}/nlohmann
  SYMBOLIC)
add_library(camdata_nlohmann_json INTERFACE)
target_include_directories(camdata_nlohmann_json SYSTEM INTERFACE ${camdata_nlohmann_json_dir})
