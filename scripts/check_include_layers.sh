#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source folder includes from a folder above it, or when a
# folder's library builds a file of another folder or leaves one of its own out.
#
#   scripts/check_include_layers.sh SRC_DIR [--library FOLDER SOURCE...]...
#
# The layers, lowest first (src/CMakeLists.txt): a folder may include itself
# and the folders listed for it, nothing else of src/.
set -u
declare -A allowed=(
  [page]="page"
  [formats]="page formats"
  [display]="page display"
  [raster]="page display raster"
  [editor]="page formats display editor"
  [publish]="page publish"
  [tool]="page formats display raster editor tool"
  [app]="page formats display raster editor publish app"
)
src=${1:?usage: check_include_layers.sh SRC_DIR [--library FOLDER SOURCE...]...}
shift
status=0

for folder in "${!allowed[@]}"; do
  [ -d "$src/$folder" ] || { echo "no folder $src/$folder"; status=1; continue; }
  while IFS= read -r -d '' file; do
    while IFS= read -r included; do
      top=${included%%/*}
      # A name without a folder is the folder's own header.
      [ "$top" = "$included" ] && continue
      [ -d "$src/$top" ] || continue
      if [[ " ${allowed[$folder]} " != *" $top "* ]]; then
        echo "$file includes $included: $folder may use only ${allowed[$folder]}"
        status=1
      fi
    done < <(sed -n -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
  done < <(find "$src/$folder" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
done
for folder in $(ls "$src"); do
  [ -d "$src/$folder" ] && [ -z "${allowed[$folder]+set}" ] && {
    echo "folder $src/$folder has no layer"
    status=1
  }
done

# Each folder is built by its own libraries and programs, from its own files only.
declare -A listed=()
declare -A built=()
while [ $# -gt 0 ]; do
  [ "$1" = "--library" ] || { echo "expected --library, got $1"; exit 2; }
  folder=$2
  shift 2
  while [ $# -gt 0 ] && [ "$1" != "--library" ]; do
    source=$1
    shift
    case $source in /*) path=$source ;; *) path=$src/$folder/$source ;; esac
    path=$(realpath -m "$path")
    if [ "$(dirname "$path")" != "$(realpath -m "$src/$folder")" ]; then
      echo "the library of $folder builds $source, a file of another folder"
      status=1
    fi
    listed[$path]=1
  done
  built[$folder]=1
done
for folder in "${!built[@]}"; do
  while IFS= read -r -d '' file; do
    [ -n "${listed[$(realpath -m "$file")]+set}" ] || {
      echo "$file is built by no library of its folder"
      status=1
    }
  done < <(find "$src/$folder" -maxdepth 1 -type f -name '*.cpp' -print0)
done

[ "$status" = 0 ] && echo "every folder includes only the layers below it"
exit "$status"
