# What the scripts share: working from the project's root, installing what is missing, building.
# shellcheck shell=bash

set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/sources.sh
linux_cairo=$PWD/build/cairo
linux_mimalloc=$PWD/build/mimalloc

fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

has_command() { command -v "$1"; }
has_library() { pkg-config --exists "$1"; }
has_header() { [[ -e /usr/include/$1 || -e /usr/local/include/$1 ]]; }
has_file() { compgen -G "$1"; }
has_font() { [[ -n $(fc-list "$1") ]]; }
has_boost() { grep -qsE 'BOOST_VERSION 1(08[1-9]|09|[1-9])' {/usr,/usr/local}/include/boost/version.hpp; }

as_root() {
    if [[ $EUID -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

# Reads lines of "package kind thing" and installs each package for which has_<kind> finds no thing.
require() {
    local missing=() package kind thing
    while read -r package kind thing; do
        "has_$kind" "$thing" &>/dev/null || missing+=("$package")
    done
    [[ ${#missing[@]} -gt 0 ]] || return 0
    has_command apt-get >/dev/null ||
        fail "please install what your system has for these Debian packages: ${missing[*]}"

    echo "Installing ${missing[*]}"
    as_root apt-get update -qq || echo "Some package lists could not be refreshed." >&2
    # Releases after Debian 12 have a recent enough Boost under its plain name.
    apt-cache show libboost1.81-dev &>/dev/null || missing=("${missing[@]/libboost1.81-dev/libboost-dev}")
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

# Installs the locked npm packages of a folder, unless they are in place.
require_npm_packages() {
    [[ $1/node_modules/.package-lock.json -nt $1/package-lock.json ]] ||
        (cd "$1" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
}

require_build_tools() {
    require <<'END'
g++                command  g++
cmake              command  cmake
ninja-build        command  ninja
pkg-config         command  pkg-config
npm                command  npm
ca-certificates    file     /etc/ssl/cert*
libcairo2-dev      library  cairo
zlib1g-dev         library  zlib
libfmt-dev         library  fmt
libutf8proc-dev    library  libutf8proc
libboost1.81-dev   boost
nlohmann-json3-dev header   nlohmann/json.hpp
fontconfig         command  fc-list
fonts-dejavu-core  font     :lang=en:weight=200
END
    require_npm_packages .
}

# Cairo hands what one thread frees, clips and patterns, to whichever thread next asks, through a
# store that the whole process shares: windows that draw at once would pass it between processors
# at every fill and stroke. So the Linux programs are built on a cairo of their own, from the
# distribution's source, that frees those as any other memory, into the freeing thread's heap.
build_linux_cairo() {
    cp -a "$sources/cairo" source
    sed -i 's/^#define DISABLE_FREED_POOLS 0$/#define DISABLE_FREED_POOLS 1/' \
        source/src/cairo-freed-pool-private.h
    grep -qx '#define DISABLE_FREED_POOLS 1' source/src/cairo-freed-pool-private.h
    # Only what the programs and their tests use: no PDF, PostScript or SVG surface, and no X.
    source/configure --prefix="$linux_cairo" --enable-static --disable-shared --with-pic \
        --disable-{xlib,xcb,gobject,ps,pdf,svg,script,interpreter,trace}
    make -C src -j"$(nproc)" install
    # So that nothing takes the system's cairo for it.
    mv "$linux_cairo/lib/pkgconfig/cairo.pc" "$linux_cairo/lib/pkgconfig/velmira-cairo.pc"
}

# Builds a source package into a folder with the functions given, the first of which runs in an
# empty folder; and again whenever the way to build it has changed.
build_from_source() {
    local package=$1 into=$2 work=build/$1-work recipe
    shift 2
    fetch_sources "$package"
    recipe="$(declare -f "$@")
$(cat "$sources/$package.origin")"
    [[ $(cat "$into/built" 2>/dev/null) != "$recipe" ]] || return 0
    echo "Building $package (see $work.log)"
    rm -rf "$work" "$into"
    mkdir -p "$work"
    (cd "$work"; "$1") &>"$work.log"
    rm -rf "$work"
    echo "$recipe" >"$into/built"
}

# Fills build/cairo.
require_cairo() {
    require <<'END'
make     command make
dpkg-dev command dpkg-source
END
    build_from_source cairo "$linux_cairo" build_linux_cairo
}

# The allocator of the Linux programs, from the distribution's source with the change of
# patch_mimalloc, which its forced collection needs to give back what an idle thread has freed. The
# whole library is one object, so that the programs that link it take its malloc too.
build_linux_mimalloc() {
    cp -a "$sources/mimalloc" source
    patch_mimalloc source
    gcc -O3 -DNDEBUG -DMI_MALLOC_OVERRIDE -DMI_STATIC_LIB -fPIC -ftls-model=initial-exec \
        -fno-builtin-malloc -Isource/include -c source/src/static.c -o mimalloc.o
    # The programs define C++'s operators themselves, so that a new that finds no memory throws:
    # the library's own give way to theirs.
    objcopy --wildcard --weaken-symbol='_Z*' mimalloc.o
    mkdir -p "$linux_mimalloc"/{include,lib/pkgconfig}
    ar rcs "$linux_mimalloc/lib/libmimalloc.a" mimalloc.o
    cp source/include/mimalloc.h "$linux_mimalloc/include"
    # Under a name that no system's mimalloc has.
    printf 'Name: velmira-mimalloc\nDescription:\nVersion: 0\nCflags: %s\nLibs: %s\n' \
        "-I$linux_mimalloc/include" "-L$linux_mimalloc/lib -lmimalloc -pthread" \
        >"$linux_mimalloc/lib/pkgconfig/velmira-mimalloc.pc"
}

# Fills build/mimalloc.
require_mimalloc() {
    require <<'END'
dpkg-dev command dpkg-source
patch    command patch
binutils command objcopy
END
    build_from_source mimalloc "$linux_mimalloc" build_linux_mimalloc patch_mimalloc
}

# Builds a CMake preset, configuring it the first time and whenever the presets have changed.
build_preset() {
    if [[ $1 != windows-* ]]; then
        require_cairo
        require_mimalloc
    fi
    local stamp=build/${1/#windows-/windows/}/configured
    if [[ ! $stamp -nt CMakePresets.json ]]; then
        cmake --preset "$1" >/dev/null
        touch "$stamp"
    fi
    cmake --build --preset "$1"
}

require_browser() {
    require <<<'chromium command chromium'
    require_npm_packages tests/browser
}

require_fuzzing_tools() {
    require <<'END'
clang-19           command clang++-19
libclang-rt-19-dev file    /usr/lib*/clang/19*/lib/*/libclang_rt.fuzzer*
END
}
