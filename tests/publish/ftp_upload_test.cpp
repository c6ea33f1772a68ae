// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads to a real FTP server on the loopback address: plain, with TLS, and
// servers that refuse, die, drop the transfer or crawl.
#include "publish/ftp_upload.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "diag_capture.h"
#include "ftp_test_server.h"
#include "publish/publish_page.h"
#include "publish/publish_question.h"
#include "publish/publish_settings.h"
#include "publish/transfer_control.h"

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

// A carousel of a few thousand rows: big enough to be cut by a failing
// server, with LF line ends so that it is stored byte for byte.
std::string BigPage() {
  std::string page = "DE,Big carousel\n";
  for (int subpage = 1; page.size() < 135000; ++subpage) {
    page += "PN,100" + std::to_string(subpage % 100) + "\n";
    for (int row = 1; row < 24; ++row) page += "OL," + std::to_string(row) + ",row of subpage\n";
  }
  return page;
}

// The test's plain server is one that the user let the login go to in clear.
FtpServerTrust PlainAllowed() {
  FtpServerTrust trust;
  trust.plainAllowed = true;
  return trust;
}

// The limits of the editor, without the pause after a transfer.
UploadLimits QuickLimits() {
  UploadLimits limits;
  // The pause is of no use to these assertions and would only lengthen each successful upload.
  limits.pauseAfterTransfer = std::chrono::milliseconds(0);
  return limits;
}

// The files in a served folder that are not the page itself.
std::vector<std::string> Leftovers(const std::string& folder, const std::string& page) {
  // Looks at one level only and lists folders as well as files. With an empty `page` nothing is
  // left out, so the result is the whole content of the folder.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != page) names.push_back(entry.path().filename().string());
  }
  return names;
}

// Each test gets a server, a served folder and a local page file of its own, so a file found on
// the server or a command in its log can only stem from that test.
class FtpUploadTest : public ::testing::Test {
 protected:
  // Derived fixtures pass the faults they want here. Without options the server is a plain one
  // with no TLS.
  explicit FtpUploadTest(const FtpServerOptions& options = {}) : m_Server(options) {}

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running against a server that is not
    // there.
    ASSERT_TRUE(m_Server.Running()) << m_Server.Log();
    ASSERT_TRUE(std::filesystem::create_directory(m_Server.ServedPath("pages")));
    m_LocalPath = m_Local.Write("P100.tti", kPageFile);
  }

  TransferResult Upload(const std::string& remoteName,
                        const std::string& password = FtpTestServer::kPassword) {
    // The empty string names no CA file, and PlainAllowed() stands for the user's consent. Without
    // that consent this server would not be given the login.
    return UploadFileByFtp(
        {m_Server.Address(), FtpTestServer::kUser, password, m_LocalPath, remoteName, "", PlainAllowed()},
        QuickLimits());
  }

  FtpTestServer m_Server;
  TempFolder m_Local;
  std::string m_LocalPath;
  // Declared after the server, so it captures only what is written once the server has been
  // started.
  DiagCapture m_Diag;
};

TEST_F(FtpUploadTest, StoresThePageByteForByte) {
  const TransferResult result = Upload("P100.tti");

  EXPECT_EQ(result.code, 0) << m_Diag.Text();
  EXPECT_EQ(result.failure, TransferFailure::kNone);
  EXPECT_TRUE(result.loggedIn);
  EXPECT_FALSE(result.encrypted);  // the server offers no TLS
  EXPECT_EQ(result.curlCode, CURLE_OK);
  // The page is uploaded under a temporary name and then renamed, so the last reply is the one to
  // RNTO.
  EXPECT_EQ(result.replyCode, 250);  // the rename's answer
  // A binary upload: the CR LF line ends arrive as they were saved, where a
  // Unix server would store an ASCII upload with LF alone.
  EXPECT_EQ(ReadWholeFile(m_Server.ServedPath("P100.tti")), kPageFile);
  // The folder made by SetUp is all that may stand beside the page. A temporary upload that was
  // not renamed would be listed here too.
  EXPECT_TRUE(Leftovers(m_Server.ServedPath(""), "P100.tti") == std::vector<std::string>{"pages"});
  // The text is compared whole, which also shows that the password is not part of it.
  EXPECT_EQ(m_Diag.Text(), "Connecting with ftp=" + m_Server.Address() +
                               " user=wxmiv\n"
                               "y=0 No error (reply 250)\n");

  // Every byte value, lone CRs and LFs among them, arrives as it was.
  std::string everyByte;
  // The loop counts in an int because a char could not hold all the values up to 255. The string
  // takes the zero byte like any other character.
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  everyByte += "\r\r\n\n\r";
  // Writes over the file that m_LocalPath names, so the next Upload sends the new content.
  m_Local.Write("P100.tti", everyByte);
  EXPECT_EQ(Upload("P100.tti").code, 0) << m_Diag.Text();
  EXPECT_EQ(ReadWholeFile(m_Server.ServedPath("P100.tti")), everyByte);
}

TEST_F(FtpUploadTest, RemoteNamesAreTakenFromTheLoginFolderOrTheRoot) {
  struct Case {
    const char* remoteName;
    const char* storedAs;  // in the served folder, which is also the login folder
  };
  // The login folder is also the root that the server shows, so a name with a leading "/" and one
  // without lead to the same place. The last name has a space, "#" and ";type=i", which have a
  // meaning in an FTP URL and must arrive as plain parts of the name.
  const Case cases[] = {
      {"pages/P100.tti", "pages/P100.tti"},
      {"/pages/P101.tti", "pages/P101.tti"},
      {"pages/P 102;type=i #1.tti", "pages/P 102;type=i #1.tti"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remoteName);
    EXPECT_EQ(Upload(c.remoteName).code, 0) << m_Diag.Text();
    EXPECT_EQ(ReadWholeFile(m_Server.ServedPath(c.storedAs)), kPageFile);
  }
  // The empty page name leaves nothing out: exactly the three pages are there, with no temporary
  // file beside them.
  EXPECT_EQ(Leftovers(m_Server.ServedPath("pages"), "").size(), 3u);
}

TEST_F(FtpUploadTest, ReplacesAFileOfTheSameName) {
  // The new page is shorter than the one stored first, so remains of the old one behind it would
  // show in the comparison. The first upload takes its file from a second folder because
  // m_LocalPath already holds the new text.
  m_Local.Write("P100.tti", "OL,1,new\r\n");
  TempFolder other;
  const std::string firstPath = other.Write("P100.tti", kPageFile);
  ASSERT_EQ(UploadFileByFtp({m_Server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, firstPath,
                             "pages/P100.tti", "", PlainAllowed()},
                            QuickLimits())
                .code,
            0);

  EXPECT_EQ(Upload("pages/P100.tti").code, 0) << m_Diag.Text();
  EXPECT_EQ(ReadWholeFile(m_Server.ServedPath("pages/P100.tti")), "OL,1,new\r\n");
}

TEST_F(FtpUploadTest, AWrongPasswordIsARefusedLogin) {
  const std::string wrong = "not-the-Password";
  const TransferResult result = Upload("P100.tti", wrong);

  EXPECT_EQ(result.code, 1);
  // The login is a failure of its own, apart from the transfer: 530 is the server's answer to the
  // login, and no file may have been begun.
  EXPECT_EQ(result.failure, TransferFailure::kLoginRefused);
  EXPECT_FALSE(result.loggedIn);
  EXPECT_EQ(result.curlCode, CURLE_LOGIN_DENIED);
  EXPECT_EQ(result.replyCode, 530);
  EXPECT_EQ(result.serverReply.substr(0, 4), "530 ") << result.serverReply;
  // The log names the step that failed: InternetConnect for the connection and login, FtpPutFile
  // for the transfer.
  EXPECT_TRUE(m_Diag.Contains("\n[send] InternetConnect Failed\n")) << m_Diag.Text();
  EXPECT_FALSE(m_Diag.Contains("FtpPutFile"));
  // The password must stay out of the log even when it was wrong, since it may be a mistyped real
  // one.
  EXPECT_FALSE(m_Diag.Contains(wrong));
  EXPECT_FALSE(std::filesystem::exists(m_Server.ServedPath("P100.tti")));
}

TEST_F(FtpUploadTest, AMissingFolderFailsTheTransfer) {
  const TransferResult result = Upload("no-such-folder/P100.tti");

  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.failure, TransferFailure::kFolderMissing);
  // The login worked, which sets this 550 apart from a server that refuses the user.
  EXPECT_TRUE(result.loggedIn);
  EXPECT_EQ(result.replyCode, 550);
  EXPECT_EQ(result.serverReply.substr(0, 4), "550 ") << result.serverReply;
  // Nothing was stored in a folder that does not exist, so there is no unfinished upload to
  // report.
  EXPECT_TRUE(result.leftBehind.empty());
  EXPECT_TRUE(
      m_Diag.Contains("\ny=" + std::to_string(result.curlCode) + " " + result.errorText + " (reply 550)\n"))
      << m_Diag.Text();
  EXPECT_TRUE(m_Diag.Contains("\n[send] FtpPutFile Failed\n"));
  EXPECT_FALSE(m_Diag.Contains(FtpTestServer::kPassword));
}

// Names that have no file in them, or would end the server's command and
// start another, are refused before anything is sent.
TEST_F(FtpUploadTest, NamesThatCannotBeSentAreRefused) {
  // The first two names hold no file name. The third would send DELE as a second command after its
  // line end, and the last two contain a line feed and the control character DEL.
  for (const char* remoteName : {"pages/", "", "P100.tti\r\nDELE P101.tti", "P\n.tti", "P\x7f.tti"}) {
    SCOPED_TRACE(remoteName);
    // Without clearing, the message of an earlier name would satisfy the check for a later one.
    m_Diag.Clear();
    const TransferResult result = Upload(remoteName);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.failure, TransferFailure::kBadRemoteName);
    EXPECT_TRUE(m_Diag.Contains("\n[send] FtpPutFile Failed\n")) << m_Diag.Text();
  }
  // The log covers all five attempts, so this one check shows that none of them got as far as a
  // login.
  EXPECT_EQ(m_Server.Log().find("logged in"), std::string::npos) << m_Server.Log();
}

// The file goes into the remote folder whether the folder was typed with its
// trailing "/" or without: never glued to the folder's name.
TEST_F(FtpUploadTest, PublishPutsTheFileIntoTheRemoteFolder) {
  struct Case {
    const char* remoteFolder;
    const char* storedAs;
  };
  // Pairs of folders with and without the closing "/", relative and absolute. The empty folder and
  // "/" both mean the login folder itself.
  const Case cases[] = {{"pages/", "pages/P100.tti"},
                        {"/pages/", "pages/P100.tti"},
                        {"pages", "pages/P100.tti"},
                        {"/pages", "pages/P100.tti"},
                        {"", "P100.tti"},
                        {"/", "P100.tti"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remoteFolder);
    PublishJob job{m_LocalPath,
                   "P100.tti",
                   {m_Server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, c.remoteFolder},
                   QuickLimits(),
                   "",
                   PlainAllowed()};
    TransferResult details;
    EXPECT_EQ(PublishPageFile(job, &details), PublishOutcome::kSent) << m_Diag.Text();
    EXPECT_EQ(details.replyCode, 250);
    EXPECT_TRUE(std::filesystem::exists(m_Server.ServedPath(c.storedAs)));
    // Removing the page makes each case prove itself, as most of them store it under the same
    // path.
    std::filesystem::remove(m_Server.ServedPath(c.storedAs));
    // A name glued together, such as "pagesP100.tti", would lie in the login folder and be listed
    // here.
    EXPECT_EQ(Leftovers(m_Server.ServedPath(""), ""), std::vector<std::string>{"pages"});
  }
}

TEST_F(FtpUploadTest, TheServerMayBeNamedWithItsPort) {
  // Uses a host name in place of the address, with the port behind the colon. The log must show
  // the server just as it was given.
  const std::string server = "localhost:" + std::to_string(m_Server.Port());
  EXPECT_EQ(UploadFileByFtp({server, FtpTestServer::kUser, FtpTestServer::kPassword, m_LocalPath, "P100.tti",
                             "", PlainAllowed()},
                            QuickLimits())
                .code,
            0)
      << m_Diag.Text();
  EXPECT_TRUE(m_Diag.Contains("Connecting with ftp=" + server + " user=wxmiv\n"));
  EXPECT_EQ(ReadWholeFile(m_Server.ServedPath("P100.tti")), kPageFile);
}

// --- Servers that fail in the middle: the page on the server stays whole ---

const char* const kOldPage = "PN,10000\nOL,1,the page as it was\n";

// The faults strike during an upload, so these tests need a page that is already on the server, to
// see that it survives, and a local one too big to get through before the fault.
class FaultyFtpServerTest : public FtpUploadTest {
 protected:
  explicit FaultyFtpServerTest(const FtpServerOptions& options) : FtpUploadTest(options) {}

  void SetUp() override {
    FtpUploadTest::SetUp();
    // The old page is written straight into the served folder, since an upload would meet the
    // server's fault itself. The base SetUp has to run first, because it makes the folder.
    std::ofstream(m_Server.ServedPath("pages/P100.tti"), std::ios::binary) << kOldPage;
    // Replaces the small page of the base class under the same name.
    m_LocalPath = m_Local.Write("P100.tti", BigPage());
  }

  // The control is optional. Tests pass one when they need to follow the progress or to cancel.
  TransferResult UploadBigPage(const UploadLimits& limits = QuickLimits(),
                               TransferControl* control = nullptr) {
    return UploadFileByFtp({m_Server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, m_LocalPath,
                            "pages/P100.tti", "", PlainAllowed()},
                           limits, control);
  }
  void ExpectTheOldPage() { EXPECT_EQ(ReadWholeFile(m_Server.ServedPath("pages/P100.tti")), kOldPage); }
};

FtpServerOptions Dying() {
  FtpServerOptions options;
  // 600 bytes are far less than the 135000 of the big page, so the server is sure to die within
  // the upload.
  options.dieAfter = 600;
  return options;
}
class DyingFtpServerTest : public FaultyFtpServerTest {
 protected:
  DyingFtpServerTest() : FaultyFtpServerTest(Dying()) {}
};

TEST_F(DyingFtpServerTest, KeepsTheOldPageWhole) {
  // The control outlives the upload, so its progress can still be read after the call has
  // returned.
  TransferControl control;
  const TransferResult result = UploadBigPage(QuickLimits(), &control);
  // Bytes went, but the server never said that it had the page.
  EXPECT_GT(control.GetProgress().sent, 0u);
  EXPECT_FALSE(control.GetProgress().stored);

  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.failure, TransferFailure::kConnectionLost) << result.errorText;
  // Makes sure that the lost connection came from the server's end, not from some other fault.
  EXPECT_TRUE(m_Server.Exited());
  ExpectTheOldPage();
  // Nobody is left to remove the cut upload: the result names it.
  EXPECT_EQ(result.leftBehind, "pages/P100.tti.part");
  EXPECT_TRUE(m_Diag.Contains("[send] could not remove the unfinished upload pages/P100.tti.part\n"))
      << m_Diag.Text();
}

FtpServerOptions DyingAfterRefusingEpsv() {
  FtpServerOptions options = Dying();
  // Adds the refusal to the dying server, so the session has an early 500 reply and a later break
  // without any reply.
  options.refuseEpsv = true;
  return options;
}
class DyingFtpServerWithoutEpsvTest : public FaultyFtpServerTest {
 protected:
  DyingFtpServerWithoutEpsvTest() : FaultyFtpServerTest(DyingAfterRefusingEpsv()) {}
};

// The server refused EPSV, which libcurl answered with PASV, long before the
// connection was lost: that refusal is no reason of the failure, and the
// user is not shown it as the server's word.
TEST_F(DyingFtpServerWithoutEpsvTest, TheMessageQuotesNoEarlierRefusal) {
  const TransferResult result = UploadBigPage();

  EXPECT_EQ(result.failure, TransferFailure::kConnectionLost) << result.errorText;
  // Shows that the refusal and the fallback to PASV did happen. Without them the checks below
  // would pass for the wrong reason.
  EXPECT_TRUE(m_Server.Received("EPSV")) << m_Server.Log();
  EXPECT_TRUE(m_Server.Received("PASV"));
  EXPECT_EQ(result.serverReply, "");
  // Builds the message as the user would see it, since a stale reply could get in there even with
  // the right failure code.
  const std::string message = NoticeForPublish(PublishOutcome::kFailed, PublishMethod::kFtp, result).message;
  EXPECT_EQ(message.find("The server said"), std::string::npos) << message;
  EXPECT_EQ(message.find("EPSV"), std::string::npos) << message;
}

FtpServerOptions Dropping() {
  FtpServerOptions options;
  // Only the data connection is closed. The server and its control connection live on, so the
  // client can still delete what it had begun.
  options.dropAfter = 600;
  return options;
}
class DroppingFtpServerTest : public FaultyFtpServerTest {
 protected:
  DroppingFtpServerTest() : FaultyFtpServerTest(Dropping()) {}
};

TEST_F(DroppingFtpServerTest, RemovesTheCutUpload) {
  // The server says nothing about the cut transfer: the response time-out ends it.
  UploadLimits limits = QuickLimits();
  // Two seconds keep the wait for the missing answer short.
  limits.response = std::chrono::seconds(2);
  const TransferResult result = UploadBigPage(limits);

  EXPECT_EQ(result.code, 1);
  // The kind of failure is left open, as the test only needs the cut transfer not to pass for a
  // success.
  EXPECT_NE(result.failure, TransferFailure::kNone);
  ExpectTheOldPage();
  EXPECT_TRUE(result.leftBehind.empty());
  // Unlike with the dying server, the temporary file can be removed here, so the folder holds the
  // old page alone.
  EXPECT_TRUE(Leftovers(m_Server.ServedPath("pages"), "P100.tti").empty());
  EXPECT_TRUE(m_Diag.Contains("[send] removed the unfinished upload pages/P100.tti.part\n")) << m_Diag.Text();
}

FtpServerOptions Crawling() {
  FtpServerOptions options;
  // At 4096 bytes a second 135000 bytes take about 33 seconds, which leaves time for a deadline or
  // a cancel to strike in the middle.
  options.readLimit = 4096;
  return options;
}
class CrawlingFtpServerTest : public FaultyFtpServerTest {
 protected:
  CrawlingFtpServerTest() : FaultyFtpServerTest(Crawling()) {}
};

// At 4 KB/s the page would take half a minute; its deadline is far shorter.
TEST_F(CrawlingFtpServerTest, TheTransferEndsAtItsDeadline) {
  UploadLimits limits = QuickLimits();
  // The deadline is the base plus the size divided by the minimum rate: 1000 ms and about 135000 /
  // 135000 = 1 second more, so some 2 seconds for a transfer that needs about 33.
  limits.deadlineBase = std::chrono::milliseconds(1000);
  limits.minimumRate = 135000;
  const TransferResult result = UploadBigPage(limits);

  EXPECT_EQ(result.code, 1);
  // libcurl reports the same time-out code for a server that never answers. The failure kind tells
  // the two apart.
  EXPECT_EQ(result.failure, TransferFailure::kTooSlow) << result.errorText;
  EXPECT_EQ(result.curlCode, CURLE_OPERATION_TIMEDOUT);
  ExpectTheOldPage();
  EXPECT_TRUE(Leftovers(m_Server.ServedPath("pages"), "P100.tti").empty());
}

TEST_F(CrawlingFtpServerTest, ACancelledTransferLeavesTheOldPage) {
  TransferControl control;
  // Cancels from a second thread, because the upload blocks this one. It waits for the first bytes
  // so that the cancel falls into the transfer, but for at most 2000 * 5 ms = 10 seconds, so it
  // ends even when nothing is sent.
  std::thread canceller([&control] {
    for (int i = 0; i < 2000 && control.GetProgress().sent == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    control.Cancel();
  });
  const TransferResult result = UploadBigPage(QuickLimits(), &control);
  // The thread refers to `control` and has to be joined before that goes out of scope. A
  // std::thread destroyed while still joinable would end the whole program.
  canceller.join();

  EXPECT_EQ(result.failure, TransferFailure::kCancelled) << result.errorText;
  // The total is the size of the whole file, however little of it was sent before the cancel.
  EXPECT_EQ(control.GetProgress().total, BigPage().size());
  ExpectTheOldPage();
  EXPECT_TRUE(Leftovers(m_Server.ServedPath("pages"), "P100.tti").empty());
}

FtpServerOptions RefusingRename() {
  FtpServerOptions options;
  // The upload itself goes through on this server. Only the last step, giving the file its real
  // name, is refused.
  options.refuseRename = true;
  return options;
}
class RenameRefusingFtpServerTest : public FaultyFtpServerTest {
 protected:
  RenameRefusingFtpServerTest() : FaultyFtpServerTest(RefusingRename()) {}
};

TEST_F(RenameRefusingFtpServerTest, KeepsTheOldPageAndRemovesTheUpload) {
  const TransferResult result = UploadBigPage();

  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.failure, TransferFailure::kRenameRefused) << result.errorText;
  // The reply is passed on word for word, so that the user can read the server's own reason.
  EXPECT_EQ(result.serverReply, "550 Renaming is not allowed here.");
  ExpectTheOldPage();
  // The complete upload is deleted again, since without the rename it would stay behind under its
  // temporary name.
  EXPECT_TRUE(Leftovers(m_Server.ServedPath("pages"), "P100.tti").empty());
}

FtpServerOptions NotRenamingOver() {
  FtpServerOptions options;
  // Refuses a rename only where the target exists, so the same rename works once the old page is
  // gone.
  options.noRenameOver = true;
  return options;
}
class NoRenameOverFtpServerTest : public FaultyFtpServerTest {
 protected:
  NoRenameOverFtpServerTest() : FaultyFtpServerTest(NotRenamingOver()) {}
};

// Servers that never rename over a file get the old page deleted first.
TEST_F(NoRenameOverFtpServerTest, ReplacesThePageAllTheSame) {
  TransferControl control;
  const TransferResult result = UploadBigPage(QuickLimits(), &control);
  // `stored` has to be true at the end although the first rename was refused on the way.
  EXPECT_TRUE(control.GetProgress().stored);
  EXPECT_EQ(control.GetProgress().sent, BigPage().size());

  EXPECT_EQ(result.code, 0) << result.errorText << "\n" << m_Diag.Text();
  EXPECT_EQ(result.failure, TransferFailure::kNone);
  // The old page is deleted only after the new one is completely on the server, so the content
  // must be the new page in full.
  EXPECT_EQ(ReadWholeFile(m_Server.ServedPath("pages/P100.tti")), BigPage());
  EXPECT_TRUE(Leftovers(m_Server.ServedPath("pages"), "P100.tti").empty());
  // This way of replacing leaves a moment without any page, so the log has to say that it was
  // taken.
  EXPECT_TRUE(m_Diag.Contains("[send] the old page was deleted, then replaced\n")) << m_Diag.Text();
}

TEST(TransferDeadline, GrowsWithTheFileSize) {
  UploadLimits limits;
  limits.deadlineBase = std::chrono::milliseconds(60000);
  limits.minimumRate = 64 * 1024;
  // An empty file still gets the whole base time, which covers the connection and the login.
  EXPECT_EQ(TransferDeadline(limits, 0), std::chrono::milliseconds(60000));
  // Ten times the bytes of one second add 10 seconds: 60000 + 10000 = 70000 ms.
  EXPECT_EQ(TransferDeadline(limits, 64 * 1024 * 10), std::chrono::milliseconds(70000));
  // A 13.5 MB carousel gets minutes, not forever.
  EXPECT_EQ(TransferDeadline(limits, 13500000), std::chrono::milliseconds(60000 + 205993));
}

// --- TLS required --------------------------------------------------------------

// A server without TLS gets no login, not even the user name, until the user
// has allowed it; then it gets the page unencrypted, and the user is told.
TEST_F(FtpUploadTest, AServerWithoutTlsGetsNoLoginUntilTheUserAllowsIt) {
  // The trust is left out, so it has its default: plain transfer not allowed, and no TLS seen on
  // this server before.
  PublishJob job{m_LocalPath,
                 "P100.tti",
                 {m_Server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, "pages/"},
                 QuickLimits(),
                 ""};
  TransferResult details;
  EXPECT_EQ(PublishPageFile(job, &details), PublishOutcome::kFailed);
  EXPECT_EQ(details.failure, TransferFailure::kTlsNotOffered);
  EXPECT_EQ(details.curlCode, CURLE_USE_SSL_FAILED);
  EXPECT_FALSE(details.loggedIn);
  EXPECT_FALSE(details.tlsOffered);
  // AUTH was asked and refused, and the client stopped there. USER and PASS come after it in the
  // session, so neither may be in the log.
  EXPECT_TRUE(m_Server.Received("AUTH")) << m_Server.Log();
  EXPECT_FALSE(m_Server.Received("USER"));
  EXPECT_FALSE(m_Server.Received("PASS"));
  EXPECT_FALSE(std::filesystem::exists(m_Server.ServedPath("pages/P100.tti")));
  EXPECT_TRUE(m_Diag.Contains("[send] the server offers no TLS: the login was not sent\n")) << m_Diag.Text();
  // send, which cannot ask anyone, never gives the login away in clear either.
  EXPECT_EQ(send(m_Server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, m_LocalPath, "P100.tti"),
            1);
  // The log grows over the whole life of the server, so the checks for a missing PASS must come
  // before the publish that is allowed to send it.
  EXPECT_FALSE(m_Server.Received("PASS"));

  const PublishQuestion question = QuestionAfterPublish(PublishOutcome::kFailed, job, details);
  // The kind of question decides what a yes will mean, so the test stops here if it is another
  // one.
  ASSERT_EQ(question.kind, PublishQuestionKind::kAllowPlain);
  EXPECT_NE(question.message.find("can read the password"), std::string::npos) << question.message;
  EXPECT_NE(question.message.find(m_Server.Address()), std::string::npos) << question.message;
  EXPECT_FALSE(question.noIsDefault);
  // The inner call notes what the attempt showed about the server, the outer one adds what the
  // user agreed to. Both start from the trust the job already had.
  job.trust = TrustAfterYes(question.kind, TrustAfterPublish(job.trust, details), details);
  EXPECT_TRUE(job.trust.plainAllowed);
  // This server never offered TLS. Were it noted as having done so, the next attempt would be
  // refused as a withdrawal of TLS.
  EXPECT_FALSE(job.trust.offeredTls);

  // The same job is sent again with nothing changed but its trust, so the consent alone makes the
  // difference.
  EXPECT_EQ(PublishPageFile(job, &details), PublishOutcome::kSent) << m_Diag.Text();
  EXPECT_FALSE(details.encrypted);
  EXPECT_TRUE(m_Server.Received("PASS"));
  EXPECT_EQ(ReadWholeFile(m_Server.ServedPath("pages/P100.tti")), kPageFile);
  // The notice for a success still says that the transfer was not encrypted.
  EXPECT_EQ(NoticeForPublish(PublishOutcome::kSent, PublishMethod::kFtp, details).message,
            "FTP Finished OK, not encrypted: the server offers no TLS");
}

// Once a server has offered TLS, a server there without it is refused, since
// something on the way may be stripping it; what the user allowed before no
// longer counts.
TEST_F(FtpUploadTest, AServerThatOfferedTlsBeforeIsRefusedWithoutIt) {
  FtpServerTrust offered;
  offered.offeredTls = true;
  // Consent and an earlier offer of TLS together: the offer has to win.
  FtpServerTrust offeredAndAllowed = offered;
  offeredAndAllowed.plainAllowed = true;
  // Here offeredTls is not set. A trusted key is proof enough, because a key can only have been
  // trusted on a connection that used TLS.
  FtpServerTrust keyTrusted = PlainAllowed();
  keyTrusted.trustedKey =
      "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF";
  for (const FtpServerTrust& trust : {offered, offeredAndAllowed, keyTrusted}) {
    PublishJob job{m_LocalPath,
                   "P100.tti",
                   {m_Server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, "pages/"},
                   QuickLimits(),
                   "",
                   trust};
    TransferResult details;
    EXPECT_EQ(PublishPageFile(job, &details), PublishOutcome::kFailed);
    EXPECT_EQ(details.failure, TransferFailure::kTlsWithdrawn);
    // No question is asked, so the user cannot wave this failure through with a yes.
    EXPECT_EQ(QuestionAfterPublish(PublishOutcome::kFailed, job, details).kind, PublishQuestionKind::kNone);
    const PublishNotice notice = NoticeForPublish(PublishOutcome::kFailed, PublishMethod::kFtp, details);
    EXPECT_NE(notice.message.find("offered encryption (TLS) before and does not now"), std::string::npos)
        << notice.message;
  }
  // Checked once after the loop, for all three attempts: the log holds every command the server
  // received.
  EXPECT_FALSE(m_Server.Received("USER")) << m_Server.Log();
  EXPECT_FALSE(m_Server.Received("PASS"));
}

// --- TLS -----------------------------------------------------------------------

FtpServerOptions TlsWith(const TestCertificate& certificate) {
  // Only the paths are handed over, so the certificate object has to live as long as the server
  // that reads its files.
  FtpServerOptions options;
  options.certificate = certificate.CertificateFile();
  options.key = certificate.KeyFile();
  return options;
}

TEST(FtpsUpload, TheLoginAndThePageGoOverTlsWithTheCertificateVerified) {
  // The certificate is made out to the address that server.Address() uses. With another name it
  // would be refused even as a trusted one.
  const TestCertificate certificate("IP:127.0.0.1");
  ASSERT_TRUE(certificate.Made());
  FtpTestServer server(TlsWith(certificate));
  ASSERT_TRUE(server.Running()) << server.Log();
  TempFolder local;
  DiagCapture diag;

  // A self-signed certificate is its own authority, so naming its file as the CA file lets it
  // verify. The trust is left at its default because nothing goes in clear.
  const TransferResult result =
      UploadFileByFtp({server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword,
                       local.Write("P100.tti", kPageFile), "P100.tti", certificate.CertificateFile()},
                      QuickLimits());

  EXPECT_EQ(result.code, 0) << diag.Text() << server.Log();
  EXPECT_TRUE(result.encrypted);
  // `encrypted` tells about this transfer, `tlsOffered` about the server. The latter is what a
  // later publish remembers.
  EXPECT_TRUE(result.tlsOffered);
  EXPECT_EQ(ReadWholeFile(server.ServedPath("P100.tti")), kPageFile);
}

// A server that offers TLS with a certificate that does not verify is never
// given the login, nor a page. The result tells why, and carries the
// certificate, read without trust, for the user to judge.
TEST(FtpsUpload, ACertificateThatDoesNotVerifyIsRefused) {
  // `served` and `otherKey` have the same subject and address and differ in the key alone, so the
  // key must decide. `otherName` differs in the host name, and `issued` is signed by `otherKey`
  // instead of by itself.
  const TestCertificate served("IP:127.0.0.1");
  const TestCertificate otherKey("IP:127.0.0.1");
  const TestCertificate otherName("DNS:inserter.example.org");
  const TestCertificate issued("IP:127.0.0.1", &otherKey);
  ASSERT_TRUE(served.Made() && otherKey.Made() && otherName.Made() && issued.Made());
  struct Case {
    const char* what;
    const TestCertificate* servedCertificate;
    // An empty name means that the system's store decides.
    std::string caFile;
    const char* problem;
  };
  // Each case fails for one reason. The certificate with the other host name is named as its own
  // CA file, so its signature verifies and only the name is wrong.
  const Case cases[] = {
      {"self-signed, not in the system's store", &served, "", "It is self-signed"},
      {"signed by another key than the one trusted", &served, otherKey.CertificateFile(),
       "It is self-signed"},
      {"made out to another host name", &otherName, otherName.CertificateFile(),
       "It is made out to another name than the server's."},
      {"issued by a private authority that is not named", &issued, "",
       "It was issued by an authority that this computer does not know"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new server for each case has an empty log, so the checks for USER and PASS speak about
    // this case only.
    FtpTestServer server(TlsWith(*c.servedCertificate));
    ASSERT_TRUE(server.Running()) << server.Log();
    TempFolder local;
    DiagCapture diag;

    const TransferResult result =
        UploadFileByFtp({server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword,
                         local.Write("P100.tti", kPageFile), "P100.tti", c.caFile},
                        QuickLimits());

    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.failure, TransferFailure::kCertificateRefused) << result.errorText;
    EXPECT_FALSE(result.loggedIn);
    EXPECT_FALSE(std::filesystem::exists(server.ServedPath("P100.tti")));
    EXPECT_EQ(server.Log().find("USER"), std::string::npos) << server.Log();
    EXPECT_FALSE(server.Received("PASS"));
    // rfind with position 0 can match only at the start, so this checks that the problem begins
    // with the expected words and lets more text follow.
    EXPECT_EQ(result.certificate.problem.rfind(c.problem, 0), 0u) << result.certificate.problem;
    // The expected value is computed by openssl from the certificate file, independently of the
    // code that read the certificate from the connection.
    EXPECT_EQ(result.certificate.fingerprint, c.servedCertificate->PublicKeyFingerprint());
    const std::string message =
        NoticeForPublish(PublishOutcome::kFailed, PublishMethod::kFtp, result).message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
  }
}

// The done test of trusting by fingerprint: the certificate is trusted once,
// after the question that shows its fingerprint, and then accepted; another
// certificate in its place gets no login, and a sterner question.
TEST(FtpsUpload, ASelfSignedServerIsTrustedOnceThenAccepted) {
  // Both certificates name the same subject and address, so only their keys can tell the two
  // servers apart.
  const TestCertificate certificate("IP:127.0.0.1");
  const TestCertificate other("IP:127.0.0.1");
  ASSERT_TRUE(certificate.Made() && other.Made());
  const std::string fingerprint = certificate.PublicKeyFingerprint();
  // SHA-256 has 32 bytes: 64 hex digits and 31 colons between the pairs make 95 characters. An
  // empty string from a failed openssl run would stop the test here.
  ASSERT_EQ(fingerprint.size(), 95u);
  FtpTestServer server(TlsWith(certificate));
  ASSERT_TRUE(server.Running()) << server.Log();
  TempFolder local;
  DiagCapture diag;
  // Starts with no trust and no CA file, as on the first publish to an unknown server.
  PublishJob job{local.Write("P100.tti", kPageFile),
                 "P100.tti",
                 {server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, ""},
                 QuickLimits(),
                 ""};

  TransferResult details;
  EXPECT_EQ(PublishPageFile(job, &details), PublishOutcome::kFailed);
  EXPECT_EQ(details.failure, TransferFailure::kCertificateRefused);
  EXPECT_TRUE(details.tlsOffered);
  // The certificate is read although the connection was refused, since the user needs its
  // fingerprint in order to judge it.
  EXPECT_EQ(details.certificate.fingerprint, fingerprint);
  EXPECT_NE(details.certificate.subject.find("wxMIV test server"), std::string::npos);
  EXPECT_FALSE(server.Received("USER"));
  const PublishQuestion question = QuestionAfterPublish(PublishOutcome::kFailed, job, details);
  ASSERT_EQ(question.kind, PublishQuestionKind::kTrustCertificate);
  EXPECT_NE(question.message.find(fingerprint), std::string::npos) << question.message;
  EXPECT_NE(question.message.find("It is self-signed"), std::string::npos) << question.message;
  // The yes stores the fingerprint that this attempt showed, and the attempt itself adds that the
  // server offered TLS. From then on the key vouches for the server without any authority.
  job.trust = TrustAfterYes(question.kind, TrustAfterPublish(job.trust, details), details);
  EXPECT_EQ(job.trust.trustedKey, fingerprint);
  EXPECT_TRUE(job.trust.offeredTls);

  // The second round shows that trust given once holds: the same job goes through again without
  // another question.
  for (int publish = 0; publish < 2; ++publish) {
    SCOPED_TRACE(publish);
    EXPECT_EQ(PublishPageFile(job, &details), PublishOutcome::kSent) << diag.Text();
    EXPECT_TRUE(details.encrypted);
    EXPECT_EQ(ReadWholeFile(server.ServedPath("P100.tti")), kPageFile);
    EXPECT_EQ(QuestionAfterPublish(PublishOutcome::kSent, job, details).kind, PublishQuestionKind::kNone);
  }
  EXPECT_TRUE(server.Received("PASS"));

  // Runs beside the first server on another port. Only the address in the job changes, so the job
  // meets a strange key while it trusts the old one.
  FtpTestServer impostor(TlsWith(other));
  ASSERT_TRUE(impostor.Running()) << impostor.Log();
  job.settings.server = impostor.Address();
  EXPECT_EQ(PublishPageFile(job, &details), PublishOutcome::kFailed);
  // With a key already trusted, a different one is reported as changed and not as merely
  // unverified. That is what leads to the sterner question.
  EXPECT_EQ(details.failure, TransferFailure::kCertificateChanged);
  EXPECT_EQ(details.certificate.fingerprint, other.PublicKeyFingerprint());
  EXPECT_FALSE(impostor.Received("USER")) << impostor.Log();
  const PublishQuestion changed = QuestionAfterPublish(PublishOutcome::kFailed, job, details);
  ASSERT_EQ(changed.kind, PublishQuestionKind::kTrustChangedCertificate);
  // The answer offered first is no, so a hasty key press does not accept the new key.
  EXPECT_TRUE(changed.noIsDefault);
  // The question shows the trusted and the new fingerprint, so that the user can compare them.
  EXPECT_NE(changed.message.find(fingerprint), std::string::npos) << changed.message;
  EXPECT_NE(changed.message.find(other.PublicKeyFingerprint()), std::string::npos) << changed.message;
}

TEST(FtpsUpload, APrivateAuthorityNamedAsCaFileVouchesForItsServer) {
  // The authority's own name does not match the server and need not, as it only signs. The host
  // name is checked against the certificate it issued.
  const TestCertificate authority("DNS:authority.example.org");
  const TestCertificate issued("IP:127.0.0.1", &authority);
  // This covers the authority as well, because a certificate is only made when its issuer was.
  ASSERT_TRUE(issued.Made());
  FtpTestServer server(TlsWith(issued));
  ASSERT_TRUE(server.Running()) << server.Log();
  TempFolder local;
  DiagCapture diag;
  // Names the authority's certificate, not the server's, as the CA file. No fingerprint is
  // trusted, so the signature alone must carry the publish.
  const PublishJob job{local.Write("P100.tti", kPageFile),
                       "P100.tti",
                       {server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, ""},
                       QuickLimits(),
                       authority.CertificateFile()};
  TransferResult details;
  EXPECT_EQ(PublishPageFile(job, &details), PublishOutcome::kSent) << diag.Text() << server.Log();
  EXPECT_TRUE(details.encrypted);
  EXPECT_EQ(ReadWholeFile(server.ServedPath("P100.tti")), kPageFile);
}

// --- Servers that cannot be reached ---------------------------------------

// Servers that cannot be reached, or are named wrongly: no login, so the
// connection step is what failed.
TEST(FtpUploadFailure, UnreachableServersFailToConnect) {
  TempFolder local;
  const std::string localPath = local.Write("P100.tti", kPageFile);
  // Holds its port for the whole test, so no other program can begin to listen there and turn the
  // refusal into a connection.
  const ClosedPort closed;
  ASSERT_GT(closed.Port(), 0);
  struct Case {
    std::string server;
    int curlCode;
    TransferFailure failure;
  };
  // One case for each way to fail: a refused connection, a host name that cannot exist because
  // ".invalid" is reserved, and three server names that are turned down for their form: empty,
  // with port 0, or with a user name in them.
  const Case cases[] = {
      {"127.0.0.1:" + std::to_string(closed.Port()), CURLE_COULDNT_CONNECT,
       TransferFailure::kCouldNotConnect},
      {"wxmiv-test.invalid", CURLE_COULDNT_RESOLVE_HOST, TransferFailure::kUnknownHost},
      {"", CURLE_URL_MALFORMAT, TransferFailure::kBadServer},
      {"127.0.0.1:0", CURLE_URL_MALFORMAT, TransferFailure::kBadServer},
      {"user@127.0.0.1", CURLE_URL_MALFORMAT, TransferFailure::kBadServer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    DiagCapture diag;
    const TransferResult result =
        UploadFileByFtp({c.server, "wxmiv", "pass-Word", localPath, "P100.tti", ""}, QuickLimits());
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.curlCode, c.curlCode) << result.errorText;
    EXPECT_EQ(result.failure, c.failure);
    // No server ever answered, so there is no reply code to report.
    EXPECT_EQ(result.replyCode, 0);
    // The server is logged as it was typed, even when it is malformed, and the curl code follows
    // on the next line.
    EXPECT_TRUE(diag.Contains("Connecting with ftp=" + c.server +
                              " user=wxmiv\ny=" + std::to_string(c.curlCode) + " "))
        << diag.Text();
    EXPECT_TRUE(diag.Contains("\n[send] InternetConnect Failed\n")) << diag.Text();
    EXPECT_FALSE(diag.Contains("pass-Word"));
  }
}

TEST(FtpUploadFailure, ASilentServerIsGivenUp) {
  TempFolder local;
  // The connection itself succeeds here, but the greeting that an FTP server sends first never
  // comes. Only a limit on the answer can end the wait.
  const SilentPort silent;
  ASSERT_GT(silent.Port(), 0);
  UploadLimits limits = QuickLimits();
  limits.response = std::chrono::seconds(1);
  DiagCapture diag;

  const TransferResult result = UploadFileByFtp({"127.0.0.1:" + std::to_string(silent.Port()), "wxmiv",
                                                 "pass", local.Write("P100.tti", kPageFile), "P100.tti", ""},
                                                limits);

  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.curlCode, CURLE_OPERATION_TIMEDOUT) << result.errorText;
  // The time-out struck before any login, so it counts as no answer and not as a transfer that was
  // too slow.
  EXPECT_EQ(result.failure, TransferFailure::kNoAnswer);
  EXPECT_TRUE(diag.Contains("\n[send] InternetConnect Failed\n")) << diag.Text();
}

// A missing file, a FIFO (which would never end) and a folder are not page
// files: nothing is sent anywhere.
TEST(FtpUploadFailure, WhatIsNoReadableFileIsNotSent) {
  // Were the file looked at only after connecting, the refused connection would be reported here
  // in place of the read error.
  const ClosedPort closed;
  TempFolder local;
  // Opening a FIFO to read normally blocks until someone opens it to write. Nobody does here, so a
  // plain open would hang the test.
  ASSERT_EQ(::mkfifo(local.Path("fifo.tti").c_str(), 0600), 0);
  // The empty name yields the temporary folder itself, which exists but cannot be read as a file.
  for (const std::string& path : {local.Path("gone.tti"), local.Path("fifo.tti"), local.Path("")}) {
    SCOPED_TRACE(path);
    DiagCapture diag;
    const TransferResult result = UploadFileByFtp(
        {"127.0.0.1:" + std::to_string(closed.Port()), "wxmiv", "pass", path, "P100.tti", ""}, QuickLimits());

    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.curlCode, CURLE_READ_ERROR);
    EXPECT_EQ(result.failure, TransferFailure::kLocalFileUnreadable);
    EXPECT_TRUE(diag.Contains("\n[send] FtpPutFile Failed\n")) << diag.Text();
  }
}

}  // namespace
