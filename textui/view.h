#pragma once
// A TView is a rectangle of the screen that draws itself and handles events. Views live in a
// TGroup (their owner), which keeps them in Z-order; the program is the outermost group and
// owns the screen buffer every view draws into.
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "textui/command_set.h"
#include "textui/commands.h"
#include "textui/draw_buffer.h"
#include "textui/event.h"
#include "textui/geometry.h"

namespace quill {

class TGroup;

// A palette maps a view's colour indices (1-based) to its owner's indices; the outermost
// palette holds attributes.
using TPalette = std::string;

// State flags.
inline constexpr uint16_t sfVisible = 0x0001, sfCursorVis = 0x0002, sfCursorIns = 0x0004,
                          sfShadow = 0x0008, sfActive = 0x0010, sfSelected = 0x0020,
                          sfFocused = 0x0040, sfDragging = 0x0080, sfDisabled = 0x0100,
                          sfModal = 0x0200, sfDefault = 0x0400, sfExposed = 0x0800,
                          sfMinimized = 0x1000;
// Option flags.
inline constexpr uint16_t ofSelectable = 0x0001, ofTopSelect = 0x0002, ofFirstClick = 0x0004,
                          ofFramed = 0x0008, ofPreProcess = 0x0010, ofPostProcess = 0x0020,
                          ofBuffered = 0x0040, ofTileable = 0x0080, ofCenterX = 0x0100,
                          ofCenterY = 0x0200, ofCentered = 0x0300, ofValidate = 0x0400;
// Grow modes: which edges follow the owner's lower-right corner when it changes size.
inline constexpr uint8_t gfGrowLoX = 0x01, gfGrowLoY = 0x02, gfGrowHiX = 0x04, gfGrowHiY = 0x08,
                         gfGrowAll = 0x0F, gfGrowRel = 0x10;
// Drag modes.
inline constexpr uint8_t dmDragMove = 0x01, dmDragGrow = 0x02, dmLimitLoX = 0x10, dmLimitLoY = 0x20,
                         dmLimitHiX = 0x40, dmLimitHiY = 0x80, dmLimitAll = 0xF0;

// Attribute for a colour index a palette does not hold.
inline constexpr uint8_t kErrorAttr = 0xCF;

class TView {
 public:
  explicit TView(const TRect& bounds);
  virtual ~TView();
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  // Geometry (origin relative to the owner).
  TRect GetBounds() const;
  TRect GetExtent() const { return TRect(0, 0, size.x, size.y); }
  // The part of the view inside all its owners, in local coordinates.
  TRect GetClipRect() const;
  virtual void ChangeBounds(const TRect& bounds);
  virtual void CalcBounds(TRect& bounds, TPoint delta);
  virtual void SizeLimits(TPoint& min, TPoint& max);
  void SetBounds(const TRect& bounds);
  // Moves and resizes within the size limits and redraws what changed.
  void Locate(TRect& bounds);
  void MoveTo(int x, int y);
  void GrowTo(int x, int y);
  // Drags the view with the mouse (event = the press) or the keyboard (any other event).
  virtual void DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);
  TPoint MakeGlobal(TPoint p) const;
  TPoint MakeLocal(TPoint p) const;
  bool MouseInView(TPoint globalPoint) const;
  bool ContainsMouse(const TEvent& event) const { return MouseInView(event.mouse.where); }

  // Drawing.
  virtual void Draw();
  void DrawView();
  // True when some cell of the view can reach the screen.
  bool Exposed() const;
  void WriteBuf(int x, int y, int w, int h, const TCell* cells);  // h rows of w cells
  void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& b) {
    WriteBuf(x, y, w, h, b.Data());
  }
  void WriteLine(int x, int y, int w, int h, const TDrawBuffer& b);  // one row, repeated
  void WriteChar(int x, int y, char c, uint8_t color, int count);    // colour index
  void WriteStr(int x, int y, std::string_view s, uint8_t color);    // colour index
  virtual const TPalette* GetPalette() const { return nullptr; }
  uint8_t MapColor(uint8_t index) const;
  // Low byte maps color's low byte, high byte maps its high byte.
  uint16_t GetColor(uint16_t color) const;

  // Cursor (local cell).
  void SetCursor(int x, int y);
  void ShowCursor() { SetState(sfCursorVis, true); }
  void HideCursor() { SetState(sfCursorVis, false); }
  void NormalCursor() { SetState(sfCursorIns, false); }
  void BlockCursor() { SetState(sfCursorIns, true); }

  // Events.
  virtual void HandleEvent(TEvent& event);
  virtual void GetEvent(TEvent& event);
  virtual void PutEvent(const TEvent& event);
  // Marks the event handled; infoPtr names the view that handled it.
  void ClearEvent(TEvent& event);
  // Waits for a key press.
  void KeyEvent(TEvent& event);
  // Waits for an event of mask (or a mouse release); false at the release.
  bool MouseEvent(TEvent& event, uint16_t mask);
  virtual bool Valid(uint16_t command) {
    (void)command;
    return true;
  }
  virtual uint16_t GetHelpCtx();
  // Runs the view modally (groups do); plain views just answer cmCancel.
  virtual uint16_t Execute() { return cmCancel; }
  virtual void EndModal(uint16_t command);

  // State and focus.
  virtual void SetState(uint16_t aState, bool enable);
  bool GetState(uint16_t aState) const { return (state & aState) == aState; }
  void Select();
  void Show();
  void Hide();
  bool Focus();
  void MakeFirst();
  void PutInFrontOf(TView* target);
  TView* TopView();
  TGroup* Owner() const { return owner; }
  // The next view behind this one in the owner (nullptr at the back).
  TView* Next() const;
  TView* Prev() const;

  // The program-wide set of enabled commands.
  static bool CommandEnabled(uint16_t command) {
    return curCommandSet.Has(command) && !withdrawnCommands.test(command);
  }
  // Commands the program does not offer at the moment (their part of the program is not
  // there, or its rule says no for a code above 255): never enabled, whatever the command set
  // says. Unlike the command set this covers every code. A new program withdraws none.
  static void SetCommandWithdrawn(uint16_t command, bool withdrawn);
  static bool CommandWithdrawn(uint16_t command) { return withdrawnCommands.test(command); }
  static std::bitset<65536> withdrawnCommands;
  static void EnableCommand(uint16_t command);
  static void DisableCommand(uint16_t command);
  static void EnableCommands(const TCommandSet& commands);
  static void DisableCommands(const TCommandSet& commands);
  static void GetCommands(TCommandSet& commands) { commands = curCommandSet; }
  static void SetCommands(const TCommandSet& commands);
  static TCommandSet curCommandSet;
  static bool commandSetChanged;
  static TCommandSet InitialCommands();

  // The attribute of a shadow cell (the character beneath is kept).
  static uint8_t shadowAttr;
  static TPoint shadowSize;
  // Set while a view is being dragged, so that no other drag starts.
  static bool dragging;

  TGroup* owner = nullptr;
  TPoint origin;
  TPoint size;
  TPoint cursor;
  uint8_t growMode = 0;
  uint8_t dragMode = dmLimitLoY;
  uint16_t helpCtx = hcNoContext;
  uint16_t state = sfVisible;
  uint16_t options = 0;
  uint16_t eventMask = evMouseDown | evKeyDown | evCommand | evPaste;

 protected:
  // Redraws what lay under the view's old place (owner's sub-views behind it).
  void DrawUnderView();

 private:
  friend class TGroup;
  void WriteRow(int x, int y, int count, const TCell* cells);
};

// Sends an event to receiver; returns the infoPtr of the handled event (the view that took
// it) or nullptr when nobody handled it.
void* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr);

}  // namespace quill
