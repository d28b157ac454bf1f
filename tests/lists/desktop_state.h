/*
 * Turns the running program's desktop into a list of strings, so that two desktops can be compared
 * with == and a mismatch prints readably. DesktopState walks the views of TProgram::deskTop, lets
 * ViewState describe each one, and appends the lines for the global lists. The views are only
 * read, and the strings own their text, so a result can be kept after its program has ended.
 * TProgram::deskTop must exist during the call.
 */
#pragma once
// A description of the program's desktop for comparisons: every view of the desktop, front to
// back, with its place, number and state, and for text windows their text, cursor, scroll
// position and block; then the pick list, the histories and the block mode.
#include <sstream>
#include <string>
#include <vector>

#include "editor/text_view.h"
#include "editor/text_window.h"
#include "editor/window_icon.h"
#include "lists/pick_list.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/history_store.h"
#include "textui/program.h"

namespace quill::testing {

// Each dynamic_cast adds the fields of one more derived type, so a text window gets the window
// part and the text part. The typeid name depends on the compiler; compare it only within one
// build.
inline std::string ViewState(TView* v) {
  std::ostringstream o;
  const TRect r = v->GetBounds();
  o << typeid(*v).name() << " (" << r.a.x << "," << r.a.y << ")-(" << r.b.x << "," << r.b.y
    << ") visible " << v->GetState(sfVisible) << " minimized " << v->GetState(sfMinimized);
  if (auto* w = dynamic_cast<TWindow*>(v))
    o << " number " << w->number << " title '" << w->title << "'";
  // A right edge of 0 counts as having no zoom rectangle, and the part is left out.
  if (auto* w = dynamic_cast<TWindow*>(v); w && w->zoomRect.b.x)
    o << " zoom (" << w->zoomRect.a.x << "," << w->zoomRect.a.y << ")-(" << w->zoomRect.b.x << ","
      << w->zoomRect.b.y << ")";
  if (auto* w = dynamic_cast<TTextWindow*>(v); w && w->View) {
    const TTextView& t = *w->View;
    o << " clipboard " << w->IsClipboard << " twin " << int(w->TwinNumber) << " file '"
      << t.FileName() << "' cursor " << t.CurLine << ":" << t.CurCol << " top " << t.TopLine
      << " left " << t.LeftCol << " block " << t.BlockBegin.line << ":" << t.BlockBegin.col << "-"
      << t.BlockEnd.line << ":" << t.BlockEnd.col << " shown " << t.BlockShown << " lines "
      << t.LineCount() << " shared " << (t.Store ? t.Store->RefCount : 0);
  }
  if (auto* i = dynamic_cast<TWindowIcon*>(v))
    o << " icon of '" << (i->Window() ? i->Window()->title : "") << "'";
  return o.str();
}

inline std::vector<std::string> DesktopState() {
  std::vector<std::string> out;
  for (TView* v : TProgram::deskTop->SubViews()) out.push_back(ViewState(v));
  // The current view is described a second time, so a changed focus shows even when the order of
  // the views is equal.
  out.push_back("current " + (TProgram::deskTop->current ? ViewState(TProgram::deskTop->current)
                                                         : std::string("none")));
  for (const TPickEntry& e : PickList().Entries())
    out.push_back("pick " + e.FileName + " " + std::to_string(e.CurLine) + ":" +
                  std::to_string(e.CurCol) + " top " + std::to_string(e.TopLine) + " left " +
                  std::to_string(e.LeftCol));
  const std::vector<uint8_t>& h = HistoryBlock();
  // Only the used bytes are taken; what lies behind them in the block must not affect a
  // comparison.
  out.push_back("history " + std::string(h.begin(), h.begin() + HistoryUsed()));
  out.push_back(std::string("columns ") + (BlockMode() == TBlockMode::Columns ? "on" : "off"));
  return out;
}

}  // namespace quill::testing
