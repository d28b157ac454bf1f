// The evaluation dialog, its sub-dialogs, the preset choice and the tester, driven through the
// real event loop: keys in, settings and screen out.
#include "devtools/eval_dialogs.h"

#include <gtest/gtest.h>

#include "common/help_contexts.h"
#include "devtools/eval_engine.h"
#include "devtools/eval_presets.h"
#include "devtools/eval_tester.h"
#include "tests/support/headless_app.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/desktop.h"
#include "textui/input_line.h"

namespace quill {
namespace {

using testing::THeadlessApp;

void Type(THeadlessApp<>& h, std::string_view text) {
  for (char c : text) h.Key(static_cast<TKeyCode>(static_cast<uint8_t>(c)));
}

// Joins the 25 rows with a line feed after each, so a row takes 81 characters of the result: 80
// cells and the line feed. The layout test relies on this to cut out single rows.
std::string Screen(THeadlessApp<>& h) {
  std::string s;
  for (int y = 0; y < 25; ++y) s += h.Row(y) + "\n";
  return s;
}

// The paths and texts differ from one another, so a control that is shown or read back under the
// wrong field makes the comparison fail. 0x3F sets the six lowest item bits.
TEvaluationSettings Sample() {
  TEvaluationSettings s;
  s.Mode = 1;
  s.NoErrorExitCodes = "0;255";
  s.NoErrorText = "T A =0 Fehler";
  s.Items = 0x3F;
  s.StartPointPath = "B D";
  s.FileNamePath = "A";
  s.LineNumberPath = "S'(' R";
  s.ColumnSource = 1;
  s.ColumnPath = "D S'^'";
  s.NumberSource = 1;
  s.NumberPath = "S'Fehler' W";
  s.MessagePath = "S':' R R";
  s.FurtherErrorId = "D A =MAIN";
  return s;
}

TEST(EvalDialog, LayoutAndContexts) {
  THeadlessApp<> h;
  std::string screen;
  h.Checkpoint([&] { screen = Screen(h); });
  TEvaluationSettings s = Sample();
  // No key is queued that would close the dialog; it ends without OK when the queue runs out,
  // after the checkpoint has copied the screen.
  EXPECT_FALSE(RunEvalOptionsDialog(s, {}));
  // 74 x 21, centred in the desktop below the menu bar.
  const auto row = [&](int y) { return screen.substr(static_cast<size_t>(y) * 81 + 3, 74); };
  // Row 2 begins at 2 * 81 + 3 = 165 in the copied screen, where 3 is the margin left of a
  // 74-column dialog on 80 columns.
  EXPECT_NE(row(2).find(" Meldungen des 1. Programms auswerten "), std::string::npos);
  EXPECT_NE(row(4).find("Erkennung der Fehlersituation"), std::string::npos) << row(4);
  EXPECT_NE(row(4).find("Auszuwertende Infos"), std::string::npos);
  EXPECT_NE(row(5).find("( ) Aus DOS-Fehlercode"), std::string::npos) << row(5);
  // In code page 437 character 7 is the bullet that marks the chosen radio button, here the one
  // for Mode 1.
  EXPECT_NE(row(6).find("(\x07) Aus Textausgabe"), std::string::npos) << row(6);
  EXPECT_NE(row(10).find("[X] Mehrere Fehler erkennen"), std::string::npos) << row(10);
  EXPECT_NE(row(9).find("Fehlercodes f\x81r \xAEKein Fehler\xAF"), std::string::npos) << row(9);
  EXPECT_NE(row(10).find("0;255"), std::string::npos);
  EXPECT_NE(row(12).find("T A =0 Fehler"), std::string::npos) << row(12);
  EXPECT_NE(row(14).find("Suchwege:"), std::string::npos);
  for (const char* b : {"Startpunkt...", "Dateiname...", "Zeile..."})
    EXPECT_NE(row(15).find(b), std::string::npos) << b;
  for (const char* b : {"Spalte...", "Nummer...", "Meldung..."})
    EXPECT_NE(row(17).find(b), std::string::npos) << b;
  EXPECT_NE(row(19).find("Kennung f\x81r weitere Fehler:"), std::string::npos) << row(19);
  EXPECT_NE(row(19).find("D A =MAIN"), std::string::npos);
  for (const char* b : {"Vorlage...", "Ausprobieren...", "OK", "Abbruch", "Hilfe"})
    EXPECT_NE(row(20).find(b), std::string::npos) << b;

  // Every control carries a help context.
  TEvalDialog d(Sample(), {});
  for (TView* v : d.Controls()) {
    if (dynamic_cast<TInputLine*>(v) || dynamic_cast<TCluster*>(v)) {
      EXPECT_NE(v->helpCtx, hcNoContext);
    }
    // Buttons with a command below 930 are exempt from the check.
    if (auto* b = dynamic_cast<TButton*>(v); b && b->command >= 930) {
      EXPECT_NE(b->helpCtx, hcNoContext) << b->title;
    }
  }
}

TEST(EvalDialog, ShowAndSettingsRoundTrip) {
  THeadlessApp<> h;
  TEvalDialog d(Sample(), {});
  EXPECT_EQ(d.Settings(), Sample());
  // The paths and texts stay empty here, so Show must also clear the controls that the sample
  // filled.
  TEvaluationSettings other;
  other.Mode = 0;
  other.Items = 5;
  d.Show(other);
  EXPECT_EQ(d.Settings(), other);
}

// Sub-dialog edits gather in the main dialog and reach s only with its OK. The keys are queued in
// advance, so their order must follow the focus exactly.
TEST(EvalDialog, OkTakesTheSubDialogsEditsAndTheControls) {
  THeadlessApp<> h;
  TEvaluationSettings s;
  h.Key(kbAltP);  // Startpunkt...
  Type(h, "B D");
  h.Key(kbEnter);
  // The same key does two things: in the main dialog it opens the column sub-dialog, and inside
  // that it moves to the path line. The Down between them changes the source from 0 to 1.
  h.Key(kbAltS);  // Spalte...: the source, then the path
  h.Key(kbDown);
  h.Key(kbAltS);
  Type(h, "D S'^'");
  h.Key(kbEnter);
  h.Key(kbAltN);  // Nummer...
  h.Key(kbDown);
  h.Key(kbAltS);
  Type(h, "S'#' R");
  h.Key(kbEnter);
  h.Key(kbAltM);  // Meldung...
  Type(h, "S':'");
  h.Key(kbEnter);
  h.Key(kbAltT);  // Dateiname...
  Type(h, "A");
  h.Key(kbEnter);
  h.Key(kbAltL);  // Zeile...
  Type(h, "S'('R");
  h.Key(kbEnter);
  // This field and the exit codes lie in the main dialog itself, so no Enter follows the first
  // text; the Enter after the second one is the main OK.
  h.Key(kbAltU);  // the further-error identification
  Type(h, "D=x");
  h.Key(kbAltF);
  Type(h, "0");
  h.Key(kbEnter);
  EXPECT_TRUE(RunEvalOptionsDialog(s, {}));
  EXPECT_EQ(s.StartPointPath, "B D");
  EXPECT_EQ(s.ColumnSource, 1);
  EXPECT_EQ(s.ColumnPath, "D S'^'");
  EXPECT_EQ(s.NumberSource, 1);
  EXPECT_EQ(s.NumberPath, "S'#' R");
  EXPECT_EQ(s.MessagePath, "S':'");
  EXPECT_EQ(s.FileNamePath, "A");
  EXPECT_EQ(s.LineNumberPath, "S'('R");
  EXPECT_EQ(s.FurtherErrorId, "D=x");
  EXPECT_EQ(s.NoErrorExitCodes, "0");
}

TEST(EvalDialog, CancelDiscardsTheSubDialogsEdits) {
  THeadlessApp<> h;
  TEvaluationSettings s = Sample();
  // Enter confirms the sub-dialog, but Esc then leaves the main dialog, so the accepted path must
  // still be dropped.
  h.Key(kbAltP);
  Type(h, "X");
  h.Key(kbEnter);
  h.Key(kbEsc);
  EXPECT_FALSE(RunEvalOptionsDialog(s, {}));
  EXPECT_EQ(s, Sample());
}

TEST(EvalDialog, CancelInASubDialogKeepsThePath) {
  THeadlessApp<> h;
  TEvaluationSettings s = Sample();
  // The reverse case: Esc closes only the sub-dialog, and the OK that follows must write back the
  // old path.
  h.Key(kbAltP);
  Type(h, "X");
  h.Key(kbEsc);
  h.Key(kbEnter);
  EXPECT_TRUE(RunEvalOptionsDialog(s, {}));
  EXPECT_EQ(s.StartPointPath, "B D");
}

TEST(EvalDialog, APresetFillsTheDialog) {
  THeadlessApp<> h;
  std::string chooser;
  TEvaluationSettings s = Sample();
  h.Key(kbAltV);
  h.Checkpoint([&] { chooser = Screen(h); });
  // One Down moves from the first preset to the second, index 1. The first Enter chooses it, the
  // second confirms the dialog, and the whole sample must be replaced, not just its paths.
  h.Key(kbDown);  // the second preset
  h.Key(kbEnter);
  h.Key(kbEnter);
  EXPECT_TRUE(RunEvalOptionsDialog(s, {}));
  EXPECT_NE(chooser.find("Vorlage f\x81r die Auswertung"), std::string::npos);
  EXPECT_NE(chooser.find("gcc/g++"), std::string::npos);
  EXPECT_NE(chooser.find("Python (alle Aufrufe)"), std::string::npos);
  EXPECT_EQ(s, EvalPresets()[1].settings);
}

// Only the second and fifth lines are errors; the function heading and the source excerpt must be
// passed over. The test hands out a pointer to this list, which lives as long as the program.
const std::vector<std::string> kGccOutput = {
    "main.c: In function 'main':", "main.c:3:11: error: 'y' undeclared", "    3 |   int x = y;",
    "      |           ^", "main.c:4:20: error: expected ';' before 'return'"};

TEST(EvalTester, ListsTheErrorsThePathsFind) {
  THeadlessApp<> h;
  TEvalSamples samples;
  samples.programOutput = [] { return &kGccOutput; };
  samples.exitWord = [] { return uint16_t{1}; };
  // Stays at its defaults throughout. The tester can find errors only if it works with the preset
  // just loaded into the dialog, which has not been confirmed.
  TEvaluationSettings s;
  std::string tester, afterRun;
  h.Key(kbAltV);
  h.Key(kbEnter);  // gcc/g++
  h.Key(kbAltA);
  h.Checkpoint([&] { tester = Screen(h); });
  // The loaded preset judges by exit code. The sample code 1 counted as a failure; after 0 is
  // entered, the same lines must count as error-free.
  h.Key(kbAltB);  // exit code 0: error-free
  Type(h, "0");
  h.Key(kbEnter);
  h.Checkpoint([&] { afterRun = Screen(h); });
  // The first Esc closes the tester, the second the evaluation dialog, which therefore returns
  // false.
  h.Key(kbEsc);
  h.Key(kbEsc);
  EXPECT_FALSE(RunEvalOptionsDialog(s, samples));
  EXPECT_NE(tester.find("Suchwege ausprobieren"), std::string::npos) << tester;
  EXPECT_NE(tester.find("1. main.c(3,11): error: 'y' undeclared"), std::string::npos) << tester;
  EXPECT_NE(tester.find("2. main.c(4,20): error: expected ';' before 'return'"), std::string::npos);
  EXPECT_NE(tester.find("2 Textstellen gefunden."), std::string::npos);
  EXPECT_NE(afterRun.find("Programm fehlerfrei beendet."), std::string::npos) << afterRun;
}

TEST(EvalTester, ReportsMessagesAndTheOutcome) {
  TEvaluationSettings s;
  s.Mode = 0;
  s.Items = eiFile;
  // M1 sets a mark and G1 jumps back to it, so the path never ends by itself. The step bound stops
  // it before any error is found, and the report lists that message as its only entry.
  s.StartPointPath = "B M1 G1";
  const TEvalTestReport loop = RunEvalTest(s, {"x"}, 1, "/w");
  EXPECT_EQ(loop.summary, "Auswertung abgebrochen; 0 Textstellen gefunden.");
  ASSERT_EQ(loop.entries.size(), 1u);
  EXPECT_EQ(loop.entries[0].rfind("\xAF Suchweg nach 100000 Schritten", 0), 0u) << loop.entries[0];
  // An empty start path leaves the cursor at the beginning of the output, where the file name runs
  // up to the colon. One hit also checks the singular form of the summary.
  s.StartPointPath = "";
  const TEvalTestReport one = RunEvalTest(s, {"/w/a.c:1"}, 1, "/w");
  EXPECT_EQ(one.summary, "1 Textstelle gefunden.");
  // Mode 2 turns the evaluation off, so even exit code 1 yields only this notice.
  s.Mode = 2;
  EXPECT_EQ(RunEvalTest(s, {}, 1, "/w").summary, "Keine Fehlerauswertung eingestellt.");
}

TEST(EvalTester, SourcesWithoutLinesSayWhy) {
  THeadlessApp<> h;
  std::vector<std::string> lines;
  // There is no output callback, nothing in the clipboard and no text window, so each of the three
  // sources must refuse.
  EXPECT_FALSE(EvalSampleLines(TEvalSampleSource::ProgramOutput, {}, lines));
  EXPECT_FALSE(EvalSampleLines(TEvalSampleSource::Clipboard, {}, lines));
  EXPECT_FALSE(EvalSampleLines(TEvalSampleSource::ActiveWindow, {}, lines));
  std::string screen;
  // Queued here but run inside the tester dialog below, so the screen is copied while the dialog
  // is open.
  h.Checkpoint([&] { screen = Screen(h); });
  RunEvalTesterDialog(TEvaluationSettings{}, {});
  EXPECT_NE(screen.find("Die Zwischenablage ist leer."), std::string::npos) << screen;
}

}  // namespace
}  // namespace quill
