// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads one file to an SSH server by SFTP: the transfer behind Publish by SFTP.
#pragma once

#include <ostream>
#include <string>

#include "page/diagnostics.h"
#include "publish/secret_text.h"
#include "publish/transfer_result.h"
#include "publish/upload_limits.h"

class TransferControl;

struct SftpUpload {
  std::string server;  // "host" or "host:port"; without a port, 22
  std::string username;
  // The login password, and the passphrase of the private key if it has one.
  SecretText password;
  std::string localPath;
  std::string remoteName;  // relative to the login folder; a leading "/" starts at the server's root
  // The server's host key must be in this file, as ssh keeps it; empty for
  // $HOME/.ssh/known_hosts.
  std::string knownHostsFile;
  // The key to log in with; empty for the first of $HOME/.ssh/id_ed25519,
  // id_ecdsa and id_rsa that exists.
  std::string privateKeyFile;
};

// Logs in with the private key or the password, only once the server's
// host key is found in the known hosts (an unknown or changed key ends the
// publish before anything is sent), uploads the file unchanged under a
// temporary name in the remote folder, and puts it in the page's place only
// when it arrived whole; after a failure the temporary file is removed where
// the server still answers. Diagnostic lines go to `log`, never the password.
TransferResult UploadFileBySftp(const SftpUpload& upload, const UploadLimits& limits = {},
                                TransferControl* control = nullptr, std::ostream& log = Diag());
