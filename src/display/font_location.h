// SPDX-License-Identifier: GPL-3.0-or-later
// Where the editor finds its own teletext font: it is shipped with the program
// and loaded privately at start-up, so nothing has to be installed system-wide.
#pragma once

#include <string>

// The face name that the font file carries and that the editor asks for.
constexpr const char* kTeletextFaceName = "teletext2";

// The font file that belongs to the program at `executablePath`: in an installed
// tree <prefix>/bin/wxmiv uses <prefix>/share/wxmiv/fonts/teletext2.ttf, in a build
// tree <build>/src/app/wxmiv (or <build>/src/tool/wxmiv-tool) uses
// <build>/fonts/teletext2.ttf. A symbolic link to the program is followed. Returns
// an empty string when neither file exists.
std::string FindTeletextFontFile(const std::string& executablePath);
