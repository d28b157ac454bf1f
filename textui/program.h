#pragma once
// TProgram is the outermost group: it owns the screen buffer, reads events from the display,
// runs the idle pass and holds the desktop, the menu bar and the status line. TApplication
// adds the standard window commands (tile, cascade).
//
// Scripted displays (tests): when the display's scripted input has run out and no event is
// pending, every modal loop ends with cmCancel, MouseEvent sees a release, KeyEvent sees Esc,
// and Run returns. A test therefore scripts its keys, calls Run and then looks at the screen.
#include <deque>
#include <vector>

#include "platform/display.h"
#include "platform/input_event.h"
#include "platform/screen_buffer.h"
#include "textui/group.h"

namespace quill {

class TDeskTop;
class TMenuBar;
class TStatusLine;
class TWindow;

// Application palettes (chosen by the screen mode).
inline constexpr int apColor = 0, apBlackWhite = 1, apMonochrome = 2;

class TProgram : public TGroup {
 public:
  explicit TProgram(TDisplay& display);
  ~TProgram() override;

  // Creates the desktop, status line and menu bar through the virtual factories. A derived
  // program calls it in its constructor (after which its overrides are in force); Run calls
  // it when nobody did.
  void InitViews();
  virtual TDeskTop* InitDeskTop(TRect r);
  virtual TStatusLine* InitStatusLine(TRect r);
  virtual TMenuBar* InitMenuBar(TRect r);

  // ReadEvent, then StatusLineFirst.
  void GetEvent(TEvent& event) override;
  // The next event: one put with PutEvent, else input (Idle and the screen flush first when
  // nothing waits); evNothing when nothing came.
  void ReadEvent(TEvent& event);
  // Keys and clicks on the status line go to it first: a key of one of its items becomes
  // that item's command in place.
  void StatusLineFirst(TEvent& event);
  void PutEvent(const TEvent& event) override;
  // True when an event is queued or input waits (long operations poll it for Esc).
  bool EventAvail();
  // For long operations that stop on Ctrl-Break: reads the waiting input; a Ctrl-Break in it
  // sets ctrlBreakHit (it does not reach BreakPressed), everything else stays queued for the
  // event loop. Returns ctrlBreakHit. A scripted display is not read (its input comes in
  // order through the event loop).
  bool PollBreak();
  // True when an event put with PutEvent waits (not yet taken by GetEvent).
  bool EventQueued() const { return !pending_.empty(); }
  // Called whenever no input waits: status line update, command-set broadcast.
  virtual void Idle();
  // How long GetEvent may wait for input after Idle, in ms (-1: until input comes). defaultMs
  // is the layer's own need (-1, or the mouse's auto-repeat while a button is held); a program
  // with timed work answers when that is due.
  virtual int IdleWait(int defaultMs) { return defaultMs; }
  void HandleEvent(TEvent& event) override;
  virtual void Run();
  const TPalette* GetPalette() const override;
  // The process must end (SIGTERM, SIGHUP or a lost terminal, platform/terminal_restore.h);
  // ReadEvent calls this at once. The default ends the process; a program saves first what
  // would be lost.
  [[noreturn]] virtual void EndRequested(int signal);
  // Ctrl-Break from the display; the default only sets ctrlBreakHit.
  virtual void BreakPressed() { ctrlBreakHit = true; }
  // Follows a new screen size: desktop, menu bar and status line follow, windows stay inside.
  virtual void SetScreenSize(int width, int height);
  // Selects the palette (apColor, apBlackWhite, apMonochrome) and redraws.
  void SetScreenMode(int paletteIndex);
  // p when it is valid (Valid(cmValid)); otherwise p is destroyed, OutOfMemory is told and
  // the result is nullptr.
  TView* ValidView(TView* p);
  // Tells the user that a view could not be made (the program shows its message).
  virtual void OutOfMemory() {}
  // Inserts a window into the desktop when it is valid; otherwise destroys it.
  TWindow* InsertWindow(TWindow* w);
  // Runs a view modally on the desktop and destroys it afterwards.
  uint16_t ExecuteDialog(TView* p);
  // Redraws everything and makes the display repaint the whole screen.
  void RedrawAll();
  // Hands the terminal to a child program or shell and takes it back (then repaints).
  void Suspend();
  void Resume();
  // Writes the screen to the display when something changed (cursor included).
  void FlushScreen();
  bool ScriptEnded() const { return scriptEnded_; }

  TScreenBuffer& Screen() { return screen_; }
  TDisplay& Display() { return display_; }

  static TProgram* application;
  static TDeskTop* deskTop;
  static TMenuBar* menuBar;
  static TStatusLine* statusLine;
  static int appPalette;
  static bool ctrlBreakHit;
  // Auto-repeat of a held mouse button: first after autoDelay ticks, then every autoRate.
  static int mouseAutoDelay;
  static int mouseAutoRate;

 private:
  void UpdateCursor();
  bool NextInputEvent(TEvent& event);

  TDisplay& display_;
  TScreenBuffer screen_;
  std::deque<TEvent> pending_;
  std::deque<TInputEvent> inputs_;
  bool viewsInitialised_ = false;
  bool scriptEnded_ = false;
  uint8_t mouseButtons_ = 0;
  TPoint lastMouse_;
  uint32_t mouseAutoTick_ = 0;
  bool mouseAutoFirst_ = true;
};

class TApplication : public TProgram {
 public:
  explicit TApplication(TDisplay& display) : TProgram(display) {}

  void HandleEvent(TEvent& event) override;
  // The area Tile and Cascade use (the desktop's by default).
  virtual TRect GetTileRect();
  bool Tile();
  bool Cascade();
  // Called when Tile or Cascade cannot arrange the windows; the program shows its message.
  virtual void TileError() {}
};

}  // namespace quill
