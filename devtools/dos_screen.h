#pragma once
// The "DOS screen": the normal screen of the user's terminal, on which child programs and the
// shell run. A TDosScreen follows everything they write through a real terminal emulator
// (libvterm), so that the screen a child left behind can be kept (DosScreenImage), shown
// again ("DOS-Bildschirm", the output window) and read as the first program's output, and so
// that the next run starts on the terminal exactly where the last one ended (Repaint).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace quill {

// One cell of the kept screen: a code-page-437 character and a PC attribute.
struct TDosCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const TDosCell&) const = default;
};

// DosScreenImage: rows x columns cells and the cursor, as a child left them.
struct TDosScreenImage {
  int rows = 25;
  int cols = 80;
  int cursorX = 0;  // 0-based
  int cursorY = 0;
  std::vector<TDosCell> cells;  // row by row

  TDosScreenImage() : cells(static_cast<size_t>(rows * cols)) {}
  TDosScreenImage(int r, int c) : rows(r), cols(c), cells(static_cast<size_t>(r * c)) {}
  const TDosCell& At(int x, int y) const { return cells[static_cast<size_t>(y * cols + x)]; }
  TDosCell& At(int x, int y) { return cells[static_cast<size_t>(y * cols + x)]; }
  // The characters of row y, every column.
  std::string RowText(int y) const;
};

// The PC attribute nearest to a colour of the terminal's 256-colour palette or an RGB colour.
uint8_t NearestPcColour(uint8_t red, uint8_t green, uint8_t blue);
// The code-page-437 byte shown for a character that a child wrote: its own byte where the
// code page has one, a plain look-alike for typographic quotes and dashes, else "?".
uint8_t DosCharOf(char32_t cp);

class TDosScreen {
 public:
  TDosScreen(int rows, int cols);
  ~TDosScreen();
  TDosScreen(const TDosScreen&) = delete;
  TDosScreen& operator=(const TDosScreen&) = delete;

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  // What a child wrote. Output that scrolls off the screen anyway is not emulated line by
  // line (a compiler printing 10000 errors costs a few screens of work), with the same end.
  void Feed(std::string_view bytes);
  // Whether Feed may shorten runs of plain text (on by default; tests compare both).
  void SetShortening(bool on) { shortening_ = on; }
  // The terminal took a new size.
  void Resize(int rows, int cols);
  // A fresh screen: blank, colours and modes reset, cursor at the top left.
  void Clear();

  // The screen as it stands now.
  TDosScreenImage Image() const;
  // Bytes that draw the screen as it stands on a terminal of the same size (colours and
  // characters as the child wrote them) and put the cursor where it is.
  std::string Repaint() const;

 private:
  void FeedRaw(std::string_view bytes);
  void Repeat(const std::string& params);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_, cols_;

  // The scanner that finds plain text runs (see Feed).
  enum class TScan : uint8_t { Ground, Esc, EscInter, Csi, String, StringEsc };
  TScan scan_ = TScan::Ground;
  std::string csi_;  // parameter and intermediate bytes of the sequence being read
  bool afterCr_ = false;
  bool afterC2_ = false;
  bool marginsSet_ = false;  // a scrolling region or side margins may be in force
  bool shortening_ = true;
  bool dropping_ = false;  // inside an escape sequence too long to be one
  char lastChar_ = 0;      // the last character written, for REP (0: none known)
  int utf8Need_ = 0;       // bytes a UTF-8 character written last still waits for
  std::string carry_;      // an escape sequence cut at the end of the last piece
  int csiArgs_ = 0;        // separators of the CSI being read
  int csiDigits_ = 0;      // digits of its number being read
  static constexpr size_t kMaxSequence = 256;
  static constexpr int kMaxCsiArgs = 15;
  static constexpr int kMaxCsiDigits = 9;
};

}  // namespace quill
