#pragma once
// The printer-character editor ("Druckerzeichensatz verändern"): a screen of its own over the
// whole program with the bitmap of the chosen character, the character table, the line about
// the character, the character-height diagram, the buttons and the hint of the focused
// control. It edits a copy of the printer characters; OK puts the copy in their place.
#include <cstdint>
#include <optional>

#include "platform/display.h"
#include "print/glyph_editor_model.h"
#include "print/glyph_editor_views.h"
#include "print/glyph_picture.h"
#include "textui/dialog.h"

namespace quill {

class TButton;

inline constexpr uint16_t cmGlyphScreenChar = 932;  // "B~i~ldschirmzeichen"
inline constexpr uint16_t cmGlyphOldChar = 933;     // "~A~ltes Zeichen"
inline constexpr uint16_t cmGlyphClear = 934;       // "~L~öschen"

inline constexpr uint16_t hcGlyphTable = 1104, hcGlyphBitmap = 1105, hcGlyphOld = 1106,
                          hcGlyphScreen = 1107, hcGlyphClear = 1108;

class TPrinterFontEditor : public TDialog {
 public:
  // bounds: the whole screen. A screen of at least 51 rows and 92 columns shows one dot per
  // cell row; a smaller one two dot rows per cell. With a picture protocol the terminal shows
  // the 640 x 350 picture instead, and the mouse works on the picture.
  TPrinterFontEditor(const TRect& bounds, TGlyphEditorModel& model,
                     TPictureProtocol protocol = TPictureProtocol::None,
                     const TFontImage* screenFont = nullptr, int screenFontHeight = 16);
  void HandleEvent(TEvent& event) override;
  void Draw() override;
  // The picture as the terminal is to show it (when a picture protocol is in use).
  TPicture Picture();
  // Ends the picture on the display (before the editor goes).
  void EndPicture();

  TGlyphBitmapView* bitmap;
  TGlyphCharTable* table;
  TGlyphInfoLine* info;
  TGlyphHintLine* hint;

 private:
  void Refresh();
  TGlyphPictureState PictureState() const;
  void UpdatePicture();
  bool PictureMouse(TEvent& event);
  TPoint PicturePoint(TPoint where) const;

  TGlyphEditorModel& model_;
  TPictureProtocol protocol_;
  const TFontImage* screenFont_;
  int screenFontHeight_;
  std::optional<TPicture> shown_;
};

// Runs the editor modally over the program; true when OK replaced the printer characters
// (the caller then marks the character-set file for writing).
bool RunPrinterFontEditor(TPrinterGlyphs& glyphs, const TFontImage& screenFont25,
                          int screenFontHeight);

// Whether a font image holds any dots (an empty one is not worth showing).
bool FontHasDots(const TFontImage& font);

}  // namespace quill
