#!/bin/bash
# Inside the test VM (the job disk of bench/vm_archiver_compare.sh): each archive extracted
# by the old and the new 7-zip32.dll in turn, the first side changing every round, each
# into a fresh folder after a sync. Prints wall and CPU seconds per run and the medians
# of the per-round ratios new / old; the "startup" archive of one small file shows what
# Wine's start costs every run.
#   job.sh JOB
set -u
job=$1
# shellcheck source=/dev/null
. "$job/settings.sh"   # rounds
rounds=${rounds:-5}
export HOME=/root LANG=C.UTF-8 WINEDEBUG=-all PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
# The root image is a throw-away snapshot: the image's booted prefix is used in place.
export WINEPREFIX=/opt/lanzhou/wine-prefix-null
wine32=/usr/lib/wine/wine
out=$job/out
TIMEFORMAT="%R %U %S"

windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

extract() {  # side archive
  "$wine32" "$job/$1/archiver_driver.exe" -q \
    "x  \"$(windows_path "$2")\" -hide -y \"$(windows_path "$out")\\\" * -p\"\"" >/dev/null
}

# Wall, user and system seconds of one extraction into an empty folder.
timed() {  # side archive
  rm -rf "$out"; sync
  { time extract "$1" "$2" 2>/dev/null; } 2>&1 | tail -n 1
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One server for the whole run, so no extraction pays for starting it.
wineserver -p
"$wine32" cmd /c exit >/dev/null 2>&1
echo "vm: $(nproc) vCPUs, load average $(cut -d' ' -f1-3 /proc/loadavg); $rounds rounds"
table="| archive | new / old wall | new / old CPU | median wall new / old s |"
for archive in "$job"/archives/*.7z; do
  name=$(basename "$archive" .7z)
  # An untimed run of each, whose outputs must agree.
  rm -rf "$out"; extract new "$archive"; mv "$out" "$job/check-new"
  rm -rf "$out"; extract old "$archive"; mv "$out" "$job/check-old"
  same=identical
  diff -r "$job/check-new" "$job/check-old" >/dev/null || same="OUTPUTS DIFFER"
  rm -rf "$job/check-new" "$job/check-old"
  walls="" cpus="" new_walls="" old_walls=""
  for round in $(seq 1 "$rounds"); do
    sides=(new old)
    (( round % 2 == 0 )) && sides=(old new)
    declare -A wall=() cpu=()
    for side in "${sides[@]}"; do
      read -r r u s < <(timed "$side" "$archive")
      wall[$side]=$r
      cpu[$side]=$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }')
    done
    echo "  $name round $round: new ${wall[new]} s (CPU ${cpu[new]}), old ${wall[old]} s (CPU ${cpu[old]});" \
         "load $(cut -d' ' -f1-3 /proc/loadavg)"
    walls+=$(awk -v a="${wall[new]}" -v b="${wall[old]}" 'BEGIN { printf "%.4f", a / b }')$'\n'
    cpus+=$(awk -v a="${cpu[new]}" -v b="${cpu[old]}" 'BEGIN { printf "%.4f", a / b }')$'\n'
    new_walls+=${wall[new]}$'\n'
    old_walls+=${wall[old]}$'\n'
  done
  table+=$'\n'"| $name ($same) | $(printf '%s' "$walls" | median) | $(printf '%s' "$cpus" | median) |"
  table+=" $(printf '%s' "$new_walls" | median) / $(printf '%s' "$old_walls" | median) |"
done
rm -rf "$out"
echo "$table"
echo "vm: load average after $(cut -d' ' -f1-3 /proc/loadavg)"
wineserver -k
