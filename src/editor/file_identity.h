// SPDX-License-Identifier: GPL-3.0-or-later
// Which file a path names and how it stood, taken when the editor reads or
// writes it: so that Save can tell when another program (or another window)
// has written, replaced or deleted the file since.
#pragma once

#include <cstdint>
#include <string>

struct FileIdentity {
  enum class State {
    Unknown,  // the path could not be looked at (no permission, say)
    Missing,  // nothing of that name
    Present,
  };
  State state = State::Unknown;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  // The last modification, in seconds and nanoseconds since 1970.
  std::int64_t modifiedSeconds = 0;
  long modifiedNanoseconds = 0;
};

// The file that `path` names now, symbolic links followed.
FileIdentity IdentifyFile(const std::string& path);

// What became of a file between two looks at it.
enum class FileChange {
  None,      // the same file, as it was (or still missing, or unknown)
  Modified,  // the same file, written to: another size or time
  Replaced,  // another file in its place, as a save by rename leaves it
  Deleted,   // gone
  Created,   // there now, where nothing was
};
FileChange ChangeBetween(const FileIdentity& before, const FileIdentity& now);
