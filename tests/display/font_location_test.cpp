// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the teletext font beside the program: installed and build-tree
// layouts, links to the program, and a missing font.
#include "display/font_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "diag_capture.h"

namespace fs = std::filesystem;

namespace {

class FontLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code error;
    root = fs::canonical(folder.Path(""), error);
    ASSERT_FALSE(error);
  }

  // Creates an empty file (and its folders) below the temporary root.
  fs::path Touch(const std::string& relative) {
    fs::path path = root / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path.string()) << "x";
    return path;
  }

  TempFolder folder;
  fs::path root;
};

TEST_F(FontLocationTest, FindsTheFontOfEachLayout) {
  struct Case {
    const char* program;
    const char* font;
  };
  const Case cases[] = {
      {"usr/bin/wxmiv", "usr/share/wxmiv/fonts/teletext2.ttf"},
      {"build/src/app/wxmiv", "build/fonts/teletext2.ttf"},
      {"build/src/tool/wxmiv-tool", "build/fonts/teletext2.ttf"},
  };
  for (const Case& c : cases) {
    fs::path program = Touch(c.program);
    fs::path font = Touch(c.font);
    EXPECT_EQ(FindTeletextFontFile(program.string()), font.string()) << c.program;
  }
}

TEST_F(FontLocationTest, EmptyWhenTheFontIsMissing) {
  fs::path program = Touch("opt/wxmiv/bin/wxmiv");
  EXPECT_EQ(FindTeletextFontFile(program.string()), "");
  // A folder of the font's name is no font.
  fs::create_directories(root / "opt/wxmiv/share/wxmiv/fonts/teletext2.ttf");
  EXPECT_EQ(FindTeletextFontFile(program.string()), "");
  // Nor is a font beside the program itself.
  Touch("opt/wxmiv/bin/teletext2.ttf");
  EXPECT_EQ(FindTeletextFontFile(program.string()), "");
  EXPECT_EQ(FindTeletextFontFile(""), "");
}

TEST_F(FontLocationTest, FollowsALinkToTheProgram) {
  fs::path program = Touch("prefix/bin/wxmiv");
  fs::path font = Touch("prefix/share/wxmiv/fonts/teletext2.ttf");
  fs::create_directories(root / "home/bin");
  fs::path link = root / "home/bin/wxmiv";
  fs::create_symlink(program, link);
  EXPECT_EQ(FindTeletextFontFile(link.string()), font.string());
}

TEST_F(FontLocationTest, ResolvesAProgramPathRelativeToTheCurrentFolder) {
  Touch("build/src/app/wxmiv");
  fs::path font = Touch("build/fonts/teletext2.ttf");
  fs::path previous = fs::current_path();
  fs::current_path(root / "build");
  std::string found = FindTeletextFontFile("src/app/wxmiv");
  fs::current_path(previous);
  EXPECT_EQ(found, font.string());
}

}  // namespace
