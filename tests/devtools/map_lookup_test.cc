// The MAP-file lookup on generated MAP files in the linker's "Line numbers" format.
#include "devtools/map_lookup.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quill {
namespace {

// A MAP file as the linker writes it: segments, then one "Line numbers" section per unit.
std::string MapText(const std::string& sections) {
  // Address-like text also stands outside the sections: the segment table ends its numbers in H,
  // and the publics list has "0000:0000" with no source line number before it. Neither may be
  // taken for an entry. Lines end in CR LF, so a reader that splits at LF has to cope with the CR.
  return " Start  Stop   Length Name               Class\r\n"
         "\r\n"
         " 00000H 0003FH 00040H MAIN               CODE\r\n"
         " 00040H 0012FH 000F0H UTIL               CODE\r\n"
         "\r\n" +
         sections +
         "\r\n"
         "Address         Publics by Value\r\n"
         "\r\n"
         " 0000:0000       MAIN\r\n"
         "\r\n"
         "Program entry point at 0000:0000\r\n";
}

const std::string kMain =
    "Line numbers for MAIN(MAIN.PAS) segment MAIN\r\n"
    "\r\n"
    "    10 0000:0000    11 0000:0008\r\n"
    "    12 0000:0014    14 0000:0020\r\n"
    "\r\n";
const std::string kUtil =
    "Line numbers for UTIL(LIB\\UTIL.PAS) segment UTIL\r\n"
    "\r\n"
    "     5 0004:0000     6 0004:0010     7 0004:0018     9 0004:0030\r\n"
    "    20 0004:0100\r\n";

// Takes the address as a user would type it. A refused address is reported, but the lookup still
// runs, because EXPECT does not end the function.
TMapLookupResult Lookup(const std::string& text, const std::string& typed) {
  std::string address;
  EXPECT_TRUE(NormalizeRuntimeAddress(typed, address)) << typed;
  std::istringstream in(text);
  return LookupMapAddress(in, address);
}

// Each half is padded with zeros to four digits and put in upper case, so "2A:1F" becomes
// "002A:001F".
TEST(MapAddress, NormalisedOrRefused) {
  struct {
    const char* input;
    const char* normalized;  // nullptr: refused
  } cases[] = {
      {"0:10", "0000:0010"},      {"2A:1F", "002A:001F"},    {"ffff:ffff", "FFFF:FFFF"},
      {"0000:0000", "0000:0000"}, {"1:123456", "0001:1234"},  // only four characters count
      {"12345:0", nullptr},                                   // ":" at position 6
      {":12", nullptr},           {"12:", nullptr},          {"12", nullptr},
      {"1G:0", nullptr},          {"1:x", nullptr},          {" 1:0", nullptr},
  };
  for (const auto& c : cases) {
    // The preset text shows that a refused input leaves the output parameter untouched.
    std::string out = "unchanged";
    const bool ok = NormalizeRuntimeAddress(c.input, out);
    if (c.normalized) {
      EXPECT_TRUE(ok) << c.input;
      EXPECT_EQ(out, c.normalized) << c.input;
    } else {
      EXPECT_FALSE(ok) << c.input;
      EXPECT_EQ(out, "unchanged");
    }
  }
}

TEST(MapLookup, ThePartsExamples) {
  const std::string map = MapText(kMain);
  // Between offsets 0008 and 0014 on the second entry line.
  TMapLookupResult r = Lookup(map, "0:10");
  EXPECT_EQ(r.status, TMapLookupStatus::Found);
  EXPECT_EQ(r.file, "MAIN.PAS");
  EXPECT_EQ(r.line, 11);
  // The exact address stands in the line.
  r = Lookup(map, "0000:0014");
  EXPECT_EQ(r.status, TMapLookupStatus::Found);
  EXPECT_EQ(r.line, 12);
  // A segment named in no entry.
  EXPECT_EQ(Lookup(map, "0009:0000").status, TMapLookupStatus::NotFound);
}

// The cases sit on an entry, between two entries and behind the last one. An address behind the
// last entry of the last section has no upper bound and is not found.
TEST(MapLookup, SectionsAndTheirEdges) {
  const std::string map = MapText(kMain + kUtil);
  struct {
    const char* address;
    TMapLookupStatus status;
    const char* file;
    uint16_t line;
  } cases[] = {
      {"0:0", TMapLookupStatus::Found, "MAIN.PAS", 10},  // the first entry of a section
      {"0:4", TMapLookupStatus::Found, "MAIN.PAS", 10},
      {"0:8", TMapLookupStatus::Found, "MAIN.PAS", 11},
      {"0:1F", TMapLookupStatus::Found, "MAIN.PAS", 12},
      {"0:20", TMapLookupStatus::Found, "MAIN.PAS", 14},  // the exact last entry
      {"4:12", TMapLookupStatus::Found, "LIB\\UTIL.PAS", 6},
      {"4:30", TMapLookupStatus::Found, "LIB\\UTIL.PAS", 9},
      {"4:40", TMapLookupStatus::Found, "LIB\\UTIL.PAS", 9},    // across the entry lines
      {"4:100", TMapLookupStatus::Found, "LIB\\UTIL.PAS", 20},  // in the MAP file's last line
      {"4:200", TMapLookupStatus::NotFound, "", 0},  // beyond the last entry of the last section
  };
  // File and line are compared for the failed lookup too, which must leave them empty and 0.
  for (const auto& c : cases) {
    const TMapLookupResult r = Lookup(map, c.address);
    EXPECT_EQ(r.status, c.status) << c.address;
    EXPECT_EQ(r.file, c.file) << c.address;
    EXPECT_EQ(r.line, c.line) << c.address;
  }
}

// The match is the last entry of a stream without a final LF, so the last line must be evaluated
// even though the stream ends in it.
TEST(MapLookup, AMatchInTheLastLineWithoutLineEnd) {
  std::istringstream in("Line numbers for X(X.PAS)\n    1 0001:0000    2 0001:0010");
  const TMapLookupResult r = LookupMapAddress(in, "0001:0010");
  EXPECT_EQ(r.status, TMapLookupStatus::Found);
  EXPECT_EQ(r.line, 2);
}

// A missing heading is told apart from an address that is not found, and an empty file counts as
// one without sections. On Linux a directory can be opened but not read, and this too must give
// OpenFailed.
TEST(MapLookup, NoSectionAndUnreadableFiles) {
  std::istringstream none(" Start  Stop   Length Name\r\n 00000H 0003FH 00040H MAIN\r\n");
  EXPECT_EQ(LookupMapAddress(none, "0000:0000").status, TMapLookupStatus::NoLineNumbers);
  std::istringstream empty("");
  EXPECT_EQ(LookupMapAddress(empty, "0000:0000").status, TMapLookupStatus::NoLineNumbers);
  EXPECT_EQ(LookupMapFile("/nonexistent/x.map", "0000:0000").status, TMapLookupStatus::OpenFailed);
  EXPECT_EQ(LookupMapFile("/tmp", "0000:0000").status, TMapLookupStatus::OpenFailed);
}

// Segment 0009 occurs nowhere, so no match ends the reading early. The count is 5 lines before the
// section, 5 in it and 6 after it, blank ones included.
TEST(MapLookup, ProgressRunsOncePerLine) {
  std::istringstream in(MapText(kMain));
  int lines = 0;
  LookupMapAddress(in, "0009:0000", [&] { ++lines; });
  EXPECT_EQ(lines, 16);
}

TEST(MapLookup, LongAndDamagedLines) {
  std::string map = "Line numbers for A(A.PAS)\n";
  map += "    1 0000:0000 " + std::string(400, 'x') + "    2 0000:0010\n";  // cut at 255
  map += "   zz 0000:0004 3 00G0:0010 4 0000:0020\n";  // damaged entries are passed over
  std::istringstream in(map);
  const TMapLookupResult r = LookupMapAddress(in, "0000:0008");
  EXPECT_EQ(r.status, TMapLookupStatus::Found);
  EXPECT_EQ(r.line, 1);
}

}  // namespace
}  // namespace quill
