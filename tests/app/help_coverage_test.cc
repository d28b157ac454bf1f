// Every help context the program hands out - menu entries, dialogs and their controls, the
// windows and modes of the editor - has a topic of its own in the help file it ships.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app/options_dialogs.h"
#include "app_test_util.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "platform/headless_display.h"
#include "search/find_dialogs.h"
#include "textui/cluster.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/help_file.h"
#include "textui/menu_bar.h"
#include "textui/program.h"
#include "textui/status_line.h"

namespace quill {
namespace {

class HelpCoverage : public ::testing::Test {
 protected:
  void TearDown() override { ConfigFiles() = TConfigFiles(); }
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

void CollectMenu(const TMenu* menu, std::set<uint16_t>& out) {
  if (!menu) return;
  for (int i = 0; i < menu->Count(); ++i) {
    const TMenuItem* item = menu->At(i);
    if (item->helpCtx != hcNoContext) out.insert(item->helpCtx);
    CollectMenu(item->subMenu.get(), out);
  }
}

// The dialog's own context and those of its controls and of every cluster item.
void CollectDialog(const TDialog& d, std::set<uint16_t>& out) {
  if (d.helpCtx != hcNoContext) out.insert(d.helpCtx);
  for (const TView* v : d.SubViews()) {
    if (v->helpCtx != hcNoContext) out.insert(v->helpCtx);
    if (const auto* c = dynamic_cast<const TCluster*>(v))
      for (uint16_t ctx : c->itemHelpCtx)
        if (ctx != hcNoContext) out.insert(ctx);
  }
}

void ExpectTopics(const THelpFile& file, const std::set<uint16_t>& contexts, const char* where) {
  for (uint16_t ctx : contexts)
    EXPECT_NE(file.GetTopic(ctx), nullptr) << where << ": context " << ctx << " has no topic";
}

TEST_F(HelpCoverage, EveryMenuEntryHasATopic) {
  TEditorApp app(display, {});
  ASSERT_NE(app.HelpFile(), nullptr);
  ASSERT_NE(TProgram::menuBar, nullptr);
  std::set<uint16_t> contexts;
  CollectMenu(TProgram::menuBar->menu, contexts);
  ASSERT_GT(contexts.size(), 50u) << "the whole menu tree was walked";
  ExpectTopics(*app.HelpFile(), contexts, "menu");
  // The entries the program adds at run time (pick list, recorded macros).
  ExpectTopics(*app.HelpFile(), {hcPickEntry, hcMacroEntry}, "menu");
}

TEST_F(HelpCoverage, SearchDialogsAndTheirControlsHaveTopics) {
  TEditorApp app(display, {});
  ASSERT_NE(app.HelpFile(), nullptr);
  const TSearchProposal proposal{"wort", "ein wort", 5};
  using Maker = TDialog* (*)(const TSearchProposal&);
  const struct {
    const char* name;
    Maker make;
  } cases[] = {{"Suchen", MakeFindDialog},
               {"Ersetzen", MakeReplaceDialog},
               {"In allen Dateien suchen", MakeFindAllDialog}};
  for (const auto& c : cases) {
    std::unique_ptr<TDialog> d(c.make(proposal));
    ASSERT_NE(d, nullptr) << c.name;
    std::set<uint16_t> contexts;
    CollectDialog(*d, contexts);
    EXPECT_GE(contexts.size(), 4u) << c.name << ": dialog, input line and clusters";
    ExpectTopics(*app.HelpFile(), contexts, c.name);
  }
}

TEST_F(HelpCoverage, EditorOptionsDialogHasTopics) {
  TEditorApp app(display, {});
  ASSERT_NE(app.HelpFile(), nullptr);
  std::unique_ptr<TDialog> d(MakeEditorOptionsDialog());
  ASSERT_NE(d, nullptr);
  std::set<uint16_t> contexts;
  CollectDialog(*d, contexts);
  ExpectTopics(*app.HelpFile(), contexts, "Optionen f\x81r Editorfenster");
}

TEST_F(HelpCoverage, WindowsModesAndModalDialogsHaveTopics) {
  TEditorApp app(display, {});
  ASSERT_NE(app.HelpFile(), nullptr);
  ASSERT_NE(TProgram::deskTop, nullptr);
  ExpectTopics(*app.HelpFile(), std::set<uint16_t>{TProgram::deskTop->helpCtx}, "desktop");
  ExpectTopics(
      *app.HelpFile(),
      {hcTextView,           hcWindowIcon,     hcHelpWindow,   hcHelpOnHelpWindow, hcSpecialChar,
       hcLineDrawDouble,     hcLineDrawSingle, hcLineDrawChar, hcGotoLineDialog,   hcInitCounter,
       hcFileInfo,           hcSystemInfo,     hcColors,       hcOpenDialog,       hcSaveAsDialog,
       hcOpenWildcardDialog, hcYesButton,      hcNoButton,     hcOKButton,         hcTopicWindows,
       hcTopicCommandLine,   hcTopicMenus,     hcTopicIndex},
      "windows and dialogs");
}

// A topic nobody can reach is lost to the user: every topic is the index or the target of a
// reference in another topic.
TEST_F(HelpCoverage, EveryTopicIsReachableFromTheIndex) {
  TEditorApp app(display, {});
  const THelpFile* file = app.HelpFile();
  ASSERT_NE(file, nullptr);
  std::set<const THelpTopic*> seen;
  std::vector<const THelpTopic*> todo{file->GetTopic(hcTopicIndex)};
  ASSERT_NE(todo.front(), nullptr);
  while (!todo.empty()) {
    const THelpTopic* t = todo.back();
    todo.pop_back();
    if (!t || !seen.insert(t).second) continue;
    for (const auto& ref : t->refs) todo.push_back(file->GetTopic(ref.target));
  }
  for (uint16_t ctx : file->Contexts())
    EXPECT_TRUE(seen.count(file->GetTopic(ctx))) << "topic of context " << ctx << " unreachable";
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// Help in the running program (F1, or the dialog's Help button): the topic of the window or
// dialog in front appears, never the page for a missing topic.
TEST_F(HelpCoverage, HelpInTheRunningProgramShowsTheFocusedTopic) {
  struct TCase {
    const char* name;
    std::vector<TCommand> commands;  // sent one after the other before the keys
    std::vector<TKeyCode> keys;      // the last one asks for help
    const char* text;                // a line of the expected topic
  };
  const TCase cases[] = {
      {"empty desktop",
       {},
       {kbF1},
       "Die Oberfl\x84"
       "che ist der Hintergrund"},
      {"Suchen", {cmNew, cmFind}, {kbAltH}, "Geben Sie den zu suchenden Text ein"},
      {"Ersetzen: new text",
       {cmNew, cmReplace},
       {kbTab, kbAltH},
       "Geben Sie den Suchtext und den neuen"},
      {"Ersetzen: search text", {cmNew, cmReplace}, {kbAltH}, "Geben Sie den zu suchenden"},
      {"Zu Zeile gehen", {cmNew, cmGotoLineDialog}, {kbAltH}, "Nummer der Zeile"},
      {"Z\x84hlen", {cmNew, cmInitCounter}, {kbAltH}, "Anfangswert des Z\x84hlers"},
      // F1 works in every control of a dialog, as the status line offers it, also where the
      // control's status definition binds no key to it.
      {"Suchen: text by F1", {cmNew, cmFind}, {kbF1}, "Geben Sie den zu suchenden Text ein"},
      {"Suchen: check box by F1",
       {cmNew, cmFind},
       {kbTab, kbF1},
       "Mit der Leertaste schalten Sie das gew\x84hlte K\x84stchen"},
      {"Zu Zeile gehen by F1", {cmNew, cmGotoLineDialog}, {kbF1}, "Nummer der Zeile"},
      {"Optionen f\x81r Editorfenster: check box by F1",
       {cmEditorOptions},
       {kbF1},
       "Die K\x84stchen schalten die Eigenschaften"},
      {"Datei \x94"
       "ffnen: name by F1",
       {cmOpen},
       {kbF1},
       "Geben Sie einen Dateinamen oder eine Maske"},
      {"Datei \x94"
       "ffnen: file list by F1",
       {cmOpen},
       {kbTab, kbF1},
       "Geben Sie einen Dateinamen oder eine Maske"},
  };

  for (const TCase& c : cases) {
    TEditorApp app(display, {});
    ASSERT_NE(app.HelpFile(), nullptr);
    std::string before, shown;
    for (TCommand cmd : c.commands)
      display.PushCheckpoint([cmd] { TProgram::application->PutEvent(TEvent::Command(cmd)); });
    for (size_t i = 0; i + 1 < c.keys.size(); ++i) display.PushKey(c.keys[i]);
    display.PushCheckpoint([&] {
      before = display.Text();
      // The status line follows the focused control, as between two keys of a user.
      TProgram::statusLine->Update();
    });
    display.PushKey(c.keys.back());
    display.PushCheckpoint([&] { shown = display.Text(); });
    for (int i = 0; i < 4; ++i) display.PushKey(kbEsc);
    display.PushKey(kbAltX);
    app.Run();
    EXPECT_EQ(before.find(c.text), std::string::npos) << c.name;
    EXPECT_NE(shown.find(c.text), std::string::npos) << c.name << "\n" << shown;
    EXPECT_EQ(shown.find("Keine Hilfe verf\x81gbar"), std::string::npos) << c.name;
    ConfigFiles() = TConfigFiles();
  }
}

}  // namespace
}  // namespace quill
