/*
 * Drives the help compiler and the help reader against each other: CompileHelpSource turns a text
 * source into a byte image, and a THelpFile built over that image, or over a file path, is asked
 * for contexts, topics and cross-references. Refused sources are checked by a fragment of their
 * error text, damaged images by status and by whether what is still readable fits together. The
 * image tests pass a pointer into the compile result or a copy of it, so those bytes stay in scope
 * for as long as the reader is used.
 */
#include "textui/help_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "textui/help_compiler.h"

namespace quill {
namespace {

// The comment line may stand before the first topic, where plain text is refused. Index names 601
// and 1150 before either is defined, so references have to be resolved across the whole source.
const char* kSource =
    "; Kommentar\n"
    ".topic 1153 Index\n"
    " Index\n"
    "   {Hilfe verwenden:601}  und {Fenster:1150}\n"
    "\n"
    ".topic 601,602 Hilfe verwenden\n"
    " Mit Tab zum {Index:1153}; {{geschweift}}\n"
    ".topic 1150 Fenster\n"
    " Größe ändern\n"
    "\n\n";

TEST(HelpCompiler, CompilesTopicsRefsAndAliases) {
  THelpCompileResult r = CompileHelpSource(kSource);
  ASSERT_TRUE(r.ok) << r.error;
  THelpFile f(r.image.data(), r.image.size());
  ASSERT_TRUE(f.Ok()) << f.ErrorText();
  // Contexts come back in ascending order although the source begins with 1153, and both numbers
  // of the alias topic are listed.
  EXPECT_EQ(f.Contexts(), (std::vector<uint16_t>{601, 602, 1150, 1153}));

  const THelpTopic* index = f.GetTopic(1153);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->title, "Index");
  ASSERT_EQ(index->lines.size(), 2u);  // the blank line at the end is dropped
  EXPECT_EQ(index->lines[1], "   Hilfe verwenden  und Fenster");
  ASSERT_EQ(index->refs.size(), 2u);
  EXPECT_EQ(index->refs[0], (THelpCrossRef{1, 3, 15, 601}));
  // Column 24 counts in the text without braces: 3 blanks, 15 characters, 2 blanks, "und" and 1
  // blank. Line and column count from 0.
  EXPECT_EQ(index->refs[1], (THelpCrossRef{1, 24, 7, 1150}));

  EXPECT_EQ(f.GetTopic(601), f.GetTopic(602));
  EXPECT_EQ(f.GetTopic(601)->lines[0], " Mit Tab zum Index; {geschweift}");
  // UTF-8 in the source becomes CP437.
  EXPECT_EQ(f.GetTopic(1150)->lines[0],
            " Gr\x94\xE1"
            "e \x84ndern");
  EXPECT_EQ(f.GetTopic(4711), nullptr);
}

struct BadSource {
  const char* source;
  const char* errorPart;
};

TEST(HelpCompiler, RefusesBadSources) {
  const BadSource cases[] = {
      {"", "no topics"},
      {"Text\n", "line 1: text before"},
      {".topic x Titel\n", "line 1: bad context"},
      {".topic 5 A\n.topic 5 B\n", "line 2: context 5 defined twice"},
      {".topic 5 A\n{Weg:6}\n", "line 2: reference to context 6"},
      {".topic 5 A\n{ohne Ziel}\n", "line 2: cross-reference"},
      {".topic 5 A\nzu }\n", "line 2: unmatched"},
      {".topic 5 A\n\xC3\n", "line 2: column 1"},
      {".topic 5 A\n\xE2\x82\xAC Euro\n", "line 2: column 1"},  // no CP437 byte
      {".topic 5 A\n\xC0\x80\n", "line 2"},                     // overlong form
  };
  for (const BadSource& c : cases) {
    THelpCompileResult r = CompileHelpSource(c.source);
    EXPECT_FALSE(r.ok) << c.source;
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.source << " -> " << r.error;
  }
}

TEST(HelpFile, RefusesDamagedImages) {
  THelpCompileResult r = CompileHelpSource(kSource);
  ASSERT_TRUE(r.ok);
  // Every truncation and every single-byte change of the header and tables must be refused or
  // read consistently; none may crash.
  for (size_t len = 0; len < r.image.size(); ++len) {
    // The buffer still holds the full image, so len alone tells the reader where to stop.
    THelpFile f(r.image.data(), len);
    EXPECT_FALSE(f.Ok()) << len;
    EXPECT_EQ(f.Status(), THelpStatus::BadFormat);
    EXPECT_EQ(f.GetTopic(1153), nullptr);
  }
  for (size_t pos = 0; pos < r.image.size(); ++pos) {
    // Added modulo 256, 0xFF lowers the byte by one (5 becomes 4) and 0x80 flips its top bit.
    for (uint8_t delta : {1, 0x80, 0xFF}) {
      std::vector<uint8_t> copy = r.image;
      copy[pos] = static_cast<uint8_t>(copy[pos] + delta);
      THelpFile f(copy.data(), copy.size());
      if (!f.Ok()) continue;
      for (uint16_t c : f.Contexts()) {
        const THelpTopic* t = f.GetTopic(c);
        ASSERT_NE(t, nullptr);
        for (const THelpCrossRef& ref : t->refs) {
          ASSERT_LT(ref.line, t->lines.size());
          // The sum may equal the line length: Fenster ends at 24 + 7 = 31, the size of its line.
          ASSERT_LE(ref.column + ref.length, t->lines[ref.line].size());
        }
      }
    }
  }
}

TEST(HelpFile, MissingAndForeignFiles) {
  THelpFile missing("/nonexistent/QUILL.HLP");
  EXPECT_EQ(missing.Status(), THelpStatus::CannotOpen);
  EXPECT_FALSE(missing.ErrorText().empty());
  // The test program itself is no help file.
  THelpFile foreign("/proc/self/exe");
  EXPECT_FALSE(foreign.Ok());
}

TEST(HelpFile, BuiltHelpFileCoversTheFixedContexts) {
  const char* dir = std::getenv("QUILL_BINARY_DIR");
  // The environment variable, when set, wins over the directory compiled in.
  std::string path = std::string(dir ? dir : QUILL_BINARY_DIR) + "/bin/QUILL.HLP";
  THelpFile f(path);
  ASSERT_TRUE(f.Ok()) << path << ": " << f.ErrorText();
  // Index, windows, help on help, editor, command line, menus, the menu bar's entries.
  for (uint16_t c : {1153, 1150, 601, 602, 606, 1151, 1152, 6, 50, 17, 37, 57, 94, 29, 22, 2})
    EXPECT_NE(f.GetTopic(c), nullptr) << c;
  // Every entry of every pull-down menu and the option dialogs.
  for (uint16_t c :
       {7,  76,  8,   81,  9,   10,  11,  131, 14,  13,   15,   16,   109,  124, 51,  52,  53,  54,
        55, 61,  62,  63,  66,  77,  56,  114, 102, 103,  121,  89,   108,  104, 105, 115, 71,  72,
        73, 74,  123, 117, 118, 119, 18,  19,  20,  107,  5,    21,   90,   91,  38,  39,  47,  129,
        40, 43,  83,  84,  86,  87,  88,  41,  42,  48,   58,   59,   60,   128, 44,  45,  46,  79,
        85, 80,  78,  4,   65,  32,  70,  31,  30,  132,  99,   106,  67,   68,  69,  75,  116, 97,
        98, 33,  35,  95,  100, 34,  36,  96,  101, 23,   24,   25,   26,   92,  27,  28,  93,  12,
        82, 130, 3,   122, 111, 110, 112, 113, 120, 1204, 1235, 1236, 1234, 200, 313, 380})
    EXPECT_NE(f.GetTopic(c), nullptr) << c;
}

TEST(HelpCompiler, ShippedSourceCompiles) {
  std::ifstream in(std::string(QUILL_SOURCE_DIR) + "/data/quill_help.txt", std::ios::binary);
  ASSERT_TRUE(in);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string src((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  THelpCompileResult r = CompileHelpSource(src);
  EXPECT_TRUE(r.ok) << r.error;
}

}  // namespace
}  // namespace quill
