// The dialogs of the macro system on the headless screen: the key query, "Makro
// wiederholen", "Makroliste" and "Makro bearbeiten".
#include "macros/macro_dialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "common/commands.h"
#include "common/key_name.h"
#include "engine_test_support.h"
#include "macros/macro_list_dialog.h"
#include "tests/support/headless_app.h"
#include "textui/cluster.h"
#include "textui/desktop.h"
#include "textui/help_file.h"
#include "textui/program.h"

namespace quill::testing {
namespace {

using TApp = THeadlessApp<TApplication>;

constexpr const char* kAssign = "Welcher Taste soll das Makro zugeordnet werden?";

std::string Padded(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

// Keys and checkpoints are queued first and take effect inside the modal call that follows, so
// what the checkpoint read from the screen can be compared only after RunKeyQuery has returned.
TEST(KeyQueryDialog, AnswersTheFirstKeyUpperCasedUnlessAskedNotTo) {
  TApp h;
  std::string title, prompt;
  uint16_t deskContext = 0;
  h.Checkpoint([&] {
    // The box starts at column 14: its 15-character title is centred at 14 + (51 - 15) / 2 = 32,
    // and the 47-character prompt begins two columns in, at 16.
    title = h.Text(32, 10, 15);
    prompt = h.Text(16, 12, 47);
    deskContext = TProgram::deskTop->helpCtx;
  });
  // High byte scan code, low byte character: 0x61 'a' comes back as 0x41 'A' with the scan code
  // 0x1E unchanged.
  h.Key(0x1E61);
  EXPECT_EQ(RunKeyQuery(kAssign, false).code, 0x1E41);
  EXPECT_EQ(title, " Tastenabfrage ");  // 51 columns wide, centred
  EXPECT_EQ(prompt, kAssign);
  EXPECT_EQ(deskContext, 422);
  EXPECT_EQ(TProgram::deskTop->helpCtx, 0);
  h.Key(0x1E61, kbLeftShift);
  const TQueriedKey k = RunKeyQuery("Taste?", true);
  EXPECT_EQ(k.code, 0x1E61);
  EXPECT_EQ(k.shift, kbLeftShift);
  // One queued key serves two calls: the first takes F4, the second finds nothing left and reports
  // kbEsc.
  h.Key(kbF4);
  EXPECT_EQ(RunKeyQuery("Taste?", false).code, kbF4);   // any key, also the macro keys
  EXPECT_EQ(RunKeyQuery("Taste?", false).code, kbEsc);  // closed without a key
}

TEST(RepeatDialog, CountAndWindowFlag) {
  TApp h;
  std::string label, count;
  h.Checkpoint([&] {
    label = h.Text(23, 10, 22);
    count = h.Text(48, 10, 4);
  });
  // The record works in both directions: the fields start from "3" and flags 1, and cmOK writes
  // the new values back. The second run therefore starts from "7" and 0.
  TRepeatData data{"3", 1};
  h.Key(0x0837);  // '7' replaces the selected count
  h.Key(kbTab);
  h.Key(kbSpace);  // "Fenster aktualisieren" off
  h.Key(kbEnter);
  EXPECT_EQ(RunRepeatDialog(data), cmOK);
  EXPECT_EQ(label, "Anzahl Wiederholungen:");
  EXPECT_EQ(count, "3   ");
  EXPECT_EQ(data.count, "7");
  EXPECT_EQ(data.flags, 0);
  h.Key(kbEsc);
  EXPECT_EQ(RunRepeatDialog(data), cmCancel);
  EXPECT_EQ(data.count, "7");
}

// The entries are in ascending key order, with second key 0 for a one-key macro and the original
// index as the last number. The application is a member, so it exists before a test builds its
// dialog and outlives it.
class MacroListDialogTest : public ::testing::Test {
 protected:
  // Alt-M A "Zweites", F7 "Eins" (runs in dialogs, the start-up macro), F8 without text.
  std::vector<TMacroListEntry> entries = {
      {kbAltM, 0x1E41, "Zweites", false, 0},
      {kbF7, 0, "Eins", true, 1},
      {kbF8, 0, "", false, 2},
  };
  // Rows of the list and the start-macro text as the screen shows them.
  std::string ListRow(int i) const { return h.Text(5, 5 + i, 40); }
  std::string StartText() const { return h.Text(4, 20, 40); }
  uint16_t Run(TMacroListDialog& d) { return TProgram::deskTop->ExecView(&d); }
  TApp h;
};

TEST_F(MacroListDialogTest, RowsShowKeysFlagAndDescription) {
  TMacroListDialog d(entries, 1);
  std::vector<std::string> rows;
  std::string start;
  h.Checkpoint([&] {
    for (int i = 0; i < 4; ++i) rows.push_back(ListRow(i));
    start = StartText();
  });
  EXPECT_EQ(Run(d), cmCancel);
  EXPECT_EQ(MacroListRow(entries[0]), " Alt-M A                 Zweites");
  // The literal is split because a hex escape takes every hex digit that follows: "\x0FF7" would
  // be read as one escape. The mark stands in the first column, which stays blank for a macro
  // without InDialogs.
  EXPECT_EQ(MacroListRow(entries[1]), Padded("\x0F"
                                             "F7 ",
                                             25) +
                                          "Eins");
  EXPECT_EQ(rows[0], Padded(MacroListRow(entries[0]), 40));
  EXPECT_EQ(rows[1], Padded(MacroListRow(entries[1]), 40));
  EXPECT_EQ(rows[2], Padded(" F8", 40));
  EXPECT_EQ(rows[3], std::string(40, ' '));
  EXPECT_EQ(start, Padded("  F7                     Eins", 40));
}

TEST_F(MacroListDialogTest, DeletingTheStartupMacroClearsTheStartText) {
  TMacroListDialog d(entries, 1);
  std::string start;
  // Both start as true, the opposite of what is expected, so a checkpoint that never ran would
  // fail the test.
  bool clearStart = true, deleteAfterAll = true;
  h.Key(kbDown);
  h.Key(kbAltL);  // deletes F7, the start-up macro
  h.Checkpoint([&] {
    start = StartText();
    clearStart = TView::CommandEnabled(cmMacroClearStart);
  });
  h.Key(kbAltL);
  h.Key(kbAltL);
  h.Checkpoint([&] { deleteAfterAll = TView::CommandEnabled(cmListDelete); });
  h.Key(kbAltK);
  EXPECT_EQ(Run(d), cmOK);
  EXPECT_EQ(start, "  Keines" + std::string(32, ' '));
  EXPECT_FALSE(clearStart) << "\"SM l\x94schen\" is off without a start-up macro";
  EXPECT_FALSE(deleteAfterAll) << "\"L\x94schen\" is off for an empty list";
  EXPECT_TRUE(d.Entries().empty());
  EXPECT_EQ(d.StartupMacro(), -1);
}

TEST_F(MacroListDialogTest, StartMacroIsChosenAndCleared) {
  TMacroListDialog d(entries, -1);
  std::string start;
  h.Key(kbDown);
  h.Key(kbDown);
  h.Key(kbAltS);
  h.Checkpoint([&] { start = StartText(); });
  h.Key(kbAltK);
  EXPECT_EQ(Run(d), cmOK);
  EXPECT_EQ(d.StartupMacro(), 2);
  EXPECT_EQ(start.substr(0, 6), "  F8  ");
  TMacroListDialog d2(entries, 1);
  // The queue ends after Alt-M, so this run ends with cmCancel; StartupMacro() still shows the
  // cleared value and StartupAtOpen() the 1 it was opened with. A caller has to look at the
  // returned command before taking over the result.
  h.Key(kbAltM);
  EXPECT_EQ(Run(d2), cmCancel);
  EXPECT_EQ(d2.StartupMacro(), -1);
  EXPECT_EQ(d2.StartupAtOpen(), 1);
}

TEST_F(MacroListDialogTest, EditingKeysFlagAndDescriptionMovesTheEntry) {
  TMacroListDialog d(entries, 1);
  std::string firstField, secondField;
  h.Key(kbDown);
  h.Key(kbDown);
  h.Key(kbAltB);  // "Makro bearbeiten" for F8
  h.Key(kbF9);    // the first key
  h.Key(kbTab);
  h.Key(0x1071);  // q, stored as Q
  h.Checkpoint([&] {
    firstField = h.Text(24, 8, 15);
    secondField = h.Text(41, 8, 15);
  });
  h.Key(kbBack);  // clears the second key again
  h.Key(kbTab);
  h.Key(kbSpace);
  h.Key(kbTab);
  for (TKeyCode k : {0x314E, 0x1265, 0x1675}) h.Key(k);  // "Neu"
  h.Key(kbEnter);
  h.Key(kbAltK);
  EXPECT_EQ(Run(d), cmOK);
  EXPECT_EQ(firstField, Padded(" F9", 15));
  EXPECT_EQ(secondField, Padded(" Q", 15));
  ASSERT_EQ(d.Entries().size(), 3u);
  const TMacroListEntry& e = d.Entries()[2];  // F9 sorts last
  EXPECT_EQ(e.FirstKey, kbF9);
  EXPECT_EQ(e.SecondKey, 0);
  EXPECT_TRUE(e.InDialogs);
  EXPECT_EQ(e.Description, "Neu");
  EXPECT_EQ(e.OriginalIndex, 2);
  EXPECT_EQ(d.Entries()[1].FirstKey, kbF7);
}

TEST(MacroEditDialog, KeysAndDescriptionsInUseAreRefused) {
  const std::vector<TMacroListEntry> entries = {
      {kbAltM, 0x1E41, "", false, 0},  // two macros without description are fine
      {kbF7, 0, "Eins", true, 1},
      {kbF8, 0, "", false, 2},
  };
  // Two-key macros claim their first key: Alt-M A rules out Alt-M alone. The description case tabs
  // past second key and flag, then types E, i, n, s. F6 is accepted although Alt-M A has no
  // description either, because empty ones do not count as equal.
  const struct {
    const char* what;
    std::vector<TKeyCode> keys;  // typed in "Makro bearbeiten" of F8
    const char* error;           // nullptr: accepted
  } cases[] = {
      {"the key of another macro", {kbF7}, "Tastenkombination bereits belegt."},
      {"the first key of two-key macros", {kbAltM}, "Tastenkombination bereits belegt."},
      {"the description of another macro",
       {kbTab, kbTab, kbTab, 0x1245, 0x1769, 0x316E, 0x1F73},
       "Dieselbe Beschreibung kann nicht zweimal vergeben werden."},
      {"no description, like another one", {kbF6}, nullptr},
  };
  for (const auto& c : cases) {
    TApp app;
    TMacroListDialog d(entries, -1);
    std::string box;
    app.Key(kbDown);
    app.Key(kbDown);
    app.Key(kbAltB);
    for (TKeyCode k : c.keys) app.Key(k);
    app.Key(kbEnter);
    // Looks for the first 20 characters only, so a message that the box wraps after them is still
    // found.
    app.Checkpoint([&] {
      for (int y = 0; y < 25; ++y)
        if (c.error && app.Row(y).find(std::string(c.error).substr(0, 20)) != std::string::npos)
          box = c.error;
    });
    // An accepted edit leaves no box open, and these keys would then go to the list dialog itself.
    if (c.error) {
      app.Key(kbEnter);  // closes the box; the edit dialog comes again
      app.Key(kbEsc);
    }
    app.Key(kbAltK);
    EXPECT_EQ(TProgram::deskTop->ExecView(&d), cmOK) << c.what;
    EXPECT_EQ(box, c.error ? c.error : "") << c.what;
    const TKeyCode want = c.error ? kbF8 : kbF6;
    EXPECT_NE(std::find_if(d.Entries().begin(), d.Entries().end(),
                           [&](const TMacroListEntry& e) { return e.FirstKey == want; }),
              d.Entries().end())
        << c.what;
  }
}

TEST(KeyField, KeysSetTheCodeAndBackspaceClearsOnlyTheSecond) {
  TApp h;
  // The test owns this dialog: ExecView only runs it, and GetData has to come before the delete.
  TDialog* d = MakeMacroEditDialog();
  TMacroEditData rec{kbAltM, 0x1E41, 0, {}};
  d->SetData(&rec);
  h.Key(kbBack);  // nothing in the first field
  h.Key(kbAltX);
  h.Key(kbTab);
  h.Key(kbCtrlF1);
  h.Key(kbEnter);
  EXPECT_EQ(TProgram::deskTop->ExecView(d), cmOK);
  d->GetData(&rec);
  delete d;
  EXPECT_EQ(rec.firstKey, kbAltX);
  EXPECT_EQ(rec.secondKey, kbCtrlF1);
}

TEST_F(MacroEngineTest, ListResultIsTakenOverAndEveryMacroStaysFindable) {
  Make(kbF2, Keys("two"))->SetDescription("Zwei");
  Make(kbF3, Keys("three"));
  Make(kbF5, Keys("five"));
  engine.SetStartupMacro(0);
  std::vector<TMacroListEntry> result = MacroListEntries(engine.List());
  result[0].FirstKey = kbF9;  // F2 becomes F9 and sorts last
  result[0].Description = "Neun";
  result.erase(result.begin() + 1);  // F3 goes
  // The entries go in unsorted, F9 before F5, and the engine must put them in key order. The 0
  // names the old F2 macro, first in the old list and in result alike; once F5 sorts ahead of F9
  // it is at index 1.
  engine.ApplyListEntries(result, 0);
  TMacroList& list = engine.List();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.MacroAt(0)->FirstKey, kbF5);
  EXPECT_EQ(list.MacroAt(1)->FirstKey, kbF9);
  EXPECT_EQ(list.MacroAt(1)->Description(), "Neun");
  EXPECT_EQ(engine.StartupMacro(), 1);  // still the old F2 macro
  // F9 now plays the steps recorded for F2, F5 plays its own, and F2 is free and adds nothing:
  // "two" + "five".
  Type({Key(kbF9), Key(kbF5), Key(kbF2)});
  Run();
  EXPECT_EQ(editor.text, "twofive");
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

// The dialog's own context and those of its controls and of every cluster item.
void CollectContexts(const TDialog& d, std::set<uint16_t>& out) {
  if (d.helpCtx != hcNoContext) out.insert(d.helpCtx);
  // Goes one level deep, to the direct subviews. A cluster is one view whose items have contexts
  // of their own, so those are read from itemHelpCtx. hcNoContext is left out, as the caller wants
  // a topic for each value collected.
  for (const TView* v : d.SubViews()) {
    if (v->helpCtx != hcNoContext) out.insert(v->helpCtx);
    if (const auto* c = dynamic_cast<const TCluster*>(v))
      for (uint16_t ctx : c->itemHelpCtx)
        if (ctx != hcNoContext) out.insert(ctx);
  }
}

TEST(MacroHelp, EveryDialogAndStatusOfTheMacrosHasATopic) {
  THelpFile file(std::string(QUILL_BINARY_DIR) + "/bin/QUILL.HLP");
  ASSERT_TRUE(file.Ok()) << file.ErrorText();
  TApp h;
  // 422 is the context the desktop has during a key query. The set folds duplicates, so a context
  // that a dialog carries too is checked once.
  std::set<uint16_t> contexts = {422,
                                 hcRecording,
                                 hcPlaying,
                                 hcPlaybackPaused,
                                 hcMacroTrace,
                                 hcSavingMacros,
                                 hcLoadingMacros,
                                 1114,
                                 1115,
                                 1116,
                                 1117,
                                 1118};
  std::unique_ptr<TDialog> edit(MakeMacroEditDialog());
  std::unique_ptr<TDialog> repeat(MakeRepeatDialog());
  TMacroListDialog list({}, -1);
  TKeyQuery query("Taste?", false);
  for (const TDialog* d :
       {edit.get(), repeat.get(), static_cast<TDialog*>(&list), static_cast<TDialog*>(&query)})
    CollectContexts(*d, contexts);
  // At most 12 of these come from the list above, so at least 13 must have been found in the
  // dialogs; without this, a collection that finds nothing would pass.
  EXPECT_GE(contexts.size(), 25u);
  for (uint16_t ctx : contexts) EXPECT_NE(file.GetTopic(ctx), nullptr) << "context " << ctx;
}

}  // namespace
}  // namespace quill::testing
