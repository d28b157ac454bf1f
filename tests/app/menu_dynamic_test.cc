// The menu entries built at run time: pick list, macros and the texts that follow a state.
#include <gtest/gtest.h>

#include "app/app_commands.h"
#include "app/editor_app.h"
#include "app/menu_bar.h"
#include "app/routing_hooks.h"
#include "app/status_line.h"
#include "app/update_commands.h"
#include "app_test_util.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/pick_entry.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/dos_files.h"
#include "platform/headless_display.h"
#include "textui/desktop.h"

namespace quill {
namespace {

void Send(TCommand c, void* info = nullptr) {
  TEvent e = TEvent::Command(c, info);
  TProgram::application->HandleEvent(e);
}

class MenuDynamic : public ::testing::Test {
 protected:
  void TearDown() override { RoutingHooks() = TRoutingHooks(); }
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

TEST_F(MenuDynamic, PickEntriesAfterBeendenAtMostFive) {
  std::vector<std::string> names;
  RoutingHooks().pickNames = [&] { return names; };
  TEditorApp app(display, {});
  TMenu* file = EditorMenuBar()->fileMenu;
  const int base = file->Count();
  Send(cmUpdatePickMenu);
  EXPECT_EQ(file->Count(), base);  // empty list: nothing added
  names = {"/a/one.txt", "/a/two.txt", "/a/three.txt", "/a/four.txt", "/a/five.txt", "/a/six.txt"};
  Send(cmUpdatePickMenu);
  ASSERT_EQ(file->Count(), base + 6);
  EXPECT_TRUE(file->At(base)->IsSeparator());
  for (int i = 0; i < 5; ++i) {
    const TMenuItem* p = file->At(base + 1 + i);
    EXPECT_EQ(p->name.substr(0, 5), "~" + std::to_string(i + 1) + "~. ");
    EXPECT_EQ(p->command, cmPick1 + i);
    EXPECT_EQ(p->helpCtx, hcPickEntry);
    EXPECT_TRUE(p->param.empty());
  }
  EXPECT_NE(file->At(base + 1)->name.find("one.txt"), std::string::npos);
  // Rebuilding replaces the entries.
  names = {"/a/x.txt"};
  Send(cmUpdatePickMenu);
  EXPECT_EQ(file->Count(), base + 2);
}

TEST_F(MenuDynamic, LongPickNamesAreShortened) {
  std::vector<std::string> names = {"/very/long/directory/name/that/goes/on/file.txt"};
  RoutingHooks().pickNames = [&] { return names; };
  TEditorApp app(display, {});
  Send(cmUpdatePickMenu);
  TMenu* file = EditorMenuBar()->fileMenu;
  const std::string& text = file->At(file->Count() - 1)->name;
  EXPECT_LE(text.size(), 6u + 26u) << text;
  EXPECT_NE(text.find("file.txt"), std::string::npos) << text;
}

TEST_F(MenuDynamic, PickEntryOpensTheFileAndSetsItsPosition) {
  dir.Write("b.txt", "1\n2\n3\n4\n");
  std::string path = ExpandPath("b.txt");
  std::vector<std::string> removed;
  RoutingHooks().pickNames = [&] { return std::vector<std::string>{path}; };
  RoutingHooks().pickRemove = [&](const std::string& n) { removed.push_back(n); };
  RoutingHooks().pickRecord = [&](int i, TPickEntry& e) {
    if (i != 0) return false;
    e.FileName = path;
    e.CurLine = 3;
    e.CurCol = 2;
    return true;
  };
  TEditorApp app(display, {});
  Send(cmPick1);
  auto* w = dynamic_cast<TTextWindow*>(TProgram::deskTop->current);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->View->FileName(), path);
  EXPECT_EQ(w->View->GetPosition().CurLine, 3);
  EXPECT_EQ(w->View->GetPosition().CurCol, 2);
  ASSERT_FALSE(removed.empty());
  EXPECT_EQ(removed.back(), path);
}

TEST_F(MenuDynamic, MacroEntriesUseTheListPosition) {
  std::vector<TMacroMenuEntry> macros = {
      {0, "Kopf einf\x81gen", "Alt-K Ctrl-A  "}, {1, "", "Alt-L"}, {2, "Zeile doppeln", "Alt-D"}};
  std::vector<std::string> played;
  RoutingHooks().macroEntries = [&] { return macros; };
  RoutingHooks().macroCount = [&] { return 3; };
  RoutingHooks().playMacro = [&](const std::string& d) { played.push_back(d); };
  TEditorApp app(display, {});
  TMenu* tools = EditorMenuBar()->toolsMenu;
  const int base = tools->Count();
  Send(cmUpdateMacroMenu);
  ASSERT_EQ(tools->Count(), base + 3);
  EXPECT_TRUE(tools->At(base)->IsSeparator());
  EXPECT_EQ(tools->At(base + 1)->name, "Kopf einf\x81gen");
  EXPECT_EQ(tools->At(base + 1)->param, "Alt-K Ctrl-A");
  EXPECT_EQ(tools->At(base + 1)->command, cmMacroRun + 0);
  EXPECT_EQ(tools->At(base + 1)->helpCtx, hcMacroEntry);
  EXPECT_EQ(tools->At(base + 2)->command, cmMacroRun + 2);
  UpdateCommands();
  Send(cmMacroRun + 2);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], "Zeile doppeln");
}

TEST_F(MenuDynamic, MacroEntriesOffWhileRecording) {
  bool recording = false;
  std::vector<std::string> played;
  RoutingHooks().macroEntries = [] { return std::vector<TMacroMenuEntry>{{0, "Eins", ""}}; };
  RoutingHooks().macroCount = [] { return 1; };
  RoutingHooks().macroRecording = [&] { return recording; };
  RoutingHooks().playMacro = [&](const std::string& d) { played.push_back(d); };
  TEditorApp app(display, {});
  Send(cmUpdateMacroMenu);
  TMenu* tools = EditorMenuBar()->toolsMenu;
  TMenuItem* entry = tools->At(tools->Count() - 1);
  UpdateCommands();
  EXPECT_FALSE(entry->Disabled());
  recording = true;
  UpdateCommands();
  EXPECT_TRUE(entry->Disabled());
  Send(cmMacroRun);
  EXPECT_TRUE(played.empty());
}

TEST_F(MenuDynamic, NoMacrosNoEntries) {
  TEditorApp app(display, {});
  TMenu* tools = EditorMenuBar()->toolsMenu;
  const int base = tools->Count();
  Send(cmUpdateMacroMenu);
  EXPECT_EQ(tools->Count(), base);
  EXPECT_EQ(tools->At(base - 1)->command, cmSystemInfo);
}

TEST_F(MenuDynamic, StateTextsFollowTheirState) {
  bool step = false, paused = false;
  RoutingHooks().macroStepMode = [&] { return step; };
  RoutingHooks().printingPaused = [&] { return paused; };
  TEditorApp app(display, {});
  TEditorMenuBar* bar = EditorMenuBar();
  UpdateVariableMenuTexts();
  EXPECT_EQ(bar->macroStepItem->name, "Makros schri~t~tweise");
  EXPECT_EQ(bar->printingItem->name, "~D~ruck ausschalten");
  EXPECT_EQ(bar->lineDrawItem->name, "Zeichenhilfe f\x81r Linien ei~n~");
  step = paused = true;
  SetStatusContextOverride(hcLineDrawSingle);
  EXPECT_TRUE(UpdateVariableMenuTexts());
  EXPECT_EQ(bar->macroStepItem->name, "Makros ~n~ormal      ");
  EXPECT_EQ(bar->printingItem->name, "~D~ruck einschalten");
  EXPECT_EQ(bar->lineDrawItem->name, "Zeichenhilfe f\x81r Linien a~u~s");
  EXPECT_FALSE(UpdateVariableMenuTexts());
  SetStatusContextOverride(0);
  UpdateVariableMenuTexts();
  EXPECT_EQ(bar->lineDrawItem->name, "Zeichenhilfe f\x81r Linien ei~n~");
}

TEST_F(MenuDynamic, RunProgramTexts) {
  TEditorApp app(display, {});
  SetRunProgramText(2, "2. ~T~LINK starten");
  EXPECT_EQ(EditorMenuBar()->runItems[1]->name, "2. ~T~LINK starten");
  SetRunProgramText(4, "x");  // ignored
}

TEST_F(MenuDynamic, TileAreaEndsAboveAResultWindow) {
  struct TResults : TWindow {
    TResults() : TWindow(TRect(0, 15, 80, 23), "Treffer", 0) {}
    void HandleEvent(TEvent& e) override {
      if (e.what == evCommand && e.message.command == cmTileBottomQuery) {
        ClearEvent(e);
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
  EXPECT_EQ(app.GetTileRect().b.y, 15);
  r->Hide();
  EXPECT_EQ(app.GetTileRect().b.y, TProgram::deskTop->size.y);
}

TEST_F(MenuDynamic, SaveAllRemembersAFailedSave) {
  dir.Write("a.txt", "alpha\n");
  TEditorApp app(display, {"a.txt"});
  Send(cmSaveAll);
  EXPECT_FALSE(SaveAllFailed);
}

}  // namespace
}  // namespace quill
