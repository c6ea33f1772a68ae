// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/ftp_upload.h"

#include <curl/curl.h>

#include <cstring>
#include <initializer_list>
#include <thread>

#include "publish/ftp_certificate_probe.h"
#include "publish/remote_address.h"
#include "publish/transfer_control.h"
#include "publish/upload_support.h"

namespace {

// What the server's replies told about the session. libcurl hands every
// reply line to the header function, those of a TLS session decrypted.
struct ReplyWatch {
  SecretText password;                 // kept out of the stored reply
  TransferControl* control = nullptr;  // told when the server confirms the upload
  bool loggedIn = false;               // 230 or 232: the login was accepted
  bool tlsOffered = false;             // 234: AUTH TLS was accepted, so TLS protects the login
  bool started = false;                // 125 or 150: the data connection for the upload is open
  bool renameStarted = false;          // 350: RNFR was accepted
  // The last reply where it was a refusal (4xx or 5xx); a later reply that
  // is not one clears it, as the session went on past that refusal (an
  // EPSV refused and a PASV taken instead) and it explains nothing later.
  std::string refusal{};
};

bool IsReply(const char* line, std::size_t length, const char* code) {
  return length >= 4 && std::memcmp(line, code, 3) == 0 && (line[3] == ' ' || line[3] == '-');
}

std::size_t WatchReply(char* line, std::size_t size, std::size_t count, void* data) {
  const std::size_t length = size * count;
  auto& watch = *static_cast<ReplyWatch*>(data);
  if (IsReply(line, length, "230") || IsReply(line, length, "232")) watch.loggedIn = true;
  if (IsReply(line, length, "234")) watch.tlsOffered = true;
  if (IsReply(line, length, "125") || IsReply(line, length, "150")) watch.started = true;
  // The server's word that it has the whole upload.
  if (watch.started && IsReply(line, length, "226") && watch.control != nullptr) watch.control->SetStored();
  if (IsReply(line, length, "350")) watch.renameStarted = true;
  if (length >= 4 && (line[0] == '4' || line[0] == '5')) {
    std::string reply(line, length);
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
    watch.refusal = WithoutSecret(reply, watch.password.View());
  } else if (length >= 4 && line[0] >= '1' && line[0] <= '3') {
    watch.refusal.clear();
  }
  return length;
}

// Stands for the platform's last error code of other FTP clients.
void WriteOutcomeLine(std::ostream& log, const TransferResult& result) {
  log << "y=" << result.curlCode << " " << result.errorText << " (reply " << result.replyCode << ")\n";
}

// TLS is required: libcurl ends the session with CURLE_USE_SSL_FAILED,
// before the login, when the server refuses AUTH TLS. Only a server that the
// user allowed it for, and that has never offered TLS, gets the login in
// clear. A key that the user trusted for the server takes the place of the
// certificate's check against the authorities and of the name check; the
// pin is checked before the login too. `pin` must live as long as `curl`.
void SetTlsOptions(CURL* curl, const FtpUpload& upload, const std::string& pin) {
  const FtpServerTrust& trust = upload.trust;
  const bool plainAllowed = trust.plainAllowed && !trust.offeredTls && trust.trustedKey.empty();
  Libcurl().easy_setopt(curl, CURLOPT_USE_SSL,
                        static_cast<long>(plainAllowed ? CURLUSESSL_TRY : CURLUSESSL_ALL));
  Libcurl().easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
  if (!pin.empty()) {
    Libcurl().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    Libcurl().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    Libcurl().easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, pin.c_str());
    return;
  }
  Libcurl().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  Libcurl().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!upload.caFile.empty()) Libcurl().easy_setopt(curl, CURLOPT_CAINFO, upload.caFile.c_str());
}

void SetConnectionOptions(CURL* curl, const FtpUpload& upload, const std::string& pin,
                          const UploadLimits& limits) {
  Libcurl().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  Libcurl().easy_setopt(curl, CURLOPT_USERNAME, upload.username.c_str());
  // libcurl copies the password into its own heap and frees that copy, not
  // wiped, with the handle at the end of this upload: that much cannot be helped.
  Libcurl().easy_setopt(curl, CURLOPT_PASSWORD, upload.password.c_str());
  SetTlsOptions(curl, upload, pin);
  // Passive mode is libcurl's default (EPSV, then PASV).
  Libcurl().easy_setopt(curl, CURLOPT_FTPPORT, nullptr);
  SetCommonOptions(curl, limits);
}

// Fills in why the session ended before the login where TLS was the cause:
// a server that refused AUTH TLS, or a certificate that was refused, which
// is read again without trust for the user to see.
void ExplainTlsRefusal(CURL* curl, const FtpUpload& upload, const ServerAddress& server, bool pinned,
                       const UploadLimits& limits, TransferControl* control, TransferResult& result,
                       std::ostream& log) {
  const auto code = static_cast<CURLcode>(result.curlCode);
  if (code == CURLE_USE_SSL_FAILED) {
    const bool offeredBefore = upload.trust.offeredTls || pinned;
    result.failure = offeredBefore ? TransferFailure::kTlsWithdrawn : TransferFailure::kTlsNotOffered;
    log << (offeredBefore ? "[send] the server offered TLS before and does not now: the login was not sent\n"
                          : "[send] the server offers no TLS: the login was not sent\n");
    return;
  }
  if (code != CURLE_PEER_FAILED_VERIFICATION && code != CURLE_SSL_PINNEDPUBKEYNOTMATCH) return;
  long verifyResult = 0;
  Libcurl().easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
  result.failure = pinned ? TransferFailure::kCertificateChanged : TransferFailure::kCertificateRefused;
  log << "[send] the server's certificate was refused, so the login was not sent; reading it again\n";
  result.certificate = ReadFtpServerCertificate(server, limits, control);
  result.certificate.problem = pinned ? "It is not the certificate that was trusted for this server."
                                      : CertificateProblem(verifyResult, result.errorText);
}

// Runs `commands` in the folder of `remoteName`.
bool RunInFolder(CURL* curl, const ServerAddress& server, const std::string& remoteName,
                 std::initializer_list<std::string> commands, const UploadLimits& limits) {
  return RunCommandsAt(curl, FtpFolderAddress(server, remoteName), commands, limits);
}

}  // namespace

TransferResult UploadFileByFtp(const FtpUpload& upload, const UploadLimits& limits, TransferControl* control,
                               std::ostream& log) {
  if (!LibcurlReady()) return CurlStartFailure(log);
  log << "Connecting with ftp=" << upload.server << " user=" << upload.username << "\n";

  ServerAddress server;
  std::string bytes;
  TransferResult failure;
  if (!PrepareUpload(upload.server, kDefaultFtpPort, upload.remoteName, upload.localPath, server, bytes,
                     failure)) {
    WriteOutcomeLine(log, failure);
    log << (failure.failure == TransferFailure::kBadServer ? "[send] InternetConnect Failed\n"
                                                           : "[send] FtpPutFile Failed\n");
    return failure;
  }

  UploadSource source{bytes, control};
  if (control != nullptr) control->SetProgress(0, bytes.size());
  const std::string temporaryName = TemporaryRemoteName(upload.remoteName);
  const std::string address = FtpAddress(server, temporaryName);
  const std::string fileName = RemoteFileName(upload.remoteName);
  // After the upload, in the remote folder: the complete file takes the
  // page's name in one step.
  const SlistPtr rename = Commands({"RNFR " + RemoteFileName(temporaryName), "RNTO " + fileName});
  // A trusted key that a hand-edited configuration spoilt leaves the
  // certificate to be verified.
  const std::string pin = PinnedKeyOption(upload.trust.trustedKey);
  char errorBuffer[CURL_ERROR_SIZE] = {};
  ReplyWatch watch{upload.password, control};
  // Last, so that it goes first: libcurl may use the callbacks' data until then.
  CurlPtr curl(Libcurl().easy_init());
  if (!curl) return CurlStartFailure(log);
  SetConnectionOptions(curl.get(), upload, pin, limits);
  Libcurl().easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
  Libcurl().easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
  // Binary type: the server stores the bytes as they were saved, whatever
  // its own line ends.
  Libcurl().easy_setopt(curl.get(), CURLOPT_TRANSFERTEXT, 0L);
  Libcurl().easy_setopt(curl.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
  Libcurl().easy_setopt(curl.get(), CURLOPT_POSTQUOTE, rename.get());
  Libcurl().easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS,
                        static_cast<long>(TransferDeadline(limits, bytes.size()).count()));
  Libcurl().easy_setopt(curl.get(), CURLOPT_READFUNCTION, &ReadUploadBytes);
  Libcurl().easy_setopt(curl.get(), CURLOPT_READDATA, &source);
  Libcurl().easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, &WatchReply);
  Libcurl().easy_setopt(curl.get(), CURLOPT_HEADERDATA, &watch);
  Libcurl().easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorBuffer);

  const CURLcode code = PerformTransfer(curl.get(), control);
  TransferResult result;
  result.curlCode = code;
  Libcurl().easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &result.replyCode);
  result.loggedIn = watch.loggedIn || code == CURLE_OK;
  result.tlsOffered = watch.tlsOffered;
  result.encrypted = watch.tlsOffered;
  const bool started = watch.started || source.offset > 0;
  result.failure = FailureOfCurlCode(code, started);
  if (code != CURLE_OK) result.serverReply = watch.refusal;
  result.errorText = WithoutSecret(errorBuffer[0] != '\0' ? errorBuffer : Libcurl().easy_strerror(code),
                                   upload.password.View());
  WriteOutcomeLine(log, result);
  ExplainTlsRefusal(curl.get(), upload, server, !pin.empty(), limits, control, result, log);
  if (!result.loggedIn) {
    log << "[send] InternetConnect Failed\n";
    return result;
  }

  bool replaced = code == CURLE_OK;
  bool keepTemporaryFile = false;
  if (code == CURLE_QUOTE_ERROR && watch.renameStarted) {
    // The server took the upload's name but refused the page's: servers such
    // as IIS and FileZilla Server never rename over an existing file. The old
    // page goes first; only then does the complete new one take its name.
    if (RunInFolder(curl.get(), server, upload.remoteName, {"DELE " + fileName}, limits)) {
      replaced = RunInFolder(curl.get(), server, upload.remoteName,
                             {"RNFR " + RemoteFileName(temporaryName), "RNTO " + fileName}, limits);
      log << (replaced ? "[send] the old page was deleted, then replaced\n"
                       : "[send] the old page was deleted, but the new one kept its temporary name\n");
      if (!replaced) {
        result.failure = TransferFailure::kOnlyTheTemporaryName;
        result.leftBehind = temporaryName;
        keepTemporaryFile = true;
      }
    }
  }
  if (!replaced && started && !keepTemporaryFile &&
      !RemoveUnfinishedUpload(curl.get(), FtpFolderAddress(server, temporaryName),
                              "DELE " + RemoteFileName(temporaryName), temporaryName, limits, log)) {
    result.leftBehind = temporaryName;
  }
  if (control != nullptr) {
    control->Pause(limits.pauseAfterTransfer);
  } else {
    std::this_thread::sleep_for(limits.pauseAfterTransfer);
  }
  if (!replaced) {
    log << "[send] FtpPutFile Failed\n";
    return result;
  }
  result.code = 0;
  result.failure = TransferFailure::kNone;
  result.serverReply.clear();
  return result;
}

int send(const std::string& server, const std::string& username, const std::string& password,
         const std::string& localPath, const std::string& remoteName) {
  return UploadFileByFtp({server, username, password, localPath, remoteName, ""}).code;
}
