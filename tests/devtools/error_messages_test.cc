// The error-message table: its desktop-file form and its dialog.
#include "devtools/error_messages.h"

#include <gtest/gtest.h>

#include "devtools/error_messages_dialog.h"
#include "tests/support/headless_app.h"
#include "textui/input_line.h"
#include "textui/scroll_bar.h"
#include "textui/stream_memory.h"

namespace quill {
namespace {

using testing::THeadlessApp;

// Queues one key per byte before the dialog runs. The step through uint8_t keeps a byte above 0x7F
// from becoming a negative key code where char is signed.
void Type(THeadlessApp<>& h, std::string_view text) {
  for (char c : text) h.Key(static_cast<TKeyCode>(static_cast<uint8_t>(c)));
}

TEST(ErrorMessages, EntriesAreCutTo132AndOutOfRangeNumbersIgnored) {
  TErrorMessages t;
  EXPECT_TRUE(t.Empty());
  // The table has numbers 0 to 255, so 255 is the last one stored and its 200 characters are cut
  // to 132. 256 and -1 fall just outside on either side.
  t.Set(255, std::string(200, 'x'));
  t.Set(256, "no");
  t.Set(-1, "no");
  EXPECT_EQ(t.At(255).size(), 132u);
  EXPECT_EQ(t.At(256), "");
  EXPECT_FALSE(t.Empty());
}

TEST(ErrorMessages, DesktopFormRoundTrip) {
  TErrorMessages t;
  t.Set(0, "null");
  t.Set(3, "Bezeichner unbekannt");
  t.Set(255, "letzte");
  TMemoryStream s;
  t.Put(s);
  // Type 1018, then the collection form: count 256, limit, delta.
  s.Seek(0);
  EXPECT_EQ(s.ReadU16(), 1018);
  EXPECT_EQ(s.ReadU16(), 256);
  s.Seek(0);
  TErrorMessages back;
  // Number 7 is not set in the stored table, so the comparison below holds only if Get clears old
  // entries instead of merging into them.
  back.Set(7, "stale");
  EXPECT_TRUE(back.Get(s));
  EXPECT_EQ(back, t);
}

TEST(ErrorMessages, DamagedOrForeignStreamsLeaveAnEmptyTable) {
  TErrorMessages t;
  t.Set(1, "x");
  TMemoryStream nil;
  // A type word of 0 stands for a nil object: Get succeeds and leaves the table empty. The foreign
  // type 1017 and the cut-off stream fail, but they empty the table too.
  nil.WriteU16(0);
  nil.Seek(0);
  EXPECT_TRUE(t.Get(nil));
  EXPECT_TRUE(t.Empty());
  // Refilled before each attempt; otherwise Empty would already hold from the Get before.
  t.Set(1, "x");
  TMemoryStream other;
  other.WriteU16(1017);
  other.Seek(0);
  EXPECT_FALSE(t.Get(other));
  EXPECT_TRUE(t.Empty());
  TErrorMessages full;
  full.Set(100, "abc");
  TMemoryStream half;
  TMemoryStream src;
  full.Put(src);
  // The first half keeps the type word but breaks off the collection, so Get fails after it has
  // begun reading.
  std::string bytes(static_cast<size_t>(src.GetSize()) / 2, '\0');
  src.Seek(0);
  src.Read(bytes.data(), bytes.size());
  half.Write(bytes.data(), bytes.size());
  half.Seek(0);
  t.Set(1, "x");
  EXPECT_FALSE(t.Get(half));
  EXPECT_TRUE(t.Empty());
}

TEST(ErrorMessagesDialog, RowsScrollAndEditsSurviveScrolling) {
  THeadlessApp<> h;
  TErrorMessages table;
  table.Set(11, "elf");
  std::string firstView, lastView;
  h.Checkpoint([&] {
    for (int y = 0; y < 25; ++y) firstView += h.Row(y) + "\n";
  });
  Type(h, "Null");                             // number 0
  // Nine presses reach the tenth row, number 9; the tenth press scrolls by one and leaves the
  // focus on number 10.
  for (int i = 0; i < 10; ++i) h.Key(kbDown);  // to the last row, then one further: 1..10
  Type(h, "Zehn");                             // number 10
  h.Key(kbPgDn);                               // 11..20
  h.Key(kbPgUp);                               // 1..10 again
  // More pages than needed: from top 1, 25 pages of ten reach the last top, 246, and the rest must
  // change nothing.
  for (int i = 0; i < 30; ++i) h.Key(kbPgDn);  // the end: 246..255
  h.Checkpoint([&] {
    for (int y = 0; y < 25; ++y) lastView += h.Row(y) + "\n";
  });
  Type(h, "Ende");  // still the last row: number 255
  h.Key(kbEnter);
  EXPECT_TRUE(RunErrorMessagesDialog(table));
  EXPECT_NE(firstView.find("Fehlermeldungen bestimmen"), std::string::npos);
  EXPECT_NE(firstView.find("Nr.   Fehlermeldung"), std::string::npos) << firstView;
  EXPECT_NE(firstView.find("  0:"), std::string::npos);
  EXPECT_NE(firstView.find("  9:"), std::string::npos);
  EXPECT_NE(lastView.find("246:"), std::string::npos) << lastView;
  EXPECT_NE(lastView.find("255:"), std::string::npos);
  EXPECT_EQ(table.At(0), "Null");
  EXPECT_EQ(table.At(10), "Zehn");
  EXPECT_EQ(table.At(11), "elf");
  EXPECT_EQ(table.At(255), "Ende");
}

TEST(ErrorMessagesDialog, CancelKeepsTheTable) {
  THeadlessApp<> h;
  TErrorMessages table;
  table.Set(0, "alt");
  Type(h, "neu");
  h.Key(kbEsc);
  EXPECT_FALSE(RunErrorMessagesDialog(table));
  EXPECT_EQ(table.At(0), "alt");
}

TEST(ErrorMessagesDialog, ScrollBarChoosesTheRows) {
  THeadlessApp<> h;
  TErrorMessages table;
  TErrorMessagesDialog d(table);
  d.bar->SetParams(100, 0, TErrorMessagesDialog::kMaxTop, 10, 1);
  EXPECT_EQ(d.Top(), 100);
  d.inputs[0]->SetText("hundert");
  // 999 is limited to 246, which is 256 entries less 10 rows. The text of the first row must reach
  // the working table under number 100 before the row is loaded anew.
  d.ScrollTo(999);
  EXPECT_EQ(d.Top(), 246);
  EXPECT_EQ(d.Work().At(100), "hundert");
}

}  // namespace
}  // namespace quill
