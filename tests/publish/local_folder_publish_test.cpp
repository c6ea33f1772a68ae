// SPDX-License-Identifier: GPL-3.0-or-later
// Publishing into a folder of this machine.
#include "publish/local_folder_publish.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "diag_capture.h"
#include "publish/publish_page.h"
#include "publish/transfer_control.h"

namespace {

// Publishes one sample page from a source folder into a separate destination folder and checks
// both the reported result and what is left on disk. The fixture prepares the two folders afresh
// for each test, and the tests then call PublishIntoFolder directly or go through PublishPageFile
// with a job. The literal below is split after \x1b because a hex escape would otherwise take in
// the following A as another digit.
const std::string kPageFile =
    "PN,10000\r\nOL,1,\x1b"
    "Anew page \xa3\r\n";

class LocalFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_LocalPath = m_Local.Write("P100.tti", kPageFile);
    // Kept apart from the root of m_Inserter, so a test can put other files beside it without
    // changing what FilesIn sees.
    std::filesystem::create_directory(m_Inserter.Path("in"));
  }
  std::vector<std::string> FilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order. It skips only "." and "..", so a leftover hidden
    // temporary file would be listed too.
    std::sort(names.begin(), names.end());
    return names;
  }
  mode_t Mode(const std::string& path) const {
    struct stat status {};
    ::stat(path.c_str(), &status);
    // Drops the file type but keeps the set-user-id, set-group-id and sticky bits: 0100644 becomes
    // 0644. If stat fails, the zeroed struct gives 0.
    return status.st_mode & 07777;
  }

  TempFolder m_Local;
  TempFolder m_Inserter;
  std::string m_LocalPath;
  DiagCapture m_Diag;
};

TEST_F(LocalFolderTest, WritesTheFileByteForByteAndLeavesNoTemporaryFile) {
  // The umask belongs to the whole process, so it is fixed for the expected mode (0666 without 022
  // is 0644) and put back afterwards.
  const mode_t previous = ::umask(022);
  const TransferResult result = PublishIntoFolder(m_LocalPath, m_Inserter.Path("in"), "P100.tti");
  ::umask(previous);

  EXPECT_EQ(result.code, 0) << result.errorText;
  EXPECT_EQ(ReadWholeFile(m_Inserter.Path("in/P100.tti")), kPageFile);
  EXPECT_EQ(FilesIn(m_Inserter.Path("in")), std::vector<std::string>{"P100.tti"});
  EXPECT_EQ(Mode(m_Inserter.Path("in/P100.tti")), 0644u);
  EXPECT_TRUE(m_Diag.Contains("Writing into folder=" + m_Inserter.Path("in") + "\n")) << m_Diag.Text();
}

// The new page is a new file: whatever mode the page it replaces had, it
// gets the mode of a saved file, never a set-user-id, set-group-id or sticky
// bit.
TEST_F(LocalFolderTest, ReplacesAnOlderPageWithTheModeOfANewFile) {
  const std::string target = m_Inserter.Write("in/P100.tti", "old page");
  PublishJob job{
      m_LocalPath, "P100.tti", {"", "", "", m_Inserter.Path("in/"), PublishMethod::kLocalFolder}, {}, ""};
  const mode_t previous = ::umask(022);
  // 0400 has no write bit, so replacing the page must not depend on opening the old file for
  // writing.
  for (const mode_t oldMode : {0640, 04755, 02775, 01777, 06777, 0400}) {
    SCOPED_TRACE(oldMode);
    ASSERT_EQ(::chmod(target.c_str(), oldMode), 0);
    TransferResult details;
    EXPECT_EQ(PublishPageFile(job, &details), PublishOutcome::kSent) << details.errorText;
    EXPECT_EQ(ReadWholeFile(target), kPageFile);
    EXPECT_EQ(Mode(target), 0644u);
    EXPECT_EQ(FilesIn(m_Inserter.Path("in")), std::vector<std::string>{"P100.tti"});
  }
  ::umask(previous);
}

TEST_F(LocalFolderTest, FoldersThatCannotTakeThePage) {
  m_Inserter.Write("a-file", "");
  // The inner folder keeps in/P100.tti from being empty, so it can't be replaced by a plain rename
  // or removed by a plain rmdir.
  std::filesystem::create_directories(m_Inserter.Path("in/P100.tti/inside"));
  const struct {
    std::string folder;
    TransferFailure failure;
  } cases[] = {
      {"", TransferFailure::kNoFolder},
      {"relative/folder", TransferFailure::kNoFolder},
      {m_Inserter.Path("missing"), TransferFailure::kFolderMissing},
      {m_Inserter.Path("a-file"), TransferFailure::kFolderMissing},
      // A folder in the page's place: the rename fails.
      {m_Inserter.Path("in"), TransferFailure::kWriteFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const TransferResult result = PublishIntoFolder(m_LocalPath, c.folder, "P100.tti");
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.failure, c.failure) << result.errorText;
  }
  // The failed rename must leave neither a temporary file nor a changed folder behind.
  EXPECT_EQ(FilesIn(m_Inserter.Path("in")), std::vector<std::string>{"P100.tti"});
  EXPECT_TRUE(std::filesystem::is_directory(m_Inserter.Path("in/P100.tti/inside")));
}

TEST_F(LocalFolderTest, ACancelledPublishWritesNothing) {
  TransferControl control;
  // Set before the call, so the publish finds the cancellation already in place when it starts.
  control.Cancel();
  const TransferResult result = PublishIntoFolder(m_LocalPath, m_Inserter.Path("in"), "P100.tti", &control);

  EXPECT_EQ(result.failure, TransferFailure::kCancelled);
  EXPECT_EQ(FilesIn(m_Inserter.Path("in")), std::vector<std::string>{});
}

}  // namespace
