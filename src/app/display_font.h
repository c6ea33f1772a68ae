// SPDX-License-Identifier: GPL-3.0-or-later
// The display font "teletext2", shipped with the program and loaded into the
// toolkit at start-up, before any font is created.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include <string>

// Loads the bundled font file once per run: `fontFile`, or when that is empty
// the one that belongs to this program. Returns false when no font file was
// found or the toolkit refused it; the display then uses a monospaced face.
bool LoadDisplayFont(const std::string& fontFile = std::string());
// The display font at `points`: the teletext face, swiss family, normal
// style and weight, not underlined.
wxFont CreateDisplayFont(int points);
