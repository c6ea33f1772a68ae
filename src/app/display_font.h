// SPDX-License-Identifier: GPL-3.0-or-later
// The display font "teletext2", shipped with the program and loaded at
// start-up: into the toolkit for the status bar's text, and through FreeType
// for the page itself.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include <string>

class TeletextFont;

// Starts loading the bundled font file, once per run: `fontFile`, or when
// that is empty the one that belongs to this program. The load goes on
// beside the caller, which may build windows meanwhile but must make no font
// of the toolkit before the first call below; each of them waits for it.
// Called from the main thread only, as the calls below.
void BeginLoadingDisplayFont(const std::string& fontFile = std::string());
// Loads the font file as above and waits for it. Returns false when no font
// file was found or the toolkit refused it; the display then uses a
// monospaced face.
bool LoadDisplayFont(const std::string& fontFile = std::string());
// The same font file read with FreeType, from which the page view and the
// images draw the page's glyphs; closed (every glyph empty) when no font
// file was found. Opened at the first call, which loads the font as above.
const TeletextFont& PageFont();
// The display font at `points`: the teletext face, swiss family, normal
// style and weight, not underlined.
wxFont CreateDisplayFont(int points);
