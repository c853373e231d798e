#!/usr/bin/env bash
# Extraction by two i686 builds of 7-zip32.dll, side by side under wine32 in the 32-bit
# tier's emulated VM: the same driver, the same archives (about 20 MB each of text,
# machine code, random bytes and small files), alternately, several rounds. Emulation
# scales every figure, so only the ratios within one run mean anything. Not part of CI.
#   bench/vm_archiver_compare.sh <new win32 build> <old win32 build> [work dir]
# The new build gives the driver and its 7-zip32.dll, the old one only its 7-zip32.dll.
# ROUNDS (default 5). Needs the VM image the 32-bit tier caches (run it once before).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
new_build=$(cd "$1" && pwd)
old_build=$(cd "$2" && pwd)
work=${3:-$(mktemp -d "${TMPDIR:-/tmp}/vm-archiver-compare.XXXXXX")}
mkdir -p "$work"
work=$(cd "$work" && pwd)
rounds=${ROUNDS:-5}
export PATH=$PATH:/usr/sbin:/sbin
driver=$new_build/tools/archiver_driver/archiver_driver.exe
library=archiver/command/7-zip32.dll
for file in "$driver" "$new_build/$library" "$old_build/$library"; do
  [ -f "$file" ] || { echo "no $file"; exit 1; }
done
image=${XDG_CACHE_HOME:-$HOME/.cache}/lanzhou-vm/$("$top/tests/vm/image_key.sh")
[ -f "$image/root.img" ] || { echo "no VM image at $image: run ./run test vm once"; exit 1; }
vm_limit_s=3000

# name|7zz a options
archive_kinds="one_block|-m0=lzma2 -ms=on -mmt1
chunked|-m0=LZMA2:c=4m -mx7 -ms=on
bcj2|-m0=BCJ2 -m1=LZMA:d=16m -m2=LZMA:d=1m -m3=LZMA:d=1m -mb0s0:1 -mb0s1:2 -mb0s2:3 -ms=on
startup|-m0=lzma2 -ms=on"

make_sources() {  # folder: the mixed set, small enough for the emulator
  local src=$1
  mkdir -p "$src/text" "$src/bin" "$src/random" "$src/small"
  seq 1 140000 | awk '{ printf "%08d install folder %d value=%x setup archive line %d\n", $1, $1*7, $1*13, $1 % 977 }' \
    >"$src/text/large.txt"
  find /usr/bin /usr/lib/x86_64-linux-gnu -maxdepth 1 -type f -size +100k 2>/dev/null | sort | head -n 100 |
    xargs cat 2>/dev/null | head -c 8000000 >"$src/bin/programs.bin" || true
  head -c 2000000 /dev/urandom >"$src/random/payload.dat"
  for i in $(seq 1 300); do
    local d=$src/small/d$((i % 17))
    mkdir -p "$d"
    seq "$i" $((i + (i * 31) % 900 + 10)) | awk -v i="$i" '{ print "item", $1, "of", i }' >"$d/f$i.txt"
  done
}

job=$work/job
rm -rf "$job"
mkdir -p "$job/archives" "$job/new" "$job/old"
[ -d "$work/src" ] || { make_sources "$work/src.part" && mv "$work/src.part" "$work/src"; }
[ -d "$work/src-startup" ] || { mkdir -p "$work/src-startup" && echo "one small file" >"$work/src-startup/a.txt"; }
while IFS='|' read -r name options; do
  archive=$work/$name.7z
  src=$work/src
  [ "$name" = startup ] && src=$work/src-startup
  # shellcheck disable=SC2086  # options are several words
  [ -f "$archive" ] || (cd "$src" && 7zz a -bso0 -bsp0 $options "$archive.part" '*' && mv "$archive.part" "$archive")
  cp "$archive" "$job/archives/"
done <<<"$archive_kinds"
cp "$driver" "$new_build/$library" "$job/new/"
cp "$driver" "$job/old/"
cp "$old_build/$library" "$job/old/"
printf 'rounds=%q\n' "$rounds" >"$job/settings.sh"
install -m 755 "$here/vm_archiver_compare_job.sh" "$job/job.sh"
rm -f "$work/job.img"
mke2fs -q -t ext4 -d "$job" "$work/job.img" "$(( $(du -sm "$job" | cut -f1) + 2048 ))M" >/dev/null

echo "host: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
"$top/tests/vm/image/boot_vm.sh" "$image" "$work/job.img" "$work/console.log" "$vm_limit_s" snapshot || true
echo "host: load average after $(cut -d' ' -f1-3 /proc/loadavg)"
e2fsck -fy "$work/job.img" >/dev/null 2>&1 || true
rm -rf "$work/results"
debugfs -R "rdump /results $work" "$work/job.img" >/dev/null 2>&1
[ -f "$work/results/job.rc" ] || { tail -n 30 "$work/console.log"; echo "the VM left no results"; exit 1; }
cat "$work/results/job.log"
