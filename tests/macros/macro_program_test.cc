// Macros in the whole program over the headless screen: keys in through the real event loop,
// the texts, the status line and the macro file out.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/editor_app.h"
#include "common/commands.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "common/status_context.h"
#include "common/system_figures.h"
#include "editor/text_view.h"
#include "macros/macro_engine.h"
#include "macros/macro_file.h"
#include "macros/macro_module.h"
#include "macros/macro_program_host.h"
#include "platform/config_dirs.h"
#include "storage/text_store.h"
#include "tests/editor/program_test_fixture.h"
#include "textui/program.h"
#include "textui/stream_memory.h"

namespace quill::testing {
namespace {

class MacroProgram : public TProgramTest {
 protected:
  void SetUp() override {
    TProgramTest::SetUp();
    TTextView::UpdatesHeld = false;
    TEditorApp::helpFilePath = QUILL_BINARY_DIR "/bin/QUILL.HLP";
  }
  // The status line once its temporary message has timed out (inside a checkpoint).
  std::string StatusRow() {
    clock.AdvanceTicks(100);
    TProgram::statusLine->Update();
    TProgram::application->FlushScreen();
    return display.Row(24);
  }
  void TearDown() override {
    if (TTextView::LastActive && TTextView::LastActive->Store)
      TTextView::LastActive->Store->Modified = false;
    TProgramTest::TearDown();
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Key(TKeyCode k, uint16_t shift = 0) { display.PushKey(k, shift); }
  void Type(const std::string& s) {
    for (char c : s) display.PushKey(static_cast<uint8_t>(c));
  }
  // F4, the key (and the second key), and the answer to "auch in Dialogfenstern?".
  void StartRecording(TKeyCode first, TKeyCode second, bool inDialogs) {
    Key(kbF4);
    Key(first);
    Key(second ? second : kbEnter);
    Type(inDialogs ? "j" : "n");
  }
  std::string LineOf(int line) { return TTextView::LastActive->Line(line); }
  std::string Screen() { return display.Text(); }

  TContextScope context;
};

TEST_F(MacroProgram, RecordsEditsBlocksAndDialogsAndPlaysThemBack) {
  Write("a.txt", "eins zwei\r\ndrei\r\n");
  TEditorApp app(display, {"a.txt"});
  std::string recording;
  // F7: mark "eins", copy it, paste it at the end, then "Gehe zu Zeilennummer" 2, typed in
  // the dialog, which the macro does not record without the dialog flag.
  StartRecording(kbF7, 0, false);
  display.PushCheckpoint([&] { recording = StatusRow(); });
  Key(kbHome);
  for (int i = 0; i < 4; ++i) Key(kbRight, kbShift);
  Key(kbCtrlIns);
  Key(kbEnd);
  Key(kbShiftIns);
  Key(kbCtrlQ);
  Type("N");
  Type("2");
  Key(kbEnter);
  Key(kbHome);
  Type("!");
  Key(kbCtrlF4);
  app.Run();
  EXPECT_NE(recording.find("Record..."), std::string::npos) << recording;
  ASSERT_EQ(Macros().List().Count(), 1);
  EXPECT_EQ(Macros().List().MacroAt(0)->StepCount(), 12);  // not the dialog's "2" and Enter
  EXPECT_EQ(LineOf(1), "eins zweieins");
  EXPECT_EQ(LineOf(2), "!drei");

  // Played on line 2: the block there is "!dre"; the dialog waits for the user's line number.
  Key(kbF7);
  display.PushCheckpoint([&] { EXPECT_TRUE(Macros().MacroPlaying) << Screen(); });
  Type("1");
  Key(kbEnter);
  app.Run();
  EXPECT_FALSE(Macros().MacroPlaying);
  EXPECT_EQ(LineOf(2), "!drei!dre");
  EXPECT_EQ(LineOf(1), "!eins zweieins");  // the macro's "!" after the user's line 1

  // F8 records in the dialog too and plays the whole of it.
  StartRecording(kbF8, 0, true);
  Key(kbCtrlQ);
  Type("N");
  Type("2");
  Key(kbEnter);
  Key(kbHome);
  Type("?");
  Key(kbCtrlF4);
  Key(kbF8);
  app.Run();
  EXPECT_EQ(Macros().List().MacroAt(Macros().List().FindExact(kbF8, 0))->StepCount(), 6);
  EXPECT_EQ(LineOf(2),
            "?"
            "?!drei!dre");
}

TEST_F(MacroProgram, TwoKeyMacroAndRepeatFromTheMenu) {
  Write("a.txt", "");
  TEditorApp app(display, {"a.txt"});
  StartRecording(kbAltM, 'x', false);
  Type("ab");
  Key(kbCtrlF4);
  Key(kbAltM);
  Type("x");
  Key(kbAltO);  // Optionen, "Makro ~w~iederholt abspielen..."
  Type("w");
  Key(kbAltM);
  Type("X");
  Type("3");
  Key(kbEnter);
  app.Run();
  EXPECT_EQ(LineOf(1), std::string("ab") + "ab" + "ababab");
}

TEST_F(MacroProgram, ConditionalJumpLoopEndsOnItsCondition) {
  Write("a.txt", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
  TEditorApp app(display, {"a.txt"});
  // Marker 1 on line 5; then: x, Left, Down, and "back to the x while marker 1's line is
  // greater than the cursor's" (Ctrl-K M > - 0 8).
  for (int i = 0; i < 4; ++i) Key(kbDown);
  Key(kbCtrlK);
  Type("1");
  Key(kbCtrlPgUp);
  StartRecording(kbF7, 0, false);
  Type("x");
  Key(kbLeft);
  Key(kbDown);
  Key(kbCtrlK);
  Type("M>-08");
  Key(kbCtrlF4);
  Key(kbF7);
  app.Run();
  ASSERT_EQ(Macros().List().Count(), 1);
  EXPECT_EQ(Macros().List().MacroAt(0)->StepCount(), 9);
  for (int line = 1; line <= 4; ++line)
    EXPECT_EQ(LineOf(line), std::string("x") + static_cast<char>('a' + line - 1)) << line;
  EXPECT_EQ(LineOf(5), "e");
  EXPECT_EQ(TTextView::LastActive->CurLine, 5);
  EXPECT_FALSE(Macros().MacroPlaying);
}

TEST_F(MacroProgram, CtrlBreakStopsAnEndlessLoop) {
  Write("a.txt", "");
  TEditorApp app(display, {"a.txt"});
  int polls = 0;
  MacroHost().onPoll = [&] {
    if (++polls == 300) TProgram::ctrlBreakHit = true;  // the interrupt, during the run
  };
  StartRecording(kbF7, 0, false);
  Type("x");
  Key(kbCtrlK);
  Type("Q-05");
  Key(kbCtrlF4);
  std::string status;
  Key(kbF7);
  display.PushCheckpoint([&] { status = display.Row(24); });
  app.Run();
  MacroHost().onPoll = nullptr;
  EXPECT_FALSE(Macros().MacroPlaying);
  EXPECT_EQ(LineOf(1), std::string(1 + 50, 'x'));  // 6 steps a round, 50 rounds
  EXPECT_NE(status.find("Makroausf\x81hrung abgebrochen."), std::string::npos) << status;
  EXPECT_FALSE(TProgram::ctrlBreakHit);
}

TEST_F(MacroProgram, StepModeShowsItsStatusContexts) {
  Write("a.txt", "");
  TEditorApp app(display, {"a.txt"});
  StartRecording(kbF7, 0, false);
  Type("ab");
  Key(kbCtrlF4);
  THelpContext traced = 0, paused = 0, after = 1;
  std::string traceRow, pauseRow;
  Key(kbAltF4);  // "Makros schri~t~tweise"
  Key(kbF7);
  display.PushCheckpoint([&] {
    traced = StatusContextOverride;
    traceRow = StatusRow();
  });
  Key(kbF4);
  Key(kbShiftF4);
  display.PushCheckpoint([&] {
    paused = StatusContextOverride;
    pauseRow = StatusRow();
  });
  Key(kbShiftF4);
  Key(kbF4);
  display.PushCheckpoint([&] { after = StatusContextOverride; });
  Key(kbAltF4);
  app.Run();
  EXPECT_EQ(traced, hcMacroTrace);
  EXPECT_NE(traceRow.find("1: A"), std::string::npos) << traceRow;
  EXPECT_NE(traceRow.find("F4 Einzel"), std::string::npos) << traceRow;
  EXPECT_EQ(paused, hcPlaybackPaused);
  EXPECT_NE(pauseRow.find("Makroausf\x81hrung wiederaufnehmen"), std::string::npos) << pauseRow;
  EXPECT_EQ(after, 0);
  EXPECT_EQ(LineOf(1), "abab");
  EXPECT_FALSE(Macros().MacroSingleStep);
}

// A file of two macros as the program writes it.
std::vector<uint8_t> TwoMacros(int16_t startup) {
  TMacroList list;
  for (TKeyCode k : {kbF7, kbF8}) {
    auto m = TMacro::Create(k, 0);
    m->AppendStep({static_cast<TKeyCode>(k == kbF7 ? 'a' : 'b'), 0});
    m->SetDescription(k == kbF7 ? "Ein A" : "");
    list.InsertMacro(std::move(m));
  }
  TMemoryStream s;
  WriteMacroStream(s, list, startup);
  return s.Data();
}

TEST_F(MacroProgram, MacroFileIsReadAtStartAndSavedByteIdentical) {
  const std::vector<uint8_t> image = TwoMacros(-1);
  Write("QUILL.MAC", std::string(image.begin(), image.end()));
  Write("a.txt", "");
  TEditorApp app(display, {"a.txt"});
  ASSERT_EQ(Macros().List().Count(), 2);
  TSystemFigures figures;
  Events().systemFigures.Emit(figures);
  EXPECT_EQ(figures.Macros, 2);  // "Makros  :" of the box System-Information
  std::string menu;
  Key(kbF8);
  Key(kbAltT);  // Tools: the macro with a description is its last entry
  display.PushCheckpoint([&] { menu = Screen(); });
  Key(kbEsc);
  Key(kbAltO);  // Optionen, Speichern, Makros speichern: the file dialog has the file's name
  Type("s");
  Type("m");
  Key(kbEnter);
  app.Run();
  EXPECT_EQ(LineOf(1), "b");
  EXPECT_NE(menu.find("Ein A"), std::string::npos) << menu;
  EXPECT_EQ(Read("QUILL.MAC"), std::string(image.begin(), image.end()));
  EXPECT_NE(Screen().find("erfolgreich gespeichert"), std::string::npos) << Screen();
}

TEST_F(MacroProgram, StartupMacroRunsOnceAfterStart) {
  const std::vector<uint8_t> image = TwoMacros(1);  // F8
  Write("QUILL.MAC", std::string(image.begin(), image.end()));
  Write("a.txt", "");
  TEditorApp app(display, {"a.txt"});
  app.Run();
  EXPECT_EQ(LineOf(1), "b");
}

TEST_F(MacroProgram, DamagedMacroFileIsReportedAndNotWrittenOver) {
  Write("QUILL.MAC", std::string("\x1FQuilloran Editor 2.1 Makrodatei\x00\x04\x05", 35));
  Write("a.txt", "");
  std::string box;
  display.PushCheckpoint([&] { box = Screen(); });
  Options().EnvironmentWord |= eoSaveMacros;
  Options().UnpackWords();
  {
    TEditorApp app(display, {"a.txt"});
    app.Run();
    EXPECT_EQ(Macros().List().Count(), 0);
  }
  EXPECT_NE(box.find("Fehler beim Lesen der Makros!"), std::string::npos) << box;
  EXPECT_EQ(Read("QUILL.MAC").size(), 35u) << "the damaged file stays as it was";
}

TEST_F(MacroProgram, MacroListDialogDeletesAndTheMenuFollows) {
  const std::vector<uint8_t> image = TwoMacros(-1);
  Write("QUILL.MAC", std::string(image.begin(), image.end()));
  Write("a.txt", "");
  TEditorApp app(display, {"a.txt"});
  std::string dialog;
  Key(kbAltO);  // Optionen, "Ma~k~roliste..."
  Type("k");
  display.PushCheckpoint([&] { dialog = Screen(); });
  Key(kbAltL);  // deletes F7 "Ein A"
  std::string afterDelete;
  display.PushCheckpoint([&] { afterDelete = Screen(); });
  Key(kbAltK);
  Key(kbF7);  // no macro any more: F7 goes on to the program
  app.Run();
  EXPECT_EQ(afterDelete.find("Ein A"), std::string::npos) << afterDelete;
  EXPECT_NE(dialog.find("Makroliste"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("Ein A"), std::string::npos) << dialog;
  ASSERT_EQ(Macros().List().Count(), 1);
  EXPECT_EQ(Macros().List().MacroAt(0)->FirstKey, kbF8);
  EXPECT_TRUE(Macros().MenuItems().empty());
  EXPECT_EQ(LineOf(1), "");
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

TEST_F(MacroProgram, WithoutAMacroFileSavingGoesToTheUserConfigurationDirectory) {
  const std::string place = UserConfigDirectory() + "QUILL.MAC";
  std::filesystem::remove_all(UserConfigDirectory());
  Write("a.txt", "");
  {
    TEditorApp app(display, {"a.txt"});
    StartRecording(kbF7, 0, false);
    Type("z");
    Key(kbCtrlF4);
    Key(kbAltO);  // Optionen, Speichern, Makros speichern: proposed in the directory, made now
    Type("s");
    Type("m");
    Key(kbEnter);
    app.Run();
  }
  TMacroFileContent c;
  ASSERT_EQ(ReadMacroFile(place, c), TMacroReadResult::Ok) << place;
  EXPECT_EQ(c.list->Count(), 1);
  // The next start finds it there and plays it.
  {
    TEditorApp app(display, {"a.txt"});
    Key(kbF7);
    app.Run();
    EXPECT_EQ(LineOf(1), "z");  // a.txt was not saved: the macro typed this z
  }
  std::filesystem::remove(place);
}

}  // namespace
}  // namespace quill::testing
