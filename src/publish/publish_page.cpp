// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/publish_page.h"

#include "publish/local_folder_publish.h"
#include "publish/sftp_upload.h"

// Carries one publish from the job to the words shown to the user. PublishPageFile refuses a page
// that was never saved, hands the others to the FTP, SFTP or local folder transfer, and reduces
// the result to an outcome. NoticeForPublish later takes that outcome together with the same
// result and builds the text, with FailureSentence giving the reason. Folder and name are joined
// with exactly one added "/" where needed: "out" and "out/" with "a.htm" both give "out/a.htm",
// and an empty folder gives "a.htm".
std::string PublishRemoteName(const std::string& remoteFolder, const std::string& shortFilename) {
  if (remoteFolder.empty() || remoteFolder.back() == '/') return remoteFolder + shortFilename;
  return remoteFolder + "/" + shortFilename;
}

namespace {

// Gives a method without a transfer the same kind of result as a failed one, so that callers need
// no separate path. No code is set here: PublishPageFile reports a failure only because a fresh
// result's code is not zero.
TransferResult NotAvailable(PublishMethod method, std::ostream& log) {
  TransferResult result;
  result.failure = TransferFailure::kNotAvailable;
  result.errorText = std::string(MethodInfo(method).label) + " is not available";
  log << "[PublishPageFile] " << result.errorText << "\n";
  return result;
}

// Chooses the transfer by the method in the settings. The control, possibly null, and the log are
// passed through unchanged.
TransferResult Send(const PublishJob& job, TransferControl* control, std::ostream& log) {
  const PublishSettings& s = job.settings;
  const std::string remoteName = PublishRemoteName(s.remote, job.shortFilename);
  switch (s.method) {
    case PublishMethod::kFtp:
      // The CA file and the trust are taken from the job itself, not from its settings, so whoever
      // builds the job must fill them in there.
      return UploadFileByFtp(
          {s.server, s.username, s.password, job.localPath, remoteName, job.caFile, job.trust}, job.limits,
          control, log);
    case PublishMethod::kSftp:
      return UploadFileBySftp({s.server, s.username, s.password, job.localPath, remoteName, "", ""},
                              job.limits, control, log);
    case PublishMethod::kLocalFolder:
      // Folder and file name go separately, not as remoteName: PublishIntoFolder checks each of
      // them, joins them itself, and needs the folder alone to flush it after the rename.
      return PublishIntoFolder(job.localPath, s.remote, job.shortFilename, control, log);
    default: return NotAvailable(s.method, log);
  }
}

// Only FTP can succeed unencrypted, so only there does the message depend on the result and tell
// the user that the page went in clear.
std::string SuccessMessage(PublishMethod method, const TransferResult& details) {
  switch (method) {
    case PublishMethod::kFtp:
      return details.encrypted ? "FTP Finished OK"
                               : "FTP Finished OK, not encrypted: the server offers no TLS";
    case PublishMethod::kSftp: return "SFTP Finished OK";
    case PublishMethod::kLocalFolder: return "Local folder Finished OK";
    default: return "Finished OK";
  }
}

}  // namespace

PublishOutcome PublishPageFile(const PublishJob& job, TransferResult* details, TransferControl* control,
                               std::ostream& log) {
  // Returns before anything is sent; details then keeps whatever the caller had in it.
  if (job.localPath.empty()) return PublishOutcome::kNotSaved;
  const TransferResult result = Send(job, control, log);
  if (details != nullptr) *details = result;
  // The code alone decides success. The failure kind is looked at only afterwards, to tell a
  // cancel by the user from a real failure.
  if (result.code == 0) return PublishOutcome::kSent;
  return result.failure == TransferFailure::kCancelled ? PublishOutcome::kCancelled : PublishOutcome::kFailed;
}

// The switch has no default on purpose of checking: a compiler that warns about unhandled
// enumerators then points here when a failure kind is added. The returned texts are literals, so
// the pointer stays valid.
const char* FailureSentence(TransferFailure failure) {
  switch (failure) {
    case TransferFailure::kNone: return "";
    case TransferFailure::kBadServer:
      return "The server setting is not a host name or address with an optional \":port\".";
    case TransferFailure::kBadRemoteName:
      return "The page has no file name that can be sent, or the name holds a control character.";
    case TransferFailure::kNoFolder:
      return "No folder to publish into: choose one by its full path in Publish settings.";
    case TransferFailure::kLocalFileUnreadable: return "The saved page file could not be read.";
    case TransferFailure::kUnknownHost: return "The server's name is not known.";
    case TransferFailure::kCouldNotConnect:
      return "The server could not be reached: it refused the connection, or the network is down.";
    case TransferFailure::kNoAnswer: return "The server did not answer in time.";
    case TransferFailure::kTooSlow:
      return "The transfer did not finish in time. The page on the server is unchanged.";
    case TransferFailure::kLoginRefused: return "The server refused the user name or password.";
    case TransferFailure::kFolderMissing:
      return "The remote folder does not exist on the server, or may not be entered.";
    case TransferFailure::kStoreRefused: return "The server refused to store the page.";
    case TransferFailure::kRenameRefused:
      return "The server refused to put the uploaded page in place of the old one. The page on the server "
             "is unchanged.";
    case TransferFailure::kOnlyTheTemporaryName:
      return "The server let the old page be deleted, but refused to give the uploaded page its name.";
    case TransferFailure::kConnectionLost:
      return "The connection to the server was lost. The page on the server is unchanged.";
    case TransferFailure::kCertificateRefused:
      return "The server's certificate could not be verified, so the login was not sent to it.";
    case TransferFailure::kCertificateChanged:
      return "The server showed another certificate than the one trusted for it, so the login was not sent "
             "to it.";
    case TransferFailure::kTlsNotOffered:
      return "The server offers no encryption (TLS), so the login was not sent to it.";
    case TransferFailure::kTlsWithdrawn:
      return "The server offered encryption (TLS) before and does not now: something on the way may be "
             "removing it. The login was not sent to it.";
    case TransferFailure::kTlsFailed: return "The encrypted connection to the server could not be set up.";
    case TransferFailure::kHostKeyUnknown:
      return "The server's host key is not known on this computer. Connect to it once with ssh to check "
             "and keep its key, then publish again.";
    case TransferFailure::kHostKeyChanged:
      return "The server's host key differs from the one kept for it in known_hosts, so the login was not "
             "sent to it.";
    case TransferFailure::kWriteFailed: return "The page could not be written into the folder.";
    case TransferFailure::kNotAvailable: return "This way of publishing is not available in this version.";
    case TransferFailure::kCancelled: return "The publish was cancelled.";
    // Leaves the switch for the general sentence below, which also serves a value that matches no
    // enumerator.
    case TransferFailure::kOther: break;
  }
  return "The transfer failed.";
}

// Expects the details that belong to the same publish as the outcome. Sent and cancelled go to the
// status bar, with an empty caption; an unsaved page and a failure open a message box.
PublishNotice NoticeForPublish(PublishOutcome outcome, PublishMethod method, const TransferResult& details) {
  switch (outcome) {
    case PublishOutcome::kNotSaved: return {true, "To publish this Page, do Save As first", "Page not sent"};
    case PublishOutcome::kSent: return {false, SuccessMessage(method, details), ""};
    case PublishOutcome::kCancelled:
      return {false, "Publish cancelled: the page on the server is unchanged", ""};
    case PublishOutcome::kFailed: break;
  }
  // From here on the outcome is a failure, and the message grows in a fixed order: the reason, the
  // certificate's problem, advice, the server's or system's words, and last what was left on the
  // server.
  std::string message = "Publish failed\n\n";
  message += FailureSentence(details.failure);
  // Replaces the general sentence by one that names the method and the choices that work; it has
  // to be kept in step with the cases in Send.
  if (details.failure == TransferFailure::kNotAvailable) {
    message = std::string("Publish failed\n\nPublishing by ") + MethodInfo(method).label +
              " is not available in this version: choose FTP, SFTP or Local folder in Publish settings.";
  }
  if (!details.certificate.problem.empty()) message += " " + details.certificate.problem;
  if (details.failure == TransferFailure::kCertificateRefused) {
    message +=
        "\n\nA server whose certificate comes from a private authority can be named with that "
        "authority's certificate file in Publish settings (CA file).";
  } else if (details.failure == TransferFailure::kTlsWithdrawn) {
    message +=
        "\n\nIf the server's encryption was turned off on purpose, remove the server's group under "
        "[wxmiv/FTP/Servers] in the settings file ~/.wxMIV, then publish again.";
  }
  // The server's own reply takes precedence. The technical error text is added only without a
  // reply, and only for the three kinds whose sentence says too little alone: a failed folder
  // write, for instance, gains the system's reason, such as a full disk.
  if (!details.serverReply.empty()) {
    message += "\n\nThe server said: " + details.serverReply;
  } else if (details.failure == TransferFailure::kOther || details.failure == TransferFailure::kWriteFailed ||
             details.failure == TransferFailure::kTlsFailed) {
    message += "\n\n" + details.errorText;
  }
  // The same field means two things: for this failure the file left behind is the complete page,
  // which the user can still rename, while for the others it is a partial upload.
  if (details.failure == TransferFailure::kOnlyTheTemporaryName) {
    message += "\n\nThe complete new page is on the server as " + details.leftBehind + ".";
  } else if (!details.leftBehind.empty()) {
    message += "\n\nThe unfinished upload may be left on the server as " + details.leftBehind + ".";
  }
  return {true, message, "Page not sent"};
}
