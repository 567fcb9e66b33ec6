#!/usr/bin/env bash
# Builds the editor and the command line for 64-bit Windows and makes dist/velmora-editor-<version>-win64.zip.
# Qt is cross-built once from Debian's own source of qt6-base into a cache folder outside the checkout, named for
# its recipe, and built again only when that is missing or the recipe changed. The project goes to build-win64/.
# VELMORA_JOBS caps the parallel jobs (8 at most by default: the machine may be shared).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${VELMORA_JOBS:-$(nproc)}
[ "$jobs" -le 8 ] || jobs=8

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

# The cross compilers (the -posix ones, for std::thread), Wine for the tests, the host's Qt of the same version for
# moc, rcc and uic, and the header-only libraries and googletest's source the project builds against.
packages=(
  mingw-w64 gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth zip dpkg-dev
  cmake ninja-build qt6-base-dev qt6-base-dev-tools libcli11-dev nlohmann-json3-dev googletest
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

toolchain=$root/cmake/mingw-w64-x86_64.cmake
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
key=$(cat scripts/windows/build-qt.sh "$toolchain" <(echo "$qt_version") \
      <(x86_64-w64-mingw32-g++-posix --version | head -1) | sha256sum | cut -c1-12)
if [ -n "${VELMORA_QT_CACHE:-}" ]; then
  cache=$VELMORA_QT_CACHE
elif [ -n "${XDG_CACHE_HOME:-}" ]; then
  cache=$XDG_CACHE_HOME/velmora-qt-win64-$key
elif [ "$(id -u)" -eq 0 ]; then
  cache=/var/cache/velmora-qt-win64-$key
else
  cache=$HOME/.cache/velmora-qt-win64-$key
fi
qt=$cache/qt

if [ ! -f "$cache/done" ]; then
  echo "Building Qt $qt_version for Windows into $cache"
  start=$(date +%s)
  work=$cache/work
  rm -rf "$cache"
  mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
  # The machine's own archives, for source packages: apt's lists of them stay in the cache folder.
  if [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list > "$work/apt/sources.list"
  else
    : > "$work/apt/sources.list"
  fi
  for f in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    case $f in
      *.sources) sed -E 's/^Types:.*/Types: deb-src/' "$f" > "$work/apt/sources.list.d/$(basename "$f")" ;;
      *.list) sed -nE 's/^deb[[:space:]]/deb-src /p' "$f" > "$work/apt/sources.list.d/$(basename "$f")" ;;
    esac
  done
  apt_options=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
               -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache")
  apt-get "${apt_options[@]}" update
  (cd "$work" && apt-get "${apt_options[@]}" source "qt6-base=$qt_version")
  src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
  scripts/windows/build-qt.sh "$src" "$work/build" "$qt" "$toolchain" "$jobs"
  rm -rf "$work"
  echo "$qt_version" > "$cache/done"
  echo "Qt for Windows built in $(( $(date +%s) - start )) s"
fi

# The header-only libraries from the host's packages, seen through a folder of their own so that the compiler
# never looks into the host's /usr/include; googletest built from its Debian source.
deps=$cache/deps
if [ ! -f "$deps/done" ]; then
  rm -rf "$deps"
  mkdir -p "$deps/include"
  ln -s /usr/include/CLI "$deps/include/CLI"
  ln -s /usr/include/nlohmann "$deps/include/nlohmann"
  mkdir -p "$deps/lib/cmake/CLI11" "$deps/lib/cmake/nlohmann_json"
  cat > "$deps/lib/cmake/CLI11/CLI11Config.cmake" <<CFG
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$deps/include")
CFG
  cat > "$deps/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" <<CFG
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$deps/include")
CFG
  json_version=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev | sed -E 's/-.*//')
  cat > "$deps/lib/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake" <<CFG
set(PACKAGE_VERSION "$json_version")
if(PACKAGE_FIND_VERSION_MAJOR STREQUAL "3")
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
CFG
  cmake -G Ninja -S /usr/src/googletest -B "$deps/gtest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -Dgtest_disable_pthreads=OFF
  cmake --build "$deps/gtest-build" --parallel "$jobs"
  cmake --install "$deps/gtest-build"
  rm -rf "$deps/gtest-build"
  touch "$deps/done"
fi

# The project. Its tests run under Wine (scripts/test-windows.sh), which finds the libraries through WINEPATH; the
# test cases are listed when the tests run, not while building.
build=$root/build-win64
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
mkdir -p "$build"
cat > "$build/windows-env.sh" <<ENV
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="Z:$qt/bin;Z:$runtime;Z:$pthread"
ENV
cmake -G Ninja -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DVELMORA_WIN_PREFIXES="$qt;$deps" -DCMAKE_PREFIX_PATH="$qt;$deps" \
    -DVELMORA_BUILD_BENCHMARKS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST
cmake --build "$build" --parallel "$jobs"

# The zip: both programs, the Qt libraries and plugins they load, the compiler's runtime, README and LICENSE.
version=$(sed -nE 's/^project\(velmora_editor VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
name=velmora-editor-$version-win64
stage=$build/stage/$name
rm -rf "$build/stage"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/imageformats"
cp "$build/apps/cli/velmora-cli.exe" "$build/apps/editor/velmora-editor.exe" "$stage/"
cp "$qt"/bin/Qt6Core.dll "$qt"/bin/Qt6Gui.dll "$qt"/bin/Qt6Widgets.dll "$stage/"
cp "$qt"/plugins/platforms/qwindows.dll "$stage/platforms/"
[ -f "$qt/plugins/styles/qwindowsvistastyle.dll" ] && cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
for f in "$qt"/plugins/imageformats/*.dll; do [ -f "$f" ] && cp "$f" "$stage/imageformats/"; done
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  cp "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)" "$stage/"
done
cp README.md "$stage/README.md"
[ -f LICENSE ] && cp LICENSE "$stage/LICENSE"
mkdir -p dist
rm -f "dist/$name.zip"
(cd "$build/stage" && zip -qr "$root/dist/$name.zip" "$name")
echo "dist/$name.zip"
