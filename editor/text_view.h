#pragma once
// A TTextView is one window's view onto a TTextStore: it draws the text, keeps its own cursor,
// scroll position and block, maps keys through the editor's key maps and runs every command
// in one cycle on a padded working copy of the cursor line (WorkLine), which it writes back
// with ReplaceLine once the command is done.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/pick_entry.h"
#include "common/program_events.h"
#include "editor/cursor_commands.h"
#include "editor/key_maps.h"
#include "editor/text_view_state.h"
#include "editor/view_commands.h"
#include "textui/view.h"

namespace quill {

class TScrollBar;
class TTextIndicator;
class TTextStore;
class TTextWindow;

// The info of the cmTextChanged broadcast (line 0-based, column 1-based).
using TTextChangedInfo = TTextChange;

class TTextView : public TView, public TTextViewState, public TLineSource {
 public:
  // Opens fileName (sharing the store of a view that already shows it); Valid tells whether
  // the text could be opened.
  TTextView(const TRect& bounds, const std::string& fileName, TScrollBar* vScrollBar,
            TScrollBar* hScrollBar, TTextIndicator* indicator);
  // For the stream loader: a view that opens nothing yet.
  explicit TTextView(const TRect& bounds);
  ~TTextView() override;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  bool Valid(uint16_t command) override;
  const TPalette* GetPalette() const override;
  uint16_t GetHelpCtx() override;
  // Saves under a new name; the other views of that name share this store afterwards.
  virtual void SaveAs(const std::string& name);
  // Scrolls the cursor into view, centring it on an axis where it had left the view.
  virtual void CenterCursor();

  // TLineSource (1-based lines of the store).
  int LineCount() const override;
  std::string Line(int line) const override;

  // The command cycle: runs one command on WorkLine, writes it back and redraws.
  // True when some command family carried the command out.
  bool RunCommand(uint16_t command, uint8_t ch = 0, TEvent* event = nullptr,
                  uint16_t shiftState = 0);

  // Helpers for the command families.
  TCursorContext CursorContext() const;
  // Makes the cursor visible (without centring).
  void KeepCursorVisible();
  // Loads line CurLine into WorkLine (padded to 254) and WorkLen.
  void LoadWorkLine();
  // OrigLine, FetchCol and LineTouched for the line the cursor has just entered.
  void FetchLine();
  // Writes WorkLine (trimmed) back to its line; true when the line changed.
  bool StoreWorkLine();
  // Redraws as RedrawMode says and updates cursor, scroll bars and indicator.
  void UpdateView();
  // Opens another file in this view (close question first for cmReopen); false on failure.
  // Stream loading reports "Zu wenig Speicher, um ... zu öffnen!" on lack of memory.
  enum class TOpenReport : uint8_t { Interactive, Loading };
  bool OpenFile(const std::string& fileName, TOpenReport report = TOpenReport::Interactive);
  // Shows `store` instead of the own one (the own store is released).
  void ShareStore(TTextStore* store);
  // The close question; true when the view may close. programEnding asks even for a
  // shared store.
  bool CloseQuestion(bool programEnding);
  // Reverts to the saved file after the question.
  void Revert();
  // Takes the lines of another file (a recovery copy) as the text's content under its own
  // name, modified; false (the text as it was, the user told) when that file cannot be read.
  bool TakeTextFrom(const std::string& path);
  TPickEntry GetPosition() const;
  void SetPosition(const TPickEntry& entry);
  const std::string& FileName() const;
  TKeyPrefix PendingPrefix() const { return prefix_; }
  bool IsClipboardView() const { return clipboard_; }
  void SetClipboardView(bool clipboard) { clipboard_ = clipboard; }

  // The message row of message evaluation: while it is shown, every view of its file draws
  // the text, filled with blanks in colour 3, instead of one text row: the top row (the text
  // then starts one row lower), or the bottom row while the view's cursor is on line 1. The
  // next key or click in a text view, a text view becoming active, scrolling with the scroll
  // bars and closing a window of that file switch it off.
  static void ShowMessageRow(const std::string& fileName, const std::string& text);
  static void HideMessageRow();
  static bool MessageRowShown();
  static const std::string& MessageRowText();
  // Whether this view shows the row, and in which of its rows.
  bool MessageRowHere() const;
  int MessageRowY() const;
  int TextRowOffset() const { return MessageRowHere() && MessageRowY() == 0 ? 1 : 0; }
  int TextRows() const { return std::max(1, size.y - (MessageRowHere() ? 1 : 0)); }

  TTextStore* Store = nullptr;
  TScrollBar* VScrollBar = nullptr;
  TScrollBar* HScrollBar = nullptr;
  TTextIndicator* Indicator = nullptr;

  // The number of text views open, and the last one that had the focus.
  static int OpenViews;
  static TTextView* LastActive;
  // The view whose command cycle is running (its own edits adjust it directly).
  static TTextView* CommandView;
  // While set (a macro that runs without "Fenster aktualisieren"), views do not bring the
  // screen up to date after their commands; cmMacroEnded redraws them when it is cleared.
  static bool UpdatesHeld;
  // Opens a window for a marker's file that no window shows (the program's file opening;
  // by default a window over the desktop).
  static std::function<TTextWindow*(const std::string& fileName)> OpenMarkerFile;
  // Every live text view (also those not yet inserted, as while a desktop is read).
  static const std::vector<TTextView*>& AllViews();

 private:
  void Attach(TTextStore* store);
  void Detach();
  void HandleKey(TEvent& event);
  void HandleMouse(TEvent& event);
  void HandleViewCommand(TEvent& event);
  void HandleBroadcast(TEvent& event);
  bool ReadTextFrom(const std::string& path, bool modified);
  bool RunOwnCommand(const TViewCommand& c);
  void GotoMarker(int n, bool columnOnly);
  void TextChanged(const TTextChangedInfo& info);
  void DrawRow(int row);
  void BuildRow(int line, TCell* cells, int width);
  void UpdateScrollBars();
  void UpdateIndicator();
  void RefreshTwinTitles();
  void SetCursorShape();
  TVisibleArea VisibleArea() const;
  void MousePosition(const TEvent& event);
  friend bool ViewOwnCommands(TTextView& view, const TViewCommand& c);

  TKeyPrefix prefix_ = TKeyPrefix::None;
  // The name being opened while the view has no store yet (what cmFindTextView compares).
  std::string openingName_;
  bool clipboard_ = false;
  int drawnCursorLine_ = 0;
  // Rows of the last complete draw, for the one-row scroll.
  std::vector<TCell> rowCache_;
  int cacheWidth_ = 0, cacheHeight_ = 0, cacheOffset_ = 0;
};

// Registers the cursor and view command families (the program calls it once at start).
void InstallTextViewCommands();
// The view's own family (cursor, markers, insert mode, goto commands).
bool ViewOwnCommands(TTextView& view, const TViewCommand& command);

}  // namespace quill

namespace quill {
// The program's message box for texts that carry file names (no format specifiers are read
// from them).
uint16_t EditorMessage(const std::string& text, uint16_t flags);
}  // namespace quill
