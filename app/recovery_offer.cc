/*
 * Follows the window to its view and store, compares the time of the recovery file with that of
 * the text's file, and asks the user only when the recovery file is newer. A condition that is not
 * met ends the offer without a message. After a yes the view itself takes in the recovery text.
 */
#include "app/recovery_offer.h"

#include <sys/stat.h>

#include <ctime>
#include <string>

#include "app/emergency_save.h"
#include "common/message_box.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/dos_files.h"
#include "storage/text_store.h"

namespace quill {

namespace {

bool Newer(const struct timespec& a, const struct timespec& b) {
  // The nanoseconds decide only within the same second. Equal times count as not newer, so no
  // offer is made for them.
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

std::string DateText(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M", &local);
  return buf;
}

}  // namespace

void OfferRecovery(TWindow* window) {
  auto* w = dynamic_cast<TTextWindow*>(window);
  TTextView* view = w ? w->View : nullptr;
  TTextStore* store = view ? view->Store : nullptr;
  // The text must come from a named file, be unmodified, so that loading the copy discards no
  // edits, and have a single user, so that no other window changes with it.
  if (!store || view->IsClipboardView() || store->RefCount != 1 || store->Modified ||
      store->IsUntitled())
    return;
  const std::string recovery = RecoveryName(store->FileName);
  struct stat saved {
  }, file{};
  // A directory or device under the recovery name is passed over.
  if (::stat(recovery.c_str(), &saved) != 0 || !S_ISREG(saved.st_mode)) return;
  // A file that does not exist (any more) counts as older.
  if (::stat(store->FileName.c_str(), &file) == 0 && !Newer(saved.st_mtim, file.st_mtim)) return;
  const TSplitPath parts = SplitPath(store->FileName);
  const uint16_t answer = MessageBox(
      "Von %s gibt es eine Notsicherung vom %s, neuer als die Datei.\nNotsicherung laden?",
      {parts.name + parts.ext, DateText(saved.st_mtim.tv_sec)},
      mfConfirmation | mfYesButton | mfNoButton);
  if (answer == cmYes) view->TakeTextFrom(recovery);
}

}  // namespace quill
