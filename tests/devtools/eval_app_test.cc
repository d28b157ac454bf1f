// Message evaluation in the running program: the menu entries reach the dialogs, the error
// commands are enabled by the error list and Ctrl-F6/Ctrl-F7 step through it, the MAP lookup
// from its menu entry to the line in the source window.
#include <gtest/gtest.h>

#include "app/editor_app.h"
#include "common/commands.h"
#include "common/options.h"
#include "common/program_context.h"
#include "devtools/error_messages.h"
#include "devtools/error_navigation.h"
#include "devtools/eval_commands.h"
#include "devtools/eval_presets.h"
#include "devtools/map_commands.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/dos_files.h"
#include "platform/headless_display.h"
#include "tests/app/app_test_util.h"
#include "textui/desktop.h"

namespace quill {
namespace {

// Gives n numbered lines, so that a jump to a line up to n has a real target in the source window.
std::string Numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "Zeile " + std::to_string(i) + "\n";
  return s;
}

// Gives nullptr when the current desktop view is not a text window, for example when no file was
// opened; tests that depend on a jump opening a window assert on it first.
TTextView* FrontView() {
  auto* w = dynamic_cast<TTextWindow*>(TProgram::deskTop->current);
  return w ? w->View : nullptr;
}

// Members are built in this order and destroyed in reverse. Each test's TEditorApp is a local that
// refers to the display, so it is gone before the fixture's members are.
class EvalInProgram : public ::testing::Test {
 protected:
  void SetUp() override { TEditorApp::helpFilePath = QUILL_BINARY_DIR "/bin/QUILL.HLP"; }
  // Options() is shared by the tests and some of them write to it. A MAP file left set, for
  // instance, would break the check that the runtime-error command starts out disabled.
  void TearDown() override { Options() = BuiltInOptions(); }
  void Type(const std::string& s) {
    for (char c : s) display.PushKey(static_cast<TKeyCode>(static_cast<uint8_t>(c)));
  }
  TContextScope context;
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

TEST_F(EvalInProgram, TheMenuEntriesOpenTheDialogs) {
  std::string eval, messages;
  display.PushKey(kbAltE);
  display.PushKey('m');  // Meldungen auswerten...
  display.PushCheckpoint([&] { eval = display.Text(); });
  // The chooser opens on its first preset, so one Enter takes EvalPresets()[0] and the next
  // confirms the evaluation dialog.
  display.PushKey(kbAltV);  // Vorlage...: gcc/g++
  display.PushKey(kbEnter);
  display.PushKey(kbEnter);  // OK
  display.PushKey(kbAltE);
  display.PushKey('f');  // Fehlermeldungen...
  display.PushCheckpoint([&] { messages = display.Text(); });
  // The focus starts in the first row, so the text becomes message number 0.
  Type("Datei fehlt");
  display.PushKey(kbEnter);
  TEditorApp app(display, {});
  app.Run();
  EXPECT_NE(eval.find("Meldungen des 1. Programms auswerten"), std::string::npos) << eval;
  EXPECT_NE(messages.find("Fehlermeldungen bestimmen"), std::string::npos) << messages;
  EXPECT_EQ(Options().Eval, EvalPresets()[0].settings);
  EXPECT_EQ(ErrorMessages().At(0), "Datei fehlt");
}

TEST_F(EvalInProgram, ErrorCommandsFollowTheListAndCtrlF7StepsThroughIt) {
  dir.Write("a.c", Numbered(30));
  dir.Write("b.c", Numbered(30));
  TEditorApp app(display, {"a.c"});
  const std::string a = ExpandPath("a.c"), b = ExpandPath("b.c");
  // Run returns when no keys are left. This pass opens a.c and settles the command states while
  // the error list is still empty.
  app.Run();
  EXPECT_FALSE(TView::CommandEnabled(cmShowError));
  EXPECT_FALSE(TView::CommandEnabled(cmNextError));
  TErrorList list;
  // The fields are number, file, message, line and column.
  list.Insert({0, a, "eins", 3, 2});
  list.Insert({0, b, "zwei", 7, 4});
  // The second argument makes entry 0 current. With two entries there is then a next error but no
  // previous one.
  ErrorNavigator().Replace(std::move(list), 0);
  app.Run();  // an idle pass enables the commands
  EXPECT_TRUE(TView::CommandEnabled(cmShowError));
  EXPECT_TRUE(TView::CommandEnabled(cmNextError));
  EXPECT_FALSE(TView::CommandEnabled(cmPrevError));
  std::string second;
  display.PushKey(kbCtrlF7);
  display.PushCheckpoint([&] { second = display.Text(); });
  app.Run();
  ASSERT_NE(FrontView(), nullptr);
  EXPECT_EQ(FrontView()->FileName(), b);
  EXPECT_EQ(FrontView()->CurLine, 7);
  EXPECT_EQ(FrontView()->CurCol, 4);
  EXPECT_NE(second.find(" Fehler : zwei"), std::string::npos) << second;
  EXPECT_FALSE(TView::CommandEnabled(cmNextError));
  EXPECT_TRUE(TView::CommandEnabled(cmPrevError));
  display.PushKey(kbCtrlF6);
  app.Run();
  EXPECT_EQ(FrontView()->FileName(), a);
  EXPECT_EQ(FrontView()->CurLine, 3);
}

TEST_F(EvalInProgram, AnEvaluationShowsTheFirstErrorAndTheCount) {
  dir.Write("main.c", Numbered(10));
  Options().Eval = EvalPresets()[0].settings;
  TEditorApp app(display, {"main.c"});
  app.Run();
  std::string screen;
  EvaluateProgramOutput(Options().Eval,
                        {"main.c:3:11: error: 'y' undeclared", "main.c:4:2: error: expected ';'"},
                        1, false);
  display.PushCheckpoint([&] { screen = display.Text(); });
  app.Run();
  EXPECT_NE(screen.find(" Fehler : error: 'y' undeclared"), std::string::npos) << screen;
  EXPECT_NE(screen.find("2 Textstellen gefunden."), std::string::npos) << screen;
  EXPECT_EQ(FrontView()->CurLine, 3);
  // The tester sees this output as the first program's last one.
  ASSERT_TRUE(LastProgramOutput().present);
  EXPECT_EQ(LastProgramOutput().lines.size(), 2u);
}

TEST_F(EvalInProgram, TheMapLookupFromItsMenuEntry) {
  dir.Write("main.pas", Numbered(20));
  dir.Write("PROG.MAP",
            "Line numbers for MAIN(MAIN.PAS) segment MAIN\r\n\r\n"
            "    10 0000:0000    11 0000:0008\r\n"
            "    12 0000:0014    14 0000:0020\r\n");
  TEditorApp app(display, {});
  app.Run();
  EXPECT_FALSE(TView::CommandEnabled(cmFindRuntimeError));
  // The command depends on this option, and its state changes only when the program runs again.
  Options().MapFile = ExpandPath("PROG.MAP");
  app.Run();
  EXPECT_TRUE(TView::CommandEnabled(cmFindRuntimeError));
  std::string dialog, bad, shown;
  display.PushKey(kbAltS);
  display.PushKey('l');  // Laufzeitfehler suchen...
  display.PushCheckpoint([&] { dialog = display.Text(); });
  // Five digits do not fit the four-digit segment, so the address is refused and the dialog comes
  // back.
  Type("12345:0");
  display.PushKey(kbEnter);
  display.PushCheckpoint([&] { bad = display.Text(); });
  display.PushKey(kbEnter);  // the message box; the dialog again with the input kept
  // Clears the kept input, so that the new address does not mix with the refused one.
  display.PushKey(kbCtrlY);
  Type("0:10");
  display.PushKey(kbEnter);
  display.PushCheckpoint([&] { shown = display.Text(); });
  app.Run();
  EXPECT_NE(dialog.find("Laufzeitfehler suchen"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("0000:0000"), std::string::npos);
  EXPECT_NE(bad.find("Ung\x81ltige Adresse!"), std::string::npos) << bad;
  ASSERT_NE(FrontView(), nullptr);
  // The MAP file names MAIN.PAS in capitals; the lookup still has to find main.pas on a file
  // system that tells case apart.
  EXPECT_EQ(FrontView()->FileName(), ExpandPath("main.pas"));
  EXPECT_EQ(FrontView()->CurLine, 11);
  EXPECT_NE(shown.find(" Fehler "), std::string::npos) << shown;
  EXPECT_EQ(LastRuntimeAddress(), "0000:0010");
}

}  // namespace
}  // namespace quill
