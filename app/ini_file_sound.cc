// The start-up reading of the INI file's sound settings and case-table switch.
#include "app/ini_file.h"
#include "common/program_context.h"
#include "platform/dos_files.h"

namespace quill {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The run of digits right after the first occurrence of letter, in the given base.
bool NumberAfter(std::string_view text, char letter, int base, long& value) {
  size_t at = text.find(letter);
  if (at == std::string_view::npos) return false;
  long v = 0;
  size_t digits = 0;
  for (size_t i = at + 1; i < text.size(); ++i, ++digits) {
    int d =
        base == 16 ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (d < 0) break;
    // Tested before the multiplication, so v stays within FFFFFFh and cannot overflow. It can
    // still exceed a port's range, which ParseBlaster checks itself.
    if (v > 0xFFFFF) return false;
    v = v * base + d;
  }
  if (digits == 0) return false;
  value = v;
  return true;
}

// "ADRESSE": at most 10 hexadecimal digits without "$", at most FFFFh.
bool ParseHexPort(std::string text, unsigned& port) {
  if (text.size() > 10) text.resize(10);
  if (text.empty()) return false;
  unsigned long v = 0;
  for (char c : text) {
    int d = HexDigit(c);
    if (d < 0) return false;
    // "220" runs through 2, 34 and 544, which is 220h. The test after each digit keeps v small.
    v = v * 16 + static_cast<unsigned>(d);
    if (v > 0xFFFF) return false;
  }
  port = static_cast<unsigned>(v);
  return true;
}

}  // namespace

bool ParseBlaster(std::string_view blaster, unsigned& port, long& irq, long& dma) {
  long p = 0, i = 0, d = 0;
  if (!NumberAfter(blaster, 'A', 16, p) || p > 0xFFFF) return false;
  if (!NumberAfter(blaster, 'I', 10, i) || i == 0) return false;
  port = static_cast<unsigned>(p);
  irq = i;
  if (NumberAfter(blaster, 'D', 10, d)) dma = d;
  return true;
}

TIniSettings ReadIniSettings(TIniFile& ini, std::string_view blaster) {
  TIniSettings settings;
  TSoundSettings& sound = settings.Sound;
  // Read before the SOUND switch is looked at, so the file names are filled in even when sound is
  // off.
  for (size_t i = 0; i < kSoundEventKeys.size(); ++i) {
    std::string file = ini.String(kSoundEventKeys[i], "");
    if (file.size() <= 79) sound.EventFiles[i] = std::move(file);
  }
  settings.DosCaseTables = ini.Switch("DOS-ZEICHENTABELLEN", false);

  if (!ini.Switch("SOUND", false)) return settings;
  bool found = false;
  // A missing AUTODETECT key counts as "AUS" in spite of the true here, and leads to the manual
  // branch.
  if (ini.Switch("AUTODETECT", true)) {
    found = ParseBlaster(blaster, sound.Port, sound.Irq, sound.Dma);
  } else if (ini.String("SOUNDHARDWARE", "") == "SOUNDBLASTER") {
    sound.Irq = ini.Number("IRQ", 7);
    sound.Dma = ini.Number("DMA", 1);
    found = ParseHexPort(ini.String("ADRESSE", "220"), sound.Port);
  }
  // Other lines, such as 10, are parsed and kept but leave the sound disabled.
  sound.Enabled = found && sound.Irq >= 2 && sound.Irq <= 7;
  return settings;
}

TIniSettings& IniSettings() {
  return Context().Service<TIniSettings>();
}

void ReadIniAtStart() {
  IniSettings() = ReadIniSettings(AppIniFile(), GetEnv("BLASTER"));
}

}  // namespace quill
