#!/bin/sh
# PID 1 of the test VM: mounts what programs expect, runs the job of the second disk
# and powers off. Everything the job leaves behind goes to that disk's results/.
PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH

# The initramfs may have mounted some of these already.
mount_once() {  # type, mount point
  mountpoint -q "$2" || mount -t "$1" "$1" "$2"
}
mount_once proc /proc
mount_once sysfs /sys
mount_once devtmpfs /dev
mkdir -p /dev/pts /dev/shm
mount_once devpts /dev/pts
mount_once tmpfs /dev/shm
mount_once tmpfs /tmp
mount_once tmpfs /run
hostname lanzhou-vm

mkdir -p /mnt/job
if mount -t ext4 /dev/vdb /mnt/job; then
  mkdir -p /mnt/job/results
  if [ -x /mnt/job/job.sh ]; then
    # Shown on the console too, so a host watching it sees how far the job is.
    { /mnt/job/job.sh /mnt/job </dev/null 2>&1; echo $? >/mnt/job/results/job.rc; } \
      | tee /mnt/job/results/job.log
  else
    echo "no job.sh on the job disk" >/mnt/job/results/job.log
    echo 127 >/mnt/job/results/job.rc
  fi
  echo "vm: job ended with $(cat /mnt/job/results/job.rc)"
  sync
  umount /mnt/job
else
  echo "vm: the job disk could not be mounted"
fi
sync
echo o >/proc/sysrq-trigger
sleep 30
