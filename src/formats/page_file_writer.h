// SPDX-License-Identifier: GPL-3.0-or-later
// Writing page files so that nothing is lost on the way: the new text goes
// to a temporary file beside the old one (save_temporary_files.h), reaches
// the disk, and only then takes the old file's name. Nothing but those
// temporary files is ever removed, and nothing is written outside the
// file's own folder.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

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

// What became of one file that a FolderWriter wrote.
struct FolderWrite {
  std::string name;
  bool written = false;
  std::string why;  // when not written, a phrase for the user
};

// A file written under a temporary name, or under none, waiting to take its own.
struct PreparedFile {
  // Held open until after the rename: its lock tells other saves that it lives.
  FileDescriptor fd;
  // Empty for a file that has no name yet (O_TMPFILE): one that a killed
  // write leaves nowhere.
  std::string temporary;
};

// Writes many files into one folder: each one is written without a name
// where the folder's file system allows it (else under a temporary name),
// and a batch of them takes their names once one sync of the disk has put
// them all on it; the folder is synced after each batch. No file is ever
// half-written under its own name.
class FolderWriter {
 public:
  FolderWriter();
  ~FolderWriter();
  FolderWriter(const FolderWriter&) = delete;
  FolderWriter& operator=(const FolderWriter&) = delete;

  // Opens `folder`, making it and the folders above it where they are
  // missing. False, with what is wrong with it in `why`, when it is not a
  // folder that can be written.
  bool Open(const std::string& folder, std::string& why);
  // Writes `text` as the file `name` (a name without a folder) of the open
  // folder, with the rules of ReplaceFileContents, except that whatever
  // stands at `name` is replaced, never written through: a symbolic link
  // there gives way to a file of its own. The files whose writing ended
  // meanwhile are added to `done`, in order: this one at once when it could
  // not be written (false), or a batch when it is complete.
  bool Write(const std::string& name, const std::string& text, std::vector<FolderWrite>& done);
  // Ends the last batch (added to `done`), syncs the folder, and removes
  // what killed writes of those names left behind.
  void Finish(std::vector<FolderWrite>& done);

 private:
  // Files that wait for their names, a batch of at most this many.
  static constexpr std::size_t kFilesPerSync = 256;
  struct Pending {
    std::string name;
    std::unique_ptr<PreparedFile> file;
  };
  void Commit(std::vector<FolderWrite>& done);
  // True when files made without a name in the open folder can be given one.
  bool UnnamedFilesWork() const;

  // Whether this folder's files are written without a name until they take their own.
  bool m_Unnamed = false;

  FileDescriptor m_Folder;  // opened for the *at calls alone
  std::string m_Path;
  std::set<std::string> m_Written;
  std::vector<Pending> m_Pending;
};
