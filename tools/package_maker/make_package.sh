#!/usr/bin/env bash
# Makes a setup package from a built setup.exe stub: the configuration folder as the
# custom resource "岚舟安装包配置" (id 100, a 7z archive without its first 8 bytes),
# then the tail: the mode field and the payload archive between their markers.
# A test and demo fixture: packages it makes are laid out as the package builder's are.
set -euo pipefail

usage() {
  cat >&2 <<'USAGE'
usage: make_package.sh -s STUB -o OUTPUT [options]
  -s, --stub FILE             the built setup.exe (i686 or x86_64)
  -o, --output FILE           the package to write
  -c, --config DIR            configuration folder for the resource (none: no resource)
  -p, --payload DIR|FILE.7z   payload folder, or a ready archive used as it is
                              (none: the tail holds the mode field only)
  -m, --mode WORD             the mode word (default vuq-1; may be empty)
  -x, --payload-switch SW     an extra 7zz switch for the payload, e.g. -psecret or -mhe=on
                              (repeatable)
  -w, --install-password PW   encipher the payload (AES, header too) with the archive password
                              the program derives from this install password; data.ini's
                              安装密码 must hold its digest (archive_password.py --digest PW)
      --no-tail               write no tail at all (resource only)
  -r, --resource-writer EXE   resource_writer.exe (default: found in the stub's build tree)
Environment: WINEPREFIX is used when set; otherwise a prefix is made once and cached.
USAGE
  exit 2
}

die() { echo "make_package.sh: $*" >&2; exit 1; }

stub="" output="" config="" payload="" mode="vuq-1" tail=1 writer="" install_password=""
payload_switches=()
while [ $# -gt 0 ]; do
  case "$1" in
    -s|--stub) stub=${2?}; shift 2 ;;
    -o|--output) output=${2?}; shift 2 ;;
    -c|--config) config=${2?}; shift 2 ;;
    -p|--payload) payload=${2?}; shift 2 ;;
    -m|--mode) mode=${2?}; shift 2 ;;
    -x|--payload-switch) payload_switches+=("${2?}"); shift 2 ;;
    -w|--install-password) install_password=${2?}; shift 2 ;;
    --no-tail) tail=0; shift ;;
    -r|--resource-writer) writer=${2?}; shift 2 ;;
    -h|--help) usage ;;
    *) echo "make_package.sh: unknown option $1" >&2; usage ;;
  esac
done
[ -n "$stub" ] && [ -n "$output" ] || usage
[ -f "$stub" ] || die "no stub at $stub"
[ -z "$config" ] || [ -d "$config" ] || die "no configuration folder at $config"
[ -z "$payload" ] || [ -e "$payload" ] || die "no payload at $payload"

export LANG=C.UTF-8  # 7zz and Wine need a UTF-8 locale for Chinese file names

if [ -n "$install_password" ]; then
  [ -d "$payload" ] || die "--install-password needs a payload folder"
  archive_password=$(/usr/bin/python3 "$(dirname "$0")/archive_password.py" "$install_password") ||
    die "no archive password for the install password"
  payload_switches+=("-p$archive_password" -mhe=on)
fi
wine=/usr/lib/wine/wine64
resource_type="岚舟安装包配置"
resource_id=100
signature_length=8

gbk() { printf '%s' "$1" | iconv -f UTF-8 -t GBK; }

work=$(mktemp -d "${TMPDIR:-/tmp}/make-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

# 7zz stores the folder's contents under their own names when it is run inside the folder.
archive_folder() {  # folder, archive, switches...
  local folder=$1 archive=$2; shift 2
  (cd "$folder" && 7zz a -t7z -bso0 -bsp0 -y "$@" "$archive" .) || die "7zz failed on $folder"
}

find_resource_writer() {
  local dir
  dir=$(cd "$(dirname "$stub")" && pwd)
  while [ "$dir" != / ]; do
    if [ -f "$dir/CMakeCache.txt" ]; then
      [ -f "$dir/tools/resource_writer/resource_writer.exe" ] && echo "$dir/tools/resource_writer/resource_writer.exe"
      return
    fi
    dir=$(dirname "$dir")
  done
}

# Only 64-bit Windows code runs on these hosts: the tool must be the x86_64 build.
is_x86_64_image() {
  local pe machine
  pe=$(od -An -tu4 -j 60 -N 4 "$1" | tr -d ' ')
  machine=$(od -An -tx2 -j $((pe + 4)) -N 2 "$1" | tr -d ' ')
  [ "$machine" = 8664 ]
}

# A prefix for the resource tool: the caller's, or one booted once and kept.
wine_prefix() {
  if [ -n "${WINEPREFIX:-}" ]; then echo "$WINEPREFIX"; return; fi
  local cached=${TMPDIR:-/tmp}/lanzhou-package-maker-prefix
  (
    flock 9
    if [ ! -f "$cached/system.reg" ]; then
      rm -rf "$cached.new"
      WINEPREFIX="$cached.new" WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEDEBUG=-all \
        timeout 180 "$wine" wineboot --init </dev/null >/dev/null 2>&1
      WINEPREFIX="$cached.new" timeout 60 wineserver -w
      rm -rf "$cached" && mv "$cached.new" "$cached"
    fi
  ) 9>"$cached.lock"
  echo "$cached"
}

windows_path() {  # Wine's drive Z: is the Unix root
  local absolute
  absolute=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  printf 'Z:%s' "${absolute//\//\\}"
}

package="$work/package.exe"
cp "$stub" "$package"

if [ -n "$config" ]; then
  archive_folder "$config" "$work/config.7z"
  tail -c +$((signature_length + 1)) "$work/config.7z" >"$work/config.bin"
  [ -n "$writer" ] || writer=$(find_resource_writer)
  [ -n "$writer" ] && [ -f "$writer" ] || die "resource_writer.exe not found; give it with -r"
  is_x86_64_image "$writer" || die "$writer is no x86_64 build; give the win64 one with -r"
  prefix=$(wine_prefix)
  WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    timeout 120 "$wine" "$writer" "$(windows_path "$package")" "$resource_type" "$resource_id" \
    "$(windows_path "$work/config.bin")" </dev/null || die "resource_writer failed"
fi

# The tail goes on after the resource: rewriting resources may drop bytes behind the image.
if [ "$tail" = 1 ]; then
  {
    printf '\x00'; gbk "VUQ-mark=配置包A"; printf '\x01'
    printf '%s' "$mode"
    gbk "VUQ-mark=配置包B"; printf '\x01'
    if [ -n "$payload" ]; then
      printf '\x00'; printf '%s' "VUQ-mark=7zipdataA"; printf '\x01'
      if [ -d "$payload" ]; then
        archive_folder "$payload" "$work/payload.7z" "${payload_switches[@]}"
        cat "$work/payload.7z"
      else
        cat "$payload"
      fi
      printf '%s' "VUQ-mark=7zipdataB"; printf '\x01'
    fi
  } >>"$package"
fi

mkdir -p "$(dirname "$output")"
mv "$package" "$output"
