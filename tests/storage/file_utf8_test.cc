// UTF-8 files: decoded into code page 437 when it has every character and written back as
// UTF-8, otherwise edited byte for byte after a message; either way an unchanged text saves
// as the very bytes it was read from.
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "store_test_support.h"

namespace quill::store_test {
namespace {

const std::string kFixtures = std::string(QUILL_SOURCE_DIR) + "/tests/storage/fixtures/utf8";

class Utf8FileTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    FileOptions().MakeBackup = false;
  }
  // Loads bytes written under name into store.
  void Load(TTextStore& store, const std::string& name, const std::string& bytes) {
    WriteBytes(Path(name), bytes);
    store.LoadFromFile(Path(name));
  }
};

TEST_F(Utf8FileTest, FixturesComeBackByteForByte) {
  const struct {
    const char* name;
    TTextEncoding encoding;
    bool message;  // the information that the file is edited unconverted
  } cases[] = {
      {"gruesse.txt", TTextEncoding::Utf8, false},
      {"rahmen.txt", TTextEncoding::Utf8, false},
      {"bom.txt", TTextEncoding::Utf8, false},
      {"euro.txt", TTextEncoding::Utf8Bytes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string original = ReadBytes(kFixtures + "/" + c.name);
    ASSERT_FALSE(original.empty());
    host.messages.clear();
    TTextStore store;
    Load(store, c.name, original);
    EXPECT_EQ(store.Status, tsOk);
    EXPECT_EQ(store.Encoding, c.encoding);
    EXPECT_FALSE(store.Modified);
    ASSERT_EQ(host.messages.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(host.messages[0].text, kUtf8UnconvertedText);
      EXPECT_EQ(host.messages[0].flags, mfInformation | mfOKButton);
    }
    store.SaveToFile();
    EXPECT_EQ(store.Status, tsOk);
    EXPECT_EQ(ReadBytes(Path(c.name)), original);
  }
}

TEST_F(Utf8FileTest, DecodedTextHoldsTheCodePageBytes) {
  TTextStore store;
  Load(store, "g.txt", ReadBytes(kFixtures + "/gruesse.txt"));
  EXPECT_EQ(store.GetLine(0),
            "Gr\x81\xE1"
            "e aus K\x94ln");
  TTextStore box;
  Load(box, "r.txt", ReadBytes(kFixtures + "/rahmen.txt"));
  EXPECT_EQ(box.GetLine(0).substr(0, 3), "\xDA\xC4\xC4");
  EXPECT_EQ(box.LineEnds, TLineEnds::CrLf);
  // The byte-order mark is no character of the text; it is written again.
  TTextStore bom;
  Load(bom, "b.txt", ReadBytes(kFixtures + "/bom.txt"));
  EXPECT_TRUE(bom.Utf8Bom);
  EXPECT_EQ(bom.GetLine(0), "Schl\x81ssel = Wert");
  // Unconverted: the bytes as they are in the file.
  TTextStore euro;
  Load(euro, "e.txt", ReadBytes(kFixtures + "/euro.txt"));
  EXPECT_EQ(euro.GetLine(0).substr(0, 12), "Preis: 12 \xE2\x82");
}

// A character typed into a UTF-8 text is a code-page byte there and a UTF-8 character in the
// file, so that the file stays UTF-8 throughout.
TEST_F(Utf8FileTest, EditedTextIsWrittenAsUtf8) {
  TTextStore store;
  Load(store, "g.txt", ReadBytes(kFixtures + "/gruesse.txt"));
  store.ReplaceLine(0, store.GetLine(0) + " \x94");  // ö
  store.InsertLine(1, "\xC9\xCD\xBB \xE1");          // ╔═╗ ß
  store.SaveToFile();
  const std::string saved = ReadBytes(Path("g.txt"));
  EXPECT_EQ(saved.substr(0, saved.find('\n')), "Grüße aus Köln ö");
  EXPECT_NE(saved.find("\n╔═╗ ß\n"), std::string::npos);
  // Read again, it is the same text.
  TTextStore again;
  again.LoadFromFile(Path("g.txt"));
  EXPECT_EQ(again.Encoding, TTextEncoding::Utf8);
  EXPECT_EQ(Lines(again), Lines(store));
}

// What stays byte for byte: ASCII (nothing to decode), code-page files (no UTF-8), and UTF-8
// with a character that code page 437 has no byte for, also where the glyph of a control code
// would stand for it (a decoded face could only be written back as the control byte).
TEST_F(Utf8FileTest, FilesThatAreNotDecoded) {
  const struct {
    const char* what;
    std::string bytes;
    TTextEncoding encoding;
  } cases[] = {
      {"ascii", "plain\r\ntext\r\n", TTextEncoding::Cp437},
      {"code page 437",
       "Gr\x81\xE1"
       "e\n",
       TTextEncoding::Cp437},
      {"cut sequence at the end", "ok \xC3", TTextEncoding::Cp437},
      {"overlong form",
       "a\xC0\xAF"
       "b",
       TTextEncoding::Cp437},
      {"surrogate", "a\xED\xA0\x80", TTextEncoding::Cp437},
      {"control glyph", "smile \xE2\x98\xBA\n", TTextEncoding::Utf8Bytes},
      {"beyond the plane", "emoji \xF0\x9F\x98\x80\n", TTextEncoding::Utf8Bytes},
      {"controls stay controls",
       "a\x01"
       "b \xC3\xA4\n",
       TTextEncoding::Utf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.messages.clear();
    TTextStore store;
    Load(store, "x.txt", c.bytes);
    EXPECT_EQ(store.Status, tsOk);
    EXPECT_EQ(store.Encoding, c.encoding);
    EXPECT_EQ(host.messages.size(), c.encoding == TTextEncoding::Utf8Bytes ? 1u : 0u);
    store.SaveToFile();
    EXPECT_EQ(ReadBytes(Path("x.txt")), c.bytes);
  }
}

// The loader reads in pieces of 10000 bytes: a character cut by a piece's end is decoded
// whole, and a fault found late starts the load again from the file's first byte.
TEST_F(Utf8FileTest, PiecesAndLateFaults) {
  std::string text;
  while (text.size() < 9999) text += "abcdefghi\n";
  text.resize(9999);
  text += "\xC3\xB6 und mehr\n";  // ö across the boundary
  TTextStore across;
  Load(across, "a.txt", text);
  EXPECT_EQ(across.Encoding, TTextEncoding::Utf8);
  EXPECT_EQ(across.GetLine(across.Count() - 2), "abcdefghi\x94 und mehr");
  across.SaveToFile();
  EXPECT_EQ(ReadBytes(Path("a.txt")), text);

  for (const std::string& late : {std::string("\xE2\x82\xAC\n"), std::string("\x94\n")}) {
    std::string bytes = "\xC3\xA4 first\n";
    while (bytes.size() < 30000) bytes += "line of text\n";
    bytes += late;
    TTextStore store;
    Load(store, "late.txt", bytes);
    EXPECT_EQ(store.Status, tsOk);
    EXPECT_EQ(store.GetLine(0), "\xC3\xA4 first");  // the bytes, not the decoded "\x84"
    EXPECT_EQ(store.Encoding, late[0] == '\xE2' ? TTextEncoding::Utf8Bytes : TTextEncoding::Cp437);
    store.SaveToFile();
    EXPECT_EQ(ReadBytes(Path("late.txt")), bytes);
  }
}

// The byte rules apply to the decoded text: 254 characters make a line, whatever their UTF-8
// length, and a longer line is split there.
TEST_F(Utf8FileTest, LineLengthCountsCharacters) {
  std::string full;
  for (int i = 0; i < 254; ++i) full += "\xC3\xBC";  // ü, two bytes each
  TTextStore store;
  Load(store, "l.txt", full + "\n" + full + "\xC3\xBC" + "\n");
  EXPECT_EQ(store.Status, tsWrapped);
  ASSERT_EQ(store.Count(), 4);
  EXPECT_EQ(store.GetLine(0), std::string(254, '\x81'));
  EXPECT_EQ(store.GetLine(1), std::string(254, '\x81'));
  EXPECT_EQ(store.GetLine(2), "\x81");
  store.SaveToFile();
  EXPECT_EQ(ReadBytes(Path("l.txt")), full + "\n" + full + "\n\xC3\xBC\n");
}

// A tab becomes blanks by the decoded column, so the text lines up as it did in the file.
TEST_F(Utf8FileTest, TabsByDecodedColumns) {
  FileOptions().ConvertTabs = true;
  TTextStore store;
  Load(store, "t.txt", "\xC3\xA4\xC3\xB6\t|\n");
  EXPECT_EQ(store.GetLine(0), "\x84\x94      |");
}

// A block written from a UTF-8 text is UTF-8 as well, a block copy keeps its text's encoding.
TEST_F(Utf8FileTest, BlockCopyKeepsTheEncoding) {
  TTextStore store;
  Load(store, "g.txt", ReadBytes(kFixtures + "/gruesse.txt"));
  std::unique_ptr<TTextStore> copy = store.CopyBlock(0, 1, 0, 5);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Encoding, TTextEncoding::Utf8);
}

// The recovery copy of a UTF-8 text is UTF-8 too.
TEST_F(Utf8FileTest, CopyIsWrittenInTheTextsEncoding) {
  TTextStore store;
  Load(store, "g.txt", ReadBytes(kFixtures + "/gruesse.txt"));
  int err = 0;
  ASSERT_TRUE(store.SaveCopyTo(Path("g.SAV"), err));
  EXPECT_EQ(ReadBytes(Path("g.SAV")), ReadBytes(kFixtures + "/gruesse.txt"));
}

TEST(Cp437Text, TextBytesRoundTrip) {
  for (int b = 0; b < 256; ++b) {
    std::string utf8;
    AppendCp437TextAsUtf8(std::string(1, static_cast<char>(b)), utf8);
    TUtf8TextDecoder decoder;
    std::string back;
    EXPECT_EQ(decoder.Feed(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(), &back),
              TUtf8TextDecoder::TResult::Ok);
    EXPECT_EQ(back, std::string(1, static_cast<char>(b))) << "byte " << b;
  }
  EXPECT_EQ(Cp437TextByte(0x263A), -1);  // the face of 0x01
  EXPECT_EQ(Cp437TextByte(0x20AC), -1);  // €
  EXPECT_EQ(Cp437TextByte(0xDF), 0xE1);  // ß
}

}  // namespace
}  // namespace quill::store_test
