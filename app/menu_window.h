#pragma once
// Menu windows: pull-down menus and single entries torn off with the right mouse button. They
// stay on the desktop in front of the other windows without ever taking the focus, carry a
// close mark on their top line, can be dragged by that line and redraw themselves when the
// enabled commands change.
#include <memory>

#include "textui/menu_box.h"

namespace quill {

class TMenuWindow : public TMenuBox {
 public:
  // Shows aMenu (a menu of the bar's tree, not owned).
  TMenuWindow(const TRect& bounds, TMenu* aMenu);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  bool FilterEvent(TEvent& event) override;
  TMenuView* NewSubView(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu) override;
  ~TMenuWindow() override;
  // Tells the application, leaves the desktop and destroys the window.
  void CloseWindow();
  // Tells the application that the window is on the desktop (creation, loading).
  void Announce();

  uint8_t tearOff = 1;

 protected:
  bool announced_ = false;
  // The close mark and dragging; true when the press was on the top line.
  bool TopLinePress(TEvent& event);
  // Chooses an entry modally, starting with the press in event.
  virtual void ChooseEntry(TEvent& event);
  bool markHeld_ = false;
  bool closeRequested_ = false;
  bool tearOffAfterChoosing_ = false;
};

// A one-entry menu window: a copy of one command entry.
class TMenuEntryWindow : public TMenuWindow {
 public:
  TMenuEntryWindow(TPoint at, const TMenuItem& item);
  // 3 rows; the stored text (tildes counted) plus 4 columns, plus the key text and 6 with one.
  static TPoint SizeFor(const TMenuItem& item);

 protected:
  void ChooseEntry(TEvent& event) override;
};

bool IsMenuWindow(const TView* view);
// The stream types of menu windows (1302) and one-entry menu windows (1303), and of the menu
// bar and its boxes (1300, 1301). Idempotent.
inline constexpr uint16_t kMenuWindowStreamType = 1302, kMenuEntryWindowStreamType = 1303;
// The program's menu bar and pull-down boxes (written, never read back: they are no views of
// the desktop).
inline constexpr uint16_t kMenuBarStreamType = 1300, kMenuBoxStreamType = 1301;
void RegisterMenuWindowStreamTypes();
// Opens a menu window for menu with its top-left corner at the global point `at`, or for one
// entry; moved left to end at the desktop's right edge when it would stick out.
TMenuWindow* TearOffMenu(TMenu* menu, TPoint at);
TMenuWindow* TearOffEntry(const TMenuItem& item, TPoint at);
// Tears off the entry of `view` under the global point: its sub-menu or the entry itself
// (pick-list and macro entries stay). True when a window opened.
bool TearOffItem(const TMenuItem* item, TPoint at);

}  // namespace quill
