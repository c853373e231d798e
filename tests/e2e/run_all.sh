#!/usr/bin/env bash
# End-to-end runs of setup.exe: packages made by the package maker, run under wine64
# on a private Xvfb display, and read back from outside: whether the window is shown,
# its caption, how the process ends, and what it did with its work directory (from a
# Wine file trace, and the temp folder afterwards).
#   tests/e2e/run_all.sh <win64 build dir>
# SETUP_E2E_ONLY=REGEX runs only the matching cases; SETUP_E2E_KEEP=1 keeps the
# scratch folder (packages, traces) for a look afterwards.
set -uo pipefail

build=${1:?usage: run_all.sh <win64 build dir>}
build=$(cd "$build" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
setup_exe=$build/src/app/setup.exe
resource_writer=$build/tools/resource_writer/resource_writer.exe
make_package=$top/tools/package_maker/make_package.sh
artifacts=$top/artifacts/e2e
# shellcheck source=../../tools/wine_session.sh
. "$top/tools/wine_session.sh"

show_wait_s=20      # start-up of a shown window, Wine's first window included
end_wait_s=10       # from closing the window to the end of the process
run_limit_s=60      # hard limit of one run

passed=0
failed=0
xvfb_pid=""
scratch=$(mktemp -d "${TMPDIR:-/tmp}/setup-e2e.XXXXXX")
export WINEPREFIX=$scratch/prefix

cleanup() {
  if [ -d "$WINEPREFIX" ]; then
    wineserver -k >/dev/null 2>&1
    timeout 30 wineserver -w >/dev/null 2>&1
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "${SETUP_E2E_KEEP:-}" ] || rm -rf "$scratch"
}
trap cleanup EXIT

fail_all() {
  echo "e2e: $*" >&2
  echo "0 passed, 1 failed"
  exit 1
}

for tool in Xvfb xdotool import xdpyinfo 7zz iconv wineserver; do
  command -v "$tool" >/dev/null || fail_all "$tool is not installed"
done
[ -x "$wine" ] || fail_all "wine64 is not installed"
[ -f "$setup_exe" ] || fail_all "no setup.exe in $build (is the win64 build complete?)"
[ -f "$resource_writer" ] || fail_all "no resource_writer.exe in $build"

start_display() { start_xvfb || fail_all "Xvfb did not start on $DISPLAY"; }

boot_prefix() {
  boot_prefix_with_fonts || fail_all "the Wine prefix could not be booted"
  # A persistent server with its streams closed keeps the desktop process alive
  # between cases and holds no pipe of ours open.
  wineserver -p </dev/null >/dev/null 2>&1
}

gbk() { printf '%s' "$1" | iconv -f UTF-8 -t GBK; }

product_name="E2E示例"
product_version="1.0"
template_caption="安装程序"

make_fixture() {
  mkdir -p "$scratch/config" "$scratch/payload"
  gbk "[墨砾软件安装配置]
墨砾软件名称=$product_name
软件版本=$product_version
公司名称=岚舟测试
安装位置=C:\\Program Files\\E2E示例
安装模式=正常安装
安装后是否显示完成界面=真
基本组件勾选=真，假，真
自动添加路径=真
包内的程序名=hello.txt
" | sed 's/$/\r/' >"$scratch/config/data.ini"
  cp "$top/samples/config/setup.ico" "$scratch/config/"
  printf 'hello from the e2e payload\r\n' >"$scratch/payload/hello.txt"
}

# make_package NAME [maker options...]: the package as NAME/setup.exe in its own folder.
make_package() {
  local name=$1; shift
  mkdir -p "$scratch/packages/$name"
  "$make_package" -s "$setup_exe" -r "$resource_writer" -o "$scratch/packages/$name/setup.exe" "$@" \
    || fail_all "the package maker failed for $name"
}

package_dir() { echo "$scratch/packages/$1"; }

# The resource's size as 7-Zip reads it back from the package's PE resources (listed
# as .rsrc/TYPE/ID, or .rsrc/LANGUAGE/TYPE/ID when the image has several languages).
resource_size() {
  7zz l -tPE -slt "$(package_dir "$1")/setup.exe" 2>/dev/null | awk '
    /^Path = / { path = substr($0, 8) }
    /^Size = / && path ~ /^\.rsrc\/([^\/]+\/)?岚舟安装包配置\/100$/ { print $3; found = 1; exit }
    END { if (!found) print 0 }'
}

temp_unix_dir() {  # a Windows path under C: as the prefix's Unix path
  local path=${1#C:}
  printf '%s/drive_c%s' "$WINEPREFIX" "${path//\\//}"
}

# --- one run ---------------------------------------------------------------------
# run_setup CASE PACKAGE ARGS...: sets run_window (shown|never), run_caption,
# run_rc (exit code, or "none" when it had to be killed), run_trace.
run_setup() {
  local case_name=$1 package=$2; shift 2
  local dir; dir=$(package_dir "$package")
  local run=$scratch/runs/$case_name
  mkdir -p "$run"
  run_trace=$run/trace
  run_package_dir=$dir
  run_window=never run_caption="" run_rc=none
  (
    cd "$dir" || exit
    WINEDEBUG=+pid,+file,+win timeout "$run_limit_s" "$wine" setup.exe "$@" >"$run/stdout" 2>"$run_trace" &
    echo $! >"$run/pid"
    wait $!
    # Written whole, so the poller never reads a half-made file.
    echo $? >"$run/rc.new" && mv "$run/rc.new" "$run/rc"
  ) &
  local runner=$!
  local window="" deadline=$((SECONDS + show_wait_s))
  while [ $SECONDS -lt $deadline ]; do
    window=$(xdotool search --onlyvisible --class '^setup\.exe$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    [ -f "$run/rc" ] && break
    sleep 0.1
  done
  if [ -n "$window" ]; then
    run_window=shown
    sleep 1  # start-up ends right after the window is shown; let it paint
    run_caption=$(xdotool getwindowname "$window" 2>/dev/null)
    mkdir -p "$artifacts"
    import -window root "$artifacts/$case_name.png" 2>/dev/null
    # Closing the window as a user would: Alt+F4 into the focused window, then Yes to
    # the close question.
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key alt+F4
    answer_close_question "$window" yes
    deadline=$((SECONDS + end_wait_s))
    while [ ! -f "$run/rc" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  fi
  local killed=0
  if [ ! -f "$run/rc" ]; then
    kill "$(cat "$run/pid")" 2>/dev/null
    killed=1
  fi
  wait "$runner" 2>/dev/null
  if [ "$killed" = 0 ] && [ -f "$run/rc" ]; then
    run_rc=$(cat "$run/rc")
    [ "$run_rc" = 124 ] && run_rc=none  # ended by the hard limit, not by itself
  fi
  split_program_trace
  [ -n "$window" ] || run_never_mapped_check
}

# A window shown and hidden between two polls would escape xdotool; the trace of
# the program's own process shows every ShowWindow with a visible command.
run_never_mapped_check() {
  if grep -qE 'trace:win:show_window hwnd=[^,]*, cmd=[1-9]' "$run_trace.program"; then
    run_window=shown
  fi
}

# The trace lines of the program itself: the process that resolves its own folder
# (Wine's helper processes may start during the run and trace too). Kept in a file so
# that a reader that stops early (grep -q) breaks no pipe.
split_program_trace() {
  local pid
  pid=$(grep -m 1 -F "$run_package_dir" "$run_trace" | cut -d: -f1)
  if [ -n "$pid" ]; then grep "^$pid:" "$run_trace" >"$run_trace.program"; else : >"$run_trace.program"; fi
}

program_trace() { cat "$run_trace.program"; }

# The temp folder as the program's GetTempPathW gave it, e.g. C:\users\me\Temp\ .
traced_temp_folder() {
  program_trace | sed -n 's/.*trace:file:GetTempPathW returning [0-9]*, L"\(.*\)"$/\1/p' | head -n 1 \
    | sed 's/\\\\/\\/g'
}

# The work directories the program created in the temp folder (hex digits + ".tmp").
traced_work_dirs() {
  local temp; temp=$(traced_temp_folder)
  [ -n "$temp" ] || return 0
  program_trace | sed -n 's/.*trace:file:CreateDirectoryW L"\(.*\)".*/\1/p' | sed 's/\\\\/\\/g; s/\\$//' \
    | while IFS= read -r made; do
        local name=${made#"$temp"}
        [ "$name" != "$made" ] && [[ $name =~ ^[0-9A-Fa-f]+\.tmp$ ]] && echo "$made"
      done
}

# Bytes written to DIR\data.7z through the handle that created it.
traced_data_7z_bytes() {
  local path; path=$(printf '%s\\data.7z' "$1" | sed 's/\\/\\\\/g')
  # Through the environment: awk -v would undo the doubled backslashes.
  program_trace | TRACE_TARGET="L\"$path\"" awk '
    BEGIN { target = ENVIRON["TRACE_TARGET"] }
    index($0, "trace:file:CreateFileW " target " GENERIC_WRITE") && / creation 2 / { opening = 1; next }
    opening && /trace:file:CreateFileW returning/ {
      opening = 0; handle = $NF
      if (handle ~ /^f+$/) handle = ""
      next
    }
    handle != "" && /trace:file:CreateFileW returning/ && $NF == handle { handle = "" }
    handle != "" && /trace:file:WriteFile / {
      split($0, parts, "trace:file:WriteFile "); split(parts[2], words, " ")
      pending = (words[1] == handle)
      next
    }
    pending && /trace:file:NtWriteFile = SUCCESS/ {
      match($0, /\(([0-9]+)\)/); total += substr($0, RSTART + 1, RLENGTH - 2); pending = 0
    }
    END { print total + 0 }'
}

traced_removed() {  # was DIR removed by RemoveDirectoryW (with or without the \\?\ prefix)
  local path; path=$(printf '%s' "$1" | sed 's/\\/\\\\/g')
  grep -F "trace:file:RemoveDirectoryW L\"" "$run_trace.program" | sed 's/\\\\\\\\?\\\\//' \
    | grep -F -e "RemoveDirectoryW L\"$path\"" -e "RemoveDirectoryW L\"$path\\\\\"" >/dev/null
}

# Did FILE come into being: created (any disposition but open-existing) or renamed
# into place (a writer that extracts to a temporary name first)?
traced_made() {
  local path; path=$(printf '%s' "$1" | sed 's/\\/\\\\/g')
  grep -F "trace:file:NtCreateFile " "$run_trace.program" | grep -F "name=L\"\\\\??\\\\$path\"" \
    | grep -v ' disp=1 ' >/dev/null && return 0
  grep -F "trace:file:MoveFileWithProgressW " "$run_trace.program" | grep -F ",L\"$path\"," >/dev/null
}

traced_archiver_written() {
  local temp; temp=$(traced_temp_folder | sed 's/\\/\\\\/g')
  [ -n "$temp" ] && grep -qF "trace:file:CreateFileW L\"${temp}7-zip32.dll\" GENERIC_WRITE" "$run_trace.program"
}

# --- checks ----------------------------------------------------------------------
problems=()
expect() {  # description, condition result (0 = holds)
  [ "$2" = 0 ] || problems+=("$1")
}

report_case() {
  if [ ${#problems[@]} -eq 0 ]; then
    passed=$((passed + 1))
    echo "PASS $1"
  else
    failed=$((failed + 1))
    local joined; joined=$(printf '%s; ' "${problems[@]}")
    echo "FAIL $1: ${joined%; }"
  fi
}

# check_case NAME PACKAGE WINDOW CAPTION WORKDIR ARGS...
#   WINDOW   shown: shown, and closing it ends the program with code 0
#            never: never shown, and the program ends by itself with code 0
#   CAPTION  the caption of the shown window, or "*" for not checked
#   WORKDIR  made: a work directory made in the temp folder, data.7z of the
#                  resource's size written into it, the configuration extracted
#                  there, and all of it gone at the end of start-up
#            none: no work directory made
#            "*":  not checked
check_case() {
  local name=$1 package=$2 window=$3 caption=$4 workdir=$5; shift 5
  [[ $name =~ ${SETUP_E2E_ONLY:-.} ]] || return 0
  problems=()
  run_setup "$name" "$package" "$@"

  [ "$run_window" = "$window" ]; expect "window $run_window, expected $window" $?
  if [ "$window" = shown ] && [ "$caption" != "*" ]; then
    [ "$run_caption" = "$caption" ]; expect "caption '$run_caption', expected '$caption'" $?
  fi
  local ended_well=1
  [ "$run_rc" = 0 ] && ended_well=0
  if [ "$window" = shown ]; then
    expect "exit code after closing the window: $run_rc" $ended_well
  else
    expect "exit code: $run_rc (none: did not end by itself)" $ended_well
  fi
  traced_archiver_written; expect "7-zip32.dll not written to the temp folder" $?

  local dirs; dirs=$(traced_work_dirs)
  case "$workdir" in
    made)
      local count; count=$(printf '%s' "$dirs" | grep -c .)
      if [ "$count" != 1 ]; then
        expect "work directories made: $count, expected 1" 1
      else
        local want written
        want=$(resource_size "$package")
        written=$(traced_data_7z_bytes "$dirs")
        [ "$want" -gt 0 ] && [ "$written" = "$want" ]; expect "data.7z: $written bytes written, expected the resource's $want" $?
        traced_made "$dirs\\data.ini"; expect "data.ini not extracted into the work directory" $?
        traced_removed "$dirs"; expect "work directory not removed" $?
        [ ! -e "$(temp_unix_dir "$dirs")" ]; expect "work directory still in the temp folder" $?
      fi ;;
    none)
      [ -z "$dirs" ]; expect "a work directory was made: $dirs" $? ;;
  esac

  report_case "$name"
  # Each case starts from a temp folder without work directories.
  local temp; temp=$(traced_temp_folder)
  [ -n "$temp" ] && find "$(temp_unix_dir "$temp")" -maxdepth 1 -type d -name '*.tmp' -exec rm -rf {} + 2>/dev/null
}

# The package maker's output, read back independently: the mode word between its
# markers, the payload archive between its markers at the very end, and the resource
# a 7z archive once its 8 signature bytes are put back.
check_package_layout() {
  local file; file=$(package_dir installer)/setup.exe
  problems=()
  local mode_a mode_b pay_a pay_b size
  mode_a=$(LC_ALL=C grep -obUaF "$(gbk "VUQ-mark=配置包A")" "$file" | tail -n 1 | cut -d: -f1)
  mode_b=$(LC_ALL=C grep -obUaF "$(gbk "VUQ-mark=配置包B")" "$file" | tail -n 1 | cut -d: -f1)
  pay_a=$(LC_ALL=C grep -obUaF "VUQ-mark=7zipdataA" "$file" | tail -n 1 | cut -d: -f1)
  pay_b=$(LC_ALL=C grep -obUaF "VUQ-mark=7zipdataB" "$file" | tail -n 1 | cut -d: -f1)
  size=$(stat -c %s "$file")
  if [ -z "$mode_a" ] || [ -z "$mode_b" ] || [ -z "$pay_a" ] || [ -z "$pay_b" ]; then
    expect "markers missing" 1
  else
    local word; word=$(tail -c +$((mode_a + 18)) "$file" | head -c $((mode_b - mode_a - 17)))
    [ "$word" = vuq-1 ]; expect "mode word '$word'" $?
    [ $((pay_b + 19)) = "$size" ]; expect "the payload end marker does not end the file" $?
    tail -c +$((pay_a + 20)) "$file" | head -c $((pay_b - pay_a - 19)) >"$scratch/payload-back.7z"
    7zz l "$scratch/payload-back.7z" 2>/dev/null | grep -q ' hello\.txt$'; expect "payload archive unreadable" $?
  fi
  # Extra 7zz switches reach the payload: with -mhe even the names need the password.
  make_package encrypted -p "$scratch/payload" -x -psecret -x -mhe=on
  file=$(package_dir encrypted)/setup.exe
  pay_a=$(LC_ALL=C grep -obUaF "VUQ-mark=7zipdataA" "$file" | tail -n 1 | cut -d: -f1)
  pay_b=$(LC_ALL=C grep -obUaF "VUQ-mark=7zipdataB" "$file" | tail -n 1 | cut -d: -f1)
  tail -c +$((pay_a + 20)) "$file" | head -c $((pay_b - pay_a - 19)) >"$scratch/encrypted-back.7z"
  ! 7zz l -pwrong "$scratch/encrypted-back.7z" >/dev/null 2>&1; expect "encrypted payload opens with a wrong password" $?
  7zz l -psecret "$scratch/encrypted-back.7z" 2>/dev/null | grep -q ' hello\.txt$'
  expect "encrypted payload does not open with its password" $?
  file=$(package_dir installer)/setup.exe
  local out=$scratch/resource-back
  rm -rf "$out"
  7zz e -tPE -bso0 -bse0 -y -o"$out" "$file" '.rsrc/*/岚舟安装包配置/100' '.rsrc/岚舟安装包配置/100' >/dev/null 2>&1
  { printf '7z\xbc\xaf\x27\x1c\x00\x03'; cat "$out/100" 2>/dev/null; } >"$scratch/config-back.7z"
  7zz l "$scratch/config-back.7z" 2>/dev/null | grep -q ' data\.ini$'; expect "configuration resource unreadable" $?
  report_case package_layout
}

# --- the run ---------------------------------------------------------------------
rm -rf "$artifacts"
start_display
boot_prefix
make_fixture

cfg=$scratch/config pay=$scratch/payload
make_package installer -c "$cfg" -p "$pay"
make_package bare_installer -p "$pay"
make_package uninstaller -c "$cfg" -p "$pay" -m vuq-2
make_package mode_vuq3 -c "$cfg" -p "$pay" -m vuq-3
make_package mode_capitals -c "$cfg" -p "$pay" -m VUQ-1
make_package no_tail -c "$cfg" --no-tail
# Installers without the resource find the settings beside them: whole files are read
# from there, INI settings only in preview.
cp "$cfg/data.ini" "$(package_dir bare_installer)/"

# The install set-up does not read data.ini yet: every shown window keeps the template's
# caption. Once it does, installer roads show "$product_name$product_version" and the
# installer without resource (INI settings looked up in the Windows directory) an empty one.
caption="$template_caption"
#          case                          package        window caption    workdir args
check_case installer_with_resource       installer      shown "$caption"  made
check_case installer_without_resource    bare_installer shown "$caption"  none
check_case preview_with_resource         installer      shown "$caption"  made    test
check_case preview_without_resource      bare_installer shown "$caption"  none    test
check_case uninstaller_one_argument      uninstaller    shown "$template_caption" none  x
check_case mode_word_vuq3                mode_vuq3      shown "$template_caption" none
check_case mode_word_in_capitals         mode_capitals  shown "$template_caption" none
check_case no_tail                       no_tail        shown "$template_caption" none
check_case background_install            installer      never "*"         "*"     -hp
check_case direct_install                installer      shown "*"         "*"     -jp
check_case hide_end                      installer      shown "$caption"  made    -hideend

check_package_layout

# The preview reads its settings in place and must leave its own folder alone.
if [ -f "$(package_dir bare_installer)/data.ini" ]; then
  passed=$((passed + 1)); echo "PASS preview_keeps_program_directory"
else
  failed=$((failed + 1)); echo "FAIL preview_keeps_program_directory: data.ini beside setup.exe is gone"
fi

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
