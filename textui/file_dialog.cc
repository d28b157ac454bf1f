/*
 * Lets the user pick a file from a sorted directory listing or type a name, mask or path.
 * ReadDirectory hands the current directory and mask to the list, and the list broadcasts a newly
 * focused entry, which the info pane copies and the name line shows unless it is selected itself.
 * A double click is turned into the default button's broadcast, so it takes the same way as Enter.
 * Valid either accepts the name or, for a mask or a directory, reloads the list and refuses the
 * command so that browsing goes on.
 */
#include "textui/file_dialog.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "platform/dos_files.h"
#include "textui/button.h"
#include "textui/desktop.h"
#include "textui/history.h"
#include "textui/label.h"
#include "textui/msg_box.h"
#include "textui/program.h"
#include "textui/scroll_bar.h"

namespace quill {
namespace {

const TPalette kInfoPanePalette("\x1E", 1);

// Names that differ only in case fall back to a plain comparison, so the order does not depend on
// what readdir returns.
bool NameLess(const TSearchRec& a, const TSearchRec& b) {
  int c = CompareNoCase(a.name, b.name);
  return c != 0 ? c < 0 : a.name < b.name;
}

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

std::string FormatDate(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d  %02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
  return buf;
}

}  // namespace

// directory must end in a slash, because names are appended to it directly. Files come first, then
// directories, then "..", and the mask filters only files so that subdirectories stay reachable. A
// directory that cannot be opened gives an empty list with *readable false.
std::vector<TSearchRec> ReadDirectoryEntries(const std::string& directory, std::string_view mask,
                                             bool* readable) {
  std::vector<TSearchRec> files, dirs;
  DIR* d = ::opendir(directory.c_str());
  if (readable) *readable = d != nullptr;
  if (!d) return {};
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (::stat((directory + name).c_str(), &st) != 0) continue;
    TSearchRec rec{name, S_ISDIR(st.st_mode), static_cast<long long>(st.st_size), st.st_mtime};
    if (rec.directory)
      dirs.push_back(std::move(rec));
    else if (MatchMask(mask, name))
      files.push_back(std::move(rec));
  }
  ::closedir(d);
  std::sort(files.begin(), files.end(), NameLess);
  std::sort(dirs.begin(), dirs.end(), NameLess);
  files.insert(files.end(), dirs.begin(), dirs.end());
  if (directory != "/") {
    TSearchRec up{"..", true, 0, 0};
    struct stat st;
    if (::stat((directory + "..").c_str(), &st) == 0) up.time = st.st_mtime;
    files.push_back(up);
  }
  return files;
}

// --- TFileList ---------------------------------------------------------------------------------

TFileList::TFileList(const TRect& bounds, TScrollBar* scrollBar) : TListBox(bounds, 2, nullptr) {
  hScrollBar = scrollBar;
  // A page is one less than the visible cells: 8 rows in 2 columns step by 15, which keeps one
  // item in view.
  if (hScrollBar) hScrollBar->SetParams(0, 0, 0, size.y * numCols - 1, 1);
}

std::string TFileList::GetText(int item, int maxLen) const {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  const TSearchRec& r = entries_[static_cast<size_t>(item)];
  std::string text = r.directory ? r.name + "/" : r.name;
  return text.substr(0, static_cast<size_t>(std::max(0, maxLen)));
}

void TFileList::FocusItem(int item) {
  TListBox::FocusItem(item);
  // The bar is set only when it differs, and HandleEvent ignores a bar that already matches
  // focused, so the two do not keep triggering each other.
  if (hScrollBar && hScrollBar->value != item) hScrollBar->SetValue(item);
  // The message carries a pointer into entries_, good only until the next ReadDirectory, so a
  // receiver that keeps the record has to copy it.
  if (item >= 0 && item < static_cast<int>(entries_.size()))
    Message(owner, evBroadcast, cmFileFocused, &entries_[static_cast<size_t>(item)]);
}

void TFileList::SelectItem(int item) {
  (void)item;
  Message(owner, evBroadcast, cmFileDoubleClicked, this);
}

void TFileList::HandleEvent(TEvent& event) {
  // The horizontal bar scrolls through the items of the columns.
  if (event.what == evBroadcast && event.message.command == cmScrollBarChanged && hScrollBar &&
      event.message.infoPtr == hScrollBar) {
    if (hScrollBar->value != focused) FocusItemNum(hScrollBar->value);
    return;
  }
  if (event.what == evKeyDown && (state & sfFocused)) {
    uint8_t c = CharOf(event);
    bool typed = c > 32 && !(event.keyDown.controlKeyState & (kbAltShift | kbCtrlShift));
    if (typed) {
      // The prefix grows only if some entry matches it. After "m", typing "a" looks for "ma";
      // without a match the old prefix and focus stay, and the key is still consumed.
      std::string want = search_ + static_cast<char>(c);
      for (size_t i = 0; i < entries_.size(); ++i) {
        const std::string& n = entries_[i].name;
        if (n.size() >= want.size() && CompareNoCase(n.substr(0, want.size()), want) == 0) {
          search_ = want;
          std::string keep = search_;
          FocusItemNum(static_cast<int>(i));
          search_ = keep;
          break;
        }
      }
      ClearEvent(event);
      return;
    }
    // Other keys, such as the arrows, end the search, so the next letter starts a new prefix.
    search_.clear();
  }
  TListBox::HandleEvent(event);
}

bool TFileList::ReadDirectory(const std::string& directory, std::string_view mask) {
  bool readable = false;
  entries_ = ReadDirectoryEntries(directory, mask, &readable);
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) names.push_back(GetText(i, 255));
  search_.clear();
  TListBox::NewList(std::move(names));
  if (hScrollBar) hScrollBar->SetParams(0, 0, std::max(0, range - 1), size.y * numCols - 1, 1);
  if (!entries_.empty()) FocusItem(0);
  return readable;
}

// --- TFileInputLine ----------------------------------------------------------------------------

TFileInputLine::TFileInputLine(const TRect& bounds, int aMaxLen) : TInputLine(bounds, aMaxLen) {
  eventMask |= evBroadcast;
}

void TFileInputLine::HandleEvent(TEvent& event) {
  TInputLine::HandleEvent(event);
  // A selected name line is being edited, so the list must not overwrite it.
  if (event.what == evBroadcast && event.message.command == cmFileFocused &&
      !(state & sfSelected) && event.message.infoPtr) {
    auto* rec = static_cast<const TSearchRec*>(event.message.infoPtr);
    SetText(rec->directory ? rec->name + "/" + wildCard : rec->name);
    SelectAll(false);
  }
}

// --- TFileInfoPane -----------------------------------------------------------------------------

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) {
  eventMask |= evBroadcast;
}

const TPalette* TFileInfoPane::GetPalette() const {
  return &kInfoPanePalette;
}

void TFileInfoPane::Draw() {
  uint8_t color = static_cast<uint8_t>(GetColor(1));
  TDrawBuffer b;
  b.MoveChar(0, ' ', color, size.x);
  std::string path = directory + wildCard;
  // One column is left free at each side. With a width of 47, room is 45, and a longer path keeps
  // its last 44 characters behind a one-character marker.
  int room = size.x - 2;
  if (static_cast<int>(path.size()) > room)
    path = "\x11" + path.substr(path.size() - static_cast<size_t>(room - 1));
  b.MoveStr(1, path, color);
  WriteLine(0, 0, size.x, 1, b);
  b.MoveChar(0, ' ', color, size.x);
  if (hasCurrent) {
    std::string name = current.directory ? current.name + "/" : current.name;
    std::string date = current.time ? FormatDate(current.time) : std::string();
    std::string sizeText = current.directory ? "Verzeichnis" : std::to_string(current.size);
    // Date and size are placed from the right edge. At width 47 a 17-character date starts at 29,
    // a 4-digit size at 23, and the name is cut to 21 characters, which leaves column 22 blank.
    int dateX = size.x - 1 - static_cast<int>(date.size());
    int sizeX = dateX - 2 - static_cast<int>(sizeText.size());
    if (static_cast<int>(name.size()) > sizeX - 2)
      name = name.substr(0, static_cast<size_t>(std::max(0, sizeX - 2)));
    b.MoveStr(1, name, color);
    b.MoveStr(sizeX, sizeText, color);
    b.MoveStr(dateX, date, color);
  }
  WriteLine(0, 1, size.x, 1, b);
  for (int y = 2; y < size.y; ++y) {
    TDrawBuffer blank;
    blank.MoveChar(0, ' ', color, size.x);
    WriteLine(0, y, size.x, 1, blank);
  }
}

void TFileInfoPane::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evBroadcast && event.message.command == cmFileFocused &&
      event.message.infoPtr) {
    // The record is copied because the list replaces its entries on the next read, while Draw may
    // run later.
    current = *static_cast<const TSearchRec*>(event.message.infoPtr);
    hasCurrent = true;
    DrawView();
  }
}

// --- TFileDialog -------------------------------------------------------------------------------

namespace {

// Columns the dialog grows by beyond its 49 on a screen wider than 80 columns, so that the
// name line and the list show long names; the list's two columns share the room.
int ExtraWidth() {
  constexpr int kMaxExtra = 71;
  // Without a desktop 80 columns are assumed, so nothing is added. A 132-column screen adds 52,
  // and from 151 columns on the extra stays at 71, for a dialog 120 wide.
  const int screen = TProgram::deskTop ? TProgram::deskTop->size.x : 80;
  return std::clamp(screen - 80, 0, kMaxExtra);
}

}  // namespace

TFileDialog::TFileDialog(std::string_view wildCard, std::string_view aTitle,
                         std::string_view inputName, uint16_t aOptions, uint8_t historyId)
    : TFileDialog(wildCard, aTitle, inputName, aOptions, historyId, ExtraWidth()) {}

TFileDialog::TFileDialog(std::string_view wildCard, std::string_view aTitle,
                         std::string_view inputName, uint16_t aOptions, uint8_t historyId,
                         int extra)
    : TDialog(TRect(0, 0, 49 + extra, 19), aTitle), wildCard_(wildCard) {
  options |= ofCentered;
  std::string mask(wildCard);
  TSplitPath split = SplitPath(mask);
  directory_ = WithSlash(split.dir.empty() ? CurrentDirectory() : ExpandPath(split.dir));
  wildCard_ = split.name + split.ext;
  if (wildCard_.empty()) wildCard_ = "*";

  const int x = extra;  // everything right of the name line and the list moves by it
  fileName = new TFileInputLine(TRect(3, 3, 31 + x, 4), 255);
  fileName->wildCard = wildCard_;
  fileName->SetText(wildCard_);
  Insert(fileName);
  Insert(new TLabel(TRect(2, 2, 3 + CStrLen(inputName) + 1, 3), inputName, fileName));
  Insert(new THistory(TRect(31 + x, 3, 34 + x, 4), fileName, historyId));

  auto* bar = new TScrollBar(TRect(3, 14, 34 + x, 15));
  Insert(bar);
  fileList = new TFileList(TRect(3, 6, 34 + x, 14), bar);
  Insert(fileList);
  Insert(new TLabel(TRect(2, 5, 11, 6), "~D~ateien", fileList));

  struct Spec {
    uint16_t flag;
    const char* text;
    uint16_t command;
  };
  const Spec specs[] = {{fdOpenButton, "\x99~f~fnen", cmFileOpen},
                        {fdOKButton, "O~K~", cmOK},
                        {fdReplaceButton, "~E~rsetzen", cmFileReplace},
                        {fdClearButton, "~L~\x94schen", cmFileClear},
                        {0, "Abbruch", cmCancel},
                        {fdHelpButton, "~H~ilfe", cmHelp}};
  int y = 3;
  bool first = true;
  for (const Spec& spec : specs) {
    if (spec.flag && !(aOptions & spec.flag)) continue;
    // Rows 3, 6, 9 and 12 hold at most four buttons, so the order of specs decides which are
    // placed; the first one becomes the default.
    if (y > 12) break;
    Insert(new TButton(TRect(35 + x, y, 46 + x, y + 2), spec.text, spec.command,
                       first ? bfDefault : bfNormal));
    first = false;
    y += 3;
  }

  infoPane = new TFileInfoPane(TRect(1, 16, 48 + x, 18));
  Insert(infoPane);
  // The name line holds the focus first, so the list's first file does not replace the mask.
  fileName->Select();
  if (!(aOptions & fdNoLoadDir)) ReadDirectory();
}

void TFileDialog::ReadDirectory() {
  // The pane is set up before the list is read, because reading focuses the first entry and its
  // broadcast sets hasCurrent again. Clearing it afterwards would hide that entry.
  infoPane->directory = directory_;
  infoPane->wildCard = wildCard_;
  infoPane->hasCurrent = false;
  fileName->wildCard = wildCard_;
  if (!fileList->ReadDirectory(directory_, wildCard_)) infoPane->DrawView();
  infoPane->DrawView();
}

bool TFileDialog::SetDirectory(const std::string& dir) {
  std::string full = WithSlash(ExpandPath(dir));
  if (!IsDirectory(full)) return false;
  directory_ = full;
  ReadDirectory();
  return true;
}

std::string TFileDialog::GetFileName() const {
  std::string text = Trim(fileName->Text());
  // Text starting with a slash is absolute; other text is taken relative to directory_, not to the
  // process's current directory.
  std::string path = ExpandPath(!text.empty() && text[0] == '/' ? text : directory_ + text);
  // A plain name without extension takes the mask's own one ("name." asks for none), so that
  // a file saved as "my" under "*.ED" is listed by the same mask again. A file that exists
  // under the name as typed ("Makefile") is that file.
  const TSplitPath split = SplitPath(path);
  const TSplitPath mask = SplitPath(wildCard_);
  // Under "*.ED", "my" becomes "my.ED", but "*.*" adds nothing because its extension holds
  // wildcards.
  if (split.ext.empty() && !split.name.empty() && mask.ext.size() > 1 && !HasWildcards(mask.ext) &&
      !HasWildcards(split.name) && !IsDirectory(path) && !FileExists(path))
    path += mask.ext;
  return path;
}

void TFileDialog::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmFileOpen:
      case cmFileReplace:
      case cmFileClear:
        EndModal(event.message.command);
        ClearEvent(event);
        break;
      default: break;
    }
  } else if (event.what == evBroadcast && event.message.command == cmFileDoubleClicked) {
    PutEvent(TEvent::Command(cmDefault, nullptr, evBroadcast));
    ClearEvent(event);
  }
}

bool TFileDialog::Valid(uint16_t command) {
  // These pass without a look at the name line, so the dialog can be cancelled with any text in
  // it.
  if (command == cmValid || command == cmCancel || command == cmFileClear) return true;
  if (!TDialog::Valid(command)) return false;
  std::string text = Trim(fileName->Text());
  if (text.empty()) return false;
  std::string path = GetFileName();
  TSplitPath split = SplitPath(path);
  if (HasWildcards(split.name + split.ext)) {
    if (!IsDirectory(split.dir)) {
      messageBox("Ung\x81ltiges Verzeichnis.", mfError | mfOKButton);
      return false;
    }
    directory_ = WithSlash(split.dir);
    wildCard_ = split.name + split.ext;
    ReadDirectory();
    fileName->SetText(wildCard_);
    fileName->Select();
    return false;
  }
  if (IsDirectory(path)) {
    directory_ = WithSlash(path);
    ReadDirectory();
    // Set after the reload, because focusing the first entry can have put its name into the line.
    fileName->SetText(wildCard_);
    fileName->Select();
    return false;
  }
  // The file itself need not exist, only its directory, so a new name is accepted.
  if (!IsDirectory(split.dir)) {
    messageBox("Ung\x81ltiges Verzeichnis.", mfError | mfOKButton);
    fileName->Select();
    return false;
  }
  return true;
}

}  // namespace quill
