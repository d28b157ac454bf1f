/*
 * Gives each line-store test a known starting state and a view of what the store told its host.
 * SetUp resets the memory budget, swap configuration, file options and block mode, which outlive a
 * single test, and then installs the fixture's host. During a test the store calls that host,
 * which appends to vectors and counters that the test reads afterwards. A store should live inside
 * the test body, so that it is destroyed before TearDown removes the host and ends swap memory.
 */
#pragma once
// Shared set-up of the line-store tests: swap memory off (every line a conventional block), a
// host that records what the store reports and answers from a script, and file helpers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_options.h"
#include "platform/memory.h"
#include "storage/store_host.h"
#include "storage/swap_memory.h"
#include "storage/text_file.h"
#include "storage/text_store.h"

namespace quill::store_test {

struct TChange {
  int line, column, lineDelta, columnDelta;
  friend bool operator==(const TChange&, const TChange&) = default;
};

// Lets a failed comparison print the four numbers; it has to be in the namespace of TChange for
// the test library to find it.
inline std::ostream& operator<<(std::ostream& os, const TChange& c) {
  return os << "(" << c.line << "," << c.column << "," << c.lineDelta << "," << c.columnDelta
            << ")";
}

struct TMessage {
  std::string text;
  uint16_t flags;
};

class TRecordingHost : public TStoreHost {
 public:
  std::vector<TChange> changes;
  std::vector<TMessage> messages;
  std::deque<uint16_t> answers;  // for Message; empty: the default host's answer
  uint16_t splitAnswer = cmYes;
  int splitQuestions = 0;
  int outOfMemory = 0;
  std::vector<std::pair<uint16_t, std::string>> begins;
  int progress = 0;
  int ends = 0;
  std::string saveName;  // empty: the save-as dialog is cancelled
  int askedNames = 0;
  std::string askedTitle, askedWildcard;
  int nameChanged = 0, renamed = 0;

  void TextChanged(TTextStore&, int line, int column, int lineDelta, int columnDelta) override {
    changes.push_back({line, column, lineDelta, columnDelta});
  }
  uint16_t Message(const std::string& text, uint16_t flags) override {
    messages.push_back({text, flags});
    // The message is recorded before an answer is picked, and the qualified call reaches the base
    // version instead of recursing.
    if (answers.empty()) return TStoreHost::Message(text, flags);
    uint16_t a = answers.front();
    answers.pop_front();
    return a;
  }
  uint16_t SplitProblem() override {
    ++splitQuestions;
    return splitAnswer;
  }
  void OutOfMemory() override { ++outOfMemory; }
  void LoadBegin(uint16_t number, const std::string& text) override {
    begins.emplace_back(number, text);
  }
  void LoadProgress() override { ++progress; }
  void LoadEnd() override { ++ends; }
  bool AskSaveName(TTextStore&, const std::string& title, const std::string& wildcard,
                   std::string& name) override {
    ++askedNames;
    askedTitle = title;
    askedWildcard = wildcard;
    // A cancelled dialog is counted too and leaves name untouched.
    if (saveName.empty()) return false;
    name = saveName;
    return true;
  }
  void FileNameChanged(TTextStore&) override { ++nameChanged; }
  void StoreRenamed(TTextStore&) override { ++renamed; }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(m.text);
    return out;
  }
};

inline std::string MakeScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quill-store-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp writes the six replaced characters into the buffer itself and needs a terminated one,
  // so the pattern is copied out of the string.
  buffer.push_back('\0');
  const char* made = ::mkdtemp(buffer.data());
  return made ? std::string(made) : std::string();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  // A missing file and an empty one both give an empty string here.
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<std::string> Lines(TTextStore& store) {
  std::vector<std::string> out;
  for (int i = 0; i < store.Count(); ++i) out.push_back(store.GetLine(i));
  return out;
}

// Fills a store with the given lines (replacing the initial empty line).
inline void Fill(TTextStore& store, const std::vector<std::string>& lines) {
  store.FreeLines();
  for (const auto& l : lines) store.InsertLine(store.Count(), l);
  // The inserts set Modified, so it is cleared here; their notices stay in the host until the test
  // clears them.
  store.Modified = false;
}

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ConvSetBudget(size_t{65536} * 1024);
    TSwapConfig config;
    config.enabled = false;
    SwapInitWith(config);
    FileOptions() = TFileOptions{};
    SetAutosaveInProgress(false);
    SetBlockMode(TBlockMode::Lines);
    SetStoreHost(&host);
    dir = MakeScratchDir();
    // A failure here stops the test body, though TearDown still runs.
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override {
    // The host is a member of the fixture, so the pointer to it is withdrawn before the fixture is
    // destroyed.
    SetStoreHost(nullptr);
    SwapDone();
    ConvSetBudget(size_t{65536} * 1024);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }

  TRecordingHost host;
  std::string dir;
};

}  // namespace quill::store_test
