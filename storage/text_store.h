#pragma once
// A TTextStore holds one open text: a table of lines (each at most 254 characters, kept in
// swap memory), its file name, modified flag, the status of the last operation and the
// number of views sharing it. Lines are numbered from 0, columns from 1. Every change is
// announced to the host (TStoreHost::TextChanged) so that the views can follow.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "storage/swap_string_list.h"
#include "storage/text_encoding.h"

namespace quill {

// Status values (Status word of the store).
inline constexpr uint16_t tsOk = 0;
inline constexpr uint16_t tsNewFile = 1;
inline constexpr uint16_t tsNoMemory = 2;
inline constexpr uint16_t tsWrapped = 4;
inline constexpr uint16_t tsNotSaved = 5;
inline constexpr uint16_t tsNotFound = 6;
inline constexpr uint16_t tsReadError = 7;
// LoadFromFile: the file has more lines than a text can hold (MaxLines); nothing is kept.
inline constexpr uint16_t tsTooManyLines = 8;

inline constexpr int MaxLineLength = 254;
inline constexpr int MaxLines = 16380;
// Conventional memory the store operations keep free (512 paragraphs).
inline constexpr size_t kMemoryReserve = 8192;
inline constexpr int kMaxFileNameLength = 79;

// The line ends a text is written with: those of its file (the first line end read decides;
// LF alone is Lf, CR LF, LF CR and CR alone are CrLf), or Unknown for a new text and one read
// without any line end, which follow the option "UNIX-Zeilenenden schreiben".
enum class TLineEnds : uint8_t { Unknown, Lf, CrLf };

// How blocks are read: line-oriented (from the first position through to the last) or
// column-oriented (the rectangle of the columns on the lines).
enum class TBlockMode : uint8_t { Lines, Columns };
// The program-wide block mode (Lines at start); the block commands switch it.
TBlockMode BlockMode();
void SetBlockMode(TBlockMode mode);

// The count of loaded texts (autosave uses it): LoadFromFile adds one when it finishes, the
// destructor takes one off unless Status is tsNoMemory.
int LoadedTextCount();

// True when memory is short: the largest free conventional block is below the reserve.
bool MemoryShort();

// A page layout for saving in print mode (set up by the print module).
class TPrintFormatter {
 public:
  virtual ~TPrintFormatter() = default;
  // Appends the bytes for line index (0-based) of count lines, line end included.
  virtual void FormatLine(int index, int count, std::string_view line, std::string& out) = 0;
  // Appends what follows the last line (footer, form feed).
  virtual void Finish(int count, std::string& out) = 0;
};

class TTextStore : public TSwapStringList {
 public:
  explicit TTextStore(int limit = 10, int delta = 10);
  ~TTextStore() override;

  bool Modified = false;
  bool CloseAsked = false;
  bool Closing = false;
  uint8_t RefCount = 1;
  std::string FileName;
  uint32_t SearchStamp = 0;
  // Set by LoadFromFile; kept by saving under another name.
  TLineEnds LineEnds = TLineEnds::Unknown;
  // Set by LoadFromFile, kept like LineEnds; a block copy takes its text's.
  TTextEncoding Encoding = TTextEncoding::Cp437;
  bool Utf8Bom = false;  // a UTF-8 text whose file began with the byte-order mark

  // Replaces the content by the lines of the file (name cut to 79 characters; an empty name
  // does nothing). Result in Status: tsOk, tsNewFile, tsNoMemory, tsWrapped, tsReadError,
  // tsTooManyLines (Valid cleared, as for tsNoMemory).
  virtual void LoadFromFile(const std::string& name);
  // Writes the lines to FileName (asking for a name first when the text is untitled).
  // tsNotSaved on failure or when the user cancelled; Modified cleared on success.
  virtual void SaveToFile();
  // Writes the lines to target through the print layout: no backup, no end-of-file byte,
  // CR LF line ends; FileName and Modified stay. False (Status tsNotSaved) on failure.
  bool SavePrintFile(const std::string& target, TPrintFormatter& formatter);
  // Writes the lines to target as saving would write them (line ends, end-of-file byte), but
  // without questions, backup, progress or messages, readable by the user only; FileName and
  // Modified stay. For the emergency save when the program is ended by a signal. False on
  // failure, the errno in err.
  bool SaveCopyTo(const std::string& target, int& err);

  // Inserts the line p1+p2+p3 before line index (index == Count appends).
  void InsertLine(int index, std::string_view p1, std::string_view p2 = {},
                  std::string_view p3 = {});
  // s := line index; empty when index is outside 0..Count-1.
  void GetLine(int index, std::string& s);
  std::string GetLine(int index);
  void ReplaceLine(int index, std::string_view p1, std::string_view p2 = {},
                   std::string_view p3 = {});
  void DeleteLine(int index);

  // Inserts the lines of block at (line, column) and consumes it (block is null afterwards).
  // line must not exceed Count (run-time error 213).
  void InsertBlock(std::unique_ptr<TTextStore>& block, int line, int column);
  void InsertBlock(TBlockMode mode, std::unique_ptr<TTextStore>& block, int line, int column);
  // A new store with a copy of the block, null when memory ran out.
  std::unique_ptr<TTextStore> CopyBlock(int line1, int column1, int line2, int column2);
  std::unique_ptr<TTextStore> CopyBlock(TBlockMode mode, int line1, int column1, int line2,
                                        int column2);
  void DeleteBlock(int line1, int column1, int line2, int column2);
  void DeleteBlock(TBlockMode mode, int line1, int column1, int line2, int column2);

  // Clamps limit to Count..MaxLines; resizes only while the reserve stays free, otherwise
  // Error(-2, tsNoMemory).
  void SetLimit(int limit) override;

  // True when the name part of FileName begins with "NONAME" (an untitled text), or when
  // there is no name at all.
  bool IsUntitled() const;

  // Frees every line and leaves the store without lines (loading and reverting start here).
  void FreeLines();

 private:
  friend class TTextFileLoader;
  friend class TTextFileSaver;

 public:
  // Used by the loader: Count() lines can take one more without breaking the reserve.
  void CountAsLoaded();

 private:
  // Stores s (at most MaxLineLength) at index; false and Error(0, tsNoMemory) on failure.
  bool StoreLine(int index, std::string_view s);
  bool PutLine(int index, std::string_view s);
  void Notify(int line, int column, int lineDelta, int columnDelta);
  bool ComposeFits(size_t length);
  void ComposeLine(int index, std::string_view text, bool replace);
  bool CanGrowBy(int lines);
  void ReportShort(bool onlyWhileValid);
  void InsertLineBlock(std::unique_ptr<TTextStore>& block, int line, int column);
  void InsertColumnBlock(std::unique_ptr<TTextStore>& block, int line, int column);

  // Whether this store has added itself to the count of loaded texts.
  bool counted_ = false;
};

}  // namespace quill
