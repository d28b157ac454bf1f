// Feeds arbitrary bytes to the options-file reader in both ways of taking a record and checks
// that whatever it takes stays within the settings' ranges and encodes again. The same bytes
// also go through the INI reader's rules (lines, lookups, numbers, BLASTER values).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/ini_file.h"
#include "app/options_file.h"

namespace {

// Aborts in every build, unlike assert, which NDEBUG removes, so the fuzzer sees a broken rule as
// a crash.
void Check(bool condition) {
  if (!condition) std::abort();
}

// Expects the ranges to hold whether or not the record was accepted, since the caller runs this
// before it looks at the result of the read.
void CheckRanges(const quill::TOptions& o) {
  using namespace quill;
  Check(o.TabSize >= kMinTabSize && o.TabSize <= kMaxTabSize);
  Check(o.StartColumn >= kMinStartColumn && o.StartColumn <= kMaxStartColumn);
  Check(o.EndColumn >= kMinEndColumn && o.EndColumn <= kMaxLineLength);
  Check(o.Printer.Port < kPrinterPortCount);
  Check(o.Printer.Interval <= 999);
  Check(o.AutoSaveMinutes >= kMinAutoSaveMinutes && o.AutoSaveMinutes <= kMaxAutoSaveMinutes);
  Check(o.Saver.Minutes >= kMinSaverMinutes && o.Saver.Minutes <= kMaxSaverMinutes);
  Check(o.Saver.Type < kSaverTypeCount);
  Check(o.Eval.Mode <= 2 && o.Eval.ColumnSource <= 1 && o.Eval.NumberSource <= 1);
  Check(o.Printer.Emulation <= 1 && o.Printer.LinesPerPage > 0 && o.Printer.ColumnsPerPage > 0);
  // No bit outside the mask may survive from the file; the same goes for the editor word below.
  Check((o.EnvironmentWord & ~kEnvironmentWordMask) == 0);
  Check((o.EditorWord & ~kEditorWordMask) == 0);
  Check(o.DefaultExt.size() <= kMaxDefaultExtLength && !o.DefaultExt.empty());
  for (const TChildProgram& p : o.Programs)
    Check(p.ProgramFile.size() <= 79 && p.ParameterLine.size() <= 127);
  Check(o.MainFile.size() <= 79 && o.MapFile.size() <= 79 && o.Printer.OutputFile.size() <= 79);
}

void CheckIni(std::string_view text) {
  using namespace quill;
  std::vector<std::string> lines = ParseIniText(text);
  Check(lines.size() <= kIniMaxLines);
  for (const std::string& line : lines) {
    Check(line.size() <= kIniMaxLineLength && !line.empty());
    size_t eq = line.find('=');
    // A line without "=" still gives a key to look up, the line less its last character ("abc"
    // gives "ab"). The subtraction cannot wrap because empty lines were ruled out just above.
    std::string key =
        eq == std::string::npos ? line.substr(0, line.size() - 1) : line.substr(0, eq);
    std::string value = IniLookup(lines, key, "\x01");
    Check(value.size() < kIniMaxLineLength);
    long number = 0;
    // The result is ignored on purpose: the value may be no number at all, and the call just has
    // to return.
    ParseIniNumber(value, number);
  }
  unsigned port = 0;
  long irq = 0, dma = 0;
  // The whole input serves as one BLASTER value here, apart from the lines; port and irq are
  // checked only when the parser accepts it.
  if (ParseBlaster(text, port, irq, dma)) Check(port <= 0xFFFF && irq > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quill;
  std::span<const uint8_t> bytes(data, size);
  CheckIni(std::string_view(reinterpret_cast<const char*>(data), size));
  for (TOptionsTake how : {TOptionsTake::AtStart, TOptionsTake::OnLoad}) {
    for (bool fonts : {true, false}) {
      // Each of the four combinations starts from fresh built-in options, so nothing taken in one
      // pass can hide a fault in the next.
      TOptions o = BuiltInOptions();
      TTakenOptions taken = TakeOptionsRecord(bytes, o, how, fonts);
      // This comes before the test for Ok because a refused record, too, must leave usable
      // settings in o.
      CheckRanges(o);
      Check(taken.Palette.size() <= 255);
      // Without fonts, neither the save-fonts bit nor the printer's own character set may stay on,
      // whatever the record says.
      if (!fonts) Check((o.EnvironmentWord & eoSaveFonts) == 0 && !o.Printer.OwnCharset);
      if (taken.Check != TOptionsCheck::Ok) continue;
      // Both o and back are unpacked before they are compared; otherwise fields derived from the
      // packed words could differ although the records agree.
      o.UnpackWords();
      std::vector<uint8_t> again = EncodeOptionsRecord(o, taken.Palette);
      Check(again.size() == kOptionsFileSize);
      TOptions back = BuiltInOptions();
      // What the encoder writes must be accepted under the same how and fonts that the original
      // bytes were read with.
      Check(TakeOptionsRecord(again, back, how, fonts).Check == TOptionsCheck::Ok);
      back.UnpackWords();
      // A 2.0 record leaves the screen saver as it was; everything else must survive.
      if (taken.Version == TOptionsVersion::V23) Check(back == o);
    }
  }
  return 0;
}
