// When the desktop file is written: by "Oberfläche speichern...", at the end and before child
// programs while the user wants it; a failed write leaves the old file as it was; "Oberfläche
// laden..." replaces the desktop after its question.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "common/program_events.h"
#include "common/program_host.h"
#include "lists/desktop_file.h"
#include "platform/dos_files.h"
#include "tests/lists/desktop_files_support.h"
#include "tests/support/config_isolation.h"
#include "textui/stream_memory.h"

namespace quill {
namespace {

using testing::ReadBytes;
using testing::TDesktopFileTest;
using testing::WriteBytes;

// Fixture that judges a written desktop file by its effect: TextsIn starts a second program on the
// file and returns the texts it restores, front to back. The names are copied out before that
// program ends, because the windows go with it.
class DesktopWrite : public TDesktopFileTest {
 protected:
  void SetUp() override {
    dir.Write("a.txt", "alpha\n");
    dir.Write("b.txt", "beta\n");
  }
  // The file names of the text windows a desktop file holds, read by a new program.
  std::vector<std::string> TextsIn(const std::string& path) {
    std::vector<std::string> names;
    {
      std::string shown;
      auto app = Start({"-D" + path}, shown);
      for (TTextWindow* w : Texts()) names.push_back(Name(w));
    }
    Forget();
    return names;
  }
};

// The desktop starts with a.txt alone and b.txt is opened afterwards, so finding b.txt in the file
// shows that it was written again at the end.
TEST_F(DesktopWrite, WrittenAtTheEndWhenWantedAndFoundAtStart) {
  const struct {
    const char* name;
    bool saveDesktop;
    bool fileAtStart;
    bool written;
  } cases[] = {
      {"option on, file found", true, true, true},
      {"option off", false, true, false},
      {"no file at start (built-in name without its flag)", true, false, false},
  };
  for (const auto& c : cases) {
    const std::string path = dir.path() + "/QUILL.DSK";
    // Removes what the previous case left in the directory, so that fileAtStart alone decides
    // whether there is a file to find.
    std::filesystem::remove(path);
    if (c.fileAtStart) MakeDesktop("QUILL.DSK", {"a.txt"});
    {
      // No -D option is given: the program has to find QUILL.DSK by itself. The write under test
      // happens when app leaves this block.
      TEditorApp app(display, {});
      Options().Env.SaveDesktop = c.saveDesktop;
      Context().Host().OpenFile("b.txt");
    }
    Forget();
    // Without a file at the start, none may appear in either place, the working directory or the
    // user's configuration directory.
    if (!c.fileAtStart) {
      EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
      EXPECT_FALSE(std::filesystem::exists(testing::TConfigIsolation::Home() + "/quill/QUILL.DSK"))
          << c.name;
      continue;
    }
    std::vector<std::string> want = {ExpandPath("a.txt")};
    // The window opened last is in front, so b.txt comes first in the expected list.
    if (c.written) want.insert(want.begin(), ExpandPath("b.txt"));
    EXPECT_EQ(TextsIn(path), want) << c.name;
  }
}

TEST_F(DesktopWrite, FoundInTheUserConfigurationDirectoryAndWrittenBackThere) {
  const std::string home = testing::TConfigIsolation::Home() + "/quill";
  std::filesystem::create_directories(home);
  const std::string made = MakeDesktop("QUILL.DSK", {"a.txt"});
  // Moved, not copied: with a file left in the scratch directory the start could find that one
  // instead.
  std::filesystem::rename(made, home + "/QUILL.DSK");
  {
    std::string shown;
    auto app = Start({}, shown);
    EXPECT_EQ(shown, "");
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(ConfigFiles().Name(TConfigKind::Desktop), home + "/QUILL.DSK");
    Options().Env.SaveDesktop = true;
    Context().Host().OpenFile("b.txt");
  }
  Forget();
  // The file goes back to the place it was found in, and no second one appears in the scratch
  // directory.
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/QUILL.DSK"));
  EXPECT_EQ(TextsIn(home + "/QUILL.DSK"),
            (std::vector<std::string>{ExpandPath("b.txt"), ExpandPath("a.txt")}));
}

TEST_F(DesktopWrite, WrittenBeforeChildProgramsWhenWanted) {
  const std::string path = MakeDesktop("QUILL.DSK", {"a.txt"});
  {
    TEditorApp app(display, {});
    Options().Env.SaveDesktop = true;
    Context().Host().OpenFile("b.txt");
    Options().Env.SaveOptions = false;
    Events().RunShutdownWriters(true);
    // With the option off again, b.txt can have reached the file only through the
    // RunShutdownWriters call above.
    Options().Env.SaveDesktop = false;  // not again at the end
  }
  Forget();
  EXPECT_EQ(TextsIn(path), (std::vector<std::string>{ExpandPath("b.txt"), ExpandPath("a.txt")}));
}

TEST_F(DesktopWrite, AFailedWriteSaysSoAndLeavesNoFile) {
  TEditorApp app(display, {"a.txt"});
  std::string shown;
  // Queued before the write, because the message appears while WriteDesktopFile is still running
  // and the checkpoint has to capture the screen then.
  display.PushCheckpoint([&] { shown = display.Text(); });
  // The directory "fehlt" does not exist, so the file cannot be created; the last check makes sure
  // the directory was not created either.
  EXPECT_FALSE(WriteDesktopFile(dir.path() + "/fehlt/x.dsk"));
  EXPECT_TRUE(Shows(shown, "Fehler beim Schreiben von")) << shown;
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/fehlt"));
}

// A full disk (a file-size limit in a child): the old file is kept whole.
TEST_F(DesktopWrite, AFullDiskKeepsTheOldFile) {
  const std::string path = MakeDesktop("QUILL.DSK", {"a.txt"});
  const std::string before = ReadBytes(path);
  // The size limit holds for a whole process and could not be raised again without privileges, so
  // it is set in a child.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // program can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Half of the old file's size is certainly too little for a desktop with one more text.
    rlimit limit{static_cast<rlim_t>(before.size() / 2), static_cast<rlim_t>(before.size() / 2)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    TEditorApp app(display, {"a.txt", "b.txt"});
    std::string shown;
    display.PushCheckpoint([&] { shown = display.Text(); });
    const bool written = WriteDesktopFile(path);
    ::_exit(!written && Shows(shown, "Fehler beim Schreiben von") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // False if a signal killed the child, which keeps a crash apart from a wrong result (exit status
  // 1).
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(DesktopWrite, ViewsWithoutAStreamTypeAreLeftOut) {
  // A window class made up for this test, with no stream type registered for it.
  class TUnregistered : public TWindow {
   public:
    TUnregistered() : TWindow(TRect(5, 5, 40, 12), "ohne Typ", 5) {}
  };
  const std::string path = dir.path() + "/ohne.dsk";
  TWindow* odd = nullptr;
  {
    TEditorApp app(display, {"a.txt"});
    odd = new TUnregistered();
    TProgram::deskTop->Insert(odd);
    // A snapshot of the order, since the write has to leave the view out of the file and yet keep
    // it on the desktop at the same position.
    const std::vector<TView*> before = TProgram::deskTop->SubViews();
    ASSERT_TRUE(WriteDesktopFile(path));
    EXPECT_EQ(TProgram::deskTop->SubViews(), before) << "put back where it was";
    EXPECT_EQ(TProgram::deskTop->current, odd);
  }
  Forget();
  std::string shown;
  auto app = Start({"-D" + path}, shown);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Windows(), 2) << "the text and the clipboard";
}

// Keys and checkpoints are queued first and consumed in order once app.Run starts, so each Check
// sees the screen as the keys before it left it.
TEST_F(DesktopWrite, SavedAndLoadedThroughTheMenus) {
  std::string saved, question, loaded;
  TEditorApp app(display, {"a.txt", "b.txt"});
  // "Optionen › Speichern › Oberfläche speichern...": the proposed name.
  Key(kbAltO);
  Type("sb");
  Key(kbEnter);
  Check([&] { saved = display.Row(24); });
  // Changes the desktop after saving: b.txt moves into the pick list, and the load has to undo
  // both.
  Key(kbAltF3);  // b.txt closed
  // "Optionen › Laden › Oberfläche laden...": the desktop file, then "Ja".
  Key(kbAltO);
  Type("lb");
  Key(kbEnter);
  Check([&] { question = display.Text(); });
  Key(kbEnter);
  Check([&] { loaded = display.Row(24); });
  app.Run();
  const std::string file = ConfigFiles().Name(TConfigKind::Desktop);
  EXPECT_NE(saved.find("erfolgreich gespeichert"), std::string::npos) << saved;
  EXPECT_TRUE(Shows(question, "Wollen Sie wirklich alle Fenster")) << question;
  EXPECT_NE(loaded.find("erfolgreich geladen"), std::string::npos) << loaded;
  EXPECT_TRUE(ConfigFiles().WriteBack(TConfigKind::Desktop));
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Name(Texts()[0]), ExpandPath("b.txt"));
  EXPECT_EQ(PickList().Count(), 0) << "the file's pick list (empty) replaced the one with b.txt";
}

TEST_F(DesktopWrite, LoadAnsweredNoChangesNothingAndARefusedFileKeepsTheClipboard) {
  const std::string bad = dir.path() + "/kaputt.dsk";
  // Eight bytes that cannot hold a desktop, so the load fails only after the question has been
  // answered with yes.
  WriteBytes(bad, "Quillora");
  TEditorApp app(display, {"a.txt"});
  // Name returns a reference; setting it makes the load dialog propose this file, and Enter is
  // enough to choose it.
  ConfigFiles().Name(TConfigKind::Desktop) = bad;
  TTextWindow* clipboard = ClipboardWindow();
  std::string refused;
  Key(kbAltO);
  Type("lb");
  Key(kbEnter);
  Type("n");  // "Nein": nothing changes
  size_t afterNo = 0;
  Check([&] { afterNo = Texts().size(); });
  Key(kbAltO);
  Type("lb");
  Key(kbEnter);
  Type("j");
  Check([&] { refused = display.Text(); });
  Key(kbEnter);
  app.Run();
  EXPECT_EQ(afterNo, 1u);
  EXPECT_TRUE(Shows(refused, "Fehler beim Lesen der Datei!")) << refused;
  // The same pointer as before: the clipboard window outlives the failed load, while the text
  // windows are already closed.
  EXPECT_EQ(ClipboardWindow(), clipboard);
  EXPECT_EQ(Texts().size(), 0u) << "the windows were closed by the re-initialisation";
  EXPECT_EQ(ConfigFiles().Name(TConfigKind::Desktop), bad);
}

}  // namespace
}  // namespace quill
