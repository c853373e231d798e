#!/usr/bin/env bash
# Prints the cache key of the VM root image: a hash over every file of the recipe
# (tests/vm/image/), names and contents, so any change to it means a new image.
set -euo pipefail
cd "$(dirname "$0")/image"
find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16
