// Header and footer lines, line numbers and the page layout of print files.
#include "print/page_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/header_footer.h"
#include "print/print_settings.h"
#include "tests/print/print_test_support.h"

namespace quill {
namespace {

using print_test::CrLf;

constexpr uint32_t kNameHeader = 0x02, kNameFooter = 0x01, kDateHeader = 0x08, kPageFooter = 0x10,
                   kPageHeader = 0x20;

THeaderFooterInput Input(uint32_t items, int columns = 80) {
  THeaderFooterInput in;
  in.Items = items;
  in.Columns = columns;
  in.FileName = "/home/anna/projekte/quill/src/main.c";
  in.Time = {7, 3, 2024, 9, 5, 4};
  return in;
}

std::string Layout(const TPageLayoutSettings& settings, const THeaderFooter& hf,
                   const std::vector<std::string>& lines) {
  TPageLayout layout(settings, hf);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i)
    layout.FormatLine(static_cast<int>(i), static_cast<int>(lines.size()), lines[i], out);
  layout.Finish(static_cast<int>(lines.size()), out);
  return out;
}

std::vector<std::string> SplitCrLf(const std::string& s) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = s.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(s.substr(start, at - start));
  if (start < s.size()) lines.push_back(s.substr(start));
  return lines;
}

TEST(HeaderFooter, ItemsGoWhereTheirStateSays) {
  struct Case {
    uint32_t items;
    bool header, footer;
  } cases[] = {
      {0x00, false, false}, {0x01, false, true}, {0x02, true, false},
      {0x10, false, true},  {0x28, true, false}, {0x12, true, true},
  };
  for (const Case& c : cases) {
    THeaderFooter hf = BuildHeaderFooter(Input(c.items));
    EXPECT_EQ(hf.HeaderUsed, c.header) << c.items;
    EXPECT_EQ(hf.FooterUsed, c.footer) << c.items;
    EXPECT_EQ(hf.Header.size(), c.header ? 80u : 0u);
    EXPECT_EQ(hf.Footer.size(), c.footer ? 80u : 0u);
  }
}

TEST(HeaderFooter, FileNameWithAndWithoutPath) {
  THeaderFooterInput in = Input(kNameHeader);
  EXPECT_EQ(BuildHeaderFooter(in).Header, "main.c" + std::string(74, ' '));
  in.WithPath = true;
  EXPECT_EQ(BuildHeaderFooter(in).Header.substr(0, 37), in.FileName + " ");
  // Leading directories give way to "..." until at most 40 characters are left.
  in.FileName = "/home/anna/projekte/kunden/meier/quill/src/main.c";
  EXPECT_EQ(BuildHeaderFooter(in).Header.substr(0, 38), ".../kunden/meier/quill/src/main.c     ");
  in.Mode = TPrintMode::Block;
  EXPECT_EQ(BuildHeaderFooter(in).Header.substr(0, 40), "Auszug aus: .../meier/quill/src/main.c  ");
  in.WithPath = false;
  EXPECT_EQ(BuildHeaderFooter(in).Header.substr(0, 20), "Auszug aus: main.c  ");
}

TEST(HeaderFooter, DateAndTimeEndAtTheRightEdge) {
  THeaderFooter hf = BuildHeaderFooter(Input(kDateHeader));
  // The date from column 62, the time up to the edge; day, month and hour without leading
  // zeros: a one-digit hour leaves a blank short, which goes in at column 41.
  EXPECT_EQ(hf.Header, std::string(62, ' ') + "7.3.2024   9:05:04");
  THeaderFooterInput in = Input(kDateHeader | kNameHeader);
  in.Time = {24, 12, 2023, 23, 59, 0};
  EXPECT_EQ(BuildHeaderFooter(in).Header, "main.c" + std::string(55, ' ') + "24.12.2023 23:59:00");
}

TEST(HeaderFooter, PageNumberFromColumn45) {
  THeaderFooter hf = BuildHeaderFooter(Input(kPageFooter | kNameFooter));
  ASSERT_TRUE(hf.PageInFooter);
  const std::string footer = hf.FooterFor(3);
  EXPECT_EQ(footer.size(), 80u);
  EXPECT_EQ(footer.substr(44, 7), "Seite 3");  // columns 45 to 51
  EXPECT_EQ(footer.substr(0, 6), "main.c");
  EXPECT_EQ(hf.FooterFor(12).substr(44, 8), "Seite 12");
  EXPECT_EQ(hf.Footer.find('S'), std::string::npos);
  // A line shorter than 44 columns gets the number at its end.
  EXPECT_EQ(PageLine("abc", 2), "abcSeite 2");
}

TEST(LineNumbers, AtLeastSixCharactersWithOneBlank) {
  EXPECT_EQ(LineNumberPrefix(1), "1:    ");
  EXPECT_EQ(LineNumberPrefix(7), "7:    ");
  EXPECT_EQ(LineNumberPrefix(12), "12:   ");
  EXPECT_EQ(LineNumberPrefix(1234), "1234: ");
  EXPECT_EQ(LineNumberPrefix(12345), "12345: ");
}

TEST(PageLayout, PlainLinesWithNumbersAndFormFeed) {
  TPageLayoutSettings s;
  s.LineNumbers = true;
  s.FormFeedAtEnd = true;
  EXPECT_EQ(Layout(s, {}, {"eins", "", "drei"}),
            CrLf({"1:    eins", "2:    ", "3:    drei"}) + "\f");
  s.LineNumbers = false;
  s.FormFeedAtEnd = false;
  EXPECT_EQ(Layout(s, {}, {"a", "b"}), CrLf({"a", "b"}));
}

TEST(PageLayout, HeaderAndFooterFrameEveryPage) {
  TPageLayoutSettings s;  // 60 lines per page
  THeaderFooter hf = BuildHeaderFooter(Input(kPageFooter | kNameHeader));
  std::vector<std::string> text;
  for (int i = 1; i <= 120; ++i) text.push_back("Zeile " + std::to_string(i));
  s.FormFeedAtEnd = true;  // no form feed: the footer closes the page
  const std::vector<std::string> out = SplitCrLf(Layout(s, hf, text));
  ASSERT_EQ(out.size(), 180u);  // three pages of 60 lines
  for (int page = 0; page < 3; ++page) {
    const int top = page * 60;
    EXPECT_EQ(out[top], hf.Header);
    EXPECT_EQ(out[top + 1], "");
    EXPECT_EQ(out[top + 58], "");
    EXPECT_EQ(out[top + 59], hf.FooterFor(page + 1));
  }
  // 56 lines of text per page; the last page is filled up so that its footer stands at the
  // bottom.
  EXPECT_EQ(out[2], "Zeile 1");
  EXPECT_EQ(out[57], "Zeile 56");
  EXPECT_EQ(out[62], "Zeile 57");
  EXPECT_EQ(out[122], "Zeile 113");
  EXPECT_EQ(out[129], "Zeile 120");
  EXPECT_EQ(out[130], "");
}

TEST(PageLayout, HeaderOnlyPadsBetweenPagesButNotAtTheEnd) {
  TPageLayoutSettings s;
  s.LinesPerPage = 5;  // header, empty line, three lines of text
  THeaderFooter hf = BuildHeaderFooter(Input(kPageHeader));
  EXPECT_EQ(Layout(s, hf, {"a", "b", "c", "d"}),
            CrLf({hf.HeaderFor(1), "", "a", "b", "c", hf.HeaderFor(2), "", "d"}));
  s.FormFeedAtEnd = true;
  EXPECT_EQ(Layout(s, hf, {"a"}), CrLf({hf.HeaderFor(1), "", "a"}) + "\f");
}

TEST(PageLayout, WrappedLinesCountWithTheNinePinOnly) {
  TPageLayoutSettings s;
  s.LinesPerPage = 8;  // four lines of text between header and footer
  THeaderFooter hf = BuildHeaderFooter(Input(kPageFooter | kPageHeader));
  const std::string wide(200, 'x');  // three lines on an 80-column printer
  s.Emulation = kEmulationNinePin;
  EXPECT_EQ(TPageLayout(s, hf).PhysicalLines(200), 3);
  EXPECT_EQ(TPageLayout(s, hf).PhysicalLines(80), 1);
  EXPECT_EQ(TPageLayout(s, hf).PhysicalLines(81), 2);
  EXPECT_EQ(TPageLayout(s, hf).PhysicalLines(0), 1);
  // The wide line fits after one line but not after two: it moves to the next page whole,
  // and the page it leaves still gets its footer, the next its header.
  EXPECT_EQ(Layout(s, hf, {"a", "b", wide, "c"}),
            CrLf({hf.HeaderFor(1), "", "a", "b", "", "", "", hf.FooterFor(1), hf.HeaderFor(2), "",
                  wide, "c", "", hf.FooterFor(2)}));
  s.Emulation = kEmulationLaserJet;
  EXPECT_EQ(TPageLayout(s, hf).PhysicalLines(200), 1);
  EXPECT_EQ(Layout(s, hf, {"a", "b", wide, "c"}),
            CrLf({hf.HeaderFor(1), "", "a", "b", wide, "c", "", hf.FooterFor(1)}));
}

TEST(PageLayout, ALineTallerThanAPageIsSplitAtTheBoundaries) {
  TPageLayoutSettings s;
  s.LinesPerPage = 6;  // two lines of text
  s.Columns = 10;
  THeaderFooter hf = BuildHeaderFooter(Input(kNameFooter | kNameHeader, 10));
  const std::string tall = "0123456789abcdefghijABCDEFGHIJxyz";  // four printer lines
  EXPECT_EQ(Layout(s, hf, {tall}), CrLf({hf.Header, "", "0123456789abcdefghij", "", hf.Footer,
                                         hf.Header, "", "ABCDEFGHIJxyz", "", hf.Footer}));
  // A header wider than the page wraps as well and takes the lines it needs.
  THeaderFooter numbered = BuildHeaderFooter(Input(kPageHeader, 10));
  EXPECT_EQ(numbered.HeaderFor(1), "          Seite 1");
  s.LinesPerPage = 5;
  EXPECT_EQ(Layout(s, numbered, {"a", "b", "c"}),
            CrLf({numbered.HeaderFor(1), "", "a", "b", numbered.HeaderFor(2), "", "c"}));
}

TEST(PageLayout, LongNumberedLinesStayWhole) {
  TPageLayoutSettings s;
  s.LineNumbers = true;
  s.Emulation = kEmulationLaserJet;
  const std::string longest(254, 'q');
  const std::string out = Layout(s, {}, {longest});
  EXPECT_EQ(out, "1:    " + longest + "\r\n");
  EXPECT_EQ(out.size(), 262u);
}

TEST(PageLayout, BlockKeepsItsColumnAndItsNumbers) {
  TPageLayoutSettings s;
  s.LineNumbers = true;
  s.FirstNumber = 41;
  s.FirstIndent = 4;
  EXPECT_EQ(Layout(s, {}, {"first", "second"}), CrLf({"41:       first", "42:   second"}));
}

TEST(PageLayout, NonsenseSizesStillEnd) {
  TPageLayoutSettings s;
  s.LinesPerPage = 0;
  s.Columns = 0;
  THeaderFooter hf = BuildHeaderFooter(Input(kPageFooter | kPageHeader, 0));
  const std::string out = Layout(s, hf, {"a", "b"});
  // Every line still goes out, one per page.
  EXPECT_NE(out.find("\r\na\r\n"), std::string::npos);
  EXPECT_NE(out.find("\r\nb\r\n"), std::string::npos);
}

TEST(PrintSettings, PageSizesThatLeaveNoRoomAreNamed) {
  EXPECT_FALSE(PageSizeProblem(60, 80, 0x3F).has_value());
  EXPECT_FALSE(PageSizeProblem(1, 1, 0).has_value());
  EXPECT_TRUE(PageSizeProblem(0, 80, 0).has_value());
  EXPECT_TRUE(PageSizeProblem(60, 0, 0).has_value());
  EXPECT_TRUE(PageSizeProblem(2, 80, kNameHeader).has_value());
  EXPECT_FALSE(PageSizeProblem(3, 80, kNameHeader).has_value());
  EXPECT_TRUE(PageSizeProblem(4, 80, kNameHeader | kPageFooter).has_value());
  EXPECT_EQ(*PageSizeProblem(4, 80, kNameHeader | kPageFooter),
            "Kopf- und Fusszeile brauchen 4 Zeilen: eine Seite muss mindestens 5 Zeilen haben!");
}

}  // namespace
}  // namespace quill
