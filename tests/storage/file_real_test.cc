// Real files of this system, opened and saved without a change: each comes back exactly as the
// byte rules give it (line ends as read, tabs converted except in make files, blanks dropped
// only at real line ends, long lines split without losing a byte), and a file those rules
// leave alone comes back byte for byte. A small sample is kept as fixtures; the files of the
// running system are tried as well.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "platform/cp437.h"
#include "store_test_support.h"

namespace quill::store_test {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

const std::string kFixtures = std::string(QUILL_SOURCE_DIR) + "/tests/storage/fixtures/real";

bool IsMake(const std::string& name) {
  std::string lower = fs::path(name).extension().string();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.rfind("Makefile", 0) == 0 || name.rfind("makefile", 0) == 0 ||
         name == "GNUmakefile" || lower == ".mk" || lower == ".mak";
}

std::string RightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The code-page form of a UTF-8 file that code page 437 can hold; empty for any other file.
std::string DecodedUtf8(const std::string& bytes) {
  TUtf8TextDecoder decoder;
  std::string out;
  if (decoder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &out) !=
          TUtf8TextDecoder::TResult::Ok ||
      decoder.Finish() != TUtf8TextDecoder::TResult::Ok || !decoder.SawNonAscii())
    return {};
  return out;
}

std::string ExpectedAfterSaveBytes(const std::string& bytes, const std::string& name, bool convert,
                                   size_t tab);

// What saving a file that was loaded and not changed writes, told from the rules directly:
// a UTF-8 file goes through them in its code-page form.
std::string ExpectedAfterSave(const std::string& bytes, const std::string& name, bool convert,
                              size_t tab) {
  const std::string decoded = DecodedUtf8(bytes);
  if (decoded.empty()) return ExpectedAfterSaveBytes(bytes, name, convert, tab);
  std::string out;
  AppendCp437TextAsUtf8(ExpectedAfterSaveBytes(decoded, name, convert, tab), out);
  return out;
}

std::string ExpectedAfterSaveBytes(const std::string& bytes, const std::string& name, bool convert,
                                   size_t tab) {
  const size_t first = bytes.find_first_of("\r\n");
  std::string end = "\r\n";
  if (first != std::string::npos && bytes[first] == '\n' &&
      (first + 1 == bytes.size() || bytes[first + 1] != '\r'))
    end = "\n";
  convert = convert && !IsMake(name);
  Strings lines;
  std::string cur;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char b = bytes[i];
    if (b == '\r' || b == '\n') {
      lines.push_back(RightTrimmed(cur));
      cur.clear();
      if (i + 1 < bytes.size() && (bytes[i + 1] == '\r' || bytes[i + 1] == '\n') &&
          bytes[i + 1] != b)
        ++i;
      continue;
    }
    if (cur.size() == 254) {  // a forced break: its trailing blanks begin the next line
      const size_t keep = cur.find_last_not_of(' ') + 1;
      lines.push_back(keep == 0 ? cur : cur.substr(0, keep));
      cur = keep == 0 ? std::string() : cur.substr(keep);
    }
    if (b == '\t' && convert) {
      cur.append(std::min(tab - cur.size() % tab, 254 - cur.size()), ' ');
    } else {
      cur += b;
    }
  }
  lines.push_back(RightTrimmed(cur));
  std::string out;
  for (size_t k = 0; k < lines.size(); ++k) out += lines[k] + (k + 1 < lines.size() ? end : "");
  return out;
}

class RealFilesTest : public StoreFixture {
 protected:
  // Loads a copy of the file under its own name and saves it unchanged.
  std::string LoadAndSave(const std::string& bytes, const std::string& name) {
    const std::string path = Path(name);
    WriteBytes(path, bytes);
    TTextStore store;
    store.LoadFromFile(path);
    EXPECT_TRUE(store.Status == tsOk || store.Status == tsWrapped) << name;
    store.SaveToFile();
    EXPECT_EQ(store.Status, tsOk) << name;
    std::string out = ReadBytes(path);
    fs::remove(path);
    fs::remove(BackupName(path, false));
    return out;
  }
};

TEST_F(RealFilesTest, FixturesComeBackAsTheRulesSay) {
  Strings names;
  for (const auto& e : fs::directory_iterator(kFixtures)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  ASSERT_GE(names.size(), 8u);
  // With tabs kept, only the file with lone CRs and the one with a line over 254 characters
  // change; with tabs converted, the files with tabs too, except the make files.
  const std::set<std::string> changedKeepingTabs = {"hanoi-crlf.vim", "synopsis.json"};
  const std::set<std::string> withTabs = {"alloca.h", "rerere-train.sh"};
  for (bool convert : {false, true}) {
    FileOptions().ConvertTabs = convert;
    for (const std::string& name : names) {
      SCOPED_TRACE(name + (convert ? " (tabs converted)" : " (tabs kept)"));
      const std::string original = ReadBytes(kFixtures + "/" + name);
      const std::string saved = LoadAndSave(original, name);
      EXPECT_EQ(saved, ExpectedAfterSave(original, name, convert, 8));
      const bool changes = changedKeepingTabs.count(name) || (convert && withTabs.count(name));
      EXPECT_EQ(saved != original, changes);
    }
  }
}

// The long line of the JSON fixture comes back split into pieces that join to the line.
TEST_F(RealFilesTest, LongLineIsSplitWithoutLosingAByte) {
  const std::string original = ReadBytes(kFixtures + "/synopsis.json");
  WriteBytes(Path("synopsis.json"), original);
  TTextStore store;
  store.LoadFromFile(Path("synopsis.json"));
  EXPECT_EQ(store.Status, tsWrapped);
  std::string joined;
  size_t start = 0;
  for (int i = 0; i < store.Count(); ++i) {
    const std::string line = store.GetLine(i);
    joined += line;
    // A piece ends where the file's line ends, or at a forced break (where the next piece
    // goes on with no line end between them in the file).
    const size_t at = start + joined.size();
    if (at >= original.size() || original[at] == '\n') {
      size_t end = original.find('\n', start);
      if (end == std::string::npos) end = original.size();
      EXPECT_EQ(joined, RightTrimmed(original.substr(start, end - start))) << "line " << i;
      joined.clear();
      start = end + 1;
    }
  }
}

// Text files of the running system (headers, Python modules, make files, scripts, /etc,
// documentation) go through the same round trip.
TEST_F(RealFilesTest, FilesOfThisSystemComeBackAsTheRulesSay) {
  const Strings roots = {"/usr/include", "/usr/lib/python3", "/usr/share/dpkg",    "/usr/share/doc",
                         "/etc",         "/usr/share/perl5", "/usr/lib/python3.11"};
  Strings files;
  for (const std::string& root : roots) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    int taken = 0;
    for (auto it = fs::recursive_directory_iterator(
             root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator() && taken < 60; it.increment(ec)) {
      if (ec) break;
      const fs::path& p = it->path();
      if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
      const auto size = it->file_size(ec);
      const std::string ext = p.extension().string();
      if (ec || size == 0 || size > 200000 || ext == ".gz" || ext == ".pyc" || ext == ".so")
        continue;
      files.push_back(p.string());
      ++taken;
    }
  }
  if (files.empty()) GTEST_SKIP() << "no system files to read here";
  int identical = 0, tried = 0;
  for (const std::string& file : files) {
    const std::string original = ReadBytes(file);
    if (std::count(original.begin(), original.end(), '\n') > 15000) continue;
    SCOPED_TRACE(file);
    const std::string name = fs::path(file).filename();
    const std::string saved = LoadAndSave(original, name);
    ASSERT_TRUE(saved == ExpectedAfterSave(original, name, true, 8));
    ++tried;
    if (saved == original) ++identical;
  }
  RecordProperty("files", tried);
  RecordProperty("identical", identical);
  EXPECT_GT(tried, 0);
}

}  // namespace
}  // namespace quill::store_test
