#!/bin/bash
# Runs inside the test VM, from the job disk that the host made (JOB): puts the host's
# files back at their host paths (the test executables know their build folder by its
# absolute path), then runs every i686 unit test under the 32-bit Wine and, when the job
# disk holds them, the end-to-end roads. Results go to JOB/results/, read by the host.
#   job.sh JOB
# Everything runs within budget_s (from the host): a test that would run past it is cut
# off and marked timed_out, the ones after it are marked not_run, and the job still ends
# in time for the VM to unmount the job disk and power off.
set -u
job=$1
results=$job/results
settings=$job/settings.sh   # from the host: win32_build, win64_build, top, e2e_cases, budget_s
export HOME=/root LANG=C.UTF-8 WINEDEBUG=-all
export PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
wine32=/usr/lib/wine/wine
unit_limit_s=600
least_useful_s=20   # less time than this left: the test is not started
kill_grace_s=10
# The host gives the VM as many vCPUs as it can spare (see run_vm_tests.sh). Most of a unit
# test's time is Wine starting up, which leaves a vCPU idle now and then: one test more than
# vCPUs keeps them busy; the e2e sessions draw windows and need a vCPU each.
vcpus=$(nproc)
parallel_units=$((vcpus + 1))
e2e_shards=$(( vcpus < 3 ? vcpus : 3 ))
# emulated, and several sessions at once: windows show up to some 3 times slower
e2e_time_scale=3

# shellcheck source=/dev/null
. "$settings"
# The e2e sessions run side by side to the end of the budget, which the host scales to the
# vCPUs it gave.
e2e_limit_s=$budget_s
started=$(date +%s)
deadline=$((started + ${budget_s:-1200}))
mkdir -p "$results/units"
# Prefix copies (some 700 MB each, several at once) go to the job disk's free space: the
# VM's /tmp is a RAM disk of half its memory and the root file system is the image's.
scratch=$job/scratch
mkdir -p "$scratch/tmp"
export TMPDIR=$scratch/tmp SETUP_E2E_CACHE=$scratch/e2e-cache
cp -a "$job/tree/." /
echo "copied the host files: $(( $(date +%s) - started )) s"
# Unit tests take their prefixes as overlays on the image's template (cmake/wine-run.sh).
modprobe overlay 2>/dev/null && export SETUP_WINE_OVERLAY=1
echo "vCPUs: $vcpus, unit tests at once: $parallel_units, e2e sessions: $e2e_shards, prefixes: ${SETUP_WINE_OVERLAY:+overlays}"

# The limit of the next test: its own, or what is left of the budget, whichever is less;
# 0 when too little is left to start it.
limit_for() {
  local own=$1 left=$(( deadline - $(date +%s) - kill_grace_s ))
  [ "$left" -lt "$least_useful_s" ] && { echo 0; return; }
  [ "$left" -lt "$own" ] && echo "$left" || echo "$own"
}

# One ctest run of one test of units.txt (the host's list), so each test's reports land
# in a folder named after it. results/running.<name> names a test in progress, for a
# host that finds the VM stopped.
run_unit_test() {
  local name=$1 dir=$results/units/$1 limit t0 rc
  mkdir -p "$dir"
  limit=$(limit_for "$unit_limit_s")
  if [ "$limit" -eq 0 ]; then
    echo "$budget_s" >"$dir/not_run"
    echo "unit $name: not run, the time budget is spent"
    return
  fi
  echo "unit $name" >"$results/running.$name"
  t0=$(date +%s)
  SETUP_WINE=$wine32 SETUP_WINE_TEMPLATE=/opt/lanzhou/wine-prefix-null SETUP_GTEST_XML_DIR=$dir \
  SETUP_WINE_TIMEOUT=$limit \
    timeout --kill-after="$kill_grace_s" "$((limit + kill_grace_s))" \
    ctest --test-dir "$win32_build" -R "^${name}\$" --output-on-failure --timeout "$limit" \
    >"$dir/ctest.log" 2>&1
  rc=$?
  echo $rc >"$dir/rc"
  # ctest's own limit, or ours around ctest (124 TERM, 137 KILL).
  if [ $rc -eq 124 ] || [ $rc -eq 137 ] || grep -q -- '\*\*\*Timeout' "$dir/ctest.log"; then
    echo "$limit" >"$dir/timed_out"
  fi
  rm -f "$results/running.$name"
  echo "unit $name: rc $rc, $(( $(date +%s) - t0 )) s"
}

# Most of a unit test's time under emulation is Wine starting up, which leaves vCPUs
# idle: a few run at once, each in its own prefix.
run_unit_tests() {
  local name
  while IFS= read -r name; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel_units" ]; do wait -n; done
    run_unit_test "$name" </dev/null &
  done <"$job/units.txt"
  wait
}

# The e2e sessions copy their prefixes from a template booted once per machine; the image
# holds one booted the same way (wineboot, the font names mapped), which saves booting one
# under emulation at every run.
seed_e2e_template() {
  local root
  root=$(cd "$top/tests/e2e" && python3 -c 'from e2e_helpers.wine_prefix import _cache_root; print(_cache_root())') \
    || return 0
  mkdir -p "$root"
  [ -e "$root/template" ] || ln -s /opt/lanzhou/wine-prefix "$root/template"
}

# One pytest session over some of the cases, in results/e2e/<shard>/.
run_e2e_shard() {
  local out=$1 limit=$2; shift 2
  mkdir -p "$out"
  echo "e2e $(basename "$out")" >"$results/running.e2e-$(basename "$out")"
  (cd "$top/tests/e2e" &&
    SETUP_WINE=$wine32 SETUP_E2E_BUILD=$win32_build SETUP_E2E_TOOLS_BUILD=$win64_build \
    SETUP_E2E_ARTIFACTS=$out/artifacts SETUP_E2E_TIME_SCALE=$e2e_time_scale PYTHONUNBUFFERED=1 \
    timeout --kill-after="$kill_grace_s" "$limit" pytest-3 -v -p no:cacheprovider \
      --basetemp="$scratch/pytest-$(basename "$out")" "$@" --junitxml="$out/junit.xml" 2>&1
    echo $? >"$out/rc") | tee "$out/run.log" | sed -u "s/^/[e2e $(basename "$out")] /"
  [ "$(cat "$out/rc")" = 124 ] && echo "$limit" >"$out/timed_out"
  rm -f "$results/running.e2e-$(basename "$out")"
}

# The end-to-end roads on the i686 setup.exe: the same pytest cases as on the host, with
# the 32-bit loader (the resource writer stays the x86_64 tool, run by wine64), dealt
# round-robin to a few sessions at once.
run_e2e() {
  [ -n "${e2e_cases:-}" ] || return 0
  local top_out=$results/e2e t0 limit shard ids=() i
  mkdir -p "$top_out"
  limit=$(limit_for "$e2e_limit_s")
  if [ "$limit" -eq 0 ]; then
    mkdir -p "$top_out/1"
    echo "$budget_s" >"$top_out/1/not_run"
    echo "e2e: not run, the time budget is spent"
    return 0
  fi
  t0=$(date +%s)
  seed_e2e_template
  # shellcheck disable=SC2086  # the cases are a list of pytest node ids
  mapfile -t ids < <(cd "$top/tests/e2e" && pytest-3 -q --collect-only -p no:cacheprovider $e2e_cases 2>/dev/null \
                     | grep '::')
  if [ ${#ids[@]} -eq 0 ]; then
    mkdir -p "$top_out/1"
    # shellcheck disable=SC2086
    (cd "$top/tests/e2e" && pytest-3 --collect-only -p no:cacheprovider $e2e_cases) >"$top_out/1/run.log" 2>&1
    echo 4 >"$top_out/1/rc"
    echo "e2e: no case collected"
    return 0
  fi
  limit=$(limit_for "$e2e_limit_s")
  for (( shard = 1; shard <= e2e_shards; shard++ )); do
    local mine=()
    for (( i = shard - 1; i < ${#ids[@]}; i += e2e_shards )); do mine+=("${ids[$i]}"); done
    [ ${#mine[@]} -gt 0 ] && run_e2e_shard "$top_out/$shard" "$limit" "${mine[@]}" &
  done
  wait
  echo "e2e: ${#ids[@]} cases, $(( $(date +%s) - t0 )) s"
}

run_unit_tests
run_e2e
# What the programs of the e2e cases printed (Wine's report of a crash among it), for the
# failures: the job disk goes when the VM does.
(cd "$scratch" && find . -path './pytest-*' \( -name stderr -o -name stdout \) -size +0 -print0 |
   tar --null -czf "$results/e2e-program-output.tgz" -T -) 2>/dev/null
df -h / /tmp "$job" | sed 's/^/space: /'
echo "inside: $(( $(date +%s) - started )) s"
