#pragma once
// Shared parts of the editing commands: the block adjustment rule, the change notices that let
// the other views of a text follow, status-line texts, and the entry points of each family.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/text_view.h"
#include "storage/store_host.h"

namespace quill::edit {

// Collects the change notices of the store while a command restructures lines, so that the
// command can send one notice that says what really happened (a split carries the rest of
// the line to the new line, a join brings the next line up behind the cursor). Everything
// else goes on to the host that was in place.
class TChangeRecorder : public TStoreHost {
 public:
  TChangeRecorder();
  ~TChangeRecorder() override;
  TChangeRecorder(const TChangeRecorder&) = delete;
  TChangeRecorder& operator=(const TChangeRecorder&) = delete;

  void TextChanged(TTextStore& store, int line, int column, int lineDelta,
                   int columnDelta) override;
  uint16_t Message(const std::string& text, uint16_t flags) override;
  uint16_t SplitProblem() override;
  void OutOfMemory() override;
  void LoadBegin(uint16_t messageNumber, const std::string& text) override;
  void LoadProgress() override;
  void LoadEnd() override;
  bool AskSaveName(TTextStore& store, const std::string& title, const std::string& wildcard,
                   std::string& name) override;
  void FileNameChanged(TTextStore& store) override;
  void StoreRenamed(TTextStore& store) override;

  // Puts the previous host back (the destructor does it too).
  void Stop();
  // Passes the recorded notices on unchanged; the own block and Marker0 follow them too.
  void Replay(TTextView& v);

  std::vector<TTextChangedInfo> changes;
  // The store reported a lack of memory while recording.
  bool reported = false;

 private:
  TStoreHost* inner_;
  bool active_ = true;
};

// Tells every view of the text (and the markers) about a change at (line, col), 1-based, as
// AdjustForTextChange reads it; the own view's Marker0 follows here, its cursor and block
// are the command's business.
void SendChange(TTextView& v, int line, int col, int lineDelta, int colDelta);
// Characters inserted (count > 0) or deleted (count < 0) at col of the cursor line: the block
// boundaries of the line at or after col move in line-oriented mode, and the others are told.
void InLineChange(TTextView& v, int col, int count);
// The logical length of WorkLine without trailing blanks.
void TrimWorkLen(TTextView& v);
// Sets WorkLine (padded to 254) and WorkLen from s.
void SetWorkLine(TTextView& v, const std::string& s);
// The text of WorkLine up to WorkLen.
std::string WorkText(const TTextView& v);
// After a command stored lines itself: the store's failure state is cleared so that editing
// goes on.
void ResetStoreState(TTextView& v);
// A temporary message on the status line (the mode switches).
void StatusText(const char* text);
// "Zeile zu lang!"
void LineTooLong(TTextView& v);
// A line could not be added (memory, or the text holds MaxLines lines): the user hears of it
// once.
void LineNotAdded(TTextView& v, const TChangeRecorder& rec);
bool LineBlocks();

// How a character arrives.
enum class TTyping : uint8_t { Key, Paste, Drawing };

// The families.
bool TypeChar(TTextView& v, uint8_t ch, TTyping how);
bool TabKey(TTextView& v);
void PasteByte(TTextView& v, uint8_t ch, const TEvent* event);
bool NewLine(TTextView& v, bool indent);
void InsertEmptyLine(TTextView& v);
void BackSpace(TTextView& v);
void DelChar(TTextView& v);
void DelWord(TTextView& v, bool part);
void DelEnd(TTextView& v);
void DelLine(TTextView& v);
void RestoreCurLine(TTextView& v);
void ToggleLineDrawing(TTextView& v);
void LineDrawKind(TTextView& v);
bool LineDrawMove(TTextView& v, uint16_t command);
void MatchBracket(TTextView& v);
void GotoLinePrompt(TTextView& v);
void ShowCharCode(TTextView& v);
void OpenAtCursor(TTextView& v);
void TwinWindow(TTextView& v);
void InitCounter(TTextView& v);
void NextCount(TTextView& v);
void FileInfo(TTextView& v);
// The lines of the file information.
std::vector<std::string> FileInfoLines(TTextView& v);
// Reads one key for the drawing character; false when cancelled.
bool AskDrawingChar(uint8_t& ch);

}  // namespace quill::edit
