// Saving a store: the questions about names and write protection, the backup, and the
// writing itself, which storage/file_replace.h carries out so that the file on disk is never
// left truncated or half written.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/file_options.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/memory.h"
#include "storage/file_replace.h"
#include "storage/store_host.h"
#include "storage/text_file.h"
#include "storage/text_store.h"

namespace quill {

inline constexpr size_t kSaveBufferSize = 4096;
inline constexpr size_t kSmallSaveBuffer = 512;

// Carries out one save of one store. Each of the three public methods fills a TRules, wraps
// WriteLines in a lambda and hands that to the replace functions. The lambda refers to the rules
// by reference, so they must live until the replacing is done.
class TTextFileSaver {
 public:
  explicit TTextFileSaver(TTextStore& store) : store_(store), host_(StoreHost()) {}

  void Save();
  bool SavePrint(const std::string& target, TPrintFormatter& formatter);
  bool SaveCopy(const std::string& target, int& err);

 private:
  // SavePrint sets only the formatter and leaves the other defaults, so the saver adds no line
  // ends, end-of-file byte or byte-order mark of its own to a print file.
  struct TRules {
    std::string_view lineEnd = "\r\n";
    bool eofChar = false;
    TPrintFormatter* formatter = nullptr;
    bool quiet = false;  // no progress reports
    bool utf8 = false;   // the CP437 text written as UTF-8
    bool bom = false;    // ... after the byte-order mark
  };

  bool WriteLines(int fd, const TRules& rules, int& err);
  // A Utf8Bytes text sets neither flag: its lines hold the file's own bytes, a byte-order mark
  // included, and encoding them again would change them.
  void SetEncoding(TRules& rules) const {
    rules.utf8 = store_.Encoding == TTextEncoding::Utf8;
    rules.bom = rules.utf8 && store_.Utf8Bom;
  }
  void ReportFailure(const TReplaceResult& r, const std::string& nameExt);
  int MakeBackup(const std::string& target, const std::string& backup, bool& linked);

  TTextStore& store_;
  TStoreHost& host_;
};

namespace {

// write may take fewer bytes than it was given, so the loop goes on behind the part already
// written.
bool WriteAll(int fd, const char* data, size_t count, int& err) {
  while (count > 0) {
    ssize_t n = ::write(fd, data, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    // Without this a write that makes no progress would keep the loop running for ever.
    if (n == 0) {
      err = ENOSPC;
      return false;
    }
    data += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// The file a name stands for: symbolic links are followed to their final target (which may
// not exist yet), so that saving writes through a link and leaves the link in place.
std::string ResolveTarget(const std::string& name) {
  std::string path = name;
  // The bound ends a ring of links; the path reached by then is returned.
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return path;
    std::string link(buf, static_cast<size_t>(n));
    if (link[0] == '/') {
      path = link;
    } else {
      // A relative link counts from the directory that holds it, not from the current one:
      // /a/b.txt pointing to c.txt gives /a/c.txt.
      path = SplitPath(path).dir + link;
    }
  }
  return path;
}

mode_t DefaultMode() {
  // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives the
  // mode 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool TTextFileSaver::WriteLines(int fd, const TRules& rules, int& err) {
  // If the reserve is refused, the save goes on with the small buffer instead of failing, so a
  // text can still be written when memory is short.
  const bool big = ConvReserve(kSaveBufferSize);
  const size_t capacity = big ? kSaveBufferSize : kSmallSaveBuffer;
  const std::string_view lineEnd = rules.lineEnd;
  std::string out;
  out.reserve(capacity + 2 * static_cast<size_t>(MaxLineLength));
  bool ok = true;
  const int count = store_.Count();
  if (rules.bom) out.append(kUtf8Bom);
  for (int i = 0; i < count && ok; ++i) {
    std::string_view line = store_.StrAt(i);
    if (rules.formatter) {
      rules.formatter->FormatLine(i, count, line, out);
    } else {
      if (rules.utf8)
        AppendCp437TextAsUtf8(line, out);
      else
        out.append(line);
      // The line end stands between lines, not after the last one. The lines "a" and "" are
      // written as "a" and one line end, which the loader reads back as the same two lines.
      if (i + 1 < count) out.append(lineEnd);
    }
    // Tested only after a whole line went in, so out can run past capacity; the reserve above
    // allows for that.
    if (out.size() >= capacity) {
      ok = WriteAll(fd, out.data(), out.size(), err);
      out.clear();
    }
    if (!rules.quiet) host_.LoadProgress();
  }
  if (ok) {
    if (rules.formatter) rules.formatter->Finish(count, out);
    if (rules.eofChar) out.push_back('\x1A');
    ok = WriteAll(fd, out.data(), out.size(), err);
  }
  if (big) ConvRelease(kSaveBufferSize);
  return ok;
}

void TTextFileSaver::ReportFailure(const TReplaceResult& r, const std::string& nameExt) {
  std::string text;
  // The stage is tested before the error code, so that the name of the kept copy reaches the user
  // whatever error came with it.
  if (r.stage == TReplaceStage::Restore) {
    text = SaveErrorText(nameExt);
    if (!r.keptCopy.empty()) text += "\nDie alte Fassung ist in " + r.keptCopy + " erhalten.";
  } else if (IsAccessError(r.err)) {
    text = AccessDeniedText(nameExt);
  } else if (IsFullDiskError(r.err) || r.stage == TReplaceStage::Write) {
    text = WriteErrorText(nameExt);
  } else {
    text = SaveErrorText(nameExt);
  }
  host_.Message(text, mfError | mfOKButton);
}

// 0 or the errno of the failure. The old file stays where it is: the backup is a second
// name of it (linked set), or, where links are not possible, a copy.
int TTextFileSaver::MakeBackup(const std::string& target, const std::string& backup, bool& linked) {
  linked = false;
  struct stat st {};
  // lstat looks at the name itself: if the backup name is a symbolic link, the link is removed and
  // not the file behind it. The old name has to go first because link fails on one that exists.
  if (::lstat(backup.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (::unlink(backup.c_str()) != 0) return errno;
  }
  if (::link(target.c_str(), backup.c_str()) == 0) {
    linked = true;
    return 0;
  }
  return CopyToNewFile(target, backup, TKeepMode::Yes);
}

void TTextFileSaver::Save() {
  const TFileOptions& options = FileOptions();
  bool newName = false;
  if (store_.IsUntitled()) {
    // An empty option gives the mask "*.*", the option "TXT" gives "*.TXT".
    std::string ext = options.DefaultExtension.empty() ? "*" : options.DefaultExtension;
    std::string chosen;
    if (!host_.AskSaveName(store_, store_.FileName + " speichern unter", "*." + ext, chosen) ||
        chosen.empty()) {
      store_.Status = tsNotSaved;
      host_.LoadEnd();
      return;
    }
    if (FileExists(chosen) &&
        host_.Message(kFileExistsText, mfConfirmation | mfOKButton | mfCancelButton) != cmOK) {
      store_.Status = tsNotSaved;
      return;
    }
    store_.FileName = chosen;
    host_.FileNameChanged(store_);
    newName = true;
  }
  TSplitPath parts = SplitPath(store_.FileName);
  const std::string nameExt = parts.name + parts.ext;
  // The store keeps the name the user knows, while the disk work uses the target, so the backup
  // lands beside the real file and not beside the link.
  const std::string target = ResolveTarget(store_.FileName);
  struct stat st {};
  bool exists = ::stat(target.c_str(), &st) == 0;
  // Only ENOENT makes this a new file. Any other failure of stat, or a target that is no regular
  // file, ends the save before anything is written.
  if ((!exists && errno != ENOENT) || (exists && !S_ISREG(st.st_mode))) {
    host_.Message(SaveErrorText(nameExt), mfError | mfOKButton);
    store_.Status = tsNotSaved;
    return;
  }
  mode_t mode = exists ? (st.st_mode & 07777) : DefaultMode();
  if (exists && !(st.st_mode & S_IWUSR)) {
    uint16_t buttons = mfYesButton | mfNoButton | (store_.Closing ? mfCancelButton : 0);
    uint16_t answer = host_.Message(nameExt + kReadOnlyQuestionTail, mfConfirmation | buttons);
    if (answer == cmCancel) {
      store_.Status = tsNotSaved;
      return;
    }
    // No leaves Status as it was, unlike Cancel, which is offered only while the text is closing.
    if (answer != cmYes) return;
    bool reactivate = host_.Message(kReactivateProtectionText,
                                    mfConfirmation | mfYesButton | mfNoButton) == cmYes;
    // The mode goes along with the new text: if the protection is not wanted back, 0444 becomes
    // 0644.
    if (!reactivate) mode |= S_IWUSR;
  }
  const std::string backup = BackupName(target, AutosaveInProgress());
  // A new file has nothing to back up, and a file whose backup name is its own would lose its only
  // copy to the backup step.
  bool makeBackup = options.MakeBackup && exists && backup != target;
  if (makeBackup) {
    struct stat bst {};
    // Declining here gives up only the backup; the save itself goes on.
    if (::stat(backup.c_str(), &bst) == 0 && !(bst.st_mode & S_IWUSR) &&
        host_.Message(kBackupReadOnlyText, mfConfirmation | mfYesButton | mfNoButton) != cmYes) {
      makeBackup = false;
    }
  }
  // A file that a rename would change for the user is rewritten in place; its backup must
  // then be a copy, since a second name of it would take the new text too.
  bool inPlace = exists && MustWriteInPlace(target, st);
  bool backupMade = false, backupLinked = false;
  if (makeBackup) {
    host_.LoadBegin(kMsgMakingBackup, kMakingBackupText);
    int err = inPlace ? CopyFileTo(target, backup, TKeepMode::Yes)
                      : MakeBackup(target, backup, backupLinked);
    // An I/O error ends the save without a question; after any other error the user may go on
    // without a backup.
    if (err == EIO) {
      store_.Status = tsNotSaved;
      host_.LoadEnd();
      return;
    }
    if (err != 0 &&
        host_.Message(kBackupErrorText, mfError | mfYesButton | mfCancelButton) != cmYes) {
      store_.Status = tsNotSaved;
      host_.LoadEnd();
      return;
    }
    backupMade = err == 0;
  }
  host_.LoadBegin(kMsgSaving, "Speichere " + store_.FileName + "  ");
  host_.LoadProgress();
  TRules rules;
  rules.lineEnd = LineEndBytes(store_.LineEnds);
  rules.eofChar = options.UseEofChar;
  SetEncoding(rules);
  const TContentWriter writer = [&](int fd, int& err) { return WriteLines(fd, rules, err); };
  TReplaceResult r;
  if (!inPlace) {
    r = ReplaceByRename(target, mode, exists ? &st : nullptr, writer);
    // The need to write in place can also come to light during the replacing. A linked backup is
    // then the same file as the target and would take the new text, so a copy is made. If that
    // fails, ReplaceInPlace gets an empty backup name.
    if (r.stage == TReplaceStage::NeedsInPlace) {
      inPlace = true;
      if (backupLinked) backupMade = CopyFileTo(target, backup, TKeepMode::Yes) == 0;
    }
  }
  if (inPlace) r = ReplaceInPlace(target, mode, st, backupMade ? backup : std::string(), writer);
  if (r.stage != TReplaceStage::Ok) {
    ReportFailure(r, nameExt);
    store_.Status = tsNotSaved;
    host_.LoadEnd();
    return;
  }
  // Modified is cleared only after the replacing succeeded, so a failed save leaves the text
  // marked as changed.
  store_.Status = tsOk;
  store_.Modified = false;
  MarkFileSaved();
  if (newName) {
    // StoreRenamed waits until the text is written under its new name; FileNameChanged already
    // went out once when the name was chosen.
    host_.StoreRenamed(store_);
    host_.FileNameChanged(store_);
  }
  host_.LoadEnd();
}

bool TTextFileSaver::SavePrint(const std::string& target, TPrintFormatter& formatter) {
  TSplitPath parts = SplitPath(target);
  host_.LoadBegin(kMsgSaving, "Speichere " + target + "  ");
  host_.LoadProgress();
  TRules rules;
  rules.formatter = &formatter;
  const TContentWriter writer = [&](int fd, int& err) { return WriteLines(fd, rules, err); };
  // The text itself is not saved by this, so Modified and the saved mark stay as they are.
  TReplaceResult r = ReplaceByRename(target, 0600, nullptr, writer);
  host_.LoadEnd();
  if (r.stage != TReplaceStage::Ok) {
    ReportFailure(r, parts.name + parts.ext);
    store_.Status = tsNotSaved;
    return false;
  }
  return true;
}

// Writes the same line ends, encoding and end-of-file byte as Save, but shows no message or
// progress and leaves Status and Modified alone: the caller learns of a failure from the result
// and err.
bool TTextFileSaver::SaveCopy(const std::string& target, int& err) {
  TRules rules;
  rules.lineEnd = LineEndBytes(store_.LineEnds);
  rules.eofChar = FileOptions().UseEofChar;
  rules.quiet = true;
  SetEncoding(rules);
  const TContentWriter writer = [&](int fd, int& e) { return WriteLines(fd, rules, e); };
  const TReplaceResult r = ReplaceByRename(target, 0600, nullptr, writer);
  err = r.err;
  return r.stage == TReplaceStage::Ok;
}

void TTextStore::SaveToFile() {
  TTextFileSaver(*this).Save();
}

bool TTextStore::SavePrintFile(const std::string& target, TPrintFormatter& formatter) {
  return TTextFileSaver(*this).SavePrint(target, formatter);
}

bool TTextStore::SaveCopyTo(const std::string& target, int& err) {
  return TTextFileSaver(*this).SaveCopy(target, err);
}

}  // namespace quill
