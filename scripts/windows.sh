# Cross-building for Windows. Libraries that Debian has no Windows packages of are built from its
# source packages, and kept under build/windows.
# shellcheck shell=bash

windows=$PWD/build/windows

# The functions below run in an empty folder, with $host and $prefix set.

configure_and_install() {
    local package=$1 folder=$2
    shift 2
    "$sources/$package/configure" --host="$host" --prefix="$prefix" --enable-static --disable-shared "$@"
    make -C "$folder" -j"$(nproc)" install
}

# Runs a build whose C allocates through the programs' allocator, rather than through the C
# runtime's heap, at whose one lock windows that draw at once would queue.
on_mimalloc() {
    CFLAGS="$CFLAGS -I$prefix/include -include $prefix/include/on-mimalloc.h" "$@"
}

build_pixman() {
    on_mimalloc configure_and_install pixman pixman --disable-gtk --disable-libpng --disable-openmp
    make install-pkgconfigDATA
}

build_cairo() {
    # Only what the programs use: no PNG or SVG, which they write themselves.
    on_mimalloc configure_and_install cairo src --enable-{win32,win32-font} \
        --disable-{png,svg,ft,fc,xlib,xcb,gobject,ps,pdf,script,interpreter,trace,pthread}
}

build_utf8proc() {
    # shellcheck disable=SC2086
    "$host-gcc" $CFLAGS -DUTF8PROC_STATIC -c "$sources/utf8proc/utf8proc.c"
    "$host-ar" rcs "$prefix/lib/libutf8proc.a" utf8proc.o
    cp "$sources/utf8proc/utf8proc.h" "$prefix/include"
    describe_library libutf8proc "-I$prefix/include -DUTF8PROC_STATIC" "-L$prefix/lib -lutf8proc"
}

build_mimalloc() {
    # The whole library is one file of C, built with the change of patch_mimalloc. It leaves malloc
    # as it is: the programs' own code allocates through C++'s operators, which the platform
    # defines, and cairo and pixman through the names that on-mimalloc.h gives malloc and its kin.
    cp -a "$sources/mimalloc" source
    patch_mimalloc source
    # shellcheck disable=SC2086
    "$CC" $CFLAGS -DNDEBUG -DMI_STATIC_LIB -DMI_WIN_NOREDIRECT=1 -Isource/include \
        -c source/src/static.c -o mimalloc.o
    "$host-ar" rcs "$prefix/lib/libmimalloc.a" mimalloc.o
    cp source/include/mimalloc.h "$prefix/include"
    cat >"$prefix/include/on-mimalloc.h" <<'END'
#include <mimalloc.h>
#define malloc mi_malloc
#define calloc mi_calloc
#define realloc mi_realloc
#define free mi_free
#define strdup mi_strdup
#define _strdup mi_strdup
END
    describe_library mimalloc "-I$prefix/include -DMI_STATIC_LIB" \
        "-L$prefix/lib -lmimalloc -lpsapi -lshell32 -luser32 -ladvapi32 -lbcrypt"
}

describe_library() {
    printf 'Name: %s\nDescription:\nVersion: 0\nCflags: %s\nLibs: %s\n' "$1" "$2" "$3" \
        >"$prefix/lib/pkgconfig/$1.pc"
}

source_packages=(mimalloc pixman cairo utf8proc)

# Fills build/windows/libraries/<processor> with all that the programs include and link.
build_libraries() (
    host=$1-w64-mingw32
    prefix=$windows/libraries/$1
    export CC=$host-gcc-posix CXX=$host-g++-posix PKG_CONFIG=pkg-config
    export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
    export CFLAGS="-O2 -msse2 -mfpmath=sse -mstackrealign -DCAIRO_WIN32_STATIC_BUILD"
    mkdir -p "$prefix"/{include,lib/pkgconfig,work}

    # Libraries that are only headers are the same for every system.
    ln -sfn -t "$prefix/include" /usr/include/{boost,fmt,nlohmann}
    describe_library fmt "-I$prefix/include -DFMT_HEADER_ONLY" ""
    describe_library zlib "" "-L$prefix/lib -lz"
    ln -sf "/usr/$host/lib/libz.a" "$prefix/lib" # without the DLL's import library beside it

    for package in "${source_packages[@]}"; do
        work=$prefix/work/$package
        # Built again whenever the way to build it, or the change to its source, has changed.
        recipe=$(declare -f "build_$package" "patch_$package" || true)
        [[ $(cat "$work.done" 2>/dev/null) != "$recipe" ]] || continue
        echo "Building $package for $host (see ${work#"$PWD"/}.log)"
        rm -rf "$work"
        mkdir "$work"
        (cd "$work"; "build_$package") &>"$work.log"
        echo "$recipe" >"$work.done"
    done
)

build_for_windows() {
    require_build_tools
    require <<END
g++-mingw-w64-${1/_/-}-posix command $1-w64-mingw32-g++-posix
libz-mingw-w64-dev           file    /usr/$1-w64-mingw32/lib/libz.a
make                         command make
dpkg-dev                     command dpkg-source
patch                        command patch
END
    fetch_sources "${source_packages[@]}"
    build_libraries "$1"
    build_preset "windows-$1"
}

# Whether the kernel runs 32-bit x86 code, tried on the smallest program that has any. Only the
# kernel's refusal of its format is a no: a probe that cannot be built or run ends the script.
# Needs binutils, which it installs.
runs_32_bit_code() {
    local probe=$windows/probe message status=0
    require <<<'binutils command as'
    rm -rf "$probe"
    mkdir -p "$probe"
    cat >"$probe/exit.s" <<'END'
.globl _start
_start: movl $1, %eax
        xorl %ebx, %ebx
        int $0x80
END
    message=$(as --32 -o "$probe/exit.o" "$probe/exit.s" 2>&1 &&
        ld -m elf_i386 -o "$probe/exit" "$probe/exit.o" 2>&1) ||
        fail "the probe could not be built or run: ${message:-as or ld failed}"
    # Bash ends with 126 both when the kernel refuses the format and when the folder is mounted
    # noexec ("Permission denied"): only its message, in English here, tells them apart.
    message=$(LC_ALL=C bash -c 'exec "$1"' probe "$probe/exit" 2>&1) || status=$?
    [[ $status -ne 0 ]] || return 0
    [[ ! $message =~ (Exec format error|cannot execute binary file) ]] || return 1
    fail "the probe could not be built or run: ${message:-it ended with status $status}"
}

# Readies Wine for the 32-bit programs, or with "64" for their twin, installing it where it is
# missing: exports WINEPREFIX (a prefix of its own under build/windows), WINEARCH, WINELOADER,
# WINEDEBUG and WINEDLLOVERRIDES, and a HOME of its own there too, into which the prefix links the
# user's folders, so that what the programs do under Wine reaches nothing of the machine's; gives it a display of its own unless there is one, and starts the
# prefix. The caller stops them with stop_wine.
prepare_wine() {
    if [[ ${1:-32} == 32 ]]; then
        export WINEPREFIX=$windows/wine32 WINEARCH=win32 WINELOADER=/usr/lib/wine/wine
        if [[ ! -e $WINELOADER ]] && has_command dpkg >/dev/null &&
            ! dpkg --print-foreign-architectures | grep -qx i386; then
            as_root dpkg --add-architecture i386
        fi
        require <<'END'
wine32:i386 file    /usr/lib/wine/wine
wine        command wine
END
    else
        export WINEPREFIX=$windows/wine WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
        require <<'END'
wine64 file    /usr/lib/wine/wine64
wine   command wine
END
    fi
    export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' HOME=$windows/home
    mkdir -p "$HOME"
    # Without a display Wine makes no windows, and a program then hears of no end of session.
    if [[ -z ${DISPLAY:-} ]]; then
        require <<<'xvfb command Xvfb'
        coproc display { exec Xvfb -displayfd 1 -nolisten tcp 2>/dev/null; }
        local number
        read -r number <&"${display[0]}"
        export DISPLAY=:$number
    fi
    "$WINELOADER" wineboot --init &>/dev/null
    # A program that crashes then says where, and ends, rather than waiting on a dialog for a click.
    "$WINELOADER" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        &>/dev/null
}

stop_wine() {
    wineserver --kill &>/dev/null || true
    [[ -z ${display_PID:-} ]] || kill "$display_PID" 2>/dev/null || true
}
