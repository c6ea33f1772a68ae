// SPDX-License-Identifier: GPL-3.0-or-later
// The credential store against a real Secret Service: gnome-keyring on a
// private session bus (run_with_keyring.sh), and with no keyring or no bus.
#include "publish/credential_store.h"

#include <gtest/gtest.h>

#include "diag_capture.h"
#include "keyring_test_support.h"
#include "publish/publish_settings.h"

namespace {

const std::string kOtherService = "/wxmiv/test/Other";

// What every failing store must do to the settings: the password stays out of
// the configuration, and an older entry there is left alone.
void ExpectPasswordKeptOutOfTheConfiguration(CredentialStore& store) {
  MapSettingsStore config;
  config.Write(kLegacyFtpPasswordKey, "older-pass");
  const PublishSettings accepted{"inserter.example.org:2121", "wxmiv", "new-Pass", "pages/"};

  EXPECT_FALSE(StorePublishSettings(accepted, config, store));
  EXPECT_EQ(config.Read(kFtpServerKey), "inserter.example.org:2121");
  EXPECT_EQ(config.Read(kFtpUsernameKey), "wxmiv");
  EXPECT_EQ(config.Read(kFtpRemoteKey), "pages/");
  EXPECT_EQ(config.Read(kLegacyFtpPasswordKey), "older-pass");
  EXPECT_FALSE(config.HoldsValue("new-Pass"));
  // A window built now still finds the older password.
  EXPECT_EQ(ReadPublishSettings(config, store).password, "older-pass");
}

class Keyring : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!InKeyringSession("unlocked")) GTEST_SKIP() << "runs inside run_with_keyring.sh";
    ASSERT_TRUE(m_Store.Clear(kFtpPasswordService));
    ASSERT_TRUE(m_Store.Clear(kOtherService));
  }

  SecretServiceStore m_Store{kPatientLimit};
};

TEST_F(Keyring, SavesLoadsAndClearsOneEntryPerService) {
  DiagCapture diag;
  const std::string password = "p\xc3\xa4ss w\xc3\xb6rd:/%";
  ASSERT_TRUE(m_Store.Save(kFtpPasswordService, {"wxmiv", password})) << diag.Text();
  StoredLogin login;
  ASSERT_EQ(m_Store.Load(kFtpPasswordService, login), CredentialLookup::kFound);
  EXPECT_EQ(login.username, "wxmiv");
  EXPECT_EQ(login.password, password);

  // Another user name replaces the entry instead of adding a second one.
  ASSERT_TRUE(m_Store.Save(kFtpPasswordService, {"editor", ""}));
  EXPECT_EQ(EntriesForService(kFtpPasswordService), 1);
  ASSERT_EQ(m_Store.Load(kFtpPasswordService, login), CredentialLookup::kFound);
  EXPECT_EQ(login.username, "editor");
  EXPECT_EQ(login.password, "");

  ASSERT_TRUE(m_Store.Save(kOtherService, {"someone", "kept-Pass"}));
  ASSERT_TRUE(m_Store.Clear(kFtpPasswordService));
  EXPECT_EQ(m_Store.Load(kFtpPasswordService, login), CredentialLookup::kMissing);
  EXPECT_TRUE(m_Store.Clear(kFtpPasswordService));
  ASSERT_EQ(m_Store.Load(kOtherService, login), CredentialLookup::kFound);
  EXPECT_EQ(login.password, "kept-Pass");
  EXPECT_EQ(diag.Text(), "");
}

// A locked keyring would need an unlock prompt: the store gives up instead.
TEST(LockedKeyring, FailsWithoutAPrompt) {
  if (!InKeyringSession("unlocked")) GTEST_SKIP() << "runs inside run_with_keyring.sh";
  SecretServiceStore store(kPatientLimit);
  ASSERT_TRUE(store.Save(kFtpPasswordService, {"wxmiv", "before-lock"}));
  ASSERT_TRUE(LockDefaultKeyring());
  DiagCapture diag;

  EXPECT_FALSE(store.Save(kFtpPasswordService, {"wxmiv", "after-lock"}));
  StoredLogin login;
  EXPECT_EQ(store.Load(kFtpPasswordService, login), CredentialLookup::kFailed);
  EXPECT_TRUE(diag.Contains("locked")) << diag.Text();
  ExpectPasswordKeptOutOfTheConfiguration(store);
  EXPECT_FALSE(diag.Contains("Pass")) << diag.Text();
}

// A session bus where no keyring was started: the bus may start one, which
// has no default keyring and cannot ask for one to be made.
TEST(KeyringNotStarted, FailsWithoutAPrompt) {
  if (!InKeyringSession("none")) GTEST_SKIP() << "runs inside WXMIV_KEYRING=none run_with_keyring.sh";
  SecretServiceStore store(kPatientLimit);
  EXPECT_FALSE(store.Save(kFtpPasswordService, {"wxmiv", "a-Pass"}));
  StoredLogin login;
  EXPECT_NE(store.Load(kFtpPasswordService, login), CredentialLookup::kFound);
  ExpectPasswordKeptOutOfTheConfiguration(store);
}

TEST(NoSessionBus, FailsAtOnce) {
  if (std::getenv("WXMIV_KEYRING") != nullptr) GTEST_SKIP() << "runs outside a keyring session";
  LeaveTheSessionBus();
  SecretServiceStore store;
  DiagCapture diag;

  EXPECT_FALSE(store.Save(kFtpPasswordService, {"wxmiv", "a-Pass"}));
  StoredLogin login;
  EXPECT_EQ(store.Load(kFtpPasswordService, login), CredentialLookup::kFailed);
  EXPECT_FALSE(store.Clear(kFtpPasswordService));
  EXPECT_TRUE(diag.Contains("[SecretServiceStore] connect: ")) << diag.Text();
  ExpectPasswordKeptOutOfTheConfiguration(store);
}

// A bus that takes the connection and then says nothing, as a hung desktop
// session would: each call is given up at the time limit.
TEST(SilentSessionBus, IsGivenUp) {
  if (std::getenv("WXMIV_KEYRING") != nullptr) GTEST_SKIP() << "runs outside a keyring session";
  TempFolder folder;
  const SilentBus bus(folder.Path("bus"));
  ASSERT_TRUE(bus.Listening());
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
  SecretServiceStore store(std::chrono::milliseconds(300));
  DiagCapture diag;

  EXPECT_FALSE(store.Save(kFtpPasswordService, {"wxmiv", "a-Pass"}));
  StoredLogin login;
  EXPECT_EQ(store.Load(kFtpPasswordService, login), CredentialLookup::kFailed);
  EXPECT_FALSE(store.Clear(kFtpPasswordService));
  EXPECT_TRUE(diag.Contains("[SecretServiceStore] connect: no answer in time\n")) << diag.Text();
}

}  // namespace
