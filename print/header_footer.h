#pragma once
// The header and footer lines of a print job: file name, date and time, and the page number,
// each in the header, the footer or left out, laid out over the width of a page.
#include <cstdint>
#include <string>

namespace quill {

enum class TPrintMode : uint8_t { WholeText, Block };

// The date and time a job is printed at.
struct TPrintTime {
  int Day = 1, Month = 1, Year = 1990;
  int Hour = 0, Minute = 0, Second = 0;
};
TPrintTime CurrentPrintTime();

struct THeaderFooter {
  bool HeaderUsed = false, FooterUsed = false;
  // The lines without the page number; PageLine puts it in.
  std::string Header, Footer;
  bool PageInHeader = false, PageInFooter = false;

  std::string HeaderFor(int page) const;
  std::string FooterFor(int page) const;
};

struct THeaderFooterInput {
  uint32_t Items = 0;  // the two-bit fields of the settings
  int Columns = 80;    // columns per page
  bool WithPath = false;
  TPrintMode Mode = TPrintMode::WholeText;
  std::string FileName;  // full name of the text
  TPrintTime Time;
};

THeaderFooter BuildHeaderFooter(const THeaderFooterInput& input);

// line with "Seite " + page put in from column 45 on, over as many characters as it needs.
std::string PageLine(const std::string& line, int page);

}  // namespace quill
