/*
 * Checks the host through which a text store talks to the program. Constructing the app installs
 * it; load progress then goes to the status line, text and name changes go on to a view host, and
 * problems open a dialog. Dialog calls return only after an answer, so the tests queue their keys
 * first.
 */
#include <gtest/gtest.h>

#include "app/editor_app.h"
#include "app/program_store_host.h"
#include "app/status_line.h"
#include "app_test_util.h"
#include "platform/headless_display.h"
#include "storage/text_store.h"

namespace quill {
namespace {

struct TRecordingHost : TStoreHost {
  int changes = 0, renames = 0, nameChanges = 0;
  void TextChanged(TTextStore&, int, int, int, int) override { ++changes; }
  void StoreRenamed(TTextStore&) override { ++renames; }
  void FileNameChanged(TTextStore&) override { ++nameChanges; }
};

class StoreHostTest : public ::testing::Test {
 protected:
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

TEST_F(StoreHostTest, ProgramHostIsInstalledAndShowsProgress) {
  TEditorApp app(display, {});
  EXPECT_EQ(&StoreHost(), &ProgramStoreHost());
  // The single percent sign must reach the screen unchanged, although the status line formats its
  // messages.
  StoreHost().LoadBegin(1001,
                        "\x99"
                        "ffne 50%.txt ");
  EXPECT_EQ(display.Row(24).substr(0, 15),
            " \x99"
            "ffne 50%.txt ");
  StoreHost().LoadProgress();
  EXPECT_EQ(display.Row(24)[14], '\\');
  StoreHost().LoadEnd();
  EXPECT_FALSE(static_cast<TEditorStatusLine*>(TProgram::statusLine)->MessageActive());
}

TEST_F(StoreHostTest, ViewMattersGoToTheViewHost) {
  TEditorApp app(display, {});
  TRecordingHost views;
  ProgramStoreHost().SetViewHost(&views);
  TTextStore store;
  StoreHost().TextChanged(store, 0, 1, 1, 0);
  StoreHost().StoreRenamed(store);
  StoreHost().FileNameChanged(store);
  EXPECT_EQ(views.changes, 1);
  EXPECT_EQ(views.renames, 1);
  EXPECT_EQ(views.nameChanges, 1);
  // The recorder is declared after the app and so dies first; the host must not keep a pointer to
  // it.
  ProgramStoreHost().SetViewHost(nullptr);
}

TEST_F(StoreHostTest, SplitQuestionAndMessages) {
  TEditorApp app(display, {});
  std::string box;
  // Queued ahead of the keys, the checkpoint copies the screen while the box is still open.
  display.PushCheckpoint([&] { box = display.Text(); });
  // Tab leaves the default button, so Enter answers with cmNo.
  display.PushKey(kbTab);
  display.PushKey(kbEnter);
  EXPECT_EQ(StoreHost().SplitProblem(), cmNo);
  EXPECT_NE(box.find(" Problem "), std::string::npos);
  EXPECT_NE(box.find("Die maximale Zeilenl\x84nge wird"), std::string::npos) << box;
  EXPECT_NE(box.find("Umbrechen"), std::string::npos);
  EXPECT_NE(box.find("Abschneiden"), std::string::npos);
  display.PushKey(kbEsc);
  EXPECT_EQ(StoreHost().SplitProblem(), cmCancel);
  display.PushCheckpoint([&] { box = display.Text(); });
  display.PushKey(kbEnter);
  EXPECT_EQ(StoreHost().Message("Datei 100% voll", mfError | mfOKButton), cmOK);
  EXPECT_NE(box.find("Datei 100% voll"), std::string::npos);
}

}  // namespace
}  // namespace quill
