#!/usr/bin/env bash
# Makes sure the test VM's root image of the current recipe is in the cache and prints its
# folder: reused when there, else built (one builder at a time; a second caller waits for
# it and then reuses its image). Images of other recipes unused for a week, and builds of
# them that were cut off, are removed.
#   cached_image.sh        prints ${XDG_CACHE_HOME:-~/.cache}/lanzhou-vm/<hash of image/>
# ./run starts it in the background at the beginning of a test run, so that the image's
# downloads and unpacking overlap the builds and the other tiers.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/lanzhou-vm
stale_image_days=7
stale_partial_min=180
export PATH=$PATH:/usr/sbin:/sbin

key=$("$here/image_key.sh") || exit 1
image=$cache_root/$key
mkdir -p "$cache_root"
exec 8>"$cache_root/$key.lock"
flock 8
if [ -f "$image/root.img" ]; then
  echo "vm: reusing the cached image $image" >&2
else
  echo "vm: building the image $image (several minutes)" >&2
  t0=$(date +%s)
  "$here/image/build_image.sh" "$image" >&2 || { echo "vm: the VM image could not be built" >&2; exit 1; }
  echo "vm: image built in $(( $(date +%s) - t0 )) s" >&2
fi
flock -u 8
touch "$image"  # its age says when it was last used
find "$cache_root" -mindepth 1 -maxdepth 1 -type d ! -name "$key" \
  \( -name '*.partial' -mmin +"$stale_partial_min" -o ! -newermt "$stale_image_days days ago" \) \
  -exec rm -rf {} + 2>/dev/null
echo "$image"
