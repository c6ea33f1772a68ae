// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/local_folder_publish.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "publish/transfer_control.h"
#include "publish/upload_support.h"

namespace {

// Puts a page into a folder in stages. The folder, the name and the local file are checked first,
// so a failure there leaves the folder untouched. The bytes then go into a newly created neighbour
// of the target, which is flushed, closed and renamed; a failure or cancel before the rename
// removes the neighbour. Failures leave through one helper that fills the result and logs the same
// text.
TransferResult FolderFailure(TransferFailure failure, const std::string& text, std::ostream& log) {
  TransferResult result;
  result.failure = failure;
  result.errorText = text;
  log << "[PublishIntoFolder] " << text << "\n";
  return result;
}

// Returns false with the reason in errno, which the caller reads; a cancel sets ECANCELED. Empty
// input succeeds without a write.
bool WriteAll(int fd, const std::string& bytes, TransferControl* control) {
  // Bounds how much goes out between two looks for a cancel: 150000 bytes take writes of 65536,
  // 65536 and 18928 when none falls short.
  constexpr std::size_t kChunk = 1 << 16;
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (control != nullptr && control->Cancelled()) {
      errno = ECANCELED;
      return false;
    }
    const ssize_t written = ::write(fd, bytes.data() + done, std::min(kChunk, bytes.size() - done));
    // An interrupted call wrote nothing, so the same chunk is tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
    if (control != nullptr) control->SetProgress(done, bytes.size());
  }
  return true;
}

// Creates a new file beside `target` and names it in `temporary`. It gets
// what the user's umask leaves of read and write for everyone, as a saved
// file does, whatever the page it replaces had: a set-user-id, set-group-id
// or sticky bit of an old page must not pass to a file that anyone may have
// written.
int CreateTemporaryFile(const std::string& target, std::string& temporary) {
  // Shared by all calls in the process, so that the suffix varies even if the random source
  // repeats itself.
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".part-%08x", random() ^ (counter++ * 2654435761u));
    temporary = target + suffix;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try. Other errors, such as a missing permission,
    // go straight back with errno set for the caller's message.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

TransferResult PublishIntoFolder(const std::string& localPath, const std::string& folder,
                                 const std::string& fileName, TransferControl* control, std::ostream& log) {
  log << "Writing into folder=" << folder << "\n";
  if (folder.empty() || folder.front() != '/') {
    return FolderFailure(TransferFailure::kNoFolder, "No full path of a folder: " + folder, log);
  }
  if (fileName.empty() || fileName.find('/') != std::string::npos) {
    return FolderFailure(TransferFailure::kBadRemoteName, "No file name", log);
  }
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    return FolderFailure(TransferFailure::kFolderMissing, "No such folder: " + folder, log);
  }
  std::string bytes;
  if (!ReadLocalFile(localPath, bytes)) {
    return FolderFailure(TransferFailure::kLocalFileUnreadable, "Cannot read the local file " + localPath,
                         log);
  }
  if (control != nullptr) control->SetProgress(0, bytes.size());

  const std::string target = folder + (folder.back() == '/' ? "" : "/") + fileName;
  std::string temporary;
  const int fd = CreateTemporaryFile(target, temporary);
  if (fd < 0) {
    return FolderFailure(TransferFailure::kWriteFailed,
                         std::string("Cannot write into the folder: ") + std::strerror(errno), log);
  }
  const bool written = WriteAll(fd, bytes, control) && ::fsync(fd) == 0;
  // Saved here because close() may overwrite errno.
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  const bool cancelled = control != nullptr && control->Cancelled();
  // The order matters: the rename runs only when the write, flush and close succeeded and no
  // cancel came in, so in the other cases the page under the target name is not touched. From the
  // rename on, a cancel is no longer looked at.
  if (!written || !closed || cancelled || ::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = !written ? writeError : errno;
    ::unlink(temporary.c_str());
    if (cancelled) return FolderFailure(TransferFailure::kCancelled, "Cancelled", log);
    return FolderFailure(TransferFailure::kWriteFailed,
                         std::string("Cannot write ") + target + ": " + std::strerror(error), log);
  }
  // The rename reaches the disk with the folder.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  if (control != nullptr) control->SetStored();
  TransferResult result;
  result.code = 0;
  result.failure = TransferFailure::kNone;
  result.errorText = "No error";
  log << "Written " << target << "\n";
  return result;
}
