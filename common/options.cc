/*
 * Converts the settings between packed option words and single flags, and hands out the current
 * settings record. Two tables pair each bit with its flag, and Pack and Unpack both walk them, so
 * the two directions cannot disagree. Nothing keeps words and flags in step by itself: PackWords
 * overwrites the words from the flags, UnpackWords the flags from the words. The current record
 * belongs to the program context, so another context brings its own settings.
 */
#include "common/options.h"

#include <utility>

#include "common/program_context.h"

namespace quill {

namespace {

template <typename Flags>
using TBitTable = std::pair<uint16_t, bool Flags::*>;

// A new flag needs an entry here and its bit in the word mask; without the entry it is not packed
// and keeps its default when unpacked.
constexpr TBitTable<TEnvironmentFlags> kEnvironmentBits[] = {
    {eoLargeScreen, &TEnvironmentFlags::LargeScreen},
    {eoBackup, &TEnvironmentFlags::Backup},
    {eoEofChar, &TEnvironmentFlags::EofChar},
    {eoSaveOptions, &TEnvironmentFlags::SaveOptions},
    {eoSaveDesktop, &TEnvironmentFlags::SaveDesktop},
    {eoSaveMacros, &TEnvironmentFlags::SaveMacros},
    {eoSaveFonts, &TEnvironmentFlags::SaveFonts},
    {eoSaveFilesBeforeRun, &TEnvironmentFlags::SaveFilesBeforeRun},
    {eoAutoSave, &TEnvironmentFlags::AutoSave},
    {eoAskAutoSave, &TEnvironmentFlags::AskAutoSave},
    {eoConvertTabs, &TEnvironmentFlags::ConvertTabs},
    {eoManyWindows, &TEnvironmentFlags::ManyWindows},
    {eoReportTabs, &TEnvironmentFlags::ReportTabs},
    {eoUnixLineEnds, &TEnvironmentFlags::UnixLineEnds},
};

constexpr TBitTable<TEditorFlags> kEditorBits[] = {
    {edInsertMode, &TEditorFlags::InsertMode},
    {edAutoIndent, &TEditorFlags::AutoIndent},
    {edAutoTabs, &TEditorFlags::AutoTabs},
    {edAutoOutdent, &TEditorFlags::AutoOutdent},
    {edCursorInText, &TEditorFlags::CursorInText},
    {edBlockCursor, &TEditorFlags::BlockCursor},
    {edPageEndColour, &TEditorFlags::PageEndColour},
    {edLineEndColour, &TEditorFlags::LineEndColour},
    {edMarkEof, &TEditorFlags::MarkEof},
    {edWordWrap, &TEditorFlags::WordWrap},
};

template <typename Flags, size_t N>
uint16_t Pack(const Flags& flags, const TBitTable<Flags> (&table)[N]) {
  uint16_t word = 0;
  for (const auto& [bit, member] : table)
    if (flags.*member) word |= bit;
  return word;
}

template <typename Flags, size_t N>
Flags Unpack(uint16_t word, const TBitTable<Flags> (&table)[N]) {
  Flags flags;
  // Clear bits are written too, so the struct's defaults do not show through: word 0 gives Backup
  // = false although it starts as true.
  for (const auto& [bit, member] : table) flags.*member = (word & bit) != 0;
  return flags;
}

}  // namespace

uint16_t PackEnvironmentFlags(const TEnvironmentFlags& flags) {
  return Pack(flags, kEnvironmentBits);
}

TEnvironmentFlags UnpackEnvironmentWord(uint16_t word) {
  return Unpack<TEnvironmentFlags>(word, kEnvironmentBits);
}

uint16_t PackEditorFlags(const TEditorFlags& flags) {
  return Pack(flags, kEditorBits);
}

TEditorFlags UnpackEditorWord(uint16_t word) {
  return Unpack<TEditorFlags>(word, kEditorBits);
}

void TOptions::PackWords() {
  EnvironmentWord = PackEnvironmentFlags(Env);
  EditorWord = PackEditorFlags(Editor);
}

void TOptions::UnpackWords() {
  // The stored words are masked as well: 0xFFFF becomes 0x3FFF, the same word that packing the
  // resulting flags gives, so comparing records stays reliable.
  EnvironmentWord &= kEnvironmentWordMask;
  EditorWord &= kEditorWordMask;
  Env = UnpackEnvironmentWord(EnvironmentWord);
  Editor = UnpackEditorWord(EditorWord);
}

TOptions BuiltInOptions() {
  TOptions options;
  // The words follow from the flag defaults: Backup, SaveFilesBeforeRun, ConvertTabs and
  // ReportTabs give 0x0002 + 0x0080 + 0x0400 + 0x1000 = 0x1482.
  options.PackWords();
  return options;
}

namespace {

struct TOptionsSlot {
  TOptions value = BuiltInOptions();
};

}  // namespace

// The record is made on first use in the context in force. A reference kept across a change of
// context still points to the former context's record.
TOptions& Options() {
  return Context().Service<TOptionsSlot>().value;
}

TFileOptions FileOptionsOf(const TOptions& options) {
  TFileOptions f;
  f.TabSize = options.TabSize;
  f.ConvertTabs = options.Env.ConvertTabs;
  f.ReportTabConversion = options.Env.ReportTabs;
  f.UseEofChar = options.Env.EofChar;
  f.UnixLineEnds = options.Env.UnixLineEnds;
  f.MakeBackup = options.Env.Backup;
  f.DefaultExtension = options.DefaultExt;
  return f;
}

std::string DefaultExtensionOrEmpty(const TOptions& options) {
  return options.DefaultExt == "*" ? std::string() : options.DefaultExt;
}

}  // namespace quill
