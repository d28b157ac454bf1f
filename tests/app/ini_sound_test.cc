/*
 * Checks how an INI text and a BLASTER value together decide the sound settings. Read writes each
 * text to a file, opens it with TIniFile and passes it with the BLASTER value to ReadIniSettings,
 * so the table covers the whole way from file to settings. ParseBlaster, which takes such a value
 * apart, is also tested directly.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "app/ini_file.h"

namespace quill {
namespace {

// One INI text and BLASTER value, and the sound settings start-up makes of them.
struct SoundCase {
  const char* what;
  const char* ini;
  const char* blaster;
  // False also where the text says SOUND=AN but the port, IRQ or hardware given cannot be used.
  bool enabled;
  unsigned port;
  long irq;
  long dma;
};

class IniSound : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quill-sound-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  TIniSettings Read(const std::string& text, const char* blaster) {
    // The counter gives each call a new path, so no text is read from the file of an earlier call.
    std::string path = dir_ + "/QUILLORA" + std::to_string(++count_) + ".INI";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // TIniFile reads it.
    std::ofstream(path, std::ios::binary) << text;
    TIniFile ini(path);
    return ReadIniSettings(ini, blaster);
  }
  std::string dir_;
  int count_ = 0;
};

TEST_F(IniSound, StartUpReading) {
  const SoundCase cases[] = {
      {"no keys", "", "A220 I5 D1", false, 0x220, 7, 1},
      {"blanks around =", "SOUND = AN\nAUTODETECT=AN\n", "A220 I5 D1", false, 0x220, 7, 1},
      {"autodetect", "SOUND=AN\nAUTODETECT=AN\n", "A220 I5 D1", true, 0x220, 5, 1},
      {"autodetect, other value", "SOUND=AN\nAUTODETECT=JA\n", "A240 I7 D3", true, 0x240, 7, 3},
      {"autodetect IRQ 10", "SOUND=AN\nAUTODETECT=AN\n", "A220 I10 D1", false, 0x220, 10, 1},
      {"autodetect without A", "SOUND=AN\nAUTODETECT=AN\n", "I5 D1", false, 0x220, 7, 1},
      {"autodetect A without number", "SOUND=AN\nAUTODETECT=AN\n", "A I5", false, 0x220, 7, 1},
      {"autodetect I0", "SOUND=AN\nAUTODETECT=AN\n", "A220 I0", false, 0x220, 7, 1},
      {"autodetect, no BLASTER", "SOUND=AN\nAUTODETECT=AN\n", "", false, 0x220, 7, 1},
      {"missing autodetect, no hardware", "SOUND=AN\n", "A220 I5", false, 0x220, 7, 1},
      {"manual defaults", "SOUND=AN\nSOUNDHARDWARE=SOUNDBLASTER\n", "", true, 0x220, 7, 1},
      {"manual values",
       "SOUND=AN\nAUTODETECT=AUS\nSOUNDHARDWARE=SOUNDBLASTER\nIRQ=2\nADRESSE=2A0\nDMA=3\n",
       "A220 I5", true, 0x2A0, 2, 3},
      {"manual IRQ 9", "SOUND=AN\nSOUNDHARDWARE=SOUNDBLASTER\nIRQ=9\n", "", false, 0x220, 9, 1},
      {"manual bad address", "SOUND=AN\nSOUNDHARDWARE=SOUNDBLASTER\nADRESSE=$220\n", "", false,
       0x220, 7, 1},
      {"other hardware", "SOUND=AN\nSOUNDHARDWARE=GUS\n", "", false, 0x220, 7, 1},
      {"sound off", "SOUND=AUS\nSOUNDHARDWARE=SOUNDBLASTER\n", "", false, 0x220, 7, 1},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.what);
    TIniSettings s = Read(c.ini, c.blaster);
    EXPECT_EQ(s.Sound.Enabled, c.enabled);
    EXPECT_EQ(s.Sound.Port, c.port);
    EXPECT_EQ(s.Sound.Irq, c.irq);
    EXPECT_EQ(s.Sound.Dma, c.dma);
  }
}

TEST_F(IniSound, EventFilesAndCaseTables) {
  TIniSettings s = Read("FRAGE=frage.wav\nZEILENUMBRUCH=wrap.wav\nDOS-ZEICHENTABELLEN=AN\n", "");
  EXPECT_EQ(s.Sound.EventFiles[0], "frage.wav");
  // Each key has a fixed place in the array, so a key that is not set leaves an empty name and
  // does not move the others.
  EXPECT_EQ(s.Sound.EventFiles[15], "wrap.wav");
  EXPECT_EQ(s.Sound.EventFiles[1], "");
  EXPECT_TRUE(s.DosCaseTables);
  EXPECT_FALSE(Read("", "").DosCaseTables);
}

TEST(Blaster, Parse) {
  unsigned port = 0;
  long irq = 0, dma = 1;
  ASSERT_TRUE(ParseBlaster("A220 I5 D1 H5 P330 T6", port, irq, dma));
  EXPECT_EQ(port, 0x220u);
  EXPECT_EQ(irq, 5);
  EXPECT_EQ(dma, 1);
  // The letters may come in any order, the address is hexadecimal in either case, and D may be
  // missing.
  ASSERT_TRUE(ParseBlaster("I7 A2a0", port, irq, dma));
  EXPECT_EQ(port, 0x2A0u);
  EXPECT_EQ(irq, 7);
  EXPECT_FALSE(ParseBlaster("A220", port, irq, dma));
  // Nine hexadecimal digits do not fit a 32-bit port value.
  EXPECT_FALSE(ParseBlaster("A123456789 I5", port, irq, dma));
}

}  // namespace
}  // namespace quill
