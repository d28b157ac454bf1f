#pragma once
// A TPageLayout turns the lines of a text into the lines of a print file: pages of a fixed
// number of physical lines with the header at the top and the footer at the bottom, line
// numbers in front of the lines, a form feed at the end. With the 9-pin emulation a line wider
// than the page counts as the lines the printer wraps it onto; such a line never straddles a
// page boundary: it moves to the next page, and one taller than a page is split at the
// boundaries. No character of a line is dropped.
#include <cstdint>
#include <string>
#include <string_view>

#include "print/header_footer.h"
#include "storage/text_store.h"

namespace quill {

struct TPageLayoutSettings {
  uint16_t Emulation = 0;  // kEmulationNinePin or kEmulationLaserJet
  int LinesPerPage = 60;
  int Columns = 80;
  bool LineNumbers = false;
  bool FormFeedAtEnd = false;
  int FirstNumber = 1;  // the number of the first line (a block counts from its first line)
  int FirstIndent = 0;  // blanks in front of the first line (a line block keeps its column)
};

// The number of a line as it is put in front: number, colon, blanks, at least 6 characters.
std::string LineNumberPrefix(int number);

class TPageLayout : public TPrintFormatter {
 public:
  TPageLayout(const TPageLayoutSettings& settings, const THeaderFooter& headerFooter);

  void FormatLine(int index, int count, std::string_view line, std::string& out) override;
  void Finish(int count, std::string& out) override;

  // Physical lines a printed line of that many characters takes.
  int PhysicalLines(size_t length) const;
  int Pages() const { return page_ - (pageOpen_ ? 0 : 1); }

 private:
  bool Paged() const { return hf_.HeaderUsed || hf_.FooterUsed; }
  void BeginPage(std::string& out);
  void EndPage(std::string& out);
  void PutLine(std::string_view text, std::string& out);

  TPageLayoutSettings settings_;
  THeaderFooter hf_;
  int page_ = 1;           // the page being filled, or the next one when none is open
  bool pageOpen_ = false;  // its header is written
  int used_ = 0;           // physical lines of the body used on the open page
  int body_ = 1;           // physical lines of the body of the open page
};

}  // namespace quill
