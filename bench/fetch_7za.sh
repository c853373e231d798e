#!/usr/bin/env bash
# Prints the path of 7-Zip's Windows console extractor (x64 7za.exe from the npm package
# 7zip-bin-win), fetched once into a cache folder: the like-for-like reference that runs
# under the same Wine as our archiver. Never part of the repo.
#   bench/fetch_7za.sh
# BENCH_7ZA=path uses that 7za.exe instead.
set -euo pipefail
if [ -n "${BENCH_7ZA:-}" ]; then
  [ -f "$BENCH_7ZA" ] || { echo "no 7za.exe at $BENCH_7ZA" >&2; exit 1; }
  echo "$BENCH_7ZA"
  exit 0
fi
version=2.2.0  # 7-Zip 18.01's 7za.exe; one version, so figures of different days compare
cache=${XDG_CACHE_HOME:-$HOME/.cache}/lanzhou-bench/7zip-bin-win-$version
exe=$cache/x64/7za.exe
if [ ! -f "$exe" ]; then
  mkdir -p "$cache"
  part=$(mktemp -d "$cache.part.XXXXXX")
  trap 'rm -rf "$part"' EXIT
  # npm checks the tarball against the registry's integrity digest.
  (cd "$part" && npm pack --silent "7zip-bin-win@$version" >/dev/null) ||
    { echo "npm pack 7zip-bin-win@$version failed" >&2; exit 1; }
  tar -xzf "$part/7zip-bin-win-$version.tgz" -C "$part" package/x64/7za.exe
  mkdir -p "$cache/x64"
  mv "$part/package/x64/7za.exe" "$exe.part" && mv "$exe.part" "$exe"
fi
echo "$exe"
