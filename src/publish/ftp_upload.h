// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads one file to an FTP server: the transfer behind Publish by FTP.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "page/diagnostics.h"
#include "publish/transfer_result.h"

class TransferControl;

// Strings are UTF-8, except `localPath`, which is the file's name as the
// file system has it.
struct FtpUpload {
  std::string server;  // "host" or "host:port"; without a port, 21
  std::string username;
  std::string password;
  std::string localPath;
  std::string remoteName;  // relative to the login folder; a leading "/" starts at the server's root
  // The certificates that a TLS server's certificate must chain to; empty
  // for the system's own.
  std::string caFile;
};

// Limits that keep a silent, dead or crawling server from holding a publish
// forever.
struct UploadLimits {
  std::chrono::milliseconds connect{15000};
  // Long enough for servers that answer a refused login only after a delay.
  std::chrono::seconds response{20};
  // A transfer that moves less than a byte a second for this long is given up.
  std::chrono::seconds stall{30};
  // The whole transfer, from connecting to the rename, ends by its deadline:
  // `deadlineBase` and one second more for every `minimumRate` bytes.
  std::chrono::milliseconds deadlineBase{60000};
  std::uint64_t minimumRate = 64 * 1024;
  // The removal of an unfinished upload after a failure.
  std::chrono::milliseconds cleanup{5000};
  // The pause after a transfer attempt, before the connection is closed.
  std::chrono::milliseconds pauseAfterTransfer{1000};
};

// The deadline of a transfer of `bytes` under `limits`.
std::chrono::milliseconds TransferDeadline(const UploadLimits& limits, std::uint64_t bytes);

// Logs in with the user name and password (passed to libcurl as options,
// never inside the address), over TLS whenever the server offers it (AUTH
// TLS, its certificate verified; a certificate that does not verify ends the
// publish before the login), and stores the file in passive mode and ASCII
// type under a temporary name in the remote folder. Only a complete upload is
// renamed over the remote name; after a failure the temporary file is
// removed where the server still answers. The file is read whole first: its
// CR LF line ends go out as the plain line ends of an ASCII transfer, so the
// server stores the file with its own line ends instead of a stray CR on
// every line. Writes the diagnostic lines of the upload to `log`; the
// password appears in none of them. With `control`, another thread can
// follow and cancel the upload.
TransferResult UploadFileByFtp(const FtpUpload& upload, const UploadLimits& limits = {},
                               TransferControl* control = nullptr, std::ostream& log = Diag());

// The upload with the default limits: 0 when the file was transferred, 1 on
// any failure.
int send(const std::string& server, const std::string& username, const std::string& password,
         const std::string& localPath, const std::string& remoteName);
