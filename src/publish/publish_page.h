// SPDX-License-Identifier: GPL-3.0-or-later
// Publish: what is sent, and what the user is told afterwards.
#pragma once

#include <string>

#include "publish/ftp_upload.h"

struct PublishSettings;

enum class PublishOutcome {
  kNotSaved,  // the carousel has no file yet: nothing was sent
  kSent,
  kFailed,
};

// The remote name: the remote folder followed directly by the file name, so a
// folder is given with its trailing "/".
std::string PublishRemoteName(const std::string& remoteFolder, const std::string& shortFilename);

// Uploads the page file as last saved (`localPath`, the full path, and
// `shortFilename`, its name without the folder) with the settings. An empty
// `localPath` means the carousel was never saved: no connection is made.
// `details`, when given, receives the upload's result.
PublishOutcome PublishPageFile(const std::string& localPath, const std::string& shortFilename,
                               const PublishSettings& settings, FtpUploadResult* details = nullptr);

// What the window shows for an outcome: a message box with the message and
// caption, or the message alone in the status bar. The texts are untranslated
// UTF-8; the window passes them through its translation lookup.
struct PublishNotice {
  bool messageBox;
  const char* message;
  const char* caption;  // nullptr for the status bar
};
PublishNotice NoticeForPublish(PublishOutcome outcome);
