#pragma once
// Shared set-up of the find and replace tests on a bare line store: the store fixture with
// fresh search settings, and a replace host that answers the questions from a script.
#include <deque>
#include <string>
#include <vector>

#include "../storage/store_test_support.h"
#include "common/commands.h"
#include "search/case_tables.h"
#include "search/find_engine.h"
#include "search/replace.h"
#include "search/search_settings.h"

namespace quill::search_test {

using store_test::Fill;
using store_test::Lines;

class TScriptedHost : public TReplaceHost {
 public:
  std::deque<uint16_t> answers;  // empty: cmYes
  int questions = 0, notFound = 0, reported = 0, busy = 0, progress = 0;
  std::vector<int> questionNumbers;
  std::vector<TFoundText> shown;

  void Progress() override { ++progress; }
  void NotFound(bool report) override {
    ++notFound;
    if (report) ++reported;
  }
  void Busy() override { ++busy; }
  void ShowMatch(const TFindPlace& place) override { shown.push_back(place.found); }
  uint16_t Confirm(const TFindPlace&, int nth) override {
    ++questions;
    questionNumbers.push_back(nth);
    if (answers.empty()) return cmYes;
    const uint16_t a = answers.front();
    answers.pop_front();
    return a;
  }
};

class SearchStoreTest : public store_test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ResetSearch();
    BuildCaseTables(false);
    NewCommandStamp();
  }
  TSearchSettings& S() { return SearchSettings(); }
};

}  // namespace quill::search_test
