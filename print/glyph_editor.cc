/*
 * Runs the printer-character editor as a modal dialog that ties its views to one
 * TGlyphEditorModel. Views and button commands change the model, then the dialog redraws what
 * depends on it and, with a picture protocol, sends a new picture if it differs from the last.
 * With such a protocol mouse presses are resolved against the picture instead of the cell views,
 * while keys still take the dialog's way. RunPrinterFontEditor holds the model and the dialog, and
 * commits the edits only after OK.
 */
#include "print/glyph_editor.h"

#include <algorithm>
#include <cstdlib>

#include "common/help_contexts.h"
#include "common/hints.h"
#include "platform/input_event.h"
#include "textui/button.h"
#include "textui/frame.h"
#include "textui/label.h"
#include "textui/program.h"

namespace quill {

namespace {

constexpr char kTitle[] = "Druckerzeichensatz ver\x84ndern";
constexpr int kRightColumn = 34;  // where the table and the rest begin on a small screen
constexpr uint16_t hcCancelButton = 152, hcAcceptButton = 153;
constexpr int kPictureId = 4711;

// The dark grey screen with the title.
class TGlyphEditorBackground : public TView {
 public:
  TGlyphEditorBackground(const TRect& bounds, int titleFrom)
      : TView(bounds), titleFrom_(titleFrom) {}
  void Draw() override {
    TDrawBuffer b;
    b.MoveChar(0, ' ', glyphcolor::kScreen, size.x);
    for (int y = 1; y < size.y; ++y) WriteBuf(0, y, size.x, 1, b);
    const std::string title = kTitle;
    // The title is centred in the part right of titleFrom_. With 80 columns, titleFrom_ 34 and 28
    // characters, x is 34 + (80 - 34 - 28) / 2 = 43. The text has one byte per letter, the umlaut
    // too, so size() counts columns.
    const int x =
        titleFrom_ + std::max(0, (size.x - titleFrom_ - static_cast<int>(title.size())) / 2);
    b.MoveStr(x, title, glyphcolor::kTitle);
    WriteBuf(0, 0, size.x, 1, b);
  }

 private:
  int titleFrom_;
};

TButton* AddButton(TDialog* d, int x, int y, std::string_view title, uint16_t command,
                   uint8_t flags, uint16_t ctx) {
  auto* b = new TButton(TRect(x, y, x + 20, y + 2), title, command, flags);
  b->helpCtx = ctx;
  d->Insert(b);
  return b;
}

}  // namespace

TPrinterFontEditor::TPrinterFontEditor(const TRect& bounds, TGlyphEditorModel& model,
                                       TPictureProtocol protocol, const TFontImage* screenFont,
                                       int screenFontHeight)
    : TDialog(bounds, kTitle),
      model_(model),
      protocol_(protocol),
      screenFont_(screenFont),
      screenFontHeight_(screenFontHeight) {
  // The dialog fills the screen without window flags or a visible frame; the background view draws
  // the title instead.
  flags = 0;
  helpCtx = hcPrinterCharEditor;
  frame->Hide();
  const int width = size.x, height = size.y;
  // The large layout needs one row per dot row plus the hint line. It gives each dot two columns,
  // so the bitmap takes 1 + 48 columns and the right part starts at 8 + 49 + 2 = 59. The small
  // layout packs two dot rows into a cell: 25 columns by at most 25 rows.
  const bool large = height >= kGlyphHeight + 1 && width >= 92;
  const int rowsPerCell = large ? 1 : 2;
  const int bitmapWidth = 1 + (large ? 2 * kGlyphWidth : kGlyphWidth);
  const int bitmapRows = std::min(height, (kGlyphHeight + rowsPerCell - 1) / rowsPerCell);
  const int right = large ? 8 + bitmapWidth + 2 : kRightColumn;
  Insert(new TGlyphEditorBackground(GetExtent(), right));

  bitmap = new TGlyphBitmapView(TRect(7, 0, 7 + bitmapWidth, bitmapRows), model, rowsPerCell);
  bitmap->helpCtx = hcGlyphBitmap;
  Insert(bitmap);
  Insert(new TLabel(TRect(0, 0, 7, 1), "~B~itmap", bitmap));

  table = new TGlyphCharTable(TRect(right, 3, right + 32, 11), model);
  table->helpCtx = hcGlyphTable;
  Insert(table);
  Insert(new TLabel(TRect(right - 1, 2, right + 12, 3), "~Z~eichensatz", table));
  info = new TGlyphInfoLine(TRect(right, 12, std::min(width, right + 40), 13), model);
  Insert(info);
  Insert(new TGlyphHeightDiagram(TRect(right, 14, right + 24, 23)));

  // The buttons start no further left than the end of the height diagram (right + 24). On 80
  // columns this is max(58, 59) = 59, which leaves one column free at the edge.
  const int buttons = std::max(right + 24, width - 21);
  AddButton(this, buttons, 14, "~O~K", cmOK, bfDefault, hcAcceptButton);
  AddButton(this, buttons, 16, "Abbruch", cmCancel, bfNormal, hcCancelButton);
  AddButton(this, buttons, 18, "B~i~ldschirmzeichen", cmGlyphScreenChar, bfNormal, hcGlyphScreen);
  AddButton(this, buttons, 20, "~A~ltes Zeichen", cmGlyphOldChar, bfNormal, hcGlyphOld);
  AddButton(this, buttons, 22, "~L~\x94schen", cmGlyphClear, bfNormal, hcGlyphClear);

  hint = new TGlyphHintLine(TRect(right, height - 1, width, height));
  // Asked again at each draw, so the hint shows the help context of whatever is focused at that
  // moment; without a current view the dialog's own context serves.
  hint->context = [this] { return current ? current->GetHelpCtx() : helpCtx; };
  Insert(hint);

  bitmap->onChange = [this] { Refresh(); };
  // The table only reports the chosen code. The model changes here, and all three views are
  // redrawn because the bitmap and the info line depend on the choice too.
  table->onSelect = [this](uint8_t code) {
    model_.Select(code);
    Refresh();
  };
  bitmap->Select();
}

void TPrinterFontEditor::Refresh() {
  bitmap->DrawView();
  table->DrawView();
  info->DrawView();
}

void TPrinterFontEditor::HandleEvent(TEvent& event) {
  // The picture has its own layout, so a press must be taken here before the dialog can pass it to
  // the view that lies under that cell.
  if (protocol_ != TPictureProtocol::None && event.what == evMouseDown && PictureMouse(event)) {
    UpdatePicture();
    return;
  }
  TDialog::HandleEvent(event);
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmGlyphScreenChar: model_.TakeScreenGlyph(); break;
      case cmGlyphOldChar: model_.RestoreOld(); break;
      case cmGlyphClear: model_.Clear(); break;
      // Other commands stay in the event uncleared; only the three editing commands are consumed.
      default:
        hint->DrawView();
        UpdatePicture();
        return;
    }
    Refresh();
    ClearEvent(event);
  }
  // The focus may have moved: the hint follows it.
  hint->DrawView();
  UpdatePicture();
}

void TPrinterFontEditor::Draw() {
  TDialog::Draw();
  UpdatePicture();
}

// Collects what the painter needs beyond the model. The same state also serves the hit test in
// PictureMouse, so what is drawn and what can be clicked agree. While the bitmap is current, Focus
// keeps its initial value.
TGlyphPictureState TPrinterFontEditor::PictureState() const {
  TGlyphPictureState s;
  s.CursorRow = bitmap->CursorRow();
  s.CursorColumn = bitmap->CursorColumn();
  s.ScreenFont = screenFont_;
  s.ScreenFontHeight = screenFontHeight_;
  if (current == table) {
    s.Focus = TGlyphFocus::Table;
  } else if (auto* b = dynamic_cast<TButton*>(current)) {
    switch (b->command) {
      case cmOK: s.Focus = TGlyphFocus::Ok; break;
      case cmCancel: s.Focus = TGlyphFocus::Cancel; break;
      case cmGlyphScreenChar: s.Focus = TGlyphFocus::ScreenChar; break;
      case cmGlyphOldChar: s.Focus = TGlyphFocus::OldChar; break;
      default: s.Focus = TGlyphFocus::Clear; break;
    }
  }
  s.Hint = HintText(current ? current->GetHelpCtx() : helpCtx);
  return s;
}

TPicture TPrinterFontEditor::Picture() {
  return PaintGlyphEditor(model_, PictureState());
}

void TPrinterFontEditor::UpdatePicture() {
  if (protocol_ == TPictureProtocol::None || !TProgram::application) return;
  TPicture picture = Picture();
  // This runs after each event handled and each Draw, so an unchanged picture is not sent to the
  // terminal again.
  if (shown_ && *shown_ == picture) return;
  TDisplay& display = TProgram::application->Display();
  display.ShowPicture(protocol_ == TPictureProtocol::Kitty
                          ? KittyPictureSequence(picture, kPictureId, size.x, size.y)
                          : SixelSequence(picture));
  // Moved only now, because the sequences above still read the picture.
  shown_ = std::move(picture);
}

// Does nothing when no picture was sent, and clearing shown_ makes a second call harmless. The
// Kitty picture is deleted under the kPictureId it was shown with.
void TPrinterFontEditor::EndPicture() {
  if (!shown_ || !TProgram::application) return;
  TProgram::application->Display().EndPicture(
      protocol_ == TPictureProtocol::Kitty ? KittyDeleteSequence(kPictureId) : std::string());
  shown_.reset();
}

TPoint TPrinterFontEditor::PicturePoint(TPoint where) const {
  // The picture covers the whole screen: the middle of a cell stands for it.
  const TPoint p = MakeLocal(where);
  // Works in half cells to hit the middle without fractions. On 80 columns and a picture 640 wide,
  // cell 0 gives 1 * 640 / 160 = 4 and cell 79 gives 159 * 640 / 160 = 636. The max() keeps a zero
  // size from dividing by zero.
  return {(2 * p.x + 1) * kPictureWidth / (2 * std::max(1, size.x)),
          (2 * p.y + 1) * kPictureHeight / (2 * std::max(1, size.y))};
}

bool TPrinterFontEditor::PictureMouse(TEvent& event) {
  // Taken once, before the focus moves, and used for each hit test of a drag.
  const TGlyphPictureState shown = PictureState();
  TPoint p = PicturePoint(event.mouse.where);
  const TGlyphHit hit = GlyphPictureHit(p.x, p.y, shown);
  switch (hit.kind) {
    case TGlyphHit::Dot: {
      bitmap->Select();
      // The button of the first press decides for the whole drag whether dots are set or cleared.
      const bool set = event.mouse.buttons & mbLeftButton;
      int lastRow = hit.row, lastColumn = hit.column;
      model_.SetDot(hit.row, hit.column, set);
      bitmap->MoveCursor(hit.row, hit.column);
      UpdatePicture();
      while (MouseEvent(event, evMouseMove | evMouseAuto)) {
        p = PicturePoint(event.mouse.where);
        const TGlyphHit h = GlyphPictureHit(p.x, p.y, shown);
        if (h.kind != TGlyphHit::Dot || (h.row == lastRow && h.column == lastColumn)) continue;
        // Fills the dots between two mouse reports, one per step along the longer direction. From
        // row 10, column 5 to row 14, column 7 there are 4 steps: (11,5), (12,6), (13,6), (14,7).
        const int steps = std::max(std::abs(h.row - lastRow), std::abs(h.column - lastColumn));
        for (int i = 1; i <= steps; ++i)
          model_.SetDot(lastRow + (h.row - lastRow) * i / steps,
                        lastColumn + (h.column - lastColumn) * i / steps, set);
        lastRow = h.row;
        lastColumn = h.column;
        bitmap->MoveCursor(h.row, h.column);
        UpdatePicture();
      }
      Refresh();
      break;
    }
    case TGlyphHit::Character:
      table->Select();
      model_.Select(hit.code);
      Refresh();
      break;
    case TGlyphHit::Button: {
      static const uint16_t kCommands[] = {cmOK, cmCancel, cmGlyphScreenChar, cmGlyphOldChar,
                                           cmGlyphClear};
      // The commands stand in the order of the button values, which start at 2: value 3 gives
      // index 1, cmCancel. A change in either order must be made in both.
      const uint16_t command = kCommands[static_cast<int>(hit.button) - 2];
      TEvent e = TEvent::Command(command, nullptr);
      // Queued rather than run here, so a button in the picture takes the same way through
      // HandleEvent as a real one.
      PutEvent(e);
      break;
    }
    default: break;
  }
  ClearEvent(event);
  return true;
}

bool FontHasDots(const TFontImage& font) {
  return std::any_of(font.begin(), font.end(), [](uint8_t b) { return b != 0; });
}

bool RunPrinterFontEditor(TPrinterGlyphs& glyphs, const TFontImage& screenFont25,
                          int screenFontHeight) {
  TGlyphEditorModel model(glyphs, screenFont25, screenFontHeight);
  TProgram* app = TProgram::application;
  // A font without dots is withheld from the picture only; the model still gets it for
  // cmGlyphScreenChar. The editor refers to model, so it must be deleted before this function
  // returns.
  auto* editor =
      new TPrinterFontEditor(app->GetExtent(), model, app->Display().PictureProtocol(),
                             FontHasDots(screenFont25) ? &screenFont25 : nullptr, screenFontHeight);
  const uint16_t result = app->ExecView(editor);
  // Needs the editor's record of the shown picture, so it comes before the delete; the redraw then
  // restores the program's screen.
  editor->EndPicture();
  delete editor;
  app->Redraw();
  if (result != cmOK) return false;
  model.Commit();
  return true;
}

}  // namespace quill
