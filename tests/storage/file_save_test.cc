// Saving text files: byte-exact round trips, backups, names, write protection, links.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "store_test_support.h"

namespace quill::store_test {
namespace {

using Strings = std::vector<std::string>;

// Saves texts through TTextStore and checks the bytes on disk, the backup, the permission bits,
// the store's status and the questions put to the host. Most tests write a file, load it, change a
// line and save, because the load fixes the name and the kind of line end that the save uses.
// Answers to questions are queued in the host before the save that asks them. The helpers look at
// the real directory, so a forgotten temporary or backup file makes a test fail. Every path lies
// in the fixture's own directory.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Sorted because a directory iterator gives its entries in no fixed order. Hidden files are listed
// too, so comparing with the full expected list also proves that nothing else was left behind.
Strings DirEntries(const std::string& dir) {
  Strings out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    out.push_back(e.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

class FileSaveTest : public StoreFixture {
 protected:
  // Loads path (written with bytes first) and saves it back.
  std::string RoundTrip(const std::string& bytes) {
    WriteBytes(Path("t.txt"), bytes);
    TTextStore store;
    store.LoadFromFile(Path("t.txt"));
    // The text is saved without any change to it; the save still writes the file, as the row that
    // adds an EOF byte shows.
    store.SaveToFile();
    EXPECT_EQ(store.Status, tsOk);
    return ReadBytes(Path("t.txt"));
  }
};

// One row of the round-trip table: the file's bytes, the two options that affect writing, and the
// bytes expected after load and save.
struct TRoundTrip {
  const char* name;
  std::string in;
  bool unixEnds, eofChar;
  std::string out;
};

// Test lists and ctest show the case by its name.
void PrintTo(const TRoundTrip& c, std::ostream* os) {
  *os << c.name;
}

class FileRoundTripTest : public FileSaveTest, public ::testing::WithParamInterface<TRoundTrip> {};

TEST_P(FileRoundTripTest, WritesTheExpectedBytes) {
  const TRoundTrip& c = GetParam();
  FileOptions().UnixLineEnds = c.unixEnds;
  // Used twice in a round trip: the load drops the EOF byte and the save adds one. That is why
  // "b\x1a" comes back with one such byte and "b" gains one.
  FileOptions().UseEofChar = c.eofChar;
  EXPECT_EQ(RoundTrip(c.in), c.out);
}

// A line of 600 characters with blanks where the forced breaks fall.
std::string Line600() {
  std::string s;
  // Blanks fall at 250 to 253 and 504 to 507, besides every seventh place. The first break comes
  // after 254 characters, and its four trailing blanks move on, so the pieces are 0 to 249, 250 to
  // 503 and 504 to 599. Places 249, 503 and 599 hold letters, so no piece ends in a blank that
  // could be trimmed.
  for (int i = 0; i < 600; ++i) s += (i % 254 >= 250 || i % 7 == 3) ? ' ' : char('a' + i % 26);
  return s;
}

// UnixLineEnds has no effect on a text read with line ends: CR LF stays, and LF CR or a lone CR is
// written as CR LF even with the option on. With mixed ends the first decides, so "a\nb\r\nc\rd"
// is written with LF throughout. Strings with NUL bytes are given their length, as they would
// otherwise end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileRoundTripTest,
    ::testing::Values(TRoundTrip{"CrLfIdentical", "a\r\nb\r\n", false, false, "a\r\nb\r\n"},
                      TRoundTrip{"CrLfKeptWithUnixEnds", "a\r\nb\r\n", true, false, "a\r\nb\r\n"},
                      TRoundTrip{"LfIdentical", "a\nb\n", false, false, "a\nb\n"},
                      TRoundTrip{"LfIdenticalWithUnixEnds", "a\nb\n", true, false, "a\nb\n"},
                      TRoundTrip{"NoFinalLineEnd", "a\r\nb", false, false, "a\r\nb"},
                      TRoundTrip{"NoFinalLineEndLf", "a\nb", false, false, "a\nb"},
                      TRoundTrip{"FirstLineEndDecides", "a\nb\r\nc\rd", false, false, "a\nb\nc\nd"},
                      TRoundTrip{"LfCrBecomesCrLf", "a\n\rb", true, false, "a\r\nb"},
                      TRoundTrip{"CrAloneBecomesCrLf", "a\rb\r", true, false, "a\r\nb\r\n"},
                      TRoundTrip{"CrCrIsAnEmptyLine", "a\r\rb", false, false, "a\r\n\r\nb"},
                      TRoundTrip{"EmptyStaysEmpty", "", false, false, ""},
                      TRoundTrip{"TrailingBlanksGone", "a  \r\nb \r\n", false, false, "a\r\nb\r\n"},
                      TRoundTrip{"TabsBecomeBlanks", "x\ty", false, false, "x       y"},
                      TRoundTrip{"LongLineSplit", std::string(300, 'z') + "\r\n", false, false,
                                 std::string(254, 'z') + "\r\n" + std::string(46, 'z') + "\r\n"},
                      // Split at the forced breaks, every blank kept: the blanks before a break
                      // begin the next line. The pieces joined are the line.
                      TRoundTrip{"Line600SplitLosesNothing", Line600() + "\n", false, false,
                                 Line600().substr(0, 250) + "\n" + Line600().substr(250, 254) +
                                     "\n" + Line600().substr(504) + "\n"},
                      TRoundTrip{"EofByteKept", "a\r\nb\x1a", false, true, "a\r\nb\x1a"},
                      TRoundTrip{"EofByteAdded", "a\r\nb", false, true, "a\r\nb\x1a"},
                      TRoundTrip{"BinaryBytesKept", std::string("\0\xff\x1b", 3), false, false,
                                 std::string("\0\xff\x1b", 3)},
                      TRoundTrip{"NulBytesInLines", std::string("a\0b\n\0\0\n", 7), false, false,
                                 std::string("a\0b\n\0\0\n", 7)}),
    [](const auto& p) { return std::string(p.param.name); });

// The split pieces of a long line joined again give the line of the file back.
TEST_F(FileSaveTest, SplitPiecesJoinToTheOriginalLine) {
  WriteBytes(Path("t.txt"), Line600() + "\n");
  TTextStore store;
  store.LoadFromFile(Path("t.txt"));
  // Three pieces, and an empty fourth line because the file ends with a line end.
  ASSERT_EQ(store.Count(), 4);
  EXPECT_EQ(store.GetLine(0) + store.GetLine(1) + store.GetLine(2), Line600());
  // Saved and read again, the pieces stay what they are: no later save loses a blank.
  store.SaveToFile();
  const std::string once = ReadBytes(Path("t.txt"));
  TTextStore again;
  again.LoadFromFile(Path("t.txt"));
  EXPECT_EQ(Lines(again), Lines(store));
  again.SaveToFile();
  EXPECT_EQ(ReadBytes(Path("t.txt")), once);
}

// A new text, or one read without any line end, is written as the option says; a text read
// with line ends keeps them, also under another name.
TEST_F(FileSaveTest, LineEndsOfNewTextsFollowTheOption) {
  for (bool unixEnds : {false, true}) {
    // Both settings are tried with the same three texts; the option may change the first two and
    // must leave the third alone.
    FileOptions().UnixLineEnds = unixEnds;
    const std::string end = unixEnds ? "\n" : "\r\n";
    TTextStore fresh;
    fresh.LoadFromFile(Path("fresh.txt"));
    // A new text already has one empty line, so inserting at index 1 makes two lines, and the file
    // begins with a line end.
    fresh.InsertLine(1, "b");
    fresh.SaveToFile();
    EXPECT_EQ(ReadBytes(Path("fresh.txt")), end + "b");
    WriteBytes(Path("one.txt"), "a");
    TTextStore one;
    one.LoadFromFile(Path("one.txt"));
    one.InsertLine(1, "b");
    one.SaveToFile();
    EXPECT_EQ(ReadBytes(Path("one.txt")), "a" + end + "b");
    WriteBytes(Path("lf.txt"), "a\n");
    TTextStore lf;
    lf.LoadFromFile(Path("lf.txt"));
    // Giving the store another name does not reset its line ends: the copy has LF even in the
    // round where the option asks for CR LF.
    lf.FileName = Path("copy.txt");
    lf.SaveToFile();
    EXPECT_EQ(ReadBytes(Path("copy.txt")), "a\n");
    // The second round must find fresh.txt missing again; otherwise it would be loaded with the
    // line ends of the first round and no longer count as new.
    for (const char* name : {"fresh.txt", "one.txt", "lf.txt", "copy.txt"})
      std::filesystem::remove(Path(name));
    // Removing a file that does not exist just returns false, so it does not matter which of the
    // saves made a backup.
    std::filesystem::remove(Path("one.BAK"));
    std::filesystem::remove(Path("fresh.BAK"));
  }
}

// With tabs kept, a make file comes back byte for byte.
TEST_F(FileSaveTest, MakeFileComesBackWithItsTabs) {
  const std::string make = "CFLAGS = -O2\n\nall: x\n\tcc $(CFLAGS) -o x x.c\n\t@echo done\n";
  WriteBytes(Path("Makefile"), make);
  TTextStore store;
  store.LoadFromFile(Path("Makefile"));
  // Keeping the tabs means the load changed nothing, so the text does not count as modified.
  EXPECT_FALSE(store.Modified);
  store.SaveToFile();
  EXPECT_EQ(ReadBytes(Path("Makefile")), make);
}

TEST_F(FileSaveTest, SavingClearsModifiedAndReportsProgress) {
  WriteBytes(Path("t.txt"), "one");
  TTextStore store;
  store.LoadFromFile(Path("t.txt"));
  store.ReplaceLine(0, "two");
  ASSERT_TRUE(store.Modified);
  // The load has opened and closed the progress display too, so its records are cleared to leave
  // those of the save.
  host.begins.clear();
  host.ends = 0;
  ClearFileSavedMark();
  store.SaveToFile();
  EXPECT_EQ(store.Status, tsOk);
  EXPECT_FALSE(store.Modified);
  EXPECT_TRUE(FileSavedSinceMark());
  // The backup and the writing each open the display with their own text, in this order, but it is
  // closed once for both.
  ASSERT_EQ(host.begins.size(), 2u);
  EXPECT_EQ(host.begins[0], std::make_pair(kMsgMakingBackup, std::string(kMakingBackupText)));
  EXPECT_EQ(host.begins[1], std::make_pair(kMsgSaving, "Speichere " + Path("t.txt") + "  "));
  EXPECT_GE(host.progress, 1);
  EXPECT_EQ(host.ends, 1);
}

TEST_F(FileSaveTest, BackupHoldsTheOldFile) {
  WriteBytes(Path("t.txt"), "old\r\n");
  // An older backup is there from the start, to show that the save replaces it rather than keeping
  // it or failing.
  WriteBytes(Path("t.BAK"), "older");
  TTextStore store;
  store.LoadFromFile(Path("t.txt"));
  store.ReplaceLine(0, "new");
  store.SaveToFile();
  EXPECT_EQ(ReadBytes(Path("t.txt")), "new\r\n");
  EXPECT_EQ(ReadBytes(Path("t.BAK")), "old\r\n");
  EXPECT_EQ(DirEntries(dir), (Strings{"t.BAK", "t.txt"}));  // no temporary file left
  store.ReplaceLine(0, "newer");
  // While the autosave flag is set, the backup goes to the name ending in BA$, so the backup of
  // the last save by the user keeps its content. The flag is cleared right after the save so that
  // it does not reach later ones.
  SetAutosaveInProgress(true);
  store.SaveToFile();
  SetAutosaveInProgress(false);
  EXPECT_EQ(ReadBytes(Path("t.BA$")), "new\r\n");
  EXPECT_EQ(ReadBytes(Path("t.BAK")), "old\r\n");
}

// The first save has no old file to keep. By the second one the file exists, so just the option
// being off prevents a backup.
TEST_F(FileSaveTest, NoBackupWhenOffOrForANewFile) {
  TTextStore store;
  store.LoadFromFile(Path("fresh.txt"));
  store.ReplaceLine(0, "x");
  store.SaveToFile();
  EXPECT_EQ(DirEntries(dir), (Strings{"fresh.txt"}));
  FileOptions().MakeBackup = false;
  store.SaveToFile();
  EXPECT_EQ(DirEntries(dir), (Strings{"fresh.txt"}));
}

// The part after the last dot of the file name is replaced. A dot in a directory name does not
// count, and a dot at the start of the name is not taken for an extension, so .profile gets the
// ending added.
TEST_F(FileSaveTest, BackupNames) {
  EXPECT_EQ(BackupName("/a/b.txt", false), "/a/b.BAK");
  EXPECT_EQ(BackupName("/a/b.txt", true), "/a/b.BA$");
  EXPECT_EQ(BackupName("/dir.x/file", false), "/dir.x/file.BAK");
  EXPECT_EQ(BackupName("a.b.c", false), "a.b.BAK");
  EXPECT_EQ(BackupName("/h/.profile", false), "/h/.profile.BAK");
}

TEST_F(FileSaveTest, ReadOnlyBackupIsAskedAbout) {
  WriteBytes(Path("t.txt"), "old");
  WriteBytes(Path("t.BAK"), "kept");
  ::chmod(Path("t.BAK").c_str(), 0444);
  TTextStore store;
  store.LoadFromFile(Path("t.txt"));
  store.ReplaceLine(0, "new");
  // No refers to the backup alone: the old backup stays and the text is saved all the same.
  host.answers = {cmNo};
  store.SaveToFile();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, kBackupReadOnlyText);
  EXPECT_EQ(ReadBytes(Path("t.BAK")), "kept");
  EXPECT_EQ(ReadBytes(Path("t.txt")), "new");
  host.answers = {cmYes};
  store.ReplaceLine(0, "newer");
  store.SaveToFile();
  // The backup now holds what the first save wrote, because the second save keeps the file as it
  // stood just before.
  EXPECT_EQ(ReadBytes(Path("t.BAK")), "new");
  EXPECT_EQ(ReadBytes(Path("t.txt")), "newer");
}

TEST_F(FileSaveTest, FailedBackupAsksWhetherToSaveAnyway) {
  WriteBytes(Path("t.txt"), "old");
  ASSERT_EQ(::mkdir(Path("t.BAK").c_str(), 0755), 0);  // a backup cannot replace a directory
  TTextStore store;
  store.LoadFromFile(Path("t.txt"));
  store.ReplaceLine(0, "new");
  // Cancel gives up the whole save: the file on disk is untouched, and the text stays modified so
  // that the change is not taken for saved.
  host.answers = {cmCancel};
  store.SaveToFile();
  EXPECT_EQ(store.Status, tsNotSaved);
  EXPECT_TRUE(store.Modified);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Fehler beim Erstellen der Backupdatei!\nDennoch speichern?");
  EXPECT_EQ(host.messages[0].flags, mfError | mfYesButton | mfCancelButton);
  EXPECT_EQ(ReadBytes(Path("t.txt")), "old");
  // The directory is still in the way, so the question comes again; Yes writes the file without a
  // backup.
  host.answers = {cmYes};
  store.SaveToFile();
  EXPECT_EQ(store.Status, tsOk);
  EXPECT_EQ(ReadBytes(Path("t.txt")), "new");
}

TEST_F(FileSaveTest, PermissionBitsAreKept) {
  WriteBytes(Path("t.txt"), "old");
  ::chmod(Path("t.txt").c_str(), 0640);
  TTextStore store;
  store.LoadFromFile(Path("t.txt"));
  store.SaveToFile();
  EXPECT_EQ(ModeOf(Path("t.txt")), 0640u);
}

// One row of the read-only table. The answers are used in order: first whether to overwrite, then
// whether to protect the file again. The last field is the owner's write bit expected after the
// save.
struct TReadOnlyCase {
  const char* name;
  bool closing;
  std::deque<uint16_t> answers;
  bool saved;
  uint16_t status;
  bool writable;
};

// Test lists and ctest show the case by its name.
void PrintTo(const TReadOnlyCase& c, std::ostream* os) {
  *os << c.name;
}

class FileReadOnlyTest : public FileSaveTest,
                         public ::testing::WithParamInterface<TReadOnlyCase> {};

TEST_P(FileReadOnlyTest, AsksBeforeOverwriting) {
  const TReadOnlyCase& c = GetParam();
  WriteBytes(Path("ro.txt"), "old");
  ::chmod(Path("ro.txt").c_str(), 0444);
  TTextStore store;
  store.LoadFromFile(Path("ro.txt"));
  store.ReplaceLine(0, "new");
  store.Closing = c.closing;
  // Set by hand so that the row answered with No shows that the save leaves the status as it found
  // it.
  store.Status = tsOk;
  host.answers = c.answers;
  store.SaveToFile();
  ASSERT_GE(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "ro.txt ist schreibgesch\x81tzt. Dennoch \x81"
            "berschreiben?");
  // While closing there is a third choice, Cancel, which the plain save does not offer.
  uint16_t buttons = mfYesButton | mfNoButton | (c.closing ? mfCancelButton : 0);
  EXPECT_EQ(host.messages[0].flags, mfConfirmation | buttons);
  // The second question follows a Yes to the first; the rows with No or Cancel end after one
  // message.
  if (host.messages.size() > 1) {
    EXPECT_EQ(host.messages[1].text, kReactivateProtectionText);
  }
  EXPECT_EQ(ReadBytes(Path("ro.txt")), c.saved ? "new" : "old");
  EXPECT_EQ(store.Status, c.status);
  // The text stays modified when nothing was written, even in the No row, whose status remains
  // tsOk.
  EXPECT_EQ(store.Modified, !c.saved);
  EXPECT_EQ((ModeOf(Path("ro.txt")) & S_IWUSR) != 0, c.writable);
}

// Yes and Yes restores the protection, Yes and No leaves the file writable. No skips the save
// without reporting failure, while Cancel during closing sets tsNotSaved, so the two can be told
// apart by the status.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileReadOnlyTest,
    ::testing::Values(
        TReadOnlyCase{"YesYesStaysReadOnly", false, {cmYes, cmYes}, true, tsOk, false},
        TReadOnlyCase{"YesNoBecomesWritable", false, {cmYes, cmNo}, true, tsOk, true},
        TReadOnlyCase{"NoLeavesStatus", false, {cmNo}, false, tsOk, false},
        TReadOnlyCase{"CancelWhileClosing", true, {cmCancel}, false, tsNotSaved, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FileSaveTest, ReadOnlyWithoutBackupStaysReadOnlyAfterYesYes) {
  // Without a backup the save must still get past the protection, restore exactly 0444 and leave
  // no second file.
  FileOptions().MakeBackup = false;
  WriteBytes(Path("ro.txt"), "old");
  ::chmod(Path("ro.txt").c_str(), 0444);
  TTextStore store;
  store.LoadFromFile(Path("ro.txt"));
  store.ReplaceLine(0, "new");
  host.answers = {cmYes, cmYes};
  store.SaveToFile();
  EXPECT_EQ(ReadBytes(Path("ro.txt")), "new");
  EXPECT_EQ(ModeOf(Path("ro.txt")), 0444u);
  EXPECT_EQ(DirEntries(dir), (Strings{"ro.txt"}));
}

TEST_F(FileSaveTest, SymbolicLinkIsSavedThrough) {
  ASSERT_EQ(::mkdir(Path("real").c_str(), 0755), 0);
  WriteBytes(Path("real/t.txt"), "old");
  // The target is relative, so it counts from the directory of the link and not from the current
  // one.
  ASSERT_EQ(::symlink("real/t.txt", Path("link.txt").c_str()), 0);
  TTextStore store;
  store.LoadFromFile(Path("link.txt"));
  store.ReplaceLine(0, "new");
  store.SaveToFile();
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and could not show that the link was
  // replaced by a plain file.
  ASSERT_EQ(::lstat(Path("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes(Path("real/t.txt")), "new");
  // The backup lies beside the real file and takes its name, not the name and place of the link.
  EXPECT_EQ(ReadBytes(Path("real/t.BAK")), "old");
}

// A link whose target is missing loads as a new file. Saving creates the target in the directory
// of the link and keeps the link, instead of putting a file in its place.
TEST_F(FileSaveTest, DanglingLinkCreatesItsTarget) {
  ASSERT_EQ(::symlink("made.txt", Path("link.txt").c_str()), 0);
  TTextStore store;
  store.LoadFromFile(Path("link.txt"));
  EXPECT_EQ(store.Status, tsNewFile);
  store.ReplaceLine(0, "fresh");
  store.SaveToFile();
  EXPECT_EQ(store.Status, tsOk);
  EXPECT_EQ(ReadBytes(Path("made.txt")), "fresh");
  struct stat st {};
  ASSERT_EQ(::lstat(Path("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(FileSaveTest, LinkLoopIsASaveError) {
  // The two links point at each other, so following them has no end; the save must report an error
  // and not go round forever.
  ASSERT_EQ(::symlink("b", Path("a").c_str()), 0);
  ASSERT_EQ(::symlink("a", Path("b").c_str()), 0);
  TTextStore store;
  store.FileName = Path("a");
  store.SaveToFile();
  EXPECT_EQ(store.Status, tsNotSaved);
  EXPECT_EQ(host.MessageTexts(), (Strings{"Fehler beim Abspeichern von a!"}));
}

TEST_F(FileSaveTest, UntitledTextAsksForAName) {
  TTextStore store;
  // This name marks a text without a title, so the save asks for a name although one is set.
  store.FileName = Path("NONAME00.TXT");
  store.ReplaceLine(0, "text");
  FileOptions().DefaultExtension = "PAS";
  store.SaveToFile();
  EXPECT_EQ(host.askedNames, 1);
  EXPECT_EQ(host.askedTitle, Path("NONAME00.TXT") + " speichern unter");
  EXPECT_EQ(host.askedWildcard, "*.PAS");
  // No name was supplied, which counts as giving up: nothing is written, but the progress display
  // is still closed.
  EXPECT_EQ(store.Status, tsNotSaved);
  EXPECT_EQ(host.ends, 1);
  EXPECT_TRUE(DirEntries(dir).empty());

  host.saveName = Path("named.pas");
  store.SaveToFile();
  EXPECT_EQ(store.Status, tsOk);
  EXPECT_EQ(store.FileName, Path("named.pas"));
  EXPECT_EQ(ReadBytes(Path("named.pas")), "text");
  // Both counters run over the two saves of this test, so these are totals and not the calls of
  // the last save.
  EXPECT_EQ(host.nameChanged, 2);
  EXPECT_EQ(host.renamed, 1);
}

// An empty name is treated like an untitled one, and getting no name back leaves the text unsaved.
TEST_F(FileSaveTest, TextWithoutANameAsksForOne) {
  TTextStore store;
  store.SaveToFile();
  EXPECT_EQ(host.askedNames, 1);
  EXPECT_EQ(store.Status, tsNotSaved);
}

TEST_F(FileSaveTest, UntitledOntoAnExistingFileAsksFirst) {
  WriteBytes(Path("there.txt"), "precious");
  TTextStore store;
  store.FileName = Path("NONAME01.TXT");
  store.ReplaceLine(0, "text");
  host.saveName = Path("there.txt");
  host.answers = {cmCancel};
  store.SaveToFile();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "Datei existiert schon. \x9A"
            "berschreiben?");
  EXPECT_EQ(host.messages[0].flags, mfConfirmation | mfOKButton | mfCancelButton);
  EXPECT_EQ(store.Status, tsNotSaved);
  // Refusing to overwrite also gives up the chosen name. Had it been kept, the next save would no
  // longer count as untitled and could write over the file without this question.
  EXPECT_EQ(store.FileName, Path("NONAME01.TXT"));
  EXPECT_EQ(ReadBytes(Path("there.txt")), "precious");
}

TEST_F(FileSaveTest, LongestFileNameCanBeSaved) {
  // 254 characters, one below the usual Linux limit of 255 for a name. A temporary name made by
  // adding a few characters to this one would be too long, so the save has to manage without that.
  const std::string name = std::string(250, 'n') + ".txt";
  TTextStore store;
  store.FileName = Path(name);
  store.ReplaceLine(0, "long name");
  store.SaveToFile();
  EXPECT_EQ(store.Status, tsOk);
  EXPECT_EQ(ReadBytes(Path(name)), "long name");
}

// A directory under the text's own name cannot be replaced by a file. The single message shows
// that the save fails at once, without a question about a backup.
TEST_F(FileSaveTest, DirectoryInTheWayIsASaveError) {
  ASSERT_EQ(::mkdir(Path("d.txt").c_str(), 0755), 0);
  TTextStore store;
  store.FileName = Path("d.txt");
  store.SaveToFile();
  EXPECT_EQ(store.Status, tsNotSaved);
  EXPECT_EQ(host.MessageTexts(), (Strings{"Fehler beim Abspeichern von d.txt!"}));
}

TEST_F(FileSaveTest, MissingDirectoryIsASaveError) {
  TTextStore store;
  store.FileName = Path("nowhere/x.txt");
  store.ReplaceLine(0, "data");
  store.SaveToFile();
  EXPECT_EQ(store.Status, tsNotSaved);
  // The change exists in memory alone, so the text must go on counting as modified after the
  // failed save.
  EXPECT_TRUE(store.Modified);
  EXPECT_EQ(host.MessageTexts(), (Strings{"Fehler beim Abspeichern von x.txt!"}));
}

// Numbers the lines from 1, although the index it gets counts from 0, and ends the output with a
// form feed. Both methods add to the output and must not replace what is already there.
class TUpperFormatter : public TPrintFormatter {
 public:
  void FormatLine(int index, int, std::string_view line, std::string& out) override {
    out += std::to_string(index + 1) + ": " + std::string(line) + "\r\n";
  }
  void Finish(int, std::string& out) override { out += "\f"; }
};

TEST_F(FileSaveTest, PrintFileKeepsNameAndModified) {
  WriteBytes(Path("t.txt"), "a\r\nb");
  // On purpose turned on: the expected bytes end with the form feed, which shows that a print file
  // gets what the formatter gives and no EOF byte.
  FileOptions().UseEofChar = true;
  TTextStore store;
  store.LoadFromFile(Path("t.txt"));
  store.ReplaceLine(0, "A");
  ClearFileSavedMark();
  TUpperFormatter formatter;
  ASSERT_TRUE(store.SavePrintFile(Path("DURO0001.$$$"), formatter));
  // The capital A comes from the changed line in memory; the file on disk still has a small one.
  EXPECT_EQ(ReadBytes(Path("DURO0001.$$$")), "1: A\r\n2: b\r\n\f");
  EXPECT_EQ(store.FileName, Path("t.txt"));
  // Printing is not saving: the name, the modified flag and the saved mark stay as they were, and
  // no backup of the text is made.
  EXPECT_TRUE(store.Modified);
  EXPECT_FALSE(FileSavedSinceMark());
  EXPECT_EQ(DirEntries(dir), (Strings{"DURO0001.$$$", "t.txt"}));
}

}  // namespace
}  // namespace quill::store_test
