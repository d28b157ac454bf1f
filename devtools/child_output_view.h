#pragma once
// TChildOutputView is the read-only interior of the two output windows: the kept DOS screen
// and the first program's output lines. The arrows scroll it; Ctrl-M (or Enter, or a click)
// starts marking, where a cursor moves and Shift with a movement marks a line or column
// block (the editor's column switch decides), Ctrl-Ins copies the block as a new text to the
// clipboard and Esc ends marking.
#include <functional>
#include <string>
#include <vector>

#include "common/commands.h"
#include "textui/draw_buffer.h"
#include "textui/scroller.h"

namespace quill {

class TChildOutputView : public TScroller {
 public:
  TChildOutputView(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

  // The content.
  virtual int LineCount() const = 0;
  virtual int LineWidth() const = 0;
  // Cells of one line from column `from` (0-based), width cells, into b at 0; `normal` is
  // the attribute of text that has none of its own.
  virtual void DrawLine(TDrawBuffer& b, int line, int from, int width, uint8_t normal) const = 0;
  // The characters of a line as they are copied.
  virtual std::string CopyText(int line) const = 0;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  uint16_t GetHelpCtx() override;

  // Follows new content (limits, cursor inside) and redraws.
  void Refresh();

  bool Marking() const { return marking_; }
  bool HasBlock() const { return hasBlock_; }
  // The marked text, one string per line, in the block mode in force.
  std::vector<std::string> BlockLines() const;
  // Copies the block to the clipboard as a new text; false when nothing was copied.
  bool CopyBlock();

  // The cursor in the content (0-based column and line).
  TPoint Cursor() const { return cur_; }

 protected:
  bool InBlock(int x, int y) const;

 private:
  void StartMarking();
  void EndMarking();
  void MoveCursor(int x, int y, bool extend);
  void MakeCursorVisible();
  void UpdateCursor();

  TPoint cur_;
  TPoint anchor_;
  bool marking_ = false;
  bool hasBlock_ = false;
};

}  // namespace quill

#include "devtools/dos_screen.h"
#include "textui/window.h"

namespace quill {

// Where the output windows take their content from.
class TChildOutputSource {
 public:
  virtual ~TChildOutputSource() = default;
  virtual const TDosScreenImage& ScreenImage() const = 0;
  virtual const std::vector<std::string>& OutputLines() const = 0;
};

// Both output windows: as wide as the desktop, no higher than the kept screen plus the
// frame, the DOS window colours, both scroll bars. A window counts itself among the open
// output windows while it exists and lets its interior follow a run (cmProgramFinished).
class TChildOutputWindow : public TWindow {
 public:
  // An empty window (the stream form fills it).
  explicit TChildOutputWindow(const TRect& bounds);
  // A window with its scroll bars around the interior that make(bounds, h, v) creates.
  TChildOutputWindow(
      std::string_view windowTitle, int contentRows,
      const std::function<TChildOutputView*(const TRect&, TScrollBar*, TScrollBar*)>& make);
  ~TChildOutputWindow() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  TChildOutputView* Interior() const { return interior; }

  // The bounds for a window over `rows` rows of content on the desktop.
  static TRect DefaultBounds(int contentRows);
  static int OpenCount();

  TChildOutputView* interior = nullptr;
  TScrollBar* hScrollBar = nullptr;
  TScrollBar* vScrollBar = nullptr;
};

// Stream types of the output window and its two interiors.
inline constexpr uint16_t kChildOutputWindowStreamType = 1015, kDosScreenViewStreamType = 1016,
                          kProgramOutputViewStreamType = 1019;
// Registers them; loaded windows take their content from source (until the source is
// withdrawn with nullptr, which makes loading them fail).
void RegisterChildOutputStreamTypes(const TChildOutputSource* source);

}  // namespace quill
