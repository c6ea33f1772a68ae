// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/file_identity.h"

#include <sys/stat.h>

#include <cerrno>

// Looks at a path through stat and compares two such looks field by field; the file's contents are
// not read and no state is kept between calls. A stat failure other than a missing name leaves the
// state Unknown, which the comparison takes as no change.
FileIdentity IdentifyFile(const std::string& path) {
  FileIdentity identity;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    // A folder on the way that is missing or no folder is as good as no file.
    if (errno == ENOENT || errno == ENOTDIR) identity.state = FileIdentity::State::Missing;
    return identity;
  }
  identity.state = FileIdentity::State::Present;
  identity.device = static_cast<std::uint64_t>(status.st_dev);
  identity.inode = static_cast<std::uint64_t>(status.st_ino);
  identity.size = static_cast<std::int64_t>(status.st_size);
  identity.modifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
  identity.modifiedNanoseconds = status.st_mtim.tv_nsec;
  return identity;
}

FileChange ChangeBetween(const FileIdentity& before, const FileIdentity& now) {
  using State = FileIdentity::State;
  // Comes first because an Unknown look holds only zeros, which would otherwise compare as another
  // file.
  if (before.state == State::Unknown || now.state == State::Unknown) return FileChange::None;
  if (before.state == State::Missing)
    return now.state == State::Present ? FileChange::Created : FileChange::None;
  if (now.state == State::Missing) return FileChange::Deleted;
  // Tested before size and time, since a file renamed into place often differs in those too and
  // would pass for Modified.
  if (before.device != now.device || before.inode != now.inode) return FileChange::Replaced;
  if (before.size != now.size || before.modifiedSeconds != now.modifiedSeconds ||
      before.modifiedNanoseconds != now.modifiedNanoseconds) {
    return FileChange::Modified;
  }
  return FileChange::None;
}
