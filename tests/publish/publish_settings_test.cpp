// SPDX-License-Identifier: GPL-3.0-or-later
// Publish settings between runs, with a real keyring (run_with_keyring.sh).
#include "publish/publish_settings.h"

#include <gtest/gtest.h>

#include "keyring_test_support.h"
#include "publish/credential_store.h"

namespace {

// Checks how publish settings are divided between a configuration store and the keyring: plain
// values stay in the configuration, the password goes to the keyring. The tests fill the in-memory
// map and the real keyring directly, call ReadPublishSettings or StorePublishSettings, and then
// look into both stores. The map is new for each test, but the keyring is shared, so SetUp clears
// the password entry first.
class KeyringSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp, so outside the test session the Clear below never reaches the
    // user's own keyring.
    if (!InKeyringSession("unlocked")) GTEST_SKIP() << "runs inside run_with_keyring.sh";
    ASSERT_TRUE(m_Credentials.Clear(kFtpPasswordService));
  }

  SecretServiceStore m_Credentials{kPatientLimit};
  MapSettingsStore m_Config;
};

TEST_F(KeyringSettings, AFirstRunHasFourEmptySettings) {
  const PublishSettings settings = ReadPublishSettings(m_Config, m_Credentials);
  EXPECT_EQ(settings.server, "");
  EXPECT_EQ(settings.username, "");
  EXPECT_EQ(settings.password, "");
  EXPECT_EQ(settings.remote, "");
}

TEST_F(KeyringSettings, AnOlderPasswordMovesIntoTheKeyring) {
  m_Config.Write(kFtpServerKey, "inserter.example.org");
  m_Config.Write(kFtpUsernameKey, "wxmiv");
  m_Config.Write(kFtpRemoteKey, "/pages/");
  // An entry as older settings left it, with the password in the configuration itself.
  m_Config.Write(kLegacyFtpPasswordKey, "older-Pass");

  PublishSettings settings = ReadPublishSettings(m_Config, m_Credentials);
  EXPECT_EQ(settings.server, "inserter.example.org");
  EXPECT_EQ(settings.username, "wxmiv");
  EXPECT_EQ(settings.remote, "/pages/");
  EXPECT_EQ(settings.password, "older-Pass");

  settings.server = "inserter.example.org:2121";
  // Storing is what moves the password: it is saved to the keyring and its old configuration entry
  // is deleted.
  EXPECT_TRUE(StorePublishSettings(settings, m_Config, m_Credentials));
  EXPECT_FALSE(m_Config.Has(kLegacyFtpPasswordKey));
  // Searches inside every value, so the password would also be found under another key or as part
  // of a longer text.
  EXPECT_FALSE(m_Config.HoldsValue("older-Pass"));
  EXPECT_EQ(m_Config.Read(kFtpServerKey), "inserter.example.org:2121");

  StoredLogin login;
  // Asks the keyring directly, because reading through ReadPublishSettings alone would not show
  // where the password came from.
  ASSERT_EQ(m_Credentials.Load(kFtpPasswordService, login), CredentialLookup::kFound);
  EXPECT_EQ(login.username, "wxmiv");
  EXPECT_EQ(login.password, "older-Pass");
  const PublishSettings next = ReadPublishSettings(m_Config, m_Credentials);
  EXPECT_EQ(next.password, "older-Pass");
  EXPECT_EQ(next.server, "inserter.example.org:2121");
}

TEST_F(KeyringSettings, TheMethodIsKeptByItsWord) {
  for (const PublishMethodInfo& info : kPublishMethods) {
    SCOPED_TRACE(info.label);
    EXPECT_TRUE(StorePublishSettings({"", "", "", "/srv/pages", info.method}, m_Config, m_Credentials));
    EXPECT_EQ(m_Config.Read(kPublishMethodKey), info.word);
    EXPECT_EQ(ReadPublishSettings(m_Config, m_Credentials).method, info.method);
  }
  // Settings from before methods could be chosen, or from a later version.
  for (const char* word : {"", "FTP", "carrier-pigeon"}) {
    // Overwrites the word stored by the loop above, so FTP has to come from the fallback.
    m_Config.Write(kPublishMethodKey, word);
    EXPECT_EQ(ReadPublishSettings(m_Config, m_Credentials).method, PublishMethod::kFtp) << word;
  }
}

// The CA file of a private authority comes back with the settings; an
// emptied field leaves no entry behind.
TEST_F(KeyringSettings, TheCaFileIsKeptUntilItIsEmptied) {
  PublishSettings settings{"inserter.example.org", "wxmiv", "pass", "pages/"};
  settings.caFile = "/etc/inserter/ca.pem";
  EXPECT_TRUE(StorePublishSettings(settings, m_Config, m_Credentials));
  EXPECT_EQ(ReadPublishSettings(m_Config, m_Credentials).caFile, "/etc/inserter/ca.pem");
  settings.caFile.clear();
  EXPECT_TRUE(StorePublishSettings(settings, m_Config, m_Credentials));
  EXPECT_FALSE(m_Config.Has(kFtpCaFileKey));
  EXPECT_EQ(ReadPublishSettings(m_Config, m_Credentials).caFile, "");
}

TEST_F(KeyringSettings, TheKeyringComesBeforeAnOlderEntry) {
  ASSERT_TRUE(m_Credentials.Save(kFtpPasswordService, {"wxmiv", "keyring-Pass"}));
  m_Config.Write(kLegacyFtpPasswordKey, "older-Pass");

  const PublishSettings settings = ReadPublishSettings(m_Config, m_Credentials);
  EXPECT_EQ(settings.password, "keyring-Pass");
  // Straight from the keyring into the buffer that core dumps leave out.
  EXPECT_TRUE(settings.password.LeftOutOfCoreDumps());
}

}  // namespace
