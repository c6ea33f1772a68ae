// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/sftp_upload.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "publish/remote_address.h"
#include "publish/transfer_control.h"
#include "publish/upload_support.h"

namespace {

// Uploads one file over SFTP in a single libcurl transfer. The host key check comes first and its
// verdict is kept for naming the failure later; then the login, the upload to a temporary name,
// and the remove and rename that put it in the page's place. When the transfer fails after file
// bytes were requested, the same handle is used again to remove the temporary file. Each return
// path writes its diagnostic lines to the log.
std::string HomeFile(const char* name) {
  const char* home = std::getenv("HOME");
  // With HOME unset or empty the result is empty, so that no path such as "/.ssh/id_rsa" is tried
  // at the root.
  return home != nullptr && *home != '\0' ? std::string(home) + "/.ssh/" + name : std::string();
}

std::string DefaultPrivateKey() {
  // Ed25519 and ECDSA keys first: servers of today refuse the SHA-1
  // signatures that libssh2 makes with RSA keys.
  for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
    const std::string path = HomeFile(name);
    // The first readable key wins and the others are not tried: with id_ecdsa and id_rsa present,
    // id_ecdsa is returned.
    if (!path.empty() && ::access(path.c_str(), R_OK) == 0) return path;
  }
  return "";
}

// What CheckHostKey saw, kept because libcurl reports an unknown key and a changed key with the
// same error code. `checked` stays false when the connection ended before the callback ran, and
// then `match` means nothing.
struct HostKeyCheck {
  bool checked = false;
  curl_khmatch match = CURLKHMATCH_MISSING;
};

// Only a host key found in the known hosts is accepted; the file is never
// changed here.
int CheckHostKey(CURL*, const curl_khkey*, const curl_khkey*, curl_khmatch match, void* data) {
  auto& check = *static_cast<HostKeyCheck*>(data);
  check.checked = true;
  check.match = match;
  // Rejecting makes libcurl end the connection before the login, so neither the password nor the
  // file is sent to a host that is not known.
  return match == CURLKHMATCH_OK ? CURLKHSTAT_FINE : CURLKHSTAT_REJECT;
}

void WriteOutcomeLine(std::ostream& log, const TransferResult& result) {
  log << "y=" << result.curlCode << " " << result.errorText << "\n";
}

// The folder of a remote name, where the commands about it run.
std::string SftpFolderAddress(const ServerAddress& server, const std::string& remoteName) {
  const std::size_t slash = remoteName.rfind('/');
  // The slash is kept: "site/index.html" gives "site/", and "/index.html" gives "/", the server's
  // root. A name without a folder gives an empty string, the login folder.
  return SftpAddress(server, slash == std::string::npos ? std::string() : remoteName.substr(0, slash + 1));
}

}  // namespace

TransferResult UploadFileBySftp(const SftpUpload& upload, const UploadLimits& limits,
                                TransferControl* control, std::ostream& log) {
  if (!LibcurlReady()) return CurlStartFailure(log);
  log << "Connecting with sftp=" << upload.server << " user=" << upload.username << "\n";

  ServerAddress server;
  std::string bytes;
  TransferResult failure;
  // Bad settings or an unreadable file end here, before any connection is made.
  if (!PrepareUpload(upload.server, kDefaultSftpPort, upload.remoteName, upload.localPath, server, bytes,
                     failure)) {
    WriteOutcomeLine(log, failure);
    return failure;
  }

  UploadSource source{bytes, control};
  if (control != nullptr) control->SetProgress(0, bytes.size());
  const std::string temporaryName = TemporaryRemoteName(upload.remoteName);
  // The transfer is addressed to the temporary name; the page's own name appears only in the
  // commands that follow the upload.
  const std::string address = SftpAddress(server, temporaryName);
  const std::string knownHosts =
      upload.knownHostsFile.empty() ? HomeFile("known_hosts") : upload.knownHostsFile;
  const std::string privateKey = upload.privateKeyFile.empty() ? DefaultPrivateKey() : upload.privateKeyFile;
  // The SFTP servers of OpenSSH refuse to rename over an existing file: the
  // old page goes just before the complete new one takes its name ("*" lets
  // the first command fail when there is no old page).
  const SlistPtr rename =
      Commands({"*rm " + SftpCommandPath(upload.remoteName),
                "rename " + SftpCommandPath(temporaryName) + " " + SftpCommandPath(upload.remoteName)});
  HostKeyCheck hostKey;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // Last, so that it goes first: libcurl may use the callbacks' data until then.
  CurlPtr curl(Libcurl().easy_init());
  if (!curl) return CurlStartFailure(log);
  CURL* handle = curl.get();
  Libcurl().easy_setopt(handle, CURLOPT_URL, address.c_str());
  Libcurl().easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "sftp");
  Libcurl().easy_setopt(handle, CURLOPT_USERNAME, upload.username.c_str());
  Libcurl().easy_setopt(handle, CURLOPT_PASSWORD, upload.password.c_str());
  Libcurl().easy_setopt(handle, CURLOPT_SSH_AUTH_TYPES,
                        static_cast<long>(CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_AGENT |
                                          CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
  if (!privateKey.empty()) {
    Libcurl().easy_setopt(handle, CURLOPT_SSH_PRIVATE_KEYFILE, privateKey.c_str());
    // Empty: libssh2 takes the public key from the private one.
    Libcurl().easy_setopt(handle, CURLOPT_SSH_PUBLIC_KEYFILE, "");
    // The one password setting serves as the key's passphrase here and as the login password
    // above.
    Libcurl().easy_setopt(handle, CURLOPT_KEYPASSWD, upload.password.c_str());
  }
  Libcurl().easy_setopt(handle, CURLOPT_SSH_KNOWNHOSTS, knownHosts.c_str());
  Libcurl().easy_setopt(handle, CURLOPT_SSH_KEYFUNCTION, &CheckHostKey);
  Libcurl().easy_setopt(handle, CURLOPT_SSH_KEYDATA, &hostKey);
  SetCommonOptions(handle, limits);
  Libcurl().easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                        static_cast<long>(TransferDeadline(limits, bytes.size()).count()));
  Libcurl().easy_setopt(handle, CURLOPT_UPLOAD, 1L);
  Libcurl().easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
  // These commands run on the server after the file's data has been sent, so a transfer that
  // breaks off leaves the old page in place.
  Libcurl().easy_setopt(handle, CURLOPT_POSTQUOTE, rename.get());
  Libcurl().easy_setopt(handle, CURLOPT_READFUNCTION, &ReadUploadBytes);
  Libcurl().easy_setopt(handle, CURLOPT_READDATA, &source);
  Libcurl().easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);

  const CURLcode code = PerformTransfer(handle, control);
  TransferResult result;
  result.curlCode = code;
  result.failure = FailureOfCurlCode(code, source.asked);
  // Without `checked`, a verification failure that never reached the callback would be reported as
  // an unknown host key.
  if (code == CURLE_PEER_FAILED_VERIFICATION && hostKey.checked) {
    result.failure = hostKey.match == CURLKHMATCH_MISMATCH ? TransferFailure::kHostKeyChanged
                                                           : TransferFailure::kHostKeyUnknown;
  }
  // libcurl does not say whether the login succeeded, so it is inferred: file bytes are requested,
  // and a folder or store refusal arises, only after it.
  result.loggedIn = code == CURLE_OK || source.asked || result.failure == TransferFailure::kFolderMissing ||
                    result.failure == TransferFailure::kStoreRefused;
  // SSH encrypts the connection before the login, so being logged in implies encryption.
  result.encrypted = result.loggedIn;
  // libcurl may leave the buffer empty, and then the general text of the code stands in; either
  // way the password is taken out before the text reaches the log or the result.
  result.errorText = WithoutSecret(errorBuffer[0] != '\0' ? errorBuffer : Libcurl().easy_strerror(code),
                                   upload.password.View());
  if (code != CURLE_OK && result.loggedIn) result.serverReply = result.errorText;
  WriteOutcomeLine(log, result);

  // If no bytes were requested, there is no upload to remove. Otherwise the name is reported as
  // left behind only when the removal fails.
  if (code != CURLE_OK && source.asked &&
      !RemoveUnfinishedUpload(handle, SftpFolderAddress(server, temporaryName),
                              "rm " + SftpCommandPath(temporaryName), temporaryName, limits, log)) {
    result.leftBehind = temporaryName;
  }
  if (code != CURLE_OK) {
    log << "[send] SFTP upload failed\n";
    return result;
  }
  result.code = 0;
  return result;
}
