// SPDX-License-Identifier: GPL-3.0-or-later
// How a publish ended, in terms the user can be told.
#pragma once

#include <string>

#include "publish/server_certificate.h"

// Why a transfer failed; kNone when it did not.
enum class TransferFailure {
  kNone,
  kBadServer,            // the server setting is no host name or address
  kBadRemoteName,        // the remote name cannot be sent as it stands
  kNoFolder,             // no folder was chosen to publish into
  kLocalFileUnreadable,  // the saved page file could not be read
  kUnknownHost,
  kCouldNotConnect,
  kNoAnswer,  // the server stopped answering before the transfer
  kTooSlow,   // the transfer did not finish within its deadline
  kLoginRefused,
  kFolderMissing,
  kStoreRefused,
  kRenameRefused,         // the complete upload could not be put in the page's place
  kOnlyTheTemporaryName,  // the old page was deleted, and the new one kept its temporary name
  kConnectionLost,
  kCertificateRefused,  // the server's TLS certificate did not verify
  kCertificateChanged,  // it is not the one the user trusted for the server
  kTlsNotOffered,       // FTP: the server refused AUTH TLS, and the login may not go in clear
  kTlsWithdrawn,        // FTP: the same from a server that has offered TLS before
  kTlsFailed,
  kHostKeyUnknown,  // SFTP: the server's host key is not in known_hosts
  kHostKeyChanged,  // SFTP: it differs from the key kept there
  kWriteFailed,     // local folder: the file could not be written
  kNotAvailable,    // the method is listed but not built
  kCancelled,
  kOther,
};

struct TransferResult {
  int code = 1;  // 0 the file was transferred, 1 any failure
  TransferFailure failure = TransferFailure::kOther;
  bool loggedIn = false;    // the server accepted the user name and password
  bool encrypted = false;   // the login and the page went over TLS or SSH
  bool tlsOffered = false;  // FTP: the server accepted AUTH TLS
  int curlCode = 0;         // libcurl's result code; 0 where libcurl was not used
  long replyCode = 0;       // the FTP server's last reply code, 0 when none came
  std::string errorText;    // libcurl's or the system's description ("No error" on success)
  // The server's own words where it refused something ("550 No such folder"),
  // without the password; empty otherwise.
  std::string serverReply;
  // The temporary file of the upload that could not be removed after a
  // failure; empty when none was left.
  std::string leftBehind;
  // FTP: the certificate that was refused, with the reason, where it was
  // the certificate's fault (kCertificateRefused, kCertificateChanged); its
  // fingerprint is empty when the certificate could not be read.
  ServerCertificate certificate;
};
