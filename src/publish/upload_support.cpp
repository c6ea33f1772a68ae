// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/upload_support.h"

#include <algorithm>
#include <cstring>

#include "page/regular_file.h"
#include "publish/transfer_control.h"

// Covers an upload from its checks to the reading of its result. PrepareUpload validates the
// settings and loads the page before any connection, and SetCommonOptions puts the shared limits
// on the handle. PerformTransfer then drives that handle, while ReadUploadBytes feeds it the page
// and reports progress to the TransferControl shared with the cancelling thread.
// RemoveUnfinishedUpload goes through RunCommandsAt, which overwrites the handle's address, mode
// and time limits, so it must come after the transfer. FailureOfCurlCode turns libcurl's code into
// the failure told to the user.
SlistPtr Commands(std::initializer_list<std::string> commands) {
  curl_slist* list = nullptr;
  // libcurl copies each string, so the list outlives the commands it was made from. No commands
  // give a null list.
  for (const std::string& command : commands) list = Libcurl().slist_append(list, command.c_str());
  return SlistPtr(list);
}

TransferResult Failure(TransferFailure failure, CURLcode code, const std::string& text) {
  // The other fields keep their defaults: code 1, not logged in, not encrypted, no server reply.
  TransferResult result;
  result.failure = failure;
  result.curlCode = code;
  result.errorText = text;
  return result;
}

TransferResult CurlStartFailure(std::ostream& log) {
  log << "[send] InternetOpen Failed\n";
  return Failure(TransferFailure::kOther, CURLE_FAILED_INIT, Libcurl().easy_strerror(CURLE_FAILED_INIT));
}

bool PrepareUpload(const std::string& serverSetting, int defaultPort, const std::string& remoteName,
                   const std::string& localPath, ServerAddress& server, std::string& bytes,
                   TransferResult& failure) {
  // The checks run in this order and the first that fails sets the failure; `failure` is left
  // untouched on success. The file is read last, so bad settings cost no disk access.
  if (!ParseServerSetting(serverSetting, defaultPort, server)) {
    failure = Failure(TransferFailure::kBadServer, CURLE_URL_MALFORMAT, "Bad server name or port");
    return false;
  }
  // A double quote or backslash would be escaped in the commands, but a line
  // break cannot be.
  if (!IsSendableRemoteName(remoteName)) {
    failure = Failure(TransferFailure::kBadRemoteName, CURLE_URL_MALFORMAT,
                      "No file name, or a control character in it");
    return false;
  }
  if (!ReadLocalFile(localPath, bytes)) {
    failure = Failure(TransferFailure::kLocalFileUnreadable, CURLE_READ_ERROR,
                      "Cannot read the local file " + localPath);
    return false;
  }
  return true;
}

std::chrono::milliseconds TransferDeadline(const UploadLimits& limits, std::uint64_t bytes) {
  // A minimumRate of 0 would divide by zero below.
  const std::uint64_t rate = std::max<std::uint64_t>(limits.minimumRate, 1);
  // Multiplying before dividing keeps fractions of a second. With the default limits, 1 MiB gives
  // 1048576 * 1000 / 65536 = 16000 ms on top of 60000, so 76 seconds.
  return limits.deadlineBase + std::chrono::milliseconds(bytes * 1000 / rate);
}

void SetCommonOptions(CURL* curl, const UploadLimits& limits) {
  Libcurl().easy_setopt(curl, CURLOPT_PROXY, "");
  Libcurl().easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
  // libcurl may otherwise use signals to time out name lookups, which does not suit a transfer
  // outside the main thread.
  Libcurl().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  Libcurl().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  Libcurl().easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(limits.response.count()));
  Libcurl().easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  Libcurl().easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stall.count()));
}

bool RunCommandsAt(CURL* curl, const std::string& address, std::initializer_list<std::string> commands,
                   const UploadLimits& limits) {
  const SlistPtr list = Commands(commands);
  Libcurl().easy_setopt(curl, CURLOPT_URL, address.c_str());
  // The handle may still be set up for the upload; with upload and body both off, only the
  // commands run.
  Libcurl().easy_setopt(curl, CURLOPT_UPLOAD, 0L);
  Libcurl().easy_setopt(curl, CURLOPT_NOBODY, 1L);
  Libcurl().easy_setopt(curl, CURLOPT_POSTQUOTE, list.get());
  // These limits stay on the handle afterwards, so a later transfer on it has to set its own.
  Libcurl().easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.cleanup.count()));
  Libcurl().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                        static_cast<long>(std::min(limits.connect, limits.cleanup).count()));
  // No control is passed, because one already cancelled would end the removal before it began.
  const CURLcode code = PerformTransfer(curl, nullptr);
  // libcurl keeps only the pointer, and the list is freed on return.
  Libcurl().easy_setopt(curl, CURLOPT_POSTQUOTE, nullptr);
  return code == CURLE_OK;
}

bool RemoveUnfinishedUpload(CURL* curl, const std::string& address, const std::string& command,
                            const std::string& temporaryName, const UploadLimits& limits, std::ostream& log) {
  const bool removed = RunCommandsAt(curl, address, {command}, limits);
  log << (removed ? "[send] removed the unfinished upload "
                  : "[send] could not remove the unfinished upload ")
      << temporaryName << "\n";
  return removed;
}

namespace {

// The progress is counted by the read function, in the page's own bytes.
int OnTransferProgress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK.
  return static_cast<TransferControl*>(data)->Cancelled() ? 1 : 0;
}

}  // namespace

// Runs one handle on the control's multi handle, because a wait there can be interrupted from
// another thread and easy_perform's cannot. Once the handle is added, each way out of the loop
// leads to its removal below.
CURLcode PerformTransfer(CURL* curl, TransferControl* control) {
  if (control == nullptr) return Libcurl().easy_perform(curl);
  auto* multi = static_cast<CURLM*>(control->MultiHandle());
  if (multi == nullptr) return CURLE_FAILED_INIT;
  if (control->Cancelled()) return CURLE_ABORTED_BY_CALLBACK;

  // libcurl calls the progress function only while NOPROGRESS is 0.
  Libcurl().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  Libcurl().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnTransferProgress);
  Libcurl().easy_setopt(curl, CURLOPT_XFERINFODATA, control);
  if (Libcurl().multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;

  CURLcode result = CURLE_OK;
  bool done = false;
  while (!done) {
    int running = 0;
    if (Libcurl().multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    int queued = 0;
    while (CURLMsg* message = Libcurl().multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
        result = message->data.result;
        done = true;
      }
    }
    // Completion is looked at before cancellation, so a transfer that has just finished keeps its
    // real result.
    if (done) break;
    if (control->Cancelled()) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    // Cancel wakes the wait; otherwise libcurl's own timers end it.
    if (Libcurl().multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
  }
  // easy_perform refuses a handle that still belongs to a multi handle, and the removal of an
  // unfinished upload uses it.
  Libcurl().multi_remove_handle(multi, curl);
  // Whatever runs next on the handle (the removal of an unfinished upload)
  // is not stopped by this control.
  Libcurl().easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
  Libcurl().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, nullptr);
  return result;
}

std::string WithoutSecret(std::string text, std::string_view secret) {
  // An empty secret matches at every position, so the loop would insert asterisks without end.
  if (secret.empty()) return text;
  // The search resumes after the three asterisks; otherwise a secret of "*" would keep matching
  // its own replacement.
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3)) {
    text.replace(at, secret.size(), "***");
  }
  return text;
}

bool ReadLocalFile(const std::string& path, std::string& bytes) {
  return ReadRegularFile(path, bytes.max_size(), bytes);
}

std::size_t ReadUploadBytes(char* buffer, std::size_t size, std::size_t count, void* data) {
  auto& source = *static_cast<UploadSource*>(data);
  source.asked = true;
  // The offset never passes the size, so the subtraction cannot wrap. A 40000-byte page read
  // through a 16384-byte buffer goes out as 16384, 16384 and 7232 bytes, then 0, which tells
  // libcurl that the upload is complete.
  const std::size_t length = std::min(size * count, source.bytes.size() - source.offset);
  std::memcpy(buffer, source.bytes.data() + source.offset, length);
  source.offset += length;
  if (source.control != nullptr) source.control->SetProgress(source.offset, source.bytes.size());
  return length;
}

TransferFailure FailureOfCurlCode(CURLcode code, bool started) {
  switch (code) {
    case CURLE_OK: return TransferFailure::kNone;
    case CURLE_URL_MALFORMAT: return TransferFailure::kBadServer;
    case CURLE_COULDNT_RESOLVE_HOST: return TransferFailure::kUnknownHost;
    case CURLE_COULDNT_CONNECT: return TransferFailure::kCouldNotConnect;
    case CURLE_OPERATION_TIMEDOUT: return started ? TransferFailure::kTooSlow : TransferFailure::kNoAnswer;
    case CURLE_LOGIN_DENIED: return TransferFailure::kLoginRefused;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND: return TransferFailure::kFolderMissing;
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_DISK_FULL: return TransferFailure::kStoreRefused;
    // The only commands after an upload are those that rename it.
    case CURLE_QUOTE_ERROR: return TransferFailure::kRenameRefused;
    case CURLE_READ_ERROR: return TransferFailure::kLocalFileUnreadable;
    case CURLE_PEER_FAILED_VERIFICATION: return TransferFailure::kCertificateRefused;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return TransferFailure::kTlsFailed;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SSH: return TransferFailure::kConnectionLost;
    case CURLE_ABORTED_BY_CALLBACK: return TransferFailure::kCancelled;
    // CURLE_FAILED_INIT ends here too, which PerformTransfer returns when the multi handle is null
    // or fails.
    default: return TransferFailure::kOther;
  }
}
