/*
 * Turns the views of the desktop into sorted text lines and shortens such lines for a narrow
 * column. BuildWindowList picks the windows, has WindowListText compose each line and sorts with
 * Before. The entries hold plain window pointers, so they are usable only while those windows
 * exist.
 */
#include "lists/window_list.h"

#include <algorithm>
#include <set>

#include "editor/text_view.h"
#include "editor/text_window.h"
#include "editor/window_icon.h"
#include "editor/window_title.h"
#include "platform/dos_files.h"
#include "platform/memory.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/window.h"

namespace quill {
namespace {

constexpr size_t kTitleRoom = 32;

std::string TitleOf(TWindow& window) {
  std::string title;
  if (auto* tw = dynamic_cast<TTextWindow*>(&window); tw && !tw->IsClipboard) {
    const TTextStore* store = tw->View ? tw->View->Store : nullptr;
    const std::string& name = store ? store->FileName : tw->FullName;
    // The twin number counts only while at least two users share the store.
    const int twin = store && store->RefCount >= 2 ? tw->TwinNumber : 0;
    // The title rule with the room of the list: the twin number stays.
    title = TextWindowTitle(name, CurrentDirectory(), static_cast<int>(kTitleRoom) + 15, twin);
    // A title still over 32 characters is replaced by the window's own shortened one; the resize
    // below is the last limit.
    if (title.size() > kTitleRoom) title = tw->GetTitle(static_cast<int>(kTitleRoom));
  } else {
    title = window.GetTitle(static_cast<int>(kTitleRoom));
  }
  if (title.size() > kTitleRoom) title.resize(kTitleRoom);
  return title;
}

bool ModifiedAlone(TWindow& window) {
  auto* tw = dynamic_cast<TTextWindow*>(&window);
  const TTextStore* store = tw && tw->View ? tw->View->Store : nullptr;
  // A text shared by several windows gets no mark, even when modified.
  return store && store->Modified && store->RefCount == 1;
}

bool Before(const TWindowListEntry& a, const TWindowListEntry& b) {
  // A number outside 1..9 counts as none, so window 12 sorts by its text behind window 9.
  const bool na = a.number >= 1 && a.number <= 9, nb = b.number >= 1 && b.number <= 9;
  if (na != nb) return na;
  if (na) return a.number < b.number;
  return a.text < b.text;
}

}  // namespace

std::string WindowListText(TWindow& window) {
  const int n = window.number;
  std::string text = n >= 1 && n <= 9 ? " " + std::to_string(n) : std::string(" -");
  // Both forms are two characters wide, so titles line up: window 3, unmodified, gives " 3  "
  // before its title.
  text += ModifiedAlone(window) ? "\x0F " : "  ";
  return text + TitleOf(window);
}

std::vector<TWindowListEntry> BuildWindowList(TDeskTop& desk, const TView* skip) {
  std::vector<TWindowListEntry> entries;
  std::set<const TWindow*> listed;
  for (TView* v : desk.SubViews()) {
    if (MemAvail() < kMemoryReserve) break;
    if (v == skip || v == desk.background || !v->GetState(sfVisible)) continue;
    auto* w = dynamic_cast<TWindow*>(v);
    if (!w) continue;  // menu windows and other plain views
    if (auto* icon = dynamic_cast<TWindowIcon*>(w)) w = icon->Window();
    // An icon has been replaced by its window above, so the set keeps a window from being listed
    // twice.
    if (!w || w == skip || !listed.insert(w).second) continue;
    entries.push_back({WindowListText(*w), w->number, w});
  }
  // Stable, so entries that compare equal keep their desktop order.
  std::stable_sort(entries.begin(), entries.end(), Before);
  return entries;
}

std::string ShortenListText(std::string_view text, int column) {
  std::string s(text);
  if (static_cast<int>(s.size()) <= column) return s;
  const size_t first = s.find('/');
  if (first == std::string::npos) return s;
  // With column 28 the room is 24. " 1  C:/alpha/beta/gamma/a.txt" has 29 characters; dropping
  // alpha gives 27, dropping beta as well gives " 1  C:/.../gamma/a.txt" with 22, which is
  // returned.
  const int room = std::max(0, column - 4);
  // Drop whole directories after the first "/" until the rest fits.
  size_t cut = first + 1;
  for (;;) {
    const size_t slash = s.find('/', cut);
    if (slash == std::string::npos) break;
    cut = slash + 1;
    std::string candidate = s.substr(0, first) + "/..." + s.substr(slash);
    if (static_cast<int>(candidate.size()) <= room) return candidate;
    // Only the base name is left after this directory: as short as it gets.
    if (s.find('/', cut) == std::string::npos) return candidate;
  }
  return s;
}

}  // namespace quill
