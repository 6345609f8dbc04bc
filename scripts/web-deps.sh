#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, zlib, FreeType, SDL2_ttf, SDL2_mixer)
# with emscripten from Debian's source packages, once, into a cache, and prints the prefix.
#
# The cache (GS_WEB_DEPS_CACHE, default ~/.cache/grinder-safety/web-deps) holds one folder per
# key: a hash of this script and of the emscripten version, so a change to either builds anew.
# A finished folder carries a manifest of its files' checksums, checked on every use; a
# folder that fails the check (cut off, changed) is built again. Sources come through a
# private apt configuration that adds Debian's deb-src lines beside the system's own lists,
# which stay untouched.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${GS_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/grinder-safety/web-deps}
jobs=${JOBS:-4}

command -v emcc > /dev/null || { echo "web-deps: emcc not found (scripts/setup.sh --web)" >&2; exit 1; }
emver=$(emcc --version 2> /dev/null | head -n 1)
key=$( (cat "$0"; echo "$emver") | sha256sum | cut -c1-16)
prefix="$cache/$key"

verify() {
  [ -f "$prefix/manifest.sha256" ] || return 1
  (cd "$prefix" && sha256sum --quiet --check manifest.sha256) > /dev/null 2>&1
}

if verify; then
  echo "$prefix"
  exit 0
fi

echo "web-deps: building into $prefix (once; about three minutes)" >&2
rm -rf "$prefix"
work="$cache/work-$key"
rm -rf "$work"
mkdir -p "$work/apt/parts" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src" "$prefix/lib" "$prefix/include"
: > "$work/apt/empty.list"

# The system's deb822 sources, with deb-src added, in lists of our own.
eval "$(apt-config shell PARTS Dir::Etc::sourceparts/d)"
found=0
for f in "$PARTS"/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types: deb$/Types: deb deb-src/' "$f" > "$work/apt/parts/$(basename "$f")"
  found=1
done
[ "$found" = 1 ] || { echo "web-deps: no deb822 sources in $PARTS" >&2; exit 1; }
apt=(-o "Dir::Etc::SourceList=$work/apt/empty.list" -o "Dir::Etc::SourceParts=$work/apt/parts"
     -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache")
apt-get "${apt[@]}" -qq update >&2
# The security suite's zlib source is not always there; the release's is.
(cd "$work/src" && apt-get "${apt[@]}" -qq source --download-only \
  libsdl2 libsdl2-ttf libsdl2-mixer freetype zlib=1:1.2.13.dfsg-1) >&2
(cd "$work/src" && for t in *.orig.tar.*; do tar xf "$t"; done)

src() { find "$work/src" -maxdepth 1 -type d -name "$1" | sort | tail -n 1; }
sdl=$(src 'SDL2-2*'); ttf=$(src 'SDL2_ttf-*'); mix=$(src 'SDL2_mixer-*')
ft=$(src 'freetype-2*'); zl=$(src 'zlib-1*')
for d in "$sdl" "$ttf" "$mix" "$ft" "$zl"; do
  [ -n "$d" ] || { echo "web-deps: a source package did not unpack" >&2; exit 1; }
done

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix")
build() {  # source folder, build folder, options...
  local s=$1 b=$2; shift 2
  emcmake cmake -S "$s" -B "$work/$b" "${common[@]}" "$@" > "$work/$b.log" 2>&1 ||
    { tail -n 40 "$work/$b.log" >&2; exit 1; }
  cmake --build "$work/$b" -j "$jobs" >> "$work/$b.log" 2>&1 || { tail -n 40 "$work/$b.log" >&2; exit 1; }
  cmake --install "$work/$b" >> "$work/$b.log" 2>&1 || { tail -n 40 "$work/$b.log" >&2; exit 1; }
}

build "$sdl" b-sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

objs=()
for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
  inftrees trees uncompr zutil; do
  emcc -O2 -DHAVE_UNISTD_H -c "$zl/$f.c" -o "$work/z-$f.o"
  objs+=("$work/z-$f.o")
done
emar rcs "$prefix/lib/libz.a" "${objs[@]}"
cp "$zl/zlib.h" "$zl/zconf.h" "$prefix/include/"

# FreeType with zlib, or the two clash at link time.
build "$ft" b-ft -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build "$ttf" b-ttf -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF
build "$mix" b-mix -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON

# nlohmann-json's headers in the prefix: the web build must not put /usr/include on its path.
mkdir -p "$prefix/include/nlohmann"
cp -r /usr/include/nlohmann/. "$prefix/include/nlohmann/"

(cd "$work/src" && ls *.dsc) > "$prefix/sources.txt"
(cd "$prefix" && find . -type f ! -name manifest.sha256 -print0 | sort -z | xargs -0 sha256sum) \
  > "$work/manifest.sha256"
mv "$work/manifest.sha256" "$prefix/manifest.sha256"
rm -rf "$work"
verify || { echo "web-deps: the new build does not verify" >&2; exit 1; }
echo "$prefix"
