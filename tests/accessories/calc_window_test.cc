// The calculator window in the running program: keys and clicks in, the screen out.
#include "accessories/calc_window.h"

#include <gtest/gtest.h>

#include <map>

#include "accessories/calc_views.h"
#include "app/editor_app.h"
#include "common/commands.h"
#include "common/program_context.h"
#include "editor/clipboard.h"
#include "editor/text_view.h"
#include "platform/headless_display.h"
#include "storage/text_store.h"
#include "tests/app/app_test_util.h"
#include "textui/desktop.h"
#include "textui/program.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"

namespace quill {
namespace {

// Finds the calculator by broadcast, so no test keeps a pointer to a window that may be replaced.
// The answer becomes a TView first because dynamic_cast needs a class pointer to check the real
// type; a null answer stays null.
TCalcWindow* Calculator() {
  return dynamic_cast<TCalcWindow*>(
      static_cast<TView*>(Message(TProgram::deskTop, evBroadcast, cmFindCalculator, nullptr)));
}

// A test queues its keys, clicks and checkpoints first, and app.Run() then plays them in that
// order. Results are therefore compared after Run, and locals captured by a checkpoint must live
// until it returns.
class CalcWindow : public ::testing::Test {
 protected:
  void SetUp() override { TEditorApp::helpFilePath = QUILL_BINARY_DIR "/bin/QUILL.HLP"; }
  void Type(const std::string& s) {
    // The step through uint8_t keeps characters above 127 from turning into negative key codes.
    for (char c : s) display.PushKey(static_cast<TKeyCode>(static_cast<uint8_t>(c)));
  }
  // The display line and the exponent field as the screen shows them.
  void Look() {
    // A failed ASSERT leaves only this lambda; the run goes on and shown has one entry fewer.
    display.PushCheckpoint([this] {
      TCalcWindow* w = Calculator();
      ASSERT_NE(w, nullptr);
      const TPoint d = w->display->MakeGlobal({0, 0});
      const TPoint e = w->exponentField->MakeGlobal({0, 0});
      // Trimming removes the padding of the right-aligned fields. The bar separates the two: "4|"
      // is a display of 4 with an empty exponent field.
      shown.push_back(Trim(display.Row(d.y).substr(d.x, 35)) + "|" +
                      Trim(display.Row(e.y).substr(e.x, 7)));
    });
  }
  // Clicks the keypad button with this label (the window stands centred on the desktop).
  void ClickButton(const std::string& label) {
    // Positions inside the window. A label missing from the table makes at() throw, so a test that
    // clicks another button has to add it here.
    static const std::map<std::string, TPoint> kAt = {
        {"8", {25, 11}}, {"/", {14, 11}}, {"0", {20, 17}},  {"=", {7, 17}},
        {"5", {25, 13}}, {"AC", {7, 11}}, {"TAB", {36, 13}}};
    const TPoint at = kAt.at(label);
    // 10 and 2 are the window's corner on the 80 x 25 screen, and 2 more columns reach into the
    // button: "5" is clicked at x = 10 + 25 + 2 = 37, y = 2 + 13 = 15. Moving or resizing the
    // window changes these numbers.
    const int x = 10 + at.x + 2, y = 2 + at.y;
    display.PushMouse(TMouseAction::Press, x, y);
    display.PushMouse(TMouseAction::Release, x, y);
  }
  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
  }
  // Declared first, so it is set up before the display and the other members and outlives them.
  TContextScope context;
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
  std::vector<std::string> shown;
};

TEST_F(CalcWindow, KeysCalculateAndShowTheResultRightAligned) {
  TEditorApp app(display, {});
  display.PushKey(kbAltF8);
  // Before Enter the display holds just the last operand, 4; Enter then gives 12 + 3 * 4 = 24.
  Type("12+3*4");
  Look();
  display.PushKey(kbEnter);
  Look();
  Type("2/3=");
  Look();
  Type("1000S");  // Sin of 1000
  Look();
  display.PushKey(kbEsc);
  Look();
  // The comma works as the decimal point, and the second x ends the exponent entry: 1.5 * 10^-3 =
  // 0.0015.
  Type("1,5x3_x");  // 1.5, exponent entry, 3, sign, back
  Look();
  app.Run();
  EXPECT_EQ(shown, (std::vector<std::string>{"4|", "24|", "0.666666666666666667|",
                                             "0.82687954053200256|", "0|", "0.0015|"}));
}

TEST_F(CalcWindow, ChoosingItTwiceBringsTheSameWindowBack) {
  TEditorApp app(display, {});
  display.PushKey(kbAltF8);
  Type("7");
  // Minimized first, so that the second Alt+F8 has to restore the window and not merely find it in
  // front.
  display.PushCheckpoint([] { Message(Calculator(), evCommand, cmMinimize, nullptr); });
  display.PushKey(kbAltF8);
  Look();
  int count = 0;
  display.PushCheckpoint([&] {
    // Counts the calculators on the desktop. Together with the 7 still on display, a count of 1
    // shows that no new window was made.
    for (TView* v : TProgram::deskTop->SubViews()) count += dynamic_cast<TCalcWindow*>(v) != 0;
    EXPECT_FALSE(Calculator()->GetState(sfMinimized));
  });
  app.Run();
  EXPECT_EQ(count, 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"7|"}));
}

TEST_F(CalcWindow, ButtonsWorkByMouseAndTheErrorStateDisablesAllButAc) {
  TEditorApp app(display, {});
  display.PushKey(kbAltF8);
  for (const char* b : {"8", "/", "0", "="}) ClickButton(b);
  Look();
  bool disabled = false, acEnabled = false, baseDisabled = false;
  display.PushCheckpoint([&] {
    TCalcWindow* w = Calculator();
    for (TView* v : w->SubViews())
      if (auto* b = dynamic_cast<TCalcButton*>(v)) {
        if (b->title == "AC")
          acEnabled = !b->GetState(sfDisabled);
        else
          disabled |= !b->GetState(sfDisabled);
      }
    disabled = !disabled;
    // The base selector is switched off by taking away its ofSelectable flag, so that is what is
    // checked, not sfDisabled.
    baseDisabled = !(w->baseButtons->options & ofSelectable);
  });
  ClickButton("5");  // disabled: nothing
  Type("5");         // a key does nothing either
  Look();
  ClickButton("AC");
  Look();
  // The same click that did nothing in the error state now enters a 5, so AC has enabled the
  // buttons again.
  ClickButton("5");
  Look();
  app.Run();
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(acEnabled);
  EXPECT_TRUE(baseDisabled);
  EXPECT_EQ(shown, (std::vector<std::string>{"\x9A"
                                             "berlauf|",
                                             "\x9A"
                                             "berlauf|",
                                             "0|", "5|"}));
}

TEST_F(CalcWindow, BaseSelectorConvertsAndLimitsTheKeys) {
  TEditorApp app(display, {});
  display.PushKey(kbAltF8);
  // 255 is entered in decimal and converted by the change of base, giving FF.
  Type("255h");  // the hot letter of "~H~ex"
  Look();
  // The digits replace the converted FF instead of being appended to it.
  Type("s12ab");  // Sin is not there in hexadecimal; digits go on
  Look();
  Type("b");  // the digit B, not "~B~in": digits come first
  Look();
  // Hexadecimal 12ABB becomes 1 0010 1010 1011 1011 in binary.
  display.PushKey(kbRight);  // the selector has the focus: Bin
  Look();
  bool sinOff = false, angleOff = false;
  display.PushCheckpoint([&] {
    TCalcWindow* w = Calculator();
    angleOff = !(w->angleBoxes->options & ofSelectable);
    for (TView* v : w->SubViews())
      if (auto* b = dynamic_cast<TCalcButton*>(v); b && b->command == cmCalcSin)
        sinOff = b->GetState(sfDisabled);
  });
  // The 2 is skipped and the other digits form 101, which the change to decimal below turns into
  // 5.
  Type("1021");  // 2 is no binary digit
  Look();
  Type("d");  // no digit in binary: "~D~ec"
  Look();
  app.Run();
  EXPECT_TRUE(sinOff);
  EXPECT_TRUE(angleOff);
  EXPECT_EQ(shown, (std::vector<std::string>{"FF|", "12AB|", "12ABB|", "10010101010111011|", "101|",
                                             "5|"}));
}

TEST_F(CalcWindow, CopiesToAndPastesFromTheClipboard) {
  TEditorApp app(display, {});
  display.PushKey(kbAltF8);
  Type("2/8=");
  display.PushKey(kbCtrlIns);  // the menu's Kopieren
  std::string clip;
  // Has to stand between the two keys: it first reads what Ctrl+Ins copied, then replaces it with
  // the text that Shift+Ins is to paste.
  display.PushCheckpoint([&] {
    std::unique_ptr<TTextStore> block = ClipGet(*ClipboardView());
    if (block) clip = block->GetLine(0);
    TTextStore lines;
    lines.ReplaceLine(0, "Summe: -1.5E-3 m");
    ClipPut(*ClipboardView(), lines);
  });
  display.PushKey(kbShiftIns);
  Look();
  app.Run();
  EXPECT_EQ(clip, "0.25");
  EXPECT_EQ(shown, (std::vector<std::string>{"0.0015|"}));
}

TEST_F(CalcWindow, DecimalDisplayDialogSetsFixedDecimals) {
  TEditorApp app(display, {});
  display.PushKey(kbAltF8);
  Type("2/3=");
  ClickButton("TAB");
  std::string dialog;
  // The screen is captured while the dialog is open, since nothing of it is left after Run.
  display.PushCheckpoint([&] { dialog = display.Text(); });
  display.PushKey(kbAltE);  // F~e~stkomma
  display.PushKey(kbAltS);  // Festkomma~s~tellen
  Type("25");
  display.PushKey(kbEnter);  // 25 is out of range: a message, the dialog stays
  std::string message;
  display.PushCheckpoint([&] { message = display.Text(); });
  display.PushKey(kbEnter);  // the message's OK
  // Backspace removes the whole rejected entry, not just its last digit: with the 2 left over, the
  // 4 would make 24, again out of range.
  display.PushKey(kbBack);
  Type("4");
  display.PushKey(kbEnter);
  Look();
  // Going back to floating shows all 18 digits again, so the four decimals rounded only the
  // display.
  ClickButton("TAB");
  display.PushKey(kbAltF);  // ~F~liesskomma
  display.PushKey(kbEnter);
  Look();
  app.Run();
  EXPECT_NE(dialog.find("Dezimaldarstellung"), std::string::npos);
  EXPECT_NE(dialog.find("Festkommastellen:"), std::string::npos);
  EXPECT_NE(message.find("\"Festkommastellen:\""), std::string::npos);
  EXPECT_NE(message.find("Wert nicht zwischen 0 und 18"), std::string::npos);
  EXPECT_EQ(shown, (std::vector<std::string>{"0.6667|", "0.666666666666666667|"}));
}

TEST_F(CalcWindow, StateSurvivesTheStreamForm) {
  TEditorApp app(display, {});
  display.PushKey(kbAltF8);
  // Left without "=", so the window is stored with an addition pending.
  Type("5+3");
  display.PushKey(kbF2);  // nothing: the calculator has no F2
  std::string before, after;
  display.PushCheckpoint([&] {
    TCalcWindow* w = Calculator();
    // A value that the keys did not produce, to prove that the memory is stored as well.
    w->display->engine.State().Memory = 42;
    TMemoryStream s;
    // Written through the base class because it is read back with Get<TView>; the dynamic_cast
    // below then checks that a calculator came out.
    Put(s, static_cast<TView*>(w));
    ASSERT_TRUE(s.Ok());
    // The old window goes before the copy is inserted, so the later broadcast in Look can only
    // find the restored one.
    TProgram::deskTop->Destroy(w);
    s.Seek(0);
    auto* back = dynamic_cast<TCalcWindow*>(Get<TView>(s));
    ASSERT_TRUE(s.Ok());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->display->engine.State().Memory, 42);
    TProgram::deskTop->Insert(back);
  });
  // Enter works out 5 + 3 in the restored window; 8 appears only if the first operand, the
  // operator and the entry all came back.
  display.PushKey(kbEnter);  // the pending 5 + 3 goes on
  Look();
  app.Run();
  EXPECT_EQ(shown, (std::vector<std::string>{"8|"}));
}

TEST_F(CalcWindow, DamagedStreamFormIsRefused) {
  TEditorApp app(display, {});
  display.PushKey(kbAltF8);
  display.PushCheckpoint([&] {
    TMemoryStream s;
    Put(s, static_cast<TView*>(Calculator()));
    // The complete form is the template from which the shortened ones are cut.
    std::vector<uint8_t> bytes = s.Data();
    // Every cut of the form fails cleanly.
    for (size_t n = 0; n < bytes.size(); n += 7) {
      // Tries the lengths 0, 7, 14 and so on, all shorter than the form. Each must give no view
      // and also leave the stream in its failed state, which tells a damaged form from a stored
      // null.
      TMemoryStream cut;
      cut.Write(bytes.data(), n);
      cut.Seek(0);
      EXPECT_EQ(Get<TView>(cut), nullptr);
      EXPECT_FALSE(cut.Ok());
    }
  });
  app.Run();
}

}  // namespace
}  // namespace quill
