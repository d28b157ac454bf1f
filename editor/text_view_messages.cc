// The commands, queries and broadcasts the text view answers besides its keys.
#include <algorithm>

#include "common/commands.h"
#include "common/options.h"
#include "common/payloads.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "storage/text_store.h"
#include "textui/scroll_bar.h"

namespace quill {
namespace {

// Commands that reach the view's command cycle when the program sends them.
bool IsCycleCommand(uint16_t c) {
  return (c >= 1000 && c <= 1069) || c == 1071 || (c >= 1080 && c <= 1081) ||
         (c >= 1087 && c <= 1089) || c == 1091 || c == 1093 || c == 1094 || c == 1095 ||
         c == 1096 || c == 1098 || c == 1100 || (c >= 1106 && c <= 1122) || c == 1124 ||
         c == 1125 || (c >= 157 && c <= 179) || c == cmPaste || c == cmCopy || c == cmCut ||
         c == cmClear || c == cmTwinWindow || c == cmPrintInView || c == cmPrintBlockInView;
}

void Answer(TView& v, TEvent& event, int32_t value) {
  // Cleared first, so that clearing cannot overwrite the answer. The asker reads the value from
  // the event.
  v.ClearEvent(event);
  event.message.infoLong = value;
}

}  // namespace

void TTextView::HandleViewCommand(TEvent& event) {
  const uint16_t cmd = event.message.command;
  switch (cmd) {
    case cmScrollBarChanged: HandleBroadcast(event); return;
    case cmSave:
      if (!Store) return;
      Store->SaveToFile();
      UpdateIndicator();
      // A cleared event here reports the failure; after a successful save it goes on uncleared.
      // Status is read before it is reset.
      if (Store->Status == tsNotSaved) ClearEvent(event);
      Store->Status = tsOk;
      return;
    case cmCloseQuery:
      // Clearing the query is the veto: it happens on Cancel or a failed save.
      if (!CloseQuestion(false)) ClearEvent(event);
      return;
    case cmReopen: {
      const std::string* name = PayloadOf<cmReopen>(event);
      ClearEvent(event);
      if (!name || !CloseQuestion(false)) return;
      // Copied so that the name outlives whatever OpenFile does to the string behind the payload.
      const std::string fileName = *name;
      if (!OpenFile(fileName)) {
        if (auto* w = dynamic_cast<TWindow*>(owner)) w->Close();
        return;
      }
      if (auto* w = dynamic_cast<TTextWindow*>(owner)) {
        w->FullName = FileName();
        w->UpdateTitle();
      }
      RedrawMode |= rmAll;
      UpdateView();
      return;
    }
    case cmSaveUnder: {
      const std::string* name = PayloadOf<cmSaveUnder>(event);
      ClearEvent(event);
      if (name) SaveAs(*name);
      return;
    }
    case cmRevert:
      ClearEvent(event);
      Revert();
      return;
    case cmGetFileName:
      if (!Store) return;
      ClearEvent(event);
      event.message.infoPtr = &Store->FileName;
      return;
    case cmIsModifiedAlone:
      // 1 only if closing this view would lose changes: with a second view the text lives on.
      if (Store) Answer(*this, event, Store->Modified && Store->RefCount == 1 ? 1 : 0);
      return;
    case cmIsModified:
      if (Store) Answer(*this, event, Store->Modified ? 1 : 0);
      return;
    case cmGetRefCount:
      if (Store) Answer(*this, event, Store->RefCount);
      return;
    case cmGetStatus:
      if (Store) Answer(*this, event, Store->Status);
      return;
    case cmGetStore:
      if (!Store) return;
      ClearEvent(event);
      // A borrowed pointer: RefCount is not raised, so the asker must not delete it or count on it
      // once the views have let go.
      event.message.infoPtr = Store;
      return;
    case cmGetPosition:
      if (!Store) return;
      ClearEvent(event);
      // Allocated for the asker, who has to delete it; nothing here keeps the pointer.
      event.message.infoPtr = new TPickEntry(GetPosition());
      return;
    case cmSetPosition:
      if (const TPickEntry* e = PayloadOf<cmSetPosition>(event)) {
        ClearEvent(event);
        SetPosition(*e);
      }
      return;
    case cmPrepareClose:
      // Undoes the mark CloseQuestion left, so the next attempt to close asks again.
      if (Store) Store->CloseAsked = false;
      ClearEvent(event);
      return;
    case cmTypeChar: {
      const uint8_t ch = static_cast<uint8_t>(event.message.infoLong);
      ClearEvent(event);
      if (!Store) return;
      const std::string line = Line(CurLine);
      // In insert mode a line already kMaxViewCol long takes another character only if it ends in
      // a blank. The length test also guards back() against an empty line.
      if (EditorState().InsertMode && line.size() >= static_cast<size_t>(kMaxViewCol) &&
          line.back() != ' ')
        return;
      RunCommand(cmTypeChar, ch, &event);
      return;
    }
    default: break;
  }
  if (IsCycleCommand(cmd) && Store) {
    // The command works on a copy, and the event is cleared only if a handler carried it out, so
    // an unhandled command can go on.
    TEvent copy = event;
    if (RunCommand(cmd, 0, &copy)) ClearEvent(event);
  }
}

void TTextView::HandleBroadcast(TEvent& event) {
  const uint16_t cmd = event.message.command;
  switch (cmd) {
    case cmScrollBarChanged: {
      auto* bar = static_cast<TScrollBar*>(event.message.infoPtr);
      if (!bar || (bar != VScrollBar && bar != HScrollBar)) return;
      if (bar == VScrollBar) {
        // Bar value 0 stands for TopLine 1. An unchanged value returns at once, which also stops
        // the echo when UpdateScrollBars sets the bar itself.
        if (TopLine == bar->value + 1) return;
        TopLine = bar->value + 1;
      } else {
        if (LeftCol == bar->value + 1) return;
        LeftCol = bar->value + 1;
      }
      HideMessageRow();
      RedrawMode |= rmScrolled;
      UpdateView();
      return;
    }
    case cmFindTextView: {
      auto* asker = static_cast<TTextView*>(event.message.infoPtr);
      if (!asker || asker == this || !Store || asker->Store == Store) return;
      // A cleared event tells the asker that another store already holds a file of this name.
      if (asker->FileName() == Store->FileName) ClearEvent(event);
      return;
    }
    case cmSameFileRedraw: {
      auto* other = static_cast<TTextView*>(event.message.infoPtr);
      // Matches by file name, which also covers views sharing the same store.
      if (other && other != this && Store && other->FileName() == Store->FileName) {
        RedrawMode |= rmAll;
        UpdateView();
      }
      return;
    }
    case cmTextChanged:
      if (const TTextChange* info = PayloadOf<cmTextChanged>(event)) TextChanged(*info);
      return;
    case cmSave: HandleViewCommand(event); return;
    case cmCloseQuery:
      // The broadcast form counts as the program ending, so a text with several views is asked
      // about as well.
      if (!CloseQuestion(true)) ClearEvent(event);
      return;
    case cmSaveModified:
      if (Store && Store->Modified) {
        Store->SaveToFile();
        UpdateIndicator();
        if (Store->Status == tsNotSaved) ClearEvent(event);
        Store->Status = tsOk;
      }
      return;
    case cmTypeChar: HandleViewCommand(event); return;
    case cmStoreRenamed: {
      TTextStore* store = PayloadOf<cmStoreRenamed>(event);
      // This view's store is given up in favour of the sender's when both carry the same name, so
      // one file has one store.
      if (store && Store && store != Store && store->FileName == Store->FileName) ShareStore(store);
      return;
    }
    case cmBlockModeChanged:
      // Line blocks end at most just after their lines.
      if (BlockMode() == TBlockMode::Lines && Store) {
        // On a line of 12 characters a block from column 20 to 30 shrinks to 13 at both ends and
        // is hidden below.
        for (TTextPos* p : {&BlockBegin, &BlockEnd})
          p->col = std::min(p->col, static_cast<int>(Line(p->line).size()) + 1);
        if (!(BlockBegin < BlockEnd)) BlockShown = false;
      }
      [[fallthrough]];
    case cmMacroEnded:
      RedrawMode = rmAll;
      UpdateView();
      return;
    default: return;
  }
}

}  // namespace quill
