#!/bin/bash
# Runs inside the test VM, from the job disk that the host made (JOB): puts the host's
# files back at their host paths (the test executables know their build folder by its
# absolute path), then runs every i686 unit test under the 32-bit Wine and, when the job
# disk holds them, the end-to-end roads. Results go to JOB/results/, read by the host.
#   job.sh JOB
set -u
job=$1
results=$job/results
settings=$job/settings.sh   # from the host: win32_build, win64_build, top, e2e_cases
export HOME=/root LANG=C.UTF-8 WINEDEBUG=-all
export PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine32=/usr/lib/wine/wine
unit_limit_s=900
e2e_limit_s=900

# shellcheck source=/dev/null
. "$settings"
started=$(date +%s)
mkdir -p "$results/units"
cp -a "$job/tree/." /
echo "copied the host files: $(( $(date +%s) - started )) s"

# One ctest run per test of units.txt (the host's list), so each test's reports land in a
# folder named after it.
run_unit_tests() {
  local name dir
  while IFS= read -r name; do
    dir=$results/units/$name
    mkdir -p "$dir"
    local t0=$(date +%s)
    SETUP_WINE=$wine32 SETUP_WINE_TEMPLATE=/opt/lanzhou/wine-prefix-null SETUP_GTEST_XML_DIR=$dir \
      ctest --test-dir "$win32_build" -R "^${name}\$" --output-on-failure --timeout "$unit_limit_s" \
      >"$dir/ctest.log" 2>&1
    echo $? >"$dir/rc"
    echo "unit $name: rc $(cat "$dir/rc"), $(( $(date +%s) - t0 )) s"
  done <"$job/units.txt"
}

# The end-to-end roads on the i686 setup.exe: the same pytest cases as on the host, with
# the 32-bit loader; the resource writer stays the x86_64 tool, run by wine64.
run_e2e() {
  [ -n "${e2e_cases:-}" ] || return 0
  local out=$results/e2e t0=$(date +%s)
  mkdir -p "$out"
  # shellcheck disable=SC2086  # the cases are a list of pytest node ids
  (cd "$top/tests/e2e" &&
    SETUP_WINE=$wine32 SETUP_E2E_BUILD=$win32_build SETUP_E2E_TOOLS_BUILD=$win64_build \
    SETUP_E2E_ARTIFACTS=$out/artifacts \
    timeout --kill-after=10 "$e2e_limit_s" pytest-3 -v $e2e_cases --junitxml="$out/junit.xml" 2>&1
    echo $? >"$out/rc") | tee "$out/run.log"
  echo "e2e: rc $(cat "$out/rc"), $(( $(date +%s) - t0 )) s"
}

run_unit_tests
run_e2e
echo "inside: $(( $(date +%s) - started )) s"
