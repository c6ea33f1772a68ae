// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/save_temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_descriptor.h"

namespace {

constexpr std::string_view kMark = ".wxmiv-save-";
constexpr std::size_t kRandomLength = 12;
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// As much of the page's name as leaves the temporary name a valid one,
// however long the page's name is.
constexpr std::size_t kNameLength = NAME_MAX - 1 - kMark.size() - kRandomLength;
constexpr int kCreateAttempts = 100;
// A save writes and renames its temporary file within seconds. The lock
// tells a live save too; the age also covers the moment between the
// creation of a temporary file and its lock.
constexpr std::time_t kKilledAfterSeconds = std::time_t{10} * 60;

std::string Stem(const std::string& name) { return "." + name.substr(0, kNameLength) + std::string(kMark); }

bool AllLetters(std::string_view text) { return text.find_first_not_of(kLetters) == std::string_view::npos; }

// The seed of the process's names, from the random source once: a name
// need only differ from others (O_EXCL settles a clash), and asking the
// source for every file of a split of thousands costs a call each.
std::uint64_t NameSeed() {
  std::uint64_t seed = 0;
  if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed)) {
    // No random source yet (early at boot): a mix that still differs between processes.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    seed = static_cast<std::uint64_t>(now.tv_nsec) ^ static_cast<std::uint64_t>(::getpid()) << 32;
  }
  return seed;
}

std::string RandomLetters() {
  static std::atomic<std::uint64_t> state{NameSeed()};
  // One step of a 64-bit linear congruential generator a name, mixed on output.
  std::uint64_t mix = state.fetch_add(0x9E3779B97F4A7C15ULL) + 0x9E3779B97F4A7C15ULL;
  std::string letters;
  for (std::size_t n = 0; n < kRandomLength; ++n) {
    mix = (mix ^ (mix >> 30)) * 0xBF58476D1CE4E5B9ULL;
    mix = (mix ^ (mix >> 27)) * 0x94D049BB133111EBULL;
    mix ^= mix >> 31;
    letters += kLetters[mix % kLetters.size()];
  }
  return letters;
}

// Removes the temporary file `entry` when its save was killed.
void RemoveIfKilled(int folder, const std::string& entry) {
  const FileDescriptor file(::openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_uid != ::geteuid()) {
    return;
  }
  if (std::time(nullptr) - info.st_mtime < kKilledAfterSeconds) return;
  // A live save holds the lock; where locks do not work, the age decides.
  if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return;
  struct stat named {};
  if (::fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_ino != info.st_ino ||
      named.st_dev != info.st_dev) {
    return;  // the name was taken by another file meanwhile
  }
  ::unlinkat(folder, entry.c_str(), 0);
}

}  // namespace

int CreateSaveTemporary(int folder, const std::string& name, std::string& temporary, mode_t mode) {
  const std::string stem = Stem(name);
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    temporary = stem + RandomLetters();
    const int fd =
        ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;
    // No one else knows the name yet, so the lock is free; a file system
    // without locks leaves the file to the age rule alone.
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

int NameUnnamedFile(int fd, int folder, const std::string& name) {
  // Straight from the descriptor where the process may; otherwise through
  // its entry under /proc, which anyone may link who opened the file.
  if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT && errno != EPERM && errno != EINVAL) return errno;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int NameUnnamedSaveTemporary(int fd, int folder, const std::string& name, std::string& temporary) {
  const std::string stem = Stem(name);
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    temporary = stem + RandomLetters();
    const int error = NameUnnamedFile(fd, folder, temporary);
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

void RemoveKilledSaveTemporaries(int folder, const std::set<std::string>& names) {
  if (names.empty()) return;
  std::set<std::string> stems;
  for (const std::string& name : names) stems.insert(Stem(name));
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listing), &::closedir);
  if (!dir) {
    ::close(listing);
    return;
  }
  std::vector<std::string> killed;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (name.size() <= kRandomLength || name[0] != '.') continue;
    const std::string_view random = name.substr(name.size() - kRandomLength);
    if (!AllLetters(random) || stems.count(std::string(name.substr(0, name.size() - kRandomLength))) == 0) {
      continue;
    }
    killed.emplace_back(name);
  }
  for (const std::string& entry : killed) RemoveIfKilled(folder, entry);
}
