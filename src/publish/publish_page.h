// SPDX-License-Identifier: GPL-3.0-or-later
// Publish: what is sent, where, and what the user is told afterwards.
#pragma once

#include <ostream>
#include <string>

#include "page/diagnostics.h"
#include "publish/ftp_upload.h"
#include "publish/publish_settings.h"
#include "publish/transfer_result.h"

class TransferControl;

enum class PublishOutcome {
  kNotSaved,  // the carousel has no file yet: nothing was sent
  kSent,
  kFailed,
  kCancelled,  // stopped by the user; the page on the server is as it was
};

// The remote name: the file name in the remote folder, whether the folder was
// typed with its trailing "/" or without; an empty folder is the login folder.
std::string PublishRemoteName(const std::string& remoteFolder, const std::string& shortFilename);

// One publish of the page file as last saved.
struct PublishJob {
  std::string localPath;      // the full path; empty when the carousel was never saved
  std::string shortFilename;  // its name without the folder
  PublishSettings settings;
  UploadLimits limits;
  // FTP: the certificates that the server's certificate must chain to;
  // empty for the system's own.
  std::string caFile;
  // FTP: what the user decided about the server before, and what it showed.
  FtpServerTrust trust{};
};

// Sends the page file by the settings' method. An empty `localPath` means
// the carousel was never saved: nothing is sent. `details`, when given,
// receives the transfer's result; `control` lets another thread follow and
// cancel it.
PublishOutcome PublishPageFile(const PublishJob& job, TransferResult* details = nullptr,
                               TransferControl* control = nullptr, std::ostream& log = Diag());

// What the window shows for an outcome: a message box with the message and
// caption, or the message alone in the status bar. The texts are untranslated
// UTF-8, built from the window's fixed phrases and the server's own words.
struct PublishNotice {
  bool messageBox = false;
  std::string message;
  std::string caption;  // empty for the status bar
};
PublishNotice NoticeForPublish(PublishOutcome outcome, PublishMethod method, const TransferResult& details);

// Why a publish failed, as one sentence for the user.
const char* FailureSentence(TransferFailure failure);
