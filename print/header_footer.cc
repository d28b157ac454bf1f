/*
 * Lays out the header and footer of a print job in two stages. BuildHeaderFooter makes each wanted
 * line once, with file name, date and time, and notes whether the page number belongs in it.
 * HeaderFor and FooterFor then overlay the number for each page without changing the stored line.
 */
#include "print/header_footer.h"

#include <ctime>

#include "editor/window_title.h"
#include "print/print_settings.h"

namespace quill {

namespace {

constexpr size_t kPageColumn = 44;  // column 45, counted from 0
constexpr size_t kDateBlankColumn = 40;
constexpr int kPathLength = 40, kBlockPathLength = 28;

// Never shortens: a string already at the width, or a width of zero or less, is left alone.
void PadTo(std::string& s, int width) {
  if (width > 0 && static_cast<int>(s.size()) < width) s.append(width - s.size(), ' ');
}

std::string NameAndExtension(const std::string& fullName) {
  const size_t slash = fullName.rfind('/');
  return slash == std::string::npos ? fullName : fullName.substr(slash + 1);
}

std::string BuildLine(const THeaderFooterInput& in, bool header) {
  auto wanted = [&](TPrintItem item) {
    return header ? ItemInHeader(in.Items, item) : ItemInFooter(in.Items, item);
  };
  const int width = in.Columns;
  std::string s;
  if (wanted(TPrintItem::FileName)) {
    if (in.Mode == TPrintMode::Block) s = "Auszug aus: ";
    if (in.WithPath) {
      s += ShortenName(in.FileName, in.Mode == TPrintMode::Block ? kBlockPathLength : kPathLength);
    } else {
      s += NameAndExtension(in.FileName);
    }
  }
  if (wanted(TPrintItem::DateTime)) {
    const TPrintTime& t = in.Time;
    // With 80 columns the date starts at column 61 and the clock at 72, counted from 0, so the
    // longest forms, such as 31.12.1999 and 23:59:59, end exactly at the edge.
    PadTo(s, width - 19);
    s += std::to_string(t.Day) + "." + std::to_string(t.Month) + "." + std::to_string(t.Year);
    s += ' ';
    PadTo(s, width - 8);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%d:%02d:%02d", t.Hour, t.Minute, t.Second);
    s += clock;
    // A shorter clock such as 9:05:07 leaves the line one short. The blank goes in ahead of the
    // date, which moves date and clock right together and keeps them flush with the edge. The
    // minimum keeps the position inside a short line, where insert would throw.
    while (static_cast<int>(s.size()) < width)
      s.insert(std::min(kDateBlankColumn, s.size()), 1, ' ');
  }
  PadTo(s, width);
  return s;
}

}  // namespace

TPrintTime CurrentPrintTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  TPrintTime t;
  t.Day = local.tm_mday;
  t.Month = local.tm_mon + 1;
  t.Year = local.tm_year + 1900;
  t.Hour = local.tm_hour;
  t.Minute = local.tm_min;
  t.Second = local.tm_sec;
  return t;
}

std::string PageLine(const std::string& line, int page) {
  const std::string text = "Seite " + std::to_string(page);
  std::string s = line;
  // On a line shorter than 44 characters the number goes at the end. On one of 80, "Seite 7"
  // replaces columns 44 to 50 and the length stays 80.
  const size_t pos = std::min(kPageColumn, s.size());
  s.erase(pos, text.size());
  s.insert(pos, text);
  return s;
}

std::string THeaderFooter::HeaderFor(int page) const {
  return PageInHeader ? PageLine(Header, page) : Header;
}

std::string THeaderFooter::FooterFor(int page) const {
  return PageInFooter ? PageLine(Footer, page) : Footer;
}

THeaderFooter BuildHeaderFooter(const THeaderFooterInput& in) {
  THeaderFooter hf;
  hf.HeaderUsed = HeaderUsed(in.Items);
  hf.FooterUsed = FooterUsed(in.Items);
  if (hf.HeaderUsed) {
    hf.Header = BuildLine(in, true);
    hf.PageInHeader = ItemInHeader(in.Items, TPrintItem::PageNumber);
  }
  if (hf.FooterUsed) {
    hf.Footer = BuildLine(in, false);
    hf.PageInFooter = ItemInFooter(in.Items, TPrintItem::PageNumber);
  }
  return hf;
}

}  // namespace quill
