// SPDX-License-Identifier: GPL-3.0-or-later
// One editing session: a carousel and everything the editor knows about it
// besides its pixels (the shown subpage, the cursor and its mosaic sub-cell,
// the selection, reveal, control codes, the header row, the presentation
// level, the file it came from), with every command as a method.
//
// The window shows what the session holds and turns its events into these
// calls; it never changes the carousel behind the session's back. Each
// command leaves the session ready to be shown: it ends with
// FollowShownPage (see there), and the window brings its menus, title and
// status line in step afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/page_render_model.h"
#include "display/triplet_listing.h"
#include "editor/broadcast_check.h"
#include "editor/file_identity.h"
#include "editor/mosaic_drawing.h"
#include "editor/mosaic_operations.h"
#include "editor/picture_mosaics.h"
#include "editor/mosaic_tools.h"
#include "editor/service_page_slots.h"
#include "formats/page_file_left_out.h"
#include "formats/page_file_types.h"
#include "page/enhancement_settings.h"
#include "page/page_geometry.h"
#include "page/page_properties.h"

class MosaicStroke;
class TTXCarousel;
class TTXPage;

// The answer to the question before a carousel cut short when it was read is
// written over the file it was cut from.
enum class CutFileAnswer { NotAsked, WriteOver };

// Where Reload reads the page again: the file it was opened from or last
// saved to, and for a page of a packet stream of several pages, its page
// number (mpp; -1 otherwise).
struct ReloadSource {
  std::string path;
  std::string shortName;
  int magazinePage = -1;
};

struct SaveResult {
  enum class Status {
    Saved,
    // The target is the file the carousel was cut from: the window asks
    // (CutFileQuestion) and saves again with CutFileAnswer::WriteOver.
    NeedsCutFileAnswer,
    Failed,  // nothing written; `problem` says why, when known
  };
  Status status = Status::Failed;
  std::string path;     // the file written, or that was to be
  std::string problem;  // a phrase for the user
  // Why nothing was written: the file could not be (another name or place
  // may do), or the type cannot hold the page's number or the page itself.
  bool fileError = false;
  bool pageNumberRefused = false;
  std::string note;  // written, but something of the carousel has no place in the file
};

// The question before a cut carousel is written over its file, as the window asks it.
struct CutFileQuestion {
  std::string path;
  std::string cut;   // what the reading left out, as a phrase
  int subpages = 0;  // the subpages that were read, which are all that is written
};

// What became of the file that Save writes to since the session last read
// or wrote it, as the window tells the author before Save replaces it.
struct SaveTargetCheck {
  FileChange change = FileChange::None;
  std::string path;
  bool sinceSave = false;  // the session last saved the file, rather than opened it
  FileIdentity known;      // the file as the session left it
  FileIdentity now;
};

class EditorSession {
 public:
  // A session on a new page with the defaults, as after New.
  EditorSession();
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // ---------------------------------------------------------------- carousel
  // The carousel, and the subpage shown and edited.
  TTXCarousel& Carousel() { return *m_Carousel; }
  const TTXCarousel& Carousel() const { return *m_Carousel; }
  TTXPage& Current() { return *m_Current; }
  const TTXPage& Current() const { return *m_Current; }
  // The position of the shown subpage (from 0) and the number of subpages.
  int SubPageIndex() const { return m_Index; }
  int SubPageCount() const;
  // The carousel has changes that are not saved.
  bool IsModified() const;

  // ------------------------------------------------------------------- files
  // Opens the page that a window starts with. The program's own start page
  // (`startPage`) is a starting point that Save never writes over: it has no
  // file name, and the program's name is the title; any other page is titled
  // with `path` as given and is Save's target when it was read.
  void Start(const std::string& path, bool startPage);
  // Replaces the carousel with a new page. The cursor, the selection and
  // whether Save has a target stay as they were.
  void NewPage();
  // Replaces the carousel with the page file at `path` (LoadPageForEditing), or
  // with `carousel`, one already read (a page of a packet stream).
  void Open(const std::string& path, const std::string& shortName);
  void ShowCarousel(std::unique_ptr<TTXCarousel> carousel, ReloadSource source = {});
  // Reload has a file to read: one the page was opened from or saved to.
  bool CanReload() const { return !m_ReloadSource.path.empty(); }
  // Reads the page again from that file as it is now, in place of the
  // carousel and its history; Save's file and type, the shown subpage (or
  // the last there is), the cursor and the level stay. False, changing
  // nothing, when the file cannot be read as a page now; `problem` says why.
  bool Reload(std::string& problem);
  // Writes the carousel to its own file as the type Save as chose last.
  SaveResult Save(CutFileAnswer answer = CutFileAnswer::NotAsked);
  // Writes it to `path` as `type`; once written, that is its file and type.
  SaveResult SaveAs(const std::string& path, const std::string& shortName, PageFileType type,
                    CutFileAnswer answer = CutFileAnswer::NotAsked);
  // What writing the carousel as `type` would leave out of it.
  LeftOut SaveAsLeavesOut(PageFileType type) const;
  // What Save would leave out, when that holds a part that the last save
  // did not leave out: a save as a type that cannot hold everything is taken
  // for the author's choice of what it left out, so that Save asks again
  // only about a part that has come since. Empty when there is none.
  LeftOut SaveLeavesOutAnew() const;
  // Whether Save's file is still the one that the session opened or last
  // saved: the same file (device and inode), of the same size and
  // modification time, or still missing. FileChange::None when Save has no
  // file, or one the session never looked at (after a failed Save as).
  SaveTargetCheck CheckSaveTarget() const;
  // What the question before writing over the cut file `path` tells.
  CutFileQuestion CutFileQuestionFor(const std::string& path) const;
  // Save has a file to write to: a page read at the start or by Open, or saved by Save as.
  bool CanSave() const { return m_CanSave; }
  PageFileType SaveType() const { return m_SaveType; }
  // The window's title, in the multibyte form of the locale like the file names.
  const std::string& Title() const { return m_Title; }
  // The title with the shown subpage's place in a carousel, "(2/3)"; a
  // single page shows the title alone.
  std::string WindowTitle() const;

  // -------------------------------------------------------------------- keys
  // A key with the toolkit's key code and modifier mask (page_geometry.h):
  // Page Up and Page Down page through the carousel (Page Up from the header
  // row puts the cursor on row 1), F11 reveals or conceals, Ctrl-Y writes the
  // undo history out, Ctrl-Z undoes and Ctrl-Shift-Z redoes, Ctrl alone does
  // nothing; a key code that is a printable character (Latin-1) types that
  // character (TypeCharacter); every other key edits the shown subpage at the
  // cursor (TTXPage::SetCharAt), as one step of the carousel's undo history.
  void TypeKey(int keyCode, int modifiers);

  // ------------------------------------------------------------------ typing
  // A character that a key or the input method typed: written at the
  // cursor with the code that shows it in the character set of the cell
  // there (CharacterSetAt, CodeForCharacter), as TTXPage::TypeCharacter
  // writes it, as one step of the undo history. A character that the set
  // cannot show changes nothing, and the notice says so.
  void TypeCharacter(char32_t character);
  // Writes the spacing attribute `code` (0x00-0x1F) at the cursor: its key
  // (KeyForAttribute) is typed, so it does what the key does.
  void InsertAttribute(int code);
  // In insert mode the keys that write a code at the cursor push the rest of
  // the row right, as Insert space does; otherwise they write over the cell.
  bool InsertMode() const { return m_InsertMode; }
  void SetInsertMode(bool insert) { m_InsertMode = insert; }
  // What a command had to tell the user (a character that the set cannot
  // show, a paste that did not fit), in UTF-8, once: taking it clears it.
  std::string TakeNotice();
  // Cut: the selection holds a cell, and its cells become spaces as one
  // step of the undo history (once the window has copied them, CopyText).
  bool HasSelection() const;
  void ClearSelectedCells();

  // ------------------------------------------------------------------ paging
  void NextSubPage();
  void PreviousSubPage();
  // Shows the subpage at `index` (from 0; one beyond either end shows the
  // first or the last), as paging to it does.
  void ShowSubPage(int index);

  // ------------------------------------------------------- cursor, selection
  CellPoint Cursor() const { return m_Cursor; }
  CellPoint SubPixel() const { return m_SubPixel; }
  // The cursor's cell in alphanumeric mode, as of the last key.
  bool CursorIsAlpha() const { return m_CursorIsAlpha; }
  // The left button pressed over cell (column, row), counted from the page's
  // corner: inside the page the cursor moves there (true). The selection
  // collapses onto the cursor either way, and a drag begins.
  bool PressAt(unsigned column, unsigned row);
  // The pointer moved to cell (column, row) with the button held: once it
  // has left the cell where the drag began, the selection runs from that cell
  // to the nearest cell of the page under the pointer, both included.
  void DragTo(int column, int row);
  // The pointer pressed at `point` of the page (in drawing units, see
  // editor/mosaic_drawing.h). Over a cell that takes drawing a stroke of the
  // mosaic tool begins (true): it lights what the tool covers there, or
  // clears it with `clear`, and puts the cursor on the cell with the sextant
  // pressed for the pixel keys. With `straight` a freehand stroke is a
  // straight line. Elsewhere nothing happens (false), and a press of the
  // left button selects (PressAt).
  bool DrawAt(DrawingPoint point, bool clear, bool straight = false);
  // The pointer moved to `point` during a stroke: a freehand stroke lights
  // or clears the sextants on the way from where it was too, passing over
  // the cells that do not take drawing; a line or a rectangle is drawn anew
  // from the point pressed to this one. A stroke is one undo step; paging
  // or another change of the carousel ends it.
  void DrawTo(DrawingPoint point);
  bool IsDrawing() const { return m_Drawing; }
  // The button released: the drag or the stroke ends.
  void EndDrag() {
    m_Dragging = false;
    m_Drawing = false;
  }
  bool IsDragging() const { return m_Dragging; }
  // The selected rectangle: its top left cell and the corner after its
  // bottom right cell (exclusive); equal corners select nothing.
  CellPoint SelectionStart() const { return m_SelectStart; }
  CellPoint SelectionEnd() const { return m_SelectEnd; }
  void SelectAll();

  // ------------------------------------------------------------------ edits
  // Undo and redo go by whole commands (a key, a paste, a row operation, a
  // stroke of the mouse, a subpage inserted or deleted) through the
  // carousel's one history, newest first, whichever subpage they changed:
  // the subpage a step changed is shown. Redo brings back what the undos
  // took back, oldest undone first, until the next change.
  void Undo();
  void Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  // Rows and characters at the cursor (page/row_editing.h): each is one step
  // of the undo history, and does nothing on the header row but what typing does there.
  void InsertRow();
  void DeleteRow();
  void DuplicateRow();
  void InsertSpace();
  void DeleteCharacter();
  void ClearPage();
  // The clipboard text of the selection (SelectionText).
  std::wstring CopyText() const;
  // Pastes clipboard text as one step of the undo history: an online
  // editor's address becomes the page; the editor's own cell text
  // (IsSelectionText) goes into the cells from the cursor on; any other text
  // is laid out in lines (PastePlainText) from the selection's top left cell
  // within its width and height when one is made, from the cursor to the
  // page's right and bottom edges otherwise. What plain text leaves out is
  // the notice.
  void Paste(std::wstring_view text);
  // Inserts a new subpage after the shown one and shows it (Undo takes it out again).
  void InsertSubPage();
  // Deletion needs a second subpage.
  bool CanDeleteSubPage() const;
  // Deletes the shown subpage (Undo puts it back) and shows the one before
  // it, or the new first one.
  void DeleteSubPage();
  // A new subpage before the shown one, shown (Undo takes it out and shows
  // the one it was inserted before).
  void InsertSubPageBefore();
  // A copy of the shown subpage after it, shown: its rows, packets and
  // properties, with no subcode of its own until the writers number it.
  void InsertCopyOfSubPage();
  // The transmission properties of the dialog, and writing them back.
  PageProperties Properties() const;
  void SetProperties(const PageProperties& properties);

  // --------------------------------------------------------------- mosaics
  // `operation` on the mosaics of the selection, or of the cell under the
  // cursor when the selection holds no cell (editor/mosaic_operations.h), as
  // the window shows the page; one step of the undo history, which leaves
  // the cursor where it is.
  void OperateOnMosaics(MosaicOperation operation);

  // ------------------------------------------------------------ enhancements
  // The shown subpage's X/26 triplets and objects as the enhancements panel
  // lists them (display/triplet_listing.h); the indices below are those of
  // its entries. Every command here is one step of the undo history, which
  // leaves the cursor where it is (TypeEnhancedCharacter's moves it as a key
  // does), and returns false when it changes nothing: an index outside the
  // list, a place off the page, or more triplets than the X/26 packets hold.
  // The packets are written back in order, with termination markers after
  // the last triplet and a new packet when the list outgrows them; object
  // invocations keep pointing at their objects' definitions wherever these go.
  TripletListing Triplets() const;
  // Inserts `triplets` before entry `before` (the list's size: at its end).
  bool InsertTriplets(int before, const std::vector<Triplet>& triplets);
  // Puts `triplet` in place of entry `index`, its address, mode and data as
  // given.
  bool ChangeTriplet(int index, const Triplet& triplet);
  bool DeleteTriplets(int first, int count);
  // Moves or copies entries `first` to `first + count - 1` to stand before
  // entry `to`, as the list is before the command.
  bool MoveTriplets(int first, int count, int to);
  bool CopyTriplets(int first, int count, int to);

  // Types a letter that the page's G0 set lacks but the G2 set or a G0
  // letter with a diacritical mark shows (é, ñ, ő, ł, ß...), at the cursor
  // in a text cell of rows 1 to 24: the nearest letter of the G0 set goes
  // into the row, for Level 1 receivers, and a triplet showing the letter
  // itself onto the cell, in one step; the cursor moves on as after a key,
  // and in insert mode the rest of the row moves right first.
  // False, changing nothing, for a letter that the G0 set shows (type it as
  // a key) or that neither can show, and on a mosaic cell or the header row.
  bool TypeEnhancedCharacter(char32_t character);

  // Gives the selection's cells (the cursor's cell when the selection holds
  // none) the foreground or background colour `colour` (0-31, of the whole
  // palette) by colour triplets, at Level 2.5, and the cells after it on each
  // row the colours they had: no spacing attribute is written into the row.
  bool SetSelectionForeground(int colour);
  bool SetSelectionBackground(int colour);
  // Row `row` (0-24) in colour `colour` (0-31) by a full row colour triplet;
  // RemoveRowColour takes that triplet away again.
  bool SetRowColour(int row, int colour);
  bool RemoveRowColour(int row);

  // The page's own objects (local objects). DefineObject adds the definition
  // of a new, empty object after the others and returns its number (from 1),
  // 0 when there is no room; AddObjectTriplet puts a triplet at the end of
  // object `object` (its rows and columns count from the object's origin).
  int DefineObject(ObjectKind kind);
  bool AddObjectTriplet(int object, const Triplet& triplet);
  // Invokes object `object` with its origin at cell `origin` (rows 1 to 24),
  // as an invocation of the object's own kind.
  bool InvokeObject(int object, CellPoint origin);
  // Takes the object away with its invocations.
  bool DeleteObject(int object);

  // The page settings of the shown subpage's X/28/0 packet, and of the file
  // head's M/29/0 packet, which every page of the magazine without one of
  // its own takes. Without the packet, the settings that a new one starts
  // from: the page's character sets, the default colours.
  bool HasPageSettings() const;
  EnhancementSettings PageSettings() const;
  // Writes them into X/28/0 (format 1), made when the page has none. The
  // default G0 set, when its region has a character set, becomes the page's
  // region and national option too, which the other file types keep.
  bool SetPageSettings(const EnhancementSettings& settings);
  bool RemovePageSettings();
  bool HasMagazineSettings() const;
  EnhancementSettings MagazineSettings() const;
  bool SetMagazineSettings(const EnhancementSettings& settings);
  bool RemoveMagazineSettings();
  // Both packets at once, as one step: each written with the settings
  // given, or removed for nothing.
  bool SetEnhancementSettings(const std::optional<EnhancementSettings>& page,
                              const std::optional<EnhancementSettings>& magazine);
  // ----------------------------------------------------------- mosaic tools
  // What a stroke of the mouse over mosaics draws (editor/mosaic_tools.h),
  // and the width of its brush in sextants (1 to 3; a size outside is
  // taken as the nearest).
  MosaicTool Tool() const { return m_Tool; }
  void SetTool(MosaicTool tool) { m_Tool = tool; }
  int BrushSize() const { return m_Brush; }
  void SetBrushSize(int size);

  // ----------------------------------------------------------- presentation
  bool Reveal() const { return m_Reveal; }
  void ToggleReveal() { m_Reveal = !m_Reveal; }
  bool ShowControlCodes() const { return m_ShowControlCodes; }
  void ToggleControlCodes() { m_ShowControlCodes = !m_ShowControlCodes; }
  bool ShowHeader() const { return m_ShowHeader; }
  void SetShowHeader(bool show);
  PresentationLevel Level() const { return m_Level; }
  void SetLevel(PresentationLevel level) { m_Level = level; }
  // The national option (0-7) of the shown subpage, which is saved with it.
  void SetLanguage(int language);
  // The character-set region of the shown subpage; one without a character
  // set is stored as 0.
  void SetRegion(int region);
  // The region that the Region and Language menus show: the shown subpage's,
  // or the region without a character set last chosen for it (its Language
  // labels stay as they were), until the subpage or its region changes.
  int MenuRegion() const { return m_MenuRegion; }
  // The character that cell `code` shows in the shown subpage's character set.
  char16_t DisplayCharacter(int code) const;

  // ------------------------------------------------------------------- views
  // What the display decides the shown subpage from, but the blink phase
  // and the clock, which are the window's.
  RenderView View() const;
  // The status line for the cursor cell, in UTF-8.
  std::string StatusText() const;
  // The online editor's address of the shown subpage.
  std::string ExportAddress() const;

  // ---------------------------------------------------------------- pictures
  // The cells a picture goes into: with `toSelection` those of the selection
  // within rows 1-24 when it holds a cell there, else rows 1-24 whole.
  CellArea PictureArea(bool toSelection) const;
  // A copy of the shown subpage's rows and packets with `picture` converted
  // into PictureArea(toSelection) (ConvertPicture), to preview the import;
  // null, with `problem` saying why, when the area cannot take it.
  std::unique_ptr<TTXPage> PicturePreview(const PicturePixels& picture, const PictureOptions& options,
                                          bool toSelection, std::string& problem) const;
  // Converts `picture` into the shown subpage the same way, as one step of
  // the undo history; false, changing nothing, with `problem` saying why.
  bool ImportPicture(const PicturePixels& picture, const PictureOptions& options, bool toSelection,
                     std::string& problem);

  // Brings what the session holds in step with the shown subpage, as every
  // command does at its end: a subpage without a header row gets the
  // placeholder row that the display shows while the header is on and the
  // cursor is below it (so it is saved and can be typed into), and the
  // menus' region follows a subpage whose region or language changed.
  void FollowShownPage();

  // --------------------------------------------------------- service pages
  // The DRCS and object pages the page's characters and objects come from:
  // a stream's own once a page of a stream is shown, none for a page file
  // until the author names them; they go with every view of the page.
  ServicePageSlots& ServicePageFiles() { return *m_Service; }
  const ServicePageSlots& ServicePageFiles() const { return *m_Service; }

  // ------------------------------------------------------- broadcast check
  // The problems a receiver or an inserter would have with the carousel
  // (editor/broadcast_check.h), with the subcodes of the file that Publish
  // sends: the file's own while the carousel is as it was read, those a save
  // writes once it has changed or has been saved here (session_check.cpp).
  std::vector<BroadcastFinding> CheckForBroadcast() const;
  // Shows the subpage of `finding` and selects its cells (of its row, the
  // whole row when it names no columns), the cursor on the first, the header
  // shown for one of row 0. A finding of no display row selects nothing.
  void ShowFinding(const BroadcastFinding& finding);

 private:
  void MoveToSubPage(int index);
  // What an enhancement shows at the cursor, or nothing (StatusLineInput).
  std::string EnhancedCellAtCursor() const;
  // The carousel's region in the menus and its stored region (see MenuRegion).
  void SelectRegion(int region);
  void ReplaceCarousel(std::unique_ptr<TTXCarousel> carousel);
  SaveResult WriteCarousel(const std::string& path, PageFileType type, CutFileAnswer answer);
  // Takes Save's file as the carousel names it now, for CheckSaveTarget; a
  // file read as `readPath`, looked at before the reading as `read`, keeps
  // that look, so that a change made while it was read counts too.
  void RememberSaveTarget(const std::string& readPath = std::string(), const FileIdentity& read = {});
  // Paste of text that is neither an address nor the editor's cell text.
  void PasteTextLines(std::wstring_view text);

  // The end of a command that may have changed cells of the shown subpage.
  void CellsEdited();
  // Colours the selection's cells by triplets (SetSelectionForeground).
  bool ColourSelection(bool background, int colour);
  // Lights or clears `sextants` as the next part of the stroke.
  void DrawStroke(const std::vector<SextantOfCell>& sextants);
  // Draws the stroke as it covers the page now, into its undo step.
  void DrawStroke();
  // The mosaic tool's part of the status line: the tool and the brush where
  // they are not freehand and 1.
  std::string ToolStatus() const;

  std::unique_ptr<TTXCarousel> m_Carousel;
  TTXPage* m_Current = nullptr;
  int m_Index = 0;

  CellPoint m_Cursor{0, 1};
  CellPoint m_SubPixel{0, 0};
  bool m_CursorIsAlpha = true;
  CellPoint m_SelectStart{0, 0};
  CellPoint m_SelectEnd{0, 0};
  bool m_Dragging = false;
  // The cell where the drag began, and whether the pointer has left it since.
  CellPoint m_DragAnchor{0, 0};
  bool m_DragMoved = false;
  // The stroke of the mouse over mosaics from DrawAt to EndDrag: the
  // subpage it draws on, the undo position of its step (0 before its first
  // change), and the history's position when it last drew, which any other
  // change moves.
  bool m_Drawing = false;
  const TTXPage* m_StrokePage = nullptr;
  std::unique_ptr<MosaicStroke> m_Stroke;
  std::uint64_t m_StrokePosition = 0;
  std::uint64_t m_StrokeHistoryAt = 0;
  MosaicTool m_Tool = MosaicTool::Freehand;
  int m_Brush = kSmallestBrush;
  // The page as the display decides it, where the pointer's sextant is found.
  std::unique_ptr<DecidedPage> m_StrokeDecided;
  // The shown subpage as decided for the status line.
  mutable std::unique_ptr<DecidedPage> m_StatusDecided;

  bool m_Reveal = true;
  bool m_ShowControlCodes = false;
  bool m_ShowHeader = true;
  PresentationLevel m_Level = PresentationLevel::Level1;
  // The region the menus show, and the stored region and the language of the
  // shown subpage that they were last brought in step with.
  int m_MenuRegion = 0;
  int m_MenuPageRegion = 0;
  int m_MenuLanguage = 0;

  ReloadSource m_ReloadSource;
  std::unique_ptr<ServicePageSlots> m_Service = std::make_unique<ServicePageSlots>();
  bool m_InsertMode = false;
  std::string m_Notice;

  bool m_CanSave = false;
  PageFileType m_SaveType = PageFileType::TTI;
  // The parts (LeftOutPart) that the last save of this carousel left out.
  unsigned m_SavedLeftOut = 0;
  // Save's file as the session last read or wrote it.
  std::string m_TargetPath;
  FileIdentity m_TargetIdentity;
  bool m_TargetFromSave = false;
  std::string m_Title;
};
