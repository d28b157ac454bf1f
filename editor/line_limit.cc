/*
 * Builds and shows the two messages about the line limit, naming the text by file name and
 * extension without its path. A file refused while LoadingFiles is set brings a question instead
 * of a plain notice, and its answer decides whether AbortLoading is set.
 */
#include "editor/line_limit.h"

#include "common/loading_state.h"
#include "common/message_box.h"
#include "editor/text_view.h"
#include "platform/dos_files.h"
#include "storage/text_store.h"

namespace quill {
namespace {

std::string NameAndExt(const std::string& fileName) {
  const TSplitPath p = SplitPath(fileName);
  return p.name + p.ext;
}

}  // namespace

void ReportFileTooLong(const std::string& fileName) {
  const std::string text = "Die Datei " + NameAndExt(fileName) + " hat mehr als " +
                           std::to_string(MaxLines) + " Zeilen und kann nicht geladen werden.";
  if (LoadingFiles) {
    // Only cmYes sets the flag. Another answer leaves AbortLoading as it was, so nothing here
    // takes back an abort already asked for.
    if (EditorMessage(text + "\nLaden der Dateien abbrechen?",
                      mfError | mfYesButton | mfNoButton) == cmYes)
      AbortLoading = true;
    return;
  }
  EditorMessage(text, mfError | mfOKButton);
}

void ReportTextTooLong(const TTextView& view) {
  const std::string subject = view.IsClipboardView() ? std::string("Die Zwischenablage")
                                                     : "Der Text " + NameAndExt(view.FileName());
  EditorMessage(subject + " h\x84tte dann mehr als " + std::to_string(MaxLines) +
                    " Zeilen. Es wird nichts eingef\x81gt.",
                mfError | mfOKButton);
}

}  // namespace quill
