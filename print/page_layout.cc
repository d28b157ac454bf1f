/*
 * Breaks the lines of a text into pages when a header or footer is in use, and otherwise just
 * passes them on with their number and indent. FormatLine opens a page only when a line needs it
 * and closes it as soon as its body is full, so an open page has room left between calls and no
 * empty page trails the text. Finish must follow the last line to complete the footer page.
 */
#include "print/page_layout.h"

#include <algorithm>

#include "print/print_settings.h"

namespace quill {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kMinNumberWidth = 6;

}  // namespace

std::string LineNumberPrefix(int number) {
  std::string s = std::to_string(number) + ":";
  // At least one blank follows the colon: 7 gives "7:" and four blanks, 12345 gives "12345:" and
  // one. The comparison keeps the unsigned subtraction from wrapping.
  s.append(std::max<size_t>(1, kMinNumberWidth > s.size() ? kMinNumberWidth - s.size() : 1), ' ');
  return s;
}

TPageLayout::TPageLayout(const TPageLayoutSettings& settings, const THeaderFooter& headerFooter)
    : settings_(settings), hf_(headerFooter) {
  // Nonsense from outside (an options file) must not stop a job: a page holds at least one
  // line of text and at least one column.
  settings_.Columns = std::max(1, settings_.Columns);
  settings_.LinesPerPage = std::max(0, settings_.LinesPerPage);
}

int TPageLayout::PhysicalLines(size_t length) const {
  if (settings_.Emulation != kEmulationNinePin || length == 0) return 1;
  // With 80 columns, 80 characters take one line and 81 take two. Columns is at least 1 from the
  // constructor, so the division holds.
  return 1 + static_cast<int>((length - 1) / static_cast<size_t>(settings_.Columns));
}

void TPageLayout::PutLine(std::string_view text, std::string& out) {
  out.append(text);
  out.append(kLineEnd);
}

void TPageLayout::BeginPage(std::string& out) {
  int reserved = 0;
  if (hf_.HeaderUsed) {
    const std::string header = hf_.HeaderFor(page_);
    PutLine(header, out);
    PutLine("", out);
    reserved += PhysicalLines(header.size()) + 1;
  }
  if (hf_.FooterUsed) reserved += 1 + PhysicalLines(hf_.FooterFor(page_).size());
  // 60 lines less a one-line header, a one-line footer and their two blank lines leave 56. The
  // minimum of 1 lets FormatLine advance even when these take up the whole page.
  body_ = std::max(1, settings_.LinesPerPage - reserved);
  used_ = 0;
  pageOpen_ = true;
}

void TPageLayout::EndPage(std::string& out) {
  // Blank lines fill the rest of the body, so that the footer stands at the same height on a page
  // that is not full.
  for (; used_ < body_; ++used_) PutLine("", out);
  if (hf_.FooterUsed) {
    PutLine("", out);
    PutLine(hf_.FooterFor(page_), out);
  }
  pageOpen_ = false;
  ++page_;
}

void TPageLayout::FormatLine(int index, int count, std::string_view line, std::string& out) {
  (void)count;
  std::string text;
  if (settings_.LineNumbers) text = LineNumberPrefix(settings_.FirstNumber + index);
  if (index == 0 && settings_.FirstIndent > 0) text.append(settings_.FirstIndent, ' ');
  text.append(line);
  if (!Paged()) {
    PutLine(text, out);
    return;
  }
  const int height = PhysicalLines(text.size());
  // A line that fits on a page, but not in what is left of this one, moves on whole.
  if (pageOpen_ && used_ > 0 && height <= body_ && used_ + height > body_) EndPage(out);
  std::string_view rest = text;
  // The body runs at least once, so that an empty line is printed too.
  do {
    if (!pageOpen_) BeginPage(out);
    std::string_view piece = rest;
    if (used_ + PhysicalLines(rest.size()) > body_) {
      // Taller than what is left of a page: the part that fits, then the rest on the next.
      piece = rest.substr(0, static_cast<size_t>(body_ - used_) * settings_.Columns);
    }
    PutLine(piece, out);
    used_ += PhysicalLines(piece.size());
    rest.remove_prefix(piece.size());
    if (used_ >= body_) EndPage(out);
  } while (!rest.empty());
}

void TPageLayout::Finish(int count, std::string& out) {
  (void)count;
  // With a footer, the padding of the last page takes the place of the form feed, which is sent
  // only without one.
  if (hf_.FooterUsed) {
    if (pageOpen_) EndPage(out);
    return;
  }
  if (settings_.FormFeedAtEnd) out.push_back('\f');
}

}  // namespace quill
