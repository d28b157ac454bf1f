// The printer characters' collection, its stream form and the character-set file.
#include "print/charset_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "print/printer_glyphs.h"
#include "tests/storage/store_test_support.h"
#include "textui/stream_memory.h"

namespace quill {
namespace {

using store_test::MakeScratchDir;
using store_test::ReadBytes;
using store_test::WriteBytes;

// Sets a diagonal from the top left corner, so the number of dots tells two glyphs of one code
// apart. It must not exceed the glyph's width of 24.
TPrinterGlyph Glyph(uint8_t code, int dots) {
  TPrinterGlyph g(code, kGlyphWidth, kGlyphHeight);
  for (int i = 0; i < dots; ++i) g.SetDot(i, i, true);
  return g;
}

// Gives each test its own scratch directory, two screen fonts with recognisable bytes and two
// printer glyphs.
class CharSetFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeScratchDir();
    ASSERT_FALSE(dir.empty());
    fonts.ChangedScreenChars.Set('A');
    fonts.ChangedScreenChars.Set(0xE1);
    // The products are cut to a byte. Different steps and starting values (0, 7, 14 against 1, 14,
    // 27) reveal swapped fonts or a shifted offset.
    for (size_t i = 0; i < kFontImageSize; ++i) {
      fonts.Font8[i] = static_cast<uint8_t>(i * 7);
      fonts.Font25[i] = static_cast<uint8_t>(i * 13 + 1);
    }
    glyphs.Put(Glyph(65, 3));
    glyphs.Put(Glyph(200, 5));
  }
  void TearDown() override {
    // With an error code the removal reports failure without throwing, so cleaning up cannot end
    // the test run.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }

  std::string dir;
  TScreenFonts fonts;
  TPrinterGlyphs glyphs;
};

TEST(PrinterGlyphs, OneGlyphPerCodeHighestFirst) {
  TPrinterGlyphs g;
  g.Put(Glyph(10, 1));
  g.Put(Glyph(250, 1));
  g.Put(Glyph(100, 1));
  g.Put(Glyph(100, 7));  // replaces the first glyph of 100
  ASSERT_EQ(g.Count(), 3);
  EXPECT_EQ(g.GlyphAt(0)->Code, 250);
  EXPECT_EQ(g.GlyphAt(1)->Code, 100);
  EXPECT_EQ(g.GlyphAt(2)->Code, 10);
  // Dot (6, 6) exists only in the seven-dot glyph, so this proves that the second Put replaced the
  // first.
  EXPECT_TRUE(g.Find(100)->Dot(6, 6));
  g.Remove(100);
  EXPECT_EQ(g.Find(100), nullptr);
  EXPECT_TRUE(g.Codes().Has(250));
  EXPECT_FALSE(g.Codes().Has(100));
}

TEST(PrinterGlyphs, StreamFormIsTypeThenSortedCollection) {
  TPrinterGlyphs g;
  g.Put(Glyph(66, 2));
  TMemoryStream s;
  PutPrinterGlyphs(s, g);
  ASSERT_TRUE(s.Ok());
  const std::vector<uint8_t>& d = s.Data();
  // type 1025, count 1, limit 5, delta 5, the item (5-byte head, 150 bytes), duplicates 0.
  ASSERT_EQ(d.size(), 2u + 6 + 5 + 150 + 1);
  EXPECT_EQ(d[0] | d[1] << 8, 1025);
  EXPECT_EQ(d[2] | d[3] << 8, 1);
  EXPECT_EQ(d[4] | d[5] << 8, 5);
  EXPECT_EQ(d[6] | d[7] << 8, 5);
  EXPECT_EQ(d[8], 66);
  EXPECT_EQ(d[9] | d[10] << 8, 24);
  EXPECT_EQ(d[11] | d[12] << 8, 50);
  EXPECT_EQ(d[13], 0x80);  // row 0: the leftmost dot
  // Row 1 begins 3 bytes after row 0, at 13 + 3 = 16, and the leftmost dot is the highest bit.
  EXPECT_EQ(d[16], 0x40);  // row 1: the second dot
  EXPECT_EQ(d.back(), 0);
  TMemoryStream in(d.data(), d.size());
  TPrinterGlyphs back;
  ASSERT_TRUE(GetPrinterGlyphs(in, back));
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(*back.GlyphAt(0), *g.GlyphAt(0));
}

TEST(PrinterGlyphs, DamagedFormsAreRefused) {
  TPrinterGlyphs g;
  g.Put(Glyph(66, 2));
  g.Put(Glyph(65, 2));
  TMemoryStream s;
  PutPrinterGlyphs(s, g);
  const std::vector<uint8_t> good = s.Data();
  // Each case changes one byte of a valid form. Glyph 66 is stored first, so putting 64 at offset
  // 8 makes the codes rise from 64 to 65 where they must fall.
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  } cases[] = {
      {"another type", 0, 0x02},
      {"codes out of order", 8, 64},
      {"zero width", 9, 0},
      {"count beyond the limit", 2, 9},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    bad[c.at] = c.value;
    TMemoryStream in(bad.data(), bad.size());
    TPrinterGlyphs back;
    // Starts with a glyph in it, so the count of 0 below shows that a refused read empties the
    // collection.
    back.Put(Glyph(1, 1));
    EXPECT_FALSE(GetPrinterGlyphs(in, back)) << c.what;
    EXPECT_EQ(back.Count(), 0) << c.what;
  }
  // The good form has 319 bytes, so the cuts at 1, 38, 75 and so on up to 297 fall into the type
  // word and into both glyphs.
  for (size_t cut = 1; cut < good.size(); cut += 37) {
    TMemoryStream in(good.data(), cut);
    TPrinterGlyphs back;
    EXPECT_FALSE(GetPrinterGlyphs(in, back)) << cut;
  }
  // A type word of 0 stands for no collection at all: it is accepted and read as an empty one.
  const uint8_t null[] = {0, 0};
  TMemoryStream in(null, 2);
  TPrinterGlyphs back;
  EXPECT_TRUE(GetPrinterGlyphs(in, back));
  EXPECT_EQ(back.Count(), 0);
}

TEST_F(CharSetFile, WrittenInItsLayoutAndReadBack) {
  int err = 0;
  ASSERT_TRUE(WriteCharSetFile(Path("QUILL.FON"), fonts, glyphs, err)) << err;
  const std::string bytes = ReadBytes(Path("QUILL.FON"));
  // The offsets below are written as plain numbers to pin the layout: header text at 0, the set of
  // changed characters at 37, the fonts at 69 and 8261, the glyphs at 16453. A changed layout
  // fails here even if writer and reader still agree.
  ASSERT_EQ(bytes.size(), kCharSetGlyphsOffset + 2 + 6 + 2 * 155 + 1);
  EXPECT_EQ(bytes[0], 36);
  EXPECT_EQ(bytes.substr(1, 36), "Quillora Editor 2.4 Zeichensatzdatei");
  EXPECT_EQ(static_cast<uint8_t>(bytes[37 + 8]), 0x02);  // 'A' = 65: byte 8, bit 1
  EXPECT_EQ(static_cast<uint8_t>(bytes[69 + 1]), 7);
  EXPECT_EQ(static_cast<uint8_t>(bytes[8261]), 1);
  EXPECT_EQ(static_cast<uint8_t>(bytes[16453]), 0x01);  // type 1025
  EXPECT_EQ(static_cast<uint8_t>(bytes[16454]), 0x04);
  EXPECT_EQ(static_cast<uint8_t>(bytes[16461]), 200);  // the first glyph: the highest code
  TScreenFonts readFonts;
  TPrinterGlyphs readGlyphs;
  ASSERT_EQ(ReadCharSetFile(Path("QUILL.FON"), readFonts, readGlyphs), TCharSetRead::Ok);
  EXPECT_EQ(readFonts.ChangedScreenChars, fonts.ChangedScreenChars);
  EXPECT_EQ(readFonts.Font8, fonts.Font8);
  EXPECT_EQ(readFonts.Font25, fonts.Font25);
  ASSERT_EQ(readGlyphs.Count(), 2);
  EXPECT_EQ(*readGlyphs.Find(65), *glyphs.Find(65));
  EXPECT_EQ(*readGlyphs.Find(200), *glyphs.Find(200));
}

TEST_F(CharSetFile, BadFilesChangeNothing) {
  int err = 0;
  ASSERT_TRUE(WriteCharSetFile(Path("good.fon"), fonts, glyphs, err));
  const std::string good = ReadBytes(Path("good.fon"));
  std::string otherHeader = good;
  // Byte 0 holds the length, so offset 36 is the last of the 36 header characters; the whole text
  // must be compared to notice the change.
  otherHeader[36] = 'I';
  WriteBytes(Path("header.fon"), otherHeader);
  // 9000 bytes end inside the second font, while the next file has both fonts whole and breaks off
  // in the head of the glyph collection.
  WriteBytes(Path("short.fon"), good.substr(0, 9000));
  WriteBytes(Path("noglyphs.fon"), good.substr(0, kCharSetGlyphsOffset + 5));
  TScreenFonts readFonts;
  // These two marks must survive every failed read. GetPrinterGlyphs empties its target when it
  // fails, so ReadCharSetFile must not hand it the caller's collection directly.
  readFonts.ChangedScreenChars.Set('z');
  TPrinterGlyphs readGlyphs;
  readGlyphs.Put(Glyph(9, 1));
  EXPECT_EQ(ReadCharSetFile(Path("header.fon"), readFonts, readGlyphs), TCharSetRead::BadHeader);
  EXPECT_EQ(ReadCharSetFile(Path("short.fon"), readFonts, readGlyphs), TCharSetRead::BadData);
  EXPECT_EQ(ReadCharSetFile(Path("noglyphs.fon"), readFonts, readGlyphs), TCharSetRead::BadData);
  EXPECT_EQ(ReadCharSetFile(Path("missing.fon"), readFonts, readGlyphs), TCharSetRead::OpenError);
  EXPECT_TRUE(readFonts.ChangedScreenChars.Has('z'));
  ASSERT_EQ(readGlyphs.Count(), 1);
  EXPECT_EQ(readGlyphs.GlyphAt(0)->Code, 9);
}

TEST_F(CharSetFile, AFailedWriteKeepsTheOldFile) {
  int err = 0;
  ASSERT_TRUE(WriteCharSetFile(Path("QUILL.FON"), fonts, glyphs, err));
  const std::string before = ReadBytes(Path("QUILL.FON"));
  // A file-size limit in a child: the write stops short and reports it.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The fonts alone take over 16000 bytes, so 4096 is sure to stop the write. With SIGXFSZ
    // ignored, the write fails with an error where the signal would otherwise kill the child. The
    // exit code is 0 when the failure was reported.
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    TScreenFonts other;
    TPrinterGlyphs none;
    int childErr = 0;
    ::_exit(WriteCharSetFile(Path("QUILL.FON"), other, none, childErr) ? 1 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // False if a signal ended the child, in which case there would be no exit code to judge.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
  EXPECT_EQ(ReadBytes(Path("QUILL.FON")), before);
  // Only the old file may remain; a leftover temporary file would make it two.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1) << "a partly written file was left behind";
}

}  // namespace
}  // namespace quill
