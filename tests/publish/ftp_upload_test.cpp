// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads to a real FTP server on the loopback address.
#include "publish/ftp_upload.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include "diag_capture.h"
#include "ftp_test_server.h"
#include "publish/publish_page.h"
#include "publish/publish_settings.h"

namespace {

// A page file as the TTI writer leaves it: CR LF line ends, an escaped
// attribute and a byte above 0x7F in the row text.
const std::string kPageFile =
    "DE,Test page\r\n"
    "PN,10000\r\n"
    "OL,1,\x1b"
    "AHeadline \xa3"
    "1\r\n"
    "OL,2,plain row\r\n";
const std::string kPageWithPlainLineEnds =
    "DE,Test page\n"
    "PN,10000\n"
    "OL,1,\x1b"
    "AHeadline \xa3"
    "1\n"
    "OL,2,plain row\n";

// The limits of the editor, without the pause after a transfer.
FtpUploadLimits QuickLimits() {
  FtpUploadLimits limits;
  limits.pauseAfterTransfer = std::chrono::milliseconds(0);
  return limits;
}

class FtpUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Server.Running()) << m_Server.Log();
    ASSERT_TRUE(std::filesystem::create_directory(m_Server.ServedPath("pages")));
    m_LocalPath = m_Local.Write("P100.tti", kPageFile);
  }

  FtpUploadResult Upload(const std::string& remoteName,
                         const std::string& password = FtpTestServer::kPassword) {
    return UploadFileByFtp({m_Server.Address(), FtpTestServer::kUser, password, m_LocalPath, remoteName},
                           QuickLimits());
  }

  FtpTestServer m_Server;
  TempFolder m_Local;
  std::string m_LocalPath;
  DiagCapture m_Diag;
};

TEST_F(FtpUploadTest, StoresThePageWithTheServersOwnLineEnds) {
  const FtpUploadResult result = Upload("P100.tti");

  EXPECT_EQ(result.code, 0) << m_Diag.Text();
  EXPECT_TRUE(result.loggedIn);
  EXPECT_EQ(result.curlCode, CURLE_OK);
  EXPECT_EQ(result.replyCode, 226);
  // The server stores an ASCII upload with its own line ends: LF here, and
  // never CR CR LF.
  EXPECT_EQ(ReadWholeFile(m_Server.ServedPath("P100.tti")), kPageWithPlainLineEnds);
  EXPECT_EQ(m_Diag.Text(), "Connecting with ftp=" + m_Server.Address() +
                               " user=wxmiv\n"
                               "y=0 No error (reply 226)\n");
}

TEST_F(FtpUploadTest, RemoteNamesAreTakenFromTheLoginFolderOrTheRoot) {
  struct Case {
    const char* remoteName;
    const char* storedAs;  // in the served folder, which is also the login folder
  };
  const Case cases[] = {
      {"pages/P100.tti", "pages/P100.tti"},
      {"/pages/P101.tti", "pages/P101.tti"},
      {"pages/P 102;type=i #1.tti", "pages/P 102;type=i #1.tti"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remoteName);
    EXPECT_EQ(Upload(c.remoteName).code, 0) << m_Diag.Text();
    EXPECT_EQ(ReadWholeFile(m_Server.ServedPath(c.storedAs)), kPageWithPlainLineEnds);
  }
}

TEST_F(FtpUploadTest, ReplacesAFileOfTheSameName) {
  m_Local.Write("P100.tti", "OL,1,new\r\n");
  TempFolder other;
  const std::string firstPath = other.Write("P100.tti", kPageFile);
  ASSERT_EQ(UploadFileByFtp({m_Server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, firstPath,
                             "pages/P100.tti"},
                            QuickLimits())
                .code,
            0);

  EXPECT_EQ(Upload("pages/P100.tti").code, 0) << m_Diag.Text();
  EXPECT_EQ(ReadWholeFile(m_Server.ServedPath("pages/P100.tti")), "OL,1,new\n");
}

TEST_F(FtpUploadTest, AWrongPasswordIsARefusedLogin) {
  const std::string wrong = "not-the-Password";
  const FtpUploadResult result = Upload("P100.tti", wrong);

  EXPECT_EQ(result.code, 1);
  EXPECT_FALSE(result.loggedIn);
  EXPECT_EQ(result.curlCode, CURLE_LOGIN_DENIED);
  EXPECT_EQ(result.replyCode, 530);
  EXPECT_TRUE(m_Diag.Contains("\n[send] InternetConnect Failed\n")) << m_Diag.Text();
  EXPECT_FALSE(m_Diag.Contains("FtpPutFile"));
  EXPECT_FALSE(m_Diag.Contains(wrong));
  EXPECT_FALSE(std::filesystem::exists(m_Server.ServedPath("P100.tti")));
}

TEST_F(FtpUploadTest, AMissingFolderFailsTheTransfer) {
  const FtpUploadResult result = Upload("no-such-folder/P100.tti");

  EXPECT_EQ(result.code, 1);
  EXPECT_TRUE(result.loggedIn);
  EXPECT_EQ(result.replyCode, 550);
  EXPECT_FALSE(result.errorText.empty());
  EXPECT_TRUE(
      m_Diag.Contains("\ny=" + std::to_string(result.curlCode) + " " + result.errorText + " (reply 550)\n"))
      << m_Diag.Text();
  EXPECT_TRUE(m_Diag.Contains("\n[send] FtpPutFile Failed\n"));
  EXPECT_FALSE(m_Diag.Contains(FtpTestServer::kPassword));
}

TEST_F(FtpUploadTest, AFolderAloneIsNoFileName) {
  // A carousel that has no short file name yet leaves only the folder.
  EXPECT_EQ(Upload("pages/").code, 1);
  EXPECT_TRUE(m_Diag.Contains("[send] ")) << m_Diag.Text();
}

TEST_F(FtpUploadTest, PublishAppendsTheFileNameToTheRemoteFolder) {
  struct Case {
    const char* remoteFolder;
    const char* storedAs;
  };
  const Case cases[] = {
      {"pages/", "pages/P100.tti"}, {"/pages/", "pages/P100.tti"}, {"pages", "pagesP100.tti"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remoteFolder);
    const PublishSettings settings{m_Server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword,
                                   c.remoteFolder};
    FtpUploadResult details;
    EXPECT_EQ(PublishPageFile(m_LocalPath, "P100.tti", settings, &details), PublishOutcome::kSent)
        << m_Diag.Text();
    EXPECT_EQ(details.replyCode, 226);
    EXPECT_TRUE(std::filesystem::exists(m_Server.ServedPath(c.storedAs)));
    std::filesystem::remove(m_Server.ServedPath(c.storedAs));
  }
}

TEST_F(FtpUploadTest, TheServerMayBeNamedWithItsPort) {
  const std::string server = "localhost:" + std::to_string(m_Server.Port());
  EXPECT_EQ(send(server, FtpTestServer::kUser, FtpTestServer::kPassword, m_LocalPath, "P100.tti"), 0)
      << m_Diag.Text();
  EXPECT_TRUE(m_Diag.Contains("Connecting with ftp=" + server + " user=wxmiv\n"));
  EXPECT_EQ(ReadWholeFile(m_Server.ServedPath("P100.tti")), kPageWithPlainLineEnds);
}

// Servers that cannot be reached, or are named wrongly: no login, so the
// connection step is what failed.
TEST(FtpUploadFailure, UnreachableServersFailToConnect) {
  TempFolder local;
  const std::string localPath = local.Write("P100.tti", kPageFile);
  const ClosedPort closed;
  ASSERT_GT(closed.Port(), 0);
  struct Case {
    std::string server;
    int curlCode;
  };
  const Case cases[] = {
      {"127.0.0.1:" + std::to_string(closed.Port()), CURLE_COULDNT_CONNECT},
      {"wxmiv-test.invalid", CURLE_COULDNT_RESOLVE_HOST},
      {"", CURLE_URL_MALFORMAT},
      {"127.0.0.1:0", CURLE_URL_MALFORMAT},
      {"user@127.0.0.1", CURLE_URL_MALFORMAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    DiagCapture diag;
    const FtpUploadResult result =
        UploadFileByFtp({c.server, "wxmiv", "pass-Word", localPath, "P100.tti"}, QuickLimits());
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.curlCode, c.curlCode) << result.errorText;
    EXPECT_EQ(result.replyCode, 0);
    EXPECT_TRUE(diag.Contains("Connecting with ftp=" + c.server +
                              " user=wxmiv\ny=" + std::to_string(c.curlCode) + " "))
        << diag.Text();
    EXPECT_TRUE(diag.Contains("\n[send] InternetConnect Failed\n")) << diag.Text();
    EXPECT_FALSE(diag.Contains("pass-Word"));
  }
}

TEST(FtpUploadFailure, ASilentServerIsGivenUp) {
  TempFolder local;
  const SilentPort silent;
  ASSERT_GT(silent.Port(), 0);
  FtpUploadLimits limits = QuickLimits();
  limits.response = std::chrono::seconds(1);
  DiagCapture diag;

  const FtpUploadResult result = UploadFileByFtp({"127.0.0.1:" + std::to_string(silent.Port()), "wxmiv",
                                                  "pass", local.Write("P100.tti", kPageFile), "P100.tti"},
                                                 limits);

  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.curlCode, CURLE_OPERATION_TIMEDOUT) << result.errorText;
  EXPECT_TRUE(diag.Contains("\n[send] InternetConnect Failed\n")) << diag.Text();
}

TEST(FtpUploadFailure, AMissingLocalFileIsNotSentAnywhere) {
  // Nothing listens on the port: a connection attempt would show as such.
  const ClosedPort closed;
  TempFolder local;
  DiagCapture diag;

  const FtpUploadResult result = UploadFileByFtp(
      {"127.0.0.1:" + std::to_string(closed.Port()), "wxmiv", "pass", local.Path("gone.tti"), "gone.tti"},
      QuickLimits());

  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.curlCode, CURLE_READ_ERROR);
  EXPECT_TRUE(diag.Contains("\n[send] FtpPutFile Failed\n")) << diag.Text();
}

TEST(PublishPage, AnUnsavedCarouselIsNotSent) {
  DiagCapture diag;
  const PublishSettings settings{"127.0.0.1:1", "wxmiv", "pass", "pages/"};
  FtpUploadResult details;
  details.replyCode = -1;

  EXPECT_EQ(PublishPageFile("", "", settings, &details), PublishOutcome::kNotSaved);
  EXPECT_EQ(details.replyCode, -1);
  EXPECT_EQ(diag.Text(), "");
}

TEST(PublishPage, NoticesForEachOutcome) {
  struct Case {
    PublishOutcome outcome;
    bool messageBox;
    std::string message;
    const char* caption;
  };
  const Case cases[] = {
      {PublishOutcome::kNotSaved, true, "To publish this Page, do Save As first", "Page not sent"},
      {PublishOutcome::kSent, false, "FTP Finished OK", nullptr},
      {PublishOutcome::kFailed, true, "Publish failed", "Page not sent"},
  };
  for (const Case& c : cases) {
    const PublishNotice notice = NoticeForPublish(c.outcome);
    EXPECT_EQ(notice.messageBox, c.messageBox);
    EXPECT_EQ(notice.message, c.message);
    if (c.caption == nullptr) {
      EXPECT_EQ(notice.caption, nullptr);
    } else {
      EXPECT_STREQ(notice.caption, c.caption);
    }
  }
}

}  // namespace
