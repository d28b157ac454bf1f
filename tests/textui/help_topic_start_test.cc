// A help topic opens at its first line, also when its first reference lies further down;
// Tab then brings the reference into view.
#include <gtest/gtest.h>

#include "tests/textui/dialog_test_support.h"
#include "textui/help_compiler.h"
#include "textui/help_viewer.h"

namespace quill {
namespace {

using testing::THeadlessApp;

std::string LongTopicSource() {
  std::string s =
      ".topic 1153 Index\n \xC3\x9C"
      "berschrift des Themas\n";
  for (int i = 1; i <= 30; ++i) s += " Zeile " + std::to_string(i) + "\n";
  s += " Siehe auch: {Editor:606}\n.topic 606 Editor\n Der Editor.\n";
  return s;
}

TEST(HelpTopicStart, TopicOpensAtItsHeadingAndTabShowsTheReference) {
  // The history is static and would carry topics over from earlier tests.
  THelpViewer::backList.clear();
  THelpCompileResult r = CompileHelpSource(LongTopicSource());
  ASSERT_TRUE(r.ok) << r.error;
  THelpFile file(r.image.data(), r.image.size());
  ASSERT_TRUE(file.Ok());

  THeadlessApp<> h;
  auto* w = new THelpWindow(&file, 1153);
  int topAtOpen = -1, topAfterTab = -1;
  bool headingShown = false, referenceShown = false;
  auto screenHas = [&](const std::string& text) {
    for (int y = 0; y < 25; ++y)
      if (h.Row(y).find(text) != std::string::npos) return true;
    return false;
  };
  // Keys and checkpoints are queued here and run in this order once ExecView starts; the final Esc
  // ends the modal loop.
  h.Checkpoint([&] {
    topAtOpen = w->viewer->delta.y;
    // The first letter is left out: on screen it is a CP437 byte, not UTF-8.
    headingShown = screenHas("berschrift des Themas");
  });
  h.Key(kbTab);
  h.Checkpoint([&] {
    topAfterTab = w->viewer->delta.y;
    referenceShown = screenHas("Siehe auch: Editor");
  });
  h.Key(kbEsc);
  TProgram::deskTop->ExecView(w);
  delete w;
  EXPECT_EQ(topAtOpen, 0);
  EXPECT_TRUE(headingShown);
  EXPECT_GT(topAfterTab, 0);
  EXPECT_TRUE(referenceShown);
}

}  // namespace
}  // namespace quill
