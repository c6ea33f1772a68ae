#!/bin/bash
# Checks the installation the way a user gets it, from outside the build tree.
#
#   check_install.sh tree BUILD_DIR HAS_EDITOR
#       cmake --install into a temporary prefix; the tool on the installed
#       sample; the desktop entry, the file type, the icons and the manual
#       pages; the installed editor under Xvfb from an unrelated folder.
#   check_install.sh package BUILD_DIR HAS_EDITOR
#       cpack -G DEB into a temporary folder; the package's fields, files and
#       dependencies, and the packaged tool.
#
# HAS_EDITOR is 1 when the build has the editor target, 0 when it has not (the
# editor's checks are then skipped and say so).
set -euo pipefail

mode=${1:?mode: tree or package}
build=$(cd "${2:?build folder}" && pwd)
has_editor=${3:-0}

self=$(realpath "$0")
work=$(mktemp -d "${TMPDIR:-/tmp}/wxmiv-install-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

# Every file of the installation below <prefix>, other than the programs.
data_files=(
  share/wxmiv/fonts/teletext2.ttf
  share/wxmiv/samples/BBC100.tti
  share/applications/wxmiv.desktop
  share/mime/packages/wxmiv-tti.xml
  share/icons/hicolor/scalable/apps/wxmiv.svg
  share/man/man1/wxmiv.1.gz
  share/man/man1/wxmiv-tool.1.gz
)
icon_sizes=(16 22 24 32 48 64 128 256)
for size in "${icon_sizes[@]}"; do
  data_files+=("share/icons/hicolor/${size}x${size}/apps/wxmiv.png")
done

# The six teletext colours other than black and white: only a drawn page has
# them at full intensity, the toolkit's own widgets never do.
teletext_colour_count() {
  convert "$1" -format %c histogram:info:- |
    grep -E -o '#(FF0000|00FF00|FFFF00|0000FF|FF00FF|00FFFF)\b' | sort -u | wc -l
}

# ---------------------------------------------------------------------------
# Runs inside the Xvfb display: start the editor the way the desktop does,
# through its desktop entry, wait for its window, take a screenshot and check
# what it drew and which font file it has open.
#   editor-session PREFIX FOLDER TITLE_PATTERN EXPECTED_STDERR_LINE menu
#   editor-session PREFIX FOLDER TITLE_PATTERN EXPECTED_STDERR_LINE open FILE
# "menu" starts the entry with no file, as the desktop's menu does; "open"
# opens FILE by its file type, as a file manager does.
editor_session() {
  local prefix=$1 folder=$2 title=$3 expected_line=$4 how=$5
  local log=$work/editor.log shot=$work/shot.png
  # The desktop finds the entry, the file type and the program in the prefix.
  export PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share:/usr/share"
  cd "$folder"
  local launch=(gio launch "$prefix/share/applications/wxmiv.desktop")
  if [ "$how" = open ]; then launch=(gio open "$6"); fi
  if ! "${launch[@]}" >"$log" 2>&1; then
    echo "${launch[*]} failed:"
    cat "$log"
    return 1
  fi
  local status=0

  local window=""
  for _ in $(seq 1 120); do
    window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.5
  done
  if [ -z "$window" ]; then
    echo "no window titled '$title' within 60 s; the editor wrote:"
    head -n 20 "$log"
    return 1
  fi
  local pid
  pid=$(xdotool getwindowpid "$window" 2>/dev/null || true)
  if [ -z "$pid" ]; then
    echo "the window '$title' names no process"
    return 1
  fi
  echo "window '$(xdotool getwindowname "$window")' of: $(tr '\0' ' ' <"/proc/$pid/cmdline")"
  if [ "$(realpath "/proc/$pid/cwd")" != "$(realpath "$folder")" ]; then
    echo "the editor runs in $(realpath "/proc/$pid/cwd"), not in $folder"
    status=1
  fi

  # The first paint follows the mapping; the timer repaints every 456 ms.
  local colours=0
  for _ in $(seq 1 20); do
    sleep 0.5
    import -window root "$shot" || continue
    colours=$(teletext_colour_count "$shot" || echo 0)
    [ "$colours" -ge 4 ] && break
  done
  if [ "$colours" -ge 4 ]; then
    echo "page drawn: $colours of the six teletext colours on screen"
  else
    echo "the sample page was not drawn: $colours of the six teletext colours on screen"
    status=1
  fi

  local font
  font=$(realpath "$prefix/share/wxmiv/fonts/teletext2.ttf")
  if grep -q -F "$font" "/proc/$pid/maps"; then
    echo "the editor has the installed font open: $font"
  else
    echo "the editor does not have $font open; font files it has open:"
    grep -E '\.(ttf|otf|pcf|pfb)' "/proc/$pid/maps" | awk '{print $6}' | sort -u
    status=1
  fi
  if grep -E -o '/[^ ]*teletext2\.ttf' "/proc/$pid/maps" | sort -u | grep -v -x -F "$font"; then
    echo "the editor also has another teletext2.ttf open (above)"
    status=1
  fi

  kill "$pid"
  for _ in $(seq 1 20); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  if grep -q -x -F "$expected_line" "$log"; then
    echo "start-up line: $expected_line"
  else
    echo "the start-up line '$expected_line' is missing; the editor wrote:"
    head -n 20 "$log"
    status=1
  fi
  return $status
}

if [ "$mode" = editor-session ]; then
  shift 3  # mode, build, has_editor are placeholders here
  editor_session "$@"
  exit $?
fi

# An editor run in a display of its own, with a fresh home and session bus.
run_editor_session() {
  local home=$work/home-$RANDOM
  mkdir -p "$home"
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    dbus-run-session -- env NO_AT_BRIDGE=1 HOME="$home" TMPDIR="$work" \
    "$self" editor-session "$build" "$has_editor" "$@"
}

# ---------------------------------------------------------------------------
check_tree() {
  local prefix=$work/prefix
  if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    fail "cmake --install"
    return
  fi
  pass "cmake --install --prefix $prefix"

  local missing=0
  for file in bin/wxmiv-tool "${data_files[@]}"; do
    [ -s "$prefix/$file" ] || {
      fail "not installed: $file"
      missing=1
    }
  done
  if [ $missing -eq 0 ]; then
    pass "installed: the tool, font, sample, desktop entry, MIME type, icons, manual pages"
  fi

  for size in "${icon_sizes[@]}"; do
    local png=$prefix/share/icons/hicolor/${size}x${size}/apps/wxmiv.png
    [ -f "$png" ] || continue
    local dims
    dims=$(identify -format '%wx%h' "$png" 2>/dev/null || echo unreadable)
    [ "$dims" = "${size}x${size}" ] || fail "icon $png is $dims"
  done

  # The tool, from a folder of its own, on the installed sample.
  mkdir -p "$work/elsewhere"
  local status=0
  (cd "$work/elsewhere" && "$prefix/bin/wxmiv-tool" dump "$prefix/share/wxmiv/samples/BBC100.tti") \
    >"$work/dump.json" 2>"$work/dump.err" || status=$?
  if [ $status -eq 0 ]; then
    if /usr/bin/python3 -c 'import json, sys
page = json.load(open(sys.argv[1]))
sys.exit(0 if page["loaded"] and page["subpages"] else 1)' "$work/dump.json"; then
      pass "installed wxmiv-tool dump of the installed sample: JSON with $(grep -o '"page_number"' "$work/dump.json" | wc -l) subpage(s)"
    else
      fail "installed wxmiv-tool dump: not the JSON of a loaded page"
    fi
  else
    cat "$work/dump.err"
    fail "installed wxmiv-tool dump exited with $status"
  fi

  # Desktop entry: the validator's errors and warnings fail, its hints do not.
  local entry=$prefix/share/applications/wxmiv.desktop
  if [ -f "$entry" ]; then
    local report
    if report=$(desktop-file-validate "$entry" 2>&1) && ! grep -q -E ': (error|warning):' <<<"$report"; then
      pass "desktop-file-validate wxmiv.desktop"
    else
      fail "desktop-file-validate: $report"
    fi
    grep -q -x 'Exec=wxmiv %f' "$entry" || fail "the desktop entry does not pass the file as the one argument"
    grep -q -x 'Icon=wxmiv' "$entry" || fail "the desktop entry does not name the wxmiv icon"
  fi

  # The MIME package and the entry as the desktop's databases see them, built
  # in the prefix as the package's triggers build them in /usr/share.
  local mime=$prefix/share/mime/packages/wxmiv-tti.xml
  if [ -f "$mime" ]; then
    if xmllint --noout "$mime"; then pass "xmllint wxmiv-tti.xml"; else fail "xmllint wxmiv-tti.xml"; fi
    if update-mime-database "$prefix/share/mime" >/dev/null 2>"$work/mime.err" &&
      ! grep -q -i 'error\|warning' "$work/mime.err"; then
      local globs
      globs=$(cut -d: -f2- "$prefix/share/mime/globs2")
      if grep -q -x -F 'application/x-teletext-tti:*.tti' <<<"$globs" &&
        grep -q -x -F 'application/x-teletext-tti:*.ttix' <<<"$globs"; then
        pass "update-mime-database: *.tti and *.ttix are application/x-teletext-tti"
      else
        fail "update-mime-database did not map *.tti and *.ttix"
      fi
    else
      cat "$work/mime.err"
      fail "update-mime-database rejected wxmiv-tti.xml"
    fi
    if update-desktop-database "$prefix/share/applications" &&
      grep -q -x 'application/x-teletext-tti=wxmiv.desktop;' "$prefix/share/applications/mimeinfo.cache"; then
      pass "update-desktop-database: wxmiv.desktop opens application/x-teletext-tti"
    else
      fail "the desktop entry is not registered for application/x-teletext-tti"
    fi
  fi

  # Manual pages: found by man in the prefix and rendered without a warning.
  for page in wxmiv wxmiv-tool; do
    local file=$prefix/share/man/man1/$page.1.gz
    [ -f "$file" ] || continue
    local found
    found=$(MANPATH=$prefix/share/man man -w "$page" 2>/dev/null || true)
    [ "$found" = "$file" ] || fail "man -w $page found '$found', not $file"
    if LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" >"$work/$page.txt" 2>"$work/$page.err" &&
      [ ! -s "$work/$page.err" ] && grep -q "^NAME" "$work/$page.txt"; then
      pass "man $page renders ($(wc -l <"$work/$page.txt") lines)"
    else
      cat "$work/$page.err"
      fail "man $page does not render cleanly"
    fi
  done

  # The editor, started from folders that have nothing to do with the build.
  if [ "$has_editor" != 1 ]; then
    echo "skipped: the editor's checks (this build has no editor target)"
    return
  fi
  if [ ! -x "$prefix/bin/wxmiv" ]; then
    fail "the build has the editor but bin/wxmiv was not installed"
    return
  fi
  mkdir -p "$work/pages" "$work/unrelated" "$work/with-default"
  cp "$prefix/share/wxmiv/samples/BBC100.tti" "$work/pages/P100.tti"
  cp "$prefix/share/wxmiv/samples/BBC100.tti" "$work/with-default/BBC100.tti"

  echo "-- a page opened by its file type, from an unrelated folder:"
  if run_editor_session "$prefix" "$work/unrelated" 'P100\.tti$' \
    "[wxMIVFrame::wxMIVFrame]initialPage=$work/pages/P100.tti" open "$work/pages/P100.tti"; then
    pass "installed editor opens and draws a TTI page passed by the desktop, with the installed font"
  else
    fail "installed editor opening a TTI page"
  fi

  echo "-- started from the menu, with BBC100.tti in the current folder:"
  if run_editor_session "$prefix" "$work/with-default" '^wxMIV 1\.34$' \
    "[wxMIVFrame::wxMIVFrame]initialPage=BBC100.tti" menu; then
    pass "installed editor started from its menu entry opens BBC100.tti of the current folder"
  else
    fail "installed editor started from its menu entry"
  fi
}

# ---------------------------------------------------------------------------
check_package() {
  local out=$work/package
  if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    fail "cpack -G DEB"
    return
  fi
  local debs=("$out"/wxmiv_*.deb)
  if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "cpack did not write one wxmiv_*.deb: ${debs[*]}"
    return
  fi
  local deb=${debs[0]}
  pass "cpack -G DEB: $(basename "$deb")"

  local field
  for field in Package Version Architecture Section Maintainer Depends; do
    echo "   $field: $(dpkg-deb -f "$deb" "$field")"
  done
  [ "$(dpkg-deb -f "$deb" Package)" = wxmiv ] || fail "package name"
  [ "$(dpkg-deb -f "$deb" Section)" = graphics ] || fail "section"
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"

  # The programs' libraries, as Debian package names.
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  local wanted=(libc6 libstdc++6)
  if [ "$has_editor" = 1 ]; then wanted+=(libwxgtk3.2-1); fi
  local names
  names=$(sed -e 's/([^)]*)//g' -e 's/|/,/g' <<<"$depends" | tr ',' '\n' | tr -d ' ')
  for package in "${wanted[@]}"; do
    grep -q -x -F "$package" <<<"$names" || fail "Depends lacks $package"
  done
  # apt resolves every dependency from the archive's own package names.
  if apt-get install --simulate -q "$deb" >"$work/apt.log" 2>&1 &&
    grep -q -E '^Inst wxmiv |wxmiv is already the newest version' "$work/apt.log"; then
    pass "apt-get install --simulate of the package resolves its dependencies"
  else
    cat "$work/apt.log"
    fail "apt-get cannot resolve the package's dependencies"
  fi

  # Files: all under /usr, the ones of the installation, the programs.
  dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
  if grep -v -E '^/(usr(/.*)?)?$' "$work/contents"; then fail "files outside /usr (above)"; fi
  local expected=(/usr/bin/wxmiv-tool)
  if [ "$has_editor" = 1 ]; then expected+=(/usr/bin/wxmiv); fi
  for file in "${data_files[@]}"; do expected+=("/usr/$file"); done
  local missing=0
  for file in "${expected[@]}"; do
    grep -q -x -F "$file" "$work/contents" || {
      fail "not in the package: $file"
      missing=1
    }
  done
  if [ $missing -eq 0 ]; then
    pass "package holds the programs, font, sample, desktop entry, MIME type, icons, manual pages"
  fi

  # The packaged programs carry no path of this build tree.
  local root=$work/root
  dpkg-deb -x "$deb" "$root"
  for program in "$root"/usr/bin/*; do
    if grep -q -a -F "$build" "$program"; then
      fail "$(basename "$program") holds the build path $build"
    else
      pass "$(basename "$program") holds no build path"
    fi
  done
  if "$root/usr/bin/wxmiv-tool" dump "$root/usr/share/wxmiv/samples/BBC100.tti" >/dev/null 2>&1; then
    pass "packaged wxmiv-tool dumps the packaged sample"
  else
    fail "packaged wxmiv-tool dump"
  fi
}

case $mode in
  tree) check_tree ;;
  package) check_package ;;
  *)
    echo "unknown mode: $mode" >&2
    exit 2
    ;;
esac

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all installation checks passed"
