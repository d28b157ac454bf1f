// The macro list: key order and the lookup rule of one-key and two-key macros, records that
// grow within the memory budget, and the order restored after keys changed.
#include "macros/macro_list.h"

#include <gtest/gtest.h>

#include "platform/memory.h"

namespace quill {
namespace {

class MacroList : public ::testing::Test {
 protected:
  void TearDown() override { ConvSetBudget(budget_); }
  int Add(TKeyCode first, TKeyCode second, int steps = 1) {
    auto m = TMacro::Create(first, second);
    for (int i = 0; i < steps; ++i) m->AppendStep({static_cast<TKeyCode>(0x1E61 + i), 0});
    return list.InsertMacro(std::move(m));
  }
  size_t budget_ = ConvBudget();
  TMacroList list;
};

TEST_F(MacroList, KeepsKeyOrderUnsigned) {
  Add(kbF4, 0);
  Add(0xE00D, 0);  // above 7FFFh: compared unsigned
  Add(kbAltM, 0x1E41);
  Add(kbAltM, 0x1F41);
  Add(kbAltM, 0x1041);
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list.MacroAt(0)->FirstKey, kbAltM);
  EXPECT_EQ(list.MacroAt(0)->SecondKey, 0x1041);
  EXPECT_EQ(list.MacroAt(2)->SecondKey, 0x1F41);
  EXPECT_EQ(list.MacroAt(3)->FirstKey, kbF4);
  EXPECT_EQ(list.MacroAt(4)->FirstKey, 0xE00D);
  EXPECT_TRUE(list.Ordered());
}

TEST_F(MacroList, AKeyIsOneKeyMacroOrFirstKeyOfPairsNeverBoth) {
  EXPECT_GE(Add(kbF5, 0), 0);
  EXPECT_LT(Add(kbF5, 0), 0);       // the same key again
  EXPECT_LT(Add(kbF5, 0x1E41), 0);  // a pair beside the one-key macro
  EXPECT_GE(Add(kbF6, 0x1E41), 0);
  EXPECT_GE(Add(kbF6, 0x3042), 0);
  EXPECT_LT(Add(kbF6, 0x1E41), 0);  // the same pair again
  EXPECT_LT(Add(kbF6, 0), 0);       // a one-key macro beside pairs
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.ErrorFlag, 0);
}

TEST_F(MacroList, SearchWithoutSecondKeyFindsEveryPairOfItsFirstKey) {
  Add(kbF6, 0x3042);
  Add(kbF6, 0x1E41);
  Add(kbF7, 0);
  EXPECT_EQ(list.Find(kbF6, 0), 0);  // the first of them
  EXPECT_EQ(list.FindExact(kbF6, 0), -1);
  EXPECT_EQ(list.FindExact(kbF6, 0x3042), 1);
  EXPECT_EQ(list.Find(kbF6, 0x2042), -1);
  EXPECT_TRUE(list.HasTwoKeyMacros(kbF6));
  EXPECT_FALSE(list.HasTwoKeyMacros(kbF7));
  EXPECT_EQ(list.FindExact(kbF7, 0), 2);
  EXPECT_EQ(list.Find(kbF8, 0), -1);
}

TEST_F(MacroList, RecordsAreChargedAndStopGrowingWhenMemoryIsShort) {
  const size_t before = MemAvail();
  {
    auto m = TMacro::Create(kbF4, 0);
    ASSERT_TRUE(m);
    EXPECT_EQ(before - MemAvail(), kMacroRecordBytes);
    ASSERT_TRUE(m->AppendStep({0x1E61, 0}));
    ASSERT_TRUE(m->SetDescription("abc"));
    EXPECT_EQ(before - MemAvail(), kMacroRecordBytes + kMacroStepBytes + 4);
    ConvSetBudget(ConvBudget() - MemAvail() + 2);  // two bytes left
    EXPECT_FALSE(m->AppendStep({0x3062, 0}));
    EXPECT_EQ(m->StepCount(), 1);
    m->DeleteStep(1);
    EXPECT_TRUE(m->AppendStep({0x3062, 0}));  // the freed step is room again
    EXPECT_FALSE(m->SetDescription("a longer one"));
    EXPECT_EQ(m->Description(), "abc");
    ConvSetBudget(budget_);
  }
  EXPECT_EQ(MemAvail(), before);
}

TEST_F(MacroList, TenThousandStepsAtMost) {
  auto m = TMacro::Create(kbF4, 0);
  std::vector<TMacroStep> steps(kMaxMacroSteps, TMacroStep{0x1E61, 0});
  ASSERT_TRUE(m->SetSteps(steps));
  EXPECT_FALSE(m->AppendStep({0x1E61, 0}));
  EXPECT_FALSE(m->InsertStep(1, {0x1E61, 0}));
  steps.push_back({0x1E61, 0});
  EXPECT_FALSE(m->SetSteps(steps));
  EXPECT_EQ(m->StepCount(), kMaxMacroSteps);
}

TEST_F(MacroList, TableThatCannotGrowSetsTheErrorFlag) {
  for (TKeyCode k : {kbF1, kbF2, kbF3, kbF5, kbF6}) Add(k, 0);
  ASSERT_EQ(list.Count(), list.Limit());  // five slots from the start, all used
  auto m = TMacro::Create(kbF7, 0);
  ConvSetBudget(ConvBudget() - MemAvail());  // nothing left for five more slots
  EXPECT_LT(list.InsertMacro(std::move(m)), 0);
  EXPECT_EQ(list.ErrorFlag, 1);
  EXPECT_EQ(list.Count(), 5);
}

TEST_F(MacroList, ResortAfterKeysChangedKeepsEveryMacroFindable) {
  Add(kbF2, 0);
  Add(kbF3, 0);
  Add(kbF4, 0);
  list.MacroAt(0)->FirstKey = kbF9;  // F2 becomes F9: sorts last now
  EXPECT_FALSE(list.Ordered());
  EXPECT_TRUE(list.Resort());
  EXPECT_EQ(list.FindExact(kbF9, 0), 2);
  EXPECT_EQ(list.FindExact(kbF3, 0), 0);
  EXPECT_EQ(list.FindExact(kbF4, 0), 1);
  list.MacroAt(0)->FirstKey = kbF4;  // two macros on F4
  EXPECT_FALSE(list.Resort());
}

}  // namespace
}  // namespace quill
