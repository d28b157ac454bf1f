#pragma once
// Shared pieces of the printing tests: a host that records what printing tells the user and
// answers the printer prompt from a script, and a spooler over a scratch directory.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "print/print_host.h"
#include "tests/storage/store_test_support.h"

namespace quill::print_test {

class TRecordingPrintHost : public TPrintHost {
 public:
  std::vector<std::string> errors;
  std::vector<std::string> questions;
  std::vector<std::string> statusMessages;
  std::vector<int> prompts;
  std::deque<TPrinterAnswer> answers;  // empty: Abort
  bool confirmAnswer = true;

  void ShowError(const std::string& text) override { errors.push_back(text); }
  bool Confirm(const std::string& text) override {
    questions.push_back(text);
    return confirmAnswer;
  }
  void ShowStatusMessage(const std::string& text) override { statusMessages.push_back(text); }
  TPrinterAnswer PrinterError(int code) override {
    prompts.push_back(code);
    if (answers.empty()) return TPrinterAnswer::Abort;
    TPrinterAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
};

// "\r\n" joined lines, each ended.
inline std::string CrLf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

}  // namespace quill::print_test
