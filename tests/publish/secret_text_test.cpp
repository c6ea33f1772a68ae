// SPDX-License-Identifier: GPL-3.0-or-later
// The password's buffer, looked at through the kernel's own account of the
// process's memory.
#include "publish/secret_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "publish/publish_settings.h"

namespace {

struct Mapping {
  bool found = false;
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
  std::string flags;  // the VmFlags line of /proc/self/smaps
};

// The mapping of this process that holds `address`.
Mapping MappingOf(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  Mapping mapping;
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> start >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
      inside = start <= at && at < end;
      if (inside) mapping = {true, start, end, ""};
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      mapping.flags = line;
    }
  }
  return mapping;
}

TEST(SecretText, HoldsTheTextAndCopiesShareItsOneBuffer) {
  const SecretText password("p\xc3\xa4ss-W0rd");
  EXPECT_EQ(password.View(), "p\xc3\xa4ss-W0rd");
  EXPECT_EQ(password.size(), 10u);
  EXPECT_EQ(password.c_str()[10], '\0');

  const SecretText copy = password;  // NOLINT(performance-unnecessary-copy-initialization)
  PublishSettings settings;
  settings.password = copy;
  const PublishSettings job = settings;
  EXPECT_EQ(copy.c_str(), password.c_str());
  EXPECT_EQ(job.password.c_str(), password.c_str());
  EXPECT_EQ(job.password, password);
  EXPECT_NE(SecretText("p\xc3\xa4ss-W0rd").c_str(), password.c_str());

  const SecretText none;
  EXPECT_TRUE(none.empty());
  EXPECT_STREQ(none.c_str(), "");
  EXPECT_EQ(none, SecretText(""));
  EXPECT_NE(none, password);
}

// A core dump leaves the pages out, and they hold nothing but the password.
TEST(SecretText, LivesInPagesOfItsOwnThatCoreDumpsLeaveOut) {
  const std::string longOne(5000, 'x');
  for (const SecretText& password : {SecretText("s3cret"), SecretText(longOne)}) {
    SCOPED_TRACE(password.size());
    EXPECT_TRUE(password.LeftOutOfCoreDumps());
    const Mapping mapping = MappingOf(password.c_str());
    ASSERT_TRUE(mapping.found);
    EXPECT_NE(mapping.flags.find(" dd"), std::string::npos) << mapping.flags;
    // It starts a page: no heap block shares the pages with other data.
    EXPECT_EQ(
        reinterpret_cast<std::uintptr_t>(password.c_str()) % static_cast<std::uintptr_t>(::getpagesize()),
        0u);
    EXPECT_GE(mapping.end, reinterpret_cast<std::uintptr_t>(password.c_str()) + password.size() + 1);
  }
}

// Once the last holder lets go, the pages go back to the system (wiped
// first): nothing of the password stays mapped in the process.
TEST(SecretText, ThePagesGoWithTheLastCopy) {
  auto password = std::make_unique<SecretText>("s3cret");
  const void* bytes = password->c_str();
  auto copy = std::make_unique<SecretText>(*password);
  password.reset();
  EXPECT_TRUE(MappingOf(bytes).found);
  EXPECT_EQ(copy->View(), "s3cret");
  copy.reset();
  EXPECT_FALSE(MappingOf(bytes).found);
}

}  // namespace
