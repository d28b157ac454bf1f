// Writing the block to a file (Ctrl-K W) and reading a file into the text (Ctrl-K R).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/commands.h"
#include "common/message_box.h"
#include "common/options.h"
#include "editor/block_commands.h"
#include "editor/block_commands_internal.h"
#include "editor/line_limit.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "storage/file_replace.h"
#include "storage/line_text.h"
#include "textui/desktop.h"
#include "textui/file_dialog.h"
#include "textui/modal_view.h"
#include "textui/program.h"

namespace quill::block {
namespace {

constexpr uint8_t kBlockFileHistory = 106;

// write() may take only part of the bytes, so the loop goes on from where it stopped. An
// interrupted call is repeated; a result of 0 counts as failure, since the loop would otherwise
// not end.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// An empty result means there is no name to work with, either after cancelling or without a
// desktop; both callers then stop. Without a default extension the pattern is "*.*".
std::string AskFileName(const std::string& title, bool open) {
  if (!TProgram::deskTop) return {};
  const std::string ext = DefaultExtensionOrEmpty(Options());
  TModalView<TFileDialog> d("*." + (ext.empty() ? std::string("*") : ext), title, "~N~ame",
                            open ? fdOpenButton : fdOKButton, kBlockFileHistory);
  const uint16_t r = d.Run();
  std::string name = r == cmCancel ? std::string() : d->GetFileName();
  return name;
}

bool MayOverwrite(const std::string& name) {
  if (!FileExists(name)) return true;
  // The literal is split after \x9A because the following "b" would otherwise be read as another
  // hex digit. The same holds for \x99 before "f" in ReadBlock.
  return EditorMessage(
             "Datei existiert schon. \x9A"
             "berschreiben?",
             mfConfirmation | mfYesButton | mfNoButton) == cmYes;
}

bool WriteBlockLines(const std::string& name, TTextStore& lines, int firstIndent,
                     std::string_view lineEnd) {
  // An existing link is written through to the file it names.
  std::string target = name;
  char resolved[PATH_MAX];
  if (FileExists(name) && ::realpath(name.c_str(), resolved)) target = resolved;
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  // Only a regular file may be replaced; a directory or device is refused before anything is
  // written.
  if (existed && !S_ISREG(old.st_mode)) return false;
  mode_t mode = 0666;
  if (existed) {
    mode = old.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, so it is put back at once. With a mask of 022 a new
    // file gets 0644, while an existing file keeps its own permission bits.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  const TContentWriter writer = [&](int fd, int& err) {
    std::string bytes;
    for (int i = 0; i < lines.Count(); ++i) {
      std::string s = lines.GetLine(i);
      if (i == 0 && firstIndent > 0) s.insert(0, static_cast<size_t>(firstIndent), ' ');
      if (lines.Encoding == TTextEncoding::Utf8)
        AppendCp437TextAsUtf8(Trimmed(s), bytes);
      else
        bytes.append(Trimmed(s));
      bytes.append(lineEnd);
      // Output is collected and written in pieces of about 32 KB, with the remainder going out at
      // the last line. A store without lines writes nothing and succeeds.
      if (bytes.size() >= 32768 || i + 1 == lines.Count()) {
        if (!WriteAll(fd, bytes)) {
          // A write that returns 0 need not set errno, so the error code falls back to ENOSPC when
          // there is none.
          err = errno != 0 ? errno : ENOSPC;
          return false;
        }
        bytes.clear();
      }
    }
    return true;
  };
  // As a text is saved: replaced by a complete new file, or rewritten in place where a
  // rename would change what the user has on disk.
  bool inPlace = existed && MustWriteInPlace(target, old);
  TReplaceResult r;
  if (!inPlace) {
    r = ReplaceByRename(target, mode, existed ? &old : nullptr, writer);
    // The rename route can itself find that the file has to be rewritten in place; any other
    // outcome, good or bad, is final.
    inPlace = r.stage == TReplaceStage::NeedsInPlace;
  }
  if (inPlace) r = ReplaceInPlace(target, mode, old, std::string(), writer);
  return r.stage == TReplaceStage::Ok;
}

// The block is copied only after the name is settled, so cancelling costs nothing. The lines are
// written from that copy and the text itself is not changed.
void WriteBlock(TTextView& v) {
  if (!v.BlockShown) return;
  v.LineDone = true;
  const std::string name = AskFileName("Block speichern unter", false);
  if (name.empty() || !MayOverwrite(name)) return;
  std::unique_ptr<TTextStore> copy = CopyOfBlock(v);
  if (!copy) return;
  int indent = 0;
  if (!ColumnMode()) {
    // The copy of a line block begins at the marked column. The blanks put the first line back
    // where it stood: a block from column 5 gets 4 of them.
    indent = v.BlockBegin.col - 1;
    // The last line of a line block that ends at a line's start is only that line end.
    if (copy->Count() > 1 && copy->GetLine(copy->Count() - 1).empty())
      copy->DeleteLine(copy->Count() - 1);
  }
  // The block keeps the line ends of its text; that of a new text is CR LF.
  const std::string_view lineEnd = v.Store->LineEnds == TLineEnds::Lf ? "\n" : "\r\n";
  if (!WriteBlockLines(name, *copy, indent, lineEnd))
    EditorMessage("Fehler beim Speichern von " + name + "!", mfError | mfOKButton);
}

void ReadBlock(TTextView& v) {
  v.LineDone = true;
  // InsertAtCursor follows the program-wide block mode, and a file is inserted as whole lines. The
  // switch comes before the dialog and therefore stays even when the user cancels.
  SetColumnBlocks(false);
  const std::string name = AskFileName("Block aus Datei lesen", true);
  if (name.empty()) return;
  if (IsDirectory(name)) {
    EditorMessage(
        "Fehler beim \x99"
        "ffnen von " +
            name + "!",
        mfError | mfOKButton);
    return;
  }
  // The file is loaded into a store of its own, so each of the failures below leaves the text
  // untouched.
  auto lines = std::make_unique<TTextStore>(10, 10);
  lines->LoadFromFile(name);
  const uint16_t status = lines->Status;
  if (status == tsTooManyLines) {
    ReportFileTooLong(name);
    return;
  }
  // For reading, a file that does not exist is an error, although the store reports it as a new
  // file.
  if (status == tsNewFile || status == tsReadError) {
    EditorMessage(
        "Fehler beim \x99"
        "ffnen von " +
            name + "!",
        mfError | mfOKButton);
    return;
  }
  if (status == tsNoMemory || !lines->Valid) {
    ReportOutOfMemory();
    return;
  }
  lines->Status = tsOk;
  InsertAtCursor(v, lines);
  v.CenterCursor();
}

}  // namespace quill::block
