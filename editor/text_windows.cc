/*
 * Keeps the functions that create and recognize text windows in a slot of the current context, and
 * counts and numbers the desktop's windows. Callers go through whatever kind was installed last.
 */
#include "editor/text_windows.h"

#include "common/program_context.h"
#include "textui/desktop.h"
#include "textui/program.h"
#include "textui/window.h"

namespace quill {
namespace {

// Until the editor installs its kind there are no text windows.
TTextWindowKind DefaultKind() {
  // Every member gets a callable stub, because calling an empty std::function throws.
  TTextWindowKind k;
  k.create = [](const TRect&, const std::string&) -> TWindow* { return nullptr; };
  k.createClipboard = [](const TRect&) -> TWindow* { return nullptr; };
  k.isTextWindow = [](const TView*) { return false; };
  k.isClipboard = [](const TView*) { return false; };
  return k;
}

struct TKindSlot {
  TTextWindowKind value = DefaultKind();
};

TTextWindowKind& Kind() {
  return Context().Service<TKindSlot>().value;
}

}  // namespace

void SetTextWindowKind(TTextWindowKind kind) {
  Kind() = std::move(kind);
}
const TTextWindowKind& TextWindowKind() {
  return Kind();
}

int TextWindowCount() {
  if (TProgram::deskTop == nullptr) return 0;
  int n = 0;
  // The clipboard window may also pass isTextWindow, so it is excluded separately.
  for (TView* v : TProgram::deskTop->SubViews())
    if (Kind().isTextWindow(v) && !Kind().isClipboard(v)) ++n;
  return n;
}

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
