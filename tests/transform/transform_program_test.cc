// The transformations in the whole program: menu commands and their enabling, the ANSI/ASCII
// dialog that the program runs, and help for every dialog and control.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "common/commands.h"
#include "common/program_context.h"
#include "editor/text_view.h"
#include "platform/headless_display.h"
#include "storage/text_store.h"
#include "tests/editor/program_test_fixture.h"
#include "textui/cluster.h"
#include "textui/dialog.h"
#include "textui/help_file.h"
#include "textui/program.h"
#include "textui/status_line.h"
#include "transform/transform_dialogs.h"

namespace quill {
namespace {

// Each test fills the headless display's queue with keys, commands and checkpoints first, then
// builds a TEditorApp on its files and lets Run() play the queue back in order. A checkpoint is a
// callback that runs at its place between the keys, so it can post a command or capture the state
// at that moment. After Run() the tests compare what was captured, or the text of
// TTextView::LastActive. The topic test is different: it builds the program without running it and
// looks the dialogs' help contexts up directly.
class TransformProgram : public testing::TProgramTest {
 protected:
  void SetUp() override {
    TProgramTest::SetUp();
    TEditorApp::helpFilePath = QUILL_BINARY_DIR "/bin/QUILL.HLP";
  }
  void TearDown() override {
    // A transforming test leaves its text marked as changed; the mark is cleared before the base
    // class tears down.
    if (TTextView::LastActive && TTextView::LastActive->Store)
      TTextView::LastActive->Store->Modified = false;
    // The configuration files are global state, so they are reset here or the next test would
    // start with this one's.
    ConfigFiles() = TConfigFiles();
    TProgramTest::TearDown();
    // The editor's host of this test's context goes with the context.
    SetStoreHost(nullptr);
  }
  // Tests queue commands before the program object exists, so TProgram::application may only be
  // read when the checkpoint runs. The command is captured by value because this call has returned
  // by then.
  void Command(TCommand c) {
    display.PushCheckpoint([c] { TProgram::application->PutEvent(TEvent::Command(c)); });
  }
  // The step through uint8_t keeps bytes from 0x80 up from being sign-extended into a different
  // key code.
  void Type(const std::string& s) {
    for (char c : s) display.PushKey(static_cast<TKeyCode>(static_cast<uint8_t>(c)));
  }
  // Binary mode keeps "\r\n" and the code page bytes as given. The temporary stream closes at the
  // end of the statement, so the file is complete before the program opens it.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  TContextScope context;
};

TEST_F(TransformProgram, EntriesFollowTheBlock) {
  Write("a.txt", "beta\r\nalpha");
  const std::vector<TCommand> cmds = {cmSortBlock, cmUpperBlock, cmCenterBlock, cmFormatText,
                                      cmEncrypt,   cmCenterLine, cmAnsiAscii};
  std::vector<bool> text, block;
  // The checkpoint writes through a reference during Run(), so the vector passed in must outlive
  // the run. An entry counts as available only if it is both enabled and not withdrawn.
  auto snapshot = [&](std::vector<bool>& out) {
    display.PushCheckpoint([&out, cmds] {
      out.clear();
      for (TCommand c : cmds)
        out.push_back(TView::CommandEnabled(c) && !TView::CommandWithdrawn(c));
    });
  };
  snapshot(text);
  display.PushKey(kbCtrlK);
  display.PushKey('l');
  snapshot(block);
  TEditorApp app(display, {"a.txt"});
  app.Run();
  // Same order as cmds: without a block, the first three, which work on a block, are off.
  EXPECT_EQ(text, (std::vector<bool>{false, false, false, true, true, true, true}));
  EXPECT_EQ(block, (std::vector<bool>{true, true, true, true, true, true, true}));
}

// The menu's ANSI/ASCII entry: the program asks for the direction, the text view converts.
TEST_F(TransformProgram, AnsiAsciiFromTheMenu) {
  Write("a.txt", "\x84\x94\x81 \xE1");
  std::string shown;
  Command(cmAnsiAscii);
  display.PushKey(kbDown);  // "ASCII -> ANSI"
  // Captured before Enter, while the dialog is still on the screen.
  display.PushCheckpoint([&] { shown = display.Text(); });
  display.PushKey(kbEnter);
  TEditorApp app(display, {"a.txt"});
  app.Run();
  EXPECT_NE(shown.find("Konvertierrichtung"), std::string::npos) << shown;
  // The literal is split because "c" is a hex digit and would otherwise be read as part of the
  // \x81 escape.
  EXPECT_NE(shown.find("r\x81"
                       "ckg\x84ngig gemacht werden."),
            std::string::npos)
      << shown;
  ASSERT_NE(TTextView::LastActive, nullptr);
  EXPECT_EQ(TTextView::LastActive->Line(1), "\xE4\xF6\xFC \xDF");
  EXPECT_TRUE(TTextView::LastActive->Store->Modified);
}

// The menu's centre entry goes to the text view in front under the view's own code.
TEST_F(TransformProgram, CentreLineFromTheMenu) {
  Write("a.txt", "mitte");
  Command(cmCenterLine);
  Type("1");
  display.PushKey(kbTab);
  Type("15");
  display.PushKey(kbEnter);
  TEditorApp app(display, {"a.txt"});
  app.Run();
  ASSERT_NE(TTextView::LastActive, nullptr);
  // W = 15 and h = 5, so (15 - 5) / 2 = 5 blanks go in front.
  EXPECT_EQ(TTextView::LastActive->Line(1), "     mitte");
}

// Goes one level deep: the dialog, its direct subviews and the single items of a cluster. The set
// merges contexts that several controls share.
void CollectDialog(const TDialog& d, std::set<uint16_t>& out) {
  if (d.helpCtx != hcNoContext) out.insert(d.helpCtx);
  for (const TView* v : d.SubViews()) {
    if (v->helpCtx != hcNoContext) out.insert(v->helpCtx);
    if (const auto* c = dynamic_cast<const TCluster*>(v))
      for (uint16_t ctx : c->itemHelpCtx)
        if (ctx != hcNoContext) out.insert(ctx);
  }
}

TEST_F(TransformProgram, EveryDialogAndControlHasATopic) {
  TEditorApp app(display, {});
  ASSERT_NE(app.HelpFile(), nullptr);
  const TColumnRange columns{1, 75};
  // Declared after app, so the dialogs are destroyed before it.
  std::unique_ptr<TDialog> dialogs[] = {
      std::unique_ptr<TDialog>(MakeColumnsDialog(TColumnsDialog::CentreLine, columns)),
      std::unique_ptr<TDialog>(MakeColumnsDialog(TColumnsDialog::JustifyLine, columns)),
      std::unique_ptr<TDialog>(MakeColumnsDialog(TColumnsDialog::CentreBlock, columns)),
      std::unique_ptr<TDialog>(MakeFormatTextDialog(true, 75)),
      std::unique_ptr<TDialog>(MakeJustifyTextDialog(true, columns)),
      std::unique_ptr<TDialog>(MakeSortDialog()),
      std::unique_ptr<TDialog>(MakeAnsiAsciiDialog()),
      std::unique_ptr<TDialog>(MakeCipherDialog(true)),
      std::unique_ptr<TDialog>(MakeCipherDialog(false)),
  };
  for (const auto& d : dialogs) {
    std::set<uint16_t> contexts;
    CollectDialog(*d, contexts);
    // Without a minimum, a dialog whose controls carry no contexts would pass the loop below with
    // nothing checked.
    EXPECT_GE(contexts.size(), 4u);
    for (uint16_t ctx : contexts)
      EXPECT_NE(app.HelpFile()->GetTopic(ctx), nullptr) << "context " << ctx;
  }
}

// F1 in a dialog, and the Help button: the topic of the focused control or of the dialog.
TEST_F(TransformProgram, HelpInTheDialogs) {
  // Deciphering needs one key more: "alpha" is no enciphered text, so a message comes first, and
  // Enter answers it before Alt+H reaches the dialog.
  const struct {
    const char* name;
    TCommand command;
    std::vector<TKeyCode> keys;  // the last one asks for help
    const char* text;
  } cases[] = {
      {"Chiffrieren", cmEncrypt, {kbAltH}, "Das ist keine sichere Verschl\x81sselung!"},
      {"Chiffrieren: key by F1", cmEncrypt, {kbF1}, "Das ist keine sichere Verschl\x81sselung!"},
      {"Dechiffrieren", cmDecrypt, {kbEnter, kbAltH}, "keine sichere Verschl\x81sselung"},
      {"Text formatieren: length by F1", cmFormatText, {kbTab, kbF1}, "Anfangs- und Endspalte"},
      {"Text formatieren: range by F1", cmFormatText, {kbF1}, "nur die Zeilen des markierten"},
      {"Block sortieren", cmSortBlock, {kbAltH}, "Nach Zahlen sortieren"},
      {"Linie zentrieren", cmCenterLine, {kbAltH}, "Anfangsspalte   erste Spalte"},
  };
  for (const auto& c : cases) {
    Write("a.txt", "alpha");
    std::string shown;
    // Ctrl+K L marks a block, without which cmSortBlock would be disabled.
    display.PushKey(kbCtrlK);
    display.PushKey('l');
    Command(c.command);
    for (TKeyCode k : c.keys) display.PushKey(k);
    display.PushCheckpoint([&] { shown = display.Text(); });
    // The Escapes close the help window and the dialog beneath it, so that the run can end.
    for (int i = 0; i < 4; ++i) display.PushKey(kbEsc);
    TEditorApp app(display, {"a.txt"});
    app.Run();
    EXPECT_NE(shown.find(c.text), std::string::npos) << c.name << "\n" << shown;
    EXPECT_EQ(shown.find("Keine Hilfe verf\x81gbar"), std::string::npos) << c.name;
    // TearDown runs only after the last case, so each pass resets the configuration itself.
    ConfigFiles() = TConfigFiles();
  }
}

}  // namespace
}  // namespace quill
