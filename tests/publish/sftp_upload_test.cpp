// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads by SFTP to a real sshd on the loopback address.
#include "publish/sftp_upload.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "diag_capture.h"
#include "publish/publish_page.h"
#include "sftp_test_server.h"

namespace {

// Sent byte for byte: SFTP has no ASCII type.
const std::string kPageFile =
    "DE,Test page\r\nPN,10000\r\nOL,1,\x1b"
    "AHeadline \xa3"
    "1\r\n";

// Changes a single limit and leaves the rest at their defaults. Without the zero pause, a test
// would also wait after its transfer for the default time.
UploadLimits QuickLimits() {
  UploadLimits limits;
  limits.pauseAfterTransfer = std::chrono::milliseconds(0);
  return limits;
}

// Googletest builds a new fixture for each test, so no test sees another's server, folders or
// diagnostics. The members are constructed before SetUp runs, which is why SetUp can already ask
// the server whether it is available. The tests look at an upload from four sides: the
// TransferResult, the files in the served folder, the captured diagnostics and the server's log.
class SftpUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and googletest then leaves out the test body, so a machine
    // that cannot run the server reports skipped tests, not failed ones.
    if (!m_Server.Unavailable().empty()) GTEST_SKIP() << m_Server.Unavailable();
    // The folder starts out empty. The tests that compare FilesIn("pages") with a full list depend
    // on that.
    std::filesystem::create_directory(m_Server.ServedPath("pages"));
    m_LocalPath = m_Local.Write("P100.tti", kPageFile);
  }

  // The braces fill the fields by position, so the order here must follow the struct's. The tests
  // that need a bad key or known hosts file overwrite that one field afterwards. The password is a
  // text that is easy to find, so that a test can search the diagnostics for it.
  SftpUpload Upload(const std::string& remoteName) const {
    return {m_Server.Address(), m_Server.User(),       "not-a-Password",  m_LocalPath,
            remoteName,         m_Server.KnownHosts(), m_Server.UserKey()};
  }
  // Gives bare names, folders included, and does not look into subfolders. A folder that does not
  // exist makes directory_iterator throw, which fails the test.
  std::vector<std::string> FilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_Server.ServedPath(folder))) {
      names.push_back(entry.path().filename().string());
    }
    // The iterator's order is unspecified, so the names are sorted to make them comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  SftpTestServer m_Server;
  TempFolder m_Local;
  std::string m_LocalPath;
  DiagCapture m_Diag;
};

TEST_F(SftpUploadTest, StoresThePageAndReplacesTheOldOne) {
  // The old text differs from kPageFile, so reading the file back shows whether it was really
  // replaced.
  std::ofstream(m_Server.ServedPath("pages/P100.tti")) << "old page";
  // remoteName is what the upload is asked for, storedAs is where the file must turn up below the
  // served folder. The name with a space and double quotes must reach the server unchanged.
  const struct {
    std::string remoteName;
    std::string storedAs;
  } cases[] = {
      {"pages/P100.tti", "pages/P100.tti"},  // from the login folder, over an old page
      {"pages/P 101 \"x\".tti", "pages/P 101 \"x\".tti"},
      {m_Server.ServedPath("pages/P102.tti"), "pages/P102.tti"},  // from the server's root
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remoteName);
    const TransferResult result = UploadFileBySftp(Upload(c.remoteName), QuickLimits());
    // A failure prints both ends of the conversation: the client's diagnostics and the server's
    // log.
    EXPECT_EQ(result.code, 0) << result.errorText << "\n" << m_Diag.Text() << m_Server.Log();
    EXPECT_TRUE(result.encrypted);
    EXPECT_EQ(ReadWholeFile(m_Server.ServedPath(c.storedAs)), kPageFile);
  }
  // The full list also proves that no temporary file stayed beside the pages. The name with the
  // space comes first because a space sorts before the digit 1.
  EXPECT_EQ(FilesIn("pages"), (std::vector<std::string>{"P 101 \"x\".tti", "P100.tti", "P102.tti"}));
  EXPECT_TRUE(
      m_Diag.Contains("Connecting with sftp=" + m_Server.Address() + " user=" + m_Server.User() + "\n"));
  // The password may not turn up in the diagnostics, although the line with address and user does.
  EXPECT_FALSE(m_Diag.Contains("not-a-Password"));
}

TEST_F(SftpUploadTest, AMissingFolderFailsAndLeavesNothing) {
  // SetUp creates only "pages", so the folder in this name does not exist on the server.
  const TransferResult result = UploadFileBySftp(Upload("no-such-folder/P100.tti"), QuickLimits());

  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.failure, TransferFailure::kFolderMissing) << result.errorText;
  EXPECT_TRUE(result.leftBehind.empty());
  EXPECT_TRUE(m_Diag.Contains("[send] SFTP upload failed\n")) << m_Diag.Text();
}

// A folder in the page's place cannot be replaced: the upload is removed
// again and the folder stays as it was.
TEST_F(SftpUploadTest, AnUploadThatCannotTakeThePagesPlaceIsRemoved) {
  // The page's own name becomes a folder, so a finished upload cannot be renamed to it.
  std::filesystem::create_directories(m_Server.ServedPath("pages/P100.tti"));
  // The file inside serves as a witness: reading it back below shows that the folder was neither
  // emptied nor replaced.
  std::ofstream(m_Server.ServedPath("pages/P100.tti/kept")) << "kept";
  const TransferResult result = UploadFileBySftp(Upload("pages/P100.tti"), QuickLimits());

  EXPECT_EQ(result.code, 1);
  // The failure names the rename and not the transfer: the data had already arrived under the
  // .part name that the diagnostics line below mentions.
  EXPECT_EQ(result.failure, TransferFailure::kRenameRefused) << result.errorText;
  EXPECT_TRUE(result.leftBehind.empty());
  // The one entry is the folder itself, so the .part file is gone.
  EXPECT_EQ(FilesIn("pages"), std::vector<std::string>{"P100.tti"});
  EXPECT_EQ(ReadWholeFile(m_Server.ServedPath("pages/P100.tti/kept")), "kept");
  EXPECT_TRUE(m_Diag.Contains("[send] removed the unfinished upload pages/P100.tti.part\n")) << m_Diag.Text();
}

// The login is never sent to a server whose host key is not the one kept
// for it, nor to one that nobody has checked yet.
TEST_F(SftpUploadTest, OnlyAKnownHostKeyIsAccepted) {
  // Holds an empty known hosts file for the second case. Nothing is ever written under the name
  // "missing", which the third case uses.
  TempFolder empty;
  // Another key for the same address counts as changed. A file without an entry and a file that
  // does not exist both count as unknown.
  const struct {
    std::string knownHosts;
    TransferFailure failure;
  } cases[] = {
      {m_Server.WrongKnownHosts(), TransferFailure::kHostKeyChanged},
      {empty.Write("known_hosts", ""), TransferFailure::kHostKeyUnknown},
      {empty.Path("missing"), TransferFailure::kHostKeyUnknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.knownHosts);
    SftpUpload upload = Upload("pages/P100.tti");
    upload.knownHostsFile = c.knownHosts;
    const TransferResult result = UploadFileBySftp(upload, QuickLimits());
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.failure, c.failure) << result.errorText;
    EXPECT_FALSE(result.loggedIn);
  }
  // Checked after the loop, so it covers all three attempts together.
  EXPECT_EQ(FilesIn("pages"), std::vector<std::string>{});
  // sshd logs a line beginning with "Accepted" for a successful login. Its absence confirms from
  // the server's side what loggedIn says on the client's.
  EXPECT_EQ(m_Server.Log().find("Accepted"), std::string::npos) << m_Server.Log();
}

TEST_F(SftpUploadTest, AKeyThatIsNotAuthorizedIsARefusedLogin) {
  SftpUpload upload = Upload("pages/P100.tti");
  // The known hosts file stays the right one, so the connection passes the host key check and
  // fails at the login itself.
  upload.privateKeyFile = m_Server.StrangerKey();
  const TransferResult result = UploadFileBySftp(upload, QuickLimits());

  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.failure, TransferFailure::kLoginRefused) << result.errorText;
  EXPECT_FALSE(result.loggedIn);
  EXPECT_EQ(FilesIn("pages"), std::vector<std::string>{});
}

// Publish by SFTP finds the user's key and known hosts in $HOME/.ssh, as ssh does.
TEST_F(SftpUploadTest, PublishTakesTheKeysOfTheUsersHome) {
  // This folder stands in for the home directory, so the test does not touch the keys of the user
  // who runs it.
  TempFolder home;
  std::filesystem::create_directory(home.Path(".ssh"));
  std::filesystem::copy_file(m_Server.UserKey(), home.Path(".ssh/id_ed25519"));
  std::filesystem::copy_file(m_Server.KnownHosts(), home.Path(".ssh/known_hosts"));
  // Copied into a string at once, because the setenv below may invalidate the pointer that getenv
  // returned.
  const std::string previousHome = std::getenv("HOME");
  ::setenv("HOME", home.Path("").c_str(), 1);
  // The job names neither a key file nor a known hosts file and its password is empty, so the
  // login has to come from the .ssh folder under HOME. The folder "pages/" and the name "P100.tti"
  // together give the remote path pages/P100.tti.
  PublishJob job{m_LocalPath,
                 "P100.tti",
                 {m_Server.Address(), m_Server.User(), "", "pages/", PublishMethod::kSftp},
                 QuickLimits(),
                 ""};
  TransferResult details;
  // Runs while HOME points at the temporary folder. The old value is put back before the checks,
  // so a failed check cannot leave it changed for later tests.
  const PublishOutcome outcome = PublishPageFile(job, &details);
  ::setenv("HOME", previousHome.c_str(), 1);

  EXPECT_EQ(outcome, PublishOutcome::kSent) << details.errorText << "\n" << m_Server.Log();
  EXPECT_EQ(ReadWholeFile(m_Server.ServedPath("pages/P100.tti")), kPageFile);
  EXPECT_EQ(NoticeForPublish(outcome, PublishMethod::kSftp, details).message, "SFTP Finished OK");
}

}  // namespace
