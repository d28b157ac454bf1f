#pragma once
// The program's error list (a service of the program context).(ErrorList, CurrentError) and the
// navigation through it: showing an error activates or opens its file, puts the cursor on its line
// and column and shows its message in the message row of the text windows of that file.
#include <cstdint>
#include <string>

#include "devtools/error_list.h"

namespace quill {

class TTextView;

enum class TShowError : uint8_t {
  Nothing,     // no current error
  Shown,       // a text view took it
  OpenFailed,  // its file could not be opened
  NoView,      // no text view took it
};

class TErrorNavigator {
 public:
  const TErrorList& List() const { return list_; }
  uint16_t Current() const { return current_; }
  // Takes the errors of an evaluation or a lookup over.
  void Replace(TErrorList&& list, uint16_t current);
  void Clear();

  // Command enabling: cmShowError while there is a current error, cmPrevError while it is
  // not the first, cmNextError while another follows.
  bool CanShow() const;
  bool CanPrev() const;
  bool CanNext() const;

  // cmShowError, cmPrevError, cmNextError. Prev and Next do nothing at the ends of the list.
  TShowError Show();
  TShowError Prev();
  TShowError Next();

  // The error being shown (null while there is none).
  const TErrorInfo* CurrentInfo() const;

  // The positions follow the texts (called for every change and rename).
  void TextChanged(const std::string& fileName, int line, int column, int lineDelta,
                   int columnDelta);
  void Renamed(const std::string& oldName, const std::string& newName);

 private:
  TErrorList list_;
  uint16_t current_ = kNoCurrentError;
};

// The program's error list (a service of the program context).
TErrorNavigator& ErrorNavigator();

// The message row of an error: " Fehler " + number + ": " + message, " Fehler " + number,
// " Fehler : " + message, or " Fehler".
std::string ErrorRowText(const TErrorInfo& info);

// cmGotoError in a text view: cursor to the error's line and column, the line above kept
// visible, the message row on. False when info is null.
bool GotoError(TTextView& view, const TErrorInfo* info);

// The messages of a failed show: "Fehlerposition: " + file + "(" + line + ")" when the file
// could not be opened, noViewText when no text view took the error.
void ReportShowError(TShowError result, const char* noViewText);

// cmShowError, cmPrevError, cmNextError: the navigation, with its messages.
void ShowErrorCommand(uint16_t command);

// Registers the view family of cmGotoError, cmShowError, cmPrevError and cmNextError and
// lets the error list follow the texts' changes. Called once at start.
void InstallErrorNavigation();

inline constexpr char kMsgNoViewForError[] =
    "Kein offenes Editorfenster gefunden, um Fehlerinformation zu zeigen!";

}  // namespace quill
