/*
 * Joins the display to the tree of views: input becomes events, and what the views draw in screen_
 * is flushed back. ReadEvent serves queued events first, then display input, and calls Idle and
 * FlushScreen before it waits. Events made by the program go into pending_, raw input into
 * inputs_. The static pointers name the running program and its main views; InitViews sets the
 * views and the destructor clears them. Modal loops pull events through GetEvent, which shows keys
 * to the status line before the caller gets them.
 */
#include "textui/program.h"

#include "platform/clock.h"
#include "platform/terminal_restore.h"
#include "textui/app_palette.h"
#include "textui/desktop.h"
#include "textui/menu_bar.h"
#include "textui/status_line.h"
#include "textui/window.h"

namespace quill {

TProgram* TProgram::application = nullptr;
TDeskTop* TProgram::deskTop = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
TStatusLine* TProgram::statusLine = nullptr;
int TProgram::appPalette = apColor;
bool TProgram::ctrlBreakHit = false;
int TProgram::mouseAutoDelay = 8;
int TProgram::mouseAutoRate = 1;

bool ScriptedInputEnded() {
  return TProgram::application && TProgram::application->ScriptEnded();
}

TProgram::TProgram(TDisplay& display)
    : TGroup(TRect(0, 0, display.Width(), display.Height())),
      display_(display),
      screen_(display.Width(), display.Height()) {
  application = this;
  state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
  options = 0;
  // The group draws straight into screen_, the buffer FlushScreen sends to the display. The
  // destructor unsets the pointer again.
  buffer = &screen_;
  curCommandSet = InitialCommands();
  withdrawnCommands.reset();
  commandSetChanged = false;
  theTopView = nullptr;
}

TProgram::~TProgram() {
  withdrawnCommands.reset();
  // Sub-views go first, while the static pointers still name them.
  Lock();
  // Works on a copy, because destroying a view changes the group's list.
  std::vector<TView*> views(SubViews());
  for (TView* v : views) Destroy(v);
  deskTop = nullptr;
  menuBar = nullptr;
  statusLine = nullptr;
  buffer = nullptr;
  if (application == this) application = nullptr;
}

void TProgram::InitViews() {
  if (viewsInitialised_) return;
  // Set before the views are made, so a second call, such as the one from Run, does not create
  // them twice.
  viewsInitialised_ = true;
  TRect r = GetExtent();
  Lock();
  deskTop = InitDeskTop(r);
  if (deskTop) Insert(deskTop);
  statusLine = InitStatusLine(r);
  if (statusLine) Insert(statusLine);
  menuBar = InitMenuBar(r);
  if (menuBar) Insert(menuBar);
  redrawPending_ = true;
  Unlock();
}

TDeskTop* TProgram::InitDeskTop(TRect r) {
  // With 25 rows the desktop gets rows 1 to 23, the menu bar row 0 and the status line row 24. The
  // max keeps the height from going negative on a tiny screen.
  r.a.y = 1;
  r.b.y = std::max(r.a.y, r.b.y - 1);
  return new TDeskTop(r);
}

TStatusLine* TProgram::InitStatusLine(TRect r) {
  r.a.y = std::max(0, r.b.y - 1);
  return new TStatusLine(r, {});
}

TMenuBar* TProgram::InitMenuBar(TRect r) {
  r.b.y = std::min(r.b.y, r.a.y + 1);
  return new TMenuBar(r, NewMenu());
}

const TPalette* TProgram::GetPalette() const {
  return &AppPalette(appPalette);
}

void TProgram::PutEvent(const TEvent& event) {
  pending_.push_back(event);
}

bool TProgram::EventAvail() {
  // Looks without taking: what is read from the display waits in inputs_ for ReadEvent.
  if (!pending_.empty() || !inputs_.empty()) return true;
  std::vector<TInputEvent> got;
  display_.ReadInput(got, 0);
  for (TInputEvent& in : got) inputs_.push_back(std::move(in));
  return !inputs_.empty();
}

bool TProgram::PollBreak() {
  // Reading ahead would disturb the fixed order of a script, so just the flag is reported.
  if (display_.Scripted()) return ctrlBreakHit;
  std::vector<TInputEvent> got;
  // Everything that waits (a display may hand it out in pieces), within reason.
  for (int reads = 0; reads < 64 && display_.ReadInput(got, 0); ++reads) {
  }
  // A break sets the flag; other input is kept in its order, so keys typed during long work are
  // not lost.
  for (TInputEvent& in : got) {
    if (in.kind == TInputKind::Break)
      ctrlBreakHit = true;
    else
      inputs_.push_back(std::move(in));
  }
  return ctrlBreakHit;
}

// Takes the next display input that is a view event; resizes and the like are handled here.
bool TProgram::NextInputEvent(TEvent& event) {
  while (!inputs_.empty()) {
    TInputEvent in = std::move(inputs_.front());
    inputs_.pop_front();
    switch (in.kind) {
      case TInputKind::Resize: SetScreenSize(in.width, in.height); continue;
      case TInputKind::FocusIn: display_.Invalidate(); continue;
      case TInputKind::FocusOut: continue;
      case TInputKind::Break: BreakPressed(); continue;
      default: break;
    }
    // Input that gives no view event is dropped and the next one tried.
    if (!EventFromInput(in, event)) continue;
    if (event.what & evMouse) {
      mouseButtons_ = event.mouse.buttons;
      lastMouse_ = event.mouse.where;
      if (event.what == evMouseDown) {
        // A press starts the auto-repeat clock, with the longer first delay still to come.
        mouseAutoTick_ = TickCount();
        mouseAutoFirst_ = true;
      }
    }
    return true;
  }
  return false;
}

void TProgram::GetEvent(TEvent& event) {
  ReadEvent(event);
  StatusLineFirst(event);
}

void TProgram::EndRequested(int signal) {
  EndBySignal(signal);
}

void TProgram::ReadEvent(TEvent& event) {
  // Tested on entry and again after the read below, since the request may arrive during the wait.
  if (const int signal = EndingRequested()) EndRequested(signal);
  event = TEvent{};
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
  } else {
    if (inputs_.empty()) {
      Idle();
      // Pending changes must be on the screen before the wait, which may last until the next key.
      FlushScreen();
      // A scripted display is read only when Idle queued nothing, so that the order stays
      // fixed; a terminal is always polled, so that an Idle that keeps queueing events cannot
      // starve the input.
      bool idleQueued = !pending_.empty();
      if (!display_.Scripted() || !idleQueued) {
        std::vector<TInputEvent> got;
        // Nothing polls: the wait ends with input, or when the program has timed work due
        // (and every 20 ms while a button is held, for the mouse's auto-repeat).
        int timeout = display_.Scripted() || idleQueued ? 0 : IdleWait(mouseButtons_ ? 20 : -1);
        display_.ReadInput(got, timeout);
        if (const int signal = EndingRequested()) EndRequested(signal);
        for (TInputEvent& in : got) inputs_.push_back(std::move(in));
      }
    }
    // Looks at the queue again because Idle may have filled it; its events go ahead of the input
    // just read.
    if (!pending_.empty()) {
      event = pending_.front();
      pending_.pop_front();
    } else if (!NextInputEvent(event)) {
      event = TEvent{};
      if (display_.Scripted()) {
        if (display_.InputExhausted()) {
          if (mouseButtons_) {
            // The script let go of nothing: release the buttons where the mouse was.
            event.what = evMouseUp;
            event.mouse.where = lastMouse_;
            mouseButtons_ = 0;
          } else {
            // Modal loops learn of this through ScriptedInputEnded. It is set after the held
            // buttons have been released, so a drag ends properly first.
            scriptEnded_ = true;
          }
        }
      } else if (mouseButtons_) {
        uint32_t now = TickCount();
        int wait = mouseAutoFirst_ ? mouseAutoDelay : mouseAutoRate;
        // With a first delay of 8 and a rate of 1, a button pressed at tick 100 repeats at 108 and
        // then at 109 if it is still held.
        if (now - mouseAutoTick_ >= static_cast<uint32_t>(wait)) {
          mouseAutoTick_ = now;
          mouseAutoFirst_ = false;
          event.what = evMouseAuto;
          event.mouse.where = lastMouse_;
          event.mouse.buttons = mouseButtons_;
        }
      }
    }
  }
}

void TProgram::StatusLineFirst(TEvent& event) {
  // The status line sees keys and clicks on itself first, so that its keys work everywhere.
  if (statusLine) {
    // A click counts when the status line is the visible view FirstThat finds under the mouse, so
    // one on a view lying over it is left alone.
    if (event.what == evKeyDown ||
        (event.what == evMouseDown && FirstThat([&](TView* v) {
                                        return (v->state & sfVisible) &&
                                               v->MouseInView(event.mouse.where);
                                      }) == statusLine))
      statusLine->HandleEvent(event);
  }
}

void TProgram::Idle() {
  if (statusLine) statusLine->Update();
  // Command changes are gathered in a flag and announced once here. Clearing it first lets a
  // handler of the broadcast request another round.
  if (commandSetChanged) {
    commandSetChanged = false;
    Message(this, evBroadcast, cmCommandSetChanged, nullptr);
  }
}

void TProgram::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown) {
    char c = GetAltChar(event.keyDown.keyCode);
    // Alt+1 to Alt+9 ask the desktop for a window number: '3' - '0' gives 3. If no view clears the
    // broadcast, the key goes on as an ordinary one.
    if (c >= '1' && c <= '9' && deskTop) {
      TEvent e = TEvent::Command(cmSelectWindowNum, nullptr, evBroadcast);
      e.message.infoLong = c - '0';
      deskTop->HandleEvent(e);
      if (e.what == evNothing) {
        ClearEvent(event);
        return;
      }
    }
  }
  TGroup::HandleEvent(event);
  // Comes after the group has handled the event, so a view that clears cmQuit keeps the program
  // running.
  if (event.what == evCommand && event.message.command == cmQuit) {
    EndModal(cmQuit);
    ClearEvent(event);
  }
}

void TProgram::Run() {
  InitViews();
  RedrawAll();
  scriptEnded_ = false;
  Execute();
  FlushScreen();
}

void TProgram::SetScreenSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // The buffer gets its new size before the views are laid out and drawn into it.
  screen_.Resize(width, height);
  Lock();
  // The bars and the desktop are laid out directly, so that a very small screen on the way
  // does not leave them overlapping afterwards; other views follow their grow modes.
  TView* bar = menuBar;
  TView* status = statusLine;
  TView* desk = deskTop;
  TPoint delta{width - size.x, height - size.y};
  SetBounds(TRect(0, 0, width, height));
  // With both bars and a height of 1, top and bottom are both 1: the menu bar keeps the row, and
  // the desktop and status line become empty.
  int top = bar ? std::min(1, height) : 0;
  int bottom = status ? std::max(top, height - 1) : height;
  for (TView* v : std::vector<TView*>(SubViews())) {
    TRect r;
    if (v == bar)
      r = TRect(0, 0, width, top);
    else if (v == status)
      r = TRect(0, bottom, width, height);
    else if (v == desk)
      r = TRect(0, top, width, bottom);
    else
      v->CalcBounds(r, delta);
    v->ChangeBounds(r);
  }
  redrawPending_ = true;
  Unlock();
  Message(this, evBroadcast, cmScreenChanged, nullptr);
  RedrawAll();
}

void TProgram::SetScreenMode(int paletteIndex) {
  appPalette = paletteIndex;
  RedrawAll();
}

void TProgram::RedrawAll() {
  display_.Invalidate();
  DrawView();
  dirty_ = true;
}

void TProgram::Suspend() {
  FlushScreen();
  display_.Suspend();
}

void TProgram::Resume() {
  display_.Resume();
  // The terminal may have changed its size meanwhile.
  if (display_.Width() != size.x || display_.Height() != size.y)
    SetScreenSize(display_.Width(), display_.Height());
  RedrawAll();
}

TView* TProgram::ValidView(TView* p) {
  if (!p) return nullptr;
  if (!p->Valid(cmValid)) {
    // On failure the view is deleted here, so the caller must not use its pointer after a null
    // result.
    delete p;
    OutOfMemory();
    return nullptr;
  }
  return p;
}

TWindow* TProgram::InsertWindow(TWindow* w) {
  if (!w) return nullptr;
  if (!deskTop) {
    // Takes over w even when it fails: a null result means the window is already gone.
    delete w;
    return nullptr;
  }
  if (!ValidView(w)) return nullptr;
  deskTop->Insert(w);
  return w;
}

uint16_t TProgram::ExecuteDialog(TView* p) {
  if (!p) return cmCancel;
  if (!ValidView(p)) return cmCancel;
  uint16_t result = deskTop ? deskTop->ExecView(p) : ExecView(p);
  // The dialog is deleted whatever the outcome, so its fields cannot be read after this call. A
  // view that failed ValidView was deleted there.
  delete p;
  return result;
}

void TProgram::UpdateCursor() {
  // Follows the current views down to the innermost one, whose cursor is the one to show.
  TView* v = this;
  while (auto* g = dynamic_cast<TGroup*>(v)) {
    if (!g->current) break;
    v = g->current;
  }
  TCursorShape shape = TCursorShape::Hidden;
  // A hidden cursor keeps its old position, so moving it while hidden does not cause a flush.
  int cx = screen_.cursorX, cy = screen_.cursorY;
  if (v != this && (v->state & sfCursorVis) && (v->state & sfFocused) && v->Exposed() &&
      v->GetExtent().Contains(v->cursor)) {
    TPoint g = v->MakeGlobal(v->cursor);
    if (screen_.Contains(g.x, g.y)) {
      // Hidden when a view in front covers the cursor cell.
      bool covered = false;
      const TView* c = v;
      // At each level the views listed before c lie in front of it. The point must also be inside
      // the owner, or the cursor would show in a clipped part.
      while (c->owner) {
        for (TView* s : c->owner->SubViews()) {
          if (s == c) break;
          if ((s->state & sfVisible) && s->MouseInView(g)) covered = true;
        }
        if (!c->owner->MouseInView(g)) covered = true;
        c = c->owner;
      }
      if (!covered) {
        shape = (v->state & sfCursorIns) ? TCursorShape::Block : TCursorShape::Underline;
        cx = g.x;
        cy = g.y;
      }
    }
  }
  if (shape != screen_.cursorShape || cx != screen_.cursorX || cy != screen_.cursorY) {
    screen_.cursorShape = shape;
    screen_.cursorX = cx;
    screen_.cursorY = cy;
    dirty_ = true;
  }
}

void TProgram::FlushScreen() {
  UpdateCursor();
  // Without changes nothing is sent, so calling this on each idle round costs little.
  if (dirty_) {
    dirty_ = false;
    display_.Flush(screen_);
  }
}

void TApplication::HandleEvent(TEvent& event) {
  // The views and the program come first; a command they cleared is no longer evCommand and stops
  // at the next line.
  TProgram::HandleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmTile:
      if (!Tile()) TileError();
      ClearEvent(event);
      break;
    case cmCascade:
      if (!Cascade()) TileError();
      ClearEvent(event);
      break;
    default: break;
  }
}

TRect TApplication::GetTileRect() {
  // Tile and Cascade both take their area from here.
  return deskTop ? deskTop->GetExtent() : GetExtent();
}

bool TApplication::Tile() {
  return deskTop ? deskTop->Tile(GetTileRect()) : false;
}

bool TApplication::Cascade() {
  return deskTop ? deskTop->Cascade(GetTileRect()) : false;
}

}  // namespace quill
