// SPDX-License-Identifier: GPL-3.0-or-later
// The temporary file that a save writes before it takes the page file's
// place. Its name, ".NAME.wxmiv-save-" and twelve random letters and digits,
// is hidden and carries the program's mark, so that no file a user names is
// ever taken for one. A save holds a lock on its temporary file while it
// lives: another save of the same file (another window, another process)
// removes only those whose save was killed.
#pragma once

#include <sys/types.h>

#include <set>
#include <string>

// Makes a new temporary file for the file `name` of the open folder `folder`
// (a descriptor usable with the *at calls): created exclusively, never
// through a link, with `mode` (after the umask; by default readable by its
// owner alone), and locked. The descriptor, or -1 with errno set;
// `temporary` is its name in the folder.
int CreateSaveTemporary(int folder, const std::string& name, std::string& temporary, mode_t mode = 0600);

// Gives the unnamed file `fd` (made with O_TMPFILE) the name `name` in the
// open folder `folder`, which it must not have yet. 0, or the error.
int NameUnnamedFile(int fd, int folder, const std::string& name);

// Gives the unnamed file `fd` a new temporary name for the file `name` of
// `folder`, as CreateSaveTemporary would choose it, in `temporary`. 0, or
// the error.
int NameUnnamedSaveTemporary(int fd, int folder, const std::string& name, std::string& temporary);

// Removes from `folder` the temporary files of saves of `names` that were
// killed: files of this user that no save holds and that were not written
// for longer than any save takes. The folder is listed once.
void RemoveKilledSaveTemporaries(int folder, const std::set<std::string>& names);
