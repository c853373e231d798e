#!/usr/bin/env bash
# Boots the test VM on ROOT_DIR's root image with JOB_IMG as its second disk and waits
# until it powers off. With "snapshot" the root image is never written (the VM's writes
# go to a throw-away overlay), so a cached image stays as it was built.
#   boot_vm.sh ROOT_DIR JOB_IMG CONSOLE_LOG LIMIT_S [snapshot]
set -euo pipefail
root_dir=$1 job_img=$2 console_log=$3 limit_s=$4 mode=${5:-}
# vCPUs: SETUP_VM_CPUS, else as many as the host has, at most 4 (TCG runs one host thread
# per vCPU; more than the host's cores only makes them take turns).
host_cpus=$(nproc)
cpus=${SETUP_VM_CPUS:-$(( host_cpus < 4 ? host_cpus : 4 ))}
snapshot=""
[ "$mode" = snapshot ] && snapshot=",snapshot=on"

# No -cpu max: 32-bit processes crash under it. No network: nothing inside needs it.
timeout --kill-after=10 "$limit_s" qemu-system-x86_64 \
  -machine q35 -accel tcg,thread=multi \
  -cpu qemu64,+ssse3,+sse4.1,+sse4.2,+popcnt -smp "$cpus" -m 4096 \
  -nographic -no-reboot -nic none \
  -kernel "$root_dir/vmlinuz" -initrd "$root_dir/initrd.img" \
  -append "root=/dev/vda rw console=ttyS0 panic=1 init=/sbin/lanzhou-vm-init" \
  -drive "file=$root_dir/root.img,if=virtio,format=raw$snapshot" \
  -drive "file=$job_img,if=virtio,format=raw" \
  </dev/null >"$console_log" 2>&1
