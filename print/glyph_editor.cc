#include "print/glyph_editor.h"

#include <algorithm>

#include "common/help_contexts.h"
#include "textui/button.h"
#include "textui/frame.h"
#include "textui/label.h"
#include "textui/program.h"

namespace quill {

namespace {

constexpr char kTitle[] = "Druckerzeichensatz ver\x84ndern";
constexpr int kRightColumn = 34;  // where the table and the rest begin on a small screen
constexpr uint16_t hcCancelButton = 152, hcAcceptButton = 153;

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

TPrinterFontEditor::TPrinterFontEditor(const TRect& bounds, TGlyphEditorModel& model)
    : TDialog(bounds, kTitle), model_(model) {
  flags = 0;
  helpCtx = hcPrinterCharEditor;
  frame->Hide();
  const int width = size.x, height = size.y;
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

  const int buttons = std::max(right + 24, width - 21);
  AddButton(this, buttons, 14, "~O~K", cmOK, bfDefault, hcAcceptButton);
  AddButton(this, buttons, 16, "Abbruch", cmCancel, bfNormal, hcCancelButton);
  AddButton(this, buttons, 18, "B~i~ldschirmzeichen", cmGlyphScreenChar, bfNormal, hcGlyphScreen);
  AddButton(this, buttons, 20, "~A~ltes Zeichen", cmGlyphOldChar, bfNormal, hcGlyphOld);
  AddButton(this, buttons, 22, "~L~\x94schen", cmGlyphClear, bfNormal, hcGlyphClear);

  hint = new TGlyphHintLine(TRect(right, height - 1, width, height));
  hint->context = [this] { return current ? current->GetHelpCtx() : helpCtx; };
  Insert(hint);

  bitmap->onChange = [this] { Refresh(); };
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
  TDialog::HandleEvent(event);
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmGlyphScreenChar: model_.TakeScreenGlyph(); break;
      case cmGlyphOldChar: model_.RestoreOld(); break;
      case cmGlyphClear: model_.Clear(); break;
      default: hint->DrawView(); return;
    }
    Refresh();
    ClearEvent(event);
  }
  // The focus may have moved: the hint follows it.
  hint->DrawView();
}

bool RunPrinterFontEditor(TPrinterGlyphs& glyphs, const TFontImage& screenFont25,
                          int screenFontHeight) {
  TGlyphEditorModel model(glyphs, screenFont25, screenFontHeight);
  TGroup* app = TProgram::application;
  auto* editor = new TPrinterFontEditor(app->GetExtent(), model);
  const uint16_t result = app->ExecView(editor);
  delete editor;
  app->Redraw();
  if (result != cmOK) return false;
  model.Commit();
  return true;
}

}  // namespace quill
