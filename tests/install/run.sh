#!/usr/bin/env bash
# tests/install/run.sh BUILD-DIR [TREE]: installs a build of camdata into a
# fresh temporary prefix with `cmake --install` (or takes TREE, an install
# tree of that build unpacked from a release archive), checks what it holds,
# then builds
# the host project of tests/install/host/ against it twice, once with
# find_package(camdata) and once with pkg-config, runs both and requires
# the same output of each.
#
# A native build: the hosts run directly; the library's SONAME, the
# installed inspector and the installed Python package are checked too.
# A Windows cross build (cmake/toolchain-mingw32.cmake or
# toolchain-mingw64.cmake): the install tree must hold camdata.dll of the
# build's width with its version resource, libcamdata.dll.a, camdata.lib
# (short import format), camdata.def (the 64-bit one without argument
# sizes) and the headers; the hosts are
# then built with the build's own toolchain file and run under Wine in the
# build's Wine prefix (set up by scripts/wine-prefix.sh), and a host of the
# other width must not find the package. Without Wine or that prefix the
# hosts are built but not run.
#
# The temporary folder is removed at the end; CAMDATA_KEEP_INSTALL=1 keeps
# it and prints where it is.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:?usage: run.sh BUILD-DIR [TREE]}" && pwd)
tree=${2:+$(cd "$2" && pwd)}
cache=$build/CMakeCache.txt
[ -f "$cache" ] || { echo "run.sh: $build is not a configured build" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/camdata-install.XXXXXX")
if [ "${CAMDATA_KEEP_INSTALL:-0}" = 1 ]; then
    trap 'echo "install test: kept $work"' EXIT
else
    trap 'rm -rf "$work"' EXIT
fi
prefix=${tree:-$work/prefix}

fail() {
    echo "install test: FAILED: $*" >&2
    exit 1
}

cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$cache"
}

# build_compiler LANG: the compiler that built the library (C or CXX), from
# the build's own records.
build_compiler() {
    sed -n "s/^set(CMAKE_$1_COMPILER \"\\(.*\\)\")$/\\1/p" "$build"/CMakeFiles/*/CMake"$1"Compiler.cmake |
        head -n 1
}

version=$(cache_value CMAKE_PROJECT_VERSION)
libdir=$(cache_value CMAKE_INSTALL_LIBDIR)
bindir=$(cache_value CMAKE_INSTALL_BINDIR)
includedir=$(cache_value CMAKE_INSTALL_INCLUDEDIR)
pythondir=$(cache_value CAMDATA_INSTALL_PYTHONDIR)
python=$(cache_value CAMDATA_PYTHON)
source_dir=$(cache_value CMAKE_HOME_DIRECTORY)
if grep -qs 'CMAKE_SYSTEM_NAME "Windows"' "$build"/CMakeFiles/*/CMakeSystem.cmake; then
    windows=1
    toolchain=$(cache_value CMAKE_TOOLCHAIN_FILE)
    wine_arch=$(cache_value CAMDATA_WINEARCH)
    wine_arch=${wine_arch:-win32}
    wine=$(cache_value CAMDATA_WINE)
    wine=${wine:-wine}
else
    windows=0
fi
has_sim=0
[ -f "$source_dir/sim/CMakeLists.txt" ] && has_sim=1
has_inspector=0
[ "$(cache_value CAMDATA_BUILD_TOOLS)" = ON ] && has_inspector=1
cc=$(build_compiler C)
cxx=$(build_compiler CXX)

# ---- The install tree -------------------------------------------------------
if [ -z "$tree" ]; then
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
        { cat "$work/install.log" >&2; fail "cmake --install"; }
else
    echo "install test: the tree $tree"
fi

expected=(
    "$includedir/camdata/camdata.h"
    "$includedir/camdata/names.h"
    "$includedir/camdata/result_name.h"
    "$libdir/cmake/camdata/camdataConfig.cmake"
    "$libdir/cmake/camdata/camdataConfigVersion.cmake"
    "$libdir/cmake/camdata/camdataTargets.cmake"
    "$libdir/pkgconfig/camdata.pc"
    "$pythondir/camdata/__init__.py"
    "$pythondir/camdata/_installed.py"
)
if [ "$windows" = 1 ]; then
    expected+=("$bindir/camdata.dll" "$libdir/libcamdata.dll.a" "$libdir/camdata.lib"
               "$libdir/camdata.def")
    [ "$has_inspector" = 1 ] && expected+=("$bindir/camdata.exe")
else
    expected+=("$libdir/libcamdata.so" "$libdir/libcamdata.so.${version%%.*}")
    [ "$has_inspector" = 1 ] && expected+=("$bindir/camdata")
fi
if [ "$has_sim" = 1 ]; then
    expected+=("$includedir/camdata/sim.h" "$libdir/libcamdata_sim.a"
               "$libdir/pkgconfig/camdata-sim.pc" "share/camdata/samples/model_k40.camera")
fi
for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || fail "the install tree has no $file"
done

# def_exports FILE: "NAME ORDINAL" of each export of a module-definition
# file, without the argument sizes of 32-bit __stdcall names.
def_exports() {
    sed -n 's/^ *\([A-Za-z]*\)\(@[0-9]*\)\{0,1\} *@\([0-9]*\)$/\1 \3/p' "$1"
}

if [ "$windows" = 1 ]; then
    installed_def=$prefix/$libdir/camdata.def
    architecture=$("$(cache_value CMAKE_OBJDUMP)" -f "$prefix/$bindir/camdata.dll" | sed -n 's/^architecture: \([^,]*\),.*/\1/p')
    if [ "$wine_arch" = win64 ]; then
        [ "$architecture" = i386:x86-64 ] || fail "camdata.dll is built for '$architecture', not x86-64"
        [ "$(def_exports "$installed_def")" = "$(def_exports "$source_dir/lib/module/camdata.def")" ] ||
            fail "the installed camdata.def does not export what lib/module/camdata.def does"
        ! grep -q '[A-Za-z]@[0-9]' "$installed_def" ||
            fail "the installed 64-bit camdata.def names decorated functions"
        strings -el "$prefix/$bindir/camdata.dll" | grep -A1 -x FileDescription | grep -q '(64-bit)$' ||
            fail "camdata.dll's version resource does not say 64-bit"
    else
        [ "$architecture" = i386 ] || fail "camdata.dll is built for '$architecture', not i386"
        cmp -s "$source_dir/lib/module/camdata.def" "$installed_def" ||
            fail "the installed camdata.def differs from lib/module/camdata.def"
    fi
    echo "install test: camdata.dll for $architecture, camdata.def with $(def_exports "$installed_def" | wc -l) exports"
    # The version resource: its strings are UTF-16, FileVersion followed by
    # the project's version.
    strings -el "$prefix/$bindir/camdata.dll" | grep -qx VS_VERSION_INFO ||
        fail "camdata.dll has no version resource"
    strings -el "$prefix/$bindir/camdata.dll" | grep -A1 -x FileVersion | grep -qx "$version" ||
        fail "camdata.dll's version resource does not say FileVersion $version"
    echo "install test: camdata.dll carries FileVersion $version"
    # camdata.lib: one short import member per export (what lld-link and
    # link.exe take with /SAFESEH), beside the import descriptors.
    imports=$(llvm-readobj "$prefix/$libdir/camdata.lib" | grep -c '^Format: COFF-import-file') || true
    [ "$imports" = "$(grep -c '@' "$source_dir/lib/module/camdata.def")" ] ||
        fail "camdata.lib has $imports short import members, not one per export"
else
    soname=$(readelf -d "$prefix/$libdir/libcamdata.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ "$soname" = "libcamdata.so.${version%%.*}" ] ||
        fail "SONAME of libcamdata.so is '$soname', not libcamdata.so.${version%%.*}"
    echo "install test: libcamdata.so has SONAME $soname"
fi

# ---- Running a host program -------------------------------------------------
can_run=1
if [ "$windows" = 1 ]; then
    wine_prefix=$(cache_value CAMDATA_WINEPREFIX)
    wine_prefix=${wine_prefix:-$build/wineprefix}
    if ! command -v "$wine" >/dev/null || [ ! -f "$wine_prefix/.camdata-ready" ]; then
        can_run=0
        echo "install test: no Wine or no Wine prefix ($wine_prefix): the hosts are built, not run"
    fi
fi

# run_host OUTPUT PROGRAM [ARGUMENTS...]: runs a program of the host side,
# from its own folder (where Windows finds camdata.dll), with no help from
# the build tree; its standard output, without Windows line ends, goes to
# OUTPUT.
run_host() {
    local output=$1 program=$2 status=0
    shift 2
    if [ "$windows" = 1 ]; then
        (cd "$(dirname "$program")" &&
            WINEPREFIX=$wine_prefix WINEARCH=$wine_arch WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
                "$wine" "./$(basename "$program")" "$@") >"$output.raw" || status=$?
        tr -d '\r' <"$output.raw" >"$output"
    else
        env -u LD_LIBRARY_PATH "$program" "$@" >"$output" || status=$?
    fi
    [ "$status" -eq 0 ] || { cat "$output" >&2; fail "$program exited with status $status"; }
}

if [ "$has_inspector" = 1 ] && [ "$can_run" = 1 ]; then
    if [ "$windows" = 1 ]; then
        run_host "$work/inspector.out" "$prefix/$bindir/camdata.exe" --version
    else
        run_host "$work/inspector.out" "$prefix/$bindir/camdata" --version
    fi
    [ "$(cat "$work/inspector.out")" = "camdata $version" ] ||
        fail "the installed inspector says '$(cat "$work/inspector.out")', not 'camdata $version'"
    echo "install test: the installed inspector runs ($(cat "$work/inspector.out"))"
fi

# The manual page and the completion, where man and bash-completion look
# under the prefix: man finds the page by name, and the completion completes.
if [ "$has_inspector" = 1 ] && [ "$windows" = 0 ]; then
    # Empty in the cache where left to GNUInstallDirs' defaults.
    datarootdir=$(cache_value CMAKE_INSTALL_DATAROOTDIR)
    datadir=$(cache_value CMAKE_INSTALL_DATADIR)
    datadir=${datadir:-$datarootdir}
    mandir=$(cache_value CMAKE_INSTALL_MANDIR)
    mandir=${mandir:-$datarootdir/man}
    [ -f "$prefix/$mandir/man1/camdata.1.gz" ] || fail "no $mandir/man1/camdata.1.gz"
    [ -f "$prefix/$datadir/bash-completion/completions/camdata" ] ||
        fail "no $datadir/bash-completion/completions/camdata"
    if command -v man >/dev/null; then
        MANPATH="$prefix/$mandir" MANWIDTH=80 man camdata 2>/dev/null | grep -q '^NAME' ||
            fail "man camdata does not show the installed page"
    fi
    completed=$(bash -c 'source "$1"; COMP_WORDS=(camdata mod); COMP_CWORD=1; _camdata
                         echo "${COMPREPLY[*]}"' _ "$prefix/$datadir/bash-completion/completions/camdata")
    [ "$completed" = models ] || fail "the installed completion of 'camdata mod' gives '$completed'"
    echo "install test: man camdata and the completion work"
fi

# ---- The installed Python package --------------------------------------------
# Imported from the prefix alone, it loads the library installed beside it,
# although CAMDATA_LIBRARY names another file, and lists what the installed
# inspector lists.
if [ "$windows" = 0 ] && [ "$has_inspector" = 1 ]; then
    [ -n "$python" ] || python=python3
    mkdir -p "$work/python"
    printf 'not a library\n' >"$work/python/elsewhere.so"
    (cd "$work/python" &&
        env -u LD_LIBRARY_PATH PYTHONPATH="$prefix/$pythondir" PYTHONDONTWRITEBYTECODE=1 \
            CAMDATA_LIBRARY="$work/python/elsewhere.so" "$python" -c '
import camdata
location = camdata.loaded_library()
print(location.source, location.path)
print(len(camdata.model_ids()), len(camdata.model_names()))
') >"$work/python.out" 2>&1 ||
        { cat "$work/python.out" >&2; fail "the installed Python package does not load"; }
    [ "$(sed -n 1p "$work/python.out")" = "installed $prefix/$libdir/libcamdata.so.${version%%.*}" ] ||
        fail "the installed Python package loaded $(sed -n 1p "$work/python.out")"
    run_host "$work/models.json" "$prefix/$bindir/camdata" models --json
    run_host "$work/names.json" "$prefix/$bindir/camdata" names --json
    counts=$("$python" -c 'import json, sys
print(*(len(json.load(open(sys.argv[i]))[key]) for i, key in ((1, "models"), (2, "names"))))' \
        "$work/models.json" "$work/names.json")
    [ "$(sed -n 2p "$work/python.out")" = "$counts" ] ||
        fail "the installed Python package counts $(sed -n 2p "$work/python.out") models and names, the inspector $counts"
    echo "install test: the installed Python package loads $prefix/$libdir/libcamdata.so.${version%%.*}"
fi

# ---- The Python package's folder under the configured prefix ----------------
# Installed to the prefix the build was configured for, the package lands in
# a folder that the interpreter it was installed for searches by itself (for
# Debian's python3 and the prefix /usr/local: lib/python3.X/dist-packages).
install_python=$(cache_value CAMDATA_INSTALL_PYTHON)
configured_prefix=$(cache_value CMAKE_INSTALL_PREFIX)
if [ "$windows" = 0 ] && [ -n "$install_python" ] &&
    "$install_python" "$source_dir/cmake/python_site_folder.py" "$configured_prefix" >/dev/null; then
    # site.getsitepackages(): the folders searched once they exist.
    env -u PYTHONPATH "$install_python" -c 'import os, site, sys
searched = {os.path.realpath(p) for p in sys.path + site.getsitepackages()}
sys.exit(os.path.realpath(sys.argv[1]) not in searched)' \
        "$configured_prefix/$pythondir" ||
        fail "$install_python does not search $configured_prefix/$pythondir, where the package installs"
    echo "install test: $install_python searches $configured_prefix/$pythondir"
fi

# ---- Hosts of other compilers (Windows) --------------------------------------
# tests/install/foreign_host/: a host built by clang for the Microsoft C++
# ABI (lld-link, /SAFESEH on x86, camdata.lib) and one for mingw-w64 (lld,
# libcamdata.dll.a), for the build's width, each checking the exports, the
# stack pointer and the registers a callee keeps around every call, its DeviceConnection's calls and results, and for the
# Microsoft ABI the exceptions it throws. The items they print must be the
# lines of this build's answer dump (answers.txt, written by ctest) for the
# sample cameras they answer as.
if [ "$windows" = 1 ]; then
    foreign=$work/foreign_host
    foreign_status=0
    "$here/foreign_host/build.sh" "$prefix" "$libdir" "$includedir" "$architecture" "$foreign" \
        >"$work/foreign_host.log" 2>&1 || foreign_status=$?
    if [ "$foreign_status" = 3 ]; then
        echo "install test: $(cat "$work/foreign_host.log")"
    elif [ "$foreign_status" != 0 ]; then
        cat "$work/foreign_host.log" >&2
        fail "the hosts of other compilers did not build"
    else
        if [ "$architecture" = i386 ]; then
            llvm-readobj --coff-load-config "$foreign/foreign_host_msvc.exe" | grep -q '^SEHTable \[' ||
                fail "foreign_host_msvc.exe has no SafeSEH table: not linked with /SAFESEH"
            echo "install test: lld-link /SAFESEH linked a host against camdata.lib"
        else
            # x64 has no SafeSEH: every image's handlers are in its tables.
            echo "install test: lld-link linked a host against camdata.lib"
        fi
        # find_package(camdata) gives a Microsoft-ABI compiler camdata.lib.
        cmake -S "$here/foreign_host/package" -B "$foreign/package" -G Ninja \
            -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER=clang \
            -DCMAKE_C_COMPILER_TARGET="$(cat "$foreign/target_cpu")-pc-windows-msvc" \
            -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DCMAKE_BUILD_TYPE=Release \
            -Dcamdata_DIR="$prefix/$libdir/cmake/camdata" >"$foreign/package.log" 2>&1 ||
            { cat "$foreign/package.log" >&2; fail "find_package(camdata) for a Microsoft-ABI compiler"; }
        [ "$(cat "$foreign/package/import_library.txt")" = "$prefix/$libdir/camdata.lib" ] ||
            fail "find_package(camdata) gives a Microsoft-ABI compiler $(cat "$foreign/package/import_library.txt")"
        echo "install test: find_package(camdata) gives a Microsoft-ABI compiler camdata.lib"
    fi
    if [ "$foreign_status" = 0 ] && [ "$can_run" = 1 ]; then
        [ -f "$build/answers.txt" ] || fail "no $build/answers.txt: run ctest in $build first"
        # connected_items FILE: the items of the records made from the
        # sample cameras model_k40 and model_k10.
        connected_items() {
            awk '/^camera (model_k40|model_k10):/ { on = 1; print; next }
                 /^camera / { on = 0 }
                 on && /^  (pass|item 0)/ { print }' "$1"
        }
        connected_items "$build/answers.txt" >"$foreign/expected_items"
        [ -s "$foreign/expected_items" ] || fail "answers.txt holds no sample camera's items"
        cp "$prefix/$bindir/camdata.dll" "$foreign/"
        for host in msvc vcruntime140 ucrtbase mingw; do
            run_host "$foreign/$host.out" "$foreign/foreign_host_$host.exe"
            connected_items "$foreign/$host.out" >"$foreign/$host.items"
            cmp -s "$foreign/expected_items" "$foreign/$host.items" ||
                { diff "$foreign/expected_items" "$foreign/$host.items" | head -n 20 | cut -c 1-200 >&2
                  fail "foreign_host_$host.exe reads other items than answers.txt holds"; }
            echo "install test: $(tail -n 1 "$foreign/$host.out"); items as in answers.txt"
        done
        # The checks can fail: a host that pushes an argument too many, and
        # one whose table has an extra function in front, are caught. (On
        # x64 the caller removes what it passed: an argument too many moves
        # nothing and harms nothing, so only the second one applies.)
        wrong_hosts=("extra_virtual:a position the library never calls")
        [ "$architecture" = i386 ] &&
            wrong_hosts+=("extra_argument:the stack pointer moved by 4 bytes down")
        for wrong in "${wrong_hosts[@]}"; do
            host=${wrong%%:*}
            status=0
            (cd "$foreign" && WINEPREFIX=$wine_prefix WINEARCH=$wine_arch WINEDEBUG=-all \
                WINEDLLOVERRIDES="mscoree,mshtml=" timeout 120 "$wine" "./foreign_host_$host.exe") \
                >"$foreign/$host.out" 2>&1 || status=$?
            [ "$status" -ne 0 ] && grep -q "FAIL: .*${wrong#*:}" "$foreign/$host.out" ||
                fail "foreign_host_$host.exe was not caught (status $status)"
            echo "install test: foreign_host_$host.exe caught: $(grep -c '^FAIL' "$foreign/$host.out") failed checks"
        done
    fi
fi

programs=(list_models)
[ "$has_sim" = 1 ] && programs+=(simulated_host)

# ---- Way 1: find_package(camdata) ---------------------------------------------
cmake_args=(-S "$here/host" -B "$work/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release)
if [ "$windows" = 1 ]; then
    # The toolchain file confines package searches to the target's root, so
    # the package is named by its folder.
    cmake_args+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -Dcamdata_DIR="$prefix/$libdir/cmake/camdata")
else
    cmake_args+=(-DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx")
fi
{ cmake "${cmake_args[@]}" && cmake --build "$work/cmake"; } >"$work/cmake.log" 2>&1 ||
    { cat "$work/cmake.log" >&2; fail "the host project did not build with find_package(camdata)"; }
found=$(sed -n 's/^camdata_DIR:[A-Z]*=//p' "$work/cmake/CMakeCache.txt")
[ "$found" = "$prefix/$libdir/cmake/camdata" ] || fail "find_package(camdata) found $found"
echo "install test: find_package(camdata) built ${programs[*]}"

# A host of the other width is told that the package does not suit it
# (camdataConfigVersion.cmake compares pointer sizes).
if [ "$windows" = 1 ]; then
    if [ "$wine_arch" = win64 ]; then
        other=toolchain-mingw32.cmake
    else
        other=toolchain-mingw64.cmake
    fi
    if cmake -S "$here/host" -B "$work/other-width" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/$other" \
        -Dcamdata_DIR="$prefix/$libdir/cmake/camdata" >"$work/other-width.log" 2>&1; then
        fail "a host built with $other found the package of a $wine_arch build"
    fi
    grep -q 'considered but not accepted' "$work/other-width.log" ||
        { cat "$work/other-width.log" >&2; fail "a host built with $other failed for another reason"; }
    echo "install test: a host built with $other does not take this package"
fi

# ---- Way 2: pkg-config ----------------------------------------------------------
# Only the fresh prefix's .pc files, none of the system's. An unpacked
# archive is not where its files were made for: pkg-config finds the prefix
# from the files' place, as a user of the archive is told to have it do.
pkg_config_options=()
[ -n "$tree" ] && pkg_config_options=(--define-prefix)
pkg-config() { command pkg-config "${pkg_config_options[@]}" "$@"; }
export PKG_CONFIG_LIBDIR=$prefix/$libdir/pkgconfig
unset PKG_CONFIG_PATH
[ "$(pkg-config --modversion camdata)" = "$version" ] ||
    fail "pkg-config says camdata $(pkg-config --modversion camdata), not $version"
# Plain paths into the prefix, with no "lib/pkgconfig/../.." in them; on
# Windows, whose files find the prefix from their own folder
# (${pcfiledir}/../..), that folder's way up is what the paths hold.
flags=$(pkg-config --cflags --libs camdata | sed 's/ *$//')
if [ "$windows" = 1 ] && [ -z "$tree" ]; then
    flags=${flags//"$prefix/$libdir/pkgconfig/../.."/$prefix}
fi
[ "$flags" = "-I$prefix/$includedir -L$prefix/$libdir -lcamdata" ] ||
    fail "pkg-config gives '$flags' for the prefix $prefix"
mkdir -p "$work/pkg-config"
warnings=(-Wall -Wextra -Wpedantic -Werror)
if [ "$windows" = 1 ]; then
    # The compiler's runtime linked in (as the CMake host does), the import
    # library of camdata.dll still linked as one; the DLL beside the programs.
    link_start=(-static "-Wl,-Bdynamic")
    link_end=("-Wl,-Bstatic")
    cp "$prefix/$bindir/camdata.dll" "$work/pkg-config/"
    exe=.exe
else
    # The installed library found where pkg-config says it is.
    link_start=()
    link_end=("-Wl,-rpath,$(pkg-config --variable=libdir camdata)")
    exe=
fi
{
    # shellcheck disable=SC2046
    "$cc" -std=c99 "${warnings[@]}" $(pkg-config --cflags camdata) "$here/host/list_models.c" \
        "${link_start[@]}" $(pkg-config --libs camdata) "${link_end[@]}" \
        -o "$work/pkg-config/list_models$exe" &&
    if [ "$has_sim" = 1 ]; then
        # shellcheck disable=SC2046
        "$cxx" -std=c++17 "${warnings[@]}" $(pkg-config --cflags camdata-sim) \
            "$here/host/simulated_host.cpp" \
            "${link_start[@]}" $(pkg-config --libs camdata-sim) "${link_end[@]}" \
            -o "$work/pkg-config/simulated_host$exe"
    fi
} >"$work/pkg-config.log" 2>&1 ||
    { cat "$work/pkg-config.log" >&2; fail "the host project did not build with pkg-config"; }
echo "install test: pkg-config built ${programs[*]}"

# ---- Both ways run, and agree -------------------------------------------------
if [ "$can_run" = 0 ]; then
    echo "install test: passed (not run)"
    exit 0
fi
for program in "${programs[@]}"; do
    run_host "$work/$program.cmake.out" "$work/cmake/$program$exe"
    run_host "$work/$program.pkg-config.out" "$work/pkg-config/$program$exe"
    [ -s "$work/$program.cmake.out" ] || fail "$program printed nothing"
    cmp -s "$work/$program.cmake.out" "$work/$program.pkg-config.out" ||
        { diff "$work/$program.cmake.out" "$work/$program.pkg-config.out" >&2 || true
          fail "$program prints differently built with find_package and with pkg-config"; }
    echo "install test: $program, both ways: $(tail -n 1 "$work/$program.cmake.out")"
done
echo "install test: passed"
