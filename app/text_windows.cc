/*
 * Keeps the one set of callbacks through which text windows are created and recognised, and
 * answers questions about the windows on the desktop. The set starts with callbacks for a plain
 * window and stays so until SetTextWindowKind replaces it. TextWindowCount calls both predicates
 * unchecked, so a replacement must supply them.
 */
#include "app/text_windows.h"

#include "platform/dos_files.h"
#include "textui/desktop.h"
#include "textui/program.h"
#include "textui/window.h"

namespace quill {
namespace {

// FIXME: stands in for the editor's TTextWindow until the editor installs its kind: a framed,
// numbered window titled with the file name.
class TPlainFileWindow : public TWindow {
 public:
  TPlainFileWindow(const TRect& bounds, const std::string& name, bool clipboard)
      : TWindow(bounds, clipboard ? std::string("Zwischenablage") : RelativeToCurrent(name),
                clipboard ? wnNoNumber : FreeWindowNumber()),
        isClipboard(clipboard) {}
  bool isClipboard;
};

TTextWindowKind DefaultKind() {
  TTextWindowKind k;
  k.create = [](const TRect& r, const std::string& name) -> TWindow* {
    return new TPlainFileWindow(r, name, false);
  };
  k.createClipboard = [](const TRect& r) -> TWindow* {
    return new TPlainFileWindow(r, std::string(), true);
  };
  k.isTextWindow = [](const TView* v) {
    return dynamic_cast<const TPlainFileWindow*>(v) != nullptr;
  };
  k.isClipboard = [](const TView* v) {
    auto* w = dynamic_cast<const TPlainFileWindow*>(v);
    return w != nullptr && w->isClipboard;
  };
  return k;
}

// Built on the first call, so the set exists however early another function asks for it.
TTextWindowKind& Kind() {
  static TTextWindowKind kind = DefaultKind();
  return kind;
}

}  // namespace

void SetTextWindowKind(TTextWindowKind kind) { Kind() = std::move(kind); }
const TTextWindowKind& TextWindowKind() { return Kind(); }

// Hidden text windows count too; the clipboard does not.
int TextWindowCount() {
  if (TProgram::deskTop == nullptr) return 0;
  int n = 0;
  for (TView* v : TProgram::deskTop->SubViews())
    if (Kind().isTextWindow(v) && !Kind().isClipboard(v)) ++n;
  return n;
}

// The lowest number from 1 to 9 that no window of any kind holds: with 1, 2 and 4 taken it gives
// 3. When all nine are taken it gives 0.
int FreeWindowNumber() {
  if (TProgram::deskTop == nullptr) return 1;
  bool used[10] = {};
  for (TView* v : TProgram::deskTop->SubViews())
    if (auto* w = dynamic_cast<TWindow*>(v); w && w->number >= 1 && w->number <= 9)
      used[w->number] = true;
  for (int n = 1; n <= 9; ++n)
    if (!used[n]) return n;
  return 0;
}

}  // namespace quill
