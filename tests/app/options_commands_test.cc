/*
 * Exercises reading, loading, saving and writing option files, with the rest of the program
 * replaced by a host that records calls. The usual path runs from Changed() through
 * EncodeOptionsRecord or WriteOptions into a file in a temporary directory made for the test, then
 * back through ReadOptionsAtStart or LoadOptions into options that start as built in. The two
 * readers differ on purpose in the expectations: start-up lets a palette switch win and falls back
 * to the built-in environment word on bad content, while loading takes the file's palette and
 * keeps its words.
 */
#include "app/options_commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/options_file.h"

namespace quill {
namespace {

namespace ol = options_layout;

// Records what the operations ask of the program.
class TRecordingHost : public TOptionsHost {
 public:
  std::vector<std::string> errors, statusMessages;
  std::vector<THelpContext> overrides;
  // 167 bytes, the same length as OtherPalette(), so a palette read from a file can replace it;
  // the fill byte differs, which shows whose palette is in force.
  std::string palette = std::string(167, '\x1F');
  bool paletteSwitch = false, paletteSwitchApplied = false;
  bool canShowLarge = true, mono = false, large = false, idleBusy = false;
  int printerResets = 0, typematicCalls = 0, menuUpdates = 0, redraws = 0, overrideClears = 0;

  void ShowError(std::string_view t) override { errors.emplace_back(t); }
  void ShowStatusMessage(std::string_view t) override { statusMessages.emplace_back(t); }
  void SetStatusOverride(THelpContext c) override { overrides.push_back(c); }
  void ClearStatusOverride() override { ++overrideClears; }
  void SetIdleBusy(bool b) override { idleBusy = b; }
  bool CanShowLargeScreen() const override { return canShowLarge; }
  bool IsMonochrome() const override { return mono; }
  bool ShowsLargeScreen() const override { return large; }
  // A request for the large screen is dropped when the display cannot show it, so large reflects
  // the result and not the request.
  void SetLargeScreen(bool l) override { large = l && canShowLarge; }
  bool HasPaletteSwitch() const override { return paletteSwitch; }
  // Becomes true only if a palette switch was present at the time of the call; a call without one
  // leaves no trace here.
  void ApplyPaletteSwitch() override { paletteSwitchApplied = paletteSwitch; }
  std::string ApplicationPalette() const override { return palette; }
  void SetApplicationPalette(std::string_view p) override { palette = p; }
  void Redraw() override { ++redraws; }
  void ResetPrinter() override { ++printerResets; }
  void SetTypematic(uint8_t, uint8_t) override { ++typematicCalls; }
  void UpdateChildMenuTexts() override { ++menuUpdates; }
  void OptionsChanged(const TOptions&) override { ++optionsChanged; }
  int optionsChanged = 0;
};

class OptionsCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template must be a writable array, and
    // dir_ can be set only after the call.
    char tmpl[] = "/tmp/quill-options-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string Path(const char* name) const { return dir_ + "/" + name; }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before the code under test opens it.
  static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // A file that cannot be opened gives an empty vector, not an error, so callers compare the size
  // or the content.
  static std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static TOptions Changed() {
    TOptions o = BuiltInOptions();
    o.Env.UnixLineEnds = true;
    o.Env.SaveOptions = true;
    o.Editor.WordWrap = true;
    o.TabSize = 3;
    o.EndColumn = 100;
    o.Programs[1] = {"/bin/true", "-x @"};
    o.Saver = {7, 1, true};
    // The flags were set one by one; packing brings EnvironmentWord and EditorWord in line with
    // them. Without it, comparisons of the words and of the flags would disagree.
    o.PackWords();
    return o;
  }
  static std::string OtherPalette() { return std::string(167, '\x4E'); }

  std::string dir_;
  TRecordingHost host_;
};

TEST_F(OptionsCommands, NoFileMeansBuiltInOptions) {
  std::string name;
  TOptions o = BuiltInOptions();
  host_.paletteSwitch = true;
  host_.large = true;
  // An empty name is the "no file" case: no error is shown, whereas a name whose file is missing
  // is reported.
  ReadOptionsAtStart(name, o, host_);
  EXPECT_EQ(o, BuiltInOptions());
  EXPECT_TRUE(host_.errors.empty());
  EXPECT_TRUE(host_.paletteSwitchApplied);
  EXPECT_FALSE(host_.large) << "43/50 lines go back to 25 while bit 0 is off";
  EXPECT_EQ(host_.typematicCalls, 1);
  EXPECT_EQ(host_.menuUpdates, 1);
  EXPECT_FALSE(host_.idleBusy);
}

TEST_F(OptionsCommands, WrittenFileIsReadBackAsTheSameState) {
  TOptions written = Changed();
  host_.palette = OtherPalette();
  ASSERT_TRUE(WriteOptions(Path("QUILL.ED"), true, written, host_));
  EXPECT_EQ(Read(Path("QUILL.ED")).size(), 1944u);
  EXPECT_EQ(host_.overrides, std::vector<THelpContext>{hcSavingOptions});

  // A second host starts with the default palette and zero counters, so what it records comes from
  // the reading and not from the write above.
  TRecordingHost fresh;
  std::string name = Path("QUILL.ED");
  TOptions read = BuiltInOptions();
  ReadOptionsAtStart(name, read, fresh);
  EXPECT_TRUE(fresh.errors.empty());
  EXPECT_EQ(name, Path("QUILL.ED"));
  EXPECT_EQ(read, written);
  EXPECT_TRUE(read.Env.UnixLineEnds);
  EXPECT_EQ(fresh.palette, OtherPalette());
  EXPECT_EQ(fresh.printerResets, 1);
  EXPECT_EQ(fresh.optionsChanged, 1) << "the flags are handed on";
  EXPECT_EQ(fresh.overrides, std::vector<THelpContext>{hcLoadingOptions});
  EXPECT_GE(fresh.overrideClears, 1);
}

TEST_F(OptionsCommands, WriteOptionsLooksAtTheWriteBackFlag) {
  TOptions o = Changed();
  // With the write-back flag false, the call reports success although it creates no file; a true
  // result therefore does not prove that a file exists.
  EXPECT_TRUE(WriteOptions(Path("QUILL.ED"), false, o, host_));
  EXPECT_NE(access(Path("QUILL.ED").c_str(), F_OK), 0);
}

TEST_F(OptionsCommands, WriteFailureIsReportedAndKeepsTheOldFile) {
  TOptions o = Changed();
  std::vector<uint8_t> old = {1, 2, 3};
  Write(Path("QUILL.ED"), old);
  {
    // The new file cannot be written whole: the write stops at a file-size limit.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring it
    // makes the write fail with an error that WriteOptions can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, to 16 bytes of a 1944-byte record; the unchanged hard limit
    // allows the old value to be restored afterwards.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit and the signal handler are back, because both
    // apply to the whole process, including the test's own output.
    const bool written = WriteOptions(Path("QUILL.ED"), true, o, host_);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
  }
  ASSERT_EQ(host_.errors.size(), 1u);
  EXPECT_EQ(host_.errors[0], "Fehler beim Schreiben von " + Path("QUILL.ED") + " !");
  EXPECT_EQ(Read(Path("QUILL.ED")), old);

  host_.errors.clear();
  // Here the directory does not exist, so the file cannot even be created; this too must give
  // exactly one message.
  EXPECT_FALSE(WriteOptions(dir_ + "/missing/QUILL.ED", true, o, host_));
  EXPECT_EQ(host_.errors.size(), 1u);
}

// What start-up makes of a damaged file: the message, whether the name stays.
struct StartCase {
  const char* what;
  // Edits a copy of the good record in place, and may also shorten it.
  std::function<void(std::vector<uint8_t>&)> damage;
  bool message;
  bool nameKept;
};

TEST_F(OptionsCommands, BadFilesAtStartUp) {
  // Stores a length byte followed by the characters, as the record keeps its text fields: put(b,
  // at, "255") writes 3, '2', '5', '5'. Bytes beyond the new length keep their old content.
  auto put = [](std::vector<uint8_t>& b, size_t at, std::string_view s) {
    b[at] = static_cast<uint8_t>(s.size());
    std::memcpy(b.data() + at + 1, s.data(), s.size());
  };
  // A file of unacceptable size loses its name, while one of full size with bad content keeps it.
  // A length of 1941, three bytes below the full 1944, passes only together with the 2.0 header.
  const StartCase cases[] = {
      {"good", [](auto&) {}, false, true},
      {"short", [](auto& b) { b.resize(100); }, true, false},
      {"2.3 without screen saver", [](auto& b) { b.resize(1941); }, true, false},
      {"2.0 without screen saver",
       [](auto& b) {
         // Nine bytes overwrite the start of the header without a terminating zero, leaving the
         // rest of the record as it was.
         std::memcpy(b.data(), "QUILL 2.0", 9);
         b.resize(1941);
       },
       false, true},
      {"wrong header", [](auto& b) { b[0] = 'X'; }, true, true},
      {"bad tab size", [&](auto& b) { put(b, ol::TabSize, "1"); }, true, true},
      {"bad end column", [&](auto& b) { put(b, ol::EndColumn, "255"); }, true, true},
      {"bad print interval", [&](auto& b) { put(b, ol::PrintInterval, "x"); }, true, true},
  };
  TOptions changed = Changed();
  const std::vector<uint8_t> good = EncodeOptionsRecord(changed, OtherPalette());
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> b = good;
    c.damage(b);
    Write(Path("X.ED"), b);
    TRecordingHost host;
    // The switch is set for every case, including the good ones, so OtherPalette() from the file
    // must never reach the host.
    host.paletteSwitch = true;
    std::string name = Path("X.ED");
    TOptions o = BuiltInOptions();
    ReadOptionsAtStart(name, o, host);
    if (c.message) {
      ASSERT_EQ(host.errors.size(), 1u);
      EXPECT_EQ(host.errors[0], Path("X.ED") + " ist ung\x81ltig!");
      EXPECT_EQ(o.EnvironmentWord, kBuiltInEnvironmentWord);
      // The environment must be the built-in one even where the damage lies in a later field, such
      // as the tab size, and the file's own words were intact.
      EXPECT_EQ(o.Env, BuiltInOptions().Env);
      EXPECT_EQ(host.printerResets, 0);
    } else {
      EXPECT_TRUE(host.errors.empty());
      EXPECT_EQ(o.Env, changed.Env);
    }
    EXPECT_TRUE(host.paletteSwitchApplied) << "the palette switch wins at start-up";
    EXPECT_EQ(host.palette, std::string(167, '\x1F'));
    EXPECT_EQ(name.empty(), !c.nameKept);
    EXPECT_EQ(host.typematicCalls, 1);
    EXPECT_FALSE(host.idleBusy);
  }
}

TEST_F(OptionsCommands, WritingKeepsTheFileModeAndFollowsALink) {
  TOptions o = Changed();
  Write(Path("real.ED"), {1});
  // chmod sets the mode exactly, whereas the mode of a newly created file would depend on the
  // umask.
  ASSERT_EQ(chmod(Path("real.ED").c_str(), 0640), 0);
  ASSERT_EQ(symlink(Path("real.ED").c_str(), Path("link.ED").c_str()), 0);
  ASSERT_TRUE(WriteOptions(Path("link.ED"), true, o, host_));
  struct stat st;
  // lstat looks at the link itself and stat at its target; both are needed to tell a followed link
  // from one replaced by a regular file.
  ASSERT_EQ(lstat(Path("link.ED").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
  ASSERT_EQ(stat(Path("real.ED").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Read(Path("real.ED")).size(), 1944u);
  EXPECT_NE(access(Path("real.ED.$$$").c_str(), F_OK), 0) << "no temporary file is left";
}

TEST_F(OptionsCommands, AFifoIsNotReadAndDoesNotBlock) {
  // Opening a FIFO for reading normally blocks until a writer appears. There is none here, so a
  // plain open would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(Path("fifo.ED").c_str(), 0600), 0);
  std::string name = Path("fifo.ED");
  TOptions o = BuiltInOptions();
  ReadOptionsAtStart(name, o, host_);
  EXPECT_EQ(host_.errors, std::vector<std::string>{Path("fifo.ED") + " ist ung\x81ltig!"});
  EXPECT_EQ(name, "");
}

TEST_F(OptionsCommands, MissingFileAtStartUpClearsTheName) {
  std::string name = Path("gone.ED");
  TOptions o = BuiltInOptions();
  ReadOptionsAtStart(name, o, host_);
  EXPECT_EQ(host_.errors, std::vector<std::string>{Path("gone.ED") + " ist ung\x81ltig!"});
  EXPECT_EQ(name, "");
}

TEST_F(OptionsCommands, StoredPaletteOfAnotherLengthIsNotTaken) {
  TOptions o = Changed();
  // The record is otherwise valid, so the 20-byte palette alone is passed over without a message;
  // the tab size of 3 shows that the remaining options were still taken.
  Write(Path("p.ED"), EncodeOptionsRecord(o, std::string(20, '\x70')));
  std::string name = Path("p.ED");
  TOptions read = BuiltInOptions();
  ReadOptionsAtStart(name, read, host_);
  EXPECT_TRUE(host_.errors.empty());
  EXPECT_EQ(host_.palette, std::string(167, '\x1F'));
  EXPECT_EQ(read.TabSize, 3);
}

TEST_F(OptionsCommands, SaveAsSetsTheNameAndTheWriteBackFlag) {
  std::string name = "QUILL.ED";
  bool writeBack = false;
  TOptions o = Changed();
  // The file is written although writeBack is false on entry; saving under a name turns the flag
  // on and does not ask for it.
  ASSERT_TRUE(SaveOptionsAs(Path("proj.ED"), name, writeBack, o, host_));
  EXPECT_EQ(name, Path("proj.ED"));
  EXPECT_TRUE(writeBack);
  EXPECT_EQ(host_.statusMessages, std::vector<std::string>{"Optionendatei " + Path("proj.ED") +
                                                           " erfolgreich gespeichert."});
  EXPECT_EQ(Read(Path("proj.ED")), EncodeOptionsRecord(o, host_.palette));

  // The failing save gets its own copy of the name, which shows that the name stays unchanged when
  // the write fails.
  std::string other = name;
  EXPECT_FALSE(SaveOptionsAs(dir_ + "/no/such/dir.ED", other, writeBack, o, host_));
  EXPECT_EQ(host_.errors, std::vector<std::string>{"Fehler beim Schreiben der Datei!"});
  EXPECT_EQ(other, name);
}

TEST_F(OptionsCommands, LoadTakesThePaletteEvenWithAPaletteSwitch) {
  TOptions written = Changed();
  Write(Path("l.ED"), EncodeOptionsRecord(written, OtherPalette()));
  host_.paletteSwitch = true;
  std::string name;
  bool writeBack = false;
  TOptions o = BuiltInOptions();
  // The switch is set, yet the palette of the file is expected: a file loaded on request overrides
  // it, unlike one read at start-up.
  ASSERT_TRUE(LoadOptions(Path("l.ED"), name, writeBack, o, host_));
  EXPECT_EQ(o, written);
  EXPECT_EQ(host_.palette, OtherPalette());
  EXPECT_FALSE(host_.paletteSwitchApplied);
  EXPECT_EQ(name, Path("l.ED"));
  EXPECT_TRUE(writeBack);
  EXPECT_EQ(host_.statusMessages,
            std::vector<std::string>{"Optionendatei " + Path("l.ED") + " erfolgreich geladen."});
  EXPECT_EQ(host_.printerResets, 1);
  EXPECT_EQ(host_.redraws, 1);
  EXPECT_EQ(host_.menuUpdates, 1);
  EXPECT_EQ(host_.optionsChanged, 1);
}

TEST_F(OptionsCommands, LoadOfABadTabSizeKeepsTheWordsOfThatFile) {
  TOptions written = Changed();
  std::vector<uint8_t> b = EncodeOptionsRecord(written, OtherPalette());
  // The +1 skips the length byte, so the field keeps its length and its first digit becomes a
  // letter.
  b[ol::TabSize + 1] = 'z';
  Write(Path("bad.ED"), b);
  std::string name = "QUILL.ED";
  bool writeBack = false;
  TOptions o = BuiltInOptions();
  EXPECT_FALSE(LoadOptions(Path("bad.ED"), name, writeBack, o, host_));
  EXPECT_EQ(host_.errors, std::vector<std::string>{"Optionendatei ist ung\x81ltig!"});
  // The words are taken before the text fields are checked, so this failure leaves the options
  // partly changed: flags from the file, but tab size, programs, palette, name and write-back flag
  // as before.
  EXPECT_EQ(o.EnvironmentWord, written.EnvironmentWord);
  EXPECT_EQ(o.Env, written.Env) << "flags follow the taken words";
  EXPECT_EQ(o.Editor, written.Editor);
  EXPECT_EQ(o.TabSize, 8);
  EXPECT_EQ(o.Programs[1], TChildProgram{});
  EXPECT_EQ(host_.palette, std::string(167, '\x1F'));
  EXPECT_EQ(name, "QUILL.ED");
  EXPECT_FALSE(writeBack);
  EXPECT_EQ(host_.menuUpdates, 1) << "menu texts are set in every case";
}

TEST_F(OptionsCommands, LoadFailures) {
  // Too few bytes count as a read error, the same message as for a missing file or a directory; a
  // wrong header in a complete record is reported as invalid.
  std::vector<uint8_t> shortFile(1000, 0);
  Write(Path("short.ED"), shortFile);
  std::vector<uint8_t> wrongHeader = EncodeOptionsRecord(Changed(), "");
  wrongHeader[3] = 'Q';
  Write(Path("header.ED"), wrongHeader);
  const std::pair<std::string, std::string> cases[] = {
      {Path("short.ED"), "Fehler beim Lesen der Datei!"},
      {Path("missing.ED"), "Fehler beim Lesen der Datei!"},
      {dir_, "Fehler beim Lesen der Datei!"},
      {Path("header.ED"), "Optionendatei ist ung\x81ltig!"},
  };
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(file);
    TRecordingHost host;
    std::string name = "QUILL.ED";
    bool writeBack = false;
    TOptions o = BuiltInOptions();
    EXPECT_FALSE(LoadOptions(file, name, writeBack, o, host));
    EXPECT_EQ(host.errors, std::vector<std::string>{message});
    EXPECT_EQ(o, BuiltInOptions());
    EXPECT_EQ(name, "QUILL.ED");
  }
}

TEST_F(OptionsCommands, FontBitsNeedADisplayThatCanShowFonts) {
  TOptions written = Changed();
  written.Env.SaveFonts = true;
  written.Printer.OwnCharset = true;
  // Changed() packed the words before these two flags were set, so they must be packed again.
  written.PackWords();
  Write(Path("f.ED"), EncodeOptionsRecord(written, ""));
  // The same file is read both ways: a colour display keeps the two font flags, and a monochrome
  // one clears them without an error.
  for (bool mono : {false, true}) {
    TRecordingHost host;
    host.mono = mono;
    std::string name = Path("f.ED");
    TOptions o = BuiltInOptions();
    ReadOptionsAtStart(name, o, host);
    EXPECT_EQ(o.Env.SaveFonts, !mono);
    EXPECT_EQ(o.Printer.OwnCharset, !mono);
  }
}

TEST(OptionsLoadDialog, InitialName) {
  // A bare file name is replaced by a pattern, while a name with a directory is offered unchanged.
  EXPECT_EQ(LoadOptionsInitialName("QUILL.ED"), "*.ED");
  EXPECT_EQ(LoadOptionsInitialName("/home/u/QUILL.ED"), "/home/u/QUILL.ED");
}

}  // namespace
}  // namespace quill
