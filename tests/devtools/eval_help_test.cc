// Every help context of the evaluation, navigation and MAP dialogs has a topic in the help
// file the program ships, and the topic of the search-path language names the bounds.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "common/help_contexts.h"
#include "devtools/error_messages_dialog.h"
#include "devtools/eval_dialog_parts.h"
#include "devtools/eval_dialogs.h"
#include "devtools/eval_tester.h"
#include "devtools/map_commands.h"
#include "tests/support/headless_app.h"
#include "textui/cluster.h"
#include "textui/help_file.h"

namespace quill {
namespace {

// Collect gathers the non-empty help contexts of a dialog, of its direct subviews and of the items
// inside clusters into a set, so a context shared by several controls is looked up once. The first
// test builds the dialogs, merges their contexts and asks the help file for each topic. The second
// opens the same file and searches the text of a single topic.
void Collect(const TDialog& d, std::set<uint16_t>& out) {
  if (d.helpCtx != hcNoContext) out.insert(d.helpCtx);
  for (const TView* v : d.SubViews()) {
    if (v->helpCtx != hcNoContext) out.insert(v->helpCtx);
    if (const auto* c = dynamic_cast<const TCluster*>(v))
      for (uint16_t ctx : c->itemHelpCtx)
        if (ctx != hcNoContext) out.insert(ctx);
  }
}

TEST(EvalHelp, EveryDialogAndControlHasATopic) {
  // Declared before the dialogs, so it is destroyed after them.
  testing::THeadlessApp<> h;
  const THelpFile help(std::string(QUILL_BINARY_DIR) + "/bin/QUILL.HLP");
  ASSERT_TRUE(help.Ok()) << help.ErrorText();
  std::vector<std::unique_ptr<TDialog>> dialogs;
  dialogs.emplace_back(new TEvalDialog(TEvaluationSettings{}, {}));
  dialogs.emplace_back(MakePathDialog("Startpunkt", hcEvalStartPath));
  dialogs.emplace_back(MakeSourcePathDialog(eval_parts::cmEvalColumn));
  dialogs.emplace_back(MakeSourcePathDialog(eval_parts::cmEvalNumber));
  dialogs.emplace_back(MakePresetDialog());
  dialogs.emplace_back(MakeEvalTesterDialog(TEvaluationSettings{}, {}));
  dialogs.emplace_back(new TErrorMessagesDialog(TErrorMessages{}));
  dialogs.emplace_back(MakeRuntimeAddressDialog());
  // These two are put in by hand, so their topics are checked even if no dialog in the list
  // carries them.
  std::set<uint16_t> contexts = {hcMapFileDialog, hcSearchPathLanguage};
  for (const auto& d : dialogs) Collect(*d, contexts);
  // Guards the collecting itself: if Collect missed the controls, the loop below would have little
  // to look up and would still pass.
  for (uint16_t ctx : {hcEvalFilePath, hcEvalLinePath, hcEvalMessagePath, hcEvalFurtherPath})
    EXPECT_TRUE(contexts.count(ctx)) << ctx;
  for (uint16_t ctx : contexts) {
    if (ctx == eval_parts::hcCancelButton || ctx == hcOKButton) continue;
    EXPECT_NE(help.GetTopic(ctx), nullptr) << "context " << ctx << " has no topic";
  }
}

TEST(EvalHelp, TheLanguageTopicNamesTheBounds) {
  const THelpFile help(std::string(QUILL_BINARY_DIR) + "/bin/QUILL.HLP");
  ASSERT_TRUE(help.Ok());
  const THelpTopic* topic = help.GetTopic(hcSearchPathLanguage);
  ASSERT_NE(topic, nullptr);
  std::string text;
  // The newline keeps lines apart, so "1000 Fehler" is found only if it stands unbroken on one
  // line.
  for (const std::string& line : topic->lines) text += line + "\n";
  for (const char* bound : {"100000", "5000000", "1000 Fehler"})
    EXPECT_NE(text.find(bound), std::string::npos) << bound;
}

}  // namespace
}  // namespace quill
