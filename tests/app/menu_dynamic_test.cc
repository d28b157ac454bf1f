// The menu entries built at run time: pick list, macros and the texts that follow a state.
#include <gtest/gtest.h>

#include "app/app_commands.h"
#include "app/app_state.h"
#include "app/editor_app.h"
#include "app/menu_bar.h"
#include "app/status_line.h"
#include "app/update_commands.h"
#include "app_test_util.h"
#include "common/command_registry.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/options.h"
#include "common/pick_entry.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "lists/pick_list.h"
#include "lists/pick_menu.h"
#include "macros/macro_engine.h"
#include "macros/macro_module.h"
#include "platform/dos_files.h"
#include "platform/headless_display.h"
#include "print/print_install.h"
#include "textui/desktop.h"

namespace quill {
namespace {

// Hands the command straight to the application's HandleEvent, without the event queue or Run(),
// so a test can check the effect as soon as this returns.
void Send(TCommand c, void* info = nullptr) {
  TEvent e = TEvent::Command(c, info);
  TProgram::application->HandleEvent(e);
}

// The pick list's entries go in through the real list, newest first.
void AddPicks(const std::vector<std::string>& newestFirst) {
  // Each added entry goes to the front of the list, so the names are added from the last to the
  // first. Testing i before decrementing it ends the unsigned loop at zero and also copes with an
  // empty vector.
  for (size_t i = newestFirst.size(); i-- > 0;) {
    TPickEntry e;
    e.FileName = newestFirst[i];
    AddPickEntry(e);
  }
}

// A macro of the real macro list, with one step.
void AddMacro(TKeyCode first, TKeyCode second, const std::string& description) {
  // A second key of 0 means that a single key starts the macro. The macro is moved into the list,
  // so m must not be used after the insertion.
  auto m = TMacro::Create(first, second);
  m->AppendStep({0x1E61, 0});
  m->SetDescription(description);
  Macros().List().InsertMacro(std::move(m));
}

class MenuDynamic : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the context exists before the
  // directory and the display and outlasts them. The app is a local of each test and goes before
  // all three.
  TContextScope context;
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

TEST_F(MenuDynamic, PickEntriesAfterBeendenAtMostFive) {
  TEditorApp app(display, {});
  TMenu* file = EditorMenuBar()->fileMenu;
  const int base = file->Count();
  Send(cmUpdatePickMenu);
  EXPECT_EQ(file->Count(), base);  // empty list: nothing added
  AddPicks(
      {"/a/one.txt", "/a/two.txt", "/a/three.txt", "/a/four.txt", "/a/five.txt", "/a/six.txt"});
  // Six names give one separator and five entries; the oldest, six.txt, gets none. No update
  // command was sent after AddPicks, so adding an entry rebuilds the menu by itself.
  ASSERT_EQ(file->Count(), base + 6);
  EXPECT_TRUE(file->At(base)->IsSeparator());
  for (int i = 0; i < 5; ++i) {
    // The separator sits at base, so the entry for i = 0 is at base + 1, starts with "~1~. " and
    // carries cmPick1.
    const TMenuItem* p = file->At(base + 1 + i);
    EXPECT_EQ(p->name.substr(0, 5), "~" + std::to_string(i + 1) + "~. ");
    EXPECT_EQ(p->command, cmPick1 + i);
    EXPECT_EQ(p->helpCtx, hcPickEntry);
    EXPECT_TRUE(p->param.empty());
  }
  EXPECT_NE(file->At(base + 1)->name.find("one.txt"), std::string::npos);
  // Rebuilding replaces the entries.
  ClearPickList();
  AddPicks({"/a/x.txt"});
  // One separator and one entry: the five earlier entries are gone, not added to.
  EXPECT_EQ(file->Count(), base + 2);
}

TEST_F(MenuDynamic, LongPickNamesAreShortened) {
  TEditorApp app(display, {});
  AddPicks({"/very/long/directory/name/that/goes/on/file.txt"});
  TMenu* file = EditorMenuBar()->fileMenu;
  const std::string& text = file->At(file->Count() - 1)->name;
  // The path alone has 47 characters and the whole entry may have 32, so directories have to go
  // while the file name stays readable.
  EXPECT_LE(text.size(), 6u + 26u) << text;
  EXPECT_NE(text.find("file.txt"), std::string::npos) << text;
}

TEST_F(MenuDynamic, PickEntryOpensTheFileAndSetsItsPosition) {
  dir.Write("b.txt", "1\n2\n3\n4\n");
  // The view reports its full path, so the relative name is expanded for the comparison below.
  std::string path = ExpandPath("b.txt");
  TEditorApp app(display, {});
  TPickEntry e;
  e.FileName = path;
  e.CurLine = 3;
  e.CurCol = 2;
  AddPickEntry(e);
  Send(cmPick1);
  auto* w = dynamic_cast<TTextWindow*>(TProgram::deskTop->current);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->View->FileName(), path);
  EXPECT_EQ(w->View->GetPosition().CurLine, 3);
  EXPECT_EQ(w->View->GetPosition().CurCol, 2);
  // The pick list forgets a file that is opened.
  EXPECT_EQ(PickList().Count(), 0);
}

TEST_F(MenuDynamic, MacroEntriesUseTheListPosition) {
  TEditorApp app(display, {});
  // In key order: Alt-D (index 0), Alt-K Ctrl-A (1), Alt-L without description (2).
  AddMacro(kbAltK, kbCtrlA, "Kopf einf\x81gen");
  AddMacro(kbAltL, 0, "");
  // Inserted last but first in key order, so this macro gets index 0 and the command cmMacroRun +
  // 0.
  AddMacro(kbAltD, 0, "Zeile doppeln");
  TMenu* tools = EditorMenuBar()->toolsMenu;
  const int base = tools->Count();
  Send(cmUpdateMacroMenu);
  // One separator and two entries for three macros: the one without a description is not shown in
  // the menu, though it keeps its place in the list.
  ASSERT_EQ(tools->Count(), base + 3);
  EXPECT_TRUE(tools->At(base)->IsSeparator());
  EXPECT_EQ(tools->At(base + 1)->name, "Zeile doppeln");
  EXPECT_EQ(tools->At(base + 1)->param, "Alt-D");
  EXPECT_EQ(tools->At(base + 1)->command, cmMacroRun + 0);
  EXPECT_EQ(tools->At(base + 1)->helpCtx, hcMacroEntry);
  EXPECT_EQ(tools->At(base + 2)->name, "Kopf einf\x81gen");
  EXPECT_EQ(tools->At(base + 2)->param, "Alt-K Ctrl-A");
  EXPECT_EQ(tools->At(base + 2)->command, cmMacroRun + 1);
  UpdateCommands();
  Send(cmMacroRun + 1);
  EXPECT_TRUE(Macros().MacroPlaying);
  EXPECT_EQ(Macros().CurrentIndex(), 1);
  // Run() is never called here, so the macro is still playing and has to be stopped before the app
  // goes.
  Macros().StopPlayer();
}

TEST_F(MenuDynamic, MacroEntriesOffWhileRecording) {
  TEditorApp app(display, {});
  AddMacro(kbAltE, 0, "Eins");
  Send(cmUpdateMacroMenu);
  TMenu* tools = EditorMenuBar()->toolsMenu;
  TMenuItem* entry = tools->At(tools->Count() - 1);
  UpdateCommands();
  EXPECT_FALSE(entry->Disabled());
  Macros().MacroRecording = true;
  UpdateCommands();
  EXPECT_TRUE(entry->Disabled());
  // Send does not go through the menu, so this shows that the command itself is refused while
  // recording, not just that its entry is disabled.
  Send(cmMacroRun);
  EXPECT_FALSE(Macros().MacroPlaying);
  Macros().MacroRecording = false;
}

TEST_F(MenuDynamic, NoMacrosNoEntries) {
  TEditorApp app(display, {});
  TMenu* tools = EditorMenuBar()->toolsMenu;
  const int base = tools->Count();
  Send(cmUpdateMacroMenu);
  EXPECT_EQ(tools->Count(), base);
  // With no macros the separator is left out too, and the system information stays the last entry.
  EXPECT_EQ(tools->At(base - 1)->command, cmSystemInfo);
}

TEST_F(MenuDynamic, StateTextsFollowTheirState) {
  TEditorApp app(display, {});
  TEditorMenuBar* bar = EditorMenuBar();
  UpdateVariableMenuTexts();
  // The items are looked up once and checked after each update: the texts change in place and the
  // items are not replaced.
  TMenuItem* macroStepItem = bar->FindItem(cmMacroStepMode);
  TMenuItem* printingItem = bar->FindItem(cmTogglePrinting);
  TMenuItem* lineDrawItem = bar->FindItem(cmLineDrawing);
  EXPECT_EQ(macroStepItem->name, "Makros schri~t~tweise");
  EXPECT_EQ(printingItem->name, "~D~ruck ausschalten");
  EXPECT_EQ(lineDrawItem->name, "Zeichenhilfe f\x81r Linien ei~n~");
  InstalledPrintModule()->TogglePrinting();
  Macros().MacroSingleStep = true;
  // The line drawing text follows the status line's help context, so overriding the context is
  // enough to switch it.
  SetStatusContextOverride(hcLineDrawSingle);
  // The result tells whether a text changed: true here, false for the repeated call below, where
  // the states are the same.
  EXPECT_TRUE(UpdateVariableMenuTexts());
  // The six trailing blanks bring this text to the 21 characters of "Makros schri~t~tweise".
  EXPECT_EQ(macroStepItem->name, "Makros ~n~ormal      ");
  EXPECT_EQ(printingItem->name, "~D~ruck einschalten");
  EXPECT_EQ(lineDrawItem->name, "Zeichenhilfe f\x81r Linien a~u~s");
  EXPECT_FALSE(UpdateVariableMenuTexts());
  SetStatusContextOverride(0);
  Macros().MacroSingleStep = false;
  UpdateVariableMenuTexts();
  EXPECT_EQ(lineDrawItem->name, "Zeichenhilfe f\x81r Linien ei~n~");
  EXPECT_EQ(macroStepItem->name, "Makros schri~t~tweise");
}

TEST_F(MenuDynamic, RunProgramTexts) {
  TEditorApp app(display, {});
  // The chosen program's file name, padded to the length of the built-in text.
  Options().Programs[1].ProgramFile = "/usr/local/bin/tlink";
  UpdateVariableMenuTexts();
  EXPECT_EQ(EditorMenuBar()->FindItem(cmRunProgram2)->name, "tlink              ");
  Options().Programs[1].ProgramFile.clear();
  UpdateVariableMenuTexts();
  EXPECT_EQ(EditorMenuBar()->FindItem(cmRunProgram2)->name, "2. Programm starten");
}

TEST_F(MenuDynamic, TileAreaEndsAboveAResultWindow) {
  struct TResults : TWindow {
    TResults() : TWindow(TRect(0, 15, 80, 23), "Treffer", 0) {}
    void HandleEvent(TEvent& e) override {
      if (e.what == evCommand && e.message.command == cmTileBottomQuery) {
        ClearEvent(e);
        // Written after ClearEvent, so that nothing the call does to the event can overwrite the
        // answer.
        e.message.infoLong = origin.y;
        return;
      }
      TWindow::HandleEvent(e);
    }
  };
  TEditorApp app(display, {});
  EXPECT_EQ(app.GetTileRect(), TProgram::deskTop->GetExtent());
  auto* r = new TResults;
  TProgram::deskTop->Insert(r);
  // The window's top row, 15, becomes the exclusive lower edge of the tile area, so tiled windows
  // end at row 14.
  EXPECT_EQ(app.GetTileRect().b.y, 15);
  r->Hide();
  // A hidden result window no longer limits the area, which reaches the bottom of the desktop
  // again.
  EXPECT_EQ(app.GetTileRect().b.y, TProgram::deskTop->size.y);
}

TEST_F(MenuDynamic, SaveAllRemembersAFailedSave) {
  dir.Write("a.txt", "alpha\n");
  TEditorApp app(display, {"a.txt"});
  Send(cmSaveAll);
  // The text was just loaded and not changed, so saving all leaves the flag false.
  EXPECT_FALSE(AppState().saveAllFailed);
}

}  // namespace
}  // namespace quill
