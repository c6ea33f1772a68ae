// SPDX-License-Identifier: GPL-3.0-or-later
// Saving over an existing page file: links, owners, special files, folders
// that cannot be written, and the temporary files that killed saves left
// behind. Real files in a temporary folder; saves that are killed or run as
// another user run in a child process.
#include "formats/page_file_writer.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "formats/file_descriptor.h"
#include "formats/page_file_types.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

namespace fs = std::filesystem;

// What a save did in a child process.
struct ChildOutcome {
  int signal = 0;  // the signal that ended the child, 0 when it ended itself
  bool saved = false;
  std::string why;
};

// Runs ReplaceFileContents in a child process that `prepare` sets up first
// (another user, a limit), so that neither the set-up nor a kill reaches
// the tests.
template <typename Prepare>
ChildOutcome SaveInChild(const std::string& path, const std::string& text, Prepare prepare) {
  int report[2];
  if (::pipe(report) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    prepare();
    std::string why;
    const std::string result = (ReplaceFileContents(path, text, why) ? "1" : "0") + why;
    const ssize_t written = ::write(report[1], result.data(), result.size());
    ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 4);
  }
  ::close(report[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<std::size_t>(n));
  ::close(report[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ChildOutcome outcome;
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  if (!result.empty()) {
    outcome.saved = result[0] == '1';
    outcome.why = result.substr(1);
  }
  return outcome;
}

// Returns the file names in one folder without their paths, subfolders included, so a test can
// compare the whole listing at once.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives entries in no set order, so the names are sorted to make comparisons
  // repeatable.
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
    // A relative link is resolved from the folder that holds it: from links/, "../pages/real.tti"
    // leads to pages/real.tti. Resolved from the working directory it would miss the target.
    fs::create_symlink(c.absolute ? fs::path(target) : fs::path("../pages/real.tti"),
                       folder.Path("links/a.tti"));
    std::string link = folder.Path("links/a.tti");
    if (c.chain) {
      // Two hops: b.tti leads to a.tti, which leads to ../pages/real.tti, so following one link is
      // not enough.
      fs::create_symlink("a.tti", folder.Path("links/b.tti"));
      link = folder.Path("links/b.tti");
    }
    // The two paths may be spelled differently, for example with "..", so both are normalized
    // first. The weak form is needed because canonical() fails on a target that does not exist
    // yet.
    EXPECT_EQ(fs::weakly_canonical(FileBehindLinks(link)), fs::weakly_canonical(target));

    std::string why;
    ASSERT_TRUE(ReplaceFileContents(link, "OL,1,new\r\n", why)) << why;
    // Renaming a new file over the link's own name would turn the link into a regular file and
    // leave the target with its old text.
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
  // Taken before the chown below: the inode stays valid for the comparison, but for root the owner
  // and group do not, hence the literal 65534 in the expectations.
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
  // The mask drops the file type bits and keeps set-group-ID, so 02640 is compared whole and not
  // just as 0640.
  EXPECT_EQ(after.st_mode & 07777, 02640u);
  EXPECT_EQ(after.st_uid, root ? 65534u : before.st_uid);
  EXPECT_EQ(after.st_gid, root ? 65534u : before.st_gid);

  // A new file gets the usual permissions.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(ReplaceFileContents(folder.Path("new.tti"), "x", why));
  ::umask(mask);
  ASSERT_EQ(::stat(folder.Path("new.tti").c_str(), &after), 0);
  // 0666 less the umask 022 is 0644. The umask is set for this one call so that the result does
  // not depend on the caller's environment; a file left with mkstemp's 0600 would fail here.
  EXPECT_EQ(after.st_mode & 07777, 0644u);
}

TEST(PageFileWriterTest, WhatIsNotARegularFileIsNeverReplaced) {
  TempFolder folder;
  const std::string fifo = folder.Path("pipe.tti");
  // Opening a pipe for writing waits for a reader, so code that opened it before checking its type
  // would hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder.Path("folder.tti"));
  // The two links point at each other, so following them has no end and needs a limit.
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
  // lstat looks at the name itself, so a link put in the pipe's place would not pass.
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(fs::is_symlink(folder.Path("loop-a.tti")));
  // The pipe, the folder and the two links: a temporary file or a newly made "missing" folder
  // would raise the count.
  EXPECT_EQ(Names(folder.Path("")).size(), 4u);
}

// Copies that the user made beside the page, whatever their names and
// contents, and however old, are never taken for what a save left behind.
TEST(PageFileWriterTest, TheUsersCopiesBesideThePageSurviveItsSaves) {
  TempFolder folder;
  DiagCapture diag;
  TTXCarousel page;
  page.First().SetRow(1, "first");
  const std::string path = folder.Path("page.tti");
  ASSERT_TRUE(SavePage(page, path));
  const std::string saved = ReadWholeFile(path);
  const std::vector<std::string> copies = {"page.tti.Backup", "page.tti.Copy01", "page.tti.OLDv2a",
                                           "page.tti.bak001", "page.tti.2Jan25", "page.tti.Ab12Cd",
                                           "page.tti.x9Y8z7", ".page.tti.swp"};
  for (const std::string& copy : copies) {
    fs::copy_file(path, folder.Path(copy));
    fs::last_write_time(folder.Path(copy), fs::file_time_type::clock::now() - std::chrono::hours(24));
  }
  folder.Write("page.tti.Qw3Er5", saved.substr(0, 20));  // a copy cut short
  folder.Write("page.tti.Zz9Zz9", "");

  page.First().SetRow(1, "second");
  ASSERT_TRUE(SavePage(page, path));
  ASSERT_TRUE(SavePage(page, path));
  for (const std::string& copy : copies) EXPECT_EQ(ReadWholeFile(folder.Path(copy)), saved) << copy;
  EXPECT_EQ(ReadWholeFile(folder.Path("page.tti.Qw3Er5")), saved.substr(0, 20));
  EXPECT_TRUE(fs::exists(folder.Path("page.tti.Zz9Zz9")));
  EXPECT_EQ(Names(folder.Path("")).size(), copies.size() + 3);
}

// What a save writes first goes to ".NAME.wxmiv-save-" and twelve letters
// and digits. Those of killed saves go at the next save of the same file;
// those of saves that still run (locked, or written a moment ago) stay.
TEST(PageFileWriterTest, TheTemporaryFilesOfKilledSavesAreRemovedAndNothingElse) {
  TempFolder folder;
  const std::string page = folder.Write("page.tti", "OL,1,old\n");
  const std::string text = "DE,Description\r\nDS,inserter\r\nSP," + page + "\r\nPN,10000\r\n";
  struct File {
    const char* name;
    std::string bytes;
    bool old;
    bool removed;
  };
  const std::vector<File> files = {
      {".page.tti.wxmiv-save-Ab12Cd34Ef56", text, true, true},                // killed before its rename
      {".page.tti.wxmiv-save-x9Y8z7W6v5U4", "", true, true},                  // killed before its write
      {".page.tti.wxmiv-save-Qw3Er5Ty7Ui9", text.substr(0, 20), true, true},  // killed during it
      {".page.tti.wxmiv-save-Zz9Zz9Zz9Zz9", text, false, false},              // another save's, running
      {".page.tti.wxmiv-save-Ab12Cd34Ef5", text, true, false},                // not a name it gives
      {".page.tti.wxmiv-save-Ab12Cd34Ef5-", text, true, false},
      {"page.tti.wxmiv-save-Ab12Cd34Ef56", text, true, false},
      {".other.tti.wxmiv-save-Ab12Cd34Ef56", text, true, false},  // another page's
      {".page.tti.wxmiv-save-Lk8Jh7Gf6Ds5", text, true, false},   // locked below: a save that runs
  };
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const File& file : files) {
    folder.Write(file.name, file.bytes);
    if (file.old) fs::last_write_time(folder.Path(file.name), longAgo);
  }
  const FileDescriptor running(::open(folder.Path(".page.tti.wxmiv-save-Lk8Jh7Gf6Ds5").c_str(), O_RDONLY));
  ASSERT_EQ(::flock(running.Get(), LOCK_EX), 0);
  fs::create_directory(folder.Path(".page.tti.wxmiv-save-Dd4Ee5Ff6Gg7"));
  fs::last_write_time(folder.Path(".page.tti.wxmiv-save-Dd4Ee5Ff6Gg7"), longAgo);
  const std::string outside = folder.Write("outside", "kept");
  fs::create_symlink("outside", folder.Path(".page.tti.wxmiv-save-Ss1Tt2Uu3Vv4"));
  const std::string othersUser = folder.Path(".page.tti.wxmiv-save-Uu5Vv6Ww7Xx8");
  if (::geteuid() == 0) {
    folder.Write(".page.tti.wxmiv-save-Uu5Vv6Ww7Xx8", text);
    fs::last_write_time(othersUser, longAgo);
    ASSERT_EQ(::chown(othersUser.c_str(), 65534, 65534), 0);
  }

  std::string why;
  ASSERT_TRUE(ReplaceFileContents(page, "OL,1,new\r\n", why)) << why;
  for (const File& file : files) EXPECT_EQ(fs::exists(folder.Path(file.name)), !file.removed) << file.name;
  EXPECT_TRUE(fs::is_directory(folder.Path(".page.tti.wxmiv-save-Dd4Ee5Ff6Gg7")));
  EXPECT_TRUE(fs::is_symlink(folder.Path(".page.tti.wxmiv-save-Ss1Tt2Uu3Vv4")));
  EXPECT_EQ(ReadWholeFile(outside), "kept");
  if (::geteuid() == 0) {
    EXPECT_TRUE(fs::exists(othersUser));
  }
  EXPECT_EQ(ReadWholeFile(page), "OL,1,new\r\n");
}

// A save killed while it writes (here by the signal of the file size
// limit) leaves the page as it was, and its temporary file, which stays
// while a save could still be running it and goes at the next save after
// that. The temporary file's name holds the page's: the longest name that
// a file may have works too.
TEST(PageFileWriterTest, ASaveKilledWhileItWritesLeavesThePageWholeAndIsTidiedAfter) {
  for (const std::string& name : {std::string("page.tti"), std::string(251, 'n') + ".tti"}) {
    SCOPED_TRACE(name.size());
    TempFolder folder;
    const std::string path = folder.Write(name, "OL,1,old\n");
    const ChildOutcome killed = SaveInChild(path, std::string(1000, 'x'), [] {
      const struct rlimit none = {0, 0};
      ::setrlimit(RLIMIT_CORE, &none);
      const struct rlimit small = {100, 100};
      ::setrlimit(RLIMIT_FSIZE, &small);
      std::signal(SIGXFSZ, SIG_DFL);
    });
    ASSERT_EQ(killed.signal, SIGXFSZ);
    EXPECT_EQ(ReadWholeFile(path), "OL,1,old\n");
    std::vector<std::string> names = Names(folder.Path(""));
    ASSERT_EQ(names.size(), 2u);
    const std::string leftover = names[0] == name ? names[1] : names[0];
    EXPECT_EQ(leftover.find('.'), 0u);
    EXPECT_NE(leftover.find(".wxmiv-save-"), std::string::npos) << leftover;

    std::string why;
    ASSERT_TRUE(ReplaceFileContents(path, "OL,1,new\r\n", why)) << why;
    EXPECT_TRUE(fs::exists(folder.Path(leftover)));  // as young as a save that runs
    fs::last_write_time(folder.Path(leftover), fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_TRUE(ReplaceFileContents(path, "OL,1,newer\r\n", why)) << why;
    EXPECT_EQ(ReadWholeFile(path), "OL,1,newer\r\n");
    EXPECT_EQ(Names(folder.Path("")), std::vector<std::string>{name});
  }
}

// Where the folder cannot be written, the page is not written over in place
// (a kill meanwhile would leave it half old and half new) and nothing goes
// to the temporary folder: the save is refused with the way out. Root
// writes everywhere, so under root the save runs as another user.
TEST(PageFileWriterTest, AFolderThatCannotBeWrittenIsRefusedAndThePageStaysWhole) {
  TempFolder folder;
  fs::permissions(folder.Path(""), fs::perms(0755));
  const std::string pages = folder.Path("pages");
  const std::string tmp = folder.Path("tmp");
  fs::create_directory(pages);
  fs::create_directory(tmp);
  fs::permissions(tmp, fs::perms(0777));
  const std::string page = folder.Write("pages/page.tti", "OL,1,the old page\n");
  fs::permissions(page, fs::perms(0666));  // the file itself may be written
  fs::permissions(pages, fs::perms(0555));
  struct stat before {};
  ASSERT_EQ(::stat(page.c_str(), &before), 0);
  for (const std::string& path : {page, folder.Path("pages/new.tti")}) {
    SCOPED_TRACE(path);
    const ChildOutcome outcome = SaveInChild(path, "OL,1,new\r\n", [&tmp] {
      ::setenv("TMPDIR", tmp.c_str(), 1);
      if (::geteuid() == 0 &&
          (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        ::_exit(3);
      }
    });
    ASSERT_EQ(outcome.signal, 0);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.why, "the folder " + pages + " cannot be written: choose another folder");
  }
  fs::permissions(pages, fs::perms(0755));
  EXPECT_EQ(ReadWholeFile(page), "OL,1,the old page\n");
  struct stat after {};
  ASSERT_EQ(::stat(page.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtime, before.st_mtime);
  EXPECT_EQ(Names(pages), std::vector<std::string>{"page.tti"});
  EXPECT_TRUE(Names(tmp).empty());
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
