#!/usr/bin/env bash
# Builds the test VM's root image from Debian's packages into DEST (root.img, vmlinuz,
# initrd.img): debootstrap, the packages of packages.txt, the init of init.sh, then one
# boot of the VM that prepares the Wine prefixes. Works in DEST.partial and renames it
# into place at the end, so a killed build never leaves a folder that looks complete.
#   build_image.sh DEST
set -euo pipefail
dest=$1
here=$(cd "$(dirname "$0")" && pwd)
partial=$dest.partial
rootfs=$partial/rootfs
image_size=8G
suite=bookworm

[ "$(id -u)" -eq 0 ] || { echo "vm image: building needs root (debootstrap, chroot)" >&2; exit 1; }

# The mirror the host's apt uses, so a machine with its own mirror or proxy keeps it.
host_mirror() {
  local uri
  uri=$(grep -hsE '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -E '/debian/?$' | head -n1)
  [ -n "$uri" ] || uri=$(grep -hsE '^deb ' /etc/apt/sources.list | awk '{print $2}' | grep -E '/debian/?$' | head -n1)
  printf '%s' "$uri"
}

mounted=()
unmount_all() {
  local i
  for (( i=${#mounted[@]}-1; i>=0; i-- )); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  mounted=()
}
trap unmount_all EXIT

bind() { mount --bind "$1" "$2"; mounted+=("$2"); }
in_root() { chroot "$rootfs" env DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"; }

# A build killed outright leaves its binds of /proc, /sys and /dev behind: unmount them,
# deepest first, and never let the removal cross into another file system, or it would
# delete the host's device nodes.
unmount_stale() {
  local target
  awk -v root="$partial/" 'index($2, root) == 1 {print $2}' /proc/mounts | sort -r | while read -r target; do
    umount -l "$target" 2>/dev/null || true
  done
}
unmount_stale
rm -rf --one-file-system "$partial"
mkdir -p "$partial"
started=$(date +%s)

mirror=$(host_mirror)
echo "vm image: debootstrap $suite ${mirror:-from the default mirror}"
debootstrap --variant=minbase "$suite" "$rootfs" $mirror >"$partial/debootstrap.log" 2>&1 \
  || { tail -n 30 "$partial/debootstrap.log" >&2; exit 1; }

bind /proc "$rootfs/proc"
bind /sys "$rootfs/sys"
bind /dev "$rootfs/dev"
bind /dev/pts "$rootfs/dev/pts"
# No service starts inside the chroot.
printf '#!/bin/sh\nexit 101\n' >"$rootfs/usr/sbin/policy-rc.d"
chmod +x "$rootfs/usr/sbin/policy-rc.d"

in_root dpkg --add-architecture i386
in_root apt-get update >"$partial/apt.log" 2>&1 || { tail -n 30 "$partial/apt.log" >&2; exit 1; }
mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$here/packages.txt")
echo "vm image: installing ${#wanted[@]} packages"
# No fsync per unpacked file: a build cut off is thrown away whole anyway.
in_root apt-get install -y --no-install-recommends -o Dpkg::Options::=--force-unsafe-io \
  "${wanted[@]}" >>"$partial/apt.log" 2>&1 \
  || { tail -n 40 "$partial/apt.log" >&2; exit 1; }
in_root apt-get clean

sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' "$rootfs/etc/locale.gen"
in_root locale-gen >>"$partial/apt.log" 2>&1
rm -f "$rootfs/usr/sbin/policy-rc.d"
unmount_all

install -m 755 "$here/init.sh" "$rootfs/sbin/lanzhou-vm-init"
echo "/dev/vda / ext4 defaults 0 1" >"$rootfs/etc/fstab"
cp "$(ls -1 "$rootfs"/boot/vmlinuz-* | sort -V | tail -n1)" "$partial/vmlinuz"
cp "$(ls -1 "$rootfs"/boot/initrd.img-* | sort -V | tail -n1)" "$partial/initrd.img"
chmod 644 "$partial/vmlinuz" "$partial/initrd.img"

echo "vm image: making the $image_size root file system"
mke2fs -q -t ext4 -L lanzhou-root -d "$rootfs" "$partial/root.img" "$image_size" >/dev/null
rm -rf "$rootfs"
packed=$(date +%s)

echo "vm image: first boot, preparing the Wine prefixes"
# That boot is bound by emulation, and Wine inside waits for its own boot only so long:
# at the lowest priority, which ./run starts the image build with, a busy two-core host
# starved it past that wait. Raised part of the way only: at normal priority it took half
# the cores from the e2e tier beside it, whose windows then painted late. The downloads
# and unpacking above stay lowest.
renice -n 10 -p $$ >/dev/null 2>&1 || true
ionice -c 2 -n 4 -p $$ >/dev/null 2>&1 || true
job=$partial/job
mkdir -p "$job"
install -m 755 "$here/prepare_prefixes.sh" "$job/job.sh"
mke2fs -q -t ext4 -d "$job" "$partial/job.img" 64M >/dev/null
"$here/boot_vm.sh" "$partial" "$partial/job.img" "$partial/first-boot.console" 3600 || true
rc=$(debugfs -R "cat /results/job.rc" "$partial/job.img" 2>/dev/null | tr -d '[:space:]')
debugfs -R "cat /results/job.log" "$partial/job.img" >"$partial/first-boot.log" 2>/dev/null || true
if [ "$rc" != 0 ]; then
  echo "vm image: preparing the prefixes failed (rc '${rc:-none}'):" >&2
  tail -n 40 "$partial/first-boot.log" >&2
  tail -n 20 "$partial/first-boot.console" >&2
  exit 1
fi
rm -rf "$job" "$partial/job.img"
finished=$(date +%s)
printf 'packages and file system: %d s\nfirst boot: %d s\n' \
  $((packed - started)) $((finished - packed)) | tee "$partial/build-times.txt"

rm -rf "$dest"
mv "$partial" "$dest"
