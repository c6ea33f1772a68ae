// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the programs open a file to read it: only a regular file is
// opened, so that a pipe, a folder or a device named as a file never blocks
// the reader or feeds it without end.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

// True when `path` names something that exists but is not a regular file (a
// folder, a pipe, a socket, a device); looked at without opening it.
bool IsNotRegularFile(const std::string& path);

// Opens a regular file for reading. A path that is not one is refused
// without blocking: it is opened without waiting and looked at before any
// read. Null when the file cannot be opened (errno says why) or is refused
// (IsNotRegularFile then tells).
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
std::unique_ptr<std::FILE, FileCloser> OpenRegularFile(const std::string& path);

// The file a program writes, opened through one check: an existing regular
// file (a link that leads to one is followed) is emptied for the new
// contents, a missing one is created without following a link placed at its
// name. Anything else, a folder, a pipe, a device or a link that leads to no
// file, is refused without blocking and without being written to.
struct WrittenFile {
  std::unique_ptr<std::FILE, FileCloser> file;  // null when refused or failed (errno says why)
  bool refused = false;                         // not a regular file, or a link that leads nowhere
};
WrittenFile OpenFileToWrite(const std::string& path);

// The whole of a regular file in `out`. False when it cannot be opened, is
// refused, cannot be read to its end, or holds more than `maxBytes`.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& out);
