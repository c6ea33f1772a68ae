#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the installation the way a user gets it, from outside the build tree.
#
#   check_install.sh tree BUILD_DIR HAS_EDITOR VERSION
#       cmake --install into a temporary prefix; the tool on the installed
#       sample; the command-line options of both programs; the desktop entry,
#       the file type, the AppStream metainfo, the icons and the manual
#       pages; the installed editor under Xvfb from an unrelated folder.
#   check_install.sh package BUILD_DIR HAS_EDITOR VERSION
#       cpack -G DEB into a temporary folder; the package's fields, files and
#       dependencies, lintian, and the packaged tool.
#
# HAS_EDITOR is 1 when the build has the editor target, 0 when it has not (the
# editor's checks are then skipped and say so). VERSION is the project's
# version, which the programs, the metainfo and the package must all show.
set -euo pipefail

mode=${1:?mode: tree or package}
build=$(cd "${2:?build folder}" && pwd)
has_editor=${3:-0}
version=${4:?version}

self=$(realpath "$0")
work=$(mktemp -d "${TMPDIR:-/tmp}/wxmiv-install-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

# Every file of the installation below <prefix>, other than the programs; the
# editor's own ones only where the build has the editor.
data_files=(
  share/wxmiv/fonts/teletext2.ttf
  share/wxmiv/samples/BBC100.tti
  share/wxmiv/samples/LEVEL25.tti
  share/man/man1/wxmiv-tool.1.gz
  share/doc/wxmiv/changelog.gz
  share/doc/wxmiv/copyright
  share/lintian/overrides/wxmiv
)
icon_sizes=(16 22 24 32 48 64 128 256)
if [ "$has_editor" = 1 ]; then
  data_files+=(
    share/applications/wxmiv.desktop
    share/mime/packages/wxmiv-tti.xml
    share/icons/hicolor/scalable/apps/wxmiv.svg
    share/man/man1/wxmiv.1.gz
    share/metainfo/example.c_seed_94099a12.wxmiv.metainfo.xml
  )
  for size in "${icon_sizes[@]}"; do
    data_files+=("share/icons/hicolor/${size}x${size}/apps/wxmiv.png")
  done
fi

# The six teletext colours other than black and white: only a drawn page has
# them at full intensity, the toolkit's own widgets never do.
# The histogram is read whole first, and a shot without any of them counts 0:
# under pipefail, a reader that stops early or finds nothing fails the count.
teletext_colour_count() {
  local histogram
  histogram=$(convert "$1" -format %c histogram:info:- || true)
  { grep -E -o '#(FF0000|00FF00|FFFF00|0000FF|FF00FF|00FFFF)\b' <<<"$histogram" || true; } | sort -u | wc -l
}

# ---------------------------------------------------------------------------
# Runs inside the Xvfb display: start the editor as the desktop or a terminal
# does, wait for its windows, take a screenshot and check what it drew and
# which font file it has open.
#   editor-session PREFIX FOLDER TITLES EXPECTED_STDERR_LINES menu [FILE...]
#   editor-session PREFIX FOLDER TITLES EXPECTED_STDERR_LINES open FILE
#   editor-session PREFIX FOLDER TITLES EXPECTED_STDERR_LINES run ARGUMENT...
# TITLES holds one window title pattern a line, EXPECTED_STDERR_LINES one
# line a line: every title must be the title of a window of one and the same
# editor process. "menu" starts the desktop entry, with no file as the
# desktop's menu does, or with FILEs dropped on it; "open" opens FILE by its
# file type, as a file manager does; "run" runs PREFIX/bin/wxmiv with the
# ARGUMENTs, the display named by --display instead of DISPLAY.
editor_session() {
  local prefix=$1 folder=$2 titles=$3 expected_lines=$4 how=$5
  shift 5
  local log=$work/editor.log shot=$work/shot.png
  # The desktop finds the entry, the file type and the program in the prefix.
  export PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share:/usr/share"
  cd "$folder"
  local launch
  case $how in
    menu) launch=(gio launch "$prefix/share/applications/wxmiv.desktop" "$@") ;;
    open) launch=(gio open "$@") ;;
    run) launch=(env -u DISPLAY "$prefix/bin/wxmiv" "--display=$DISPLAY" "$@") ;;
  esac
  if [ "$how" = run ]; then
    "${launch[@]}" >"$log" 2>&1 &
  elif ! "${launch[@]}" >"$log" 2>&1; then
    echo "${launch[*]} failed:"
    cat "$log"
    return 1
  fi
  local status=0

  local pid="" title window window_pid
  while IFS= read -r title; do
    window=""
    for _ in $(seq 1 120); do
      window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1 || true)
      [ -n "$window" ] && break
      sleep 0.5
    done
    if [ -z "$window" ]; then
      echo "no window titled '$title' within 60 s; the editor wrote:"
      head -n 20 "$log"
      [ -n "$pid" ] && kill "$pid"
      return 1
    fi
    window_pid=$(xdotool getwindowpid "$window" 2>/dev/null || true)
    if [ -z "$window_pid" ]; then
      echo "the window '$title' names no process"
      return 1
    fi
    echo "window '$(xdotool getwindowname "$window")' of: $(tr '\0' ' ' <"/proc/$window_pid/cmdline")"
    if [ -z "$pid" ]; then
      pid=$window_pid
    elif [ "$window_pid" != "$pid" ]; then
      echo "the window '$title' belongs to process $window_pid, not to $pid"
      status=1
    fi
  done <<<"$titles"
  if [ "$(realpath "/proc/$pid/cwd")" != "$(realpath "$folder")" ]; then
    echo "the editor runs in $(realpath "/proc/$pid/cwd"), not in $folder"
    status=1
  fi

  # The first paint follows the mapping; the timer repaints every 456 ms.
  local colours=0
  for _ in $(seq 1 20); do
    sleep 0.5
    import -window root "$shot" || continue
    colours=$(teletext_colour_count "$shot")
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
  local line
  while IFS= read -r line; do
    if grep -q -x -F "$line" "$log"; then
      echo "start-up line: $line"
    else
      echo "the start-up line '$line' is missing; the editor wrote:"
      head -n 20 "$log"
      status=1
    fi
  done <<<"$expected_lines"
  return $status
}

if [ "$mode" = editor-session ]; then
  shift 4  # mode, build, has_editor and version are placeholders here
  editor_session "$@"
  exit $?
fi

# An editor run in a display of its own, with a fresh home and session bus.
run_editor_session() {
  local home
  home=$(mktemp -d "$work/home.XXXXXX")
  mkdir -m 700 "$home/run"
  # The home comes before the session bus: the services it starts on demand
  # (the keyring the editor asks for its FTP login) take its environment.
  # -noreset: otherwise the server resets whenever its last client leaves, and
  # the editor, connecting while an xdotool poll disconnects, gets no display.
  HOME="$home" XDG_RUNTIME_DIR="$home/run" TMPDIR="$work" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    dbus-run-session -- env NO_AT_BRIDGE=1 \
    "$self" editor-session "$build" "$has_editor" "$version" "$@"
}

# ---------------------------------------------------------------------------
# Runs PROGRAM with ARGUMENTS, with no display at all, from an unrelated
# folder; sets ran_status, and ran_out and ran_err to the files holding its
# standard output and standard error.
run_without_display() {
  ran_out=$work/run.out ran_err=$work/run.err ran_status=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$@") >"$ran_out" 2>"$ran_err" || ran_status=$?
}

# expect_run STATUS WHERE TEXT PROGRAM ARGUMENT...: the run ends with STATUS,
# writes a line holding TEXT to its standard output or standard error
# (WHERE: out or err), and nothing at all to the other one.
expect_run() {
  local status=$1 where=$2 text=$3
  shift 3
  local what="${*##*/}"
  run_without_display "$@"
  local written=$ran_out silent=$ran_err
  if [ "$where" = err ]; then written=$ran_err silent=$ran_out; fi
  if [ "$ran_status" -ne "$status" ]; then
    fail "$what: exit status $ran_status, not $status; it wrote: $(head -c 400 "$ran_out" "$ran_err")"
  elif ! grep -q -F -- "$text" "$written"; then
    fail "$what: no '$text' on standard $where; it wrote: $(head -c 400 "$written")"
  elif [ -s "$silent" ]; then
    fail "$what: wrote to the wrong stream: $(head -c 400 "$silent")"
  else
    pass "$what: exit $status, '$text' on standard $where"
  fi
}

# The options of both installed programs, with no display to open a window on.
check_program_options() {
  local prefix=$1
  local tool=$prefix/bin/wxmiv-tool
  expect_run 0 out "usage: wxmiv-tool COMMAND" "$tool" --help
  expect_run 0 out "usage: wxmiv-tool COMMAND" "$tool" -h
  expect_run 0 out "License GPL-3.0-or-later" "$tool" --version
  [ "$(head -n1 "$ran_out")" = "wxmiv-tool $version" ] || fail "wxmiv-tool --version: '$(head -n1 "$ran_out")'"
  expect_run 1 err "usage: wxmiv-tool COMMAND" "$tool"
  expect_run 1 err "wxmiv-tool: unknown option '--no-such-option'" "$tool" --no-such-option
  expect_run 1 err "wxmiv-tool: unknown command 'frobnicate'" "$tool" frobnicate
  expect_run 1 err "usage: wxmiv-tool dump FILE" "$tool" dump

  # Every command that the usage lists has a help of its own.
  run_without_display "$tool" --help
  local commands
  commands=$(sed -n '/^Commands:$/,/^$/s/^  \([a-z]\+\) .*/\1/p' "$ran_out" | tr '\n' ' ')
  local command
  for command in dump convert url decode show; do
    [[ " $commands" == *" $command "* ]] || fail "wxmiv-tool --help does not list $command: '$commands'"
  done
  for command in $commands; do
    expect_run 0 out "usage: wxmiv-tool $command " "$tool" "$command" --help
  done
  expect_run 0 out "  --reveal " "$tool" show -h

  if [ "$has_editor" != 1 ]; then return; fi
  local editor=$prefix/bin/wxmiv
  expect_run 0 out "Usage: wxmiv [-h] [--version]" "$editor" --help
  expect_run 0 out "Usage: wxmiv [-h] [--version]" "$editor" -h page.tti
  expect_run 0 out "License GPL-3.0-or-later" "$editor" --version
  [ "$(head -n1 "$ran_out")" = "wxmiv $version" ] || fail "wxmiv --version: '$(head -n1 "$ran_out")'"
  expect_run 1 err "Unknown long option 'no-such-option'" "$editor" --no-such-option page.tti
  expect_run 1 err "Usage: wxmiv [-h] [--version]" "$editor" --no-such-option
  expect_run 1 err "Unknown option 'x'" "$editor" -x
  expect_run 1 err "Option 'display' requires a value" "$editor" --display
  # With no display to open, the toolkit's reason on standard error and a
  # failed exit, not a crash in the message box that would show it.
  expect_run 255 err "Unable to initialize GTK+, is DISPLAY set properly?" env LC_ALL=C "$editor" page.tti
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

  # Desktop entry: the validator has nothing to say, not even a hint.
  local entry=$prefix/share/applications/wxmiv.desktop
  if [ -f "$entry" ]; then
    local report
    if report=$(desktop-file-validate "$entry" 2>&1) && [ -z "$report" ]; then
      pass "desktop-file-validate wxmiv.desktop: silent"
    else
      fail "desktop-file-validate: $report"
    fi
    grep -q -x 'Exec=wxmiv %F' "$entry" || fail "the desktop entry does not pass the files as arguments"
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

  # AppStream: valid, for the desktop entry, the TTI file type and the
  # programs, at the project's version. No network: the validator would
  # otherwise try to reach the addresses it finds.
  local metainfo=$prefix/share/metainfo/example.c_seed_94099a12.wxmiv.metainfo.xml
  if [ -f "$metainfo" ]; then
    if appstreamcli validate --explain --no-net "$metainfo" >"$work/appstream.log" 2>&1; then
      pass "appstreamcli validate: $(tail -n1 "$work/appstream.log")"
    else
      cat "$work/appstream.log"
      fail "appstreamcli validate rejects the metainfo"
    fi
    local field expected
    while IFS='|' read -r field expected; do
      local got
      got=$(xmllint --xpath "string($field)" "$metainfo" 2>/dev/null || true)
      [ "$got" = "$expected" ] || fail "metainfo $field is '$got', not '$expected'"
    done <<EOF_FIELDS
/component/launchable[@type='desktop-id']|wxmiv.desktop
/component/provides/mediatype|application/x-teletext-tti
/component/provides/binary[1]|wxmiv
/component/releases/release[1]/@version|$version
/component/project_license|GPL-3.0-or-later
EOF_FIELDS
  fi

  # The changelog names the same version; the copyright file is in Debian's
  # machine-readable format and covers the font's public-domain glyphs.
  local changelog=$prefix/share/doc/wxmiv/changelog.gz
  if [ -f "$changelog" ]; then
    local heading
    heading=$(zcat "$changelog" | sed -n 1p)
    [[ $heading == "wxmiv ($version) "* ]] || fail "the changelog starts with '$heading', not version $version"
  fi
  local copyright=$prefix/share/doc/wxmiv/copyright
  if [ -f "$copyright" ]; then
    if /usr/bin/python3 - "$copyright" "$(dirname "$self")/.." <<'EOF_PYTHON'; then
import fnmatch, os, re, sys
from debian import copyright

# Parsing in strict mode checks the format line and every paragraph's fields.
with open(sys.argv[1]) as f:
    parsed = copyright.Copyright(f, strict=True)
repo = sys.argv[2]
tree = [os.path.relpath(os.path.join(folder, name), repo)
        for folder, dirs, names in os.walk(repo) for name in names
        if not os.path.relpath(folder, repo).startswith(("build", ".git"))]
texts = {p.license.synopsis: p.license.text for p in parsed.all_license_paragraphs()}
problems = []
for paragraph in parsed.all_files_paragraphs():
    if not paragraph.copyright:
        problems.append(f"{paragraph.files}: no Copyright")
    for name in re.split(r" and | or |, ", paragraph.license.synopsis):
        if not paragraph.license.text and not texts.get(name):
            problems.append(f"{paragraph.files}: the licence {name} has no text")
    for pattern in paragraph.files:
        if not any(fnmatch.fnmatchcase(path, pattern) for path in tree):
            problems.append(f"the pattern {pattern} names no file of the source tree")
font = parsed.find_files_paragraph("fonts/glyphs/ascii.txt")
if font is None or "public-domain" not in font.license.synopsis or "xfonts-base" not in (font.comment or ""):
    problems.append("the font's paragraph does not name the public-domain glyphs of xfonts-base")
if "/usr/share/common-licenses/GPL-3" not in texts.get("GPL-3+", ""):
    problems.append("the GPL-3+ text does not point at /usr/share/common-licenses/GPL-3")
print("\n".join(problems))
sys.exit(1 if problems else 0)
EOF_PYTHON
      pass "copyright file: machine-readable, every licence and file pattern resolves, the font's public-domain glyphs named"
    else
      fail "the copyright file (above)"
    fi
  fi

  check_program_options "$prefix"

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
  mkdir -p "$work/pages" "$work/unrelated" "$work/with-default" "$work/several"
  cp "$prefix/share/wxmiv/samples/BBC100.tti" "$work/pages/P100.tti"
  cp "$prefix/share/wxmiv/samples/BBC100.tti" "$work/pages/P200.tti"
  cp "$prefix/share/wxmiv/samples/BBC100.tti" "$work/with-default/BBC100.tti"
  cp "$prefix/share/wxmiv/samples/BBC100.tti" "$work/several/first.tti"
  cp "$prefix/share/wxmiv/samples/BBC100.tti" "$work/several/-second.tti"

  # The screenshot for software centres, of the installed editor on the
  # installed sample page.
  local screenshot=$work/screenshot.png
  if "$(dirname "$self")/take_screenshot.sh" "$prefix/bin/wxmiv" "$prefix/share/wxmiv/samples/BBC100.tti" \
    "$screenshot" >"$work/screenshot.log" 2>&1; then
    local size colours
    size=$(identify -format '%wx%h' "$screenshot")
    colours=$(teletext_colour_count "$screenshot")
    if [ "$size" = 740x860 ] && [ "$colours" -ge 4 ]; then
      pass "screenshot of the sample page: $size, $colours of the six teletext colours"
    else
      fail "the screenshot is $size with $colours of the six teletext colours"
    fi
  else
    cat "$work/screenshot.log"
    fail "take_screenshot.sh with the installed editor"
  fi

  echo "-- a page opened by its file type, from an unrelated folder:"
  if run_editor_session "$prefix" "$work/unrelated" 'P100\.tti \(1/3\)$' \
    "[wxMIVFrame::wxMIVFrame]initialPage=$work/pages/P100.tti" open "$work/pages/P100.tti"; then
    pass "installed editor opens and draws a TTI page passed by the desktop, with the installed font"
  else
    fail "installed editor opening a TTI page"
  fi

  echo "-- two pages given to the desktop entry together:"
  if run_editor_session "$prefix" "$work/unrelated" $'P100\\.tti \\(1/3\\)$\nP200\\.tti \\(1/3\\)$' \
    "[wxMIVFrame::wxMIVFrame]initialPage=$work/pages/P100.tti"$'\n'"[wxMIVFrame::wxMIVFrame]initialPage=$work/pages/P200.tti" \
    menu "$work/pages/P100.tti" "$work/pages/P200.tti"; then
    pass "installed editor started once for two pages opens each in its own window"
  else
    fail "installed editor started by its desktop entry with two pages"
  fi

  echo "-- started from the menu, with BBC100.tti in the current folder:"
  if run_editor_session "$prefix" "$work/with-default" "^wxMIV ${version//./\\.} \\(1/3\\)\$" \
    "[wxMIVFrame::wxMIVFrame]initialPage=BBC100.tti" menu; then
    pass "installed editor started from its menu entry opens BBC100.tti of the current folder"
  else
    fail "installed editor started from its menu entry"
  fi

  echo "-- two files named on the command line, the second after -- as its name starts with -, and --display:"
  if run_editor_session "$prefix" "$work/several" $'^first\\.tti \\(1/3\\)$\n^-second\\.tti \\(1/3\\)$' \
    $'[wxMIVFrame::wxMIVFrame]initialPage=first.tti\n[wxMIVFrame::wxMIVFrame]initialPage=-second.tti' \
    run first.tti -- -second.tti; then
    pass "installed editor opens every file named, each in its own window"
  else
    fail "installed editor with two files named"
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
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
  dpkg-deb -f "$deb" Maintainer | grep -q -E '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' ||
    fail "the Maintainer field has no name and address"
  [ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "a Homepage field, and the project has no home page"

  # lintian: no error, warning or information, other than what the
  # package's own overrides explain. Run as root it says it would rather not.
  if lintian --info --fail-on error,warning,info "$deb" >"$work/lintian.log" 2>&1; then
    pass "lintian: $(grep -c -v -E '^(N:|running with root privileges)' "$work/lintian.log" || true) tag(s)"
  else
    cat "$work/lintian.log"
    fail "lintian"
  fi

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
