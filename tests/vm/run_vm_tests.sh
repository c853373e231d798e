#!/usr/bin/env bash
# The 32-bit tier: runs the i686 build's tests (and, when present, the end-to-end roads)
# under wine32 in an emulated x86_64 VM, since this host cannot execute 32-bit code.
# The VM's root image is built once from Debian's packages and cached under
# ${XDG_CACHE_HOME:-~/.cache}/lanzhou-vm/<hash of tests/vm/image/>; it is never written
# in use. Each run gets a fresh job disk with its inputs and comes back with the results.
#   tests/vm/run_vm_tests.sh <win32 build dir> [<win64 build dir>]
# The win64 build gives the x86_64 resource writer that the end-to-end cases' package
# maker needs; without it only the unit tests run.
# SETUP_VM_KEEP=1 keeps the job folder; results are copied to artifacts/vm/.
# SETUP_VM_BUDGET_S sets the job's time budget inside the VM (default 3000 s / vCPUs: 750 s
# on four, 1500 s on a two-core host's two; SETUP_VM_CPUS sets those, see image/boot_vm.sh).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: run_vm_tests.sh <win32 build dir> [<win64 build dir>]}" && pwd)
tools_build=${2:+$(cd "$2" && pwd)}
artifacts=$top/artifacts/vm
# The tier's goal is 15 minutes on a fresh machine, image build included. The job inside
# gets a budget and ends by it; the VM's own limit adds boot and power-off, so the host
# kills qemu only when the VM itself is stuck.
host_cpus=$(nproc)
vm_cpus=${SETUP_VM_CPUS:-$(( host_cpus < 4 ? host_cpus : 4 ))}
export SETUP_VM_CPUS=$vm_cpus
budget_s=${SETUP_VM_BUDGET_S:-$(( 3000 / vm_cpus ))}
boot_margin_s=240
scratch_mb=12288
vm_limit_s=$((budget_s + boot_margin_s))
started=$(date +%s)

# End-to-end cases that run in the VM on the i686 setup.exe: pytest node ids under
# tests/e2e/. Each road that exists only in 32-bit code adds its case here: the
# hardening's planted-DLL case, the archiver's extraction with progress reports, the
# packaged DLL calls, the background install read back in both registry views.
# A case is a file, a file::test or a file::test[id]; add the road's line here, e.g.
#   test_background_install.py::test_registry_in_both_views
vm_e2e_cases=(
  test_startup_roads.py::test_startup_road[installer_with_resource]
  test_startup_roads.py::test_startup_road[installer_without_resource]
  test_startup_roads.py::test_startup_road[preview_with_resource]
  test_startup_roads.py::test_startup_road[preview_without_resource]
  test_startup_roads.py::test_startup_road[uninstaller_one_argument]
  test_startup_roads.py::test_startup_road[mode_word_vuq3]
  test_startup_roads.py::test_startup_road[mode_word_in_capitals]
  test_startup_roads.py::test_startup_road[no_tail]
  test_startup_roads.py::test_startup_road[background_install]
  test_startup_roads.py::test_startup_road[direct_install]
  test_startup_roads.py::test_startup_road[hide_end]
  test_startup_roads.py::test_preview_keeps_program_directory
  test_planted_libraries.py
  test_packaged_dll_calls.py
  test_install_road.py::test_background_install_leaves_files_shortcuts_record_and_uninstaller
  test_install_record.py::test_background_install_writes_the_whole_record
)

fail() {
  echo "vm: $*" >&2
  echo "vm: 0 passed, 1 failed, 0 skipped"
  exit 1
}

for tool in qemu-system-x86_64 debugfs mke2fs e2fsck debootstrap ctest python3; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || fail "$tool is not installed"
done
export PATH=$PATH:/usr/sbin:/sbin
[ -f "$build/CTestTestfile.cmake" ] || fail "no ctest tree in $build (was it built with SETUP_BUILD_TESTS=ON?)"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lanzhou-vm.XXXXXX")
cleanup() { [ -n "${SETUP_VM_KEEP:-}" ] && echo "vm: kept $scratch" || rm -rf "$scratch"; }
trap cleanup EXIT
rm -rf "$artifacts"
mkdir -p "$artifacts/host"

# Tests of Windows executables go into the VM; the build's other checks (import tables and
# the like) need no 32-bit code and run here.
job=$scratch/job
mkdir -p "$job/tree"
python3 "$here/split_tests.py" "$build" "$job/units.txt" "$scratch/host-tests.txt" \
  || fail "the tests of $build are no i686 tests"
if [ -s "$scratch/host-tests.txt" ]; then
  pattern="^($(paste -sd'|' "$scratch/host-tests.txt"))\$"
  ctest --test-dir "$build" -R "$pattern" --output-on-failure \
        --output-junit "$artifacts/host/junit.xml" >"$artifacts/host/ctest.log" 2>&1
  echo $? >"$artifacts/host/rc"
  echo "vm: host checks of the i686 build: $(wc -l <"$scratch/host-tests.txt"), exit code $(cat "$artifacts/host/rc")"
fi

# The job disk: the inside script, the host's files at their host paths, and the list of
# the tests it runs and must report on (so a test that never ran counts as failed).
install -m 755 "$here/inside/job.sh" "$job/job.sh"
e2e_cases=()
if [ -f "$top/tests/e2e/conftest.py" ] && [ -n "$tools_build" ]; then
  [ -f "$tools_build/tools/resource_writer/resource_writer.exe" ] \
    || fail "no resource_writer.exe in $tools_build (is the win64 build complete?)"
  for case in "${vm_e2e_cases[@]}"; do
    [ -e "$top/tests/e2e/${case%%::*}" ] || fail "the VM's e2e case $case does not exist"
    e2e_cases+=("$case")
  done
fi
printf 'win32_build=%q\nwin64_build=%q\ntop=%q\ne2e_cases=%q\nbudget_s=%q\n' \
  "$build" "$tools_build" "$top" "${e2e_cases[*]}" "$budget_s" >"$job/settings.sh"
# Object files and libraries stay behind; the executables, their data and ctest's files go,
# and for the end-to-end cases the sources (tests, tools, samples, the exit codes' header)
# and the resource writer.
inputs=("${build#/}" "${top#/}/cmake")
if [ ${#e2e_cases[@]} -gt 0 ]; then
  inputs+=("${top#/}/tests" "${top#/}/tools" "${top#/}/samples" "${top#/}/src/platform/exit_codes.h"
           "${tools_build#/}/tools/resource_writer/resource_writer.exe")
fi
tar -C / --exclude='*.obj' --exclude='*.o' --exclude='*.a' --exclude='*.ninja' \
    --exclude='.ninja_*' --exclude='CMakeFiles' --exclude='__pycache__' -cf - "${inputs[@]}" \
  | tar -C "$job/tree" -xf -
# Room for the prefixes the job copies (see job.sh); the file stays sparse on the host.
size_mb=$(( $(du -sm "$job" | cut -f1) + scratch_mb ))
mke2fs -q -t ext4 -d "$job" "$scratch/job.img" "${size_mb}M" >/dev/null || fail "the job disk could not be made"

# The root image of this recipe, built now unless cached (or being built by ./run's early
# start, which this waits for).
image=$("$here/cached_image.sh") || fail "the VM image could not be built"

echo "vm: booting with $vm_cpus vCPUs, budget $budget_s s (i686 unit tests: $(wc -l <"$job/units.txt"); e2e: ${e2e_cases[*]:-none})"
t0=$(date +%s)
"$here/image/boot_vm.sh" "$image" "$scratch/job.img" "$scratch/console.log" "$vm_limit_s" snapshot
boot_rc=$?
boot_s=$(( $(date +%s) - t0 ))

cp "$scratch/console.log" "$artifacts/console.log"
# A VM that was killed left the job disk unclean, its last writes only in the journal,
# which debugfs does not read: e2fsck replays it first.
e2fsck -fy "$scratch/job.img" >"$artifacts/e2fsck.log" 2>&1
debugfs -R "rdump /results $artifacts" "$scratch/job.img" >/dev/null 2>&1
if [ ! -f "$artifacts/results/job.rc" ]; then
  tail -n 40 "$scratch/console.log" >&2
  running=$(cat "$artifacts/results"/running.* 2>/dev/null | paste -sd, -)
  [ $boot_rc -eq 124 ] && fail "the VM ran past its limit of $vm_limit_s s${running:+, in $running}"
  fail "the VM left no results (qemu ended with $boot_rc after $boot_s s)${running:+; it was in $running}"
fi
echo "vm: boot to results $boot_s s; inside:"
sed 's/^/  /' "$artifacts/results/job.log"
host_results=()
[ -f "$artifacts/host/rc" ] && host_results=("$artifacts/host")
python3 "$here/report.py" "$artifacts/results" "$job/units.txt" "${host_results[@]}" >"$scratch/report.txt"
report_rc=$?
echo "vm: tier took $(( $(date +%s) - started )) s"
cat "$scratch/report.txt"
exit $report_rc
