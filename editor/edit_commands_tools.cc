// Tools at the cursor: the matching bracket, the character code, the file named at the
// cursor, the twin window and the counter's text.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/commands.h"
#include "common/message_box.h"
#include "common/options.h"
#include "common/payloads.h"
#include "editor/cursor_commands.h"
#include "editor/edit_commands.h"
#include "editor/edit_commands_internal.h"
#include "editor/text_chars.h"
#include "editor/text_window.h"
#include "platform/dos_files.h"
#include "storage/text_store.h"
#include "textui/program.h"

namespace quill {

// Hexadecimal output goes through uint32_t, so a negative value appears in two's complement: -1
// gives FFFFFFFF. The longest result, -2147483648, fits the buffer with its terminator.
std::string CounterText(int32_t value, bool hex) {
  char buf[16];
  if (hex)
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(static_cast<uint32_t>(value)));
  else
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
  return buf;
}

namespace {

bool IsWordChar(char c) {
  return c != 0 && !IsWordDelimiter(static_cast<uint8_t>(c));
}

}  // namespace

// Columns count from 1, and word() is false outside the line, which ends the searches at both
// edges. The result is empty when the line holds no word at all.
std::string FileNameAtCursor(std::string_view line, int col, std::string_view defaultExt) {
  const int len = static_cast<int>(line.size());
  auto word = [&](int k) {
    return k >= 1 && k <= len && IsWordChar(line[static_cast<size_t>(k - 1)]);
  };
  int k = col;
  if (!word(k)) {
    // The next word after the cursor, else the last one before it.
    int f = k;
    while (f <= len && !word(f)) ++f;
    if (f <= len) {
      k = f;
    } else {
      while (k >= 1 && !word(k)) --k;
      if (k < 1) return {};
    }
  }
  int b = k, e = k;
  while (word(b - 1)) --b;
  while (word(e + 1)) ++e;
  auto text = [&](int from, int to) {
    return std::string(
        line.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1)));
  };
  std::string name;
  // The cursor is in the stem, with a dot right behind it. The stem is cut to 8 characters and the
  // extension to 3, so "documentation.text" gives "document.tex".
  if (e + 1 <= len && line[static_cast<size_t>(e)] == '.') {
    name = text(b, std::min(e, b + 7)) + ".";
    int x = e + 2;
    while (word(x) && x <= e + 4) name += line[static_cast<size_t>(x++ - 1)];
  } else if (b > 1 && line[static_cast<size_t>(b - 2)] == '.') {
    const std::string ext = text(b, std::min(e, b + 2));
    // The cursor is in the extension. From the dot at b - 1 the walk goes left over at most 8 word
    // characters; if there are none, s stays on the dot and the name is just the dot and the
    // extension.
    int s = b - 1;
    while (word(s - 1) && s - 1 >= b - 9) --s;
    name = (s < b - 1 ? text(s, b - 2) : std::string()) + "." + ext;
  } else {
    name = text(b, std::min(e, b + 7));
  }
  // The default is given without its dot. One containing wildcards is a search pattern and cannot
  // complete a name.
  if (name.find('.') == std::string::npos && !defaultExt.empty() &&
      defaultExt.find_first_of("?*") == std::string_view::npos)
    name += "." + std::string(defaultExt);
  return name;
}

namespace edit {

// Counts nesting from the bracket at the cursor, which itself brings depth to 1; the partner is
// where it returns to 0. In "(a(b))" from column 1 the depth runs 1, 2, 1, 0 and stops at column
// 6. Only brackets of the same kind count.
void MatchBracket(TTextView& v) {
  static constexpr char kOpen[] = "([{", kClose[] = ")]}";
  if (v.CurCol > v.WorkLen) return;
  const char c = v.WorkLine[static_cast<size_t>(v.CurCol - 1)];
  // strchr also finds the terminating zero of its string, so a zero byte in the text would pass as
  // a bracket without the test for c == 0 below.
  const char* o = std::strchr(kOpen, c);
  const char* cl = std::strchr(kClose, c);
  if (c == 0 || (!o && !cl)) return;
  const bool forward = o != nullptr;
  const char open = forward ? c : kOpen[cl - kClose];
  const char close = forward ? kClose[o - kOpen] : c;
  int depth = 0;
  const int count = v.LineCount();
  for (int l = v.CurLine; l >= 1 && l <= count; l += forward ? 1 : -1) {
    // The cursor's line comes from the work line, which can hold typing that the store does not
    // have yet.
    const std::string s = l == v.CurLine ? WorkText(v) : v.Line(l);
    const int len = static_cast<int>(s.size());
    int k = l == v.CurLine ? v.CurCol : (forward ? 1 : len);
    for (; k >= 1 && k <= len; k += forward ? 1 : -1) {
      const char x = s[static_cast<size_t>(k - 1)];
      if (x == open)
        depth += forward ? 1 : -1;
      else if (x == close)
        depth += forward ? -1 : 1;
      else
        continue;
      if (depth == 0) {
        v.CurLine = l;
        v.CurCol = k;
        v.CenterCursor();
        return;
      }
    }
  }
  EditorMessage("Zugeh\x94rige Klammer existiert nicht!", mfError | mfOKButton);
}

void ShowCharCode(TTextView& v) {
  if (v.CurCol > v.WorkLen) {
    EditorMessage("An dieser Stelle befindet sich kein Zeichen.", mfError | mfOKButton);
    return;
  }
  // The cast keeps characters above 127 from becoming negative. The "d" after %3u is printed text:
  // "A" shows as 65d (41h).
  const unsigned code = static_cast<uint8_t>(v.WorkLine[static_cast<size_t>(v.CurCol - 1)]);
  char buf[40];
  std::snprintf(buf, sizeof buf, "ASCII-Code: %3ud (%02xh)", code, code);
  EditorMessage(buf, mfInformation | mfOKButton);
}

namespace {

// Opens a window for the file through the program (cmOpenFile), or over the desktop.
void OpenWindowFor(const std::string& name) {
  std::string copy = name;
  if (TProgram::application) {
    TEvent e = EventOf<cmOpenFile>(&copy);
    TProgram::application->HandleEvent(e);
    // A cleared event means the program has taken the command. Going on would open the file a
    // second time through OpenMarkerFile.
    if (e.what == evNothing) return;
  }
  if (TTextView::OpenMarkerFile) TTextView::OpenMarkerFile(copy);
}

}  // namespace

void OpenAtCursor(TTextView& v) {
  const std::string name =
      FileNameAtCursor(WorkText(v), v.CurCol, DefaultExtensionOrEmpty(Options()));
  if (name.empty()) return;
  if (!FileExists(name)) {
    EditorMessage("Datei " + name + " nicht gefunden!", mfError | mfOKButton);
    return;
  }
  OpenWindowFor(name);
}

// Takes the same way as OpenAtCursor but without its check that the file exists.
void TwinWindow(TTextView& v) {
  if (!v.Store || v.IsClipboardView()) return;
  OpenWindowFor(v.FileName());
}

}  // namespace edit
}  // namespace quill
