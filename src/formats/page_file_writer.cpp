// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/page_file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel allows
// The suffix that mkstemp puts after "name.": six letters and digits.
constexpr std::size_t kTemporarySuffixLength = 6;
// How much of a possible leftover is read to recognise it as one.
constexpr std::size_t kLeftoverPrefixBytes = 256u << 10;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ErrorText(int error) {
  switch (error) {
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EFBIG: return "the file would be larger than this program may write";
    case EROFS: return "the disk is read-only";
    case EACCES:
    case EPERM: return "permission denied";
    default: return std::strerror(error);
  }
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_Fd(fd) {}
  ~FileDescriptor() {
    if (m_Fd >= 0) ::close(m_Fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_Fd; }
  // Closes now; false (errno set) when the close reports a failed write.
  bool Close() {
    const int fd = std::exchange(m_Fd, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int m_Fd;
};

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

// Copies the whole of `from` into `to`, both from their starts; `to` ends
// where the copy ends.
bool CopyFile(int from, int to) {
  if (::lseek(from, 0, SEEK_SET) < 0 || ::lseek(to, 0, SEEK_SET) < 0) return false;
  char buffer[64 << 10];
  off_t copied = 0;
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    if (!WriteAll(to, buffer, static_cast<std::size_t>(n))) return false;
    copied += n;
  }
  return ::ftruncate(to, copied) == 0 && ::fsync(to) == 0;
}

void SyncFolder(const std::string& folder) {
  const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) ::fsync(fd.Get());
}

// Gives the new file the old one's owner and group where the user may: an
// ordinary user can only choose a group that they belong to. Where neither
// is allowed, the new file stays the user's own.
void KeepOwner(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid)) return;
  if (::fchown(fd, old.st_uid, old.st_gid) == 0 || now.st_gid == old.st_gid) return;
  if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) return;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The folder of `target` cannot be written, but the file can: a copy of the
// old file goes to the temporary folder first; the new text then goes over
// the file itself, and the copy is put back if that fails.
bool WriteInPlace(const std::string& target, const std::string& text, std::string& why) {
  const std::string folder = FolderOf(target);
  const FileDescriptor file(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "the folder " + folder + " cannot be written, and the file cannot be opened (" + ErrorText(errno) +
          ")";
    return false;
  }
  std::error_code ignored;
  std::string backup =
      (std::filesystem::temp_directory_path(ignored) / ("wxmiv-" + NameOf(target) + ".old-XXXXXX")).string();
  FileDescriptor copy(::mkostemp(backup.data(), O_CLOEXEC));
  if (copy.Get() < 0 || !CopyFile(file.Get(), copy.Get())) {
    const int error = errno;
    if (copy.Get() >= 0) ::unlink(backup.c_str());
    why = "the folder " + folder + " cannot be written, and no safe copy of the old file could be made (" +
          ErrorText(error) + ")";
    return false;
  }
  bool ok = ::lseek(file.Get(), 0, SEEK_SET) == 0 && WriteAll(file.Get(), text.data(), text.size()) &&
            ::ftruncate(file.Get(), static_cast<off_t>(text.size())) == 0 && ::fsync(file.Get()) == 0;
  const int error = errno;
  if (!ok) {
    if (CopyFile(copy.Get(), file.Get())) {
      why = ErrorText(error);
    } else {
      why = ErrorText(error) + "; the old file is kept as " + backup;
      return false;
    }
  }
  copy.Close();
  ::unlink(backup.c_str());
  return ok;
}

// A suffix that mkstemp may have made: six letters and digits of more than
// one kind. Words ("backup", "BACKUP") and numbers are someone's own names.
bool IsTemporarySuffix(std::string_view suffix) {
  if (suffix.size() != kTemporarySuffixLength) return false;
  bool lower = false;
  bool upper = false;
  bool digit = false;
  for (const char c : suffix) {
    if (c >= 'a' && c <= 'z') {
      lower = true;
    } else if (c >= 'A' && c <= 'Z') {
      upper = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  return static_cast<int>(lower) + static_cast<int>(upper) + static_cast<int>(digit) >= 2;
}

// True for a file that a save of this page left behind when it was killed:
// ours, and either empty or the start of a TTI file of this program, whose
// third line "SP," names the page by one of `names` (or which was cut before
// that line was complete).
bool IsLeftoverOfSave(const std::string& path, const std::set<std::string>& names) {
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    return false;
  }
  std::string prefix(std::min<std::size_t>(kLeftoverPrefixBytes, static_cast<std::size_t>(info.st_size)),
                     '\0');
  std::size_t got = 0;
  while (got < prefix.size()) {
    const ssize_t n = ::read(fd.Get(), prefix.data() + got, prefix.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  prefix.resize(got);
  const bool whole = got == static_cast<std::size_t>(info.st_size);
  // Description, destination, then the path that the page was saved to.
  constexpr std::string_view kCommands[] = {"DE,", "DS,", "SP,"};
  const std::string_view text(prefix);
  std::size_t start = 0;
  for (const std::string_view command : kCommands) {
    const std::size_t end = text.find("\r\n", start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    const std::string_view begun = line.substr(0, command.size());
    if (begun != command.substr(0, begun.size())) return false;
    // A file that ends inside one of these lines was killed while its start was written.
    if (end == std::string_view::npos) return whole;
    if (begun.size() < command.size()) return false;
    if (command == "SP,") return names.count(NameOf(std::string(line.substr(command.size())))) > 0;
    start = end + 2;
  }
  return false;
}

// Removes, beside each of `paths`, the temporary files "name.XXXXXX" that
// earlier saves of the same page left behind.
void RemoveLeftovers(const std::set<std::string>& paths) {
  std::set<std::string> names;
  for (const std::string& path : paths) names.insert(NameOf(path));
  for (const std::string& path : paths) {
    const std::string folder = FolderOf(path);
    const std::string stem = NameOf(path) + ".";
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) continue;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir.get())) {
      const std::string_view name(entry->d_name);
      if (name.size() != stem.size() + kTemporarySuffixLength || name.compare(0, stem.size(), stem) != 0)
        continue;
      if (!IsTemporarySuffix(name.substr(stem.size()))) continue;
      const std::string candidate = folder + "/" + std::string(name);
      if (IsLeftoverOfSave(candidate, names)) leftovers.push_back(candidate);
    }
    for (const std::string& leftover : leftovers) ::unlink(leftover.c_str());
  }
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
  struct stat old {};
  const bool exists = ::lstat(target.c_str(), &old) == 0;
  if (exists && S_ISLNK(old.st_mode)) {
    why = "too many symbolic links lead to " + path;
    return false;
  }
  if (exists && !S_ISREG(old.st_mode)) {
    why = target + " is not a regular file";
    return false;
  }
  // A page file that may not be written is not replaced either.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    why = errno == EROFS ? ErrorText(EROFS) : "the file is write-protected";
    return false;
  }

  std::string temporary = target + ".XXXXXX";
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.Get() < 0) {
    const int error = errno;
    if ((error == EACCES || error == EPERM) && exists) return WriteInPlace(target, text, why);
    if (error == ENOENT) {
      why = "the folder " + FolderOf(target) + " does not exist";
    } else if (error == ENOTDIR) {
      why = FolderOf(target) + " is not a folder";
    } else if (error == EACCES || error == EPERM) {
      why = "no file can be made in the folder " + FolderOf(target) + " (permission denied)";
    } else {
      why = ErrorText(error);
    }
    return false;
  }
  if (exists) KeepOwner(fd.Get(), old);
  // After the owner: changing it may clear the set-group-ID bit.
  int error = 0;
  if (::fchmod(fd.Get(), exists ? old.st_mode & 07777 : NewFileMode()) != 0 ||
      !WriteAll(fd.Get(), text.data(), text.size()) || ::fsync(fd.Get()) != 0) {
    error = errno;
  }
  if (!fd.Close() && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    why = ErrorText(error);
    return false;
  }
  SyncFolder(FolderOf(target));
  RemoveLeftovers({target, path});
  return true;
}
