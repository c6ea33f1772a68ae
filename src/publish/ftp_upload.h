// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads one file to an FTP server: the transfer behind Publish by FTP.
#pragma once

#include <ostream>
#include <string>

#include "page/diagnostics.h"
#include "publish/ftp_server_trust.h"
#include "publish/secret_text.h"
#include "publish/transfer_result.h"
#include "publish/upload_limits.h"

class TransferControl;

// Strings are UTF-8, except `localPath`, which is the file's name as the
// file system has it.
struct FtpUpload {
  std::string server;  // "host" or "host:port"; without a port, 21
  std::string username;
  SecretText password;
  std::string localPath;
  std::string remoteName;  // relative to the login folder; a leading "/" starts at the server's root
  // The certificates that a TLS server's certificate must chain to; empty
  // for the system's own.
  std::string caFile;
  // What the user decided about the server before: by default TLS is
  // required, with a certificate that verifies.
  FtpServerTrust trust{};
};

// Logs in with the user name and password (passed to libcurl as options,
// never inside the address) over TLS (AUTH TLS), and stores the file in
// passive mode and binary type under a temporary name in the remote folder,
// byte for byte as it was saved. The login goes in clear only to a server
// that offers no TLS, has never offered it, and that `upload.trust` allows;
// otherwise a server without TLS ends the publish before the login
// (kTlsNotOffered, or kTlsWithdrawn from one that offered it before). The
// certificate must verify, or be the one whose key `upload.trust` names; a
// certificate refused ends the publish before the login too
// (kCertificateRefused, kCertificateChanged), and the result carries it,
// read again without trust on a connection that sends no login, with the
// reason it was refused. Only a complete upload is renamed over the remote
// name; after a failure the temporary file is removed where the server still
// answers. Writes the diagnostic lines of the upload to `log`; the password
// appears in none of them. With `control`, another thread can follow and
// cancel the upload.
TransferResult UploadFileByFtp(const FtpUpload& upload, const UploadLimits& limits = {},
                               TransferControl* control = nullptr, std::ostream& log = Diag());

// The upload with the default limits: 0 when the file was transferred, 1 on
// any failure. No one can be asked here, so TLS is required, with a
// certificate that verifies.
int send(const std::string& server, const std::string& username, const std::string& password,
         const std::string& localPath, const std::string& remoteName);
