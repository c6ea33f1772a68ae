// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool IsNotRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::unique_ptr<std::FILE, FileCloser> OpenRegularFile(const std::string& path) {
  // Opening a pipe for reading waits for a writer unless told not to; what
  // the path names is known for certain only once it is open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return std::unique_ptr<std::FILE, FileCloser>(file);
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& out) {
  out.clear();
  const std::unique_ptr<std::FILE, FileCloser> file = OpenRegularFile(path);
  if (!file) return false;
  char chunk[64 << 10];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    if (got > maxBytes - out.size()) return false;
    out.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  return std::ferror(file.get()) == 0;
}

namespace {

std::unique_ptr<std::FILE, FileCloser> WriteStream(int fd) {
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return std::unique_ptr<std::FILE, FileCloser>(file);
}

}  // namespace

WrittenFile OpenFileToWrite(const std::string& path) {
  WrittenFile written;
  // Opening a pipe for writing waits for a reader unless told not to, and
  // fails at once without one: either way it is refused below.
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      written.refused = true;
      errno = EINVAL;
      return written;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (::ftruncate(fd, 0) != 0 || (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return written;
    }
    written.file = WriteStream(fd);
    return written;
  }
  if (errno == ENXIO || errno == EISDIR || errno == EAGAIN) {
    written.refused = true;
    return written;
  }
  if (errno != ENOENT) return written;
  // Nothing there, or a link that leads nowhere: O_EXCL creates the file
  // only where the name itself is free, and never through a link.
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    struct stat info {};
    written.refused = errno == EEXIST && ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
    return written;
  }
  written.file = WriteStream(fd);
  return written;
}
