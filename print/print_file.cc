/*
 * Turns a text or a block into a finished print file under a temporary name. Both writers get a
 * name, register it, build a page layout from the job's settings and header lines, and write
 * through that layout. A whole text is written by its own store, a block line by line here. On
 * failure the file is removed and an empty name returned.
 */
#include "print/print_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "print/page_layout.h"
#include "storage/swap_memory.h"
#include "storage/swap_temp_files.h"

namespace quill {

const char* const kNoTempFileText = "Fehler beim Erstellen der Tempor\x84rdatei!";

namespace {

// The first line number and indent keep their defaults here; the block writer sets them
// afterwards.
TPageLayoutSettings LayoutSettings(const TPrinterSettings& s) {
  TPageLayoutSettings l;
  l.Emulation = s.Emulation;
  l.LinesPerPage = s.LinesPerPage;
  l.Columns = s.ColumnsPerPage;
  l.LineNumbers = s.LineNumbers;
  l.FormFeedAtEnd = s.FormFeedAtEnd;
  return l;
}

std::string BaseName(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// write may take only part of the bytes, so the loop goes on from where it stopped. A signal just
// repeats the call; a result of 0 counts as failure, which avoids an endless loop.
bool WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The lines of block through the layout into the file that MakeTempName created.
bool WriteLaidOut(const std::string& name, TTextStore& block, TPrintFormatter& layout) {
  // Without O_CREAT the open fails if the file has vanished, and O_NOFOLLOW refuses a symbolic
  // link in its place.
  int fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  std::string out;
  bool ok = true;
  const int count = block.Count();
  for (int i = 0; i < count && ok; ++i) {
    layout.FormatLine(i, count, block.StrAt(i), out);
    // Lines are gathered until at least 4096 bytes are waiting; the remainder goes out after
    // Finish.
    if (out.size() >= 4096) {
      ok = WriteAll(fd, out);
      out.clear();
    }
  }
  if (ok) {
    layout.Finish(count, out);
    ok = WriteAll(fd, out) && ::fsync(fd) == 0;
  }
  // A write error may surface only at close, so it makes the result false too.
  if (::close(fd) != 0) ok = false;
  return ok;
}

void Discard(const std::string& name) {
  ::unlink(name.c_str());
  UnregisterTempFile(name);
}

}  // namespace

THeaderFooter JobHeaderFooter(const TPrintJobInput& job, TPrintMode mode) {
  THeaderFooterInput in;
  in.Items = job.Settings.HeaderFooterItems;
  in.Columns = job.Settings.ColumnsPerPage;
  in.WithPath = job.Settings.FileNameWithPath;
  in.Mode = mode;
  in.FileName = job.FileName;
  in.Time = job.Time;
  return BuildHeaderFooter(in);
}

std::string WriteTextPrintFile(TTextStore& store, const TPrintJobInput& job, TPrintHost& host) {
  const std::string name = MakeTempName();
  if (name.empty()) {
    host.ShowError(kNoTempFileText);
    return {};
  }
  RegisterTempFile(name);
  TPageLayout layout(LayoutSettings(job.Settings), JobHeaderFooter(job, TPrintMode::WholeText));
  // Printing must not make the text look saved or changed. Modified is put back in either case,
  // Status only after success, so that a failure remains visible to the caller.
  const bool modified = store.Modified;
  const uint16_t status = store.Status;
  const bool saved = store.SavePrintFile(name, layout);
  store.Modified = modified;
  if (saved) store.Status = status;
  if (!saved) {
    Discard(name);
    return {};
  }
  return name;
}

std::string WriteBlockPrintFile(TTextStore& block, int firstNumber, int indent,
                                const TPrintJobInput& job, TPrintHost& host) {
  const std::string name = MakeTempName();
  if (name.empty()) {
    host.ShowError(kNoTempFileText);
    return {};
  }
  RegisterTempFile(name);
  TPageLayoutSettings settings = LayoutSettings(job.Settings);
  // With firstNumber 20 the block's first line is numbered 20, as in the text it came from.
  settings.FirstNumber = firstNumber;
  settings.FirstIndent = indent;
  TPageLayout layout(settings, JobHeaderFooter(job, TPrintMode::Block));
  if (!WriteLaidOut(name, block, layout)) {
    Discard(name);
    host.ShowError("Fehler beim Speichern von " + BaseName(name) + "!");
    return {};
  }
  return name;
}

}  // namespace quill
