// "Makros laden..." and "Makros speichern...": replacing, merging and keeping the macros there
// are, the messages of files that cannot be used, the start-up macro across a load.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine_test_support.h"
#include "macros/macro_file.h"

namespace quill::testing {
namespace {

class MacroLoad : public MacroEngineTest {
 protected:
  MacroLoad() {
    char tmpl[] = "/tmp/quill_macload_XXXXXX";
    dir = ::mkdtemp(tmpl);
    host.fileName = "QUILL.MAC";
  }
  ~MacroLoad() override { std::filesystem::remove_all(dir); }
  // A macro file of one-step macros with these keys (and descriptions), start-up index given.
  std::string File(const std::string& name, std::vector<std::pair<TKeyCode, TKeyCode>> keys,
                   int16_t startup = -1) {
    TMacroList list;
    for (auto [first, second] : keys) {
      auto m = TMacro::Create(first, second);
      m->AppendStep({Char('f'), 0});
      list.InsertMacro(std::move(m));
    }
    const std::string path = dir + "/" + name;
    EXPECT_TRUE(WriteMacroFile(path, list, startup));
    return path;
  }
  bool Has(TKeyCode first, TKeyCode second) { return engine.List().FindExact(first, second) >= 0; }
  void Load(const std::string& path, std::deque<uint16_t> answers = {}) {
    host.chosenFile = path;
    host.answers = std::move(answers);
    engine.LoadMacros();
  }
  std::string dir;
};

TEST_F(MacroLoad, IntoAnEmptyListWithoutAQuestion) {
  const std::string path = File("a.MAC", {{kbF7, 0}, {kbAltM, 0x1E41}}, 1);
  Load(path);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(engine.List().Count(), 2);
  EXPECT_EQ(engine.StartupMacro(), 1);
  EXPECT_EQ(host.fileName, path);  // the macro file from now on, written back at the end
  EXPECT_TRUE(host.saveOnExit);
  EXPECT_EQ(host.status.back(), "Makrodatei " + path + " erfolgreich geladen.");
  EXPECT_GT(host.menuChanges, 0);
  EXPECT_EQ(host.chosenFiles.front(), "*.MAC");  // the name has no directory
  Load(path, {cmYes});
  EXPECT_EQ(host.chosenFiles.back(), path);
}

TEST_F(MacroLoad, YesDiscardsTheOldMacros) {
  Make(kbF9, Keys("o"));
  Load(File("a.MAC", {{kbF7, 0}}), {cmYes});
  EXPECT_EQ(host.boxes, std::vector<std::string>{"Bestehende Makros l\x94schen?"});
  EXPECT_TRUE(Has(kbF7, 0));
  EXPECT_FALSE(Has(kbF9, 0));
}

TEST_F(MacroLoad, NoMergesTheOldMacrosWhoseKeysAreFree) {
  Make(kbF7, Keys("o"));                       // the file has F7: discarded
  Make(kbAltX, Keys("o"));                     // the file has Alt-X A: a one-key Alt-X cannot stay
  Make(kbF9, Keys("o"));                       // free: kept
  auto pair = TMacro::Create(kbAltM, 0x3042);  // Alt-M B beside the file's Alt-M A: kept
  pair->AppendStep({Char('o'), 0});
  engine.List().InsertMacro(std::move(pair));
  auto same = TMacro::Create(kbAltQ, 0x1E41);  // the file's very pair: discarded
  same->AppendStep({Char('o'), 0});
  engine.List().InsertMacro(std::move(same));
  engine.SetStartupMacro(engine.List().FindExact(kbF9, 0));
  Load(File("a.MAC", {{kbF7, 0}, {kbAltX, 0x1E41}, {kbAltM, 0x1E41}, {kbAltQ, 0x1E41}, {kbF5, 0}}),
       {cmNo});
  EXPECT_EQ(engine.List().Count(), 7);
  EXPECT_TRUE(Has(kbF9, 0));
  EXPECT_TRUE(Has(kbAltM, 0x3042));
  EXPECT_FALSE(Has(kbAltX, 0));
  EXPECT_TRUE(engine.List().Ordered());
  // The merged F7 is the file's: its step is 'f'.
  EXPECT_EQ(engine.List().MacroAt(engine.List().FindExact(kbF7, 0))->Step(1).Key, Char('f'));
  EXPECT_EQ(engine.StartupMacro(), -1) << "the file says: no start-up macro";
}

TEST_F(MacroLoad, CancelKeepsEverythingAsItWas) {
  Make(kbF9, Keys("o"));
  engine.SetStartupMacro(0);
  Load(File("a.MAC", {{kbF7, 0}}, 0), {cmCancel});
  EXPECT_EQ(engine.List().Count(), 1);
  EXPECT_TRUE(Has(kbF9, 0));
  EXPECT_EQ(engine.StartupMacro(), 0);
  EXPECT_EQ(host.fileName, "QUILL.MAC");
}

TEST_F(MacroLoad, FilesThatCannotBeUsedLeaveTheMacrosAlone) {
  Make(kbF9, Keys("o"));
  const std::string good = File("a.MAC", {{kbF7, 0}});
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const struct {
    const char* name;
    std::string contents;
    const char* message;
  } cases[] = {
      {"text.MAC", "kein Makro", "Fehler beim Lesen der Makrodatei!"},
      {"cut.MAC", bytes.substr(0, bytes.size() - 3), "Fehler beim Wiederherstellen der Makros!"},
  };
  for (const auto& c : cases) {
    const std::string path = dir + "/" + c.name;
    std::ofstream(path, std::ios::binary) << c.contents;
    host.boxes.clear();
    Load(path);
    EXPECT_EQ(host.boxes, std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(engine.List().Count(), 1);
    EXPECT_TRUE(Has(kbF9, 0));
    EXPECT_EQ(host.fileName, "QUILL.MAC");
  }
}

TEST_F(MacroLoad, OlderResourceKeepsTheStartupMacroThatStays) {
  // A 2.1 resource: the 2.2 file with the older header and without the start-up field.
  const std::string path22 = File("new.MAC", {{kbF7, 0}});
  std::ifstream in(path22, std::ios::binary);
  std::string b(std::istreambuf_iterator<char>(in), {});
  std::string old = b.substr(0, 34) + '\x23' + "Quilloran Editor 2.1 Makroressource" +
                    b.substr(69, b.size() - 69 - 3) + b.substr(b.size() - 1);
  const std::string path = dir + "/old.MAC";
  std::ofstream(path, std::ios::binary) << old;
  Make(kbF9, Keys("o"));
  engine.SetStartupMacro(0);
  Load(path, {cmNo});
  ASSERT_EQ(engine.List().Count(), 2);
  EXPECT_EQ(engine.StartupMacro(), engine.List().FindExact(kbF9, 0));
  Load(path, {cmYes});
  EXPECT_EQ(engine.StartupMacro(), -1);
}

TEST_F(MacroLoad, SavingReportsAFailureAndKeepsTheName) {
  Make(kbF9, Keys("o"));
  host.chosenFile = dir + "/no/such/dir/x.MAC";
  engine.SaveMacrosAs();
  EXPECT_EQ(host.boxes,
            std::vector<std::string>{"Fehler beim Schreiben von " + dir + "/no/such/dir/x.MAC !"});
  EXPECT_EQ(host.fileName, "QUILL.MAC");
  EXPECT_FALSE(host.saveOnExit);
  host.chosenFile = dir + "/x.MAC";
  engine.SaveMacrosAs();
  EXPECT_EQ(host.fileName, dir + "/x.MAC");
  EXPECT_TRUE(host.saveOnExit);
  EXPECT_EQ(host.status.back(), "Makrodatei " + dir + "/x.MAC erfolgreich gespeichert.");
}

}  // namespace
}  // namespace quill::testing
