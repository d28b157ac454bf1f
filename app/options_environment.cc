// The dialog "Umgebungsoptionen" and its own transfer of the environment word.
#include <cctype>

#include "app/options_dialog_parts.h"
#include "app/options_dialogs.h"
#include "textui/modal_view.h"
#include "textui/validator.h"

namespace quill {

using namespace options_parts;

namespace {

constexpr THelpContext hcEnvironmentDialog = 1236;

// Which environment bit each item of a check-box cluster stands for.
constexpr uint16_t kSaveOnRunBits[] = {eoSaveOptions, eoSaveDesktop, eoSaveMacros, eoSaveFonts,
                                       eoSaveFilesBeforeRun};
// The position in each table is the item's position in its cluster: reordering the items without
// the table would attach the captions to other bits.
constexpr uint16_t kSafetyBits[] = {eoBackup, eoAutoSave, eoAskAutoSave};
constexpr uint16_t kFileBits[] = {eoEofChar, eoUnixLineEnds, eoConvertTabs, eoReportTabs};

// Box i is set when the word contains bits[i], so the bits may lie anywhere in the word. With
// kSafetyBits, a word holding just eoAskAutoSave gives 1 << 2 = 4.
template <size_t N>
uint32_t BoxesFromWord(uint16_t word, const uint16_t (&bits)[N]) {
  uint32_t value = 0;
  for (size_t i = 0; i < N; ++i)
    if (word & bits[i]) value |= 1u << i;
  return value;
}

// The inverse of BoxesFromWord: 5 with kSafetyBits gives eoBackup | eoAskAutoSave. Boxes from
// position N on are ignored.
template <size_t N>
uint16_t WordFromBoxes(uint32_t value, const uint16_t (&bits)[N]) {
  uint16_t word = 0;
  for (size_t i = 0; i < N; ++i)
    if (value & (1u << i)) word |= bits[i];
  return word;
}

}  // namespace

// Each control is created before its label, because the label takes a pointer to it. The members
// keep those pointers for SetRecord and GetRecord, which therefore need no data record in control
// order.
TEnvironmentDialog::TEnvironmentDialog(bool canShowLarge, bool fontsAllowed)
    : TDialog(TRect(0, 0, 76, 20), "Umgebungsoptionen") {
  options |= ofCentered;
  helpCtx = hcEnvironmentDialog;
  screenMode = InsertCluster<TRadioButtons>(this, TRect(3, 3, 36, 5),
                                            {"80x~2~5 Zeilen", "80x~4~3/50 Zeilen"}, {380, 381});
  InsertLabel(this, 3, 2, "Bildschirmmodus", screenMode);
  // The mask counts items from bit 0, so 1 << 1 is the second button, "80x~4~3/50 Zeilen".
  if (!canShowLarge) screenMode->SetButtonState(1u << 1, false);
  saveOnRun = InsertCluster<TCheckBoxes>(
      this, TRect(41, 3, 73, 8),
      {"~O~ptionen sichern",
       "O~b~erfl\x84"
       "che sichern",
       "~M~akros sichern", "~Z~eichens\x84tze sichern", "~V~er\x84nderte Dateien sichern"},
      {303, 304, 305, 306, 307});
  InsertLabel(this, 41, 2, "Bei Programmaufrufen...", saveOnRun);
  // Bit 3 is the fourth box, the one that kSaveOnRunBits maps to eoSaveFonts.
  if (!fontsAllowed) saveOnRun->SetButtonState(1u << 3, false);
  // The cluster starts on row 7, so its second item lies on row 8, where the minutes line is
  // placed; moving one means moving the other.
  safety = InsertCluster<TCheckBoxes>(
      this, TRect(3, 7, 36, 10),
      {"~S~icherheitskopie erstellen", "~A~lle      Minuten sichern", "~N~achfragen beim Sichern"},
      {300, 301, 302});
  // The minutes sit inside the blank of "~A~lle      Minuten sichern".
  minutes = InsertInput(this, TRect(13, 8, 17, 9), 2,
                        new TRangeValidator(kMinAutoSaveMinutes, kMaxAutoSaveMinutes), 209);
  InsertLabel(this, 3, 6, "Datensicherheit", safety);
  files =
      InsertCluster<TCheckBoxes>(this, TRect(41, 10, 73, 14),
                                 {"Datei~e~ndezeichen verwenden", "~U~NIX-Zeilenenden schreiben",
                                  "~T~abulatoren umwandeln", "~U~mwandlung melden"},
                                 {308, 309, 310, 311});
  InsertLabel(this, 41, 9, "Dateien", files);
  memory = InsertCluster<TRadioButtons>(this, TRect(3, 12, 36, 14),
                                        {"~G~eschwindigkeit", "Viele ~F~enster"}, {382, 383});
  InsertLabel(this, 3, 11, "Speicheroptimierung ohne EMS/XMS", memory);
  extension =
      InsertInput(this, TRect(68, 15, 73, 16), 3, new TFilterValidator(kFileNameChars), 201);
  InsertLabel(this, 40, 15, "Vorgabe-~D~ateiendung:", extension);
  InsertButton(this, 16, 17, "~H~ilfe", cmHelp, bfNormal);
  InsertButton(this, 33, 17, "~O~K", cmOK, bfDefault);
  InsertButton(this, 50, 17, "Abbruch", cmCancel, bfNormal);
  FocusFirst();
}

// Writes the control values directly and redraws once at the end. For the radio clusters value is
// the index of the chosen button, and sel is set to the same index so that both agree when the
// dialog opens.
void TEnvironmentDialog::SetRecord(const TEnvironmentRecord& r) {
  uint16_t w = r.EnvironmentWord;
  screenMode->value = (w & eoLargeScreen) ? 1 : 0;
  screenMode->sel = static_cast<int>(screenMode->value);
  saveOnRun->value = BoxesFromWord(w, kSaveOnRunBits);
  safety->value = BoxesFromWord(w, kSafetyBits);
  files->value = BoxesFromWord(w, kFileBits);
  memory->value = (w & eoManyWindows) ? 1 : 0;
  memory->sel = static_cast<int>(memory->value);
  minutes->SetText(std::to_string(r.AutoSaveMinutes));
  extension->SetText(r.DefaultExt == "*" ? std::string() : r.DefaultExt);
  DrawView();
}

// The word is built up from 0, so a bit that none of the controls represents comes back clear,
// whatever SetRecord was given.
TEnvironmentRecord TEnvironmentDialog::GetRecord() const {
  TEnvironmentRecord r;
  uint16_t w = 0;
  if (screenMode->value == 1) w |= eoLargeScreen;
  w |= WordFromBoxes(saveOnRun->value, kSaveOnRunBits);
  w |= WordFromBoxes(safety->value, kSafetyBits);
  w |= WordFromBoxes(files->value, kFileBits);
  if (memory->value == 1) w |= eoManyWindows;
  r.EnvironmentWord = w;
  r.DefaultExt = extension->Text();
  unsigned m = 0;
  bool digits = !minutes->Text().empty();
  for (char c : minutes->Text()) {
    // Once a character is not a digit, digits stays false for the rest of the text: "1x" ends as
    // 0, not as 1.
    digits = digits && c >= '0' && c <= '9';
    if (digits) m = m * 10 + static_cast<unsigned>(c - '0');
  }
  // The range is tested on the unsigned value before it is narrowed to a byte, so a large number
  // cannot wrap into the allowed range.
  r.AutoSaveMinutes =
      digits && m >= kMinAutoSaveMinutes && m <= kMaxAutoSaveMinutes ? static_cast<uint8_t>(m) : 0;
  return r;
}

bool RunEnvironmentOptions(TOptions& options, TOptionsHost& host) {
  options.PackWords();
  TEnvironmentRecord start{options.EnvironmentWord, options.DefaultExt, options.AutoSaveMinutes};
  TModalView<TEnvironmentDialog> d(host.CanShowLargeScreen(), FontsAllowed(host));
  d->SetRecord(start);
  // Starting from the initial record lets "Abbruch" run through the same steps below as OK; the
  // host calls are made in both cases.
  TEnvironmentRecord result = start;
  uint16_t command = d.Run();
  if (command == cmOK) result = d->GetRecord();

  options.EnvironmentWord = result.EnvironmentWord & kEnvironmentWordMask;
  std::string ext = result.DefaultExt;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a signed char above 0x7F would give.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  options.DefaultExt = ext.empty() ? std::string("*") : ext;
  // 0 is GetRecord's mark for an unusable entry, so the previous minutes stay while the other
  // values are still taken.
  if (result.AutoSaveMinutes != 0) options.AutoSaveMinutes = result.AutoSaveMinutes;
  host.SetLargeScreen((options.EnvironmentWord & eoLargeScreen) != 0);
  // Has to follow the assignment of EnvironmentWord, as the flags are unpacked from it, and come
  // before the host is told of the change.
  options.UnpackWords();
  host.OptionsChanged(options);
  host.SetAllWriteBackFlags();
  return command == cmOK;
}

}  // namespace quill
