#pragma once
// inputBox asks for one line of text in a small modal dialog with OK and Abbruch. The text is
// changed only when the user confirms; the result is cmOK or cmCancel.
#include <string>
#include <string_view>

#include "textui/geometry.h"

namespace quill {

class TValidator;

uint16_t inputBox(std::string_view title, std::string_view label, std::string& text, int limit,
                  TValidator* validator = nullptr);
uint16_t inputBoxRect(const TRect& bounds, std::string_view title, std::string_view label,
                      std::string& text, int limit, TValidator* validator = nullptr);

}  // namespace quill
