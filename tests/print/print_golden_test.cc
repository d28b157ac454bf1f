// Print jobs from fixture texts to the file port, compared byte for byte with golden files
// (tests/print/golden). QUILL_UPDATE_GOLDEN=1 writes the golden files anew instead.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "print/print_file.h"
#include "print/print_settings.h"
#include "print/print_spooler.h"
#include "tests/print/print_test_support.h"

namespace quill {
namespace {

using print_test::TRecordingPrintHost;
using store_test::ReadBytes;
using store_test::WriteBytes;

const std::string kGolden = std::string(QUILL_SOURCE_DIR) + "/tests/print/golden/";

// A printer character with a frame and a diagonal, and screen glyphs of the same shape.
void MakeCharacters(TPrinterGlyphs& glyphs, TScreenFonts& fonts) {
  for (uint8_t code : {0xDB, 0x84, 0xE1}) {
    TPrinterGlyph g(code, kGlyphWidth, kGlyphHeight);
    for (int row = 0; row < kGlyphHeight; ++row) {
      g.SetDot(row, 0, true);
      g.SetDot(row, kGlyphWidth - 1, true);
      g.SetDot(row, row * kGlyphWidth / kGlyphHeight, code != 0x84);
    }
    for (int col = 0; col < kGlyphWidth; ++col) g.SetDot(code == 0xE1 ? 49 : 0, col, true);
    glyphs.Put(g);
    fonts.ChangedScreenChars.Set(code);
    for (int row = 0; row < 8; ++row)
      fonts.Font8[code * 32 + row] = static_cast<uint8_t>(0x81 | (0x80 >> row));
  }
}

struct TGoldenCase {
  const char* name;  // golden file tests/print/golden/<name>.prn
  const char* text;  // fixture
  uint16_t emulation;
  bool ownCharset;
  uint32_t items;
  uint16_t lines, columns;
  bool lineNumbers, formFeed;
  bool block;  // lines 4 to 11 from column 3 instead of the whole text
};

const TGoldenCase kCases[] = {
    {"plain_ninepin", "short.txt", kEmulationNinePin, false, 0, 60, 80, false, true, false},
    {"pages_ninepin", "program.c", kEmulationNinePin, false, 0x2E, 14, 80, true, false, false},
    {"pages_laserjet", "program.c", kEmulationLaserJet, true, 0x19, 14, 80, false, false, false},
    {"block_laserjet", "program.c", kEmulationLaserJet, true, 0x26, 12, 60, true, true, true},
    {"narrow_ninepin", "program.c", kEmulationNinePin, false, 0x3F, 9, 40, true, false, false},
};

class PrintGolden : public store_test::StoreFixture,
                    public ::testing::WithParamInterface<TGoldenCase> {};

TEST_P(PrintGolden, FileOutputMatches) {
  const TGoldenCase& c = GetParam();
  TPrinterSettings settings;
  settings.Port = kPrinterPortFile;
  settings.OutputFile = Path("printer.prn");
  settings.Emulation = c.emulation;
  settings.OwnCharset = c.ownCharset;
  settings.HeaderFooterItems = c.items;
  settings.LinesPerPage = c.lines;
  settings.ColumnsPerPage = c.columns;
  settings.LineNumbers = c.lineNumbers;
  settings.FormFeedAtEnd = c.formFeed;
  TPrinterGlyphs glyphs;
  TScreenFonts fonts;
  MakeCharacters(glyphs, fonts);

  TTextStore store;
  store.LoadFromFile(kGolden + c.text);
  ASSERT_EQ(store.Status, tsOk);
  const bool modified = store.Modified;  // a converted tab counts as a change
  TPrintJobInput job;
  job.Settings = settings;
  job.FileName = kGolden + c.text;
  job.Time = {1, 2, 2025, 14, 3, 9};
  TRecordingPrintHost printHost;
  std::string printFile;
  if (c.block) {
    // Marked from line 4, column 3 to the start of line 12, as a view hands it over: the
    // empty end of the last line is not part of it.
    std::unique_ptr<TTextStore> block = store.CopyBlock(TBlockMode::Lines, 3, 3, 11, 0);
    ASSERT_TRUE(block);
    block->DeleteLine(block->Count() - 1);
    printFile = WriteBlockPrintFile(*block, 4, 2, job, printHost);
  } else {
    printFile = WriteTextPrintFile(store, job, printHost);
  }
  ASSERT_FALSE(printFile.empty());
  EXPECT_EQ(store.Modified, modified);

  uint32_t ticks = 0;
  TPrintSpooler spooler(TPrintResources{&settings, &glyphs, &fonts}, printHost,
                        [&ticks] { return ticks; });
  // Two jobs in a row: the second one shows what a job after a finished one gets (the
  // LaserJet soft font); the golden file is what the second one leaves in the file.
  ASSERT_TRUE(spooler.EnqueuePrintFile(printFile));
  ASSERT_TRUE(spooler.EnqueuePrintFile(printFile));
  for (int step = 0; step < 10000 && spooler.JobExists(); ++step) {
    ticks += settings.Interval + 1;
    spooler.Idle();
  }
  ASSERT_FALSE(spooler.JobExists());
  EXPECT_TRUE(printHost.errors.empty());
  const std::string printed = ReadBytes(settings.OutputFile);
  const std::string golden = kGolden + c.name + ".prn";
  if (getenv("QUILL_UPDATE_GOLDEN")) {
    WriteBytes(golden, printed);
    GTEST_SKIP() << "wrote " << golden;
  }
  EXPECT_EQ(printed, ReadBytes(golden)) << golden;
}

INSTANTIATE_TEST_SUITE_P(Jobs, PrintGolden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TGoldenCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace quill
