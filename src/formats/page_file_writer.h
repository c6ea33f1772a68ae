// SPDX-License-Identifier: GPL-3.0-or-later
// Writing page files so that nothing is lost on the way: the new text goes
// to a temporary file beside the old one (save_temporary_files.h), reaches
// the disk, and only then takes the old file's name. Nothing but those
// temporary files is ever removed, and nothing is written outside the
// file's own folder.
#pragma once

#include <set>
#include <string>

#include "formats/file_descriptor.h"

// The file that saving to `path` replaces: symbolic links are followed to
// their final target (which may not exist yet), so that a link stays a link.
std::string FileBehindLinks(const std::string& path);

// Replaces the file at `path` (after FileBehindLinks) with `text`. The new
// file keeps the old one's permissions and, where the user may set them, its
// owner and group. A folder that cannot be written is refused even when the
// file could be: writing over the file itself would leave it half old and
// half new if the program were killed meanwhile. Temporary files that killed
// saves of the same file left behind are removed after a successful save.
// False on failure, with the reason in `why` (a phrase for the user); the
// old file is then as it was.
bool ReplaceFileContents(const std::string& path, const std::string& text, std::string& why);

// Writes many files into one folder: each one reaches the disk before it
// takes its name, and the folder is synced once, at the end.
class FolderWriter {
 public:
  FolderWriter() = default;
  FolderWriter(const FolderWriter&) = delete;
  FolderWriter& operator=(const FolderWriter&) = delete;

  // Opens `folder`, making it and the folders above it where they are
  // missing. False, with what is wrong with it in `why`, when it is not a
  // folder that can be written.
  bool Open(const std::string& folder, std::string& why);
  // Writes `text` as the file `name` (a name without a folder) of the open
  // folder, with the rules of ReplaceFileContents, except that whatever
  // stands at `name` is replaced, never written through: a symbolic link
  // there gives way to a file of its own. False with `why`.
  bool Write(const std::string& name, const std::string& text, std::string& why);
  // Syncs the folder, so that the names of the files written are on the
  // disk too, and removes what killed writes of those names left behind.
  void Finish();

 private:
  FileDescriptor m_Folder;  // opened for the *at calls alone
  std::string m_Path;
  std::set<std::string> m_Written;
};
