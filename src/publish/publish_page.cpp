// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/publish_page.h"

#include "publish/publish_settings.h"

std::string PublishRemoteName(const std::string& remoteFolder, const std::string& shortFilename) {
  return remoteFolder + shortFilename;
}

PublishOutcome PublishPageFile(const std::string& localPath, const std::string& shortFilename,
                               const PublishSettings& settings, FtpUploadResult* details) {
  if (localPath.empty()) return PublishOutcome::kNotSaved;
  const FtpUploadResult result =
      UploadFileByFtp({settings.server, settings.username, settings.password, localPath,
                       PublishRemoteName(settings.remote, shortFilename)});
  if (details != nullptr) *details = result;
  return result.code == 0 ? PublishOutcome::kSent : PublishOutcome::kFailed;
}

PublishNotice NoticeForPublish(PublishOutcome outcome) {
  switch (outcome) {
    case PublishOutcome::kNotSaved: return {true, "To publish this Page, do Save As first", "Page not sent"};
    case PublishOutcome::kSent: return {false, "FTP Finished OK", nullptr};
    case PublishOutcome::kFailed: break;
  }
  return {true, "Publish failed", "Page not sent"};
}
