/*
 * Checks that option words and flag structs are two forms of the same settings, first bit by bit
 * and then for all 16-bit values. The forms are separate fields: after a word is changed
 * UnpackWords has to run, and after a flag is changed PackWords. The last tests follow the flags
 * onward into the file options, the swap optimization and the mouse hook. Those are process-wide,
 * so the test that applies them restores what it found.
 */
#include <gtest/gtest.h>

#include "app/options_apply.h"
#include "common/options.h"
#include "storage/swap_memory.h"

namespace quill {
namespace {

TEST(OptionWords, BuiltInValues) {
  TOptions o = BuiltInOptions();
  // 0x1482 is 0x1000 + 0x0400 + 0x0080 + 0x0002: report tabs, convert tabs, save files before a
  // run, and backup.
  EXPECT_EQ(o.EnvironmentWord, 0x1482);
  // The low four bits: insert mode, auto indent, auto tabs and auto outdent.
  EXPECT_EQ(o.EditorWord, 0x000F);
  EXPECT_EQ(o.Env, UnpackEnvironmentWord(0x1482));
  EXPECT_EQ(o.Editor, UnpackEditorWord(0x000F));
  EXPECT_EQ(o.TabSize, 8);
  EXPECT_EQ(o.StartColumn, 1);
  EXPECT_EQ(o.EndColumn, 75);
  EXPECT_EQ(o.DefaultExt, "*");
  EXPECT_EQ(o.AutoSaveMinutes, 5);
  EXPECT_EQ(o.Printer.Port, 0);
  EXPECT_EQ(o.Printer.Interval, 4);
  EXPECT_EQ(o.Printer.LinesPerPage, 60);
  EXPECT_EQ(o.Printer.ColumnsPerPage, 80);
  EXPECT_EQ(o.Input.DoubleClickDelay, 8);
  EXPECT_TRUE(o.Child.UseXms);
  EXPECT_FALSE(o.Child.RedirectOutput);
  EXPECT_EQ(o.Eval.Mode, 2);
  EXPECT_EQ(o.Saver.Minutes, 2);
  EXPECT_EQ(o.Saver.Type, 0);
  EXPECT_FALSE(o.Saver.On);
  // The stored "*" stands for no extension, and this function turns it into an empty string.
  EXPECT_EQ(DefaultExtensionOrEmpty(o), "");
}

struct EnvCase {
  uint16_t bit;
  // A pointer to member, so one loop can test every flag by applying it to different structs.
  bool TEnvironmentFlags::*flag;
};

TEST(OptionWords, EachEnvironmentBitIsItsOwnFlag) {
  const EnvCase cases[] = {
      {0x0001, &TEnvironmentFlags::LargeScreen}, {0x0002, &TEnvironmentFlags::Backup},
      {0x0004, &TEnvironmentFlags::EofChar},     {0x0008, &TEnvironmentFlags::SaveOptions},
      {0x0010, &TEnvironmentFlags::SaveDesktop}, {0x0020, &TEnvironmentFlags::SaveMacros},
      {0x0040, &TEnvironmentFlags::SaveFonts},   {0x0080, &TEnvironmentFlags::SaveFilesBeforeRun},
      {0x0100, &TEnvironmentFlags::AutoSave},    {0x0200, &TEnvironmentFlags::AskAutoSave},
      {0x0400, &TEnvironmentFlags::ConvertTabs}, {0x0800, &TEnvironmentFlags::ManyWindows},
      {0x1000, &TEnvironmentFlags::ReportTabs},  {0x2000, &TEnvironmentFlags::UnixLineEnds},
  };
  for (const EnvCase& c : cases) {
    SCOPED_TRACE(c.bit);
    TEnvironmentFlags only = UnpackEnvironmentWord(c.bit);
    TEnvironmentFlags none = UnpackEnvironmentWord(0);
    EXPECT_TRUE(only.*c.flag);
    // Raising the one flag in an otherwise empty set gives the expected value. Equality then
    // proves that the bit touched no other flag, and packing proves the way back.
    none.*c.flag = true;
    EXPECT_EQ(only, none) << "one bit sets exactly one flag";
    EXPECT_EQ(PackEnvironmentFlags(only), c.bit);
  }
}

struct EditorCase {
  uint16_t bit;
  bool TEditorFlags::*flag;
};

// The same proof for the ten editor bits, 0x001 to 0x200.
TEST(OptionWords, EachEditorBitIsItsOwnFlag) {
  const EditorCase cases[] = {
      {0x001, &TEditorFlags::InsertMode},    {0x002, &TEditorFlags::AutoIndent},
      {0x004, &TEditorFlags::AutoTabs},      {0x008, &TEditorFlags::AutoOutdent},
      {0x010, &TEditorFlags::CursorInText},  {0x020, &TEditorFlags::BlockCursor},
      {0x040, &TEditorFlags::PageEndColour}, {0x080, &TEditorFlags::LineEndColour},
      {0x100, &TEditorFlags::MarkEof},       {0x200, &TEditorFlags::WordWrap},
  };
  for (const EditorCase& c : cases) {
    SCOPED_TRACE(c.bit);
    TEditorFlags only = UnpackEditorWord(c.bit);
    TEditorFlags none = UnpackEditorWord(0);
    EXPECT_TRUE(only.*c.flag);
    none.*c.flag = true;
    EXPECT_EQ(only, none);
    EXPECT_EQ(PackEditorFlags(only), c.bit);
  }
}

TEST(OptionWords, PackInvertsUnpackForEveryWord) {
  // The counter is wider than the word because a 16-bit one would wrap from 0xFFFF to 0 and the
  // loop would not end.
  for (uint32_t w = 0; w <= 0xFFFF; ++w) {
    uint16_t word = static_cast<uint16_t>(w);
    // Bits without a flag are lost on the way: 0xFFFF comes back as 0x3FFF here and as 0x03FF for
    // the editor word. ASSERT stops at the first mismatch instead of reporting thousands.
    ASSERT_EQ(PackEnvironmentFlags(UnpackEnvironmentWord(word)), word & kEnvironmentWordMask);
    ASSERT_EQ(PackEditorFlags(UnpackEditorWord(word)), word & kEditorWordMask);
  }
}

TEST(OptionWords, UnpackWordsDropsUnusedBits) {
  TOptions o;
  o.EnvironmentWord = 0xC000 | eoUnixLineEnds;
  o.EditorWord = 0xFC00 | edWordWrap;
  // Also cleans the words themselves: 0xE000 becomes 0x2000, and 0xFE00 becomes 0x0200.
  o.UnpackWords();
  EXPECT_EQ(o.EnvironmentWord, eoUnixLineEnds);
  EXPECT_EQ(o.EditorWord, edWordWrap);
  EXPECT_TRUE(o.Env.UnixLineEnds);
  EXPECT_FALSE(o.Env.Backup);
  EXPECT_TRUE(o.Editor.WordWrap);
  EXPECT_FALSE(o.Editor.InsertMode);
  o.Env.Backup = true;
  // The new backup flag reaches the word only through this call, giving 0x2000 + 0x0002.
  o.PackWords();
  EXPECT_EQ(o.EnvironmentWord, eoUnixLineEnds | eoBackup);
}

TEST(OptionWords, FileOptionsFollowTheEnvironmentFlags) {
  TOptions o = BuiltInOptions();
  // Assigned and not or-ed in, so the built-in backup and tab bits go off.
  o.EnvironmentWord = eoEofChar | eoUnixLineEnds;
  o.UnpackWords();
  o.TabSize = 4;
  o.DefaultExt = "PAS";
  TFileOptions f = FileOptionsOf(o);
  EXPECT_EQ(f.TabSize, 4);
  EXPECT_TRUE(f.UseEofChar);
  EXPECT_TRUE(f.UnixLineEnds);
  EXPECT_FALSE(f.MakeBackup);
  EXPECT_FALSE(f.ConvertTabs);
  EXPECT_FALSE(f.ReportTabConversion);
  EXPECT_EQ(f.DefaultExtension, "PAS");
  // The built-in options have the opposite setting for all five flags, so each is seen both on and
  // off.
  TFileOptions builtIn = FileOptionsOf(BuiltInOptions());
  EXPECT_TRUE(builtIn.MakeBackup && builtIn.ConvertTabs && builtIn.ReportTabConversion);
  EXPECT_FALSE(builtIn.UseEofChar || builtIn.UnixLineEnds);
}

TEST(OptionWords, ApplyOptionFlagsHandsTheSettingsOn) {
  const TFileOptions savedFiles = FileOptions();
  const TSwapOptimization savedSwap = SwapOptimization();
  // Differs from the expected pair in both parts, so the comparison fails if the hook is not
  // called.
  std::pair<uint16_t, bool> mouse{0, false};
  OptionsHooks().applyMouse = [&](uint16_t ticks, bool swap) { mouse = {ticks, swap}; };
  TOptions o = BuiltInOptions();
  // The flags are set without PackWords and must take effect all the same.
  o.Env.ManyWindows = true;
  o.Env.UnixLineEnds = true;
  o.Input.DoubleClickDelay = 14;
  o.Input.SwapButtons = true;
  ApplyOptionFlags(o);
  EXPECT_TRUE(FileOptions().UnixLineEnds);
  EXPECT_EQ(SwapOptimization(), TSwapOptimization::ManyWindows);
  EXPECT_EQ(mouse, std::make_pair(uint16_t{14}, true));
  // The hook refers to a local variable and must not outlive this function.
  OptionsHooks().applyMouse = nullptr;
  FileOptions() = savedFiles;
  SetSwapOptimization(savedSwap);
}

}  // namespace
}  // namespace quill
