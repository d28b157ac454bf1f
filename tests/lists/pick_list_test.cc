// The pick list: newest first, one entry per file, at most 31, and its stream form of 88-byte
// entries.
#include "lists/pick_list.h"

#include <gtest/gtest.h>

#include <string>

#include "common/program_context.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"

namespace quill {
namespace {

// Drives TPickList through insertion, removal and its stream form, and checks order, count and
// single bytes. Entry and Name build entries with predictable names and positions, so an
// expectation can be worked out by hand. Entries go in through AddEntry, out through Store or Put,
// and come back through Load or Get into another list that is compared with what went in. Stored
// bypasses the list and writes a header of the test's choosing, so that Load also meets counts and
// limits that contradict the entries.
TPickEntry Entry(const std::string& name, uint16_t line = 1, uint16_t col = 1) {
  TPickEntry e;
  e.FileName = name;
  e.CurLine = line;
  e.CurCol = col;
  e.TopLine = line > 5 ? static_cast<uint16_t>(line - 5) : 1;
  e.LeftCol = col > 70 ? static_cast<uint16_t>(col - 70) : 1;
  return e;
}

std::string Name(int i) {
  return "/src/file" + std::to_string(i) + ".c";
}

class PickListTest : public ::testing::Test {
 protected:
  // As a fixture member it is built before the test body and outlives the lists and streams
  // declared in it.
  TContextScope context;
};

TEST_F(PickListTest, SameFileTwiceKeepsOneEntryInFrontWithTheLaterPosition) {
  TPickList list;
  list.AddEntry(Entry("/a.txt", 4, 2));
  list.AddEntry(Entry("/b.txt", 7, 1));
  // The name is already at the back of the list, so the count must stay 2 while the entry moves to
  // index 0 and takes position 9/5 in place of 4/2.
  list.AddEntry(Entry("/a.txt", 9, 5));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.EntryAt(0).FileName, "/a.txt");
  EXPECT_EQ(list.EntryAt(0).CurLine, 9);
  EXPECT_EQ(list.EntryAt(0).CurCol, 5);
  EXPECT_EQ(list.EntryAt(1).FileName, "/b.txt");
}

TEST_F(PickListTest, AThirtySecondFileDropsTheOldest) {
  TPickList list;
  for (int i = 1; i <= 31; ++i) list.AddEntry(Entry(Name(i)));
  ASSERT_EQ(list.Count(), 31);
  EXPECT_EQ(list.EntryAt(30).FileName, Name(1));
  // File 1, the oldest, sits at index 30 and has to go. Afterwards index i holds file 32 - i, so
  // file 2 is last.
  list.AddEntry(Entry(Name(32)));
  ASSERT_EQ(list.Count(), 31);
  EXPECT_EQ(list.EntryAt(0).FileName, Name(32));
  EXPECT_EQ(list.EntryAt(30).FileName, Name(2));
}

TEST_F(PickListTest, UnnamedEntriesAreNotKeptAndRemovalTakesEveryEntryOfTheName) {
  TPickList list;
  EXPECT_FALSE(list.AddEntry(Entry("")));
  list.AddEntry(Entry("/x"));
  list.AddEntry(Entry("/y"));
  EXPECT_EQ(list.RemoveNamed("/x"), 1);
  // The result is the number of entries removed, so a name that is no longer there gives 0.
  EXPECT_EQ(list.RemoveNamed("/x"), 0);
  EXPECT_EQ(list.Names(), std::vector<std::string>{"/y"});
}

TEST_F(PickListTest, StreamFormIsTheCollectionFormWithEightyEightBytesAnEntry) {
  TPickList list;
  // The line values have two different bytes and the two columns differ, so a swapped byte order
  // or swapped fields would show up below.
  TPickEntry e = Entry("/home/a.c", 0x0102, 3);
  e.TopLine = 0x0304;
  e.LeftCol = 5;
  list.AddEntry(e);
  TMemoryStream s;
  list.Store(s);
  ASSERT_TRUE(s.Ok());
  const std::vector<uint8_t>& b = s.Data();
  // Three 16-bit header values and one entry make 6 + 88 = 94 bytes. The test must stop here on
  // another size, because the checks below index up to b[93].
  ASSERT_EQ(b.size(), 6u + kPickEntryBytes);
  EXPECT_EQ(b[0] | b[1] << 8, 1);  // count
  EXPECT_GE(b[2] | b[3] << 8, 1);  // limit
  EXPECT_EQ(b[4] | b[5] << 8, 4);  // growth
  EXPECT_EQ(b[6], 9);              // name length
  EXPECT_EQ(std::string(b.begin() + 7, b.begin() + 16), "/home/a.c");
  // The name field takes 80 bytes, a length byte at 6 and room for 79 characters. This name ends
  // at byte 15, and the rest up to byte 85 must be zero.
  for (size_t i = 16; i < 6 + 80; ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(b[86] | b[87] << 8, 3);       // cursor column
  EXPECT_EQ(b[88] | b[89] << 8, 0x0102);  // cursor line
  EXPECT_EQ(b[90] | b[91] << 8, 5);       // left column
  EXPECT_EQ(b[92] | b[93] << 8, 0x0304);  // top line
}

TEST_F(PickListTest, ThirtyOneEntriesComeBackCompletely) {
  // Put and Get work through TCollection pointers, so the concrete type has to be registered
  // before the list is written and read back.
  RegisterPickListStreamType();
  TPickList list;
  for (int i = 1; i <= 31; ++i) list.AddEntry(Entry(Name(i), static_cast<uint16_t>(i * 10), 7));
  TMemoryStream out;
  Put<TCollection>(out, &list);
  ASSERT_TRUE(out.Ok());
  TMemoryStream in(out.Data().data(), out.Data().size());
  std::unique_ptr<TCollection> back(Get<TCollection>(in));
  // The cast shows that a real TPickList came back and not just some TCollection.
  auto* read = dynamic_cast<TPickList*>(back.get());
  ASSERT_NE(read, nullptr) << static_cast<int>(in.Status());
  ASSERT_EQ(read->Count(), 31);
  for (int i = 0; i < 31; ++i) {
    EXPECT_EQ(read->EntryAt(i).FileName, list.EntryAt(i).FileName);
    EXPECT_EQ(read->EntryAt(i).CurLine, list.EntryAt(i).CurLine);
    EXPECT_EQ(read->EntryAt(i).TopLine, list.EntryAt(i).TopLine);
  }
}

TEST_F(PickListTest, NamesTheFieldCannotHoldAreLeftOutNotCut) {
  TPickList list;
  // A slash and 80 letters make 81 characters, two more than the field holds. A cut name would
  // denote a different file, so the whole entry must be missing after the round trip.
  list.AddEntry(Entry("/" + std::string(80, 'n')));
  list.AddEntry(Entry("/kurz"));
  TMemoryStream out;
  list.Store(out);
  TMemoryStream in(out.Data().data(), out.Data().size());
  TPickList read;
  ASSERT_TRUE(read.Load(in));
  EXPECT_EQ(read.Names(), std::vector<std::string>{"/kurz"});
}

// A stored list as the file holds it: count, limit, delta, then the entries.
std::vector<uint8_t> Stored(int count, int limit, int delta, const std::vector<TPickEntry>& entries,
                            int nameLength = -1) {
  TMemoryStream s;
  s.WriteI16(static_cast<int16_t>(count));
  s.WriteI16(static_cast<int16_t>(limit));
  s.WriteI16(static_cast<int16_t>(delta));
  for (const TPickEntry& e : entries) WritePickEntry(s, e);
  std::vector<uint8_t> b = s.Data();
  // Byte 6 is the length byte of the first entry, right behind the header. The default of -1
  // leaves it as written.
  if (nameLength >= 0 && b.size() > 6) b[6] = static_cast<uint8_t>(nameLength);
  return b;
}

TEST_F(PickListTest, ReadingRefusesDamageAndTidiesWhatItTakes) {
  std::vector<TPickEntry> many;
  // These go straight into the stream, whose first entry is the newest, so file 1 counts as newest
  // here. Loading must keep files 1 to 31 and drop 32 to 40.
  for (int i = 1; i <= 40; ++i) many.push_back(Entry(Name(i)));
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    std::vector<std::string> names;
  } cases[] = {
      {"empty list", Stored(0, 0, 4, {}), true, {}},
      {"negative count", Stored(-1, 0, 4, {}), false, {}},
      {"limit below count", Stored(2, 1, 4, {Entry("/a"), Entry("/b")}), false, {}},
      {"limit beyond the largest table", Stored(0, 16381, 4, {}), false, {}},
      {"negative growth", Stored(0, 0, -1, {}), false, {}},
      {"name length over 79", Stored(1, 1, 4, {Entry("/a")}, 80), false, {}},
      {"ends inside an entry",
       [] {
         // Of 94 bytes 91 remain, so the data stops between the two bytes of the left column.
         auto b = Stored(1, 1, 4, {Entry("/a")});
         b.resize(b.size() - 3);
         return b;
       }(),
       false,
       {}},
      {"unnamed entries and repeated names dropped",
       Stored(4, 4, 4, {Entry("/a"), Entry(""), Entry("/b"), Entry("/a")}),
       true,
       {"/a", "/b"}},
      {"more than 31: the newest 31", Stored(40, 40, 4, many), true, {}},
  };
  for (const auto& c : cases) {
    TMemoryStream in(c.bytes.data(), c.bytes.size());
    TPickList list;
    // An entry already in the list shows that Load replaces the content: it must be gone after a
    // success, and a failure must leave the list empty.
    list.AddEntry(Entry("/old"));
    EXPECT_EQ(list.Load(in), c.ok) << c.name;
    if (!c.ok) {
      EXPECT_EQ(list.Count(), 0) << c.name;
      continue;
    }
    // The case with 40 entries is recognised by the "31" in its label, since its names are left
    // empty in the table. Changing a label can therefore change which checks run.
    if (std::string(c.name).find("31") != std::string::npos) {
      ASSERT_EQ(list.Count(), 31) << c.name;
      EXPECT_EQ(list.EntryAt(0).FileName, Name(1));
      EXPECT_EQ(list.EntryAt(30).FileName, Name(31));
    } else {
      EXPECT_EQ(list.Names(), c.names) << c.name;
    }
  }
}

}  // namespace
}  // namespace quill
