#pragma once
// Formatting: centring and stretching text between a start and an end column, and the format
// run that moves words between lines so that they fit a line length (paragraphs end at empty
// lines). Only the character 32 is a blank; a word is a maximal run of other characters.
//
// No stored line ever passes 254 characters and no character is lost: a word that would make
// a joined line longer stays on its line, a line longer than the range is not stretched, and
// a line that a shift would carry past 254 is left unshifted. An empty line (or one of blanks
// only) is a paragraph end and is never filled with blanks.
#include <functional>
#include <string>
#include <string_view>

namespace quill {

class TTextStore;

// Start column S and end column E (S < E); the text occupies S..E.
struct TColumnRange {
  int start = 1;
  int end = 75;
  int Width() const { return end - start + 1; }
};

// Trailing blanks removed, then leading blanks.
std::string StripBlanks(std::string_view s);
// True when s holds no character but blanks (or none).
bool IsBlankLine(std::string_view s);
// A stripped text shorter than the width, centred: max(1, (W - h) div 2) blanks and S - 1
// further blanks before it. An empty text stays empty.
std::string CentredText(std::string_view stripped, const TColumnRange& range);
// A stripped text no longer than the width, stretched to it: the gaps from left to right get
// the remaining blanks shared out so that later gaps get the larger share; then S - 1 blanks
// in front. A text without gaps is only shifted. An empty text stays empty.
std::string StretchedText(std::string_view stripped, const TColumnRange& range);
// S - 1 blanks before a stripped text when the result fits into 254 characters, else the
// text alone.
std::string ShiftedText(std::string_view stripped, int startColumn);

// Why a run over the store ended early.
enum class TRunStop : uint8_t {
  None,
  NoMemory,      // a store operation could not get its memory (the line is as it was)
  TooManyLines,  // a line break would pass the most lines a text holds
};

struct TFormatRunResult {
  int last = 0;  // the range's last line index after the insertions and deletions
  TRunStop stop = TRunStop::None;
};

// The format run over the lines first..last (0-based; last may be Count, the empty line past
// the text) with line length lineLength (1..254). Lines longer than the length are broken
// before the word that crosses it, shorter ones take words from the next line until the next
// empty line; the last line of the range takes none from after it. Lines that need neither
// keep their spacing. step is called once a pass.
TFormatRunResult FormatRun(TTextStore& store, int first, int last, int lineLength,
                           const std::function<void()>& step = nullptr);

// Centres the lines first..last (0-based) in the range; a line as long as the range or longer
// is stored stripped. Returns where it stopped.
TRunStop CentreLines(TTextStore& store, int first, int last, const TColumnRange& range,
                     const std::function<void()>& step = nullptr);

// The second half of justify: every line of first..last - 1 that is followed by a line with
// text is stretched to the range; the last line of each paragraph and line last keep the form
// the format run gave them (in column 1).
TRunStop StretchParagraphs(TTextStore& store, int first, int last, const TColumnRange& range,
                           const std::function<void()>& step = nullptr);

}  // namespace quill
