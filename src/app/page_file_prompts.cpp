// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_file_prompts.h"

#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "formats/page_file_reader.h"
#include "locale_text.h"
#include "user_prompts.h"

namespace {

// The reason as a sentence of its own: a capital letter and a full stop.
wxString Sentence(const std::string& phrase) {
  wxString text = LocaleWide(phrase);
  // Indexing is valid only once the text is known not to be empty.
  if (!text.empty()) text[0] = wxToupper(text[0]);
  // An empty phrase stays empty, and a full stop already there is not doubled: "disk full" and
  // "disk full." both become "Disk full."
  return text.empty() || text.EndsWith(".") ? text : text + ".";
}

// When a file was last written, as the author's clock shows it.
wxString ModificationTime(const FileIdentity& file) {
  // Format uses the local time zone unless told otherwise. The pattern is numeric, so the time
  // reads the same in every language.
  return wxDateTime(static_cast<time_t>(file.modifiedSeconds)).Format("%Y-%m-%d %H:%M:%S");
}

// What happened to the file, in a sentence of its own.
wxString WhatChanged(const SaveTargetCheck& check) {
  const wxString path = LocaleWide(check.path);
  // A clause that completes "since ..." in the sentences below.
  const wxString since = check.sinceSave ? _("this window saved it") : _("this window opened it");
  switch (check.change) {
    case FileChange::Modified: {
      wxString text =
          wxString::Format(_("%s has been changed since %s: another program or window wrote to it at %s."),
                           path, since, ModificationTime(check.now));
      // The size is mentioned only when it differs, so a rewrite of equal length reports just the
      // time. From 1200 bytes to 900, the text gains "It was 1200 bytes and is now 900."
      if (check.now.size != check.known.size) {
        text += wxString::Format(_(" It was %lld bytes and is now %lld."),
                                 static_cast<long long>(check.known.size),
                                 static_cast<long long>(check.now.size));
      }
      return text;
    }
    case FileChange::Replaced:
      return wxString::Format(
          _("%s has been replaced since %s: another program or window put a new file in its place at %s."),
          path, since, ModificationTime(check.now));
    // The shared `since` clause does not fit here: its "it" would be a file that did not exist
    // then, so these clauses speak of the page.
    case FileChange::Created:
      return wxString::Format(
          _("%s did not exist when %s; another program or window has made it since, at %s."), path,
          check.sinceSave ? _("this window saved the page") : _("this window opened the page"),
          ModificationTime(check.now));
    // No time is given, since a file that is gone has no modification time to show.
    case FileChange::Deleted:
      return wxString::Format(_("%s has been deleted or moved away since %s."), path, since);
    case FileChange::None: break;
  }
  // Reached for None, which AskAboutChangedFile answers before it calls this function.
  return wxString();
}

}  // namespace

ChangedFileAnswer AskAboutChangedFile(const SaveTargetCheck& check) {
  if (check.change == FileChange::None) return ChangedFileAnswer::Save;
  // Deletion changes only the wording, since nothing is left to overwrite; the answers map the
  // same way in both cases.
  const bool deleted = check.change == FileChange::Deleted;
  const wxString question = deleted ? _("Save it there again, save the page under another name, or cancel?")
                                    : _("Overwrite it with this window's page, save the page under another "
                                        "name, or cancel?");
  // Enter cancels: a hurried key never writes over another's work.
  const ButtonLabels labels{deleted ? _("Save") : _("Overwrite"), _("Save As..."), _("Cancel")};
  // The labels follow the order Yes, No, Cancel, so Yes carries Save or Overwrite and No carries
  // Save As. The cases below depend on that order.
  switch (AskUser(WhatChanged(check) + "\n" + question, _("Please confirm"),
                  wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING, labels)) {
    case wxYES: return ChangedFileAnswer::Save;
    case wxNO: return ChangedFileAnswer::SaveAs;
    // Whatever is neither Yes nor No counts as Cancel, so an unexpected result writes nothing.
    default: return ChangedFileAnswer::Cancel;
  }
}

// At most one message appears, and the order decides which: a refused file first, then a cut one,
// then a raw dump. A raw dump that was also cut is reported only as cut.
void ReportLoadOutcome(const PageLoadOutcome& outcome, const wxString& path) {
  if (outcome.notRegularFile) {
    AskUser(wxString::Format(
                _("%s is not a page file: it is a folder, a pipe or a device, so it was not opened."), path),
            _("Error"), wxOK | wxICON_ERROR);
  } else if (outcome.cut != LoadCut::None) {
    AskUser(
        wxString::Format(_("%s was cut short: %s.\nSaving it over the file would lose the rest, so Save asks "
                           "first."),
                         path, LocaleWide(LoadCutText(outcome.cut))),
        _("Warning"), wxOK | wxICON_WARNING);
  } else if (outcome.format == PageFileFormat::RawDump) {
    // Any file of 1000 bytes or more reads as a raw dump, a picture as well
    // as a page: what the window shows may be nothing but garbage.
    AskUser(
        wxString::Format(_("%s is not a page file of any type the editor knows.\nIts first 1000 bytes were "
                           "read as a raw page dump, as rows 0 to 24 of one page."),
                         path),
        _("Warning"), wxOK | wxICON_WARNING);
  }
}

bool ConfirmSaveOverCutFile(const CutFileQuestion& question) {
  const wxString text = wxString::Format(
      _("%s was read only in part (%s).\nSaving writes the %d subpages read over the whole file, "
        "and the rest of it is lost.\nSave anyway?"),
      LocaleWide(question.path), LocaleWide(question.cut), question.subpages);
  // Only an explicit Yes lets the save go on, and No is the default button, so Enter keeps the
  // file as it is.
  return AskUser(text, _("Please confirm"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING) == wxYES;
}

bool ConfirmSaveLeavingOut(const wxString& name, PageFileType type, const LeftOut& leftOut, bool again) {
  wxString text;
  // This line comes before the list, so the user learns why a question answered at an earlier save
  // is back.
  if (again) text = wxString::Format(_("The page holds more now than when %s was last saved.\n"), name);
  text += wxString::Format(_("Saving %s leaves out:\n"), name);
  for (const std::string& phrase : leftOut.phrases) text += wxString(L"\u2022 ") + LocaleWide(phrase) + "\n";
  text += "\n" + Sentence(WhatTypeHolds(type));
  // Every type other than EP1 is called T42 here, so a further type passed to this function needs
  // a name of its own.
  const wxString typeName = type == PageFileType::EP1 ? "EP1" : "T42";
  // The box has only Yes and No buttons: No is the one labelled Cancel, and the third label stays
  // empty because no button takes it.
  const ButtonLabels labels{wxString::Format(_("Save as %s"), typeName), _("Cancel"), wxString()};
  return AskUser(text, _("Please confirm"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, labels) == wxYES;
}

void ReportNotSaved(const SaveResult& result) {
  // Without a stated problem the line is left out altogether, rather than leaving a blank one.
  const wxString reason = result.problem.empty() ? wxString() : Sentence(result.problem) + "\n";
  // The name is not what keeps a page from a type of file that cannot hold it.
  wxString remedy = _("Use Save As and choose a new name");
  // Tested before the general case below, which would otherwise catch a refusal that comes with a
  // problem text and never mention that a new page number is enough.
  if (result.pageNumberRefused) {
    remedy = _("Give the page another number in Presentation > Properties, or save it as a TTI file.");
  } else if (!result.fileError && !result.problem.empty()) {
    // A problem without a file error lies in what the type can hold, so another name would not
    // help. A file error, or no stated problem, keeps the advice to choose a new name.
    remedy = _("Save it as a TTI file, which holds any page.");
  }
  AskUser(_("File NOT saved.\n") + reason + remedy, wxGetTranslation("Error"), wxOK | wxCENTRE);
}
