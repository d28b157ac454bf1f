// A real desktop file cut at every byte and with every single byte changed: the reader never
// fails unsafely; a cut inside the desktop refuses it, a cut after it keeps the desktop and
// empties the lists; a changed header is refused.
#include <gtest/gtest.h>

#include "common/commands.h"
#include "devtools/error_messages.h"
#include "lists/desktop_file.h"
#include "tests/lists/desktop_files_support.h"
#include "textui/stream_memory.h"

namespace quill {
namespace {

using testing::ReadBytes;
using testing::TDesktopFileTest;

class DesktopDamage : public TDesktopFileTest {};

struct TRead {
  bool desktop = false;  // a desktop object came back
  bool valid = false;    // ... that could be taken
  bool tail = false;     // ... and the items after it
};

TRead ReadImage(const std::string& bytes, size_t length) {
  TRead r;
  TMemoryStream s(bytes.data(), length);
  std::unique_ptr<TDeskTop> desk = ReadDesktopObject(s);
  if (!desk) return r;
  r.desktop = true;
  r.valid = desk->Valid(cmValid) && ClipboardOf(*desk) != nullptr;
  r.tail = TakeDesktopTail(s);
  if (!r.tail) {
    EXPECT_EQ(PickList().Count(), 0);
    EXPECT_EQ(HistoryUsed(), 0);
    EXPECT_TRUE(ErrorMessages().Empty());
  }
  return r;
}

TEST_F(DesktopDamage, EveryCutAndEveryChangedByteIsReadSafely) {
  dir.Write("a.txt", "alpha\nbeta\n");
  dir.Write("b.txt", "eins\nzwei\ndrei\n");
  dir.Write("c.txt", "c\n");
  const std::string good = ReadBytes(MakeDesktop("echt.dsk", {"a.txt", "b.txt", "c.txt"}, [] {
    TEvent close = TEvent::Command(cmClose);
    TProgram::deskTop->current->HandleEvent(close);
    Message(TProgram::application, evCommand, cmTwinWindow, nullptr);
    Message(TProgram::deskTop->current, evCommand, cmMinimize, nullptr);
    HistoryAdd(5, "gesucht");
    ErrorMessages().Set(1, "Fehler eins");
  }));
  ErrorMessages().Clear();
  TEditorApp app(display, {});
  size_t desktopEnd = 0;
  {
    TMemoryStream s(good.data(), good.size());
    ASSERT_NE(ReadDesktopObject(s), nullptr);
    desktopEnd = static_cast<size_t>(s.GetPos());
  }
  int cuts = 0, flips = 0, refused = 0, keptWithoutLists = 0, taken = 0;
  for (size_t length = 0; length <= good.size(); ++length) {
    const TRead r = ReadImage(good, length);
    ++cuts;
    if (length < desktopEnd) {
      EXPECT_FALSE(r.desktop) << "cut at " << length;
    } else {
      EXPECT_TRUE(r.desktop && r.valid) << "cut at " << length;
      EXPECT_EQ(r.tail, length == good.size()) << "cut at " << length;
    }
  }
  for (size_t at = 0; at < good.size(); ++at) {
    for (uint8_t bits : {0x01, 0x80}) {
      std::string bytes = good;
      bytes[at] = static_cast<char>(bytes[at] ^ bits);
      const TRead r = ReadImage(bytes, bytes.size());
      ++flips;
      // The type of the desktop and its header identify the file.
      if (at < 2 + 37) {
        EXPECT_FALSE(r.desktop) << "byte " << at << " ^ " << int(bits);
      }
      if (!r.desktop || !r.valid)
        ++refused;
      else if (!r.tail)
        ++keptWithoutLists;
      else
        ++taken;
      ErrorMessages().Clear();
      PickList().Reset(4);
      HistoryClear();
    }
  }
  EXPECT_EQ(cuts, static_cast<int>(good.size()) + 1);
  EXPECT_GT(refused, 0);
  EXPECT_GT(keptWithoutLists, 0);
  EXPECT_GT(taken, 0);
  std::printf(
      "desktop file of %zu bytes (desktop %zu): %d cuts, %d changed bytes: %d refused, "
      "%d kept without the lists, %d taken\n",
      good.size(), desktopEnd, cuts, flips, refused, keptWithoutLists, taken);
}

}  // namespace
}  // namespace quill
