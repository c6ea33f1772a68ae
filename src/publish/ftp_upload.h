// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads one file to an FTP server: the transfer behind Publish.
#pragma once

#include <chrono>
#include <string>

// Strings are UTF-8, except `localPath`, which is the file's name as the
// file system has it.
struct FtpUpload {
  std::string server;  // "host" or "host:port"; without a port, 21
  std::string username;
  std::string password;
  std::string localPath;
  std::string remoteName;  // relative to the login folder; a leading "/" starts at the server's root
};

// Limits that keep a silent or dead server from holding the editor forever.
struct FtpUploadLimits {
  std::chrono::milliseconds connect{15000};
  // Long enough for servers that answer a refused login only after a delay.
  std::chrono::seconds response{20};
  // A transfer that moves less than a byte a second for this long is given up.
  std::chrono::seconds stall{30};
  // The pause after a transfer attempt, before the connection is closed.
  std::chrono::milliseconds pauseAfterTransfer{1000};
};

struct FtpUploadResult {
  int code = 1;           // 0 the file was transferred, 1 any failure
  bool loggedIn = false;  // the server accepted the user name and password
  int curlCode = 0;       // libcurl's result code
  long replyCode = 0;     // the server's last reply code, 0 when none came
  std::string errorText;  // libcurl's description of the failure ("No error" on success)
};

// Logs in with the user name and password (passed to libcurl as options,
// never inside the address), stores the file in passive mode and ASCII type
// under the remote name, replacing a file of that name, and closes. The file
// is read whole first: its CR LF line ends go out as the plain line ends of
// an ASCII transfer, so the server stores the file with its own line ends
// instead of a stray CR on every line. Writes the diagnostic lines of the
// upload; the password appears in none of them.
FtpUploadResult UploadFileByFtp(const FtpUpload& upload, const FtpUploadLimits& limits = {});

// The upload with the default limits: 0 when the file was transferred, 1 on
// any failure.
int send(const std::string& server, const std::string& username, const std::string& password,
         const std::string& localPath, const std::string& remoteName);
