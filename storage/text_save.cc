// Saving a store: the questions about names and write protection, the backup, and the
// writing itself. The new text goes to a temporary file in the target's directory that is
// renamed over the target only once it is complete on disk, so the file on disk is always
// either the whole old version or the whole new one.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/file_options.h"
#include "platform/dos_files.h"
#include "platform/memory.h"
#include "storage/store_host.h"
#include "storage/swap_memory.h"
#include "storage/text_file.h"
#include "storage/text_store.h"

namespace quill {

inline constexpr size_t kSaveBufferSize = 4096;
inline constexpr size_t kSmallSaveBuffer = 512;

class TTextFileSaver {
 public:
  explicit TTextFileSaver(TTextStore& store) : store_(store), host_(StoreHost()) {}

  void Save();
  bool SavePrint(const std::string& target, TPrintFormatter& formatter);

 private:
  enum class Stage { Ok, Create, Write, Close };
  struct TResult {
    Stage stage = Stage::Ok;
    int err = 0;
  };
  struct TRules {
    bool unixEnds = false;
    bool eofChar = false;
    TPrintFormatter* formatter = nullptr;
  };

  TResult WriteFile(const std::string& target, mode_t mode, const struct stat* old,
                    const TRules& rules);
  bool WriteLines(int fd, const TRules& rules, int& err);
  void ReportFailure(const TResult& r, const std::string& nameExt);
  int MakeBackup(const std::string& target, const std::string& backup);

  TTextStore& store_;
  TStoreHost& host_;
};

namespace {

bool IsFullDiskError(int err) {
  return err == ENOSPC || err == EDQUOT || err == EFBIG;
}

bool WriteAll(int fd, const char* data, size_t count, int& err) {
  while (count > 0) {
    ssize_t n = ::write(fd, data, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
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
      path = SplitPath(path).dir + link;
    }
  }
  return path;
}

mode_t DefaultMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string TempNameFor(const std::string& target, unsigned attempt) {
  static unsigned counter = 0;
  TSplitPath parts = SplitPath(target);
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%04X%04X~", static_cast<unsigned>(::getpid()) & 0xFFFF,
                (++counter + attempt) & 0xFFFF);
  // Kept well below the longest file name a directory allows.
  std::string base = (parts.name + parts.ext).substr(0, 200);
  std::string name = parts.dir;
  name += '.';
  name += base;
  name += suffix;
  return name;
}

void SyncDirectory(const std::string& target) {
  const std::string dir = SplitPath(target).dir;
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool TTextFileSaver::WriteLines(int fd, const TRules& rules, int& err) {
  const bool big = ConvReserve(kSaveBufferSize);
  const size_t capacity = big ? kSaveBufferSize : kSmallSaveBuffer;
  std::string out;
  out.reserve(capacity + 2 * static_cast<size_t>(MaxLineLength));
  bool ok = true;
  const int count = store_.Count();
  for (int i = 0; i < count && ok; ++i) {
    std::string_view line = store_.StrAt(i);
    if (rules.formatter) {
      rules.formatter->FormatLine(i, count, line, out);
    } else {
      out.append(line);
      if (i + 1 < count) out.append(rules.unixEnds ? "\n" : "\r\n");
    }
    if (out.size() >= capacity) {
      ok = WriteAll(fd, out.data(), out.size(), err);
      out.clear();
    }
    host_.LoadProgress();
  }
  if (ok) {
    if (rules.formatter) rules.formatter->Finish(count, out);
    if (rules.eofChar) out.push_back('\x1A');
    ok = WriteAll(fd, out.data(), out.size(), err);
  }
  if (big) ConvRelease(kSaveBufferSize);
  return ok;
}

TTextFileSaver::TResult TTextFileSaver::WriteFile(const std::string& target, mode_t mode,
                                                  const struct stat* old, const TRules& rules) {
  TResult r;
  std::string temp;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TempNameFor(target, attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    r.stage = Stage::Create;
    r.err = errno;
    return r;
  }
  RegisterTempFile(temp);
  auto fail = [&](Stage stage, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    r.stage = stage;
    r.err = err;
    return r;
  };
  int err = 0;
  if (!WriteLines(fd, rules, err)) return fail(Stage::Write, err);
  if (::fsync(fd) != 0) {
    err = errno;
    return fail(IsFullDiskError(err) ? Stage::Write : Stage::Close, err);
  }
  if (old) {
    // Keeping the owner needs privileges; without them the file belongs to the saver.
    int kept = ::fchown(fd, old->st_uid, old->st_gid);
    (void)kept;
  }
  ::fchmod(fd, mode);
  int closing = ::close(fd);
  fd = -1;
  if (closing != 0) return fail(Stage::Close, errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(Stage::Close, errno);
  SyncDirectory(target);
  return r;
}

void TTextFileSaver::ReportFailure(const TResult& r, const std::string& nameExt) {
  bool full = IsFullDiskError(r.err) || r.stage == Stage::Write;
  host_.Message(full ? WriteErrorText(nameExt) : SaveErrorText(nameExt), mfError | mfOKButton);
}

// 0 or the errno of the failure. The old file stays where it is: the backup is a second
// name of it (or, where links are not possible, a copy).
int TTextFileSaver::MakeBackup(const std::string& target, const std::string& backup) {
  struct stat st {};
  if (::lstat(backup.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (::unlink(backup.c_str()) != 0) return errno;
  }
  if (::link(target.c_str(), backup.c_str()) == 0) return 0;
  int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  int out = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    int err = errno;
    ::close(in);
    return err;
  }
  int err = 0;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      break;
    }
    if (n == 0 || !WriteAll(out, buf, static_cast<size_t>(n), err)) break;
  }
  struct stat old {};
  if (err == 0 && ::fstat(in, &old) == 0) ::fchmod(out, old.st_mode & 07777);
  if (err == 0 && ::fsync(out) != 0) err = errno;
  if (::close(out) != 0 && err == 0) err = errno;
  ::close(in);
  if (err != 0) ::unlink(backup.c_str());
  return err;
}

void TTextFileSaver::Save() {
  const TFileOptions& options = FileOptions();
  bool newName = false;
  if (store_.IsUntitled()) {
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
  const std::string target = ResolveTarget(store_.FileName);
  struct stat st {};
  bool exists = ::stat(target.c_str(), &st) == 0;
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
    if (answer != cmYes) return;
    bool reactivate = host_.Message(kReactivateProtectionText,
                                    mfConfirmation | mfYesButton | mfNoButton) == cmYes;
    if (!reactivate) mode |= S_IWUSR;
  }
  const std::string backup = BackupName(target, AutosaveInProgress());
  bool makeBackup = options.MakeBackup && exists && backup != target;
  if (makeBackup) {
    struct stat bst {};
    if (::stat(backup.c_str(), &bst) == 0 && !(bst.st_mode & S_IWUSR) &&
        host_.Message(kBackupReadOnlyText, mfConfirmation | mfYesButton | mfNoButton) != cmYes) {
      makeBackup = false;
    }
  }
  if (makeBackup) {
    host_.LoadBegin(kMsgMakingBackup, kMakingBackupText);
    int err = MakeBackup(target, backup);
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
  }
  host_.LoadBegin(kMsgSaving, "Speichere " + store_.FileName + "  ");
  host_.LoadProgress();
  TRules rules;
  rules.unixEnds = options.UnixLineEnds;
  rules.eofChar = options.UseEofChar;
  TResult r = WriteFile(target, mode, exists ? &st : nullptr, rules);
  if (r.stage != Stage::Ok) {
    ReportFailure(r, nameExt);
    store_.Status = tsNotSaved;
    host_.LoadEnd();
    return;
  }
  store_.Status = tsOk;
  store_.Modified = false;
  MarkFileSaved();
  if (newName) {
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
  TResult r = WriteFile(target, 0600, nullptr, rules);
  host_.LoadEnd();
  if (r.stage != Stage::Ok) {
    ReportFailure(r, parts.name + parts.ext);
    store_.Status = tsNotSaved;
    return false;
  }
  return true;
}

void TTextStore::SaveToFile() {
  TTextFileSaver(*this).Save();
}

bool TTextStore::SavePrintFile(const std::string& target, TPrintFormatter& formatter) {
  return TTextFileSaver(*this).SavePrint(target, formatter);
}

}  // namespace quill
