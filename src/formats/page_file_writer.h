// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a page file over the old one so that nothing is lost on the way:
// the new text goes to a temporary file beside it, reaches the disk, and only
// then takes the old file's place.
#pragma once

#include <string>

// The file that saving to `path` replaces: symbolic links are followed to
// their final target (which may not exist yet), so that a link stays a link.
std::string FileBehindLinks(const std::string& path);

// Replaces the file at `path` (after FileBehindLinks) with `text`. The new
// file keeps the old one's permissions and, where the user may set them, its
// owner and group. When the folder cannot be written but the file can, the
// file is written in place, after a copy of the old one has been put safely
// in the temporary folder (and put back if the write fails). Temporary files
// that earlier saves of the same page left behind, when they were killed,
// are removed after a successful save. False on failure, with the reason in
// `why` (a phrase for the user); the old file is then as it was.
bool ReplaceFileContents(const std::string& path, const std::string& text, std::string& why);
