# Sourced by the benchmarks: the folders their archives are made from, each built from
# files of this machine at bench time, so nothing large is committed.

# About 220 MB of mixed files: text, machine code, random bytes, 1,500 small files.
make_mixed() {
  local src=$1
  mkdir -p "$src/text" "$src/bin" "$src/random" "$src/small"
  # Text-like: numbered lines with repeating words, compresses about 5:1.
  seq 1 1400000 | awk '{ printf "%08d install folder %d value=%x setup archive line %d\n", $1, $1*7, $1*13, $1 % 977 }' \
    > "$src/text/large.txt"
  seq 1 300000 | awk '{ printf "key%d=%d ; option %d\n", $1 % 5000, $1 * 31, $1 % 17 }' > "$src/text/config.ini"
  # Machine code: the system's own programs.
  find /usr/bin /usr/lib/x86_64-linux-gnu -maxdepth 1 -type f -size +100k 2>/dev/null | sort | head -n 400 |
    xargs cat 2>/dev/null | head -c 60000000 > "$src/bin/programs.bin" || true
  # Already compressed: random bytes.
  head -c 30000000 /dev/urandom > "$src/random/payload.dat"
  for i in 1 2 3; do head -c 5000000 /dev/urandom > "$src/random/part$i.cab"; done
  # Many small files, text and binary.
  for i in $(seq 1 1500); do
    local d=$src/small/d$((i % 37))
    mkdir -p "$d"
    if (( i % 3 == 0 )); then
      head -c $(( (i * 7919) % 20000 + 100 )) /dev/urandom > "$d/f$i.bin"
    else
      seq $i $((i + (i * 31) % 900 + 10)) | awk -v i=$i '{ print "item", $1, "of", i }' > "$d/f$i.txt"
    fi
  done
}

# 20,000 files of 10 to 400 bytes in 200 folders, written by one awk process.
make_tiny() {
  local src=$1
  mkdir -p "$src"
  for d in $(seq 0 199); do mkdir -p "$src/d$d"; done
  awk -v dir="$src" 'BEGIN {
    for (i = 0; i < 20000; i++) {
      f = sprintf("%s/d%d/f%d.txt", dir, i % 200, i)
      n = (i * 7919) % 12 + 1
      for (k = 0; k < n; k++) printf "line %d of file %d\n", k, i > f
      close(f)
    } }'
}

# ELF shared libraries from /usr/lib (96 MB) and plain documentation text from
# /usr/share/doc (32 MB), each concatenated in name order into one file: content whose
# literals and matches differ from the mixed set's generated lines.
make_libraries() {
  local src=$1
  mkdir -p "$src"
  find /usr/lib -type f -name '*.so*' -size +20k 2>/dev/null | LC_ALL=C sort |
    xargs -d '\n' file -N --mime-type -F '|' | awk -F'\\| ' '$2 == "application/x-sharedlib" { print $1 }' |
    xargs -d '\n' cat 2>/dev/null | head -c 96000000 >"$src/libraries.so" || true
  find /usr/share/doc -type f -size +0 ! -name '*.gz' ! -name '*.bz2' ! -name '*.xz' ! -name '*.png' \
    ! -name '*.jpg' ! -name '*.gif' ! -name '*.pdf' ! -name '*.zip' 2>/dev/null | LC_ALL=C sort |
    xargs -d '\n' grep -lIs . | xargs -d '\n' cat 2>/dev/null | head -c 32000000 >"$src/documentation.txt" || true
}
