#!/usr/bin/env bash
# Builds a static wxMSW for the mingw-w64 cross compiler from Debian's own source
# package of wxWidgets, once: the result lives in the cache folder given as $1 and
# is reused while its configuration stays the same. Also cross-builds GoogleTest
# from /usr/src/googletest into the same cache.
set -euo pipefail
cache=$1
jobs=${2:-$(nproc)}
host=x86_64-w64-mingw32

# Only what Velto uses: base, core (with printing), stc, aui and html. The Debian
# source drops the bundled PNG, JPEG, TIFF and expat libraries and the SVG code
# that needs them; the icons are XPM and the settings go to the registry.
wx_options=(--host=$host --build=x86_64-linux-gnu --with-msw --disable-shared --enable-unicode
    --enable-stc --enable-aui --enable-html --enable-printarch
    --with-zlib=sys --without-libpng --without-libjpeg --without-libtiff --without-expat
    --without-liblzma --with-regex=builtin --without-opengl --disable-svg
    --disable-xrc --disable-webview --disable-mediactrl --disable-richtext --disable-propgrid
    --disable-ribbon --disable-sound --disable-webrequest --disable-secretstore
    --disable-debugreport --disable-tests --without-subdirs)
stamp="wx 3.2 / ${wx_options[*]} / $(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
prefix=$cache/wxmsw
if [ -f "$prefix/.velto-stamp" ] && [ "$(cat "$prefix/.velto-stamp")" = "$stamp" ]; then
    echo "wxMSW: reusing $prefix"
else
    rm -rf "$prefix" "$cache/src"
    mkdir -p "$cache/src"
    (cd "$cache/src" && apt-get source -qq wxwidgets3.2 >/dev/null 2>&1 || apt-get source wxwidgets3.2)
    source_dir=$(find "$cache/src" -mindepth 1 -maxdepth 1 -type d -name 'wxwidgets3.2-*' | head -n1)
    [ -n "$source_dir" ] || { echo "wxMSW: Debian's source package did not unpack" >&2; exit 1; }
    mkdir -p "$cache/src/build"
    (cd "$cache/src/build" &&
        CC=$host-gcc-posix CXX=$host-g++-posix "$source_dir/configure" --prefix="$prefix" "${wx_options[@]}" >configure.log &&
        make -j"$jobs" >make.log 2>&1 && make install >install.log 2>&1) ||
        { echo "wxMSW: build failed, see $cache/src/build/*.log" >&2; tail -n 30 "$cache/src/build/make.log" >&2 || true; exit 1; }
    echo "$stamp" >"$prefix/.velto-stamp"
fi

# wxMSW shows the system's find dialog and leaves wx's generic one out: the editor
# uses the generic one on every system, built here from the same source.
generic_find=$prefix/lib/libvelto_wx_generic_find.a
if [ ! -f "$generic_find" ]; then
    source_dir=$(find "$cache/src" -mindepth 1 -maxdepth 1 -type d -name 'wxwidgets3.2-*' 2>/dev/null | head -n1 || true)
    if [ -z "$source_dir" ]; then
        rm -rf "$cache/src" && mkdir -p "$cache/src"
        (cd "$cache/src" && apt-get source -qq wxwidgets3.2 >/dev/null 2>&1 || apt-get source wxwidgets3.2)
        source_dir=$(find "$cache/src" -mindepth 1 -maxdepth 1 -type d -name 'wxwidgets3.2-*' | head -n1)
    fi
    install -m 0644 "$source_dir/include/wx/generic/fdrepdlg.h" "$prefix/include/wx-3.2/wx/generic/fdrepdlg.h"
    # The source names only wx/fdrepdlg.h, which declares the generic class where it is the only one.
    # shellcheck disable=SC2046 # wx-config's flags are words
    $host-g++-posix -O2 -c $("$prefix/bin/wx-config" --cxxflags) -include wx/fdrepdlg.h -include wx/generic/fdrepdlg.h \
        "$source_dir/src/generic/fdrepdlg.cpp" \
        -o "$cache/src/generic_fdrepdlg.o"
    $host-ar rcs "$generic_find" "$cache/src/generic_fdrepdlg.o"
fi
rm -rf "$cache/src"

gtest_prefix=$cache/googletest
gtest_stamp="gtest $(dpkg-query -W -f='${Version}' googletest) / $(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
if [ -f "$gtest_prefix/.velto-stamp" ] && [ "$(cat "$gtest_prefix/.velto-stamp")" = "$gtest_stamp" ]; then
    echo "GoogleTest: reusing $gtest_prefix"
else
    rm -rf "$gtest_prefix" "$cache/gtest-build"
    cmake -S /usr/src/googletest -B "$cache/gtest-build" -DCMAKE_SYSTEM_NAME=Windows \
        -DCMAKE_C_COMPILER=$host-gcc-posix -DCMAKE_CXX_COMPILER=$host-g++-posix \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -Dgtest_disable_pthreads=OFF >/dev/null
    cmake --build "$cache/gtest-build" -j"$jobs" >/dev/null
    cmake --install "$cache/gtest-build" >/dev/null
    echo "$gtest_stamp" >"$gtest_prefix/.velto-stamp"
    rm -rf "$cache/gtest-build"
fi
