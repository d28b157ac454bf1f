#pragma once
// A TStaticText shows fixed text, wrapped at word boundaries. A line that begins with ^C
// (character 3) is centred; '\n' breaks a line. TParamText is static text whose content the
// program sets (formatted) at run time.
#include <string>
#include <string_view>
#include <vector>

#include "textui/view.h"

namespace quill {

class TStaticText : public TView {
 public:
  TStaticText(const TRect& bounds, std::string_view text);

  void Draw() override;
  const TPalette* GetPalette() const override;
  virtual std::string GetText() const { return text; }

  // The rows the text takes in a view of the given width (wrapping as drawn).
  static std::vector<std::string> Layout(std::string_view text, int width);

  std::string text;
};

class TParamText : public TStaticText {
 public:
  explicit TParamText(const TRect& bounds);
  // printf-style; the result replaces the text and is redrawn.
  void SetText(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void SetString(std::string_view s);
};

}  // namespace quill
