// The dialogs of the editing tools: go to line, the counter, file information and the key
// that becomes the drawing character.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/message_box.h"
#include "common/options.h"
#include "editor/cursor_commands.h"
#include "editor/edit_commands.h"
#include "editor/edit_commands_internal.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "storage/text_store.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/history.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/modal_view.h"
#include "textui/program.h"
#include "textui/static_text.h"

namespace quill {

// The cut keeps the last width - 3 characters behind the dots: for width 8, "C:\TEXTE\BRIEF"
// becomes "...BRIEF". A path that already fits comes back unchanged.
std::string ShortenedPath(std::string_view dir, size_t width) {
  if (dir.size() <= width) return std::string(dir);
  // Has to come before the subtraction below: width - 3 would wrap around in size_t for a width
  // under 3, and substr would throw for a start beyond the end.
  if (width <= 3) return std::string(width, '.');
  return "..." + std::string(dir.substr(dir.size() - (width - 3)));
}

namespace edit {
namespace {

constexpr uint8_t kGotoLineHistory = 110;
constexpr uint16_t kOkButtonHelp = 153, kCancelButtonHelp = 152, kHelpButtonHelp = 170;

// A decimal number with an optional sign; false when the text is none or out of range.
bool ParseNumber(const std::string& text, int64_t lo, int64_t hi, int64_t& value) {
  // Blanks around the number are ignored, blanks inside it are not: " +007 " gives 7, "1 2" and a
  // lone sign fail. `value` is written only on success, so callers may test the result alone.
  const size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const size_t e = text.find_last_not_of(' ');
  std::string s = text.substr(b, e - b + 1);
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    s.erase(0, 1);
  }
  // At most 12 digits, leading zeros included, so that the sum in v cannot overflow int64_t before
  // the range is checked.
  if (s.empty() || s.size() > 12) return false;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  if (v < lo || v > hi) return false;
  value = v;
  return true;
}

// Each button is 10 wide in steps of 12, and the + 2 takes off the gap behind the last one. With w
// = 40 and three buttons x starts at 3, then 15 and 27, which leaves 3 columns free on both sides.
void AddButtons(TDialog* d, int y, bool help) {
  const int w = d->size.x;
  const int count = help ? 3 : 2;
  int x = (w - count * 12 + 2) / 2;
  auto add = [&](const char* title, uint16_t command, uint8_t flags, uint16_t ctx) {
    auto* b = new TButton(TRect(x, y, x + 10, y + 2), title, command, flags);
    b->helpCtx = ctx;
    d->Insert(b);
    x += 12;
  };
  add("O~K~", cmOK, bfDefault, kOkButtonHelp);
  add("Abbruch", cmCancel, bfNormal, kCancelButtonHelp);
  if (help) add("~H~ilfe", cmHelp, bfNormal, kHelpButtonHelp);
}

}  // namespace

// Asks until the number is valid or the user cancels. Each round builds a new dialog, so the typed
// text travels in `value` and a rejected entry is there again to be corrected.
void GotoLinePrompt(TTextView& v) {
  std::string value = "1";
  const int count = v.LineCount();
  for (;;) {
    TModalView<TDialog> d(TRect(0, 0, 40, 9), "Zu Zeile gehen");
    d->options |= ofCentered;
    d->helpCtx = hcGotoLineDialog;
    auto* input = new TInputLine(TRect(27, 2, 34, 3), 5);
    d->Insert(input);
    d->Insert(new THistory(TRect(34, 2, 37, 3), input, kGotoLineHistory));
    d->Insert(new TLabel(TRect(2, 2, 26, 3), "~Z~eilennummer eingeben:", input));
    AddButtons(d.Get(), 5, true);
    input->SetText(value);
    d->initialFocus = input;
    const uint16_t r = d.Run();
    value = input->Text();
    if (r != cmOK) return;
    int64_t line = 0;
    if (ParseNumber(value, 1, count, line)) {
      // Called before CurLine changes, while the view still stands at the old position. Only the
      // line and LeftCol are set here; CurCol keeps its value.
      RememberPosition(v);
      v.CurLine = static_cast<int>(line);
      v.LeftCol = 1;
      v.CenterCursor();
      v.RedrawMode |= rmAll;
      return;
    }
    EditorMessage("Ung\x81ltiger Wert! \nNur Werte von 1.." + std::to_string(count) + " g\x81ltig.",
                  mfError | mfOKButton);
  }
}

// Works on copies of the counter and its style; both are stored together after a valid OK, so
// Cancel or a rejected entry leaves the view's counter as it was.
void InitCounter(TTextView& v) {
  std::string value = std::to_string(v.Counter);
  bool hex = v.CounterHex;
  for (;;) {
    TModalView<TDialog> d(TRect(0, 0, 42, 10), "Z\x84hlen");
    d->options |= ofCentered;
    d->helpCtx = hcInitCounter;
    auto* input = new TInputLine(TRect(18, 2, 32, 3), 12);
    d->Insert(input);
    d->Insert(new TLabel(TRect(2, 2, 17, 3), "~A~nfangswert:", input));
    auto* box = new TCheckBoxes(TRect(2, 4, 32, 5), {"~H~exadezimal z\x84hlen"});
    box->value = hex ? 1 : 0;
    d->Insert(box);
    AddButtons(d.Get(), 7, true);
    input->SetText(value);
    d->initialFocus = input;
    const uint16_t r = d.Run();
    value = input->Text();
    hex = (box->value & 1) != 0;
    if (r != cmOK) return;
    int64_t n = 0;
    // The start value is read as decimal even with the hexadecimal box ticked, so "FF" is refused;
    // the box only decides CounterHex. The limits keep the cast to int32_t exact and must agree
    // with the message below.
    if (ParseNumber(value, -2147483646LL, 2147483647LL, n)) {
      v.Counter = static_cast<int32_t>(n);
      v.CounterHex = hex;
      return;
    }
    EditorMessage(
        "Ung\x81ltiger Wert! \nNur Werte zwischen -2'147'483'646 und +2'147'483'647 "
        "sind g\x81ltig.",
        mfError | mfOKButton);
  }
}

namespace {

// The item bits form two groups, and a group costs two lines as soon as one of its bits is set,
// however many are. With 60 lines per page, items 0x03 touch both groups and leave 56.
int PrintableLines() {
  const TPrinterSettings& p = Options().Printer;
  int n = p.LinesPerPage;
  if (p.HeaderFooterItems & 0x2A) n -= 2;
  if (p.HeaderFooterItems & 0x15) n -= 2;
  return std::max(1, n);  // a page always holds a line
}

// `format` must hold exactly one conversion for a long, such as %6ld; a longer result is cut to 63
// characters.
std::string Format(const char* format, long value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

std::string FormatText(const char* format, const std::string& value) {
  char buf[128];
  std::snprintf(buf, sizeof buf, format, value.c_str());
  return buf;
}

}  // namespace

namespace {

std::string EncodingName(const TTextView& v) {
  if (!v.Store) return "CP437";
  switch (v.Store->Encoding) {
    case TTextEncoding::Utf8: return v.Store->Utf8Bom ? "UTF-8 mit BOM" : "UTF-8";
    case TTextEncoding::Utf8Bytes: return "UTF-8 unkonvertiert";
    case TTextEncoding::Cp437: break;
  }
  return "CP437";
}

}  // namespace

std::vector<std::string> FileInfoLines(TTextView& v) {
  // The clipboard has no file name, so its title is spread over the name and path rows.
  std::string name = "Zwischen-", path = "ablage";
  if (!v.IsClipboardView()) {
    const TSplitPath p = SplitPath(v.FileName());
    name = p.name + p.ext;
    path = ShortenedPath(p.dir, 28);
  }
  const int count = v.LineCount();
  long size = 0, longest = 0;
  const TTextEncoding encoding = v.Store ? v.Store->Encoding : TTextEncoding::Cp437;
  for (int l = 1; l <= count; ++l) {
    // The cursor line is taken from WorkLine, which may hold edits the store has not received yet.
    const std::string& text = l == v.CurLine ? WorkText(v) : v.Line(l);
    const long len = static_cast<long>(text.size());
    // One byte per character is counted first; the UTF-8 loop below therefore adds only the bytes
    // beyond the first, 1 for a two-byte and 2 for a three-byte character.
    size += len;
    // A UTF-8 text takes two or three bytes of its file for each character beyond ASCII.
    if (encoding == TTextEncoding::Utf8)
      for (unsigned char c : text)
        if (c >= 0x80) size += static_cast<long>(std::strlen(Cp437GlyphUtf8(c))) - 1;
    longest = std::max(longest, len);
  }
  // The byte order mark takes three bytes. Utf8 can only have come from a store, so v.Store is not
  // null here.
  if (encoding == TTextEncoding::Utf8 && v.Store->Utf8Bom) size += 3;
  // The line ends the text is written with: its own, or the option's for a new text.
  const TLineEnds ends = v.Store ? v.Store->LineEnds : TLineEnds::Unknown;
  const bool lf =
      ends == TLineEnds::Lf || (ends == TLineEnds::Unknown && Options().Env.UnixLineEnds);
  // Line ends stand between lines, not behind the last one: three lines of 10 characters give 30 +
  // 2 * 2 = 34 bytes with CR LF and 32 with LF.
  size += static_cast<long>(std::max(0, count - 1)) * (lf ? 1 : 2);
  if (Options().Env.EofChar) ++size;
  const int page = PrintableLines();
  return {FormatText("Dateiname: %23s", name.substr(0, 23)),
          FormatText("Pfad: %28s", path),
          Format("Aktuelle Cursorzeile: %6ld", v.CurLine),
          Format("Aktuelle Cursorspalte: %5ld", v.CurCol),
          Format("Aktuelle Seite: %12ld", (v.CurLine - 1) / page + 1),
          Format("Dateigr\x94sse: %15ld Bytes", size),
          Format("Anzahl Zeilen: %13ld", count),
          Format("L\x84ngste Zeile: %13ld", longest),
          Format("Anzahl Seiten: %13ld", (std::max(count, 1) - 1) / page + 1),
          FormatText("Zeichensatz: %21s", EncodingName(v))};
}

void FileInfo(TTextView& v) {
  const std::vector<std::string> lines = FileInfoLines(v);
  const int rows = static_cast<int>(lines.size());
  // The height follows the number of rows. The title is split after \x81 because the "be" that
  // follows would be read as more hexadecimal digits of the escape.
  TModalView<TDialog> d(TRect(0, 0, 42, rows + 7),
                        "Information \x81"
                        "ber Datei");
  d->options |= ofCentered;
  d->helpCtx = hcFileInfo;
  for (int i = 0; i < rows; ++i)
    d->Insert(new TStaticText(TRect(3, 2 + i, 40, 3 + i), lines[static_cast<size_t>(i)]));
  d->Insert(new TButton(TRect(16, rows + 3, 26, rows + 5), "O~K~", cmOK, bfDefault));
  d.Run();
}

namespace {

// Ends with the first key that carries a character; Esc cancels.
class TDrawCharDialog : public TDialog {
 public:
  TDrawCharDialog() : TDialog(TRect(0, 0, 42, 6), "Zeichenhilfe") {
    options |= ofCentered;
    helpCtx = hcLineDrawChar;
    Insert(new TStaticText(TRect(3, 2, 39, 3), "Bitte Zeichen zum Zeichnen eingeben."));
  }
  // Looks at the key before TDialog does, so that Enter or the space bar also counts as a
  // character instead of working the dialog. Keys without a character code, such as the arrows, go
  // on to TDialog.
  void HandleEvent(TEvent& event) override {
    if (event.what == evKeyDown && event.keyDown.keyCode != kbEsc && event.keyDown.charCode != 0) {
      ch = event.keyDown.charCode;
      ClearEvent(event);
      EndModal(cmOK);
      return;
    }
    TDialog::HandleEvent(event);
  }
  uint8_t ch = 0;
};

}  // namespace

// `ch` changes only when a key was accepted, so the caller's old character survives a cancel.
// Without a desktop there is nothing to run the dialog on and the answer is false.
bool AskDrawingChar(uint8_t& ch) {
  if (!TProgram::deskTop) return false;
  TModalView<TDrawCharDialog> d;
  const uint16_t r = d.Run();
  const uint8_t got = d->ch;
  if (r != cmOK) return false;
  ch = got;
  return true;
}

}  // namespace edit
}  // namespace quill
