# Release packages, made by cpack in a configured build (scripts/package.sh
# calls it): on Linux four Debian packages, one per install component; on
# Windows one zip of the whole install tree per width.
#
#   component            Debian package      holds
#   camdata_Runtime      libcamdata0         libcamdata.so.0 (SONAME) and its file
#   camdata_Development  libcamdata-dev      headers, the .so link, the CMake and
#                                            pkg-config files, the simulated camera
#   camdata_Tools        camdata-tools       the inspector `camdata` (with `serve`)
#   camdata_Python       python3-camdata     the Python module
#
# Every package carries /usr/share/doc/PACKAGE/ with the copyright file (the
# licence), the Debian changelog and the project's CHANGELOG.md from the
# version's own entry down; the dependencies on Debian's libraries are
# computed by dpkg-shlibdeps. libcamdata0 carries a symbols file and the
# ldconfig trigger; the binaries' debugging information goes into -dbgsym
# packages (.ddeb). What CPack cannot write (Multi-Arch: same, and no
# ldconfig call in libcamdata0's maintainer scripts) scripts/package.sh sets
# in the packages it made.

set(CAMDATA_PACKAGE_MAINTAINER "camdata developers <camdata@users.noreply.github.com>"
  CACHE STRING "The Maintainer of the Debian packages")
set(CAMDATA_PACKAGE_RELEASE 1 CACHE STRING "The Debian revision of the packages")
option(CAMDATA_DEBIAN_DOCS "Install the Debian packages' doc folders (share/doc/PACKAGE)" OFF)

set(CPACK_PACKAGE_NAME camdata)
set(CPACK_PACKAGE_VENDOR "The camdata developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)

# The release date is the one CHANGELOG.md gives the version
# ("## 0.2.0 (2026-12-26)"); a version without an entry is not released and
# the packages say "UNRELEASED".
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md camdata_changelog)
string(REPLACE "." "\\." camdata_version_pattern "${PROJECT_VERSION}")
if(camdata_changelog MATCHES "\n## ${camdata_version_pattern} \\(([0-9]+)-([0-9]+)-([0-9]+)\\)")
  set(camdata_release_date "${CMAKE_MATCH_1}-${CMAKE_MATCH_2}-${CMAKE_MATCH_3}")
  set(camdata_distribution unstable)
else()
  string(TIMESTAMP camdata_release_date "%Y-%m-%d" UTC)
  set(camdata_distribution UNRELEASED)
endif()

if(WIN32)
  # camdata-VERSION-win32.zip / -win64.zip: the install tree as it is, with
  # README, CHANGELOG and LICENSE at its top.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(camdata_width win64)
  else()
    set(camdata_width win32)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
                ${PROJECT_SOURCE_DIR}/LICENSE
    DESTINATION . COMPONENT camdata_Development)
  # The toolchain file of the archive's width, for a host cross-built
  # against the unpacked archive with Debian's mingw-w64 (docs/windows.md).
  if(CAMDATA_MINGW_TRIPLE)
    string(REGEX REPLACE "^(i686|x86_64).*" "\\1" camdata_mingw_cpu "${CAMDATA_MINGW_TRIPLE}")
    if(camdata_mingw_cpu STREQUAL "x86_64")
      set(camdata_toolchain toolchain-mingw64.cmake)
    else()
      set(camdata_toolchain toolchain-mingw32.cmake)
    endif()
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/${camdata_toolchain}
                  ${PROJECT_SOURCE_DIR}/cmake/mingw-cross.cmake
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/camdata/cmake COMPONENT camdata_Development)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGE_FILE_NAME camdata-${PROJECT_VERSION}-${camdata_width})
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Camera model data records and emulated PTP device properties")
  include(CPack)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CAMDATA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CAMDATA_PACKAGE_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The files are stripped by CPack's debuginfo step, which moves what it
# strips into PACKAGE-dbgsym_VERSION_ARCH.ddeb (found by the build id).
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps finds libcamdata.so.0 in the build for the packages that
# link it; the dependency on libcamdata0 itself is stated below.
# In a cross build it reads the C and C++ runtimes of the target's
# multiarch packages (libc6:armhf, libstdc++6:armhf; scripts/install-deps.sh
# installs them), never the cross compiler's copies, whose packages
# (libgcc-s1-armhf-cross) no target system has.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(camdata_deb_version "${PROJECT_VERSION}-${CAMDATA_PACKAGE_RELEASE}")

# A cross build (scripts/package.sh makes arm64 and armhf ones) packs for
# its target's Debian architecture, which dpkg-architecture names from the
# GNU triple; it packs the library and its development files, and the tools
# when it built them. python3-camdata is Architecture: all, packed by a
# native build alone.
set(CPACK_COMPONENTS_ALL camdata_Runtime camdata_Development)
if(TARGET camdata_inspector)
  list(APPEND CPACK_COMPONENTS_ALL camdata_Tools)
endif()
if(CMAKE_CROSSCOMPILING)
  execute_process(COMMAND dpkg-architecture -t${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
else()
  list(APPEND CPACK_COMPONENTS_ALL camdata_Python)
endif()

set(CPACK_DEBIAN_CAMDATA_RUNTIME_PACKAGE_NAME libcamdata0)
set(CPACK_DEBIAN_CAMDATA_RUNTIME_PACKAGE_SECTION libs)
# The loader's cache is renewed by dpkg's ldconfig trigger. The symbols
# file names each export with the version that introduced it (a new export
# gets a row with its first version); shlibs serves the tools that read no
# symbols file.
set(camdata_control ${CMAKE_CURRENT_BINARY_DIR}/debian-control)
file(WRITE ${camdata_control}/triggers "activate-noawait ldconfig\n")
file(WRITE ${camdata_control}/shlibs
  "libcamdata ${PROJECT_VERSION_MAJOR} libcamdata${PROJECT_VERSION_MAJOR} (>= 0.1.0)\n")
file(WRITE ${camdata_control}/symbols
"libcamdata.so.${PROJECT_VERSION_MAJOR} libcamdata${PROJECT_VERSION_MAJOR} #MINVER#
* Build-Depends-Package: libcamdata-dev
 QsCamDataRelease@Base 0.1.0
 QsCamDataResetByConnection@Base 0.1.0
 QsCamDataResetByID@Base 0.1.0
 QsCamDataResetByModelName@Base 0.1.0
 QsEnumCamModelID@Base 0.1.0
 QsGetCamData@Base 0.1.0
 ZvEnumCamModelName@Base 0.1.0
 ZvGetDevicePropDesc@Base 0.1.0
 ZvGetDevicePropValue@Base 0.1.0
")
set(CPACK_DEBIAN_CAMDATA_RUNTIME_PACKAGE_CONTROL_EXTRA
  ${camdata_control}/triggers ${camdata_control}/shlibs ${camdata_control}/symbols)
# Each description: the synopsis, then the extended description, which
# CPack indents as the control file has it.
set(CPACK_DEBIAN_CAMDATA_RUNTIME_DESCRIPTION
"camera model data records and emulated PTP device properties
camdata tells a host application for digital still cameras and camcorders
what a camera model can do: camera data records copied from a built-in
catalogue or built from a camera the host reaches itself, and emulated PTP
device properties from per-model tables.
.
This package holds the shared library.")

set(CPACK_DEBIAN_CAMDATA_DEVELOPMENT_PACKAGE_NAME libcamdata-dev)
set(CPACK_DEBIAN_CAMDATA_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_CAMDATA_DEVELOPMENT_PACKAGE_DEPENDS "libcamdata0 (= ${camdata_deb_version})")
set(CPACK_DEBIAN_CAMDATA_DEVELOPMENT_DESCRIPTION
"camera model data records and emulated PTP device properties (development)
camdata tells a host application for digital still cameras and camcorders
what a camera model can do.
.
This package holds the headers, the link to the shared library, the CMake
package and pkg-config files, and the simulated camera (a static library,
its header and sample camera descriptions) for a host's own tests.")

set(CPACK_DEBIAN_CAMDATA_TOOLS_PACKAGE_NAME camdata-tools)
set(CPACK_DEBIAN_CAMDATA_TOOLS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_CAMDATA_TOOLS_PACKAGE_DEPENDS "libcamdata0 (= ${camdata_deb_version})")
set(CPACK_DEBIAN_CAMDATA_TOOLS_DESCRIPTION
"camera model data records and emulated PTP device properties (tools)
camdata tells a host application for digital still cameras and camcorders
what a camera model can do.
.
This package holds the inspector, camdata, which shows what the library
answers, and its test camera, camdata serve: a PTP/IP camera on the network
for a host's tests.")

set(CPACK_DEBIAN_CAMDATA_PYTHON_PACKAGE_NAME python3-camdata)
set(CPACK_DEBIAN_CAMDATA_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_CAMDATA_PYTHON_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_CAMDATA_PYTHON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_CAMDATA_PYTHON_DEBUGINFO_PACKAGE OFF)
# Byte-compiled for every python3 installed, and the compiled files removed
# again, by Debian's own py3compile and py3clean, as dh_python3 does it.
file(WRITE ${camdata_control}/python/postinst
"#!/bin/sh
set -e
if command -v py3compile >/dev/null 2>&1; then
	py3compile -p python3-camdata
fi
")
file(WRITE ${camdata_control}/python/prerm
"#!/bin/sh
set -e
if command -v py3clean >/dev/null 2>&1; then
	py3clean -p python3-camdata
fi
# And what another interpreter run by root compiled there.
rm -rf /usr/lib/python3/dist-packages/camdata/__pycache__
")
set(CPACK_DEBIAN_CAMDATA_PYTHON_PACKAGE_CONTROL_EXTRA
  ${camdata_control}/python/postinst ${camdata_control}/python/prerm)
set(CPACK_DEBIAN_CAMDATA_PYTHON_PACKAGE_DEPENDS
  "python3:any, libcamdata0 (= ${camdata_deb_version})")
set(CPACK_DEBIAN_CAMDATA_PYTHON_DESCRIPTION
"camera model data records and emulated PTP device properties (Python 3)
camdata tells a host application for digital still cameras and camcorders
what a camera model can do.
.
This package holds the Python 3 module camdata, over the shared library.")

if(CAMDATA_DEBIAN_DOCS)
  # share/doc/PACKAGE/: copyright (the licence in Debian's format),
  # changelog.Debian.gz (this packaging's own entry) and changelog.gz (the
  # project's CHANGELOG.md), compressed as Debian does (gzip -9n).
  find_program(CAMDATA_GZIP gzip REQUIRED)
  # The licence's text without its title and copyright line, each line
  # indented and each blank line a " .", as the copyright format has it.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE camdata_license_body)
  string(REGEX REPLACE "^MIT License\n\nCopyright[^\n]*\n\n" "" camdata_license_body
    "${camdata_license_body}")
  string(REGEX REPLACE "\n+$" "" camdata_license_body "${camdata_license_body}")
  string(REPLACE "\n\n" "\n.\n" camdata_license_body "${camdata_license_body}")
  string(REPLACE "\n" "\n " camdata_license_body " ${camdata_license_body}")
  set(camdata_doc_dir ${CMAKE_CURRENT_BINARY_DIR}/debian-doc)
  file(WRITE ${camdata_doc_dir}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: camdata
Upstream-Contact: ${CAMDATA_PACKAGE_MAINTAINER}

Files: *
Copyright: 2026 The camdata developers
License: Expat

License: Expat
${camdata_license_body}
")
  execute_process(COMMAND date -u -R -d "${camdata_release_date} 00:00:00"
    OUTPUT_VARIABLE camdata_rfc2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  file(WRITE ${camdata_doc_dir}/changelog.Debian
"camdata (${camdata_deb_version}) ${camdata_distribution}; urgency=medium

  * camdata ${PROJECT_VERSION}; what changed is in changelog.gz.

 -- ${CAMDATA_PACKAGE_MAINTAINER}  ${camdata_rfc2822}
")
  # CHANGELOG.md from the version's own entry down; a version without one
  # (a build between releases) from the first entry, Unreleased.
  string(FIND "${camdata_changelog}" "\n## ${PROJECT_VERSION} (" camdata_entry)
  if(camdata_entry EQUAL -1)
    string(FIND "${camdata_changelog}" "\n## " camdata_entry)
  endif()
  math(EXPR camdata_entry "${camdata_entry} + 1")
  string(SUBSTRING "${camdata_changelog}" ${camdata_entry} -1 camdata_changelog_entries)
  file(WRITE ${camdata_doc_dir}/changelog "${camdata_changelog_entries}")
  foreach(log changelog.Debian changelog)
    execute_process(COMMAND ${CAMDATA_GZIP} -9nf ${camdata_doc_dir}/${log} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  foreach(component Runtime Development Tools Python)
    string(TOUPPER ${component} upper)
    set(package ${CPACK_DEBIAN_CAMDATA_${upper}_PACKAGE_NAME})
    install(FILES ${camdata_doc_dir}/copyright ${camdata_doc_dir}/changelog.Debian.gz
                  ${camdata_doc_dir}/changelog.gz
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
      PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
      COMPONENT camdata_${component})
  endforeach()
endif()

include(CPack)
