// The application's own commands through the running program.
#include <gtest/gtest.h>

#include <functional>

#include "accessories/calc_window.h"
#include "app/app_commands.h"
#include "app/editor_app.h"
#include "app/menu_bar.h"
#include "app/routing.h"
#include "app/update_commands.h"
#include "app_test_util.h"
#include "common/command_registry.h"
#include "common/commands.h"
#include "common/message_box.h"
#include "common/options.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "common/program_host.h"
#include "editor/closed_window.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "editor/text_windows.h"
#include "editor/window_icon.h"
#include "platform/dos_files.h"
#include "platform/headless_display.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/history_store.h"

namespace quill {
namespace {

// The clipboard is a TTextWindow too, so it is filtered out by its flag; size() then counts file
// windows alone. The order is that of SubViews(), with the window opened last at index 0: after
// three cmNew, Texts()[0] is NONAME02 and Texts()[2] is NONAME00. The cases rely on this when they
// pick a window by index.
std::vector<TTextWindow*> Texts() {
  std::vector<TTextWindow*> out;
  for (TView* v : TProgram::deskTop->SubViews())
    if (auto* w = dynamic_cast<TTextWindow*>(v); w && !w->IsClipboard) out.push_back(w);
  return out;
}

// Hands the command straight to the application, without Run(), so its effects can be checked on
// the next line. An application must already be constructed. The event is local, so an answer that
// a handler leaves in it is lost; cases that need the event build their own.
void Send(TCommand c) {
  TEvent e = TEvent::Command(c);
  TProgram::application->HandleEvent(e);
}

class RoutingCommands : public ::testing::Test {
 protected:
  void TearDown() override { Options().DefaultExt = savedExt; }
  void Type(const std::string& s) {
    // The step through uint8_t keeps characters above 0x7F positive: where char is signed, '\x94'
    // would otherwise be extended to a negative value and become a different key code.
    for (char c : s) display.PushKey(static_cast<TKeyCode>(static_cast<uint8_t>(c)));
  }
  // Each case installs the program (and its stand-ins for later subsystems) afresh.
  TContextScope context;
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
  // Read while the fixture is constructed, before a case can change the option, and written back
  // in TearDown().
  std::string savedExt = Options().DefaultExt;
};

TEST_F(RoutingCommands, NewNamesCountUpFromNoname00) {
  TEditorApp app(display, {});
  Send(cmNew);
  Send(cmNew);
  Send(cmNew);
  auto t = Texts();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[2]->View->FileName(), ExpandPath("NONAME00"));
  EXPECT_EQ(t[1]->View->FileName(), ExpandPath("NONAME01"));
  EXPECT_EQ(t[0]->View->FileName(), ExpandPath("NONAME02"));
}

TEST_F(RoutingCommands, NewTakesTheDefaultExtensionAndFillsGaps) {
  Options().DefaultExt = "PAS";
  TEditorApp app(display, {});
  Send(cmNew);
  Send(cmNew);
  EXPECT_EQ(Texts()[0]->View->FileName(), ExpandPath("NONAME01.PAS"));
  // Closing NONAME00.PAS frees its name again.
  Texts()[1]->Close();
  Send(cmNew);
  // The lowest free number is taken, not the next higher one: with only 01 open the new window
  // gets 00, not 02.
  EXPECT_EQ(Texts()[0]->View->FileName(), ExpandPath("NONAME00.PAS"));
}

TEST_F(RoutingCommands, WildcardExtensionAddsNothing) {
  Options().DefaultExt = "*";
  TEditorApp app(display, {});
  Send(cmNew);
  EXPECT_EQ(Texts()[0]->View->FileName(), ExpandPath("NONAME00"));
}

TEST_F(RoutingCommands, HundredNamesThenTheError) {
  std::string box;
  TEditorApp app(display, {});
  // These 99 windows take NONAME00 to NONAME98 and leave exactly one name. FreeNoNameFile() only
  // looks for a name and does not reserve it, so the next cmNew still gets NONAME99. After that
  // the function answers with an empty string.
  for (int i = 0; i < 99; ++i) Send(cmNew);
  EXPECT_EQ(FreeNoNameFile(), ExpandPath("NONAME99"));
  Send(cmNew);
  EXPECT_EQ(Texts()[0]->View->FileName(), ExpandPath("NONAME99"));
  EXPECT_EQ(FreeNoNameFile(), "");
  const size_t before = Texts().size();
  // The message box waits for input inside Send(), so the checkpoint and the Enter that closes the
  // box must be queued beforehand. The checkpoint runs while the box is still on the screen.
  display.PushCheckpoint([&] { box = display.Text(); });
  display.PushKey(kbEnter);
  Send(cmNew);
  EXPECT_EQ(Texts().size(), before);
  // The literal is split after \x94 because a hex escape takes in every hex digit that follows,
  // and the "ff" of "ffnet" would become part of it.
  EXPECT_NE(box.find("Zu viele NoName-Fenster ge\x94"
                     "ffnet!"),
            std::string::npos)
      << box;
}

TEST_F(RoutingCommands, ExitWithModifiedTextCancelKeepsRunning) {
  dir.Write("a.txt", "alpha\n");
  std::string question;
  bool reached = false;
  // All input is queued before the program exists and is read in this order by Run(). The "x" goes
  // into a.txt and makes it modified, which is what makes Alt-X ask. Run() returns when the queue
  // is used up, so the case can end although the exit is cancelled both times.
  Type("x");
  display.PushKey(kbAltX);
  display.PushCheckpoint([&] { question = display.Text(); });
  display.PushKey(kbEsc);  // cancels the close question
  display.PushCheckpoint([&] { reached = true; });
  display.PushKey(kbAltX);
  display.PushKey(kbEsc);
  TEditorApp app(display, {"a.txt"});
  app.Run();
  EXPECT_NE(question.find("a.txt wurde ver\x84ndert. Speichern?"), std::string::npos) << question;
  EXPECT_TRUE(reached);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_TRUE(Texts()[0]->View->Store->Modified);
}

TEST_F(RoutingCommands, ExitWhilePrintingAsksFirst) {
  // A stand-in for the print queue: it asks while a job prints.
  Events().exitQuery.Subscribe([] {
    // Only cmYes gives true and lets the program end; "no", or closing the box in another way,
    // gives false and keeps it running.
    return MessageBox("Der Drucker ist noch aktiv.\nTrotzdem beenden?",
                      mfConfirmation | mfYesButton | mfNoButton) == cmYes;
  });
  std::string box;
  display.PushKey(kbAltX);
  display.PushCheckpoint([&] { box = display.Text(); });
  display.PushKey('n');
  display.PushKey(0x1E61);  // left unread if the program had ended
  TEditorApp app(display, {});
  app.Run();
  EXPECT_NE(box.find("Der Drucker ist noch aktiv."), std::string::npos) << box;
  EXPECT_NE(box.find("Trotzdem beenden?"), std::string::npos);
  // The last key serves as a probe: it can only have been read if the program went on after the
  // "n". ExitWithoutQuestionsQuits uses the same probe the other way round and expects the key to
  // be left over.
  EXPECT_FALSE(display.InputPending());
}

TEST_F(RoutingCommands, ExitWithoutQuestionsQuits) {
  display.PushKey(kbAltX);
  display.PushKey(0x1E61);
  TEditorApp app(display, {});
  app.Run();
  EXPECT_TRUE(display.InputPending());
}

TEST_F(RoutingCommands, UndoCloseBringsTheWindowBack) {
  dir.Write("a.txt", "alpha\n");
  display.PushKey(kbAltF3);
  display.PushKey(kbAltF6);
  TEditorApp app(display, {"a.txt"});
  app.Run();
  auto t = Texts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0]->View->FileName(), ExpandPath("a.txt"));
  // The window returns under its old number, and bringing it back empties the store, so the
  // command for it is disabled again.
  EXPECT_EQ(t[0]->number, 1);
  EXPECT_FALSE(HasClosedWindow());
  EXPECT_FALSE(TView::CommandEnabled(cmUndoClose));
}

TEST_F(RoutingCommands, UndoCloseWithEmptyStoreReports) {
  std::string box;
  TEditorApp app(display, {});
  display.PushCheckpoint([&] { box = display.Text(); });
  display.PushKey(kbEnter);
  UndoClose();
  EXPECT_NE(box.find("Fenster kann nicht"), std::string::npos) << box;
}

TEST_F(RoutingCommands, ReinitDesktopClosesEverythingAndClearsHistories) {
  dir.Write("a.txt", "alpha\n");
  dir.Write("b.txt", "beta\n");
  bool pickCleared = false;
  Events().desktopCleared.Subscribe([&] { pickCleared = true; });
  std::string box;
  TEditorApp app(display, {"a.txt", "b.txt"});
  // The store and the history are filled first, as otherwise the checks that both are empty
  // afterwards would hold even if nothing had been cleared. b.txt was opened last and is therefore
  // at index 0.
  Texts()[0]->Close();  // the closed-window store holds b.txt
  ASSERT_TRUE(HasClosedWindow());
  HistoryAdd(101, "a.txt");
  display.PushCheckpoint([&] { box = display.Text(); });
  display.PushKey(kbEnter);  // "~J~a"
  ReinitDesktop();
  EXPECT_NE(box.find("Wollen Sie wirklich"), std::string::npos) << box;
  EXPECT_TRUE(Texts().empty());
  // The clipboard window is only hidden; the application keeps it, so it can still be asked for
  // its state.
  EXPECT_FALSE(app.Clipboard()->GetState(sfVisible));
  EXPECT_EQ(HistoryCount(101), 0);
  EXPECT_TRUE(pickCleared);
  EXPECT_FALSE(HasClosedWindow());
}

TEST_F(RoutingCommands, ReinitDesktopNoKeepsTheWindows) {
  dir.Write("a.txt", "alpha\n");
  TEditorApp app(display, {"a.txt"});
  display.PushKey(kbEsc);
  ReinitDesktop();
  EXPECT_EQ(Texts().size(), 1u);
}

TEST_F(RoutingCommands, ReinitDesktopKeepsAWindowWhoseQuestionIsCancelled) {
  dir.Write("a.txt", "alpha\n");
  dir.Write("b.txt", "beta\n");
  Type("x");  // b.txt modified
  // The command has to come after the "x" has been typed, so it is put in from a checkpoint, which
  // runs only when the queue gets there. a.txt is unmodified and closes without a question, so the
  // Esc meets the question about b.txt, and that window alone is left.
  display.PushCheckpoint([] { TProgram::application->PutEvent(TEvent::Command(cmReinitDesktop)); });
  display.PushKey(kbEnter);  // "~J~a" to re-initialising
  display.PushKey(kbEsc);    // cancels b.txt's question
  TEditorApp app(display, {"a.txt", "b.txt"});
  app.Run();
  auto t = Texts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0]->View->FileName(), ExpandPath("b.txt"));
}

TEST_F(RoutingCommands, KeyCodeChoosesEnabledEntriesOnly) {
  int calculators = 0, keyCodeWindows = 0;
  bool allowed = false;
  // Stand-ins for the accessories, which then stay out.
  ASSERT_TRUE(Context().BeginInstall("accessories"));
  Commands().Add({{.code = cmCalculator,
                   .handler = [&](TEvent&) { ++calculators; },
                   .enabled = [&](const TProgramFacts&) { return allowed; }},
                  {.code = cmKeyCodes, .handler = [&](TEvent&) { ++keyCodeWindows; }}});
  display.PushKey(kbAltF8);  // disabled by its rule
  display.PushKey(kbCtrlF8);
  display.PushCheckpoint([&] { allowed = true; });
  display.PushKey(kbAltD);  // the next idle pass enables it
  display.PushKey(kbEsc);
  display.PushKey(kbAltF8);
  TEditorApp app(display, {});
  app.Run();
  EXPECT_EQ(keyCodeWindows, 1);
  // Alt-F8 is pressed twice, but the first press comes while "allowed" is false, so one call is
  // counted, not two.
  EXPECT_EQ(calculators, 1);
}

TEST_F(RoutingCommands, KeyCodesWorkFromInsideATextWindow) {
  dir.Write("a.txt", "alpha\n");
  int keyCodeWindows = 0;
  ASSERT_TRUE(Context().BeginInstall("accessories"));  // a stand-in instead
  Commands().Add({.code = cmKeyCodes, .handler = [&](TEvent&) { ++keyCodeWindows; }});
  // The text window has the focus, so this key must get past its view to reach the application's
  // command.
  display.PushKey(kbCtrlF8);
  display.PushKey(kbAltF3);  // "~S~chliessen" closes the window
  TEditorApp app(display, {"a.txt"});
  app.Run();
  EXPECT_EQ(keyCodeWindows, 1);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(RoutingCommands, DisabledMenuEntryCannotBeChosen) {
  int calculators = 0;
  // A stand-in for the accessories, which then stay out.
  ASSERT_TRUE(Context().BeginInstall("accessories"));
  Commands().Add({.code = cmCalculator,
                  .handler = [&](TEvent&) { ++calculators; },
                  .enabled = [](const TProgramFacts&) { return false; }});
  display.PushKey(kbAltT);
  // Both ways of choosing the greyed entry are tried, Enter on it and its letter "r"; the two Esc
  // then leave the menu.
  display.PushKey(kbDown);  // "~R~echner", greyed
  display.PushKey(kbEnter);
  display.PushKey('r');
  display.PushKey(kbEsc);
  display.PushKey(kbEsc);
  TEditorApp app(display, {});
  app.Run();
  EXPECT_EQ(calculators, 0);
}

TEST_F(RoutingCommands, F3OpensTheFileDialog) {
  std::string screen;
  display.PushKey(kbF3);
  display.PushCheckpoint([&] { screen = display.Text(); });
  display.PushKey(kbEsc);
  TEditorApp app(display, {});
  app.Run();
  EXPECT_NE(screen.find("Datei \x94"
                        "ffnen"),
            std::string::npos)
      << screen;
}

TEST_F(RoutingCommands, MenuCommandsBecomeDesktopCommands) {
  // The window in front records the commands that reach the desktop.
  struct TRecorder : TWindow {
    TRecorder() : TWindow(TRect(0, 0, 30, 10), "R", 0) {}
    void HandleEvent(TEvent& e) override {
      // Noted before the base class sees the event, which may clear it.
      if (e.what == evCommand) seen.push_back(e.message.command);
      TWindow::HandleEvent(e);
    }
    std::vector<TCommand> seen;
  };
  TEditorApp app(display, {});
  auto* r = new TRecorder;
  TProgram::deskTop->Insert(r);
  // Commands go to the window in front, so the recorder has to be selected to receive them.
  r->Select();
  // Each pair is the menu's command and the one the views carry out. The recorder must see both,
  // in this order: cmSearchNext first reaches the desktop as it is, and when no view has taken it,
  // cmSearchAgain follows.
  const std::pair<TCommand, TCommand> cases[] = {
      {cmSearchDialog, cmFind},     {cmSearchNext, cmSearchAgain},
      {cmReplaceDialog, cmReplace}, {cmGotoLineDialog, 1071},
      {cmRestoreLine, 1029},        {cmFileInfo, 1110},
      {cmPrint, cmPrintInView},     {cmPrintBlock, cmPrintBlockInView},
  };
  for (auto [menu, view] : cases) {
    r->seen.clear();
    Send(menu);
    EXPECT_EQ(r->seen, (std::vector<TCommand>{menu, view})) << menu;
  }
  // A command that a view carries out under its own code goes to the desktop only once.
  r->seen.clear();
  Send(cmSave);
  EXPECT_EQ(r->seen, std::vector<TCommand>{cmSave});
  // A menu entry that no installed subsystem declares is withdrawn; the others are not.
  UpdateCommands();
  // A std::function, because a lambda held in an auto variable could not name itself to descend
  // into the submenus.
  std::function<void(const TMenu*)> walk = [&walk](const TMenu* menu) {
    if (!menu) return;
    for (int i = 0; i < menu->Count(); ++i) {
      const TMenuItem* item = menu->At(i);
      if (item->IsSubMenu()) {
        walk(item->subMenu.get());
      } else if (item->command >= 100 && !Commands().Has(item->command)) {
        // (Below 100: the windowing layer's own codes, which its views carry out.)
        EXPECT_TRUE(TView::CommandWithdrawn(item->command)) << item->command;
      }
    }
  };
  ASSERT_NE(EditorMenuBar(), nullptr);
  walk(EditorMenuBar()->menu);
  for (TCommand c : {cmCenterLine, cmJustifyLine}) EXPECT_FALSE(TView::CommandWithdrawn(c)) << c;
}

TEST_F(RoutingCommands, ColumnModeTogglesTheFlagAndTheEntryText) {
  dir.Write("a.txt", "alpha\n");
  TEditorApp app(display, {"a.txt"});
  auto* bar = EditorMenuBar();
  ASSERT_NE(bar, nullptr);
  // Sets the text for the current mode before the first check. The entry names the mode it would
  // switch to, so in line mode it offers columns. The item is changed in place, so the pointer
  // from FindItem() shows the new text after each command.
  UpdateVariableMenuTexts();
  TMenuItem* item = bar->FindItem(cmColumnMode);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->name, "Spalteno~r~ientiert markieren");
  Send(cmColumnMode);
  EXPECT_EQ(BlockMode(), TBlockMode::Columns);
  EXPECT_EQ(item->name, "Zeilen~o~rientiert markieren ");
  Send(cmColumnMode);
  EXPECT_EQ(BlockMode(), TBlockMode::Lines);
  EXPECT_EQ(item->name, "Spalteno~r~ientiert markieren");
}

TEST_F(RoutingCommands, CommandOfAMissingSubsystemIsWithdrawnAndDoesNothing) {
  TEditorApp app(display, {});
  UpdateCommands();
  EXPECT_FALSE(TView::CommandEnabled(cmScreenFont));
  TEvent e = TEvent::Command(cmScreenFont);
  app.HandleEvent(e);
  EXPECT_TRUE(Texts().empty());
  // Installed later, the command comes back.
  int fonts = 0;
  ASSERT_TRUE(Context().BeginInstall("screen"));  // a stand-in for the screen fonts
  // Adding the command does not enable it yet; the UpdateCommands() that follows lifts the
  // withdrawal.
  Commands().Add({.code = cmScreenFont, .handler = [&](TEvent&) { ++fonts; }});
  UpdateCommands();
  EXPECT_TRUE(TView::CommandEnabled(cmScreenFont));
  Send(cmScreenFont);
  EXPECT_EQ(fonts, 1);
}

TEST_F(RoutingCommands, AccessoryExistsOnceAndComesBackFromItsIcon) {
  auto count = [] {
    int n = 0;
    for (TView* v : TProgram::deskTop->SubViews()) n += dynamic_cast<TCalcWindow*>(v) != nullptr;
    return n;
  };
  TEditorApp app(display, {});
  Send(cmCalculator);
  ASSERT_EQ(count(), 1);
  auto* calc = dynamic_cast<TWindow*>(TProgram::deskTop->current);
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(calc->helpCtx, 415);
  calc->SetState(sfMinimized, true);
  // The new window takes the front, so that the last check proves that cmCalculator brings the
  // calculator forward again. Comparing pointers shows that it is the same window, not a new one.
  Send(cmNew);
  Send(cmCalculator);
  EXPECT_EQ(count(), 1);
  EXPECT_FALSE(calc->GetState(sfMinimized));
  EXPECT_EQ(TProgram::deskTop->current, calc);
}

}  // namespace
}  // namespace quill
