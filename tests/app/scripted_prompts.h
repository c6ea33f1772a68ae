// SPDX-License-Identifier: GPL-3.0-or-later
// Answers to the editor's message boxes, file dialogs and modal dialogs,
// given by the test instead of a person. While an object lives it answers
// every prompt; an unscripted one gets the answer that changes nothing. The
// addresses meant for the web browser are written down, and no browser starts.
#pragma once

#include <wx/dialog.h>
#include <wx/filedlg.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "user_prompts.h"

struct AskedMessage {
  std::string message;
  std::string caption;
  long style = 0;
  // What the buttons said in place of Yes, No and Cancel; empty for the toolkit's words.
  std::vector<std::string> labels;
};

struct AskedFile {
  std::string message;
  std::string wildcard;
  long style = 0;
};

class ScriptedPrompts : public UserPrompts {
 public:
  ScriptedPrompts() : m_Previous(SetPrompts(this)) {}
  ~ScriptedPrompts() override { SetPrompts(m_Previous); }
  ScriptedPrompts(const ScriptedPrompts&) = delete;
  ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

  // The answers, taken in turn.
  std::deque<int> messageAnswers;      // wxYES, wxNO, wxOK ...
  std::deque<FileChoice> fileAnswers;  // chosen = false cancels
  std::deque<std::function<int(wxDialog&)>> dialogAnswers;

  // What was asked, in order.
  std::vector<AskedMessage> messages;
  std::vector<AskedFile> files;
  int dialogsShown = 0;
  // The addresses that the editor asked the browser to open, and whether a
  // browser comes up for them.
  std::vector<std::string> addresses;
  bool browserStarts = true;

  void AnswerFile(const std::string& path) {
    FileChoice choice;
    choice.chosen = true;
    choice.path = wxString::FromUTF8(path);
    choice.name = choice.path.AfterLast('/');
    fileAnswers.push_back(choice);
  }

  int MessageBox(const wxString& message, const wxString& caption, long style) override {
    messages.push_back({message.utf8_string(), caption.utf8_string(), style, {}});
    if (!messageAnswers.empty()) {
      const int answer = messageAnswers.front();
      messageAnswers.pop_front();
      return answer;
    }
    std::fprintf(stderr, "unscripted message box: %s\n", caption.utf8_string().c_str());
    return (style & wxYES_NO) != 0 ? wxNO : (style & wxCANCEL) != 0 ? wxCANCEL : wxOK;
  }

  int LabelledMessageBox(const wxString& message, const wxString& caption, long style,
                         const ButtonLabels& labels) override {
    const int answer = MessageBox(message, caption, style);
    messages.back().labels = {labels.yes.utf8_string(), labels.no.utf8_string(), labels.cancel.utf8_string()};
    return answer;
  }

  FileChoice ChooseFile(wxFileDialog& dialog) override {
    files.push_back(
        {dialog.GetMessage().utf8_string(), dialog.GetWildcard().utf8_string(), dialog.GetWindowStyle()});
    if (fileAnswers.empty()) {
      std::fprintf(stderr, "unscripted file dialog: %s\n", dialog.GetMessage().utf8_string().c_str());
      return FileChoice();
    }
    const FileChoice answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
  }

  int ShowModal(wxDialog& dialog) override {
    ++dialogsShown;
    if (dialogAnswers.empty()) {
      std::fprintf(stderr, "unscripted dialog\n");
      return wxID_CANCEL;
    }
    const std::function<int(wxDialog&)> answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer(dialog);
  }

  bool OpenAddress(const wxString& address) override {
    addresses.push_back(address.utf8_string());
    return browserStarts;
  }

 private:
  UserPrompts* m_Previous;
};
