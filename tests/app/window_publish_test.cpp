// SPDX-License-Identifier: GPL-3.0-or-later
// Publish settings and Publish in the window: the dialog, the configuration
// file in the test's HOME, the keyring of the session (gnome-keyring started
// by with_test_keyring.sh, or none), and uploads to pyftpdlib on 127.0.0.1.
#include <sys/stat.h>
#include <wx/button.h>
#include <wx/fileconf.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "command_ids.h"
#include "page/ttx_page.h"
#include "publish/credential_store.h"
#include "publish/ftp_test_server.h"
#include "publish/keyring_test_support.h"
#include "publish/publish_setup_dialog.h"
#include "scripted_prompts.h"
#include "window_fixture.h"

namespace {

struct Settings {
  std::string server, username, password, remote;
};

std::string ConfigFilePath() { return wxFileConfig::GetLocalFileName("wxMIV").utf8_string(); }

std::string StoredPassword() {
  StoredLogin login;
  return SecretServiceStore(kPatientLimit).Load(kFtpPasswordService, login) == CredentialLookup::kFound
             ? login.password
             : std::string("(none)");
}

class PublishWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Every test starts as a first run: no configuration file, no keyring entry.
    std::filesystem::remove(ConfigFilePath());
    if (InKeyringSession("unlocked")) {
      ASSERT_TRUE(SecretServiceStore(kPatientLimit).Clear(kFtpPasswordService));
    }
  }

  // Runs Publish settings... with `answer` in place of the person at the dialog.
  void EditSettings(const std::function<int(PublishSetupDialog&)>& answer) {
    ScriptedPrompts prompts;
    prompts.dialogAnswers.push_back([&](wxDialog& dialog) {
      auto* setup = dynamic_cast<PublishSetupDialog*>(&dialog);
      EXPECT_NE(setup, nullptr);
      return setup != nullptr ? answer(*setup) : wxID_CANCEL;
    });
    Command(Ids().publishSettings);
    EXPECT_EQ(prompts.dialogsShown, 1);
  }
  // Types the four settings into the dialog and presses OK.
  void EnterSettings(const Settings& s) {
    EditSettings([&](PublishSetupDialog& dialog) {
      dialog.TextCtrlFtpServer->SetValue(wxString::FromUTF8(s.server));
      dialog.TextCtrlUsername->SetValue(wxString::FromUTF8(s.username));
      dialog.TextCtrlFtpPassword->SetValue(wxString::FromUTF8(s.password));
      dialog.TextCtrlFtpRemote->SetValue(wxString::FromUTF8(s.remote));
      return wxID_OK;
    });
  }
  Settings FrameSettings() const {
    return {frame->FtpServer().utf8_string(), frame->FtpUsername().utf8_string(),
            frame->FtpPassword().utf8_string(), frame->FtpRemote().utf8_string()};
  }
  std::string StatusText() const { return frame->GetStatusBar()->GetStatusText().utf8_string(); }
};

void ExpectSettings(const Settings& actual, const Settings& expected) {
  EXPECT_EQ(actual.server, expected.server);
  EXPECT_EQ(actual.username, expected.username);
  EXPECT_EQ(actual.password, expected.password);
  EXPECT_EQ(actual.remote, expected.remote);
}

// The controls keep the design's order, each is big enough for its text and
// none covers another or reaches past the client area, whatever the font.
void ExpectReadableLayout(PublishSetupDialog& dialog) {
  const wxSize client = dialog.GetClientSize();
  EXPECT_GE(client.x, 289);
  EXPECT_NEAR(client.y * 289.0 / client.x, 282, 2);  // the design's proportions
  std::vector<wxRect> placed;
  for (wxWindow* child : dialog.GetChildren()) {
    const wxRect rect = child->GetRect();
    EXPECT_TRUE(wxRect(client).Contains(rect)) << child->GetName();
    EXPECT_GE(rect.height, child->GetBestSize().y) << child->GetName();
    if (dynamic_cast<wxStaticText*>(child) != nullptr) {
      EXPECT_GE(rect.width, child->GetBestSize().x) << child->GetName();
    }
    for (const wxRect& other : placed) EXPECT_FALSE(rect.Intersects(other)) << child->GetName();
    placed.push_back(rect);
  }
  EXPECT_EQ(placed.size(), 12u);
  EXPECT_LT(dialog.Choice1->GetRect().y, dialog.TextCtrlFtpServer->GetRect().y);
  EXPECT_LT(dialog.TextCtrlFtpServer->GetRect().y, dialog.TextCtrlUsername->GetRect().y);
  EXPECT_LT(dialog.TextCtrlFtpPassword->GetRect().y, dialog.TextCtrlFtpRemote->GetRect().y);
  EXPECT_LT(dialog.TextCtrlFtpRemote->GetRect().GetBottom(), dialog.FindWindow(wxID_OK)->GetRect().y);
}

const Settings kSettings{"ftp.example.org:2121", "inserter", "p4ss-W0rd", "/pages/"};

// --- With a keyring on the session bus ------------------------------------

using PublishKeyringTest = PublishWindowTest;

TEST_F(PublishKeyringTest, SettingsGoToTheConfigurationAndThePasswordToTheKeyring) {
  if (!InKeyringSession("unlocked")) GTEST_SKIP() << "needs with_test_keyring.sh";
  OpenBlank();
  ExpectSettings(FrameSettings(), {});

  EditSettings([&](PublishSetupDialog& dialog) {
    // A first run shows four empty fields, not the placeholders, and FTP.
    EXPECT_EQ(dialog.GetParent(), frame);
    EXPECT_EQ(dialog.GetId(), 1001);
    EXPECT_EQ(dialog.GetName(), "id");
    ExpectReadableLayout(dialog);
    EXPECT_EQ(dialog.TextCtrlFtpServer->GetValue(), "");
    EXPECT_EQ(dialog.TextCtrlUsername->GetValue(), "");
    EXPECT_EQ(dialog.TextCtrlFtpPassword->GetValue(), "");
    EXPECT_EQ(dialog.TextCtrlFtpRemote->GetValue(), "");
    EXPECT_TRUE(dialog.TextCtrlFtpPassword->HasFlag(wxTE_PASSWORD));
    EXPECT_EQ(dialog.Choice1->GetStringSelection(), "FTP");
    EXPECT_EQ(dialog.Choice1->GetCount(), 7u);
    EXPECT_EQ(dialog.Choice1->GetString(2), "RAVO ");
    dialog.TextCtrlFtpServer->SetValue(wxString::FromUTF8(kSettings.server));
    dialog.TextCtrlUsername->SetValue(wxString::FromUTF8(kSettings.username));
    dialog.TextCtrlFtpPassword->SetValue(wxString::FromUTF8(kSettings.password));
    dialog.TextCtrlFtpRemote->SetValue(wxString::FromUTF8(kSettings.remote));
    dialog.Choice1->SetStringSelection("Local folder");  // not read, not stored
    return wxID_OK;
  });
  ExpectSettings(FrameSettings(), kSettings);

  const std::string config = ReadWholeFile(ConfigFilePath());
  EXPECT_NE(config.find("Server=ftp.example.org:2121"), std::string::npos) << config;
  EXPECT_NE(config.find("Username=inserter"), std::string::npos) << config;
  EXPECT_NE(config.find("Remote=/pages/"), std::string::npos) << config;
  EXPECT_EQ(config.find("Password"), std::string::npos) << config;
  EXPECT_EQ(config.find(kSettings.password), std::string::npos) << config;
  EXPECT_EQ(config.find("Local folder"), std::string::npos) << config;
  EXPECT_EQ(StoredPassword(), kSettings.password);

  // The next window starts with them, and its dialog shows FTP again.
  Open("PN,10000\n");
  ExpectSettings(FrameSettings(), kSettings);
  EditSettings([&](PublishSetupDialog& dialog) {
    EXPECT_EQ(dialog.Choice1->GetStringSelection(), "FTP");
    EXPECT_EQ(dialog.TextCtrlFtpPassword->GetValue().utf8_string(), kSettings.password);
    return wxID_CANCEL;
  });
}

TEST_F(PublishKeyringTest, APasswordOfAnOlderConfigurationMovesToTheKeyring) {
  if (!InKeyringSession("unlocked")) GTEST_SKIP() << "needs with_test_keyring.sh";
  {
    std::ofstream old(ConfigFilePath());
    old << "[wxmiv/FTP]\nServer=old.example.org\nUsername=olduser\nPassword=old-secret\nRemote=pages/\n";
  }
  OpenBlank();
  ExpectSettings(FrameSettings(), {"old.example.org", "olduser", "old-secret", "pages/"});
  EditSettings([](PublishSetupDialog& dialog) {
    EXPECT_EQ(dialog.TextCtrlFtpPassword->GetValue(), "old-secret");
    return wxID_OK;
  });
  EXPECT_EQ(StoredPassword(), "old-secret");
  const std::string config = ReadWholeFile(ConfigFilePath());
  EXPECT_EQ(config.find("Password"), std::string::npos) << config;
  EXPECT_EQ(config.find("old-secret"), std::string::npos) << config;
  EXPECT_NE(config.find("Server=old.example.org"), std::string::npos) << config;
}

TEST_F(PublishKeyringTest, CancelLeavesTheSettingsAndTheStoresAsTheyWere) {
  if (!InKeyringSession("unlocked")) GTEST_SKIP() << "needs with_test_keyring.sh";
  OpenBlank();
  EnterSettings(kSettings);
  const std::string config = ReadWholeFile(ConfigFilePath());
  EditSettings([](PublishSetupDialog& dialog) {
    dialog.TextCtrlFtpServer->SetValue("changed.example.org");
    dialog.TextCtrlFtpPassword->SetValue("changed");
    return wxID_CANCEL;
  });
  ExpectSettings(FrameSettings(), kSettings);
  EXPECT_EQ(ReadWholeFile(ConfigFilePath()), config);
  EXPECT_EQ(StoredPassword(), kSettings.password);
}

// The dialog shown for real, modally, and its OK button clicked with the
// pointer. A watchdog cancels it should the click never arrive.
TEST_F(PublishKeyringTest, TheRealDialogIsModalAndOkAccepts) {
  if (!InKeyringSession("unlocked")) GTEST_SKIP() << "needs with_test_keyring.sh";
  OpenBlank();
  bool sawModalDialog = false;
  bool clicked = false;
  wxTimer poll;
  wxTimer watchdog;
  poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    auto* dialog = dynamic_cast<PublishSetupDialog*>(wxWindow::FindWindowByName("id", frame));
    if (dialog == nullptr || !dialog->IsModal() || !dialog->IsShownOnScreen() || clicked) return;
    sawModalDialog = true;
    dialog->TextCtrlFtpServer->SetValue("typed.example.org");
    wxWindow* ok = dialog->FindWindow(wxID_OK);
    if (ok == nullptr) return;
    clicked = true;
    wxUIActionSimulator sim;
    sim.MouseMove(ok->GetScreenRect().GetPosition() + ok->GetSize() / 2);
    sim.MouseClick();
  });
  watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (auto* dialog = dynamic_cast<wxDialog*>(wxWindow::FindWindowByName("id", frame))) {
      if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    }
  });
  poll.Start(100);
  watchdog.StartOnce(10000);
  UserPrompts* scripted = SetPrompts(nullptr);  // the toolkit's own ShowModal
  Command(Ids().publishSettings);
  SetPrompts(scripted);
  poll.Stop();
  watchdog.Stop();
  EXPECT_TRUE(sawModalDialog);
  EXPECT_EQ(frame->FtpServer(), "typed.example.org");
  EXPECT_NE(ReadWholeFile(ConfigFilePath()).find("Server=typed.example.org"), std::string::npos);
}

// --- Without a keyring that answers -----------------------------------------

using PublishWithoutKeyringTest = PublishWindowTest;

TEST_F(PublishWithoutKeyringTest, ThePasswordStaysInTheWindowOnly) {
  if (InKeyringSession("unlocked")) GTEST_SKIP() << "runs where no keyring answers";
  OpenBlank();
  EnterSettings(kSettings);
  if (StoredPassword() != "(none)") GTEST_SKIP() << "a keyring answered after all";
  // The window keeps it for the next Publish; the file never gets it.
  ExpectSettings(FrameSettings(), kSettings);
  const std::string config = ReadWholeFile(ConfigFilePath());
  EXPECT_NE(config.find("Server=ftp.example.org:2121"), std::string::npos) << config;
  EXPECT_EQ(config.find(kSettings.password), std::string::npos) << config;
  Open("PN,10000\n");
  ExpectSettings(FrameSettings(), {kSettings.server, kSettings.username, "", kSettings.remote});
}

using PublishLockedKeyringTest = PublishWindowTest;

TEST_F(PublishLockedKeyringTest, ALockedKeyringNeverHoldsTheWindow) {
  if (!InKeyringSession("unlocked")) GTEST_SKIP() << "needs with_test_keyring.sh";
  ASSERT_TRUE(LockDefaultKeyring());
  OpenBlank();
  const auto start = std::chrono::steady_clock::now();
  EnterSettings(kSettings);
  // The keyring's time limit, not a person at an unlock prompt, ends the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  ExpectSettings(FrameSettings(), kSettings);
  EXPECT_EQ(ReadWholeFile(ConfigFilePath()).find(kSettings.password), std::string::npos);
  Open("PN,10000\n");
  EXPECT_EQ(frame->FtpPassword(), "");
}

TEST_F(PublishWithoutKeyringTest, TheConfigurationFileIsMadeWithItsFolder) {
  TempFolder parent;
  const std::string home = parent.Path("new/home");
  const std::string previousHome = std::getenv("HOME");
  ::setenv("HOME", home.c_str(), 1);
  OpenBlank();
  EnterSettings(kSettings);
  Close();
  ::setenv("HOME", previousHome.c_str(), 1);
  const std::string config = ReadWholeFile(home + "/.wxMIV");
  EXPECT_NE(config.find("Server=ftp.example.org:2121"), std::string::npos) << config;
  EXPECT_NE(config.find("Remote=/pages/"), std::string::npos) << config;
}

// --- Publishing to a real FTP server ----------------------------------------

class PublishFtpTest : public PublishWindowTest {
 protected:
  void SetUp() override {
    PublishWindowTest::SetUp();
    ASSERT_TRUE(server.Running()) << server.Log();
    ASSERT_EQ(::mkdir(server.ServedPath("pages").c_str(), 0755), 0);
  }
  FtpTestServer server;
};

const char* const kSavedPage = "PN,10000\r\nDE,as saved\r\nOL,1,Published row\r\n";

TEST_F(PublishFtpTest, TheFileAsSavedGoesToTheRemoteFolder) {
  const struct {
    const char* remote;
    const char* served;  // where the file lands in the login folder
  } cases[] = {
      {"pages/", "pages/P100.tti"},
      {"/pages/", "pages/P100.tti"},  // from the server's root, here the login folder
      {"", "P100.tti"},
  };
  for (const auto& c : cases) {
    Open(kSavedPage, "P100.tti");
    EnterSettings({server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, c.remote});
    Type("unsaved edit");
    ScriptedPrompts prompts;
    DiagCapture diag;
    Command(Ids().publish);
    EXPECT_EQ(StatusText(), "FTP Finished OK") << c.remote << "\n" << diag.Text();
    // The window's next idle times leave it there; once something else
    // takes the status bar, the status line comes back.
    Idle();
    EXPECT_EQ(StatusText(), "FTP Finished OK");
    frame->GetStatusBar()->SetStatusText("menu help");
    Idle();
    EXPECT_EQ(StatusText().substr(0, 7), "* P1/1,");
    EXPECT_TRUE(prompts.messages.empty());
    std::string sent = ReadWholeFile(server.ServedPath(c.served));
    sent.erase(std::remove(sent.begin(), sent.end(), '\r'), sent.end());
    EXPECT_EQ(sent, "PN,10000\nDE,as saved\nOL,1,Published row\n") << c.remote;
    EXPECT_TRUE(diag.Contains("Connecting with ftp=" + server.Address() + " user=wxmiv\n")) << diag.Text();
    EXPECT_FALSE(diag.Contains(FtpTestServer::kPassword)) << diag.Text();
    std::filesystem::remove(server.ServedPath(c.served));
  }
}

TEST_F(PublishFtpTest, ARefusedLoginEndsInPublishFailed) {
  Open(kSavedPage, "P100.tti");
  EnterSettings({server.Address(), FtpTestServer::kUser, "wrong-password", "pages/"});
  ScriptedPrompts prompts;
  prompts.messageAnswers = {wxOK};
  DiagCapture diag;
  Command(Ids().publish);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, "Publish failed");
  EXPECT_EQ(prompts.messages[0].caption, "Page not sent");
  EXPECT_EQ(prompts.messages[0].style, wxOK | wxCENTRE);
  EXPECT_NE(StatusText(), "FTP Finished OK");
  EXPECT_TRUE(diag.Contains("[send] InternetConnect Failed")) << diag.Text();
  EXPECT_TRUE(diag.Contains("(reply 530)")) << diag.Text();
  EXPECT_FALSE(diag.Contains("wrong-password")) << diag.Text();
  EXPECT_FALSE(std::filesystem::exists(server.ServedPath("pages/P100.tti")));
}

TEST_F(PublishFtpTest, ACarouselWithoutAFileIsNotSent) {
  Open(kSavedPage, "P100.tti");
  EnterSettings({server.Address(), FtpTestServer::kUser, FtpTestServer::kPassword, "pages/"});
  Command(Ids().fileNew);
  ScriptedPrompts prompts;
  prompts.messageAnswers = {wxOK};
  DiagCapture diag;
  Command(Ids().publish);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, "To publish this Page, do Save As first");
  EXPECT_EQ(prompts.messages[0].caption, "Page not sent");
  EXPECT_FALSE(diag.Contains("Connecting")) << diag.Text();
}

}  // namespace
