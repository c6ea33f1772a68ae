// SPDX-License-Identifier: GPL-3.0-or-later
// The session's file commands: the start page, New, Open and the saves.
#include <filesystem>
#include <utility>

#include "editor/editor_session.h"
#include "formats/page_file_reader.h"
#include "formats/page_readers.h"
#include "formats/stream_service_pages.h"
#include "formats/t42_stream.h"
#include "page/ttx_carousel.h"
#include "wxmiv_version.h"

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return a == b || std::filesystem::equivalent(a, b, error);
}

// True when `target` is the file that `carousel` was cut from
// when it was read: writing it there loses what was not read.
bool WritesOverCutFile(const TTXCarousel& carousel, const std::string& target) {
  const PageLoadOutcome& outcome = carousel.GetLoadOutcome();
  return outcome.cut != LoadCut::None && SameFile(target, outcome.cutPath);
}

// A page of a packet stream takes its service's pages from the stream it
// was read from; any other page starts without them.
void TakeServicePagesOfStream(const TTXCarousel& carousel, const std::string& path, ServicePageSlots& slots) {
  slots.ClearAll();
  if (carousel.GetLoadOutcome().format != PageFileFormat::T42 || path.empty()) return;
  StreamServicePages found;
  if (FindStreamServicePages(path, (carousel.GetPageNumber() >> 8) & 0xFFF, found))
    slots.TakeStreamPages(found);
}

}  // namespace

void EditorSession::Start(const std::string& path, bool startPage) {
  const FileIdentity read = IdentifyFile(path);
  ReplaceCarousel(LoadPageForEditing(path, std::string()));
  if (startPage) {
    m_Title = std::string("wxMIV ") + kVersion;
    // The start page is a starting point, not a file to overwrite: Save
    // stays without a target until Save as names one.
    m_Carousel->SetFilename("");
    m_CanSave = false;
    m_TargetPath.clear();
    m_ReloadSource = {path, std::string(), -1};
  } else {
    m_ReloadSource = {path, std::string(), -1};
    RememberSaveTarget(path, read);
    // A page that could not be read has no file to save to (its name is
    // the placeholder's), as after Open.
    m_CanSave = m_Carousel->IsLoaded();
    m_Title = path;
  }
  TakeServicePagesOfStream(*m_Carousel, path, *m_Service);
  m_Cursor = {0, 1};
  SelectRegion(m_Current->GetRegion());
  m_Level = CarouselLevel(*m_Carousel);
  m_Carousel->ClearModified();
  FollowShownPage();
}

std::string EditorSession::WindowTitle() const {
  const int count = m_Carousel->Count();
  if (count < 2) return m_Title;
  const std::string place = "(" + std::to_string(m_Index + 1) + "/" + std::to_string(count) + ")";
  return m_Title.empty() ? place : m_Title + " " + place;
}

void EditorSession::ReplaceCarousel(std::unique_ptr<TTXCarousel> carousel) {
  m_Current = nullptr;
  m_StrokePage = nullptr;
  m_Drawing = false;
  m_Carousel = std::move(carousel);
  m_SavedLeftOut = 0;
  m_Index = 0;
  m_Current = &m_Carousel->First();
  RememberSaveTarget();
}

void EditorSession::RememberSaveTarget(const std::string& readPath, const FileIdentity& read) {
  // The placeholder of a file that could not be read names no file.
  m_TargetPath = m_Carousel->IsLoaded() ? m_Carousel->GetFilename() : std::string();
  m_TargetIdentity = m_TargetPath == readPath ? read : IdentifyFile(m_TargetPath);
  m_TargetFromSave = false;
}

void EditorSession::NewPage() {
  ReplaceCarousel(std::make_unique<TTXCarousel>());
  m_ReloadSource = {};
  m_Service->ClearAll();
  m_Title.clear();
  SelectRegion(0);
  m_Level = CarouselLevel(*m_Carousel);
  FollowShownPage();
}

void EditorSession::Open(const std::string& path, const std::string& shortName) {
  const FileIdentity read = IdentifyFile(path);
  // Every reader is tried in turn, whatever the name.
  ShowCarousel(LoadPageForEditing(path, shortName), {path, shortName, -1});
  RememberSaveTarget(path, read);
}

void EditorSession::ShowCarousel(std::unique_ptr<TTXCarousel> carousel, ReloadSource source) {
  ReplaceCarousel(std::move(carousel));
  m_ReloadSource = m_Carousel->IsLoaded() ? std::move(source) : ReloadSource{};
  m_CanSave = m_Carousel->IsLoaded();
  // Pages read from other formats are named for a TTI file beside them.
  m_SaveType = PageFileType::TTI;
  SelectRegion(m_Current->GetRegion());
  m_Level = CarouselLevel(*m_Carousel);
  m_Title = m_Carousel->GetFilename();
  TakeServicePagesOfStream(*m_Carousel, m_ReloadSource.path, *m_Service);
  FollowShownPage();
}

SaveResult EditorSession::WriteCarousel(const std::string& path, PageFileType type, CutFileAnswer answer) {
  SaveResult result;
  result.path = path;
  const bool overCutFile = WritesOverCutFile(*m_Carousel, path);
  if (overCutFile && answer != CutFileAnswer::WriteOver) {
    result.status = SaveResult::Status::NeedsCutFileAnswer;
    return result;
  }
  const unsigned leftOut = WhatTypeLeavesOut(*m_Carousel, type).parts;
  const PageFileWrite written = SavePageFile(*m_Carousel, path, type);
  if (!written.written) {
    result.status = SaveResult::Status::Failed;
    result.problem = written.problem;
    result.fileError = written.fileError;
    result.pageNumberRefused = written.pageNumberRefused;
    return result;
  }
  // The file now holds the carousel as it is: later saves need not ask.
  if (overCutFile) m_Carousel->ForgetLoadCut();
  m_SavedLeftOut = leftOut;
  m_TargetPath = path;
  m_TargetIdentity = IdentifyFile(path);
  m_TargetFromSave = true;
  m_ReloadSource = {path, m_Carousel->GetShortFilename(), -1};
  result.status = SaveResult::Status::Saved;
  result.note = written.note;
  return result;
}

SaveResult EditorSession::Save(CutFileAnswer answer) {
  SaveResult result = WriteCarousel(m_Carousel->GetFilename(), m_SaveType, answer);
  FollowShownPage();
  return result;
}

bool EditorSession::Reload(std::string& problem) {
  if (!CanReload()) return false;
  const ReloadSource source = m_ReloadSource;
  const FileIdentity read = IdentifyFile(m_TargetPath);
  std::unique_ptr<TTXCarousel> fresh;
  if (source.magazinePage >= 0) {
    T42Stream stream;
    fresh = std::make_unique<TTXCarousel>();
    if (!stream.ReadFile(source.path) ||
        !LoadStreamPage(*fresh, stream, source.magazinePage, source.path, source.shortName)) {
      fresh->SetLoaded(false);
    }
  } else {
    fresh = LoadPageForEditing(source.path, source.shortName);
  }
  if (!fresh->IsLoaded()) {
    std::error_code error;
    problem = std::filesystem::exists(source.path, error) ? source.path + " cannot be read as a page now"
                                                          : source.path + " is no longer there";
    return false;
  }
  // The page read again is the same page: it keeps the file Save writes,
  // what the last save left out, and the author's view of it.
  fresh->SetFilename(m_Carousel->GetFilename());
  fresh->SetShortFilename(m_Carousel->GetShortFilename());
  fresh->ClearModified();
  const int index = m_Index;
  const unsigned savedLeftOut = m_SavedLeftOut;
  const bool targetFromSave = m_TargetFromSave;
  const std::string targetPath = m_TargetPath;
  ReplaceCarousel(std::move(fresh));
  m_ReloadSource = source;
  // A stream read again gives its service's pages as it holds them now; a
  // page file keeps the pages its author named.
  if (m_Carousel->GetLoadOutcome().format == PageFileFormat::T42) {
    TakeServicePagesOfStream(*m_Carousel, source.path, *m_Service);
  }
  m_SavedLeftOut = savedLeftOut;
  m_TargetPath = targetPath;
  m_TargetIdentity = read;
  m_TargetFromSave = targetFromSave;
  MoveToSubPage(index);
  m_CursorIsAlpha = m_Current->IsAlphaMode(m_Cursor.x, m_Cursor.y);
  FollowShownPage();
  return true;
}

SaveResult EditorSession::SaveAs(const std::string& path, const std::string& shortName, PageFileType type,
                                 CutFileAnswer answer) {
  SaveResult result = WriteCarousel(path, type, answer);
  if (result.status == SaveResult::Status::Saved) {
    m_SaveType = type;
    m_Carousel->SetFilename(path);
    m_Carousel->SetShortFilename(shortName);
    // The names are not part of what was written: the carousel still matches its file.
    m_Carousel->ClearModified();
    m_Title = path;
    m_CanSave = true;
  }
  FollowShownPage();
  return result;
}

LeftOut EditorSession::SaveAsLeavesOut(PageFileType type) const {
  return WhatTypeLeavesOut(*m_Carousel, type);
}

LeftOut EditorSession::SaveLeavesOutAnew() const {
  LeftOut leftOut = WhatTypeLeavesOut(*m_Carousel, m_SaveType);
  if ((leftOut.parts & ~m_SavedLeftOut) == 0) return {};
  return leftOut;
}

SaveTargetCheck EditorSession::CheckSaveTarget() const {
  SaveTargetCheck check;
  check.path = m_Carousel->GetFilename();
  if (check.path.empty() || check.path != m_TargetPath) return check;
  check.sinceSave = m_TargetFromSave;
  check.known = m_TargetIdentity;
  check.now = IdentifyFile(check.path);
  check.change = ChangeBetween(check.known, check.now);
  return check;
}

CutFileQuestion EditorSession::CutFileQuestionFor(const std::string& path) const {
  CutFileQuestion question;
  question.path = path;
  question.cut = LoadCutText(m_Carousel->GetLoadOutcome().cut);
  question.subpages = m_Carousel->Count();
  return question;
}
