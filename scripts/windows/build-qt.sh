#!/usr/bin/env bash
# Cross-builds Qt's Core, Gui, Widgets, Test and the windows platform plugin for 64-bit Windows from Debian's own
# source of qt6-base, installing them into PREFIX. The host's Qt of the same version supplies moc, rcc and uic.
# Usage: build-qt.sh SOURCE-DIR BUILD-DIR PREFIX TOOLCHAIN-FILE JOBS
# Anything changed in this file gives the cache a new key, so Qt is built again.
set -euo pipefail
src=$1 build=$2 prefix=$3 toolchain=$4 jobs=$5

# Debian's trimmed source lacks the Wintab header: no tablet events, which the editor does not use. Network, SQL,
# D-Bus, printing and the rest are not loaded by the editor either, nor the Direct2D platform, JPEG and GIF, PDF,
# Markdown, graphics views and the widgets and dialogs it never shows: a new machine builds all of this in full.
# OpenGL stays: this version's windows platform does not build without it; the DirectWrite font database, which Qt
# uses only when asked for, goes with Direct2D.
cmake -G Ninja -S "$src" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_GENERATE_SBOM=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_accessibility=ON -DFEATURE_testlib=ON -DFEATURE_gui=ON -DFEATURE_widgets=ON \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_pdf=OFF \
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_graphicsview=OFF \
    -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_colordialog=OFF \
    -DFEATURE_fontdialog=OFF -DFEATURE_wizard=OFF -DFEATURE_undoview=OFF -DFEATURE_columnview=OFF
cmake --build "$build" --parallel "$jobs"
cmake --install "$build"
