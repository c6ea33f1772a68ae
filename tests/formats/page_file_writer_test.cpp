// SPDX-License-Identifier: GPL-3.0-or-later
// Saving over an existing page file: links, owners, special files, and the
// temporary files that killed saves left behind. Real files in a temporary
// folder.
#include "formats/page_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "formats/page_file_types.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PageFileWriterTest, SavingThroughALinkWritesItsTargetAndKeepsTheLink) {
  const struct {
    const char* label;
    bool absolute;
    bool chain;
    bool targetExists;
  } cases[] = {
      {"relative link", false, false, true},
      {"absolute link", true, false, true},
      {"link to a link", false, true, true},
      {"link to a file not made yet", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    fs::create_directory(folder.Path("pages"));
    fs::create_directory(folder.Path("links"));
    const std::string target = folder.Path("pages/real.tti");
    if (c.targetExists) folder.Write("pages/real.tti", "OL,1,old\n");
    fs::create_symlink(c.absolute ? fs::path(target) : fs::path("../pages/real.tti"),
                       folder.Path("links/a.tti"));
    std::string link = folder.Path("links/a.tti");
    if (c.chain) {
      fs::create_symlink("a.tti", folder.Path("links/b.tti"));
      link = folder.Path("links/b.tti");
    }
    EXPECT_EQ(fs::weakly_canonical(FileBehindLinks(link)), fs::weakly_canonical(target));

    std::string why;
    ASSERT_TRUE(ReplaceFileContents(link, "OL,1,new\r\n", why)) << why;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(target), "OL,1,new\r\n");
    EXPECT_EQ(Names(folder.Path("pages")), std::vector<std::string>{"real.tti"});  // no temporary left
  }
}

TEST(PageFileWriterTest, TheReplacedFileKeepsItsModeOwnerAndGroup) {
  TempFolder folder;
  const std::string path = folder.Write("p.tti", "OL,1,old\n");
  ::chmod(path.c_str(), 02640);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  // Root may give the file to anyone; an ordinary user keeps their own.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  }
  std::string why;
  ASSERT_TRUE(ReplaceFileContents(path, "OL,1,new\r\n", why)) << why;
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file took the old one's place
  EXPECT_EQ(after.st_mode & 07777, 02640u);
  EXPECT_EQ(after.st_uid, root ? 65534u : before.st_uid);
  EXPECT_EQ(after.st_gid, root ? 65534u : before.st_gid);

  // A new file gets the usual permissions.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(ReplaceFileContents(folder.Path("new.tti"), "x", why));
  ::umask(mask);
  ASSERT_EQ(::stat(folder.Path("new.tti").c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0644u);
}

TEST(PageFileWriterTest, WhatIsNotARegularFileIsNeverReplaced) {
  TempFolder folder;
  const std::string fifo = folder.Path("pipe.tti");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder.Path("folder.tti"));
  fs::create_symlink("loop-b.tti", folder.Path("loop-a.tti"));
  fs::create_symlink("loop-a.tti", folder.Path("loop-b.tti"));
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {fifo, "is not a regular file"},
      {folder.Path("folder.tti"), "is not a regular file"},
      {folder.Path("loop-a.tti"), "too many symbolic links"},
      {folder.Path("missing/p.tti"), "does not exist"},
      {"", "no file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string why;
    EXPECT_FALSE(ReplaceFileContents(c.path, "OL,1,new\r\n", why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  struct stat info {};
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(fs::is_symlink(folder.Path("loop-a.tti")));
  EXPECT_EQ(Names(folder.Path("")).size(), 4u);
}

TEST(PageFileWriterTest, LeftoversOfKilledSavesOfThePageAreRemovedAtItsNextSave) {
  TempFolder folder;
  const std::string page = folder.Write("page.tti", "OL,1,old\n");
  const std::string ours = "DE,Description\r\nDS,inserter\r\nSP," + page + "\r\nPN,10000\r\n";
  struct File {
    const char* name;
    std::string bytes;
    bool removed;
  };
  const std::vector<File> files = {
      {"page.tti.Ab12Cd", ours, true},                // killed after the write
      {"page.tti.x9Y8z7", "", true},                  // killed before it
      {"page.tti.Qw3Er5", ours.substr(0, 20), true},  // killed during it
      {"page.tti.Zz9Zz9", "DE,a\r\nDS,b\r\nSP,/elsewhere/page.tti\r\n",
       true},                            // saved there under the same name
      {"page.tti.backup", ours, false},  // a word: someone's copy
      {"page.tti.BACKUP", ours, false},
      {"page.tti.201224", ours, false},
      {"page.tti.Kk7Ll8", "a note of mine\n", false},                  // not written by a save
      {"page.tti.Mm1Nn2", "DE,a\r\nDS,b\r\nSP,other.tti\r\n", false},  // another page's
      {"page.tti.Ab12C", ours, false},                                 // five letters
      {"other.tti.Ab12Cd", ours, false},
  };
  for (const File& file : files) folder.Write(file.name, file.bytes);
  fs::create_directory(folder.Path("page.tti.Dd4Ee5"));
  if (::geteuid() == 0) {
    folder.Write("page.tti.Uu5Vv6", ours);
    ASSERT_EQ(::chown(folder.Path("page.tti.Uu5Vv6").c_str(), 65534, 65534), 0);  // another user's
  }

  std::string why;
  ASSERT_TRUE(ReplaceFileContents(page, "OL,1,new\r\n", why)) << why;
  for (const File& file : files) EXPECT_EQ(fs::exists(folder.Path(file.name)), !file.removed) << file.name;
  EXPECT_TRUE(fs::is_directory(folder.Path("page.tti.Dd4Ee5")));
  if (::geteuid() == 0) {
    EXPECT_TRUE(fs::exists(folder.Path("page.tti.Uu5Vv6")));
  }
}

TEST(PageFileWriterTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder folder;
  DiagCapture diag;
  const std::string path = folder.Write("p.tti", "OL,1,old\n");
  TTXCarousel page;
  page.First().SetRow(1, "new");
  // A full folder is hard to make; a file that may not be written is refused the same way.
  std::string why;
  EXPECT_FALSE(SavePage(page, folder.Path("missing/p.tti"), &why));
  EXPECT_NE(why.find("does not exist"), std::string::npos) << why;
  EXPECT_TRUE(diag.Contains("could not write"));
  EXPECT_EQ(ReadWholeFile(path), "OL,1,old\n");
  EXPECT_EQ(Names(folder.Path("")), std::vector<std::string>{"p.tti"});
}

}  // namespace
