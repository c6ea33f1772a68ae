// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/page_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "formats/save_temporary_files.h"

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel allows

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string ErrorText(int error) {
  switch (error) {
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EFBIG: return "the file would be larger than this program may write";
    case EROFS: return "the disk is read-only";
    case ENAMETOOLONG: return "the name is too long";
    case EACCES:
    case EPERM: return "permission denied";
    default: return std::strerror(error);
  }
}

// Why a file cannot be made in the folder `folder`.
std::string FolderWriteError(int error, const std::string& folder) {
  if (error == EACCES || error == EPERM)
    return "the folder " + folder + " cannot be written: choose another folder";
  return ErrorText(error);
}

// Why the folder of a page file cannot be opened.
std::string FolderOpenError(int error, const std::string& folder) {
  switch (error) {
    case ENOENT: return "the folder " + folder + " does not exist";
    case ENOTDIR: return folder + " is not a folder";
    case EACCES: return "the folder " + folder + " cannot be entered (permission denied)";
    case ENAMETOOLONG: return "the name of the folder " + folder + " is too long";
    default: return ErrorText(error);
  }
}

// What is wrong with a folder that many files are to be written into.
std::string OutputFolderError(int error) {
  switch (error) {
    case ENOTDIR:
    case EEXIST: return "it, or a folder above it, is a file";
    case EACCES:
    case EPERM: return "permission denied: choose another folder";
    default: return ErrorText(error);
  }
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// `folder` was opened for the *at calls alone, which cannot sync it.
void SyncFolder(int folder) {
  const FileDescriptor fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.IsOpen()) ::fsync(fd.Get());
}

// Opens a folder for the *at calls; it need not be readable.
int OpenFolder(const std::string& folder) { return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }

// Gives the new file the old one's owner and group where the user may: an
// ordinary user can only choose a group that they belong to. Where neither
// is allowed, the new file stays the user's own.
void KeepOwner(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid)) return;
  if (::fchown(fd, old.st_uid, old.st_gid) == 0 || now.st_gid == old.st_gid) return;
  if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) return;
}

// A file to write: its name in an open folder, and how the user knows both.
struct FolderEntry {
  int folder;
  const std::string& folderPath;
  const std::string& name;
  const std::string& path;
};

// Writes `text` into a temporary file beside `entry.name`. A regular file
// there passes its permissions and owner on; a link there will be
// replaced, not followed.
bool PrepareInFolder(const FolderEntry& entry, const std::string& text, PreparedFile& prepared,
                     std::string& why) {
  struct stat old {};
  bool exists = false;
  if (::fstatat(entry.folder, entry.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
    exists = !S_ISLNK(old.st_mode);
    if (exists && !S_ISREG(old.st_mode)) {
      why = entry.path + " is not a regular file";
      return false;
    }
  } else if (errno != ENOENT) {
    why = ErrorText(errno);
    return false;
  }
  // A page file that may not be written is not replaced either.
  if (exists && ::faccessat(entry.folder, entry.name.c_str(), W_OK, AT_EACCESS) != 0) {
    why = errno == EROFS ? ErrorText(EROFS) : "the file is write-protected";
    return false;
  }
  // A new file is made with the mode a new file gets (the umask applies);
  // one that replaces a file stays its owner's alone until it has that
  // file's owner and mode.
  prepared.fd =
      FileDescriptor(CreateSaveTemporary(entry.folder, entry.name, prepared.temporary, exists ? 0600 : 0666));
  if (!prepared.fd.IsOpen()) {
    why = FolderWriteError(errno, entry.folderPath);
    return false;
  }
  bool modeSet = true;
  if (exists) {
    KeepOwner(prepared.fd.Get(), old);
    // After the owner: changing it may clear the set-group-ID bit.
    modeSet = ::fchmod(prepared.fd.Get(), old.st_mode & 07777) == 0;
  }
  if (!modeSet || !WriteAll(prepared.fd.Get(), text.data(), text.size())) {
    const int error = errno;
    ::unlinkat(entry.folder, prepared.temporary.c_str(), 0);
    why = ErrorText(error);
    return false;
  }
  return true;
}

// Gives the prepared file its name, once it is on the disk: synced here,
// unless `onDisk` says that a sync of the whole disk has done that already.
bool CommitPrepared(int folder, const std::string& name, PreparedFile& prepared, bool onDisk,
                    std::string& why) {
  int error = 0;
  if (!onDisk && ::fsync(prepared.fd.Get()) != 0) error = errno;
  // The file is on the disk once synced: what its close could still report
  // is already known.
  if (error == 0 && ::renameat(folder, prepared.temporary.c_str(), folder, name.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlinkat(folder, prepared.temporary.c_str(), 0);
    why = ErrorText(error);
    return false;
  }
  return true;
}

// Writes `text` as the file `entry.name` through a temporary file, which
// takes the name only once it is on the disk.
bool WriteIntoFolder(const FolderEntry& entry, const std::string& text, std::string& why) {
  PreparedFile prepared;
  return PrepareInFolder(entry, text, prepared, why) &&
         CommitPrepared(entry.folder, entry.name, prepared, false, why);
}

// Writes `text` into a file of `entry.folder` that has no name yet.
bool PrepareUnnamed(const FolderEntry& entry, const std::string& text, PreparedFile& prepared,
                    std::string& why) {
  prepared.fd = FileDescriptor(::openat(entry.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (!prepared.fd.IsOpen()) {
    why = FolderWriteError(errno, entry.folderPath);
    return false;
  }
  prepared.temporary.clear();
  if (!WriteAll(prepared.fd.Get(), text.data(), text.size())) {
    why = ErrorText(errno);  // the file without a name goes with its descriptor
    return false;
  }
  return true;
}

// Puts the unnamed file in the place of the one at `entry.name`, with the
// rules of PrepareInFolder: a regular file there passes its permissions and
// owner on; a link there is replaced, not followed.
bool ReplaceWithUnnamed(const FolderEntry& entry, PreparedFile& prepared, std::string& why) {
  struct stat old {};
  if (::fstatat(entry.folder, entry.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
    // Gone meanwhile: the name is free again.
    const int error = errno == ENOENT ? NameUnnamedFile(prepared.fd.Get(), entry.folder, entry.name) : errno;
    if (error != 0) why = ErrorText(error);
    return error == 0;
  }
  if (!S_ISLNK(old.st_mode)) {
    if (!S_ISREG(old.st_mode)) {
      why = entry.path + " is not a regular file";
      return false;
    }
    if (::faccessat(entry.folder, entry.name.c_str(), W_OK, AT_EACCESS) != 0) {
      why = errno == EROFS ? ErrorText(EROFS) : "the file is write-protected";
      return false;
    }
    KeepOwner(prepared.fd.Get(), old);
    if (::fchmod(prepared.fd.Get(), old.st_mode & 07777) != 0) {
      why = ErrorText(errno);
      return false;
    }
  }
  std::string temporary;
  int error = NameUnnamedSaveTemporary(prepared.fd.Get(), entry.folder, entry.name, temporary);
  if (error == 0 && ::renameat(entry.folder, temporary.c_str(), entry.folder, entry.name.c_str()) != 0) {
    error = errno;
    ::unlinkat(entry.folder, temporary.c_str(), 0);
  }
  if (error != 0) why = FolderWriteError(error, entry.folderPath);
  return error == 0;
}

// Gives the unnamed file its name, once it is on the disk (see CommitPrepared).
bool CommitUnnamed(const FolderEntry& entry, PreparedFile& prepared, bool onDisk, std::string& why) {
  if (!onDisk && ::fsync(prepared.fd.Get()) != 0) {
    why = ErrorText(errno);
    return false;
  }
  const int error = NameUnnamedFile(prepared.fd.Get(), entry.folder, entry.name);
  if (error == EEXIST) return ReplaceWithUnnamed(entry, prepared, why);
  if (error != 0) why = FolderWriteError(error, entry.folderPath);
  return error == 0;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

std::string FileBehindLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(static_cast<std::size_t>(std::max<off_t>(info.st_size, 255)) + 1, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return current;
    target.resize(static_cast<std::size_t>(length));
    current = !target.empty() && target[0] == '/' ? target : FolderOf(current) + "/" + target;
  }
  return current;
}

bool ReplaceFileContents(const std::string& path, const std::string& text, std::string& why) {
  if (path.empty()) {
    why = "the page has no file name";
    return false;
  }
  const std::string target = FileBehindLinks(path);
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    why = "too many symbolic links lead to " + path;
    return false;
  }
  const std::string name = NameOf(target);
  if (!IsFileName(name)) {
    why = path + " names a folder, not a file";
    return false;
  }
  const std::string folderPath = FolderOf(target);
  const FileDescriptor folder(OpenFolder(folderPath));
  if (!folder.IsOpen()) {
    why = FolderOpenError(errno, folderPath);
    return false;
  }
  if (!WriteIntoFolder({folder.Get(), folderPath, name, target}, text, why)) return false;
  SyncFolder(folder.Get());
  RemoveKilledSaveTemporaries(folder.Get(), {name});
  return true;
}

FolderWriter::FolderWriter() = default;

FolderWriter::~FolderWriter() {
  // Files never given their names are not left behind.
  for (const Pending& pending : m_Pending) {
    if (!pending.file->temporary.empty()) ::unlinkat(m_Folder.Get(), pending.file->temporary.c_str(), 0);
  }
}

bool FolderWriter::Open(const std::string& folder, std::string& why) {
  if (folder.empty()) {
    why = "no folder is named";
    return false;
  }
  FileDescriptor fd(OpenFolder(folder));
  if (!fd.IsOpen() && errno == ENOENT) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      why = OutputFolderError(error.value());
      return false;
    }
    fd = FileDescriptor(OpenFolder(folder));
  }
  // Said at once rather than for every file that could not be made.
  if (!fd.IsOpen() || ::faccessat(fd.Get(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
    why = OutputFolderError(errno);
    return false;
  }
  m_Folder = std::move(fd);
  m_Path = folder;
  m_Written.clear();
  m_Unnamed = UnnamedFilesWork();
  return true;
}

bool FolderWriter::UnnamedFilesWork() const {
  // Tried once on a file of no content: the folder's file system may not
  // make unnamed files, and the process may not be able to name one.
  const FileDescriptor probe(::openat(m_Folder.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (!probe.IsOpen()) return false;
  std::string temporary;
  if (NameUnnamedSaveTemporary(probe.Get(), m_Folder.Get(), "wxmiv", temporary) != 0) return false;
  ::unlinkat(m_Folder.Get(), temporary.c_str(), 0);
  return true;
}

bool FolderWriter::Write(const std::string& name, const std::string& text, std::vector<FolderWrite>& done) {
  if (!m_Folder.IsOpen()) {
    done.push_back({name, false, "no folder is open"});
    return false;
  }
  const std::string path = JoinPath(m_Path, name);
  if (!IsFileName(name)) {
    done.push_back({name, false, path + " is not a file of the folder"});
    return false;
  }
  Pending pending{name, std::make_unique<PreparedFile>()};
  std::string why;
  const FolderEntry entry{m_Folder.Get(), m_Path, name, path};
  const bool prepared = m_Unnamed ? PrepareUnnamed(entry, text, *pending.file, why)
                                  : PrepareInFolder(entry, text, *pending.file, why);
  if (!prepared) {
    done.push_back({name, false, why});
    return false;
  }
  m_Pending.push_back(std::move(pending));
  if (m_Pending.size() >= kFilesPerSync) Commit(done);
  return true;
}

void FolderWriter::Commit(std::vector<FolderWrite>& done) {
  if (m_Pending.empty()) return;
  // One sync of the disk puts every file of the batch on it: a sync of each
  // file would wait for the disk once a file.
  const bool onDisk = ::syncfs(m_Pending.front().file->fd.Get()) == 0;
  for (Pending& pending : m_Pending) {
    std::string why;
    const std::string path = JoinPath(m_Path, pending.name);
    const bool written =
        pending.file->temporary.empty()
            ? CommitUnnamed({m_Folder.Get(), m_Path, pending.name, path}, *pending.file, onDisk, why)
            : CommitPrepared(m_Folder.Get(), pending.name, *pending.file, onDisk, why);
    if (written) m_Written.insert(pending.name);
    done.push_back({pending.name, written, why});
  }
  m_Pending.clear();
  SyncFolder(m_Folder.Get());
}

void FolderWriter::Finish(std::vector<FolderWrite>& done) {
  if (!m_Folder.IsOpen()) return;
  Commit(done);
  RemoveKilledSaveTemporaries(m_Folder.Get(), m_Written);
}
