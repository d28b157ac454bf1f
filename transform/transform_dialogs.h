#pragma once
// The dialogs of the formatting and conversion commands. Each Make function builds the dialog
// (centred, with its help contexts); each Ask function runs it on the desktop and gives the
// values chosen, or nothing for "Abbruch", Esc or a dialog that could not be made.
#include <cstdint>
#include <optional>
#include <string>

#include "common/help_contexts.h"
#include "transform/format_engine.h"
#include "transform/sort_engine.h"

namespace quill {

class TDialog;

// Help contexts of the dialogs and of the controls that have none in the hint table.
inline constexpr THelpContext hcCipherDialog = 1226, hcDecipherDialog = 1227,
                              hcAnsiAsciiDialog = 1228, hcSortDialog = 1244,
                              hcCentreLineDialog = 1245, hcJustifyLineDialog = 1246,
                              hcJustifyTextDialog = 1247, hcFormatTextDialog = 1248,
                              hcCentreBlockDialog = 1249;
inline constexpr THelpContext hcEndColumnInput = 213, hcStartColumnInput = 214,
                              hcCipherKeyInput = 207, hcCipherKeyRepeat = 217;
inline constexpr THelpContext hcSortNumeric = 333, hcSortReverse = 334, hcSortCase = 335,
                              hcAnsiToAscii = 370, hcAsciiToAnsi = 371, hcRangeWholeText = 375,
                              hcRangeMarkedText = 376;
// The history list of the line length.
inline constexpr uint8_t kLineLengthHistory = 10;

// "Linie zentrieren", "Linie im Blocksatz", "Block zentrieren": start and end column.
enum class TColumnsDialog : uint8_t { CentreLine, JustifyLine, CentreBlock };
TDialog* MakeColumnsDialog(TColumnsDialog kind, const TColumnRange& initial);
std::optional<TColumnRange> AskColumns(TColumnsDialog kind, const TColumnRange& initial);

// "Text formatieren": whole or marked text and the line length. The choice "~M~arkierter
// Text" is disabled without a marked block.
struct TFormatChoice {
  bool wholeText = true;
  int lineLength = 75;
};
TDialog* MakeFormatTextDialog(bool blockMarked, int lineLength);
std::optional<TFormatChoice> AskFormatText(bool blockMarked, int lineLength);

// "Text im Blocksatz": whole or marked text and the columns.
struct TJustifyChoice {
  bool wholeText = true;
  TColumnRange columns;
};
TDialog* MakeJustifyTextDialog(bool blockMarked, const TColumnRange& initial);
std::optional<TJustifyChoice> AskJustifyText(bool blockMarked, const TColumnRange& initial);

// "Block sortieren": the options, all off initially.
TDialog* MakeSortDialog();
std::optional<TSortOptions> AskSortOptions();

// "ANSI/ASCII-Konvertierung": true for ANSI to ASCII, false for ASCII to ANSI.
TDialog* MakeAnsiAsciiDialog();
std::optional<bool> AskAnsiToAscii();

// "Chiffrieren" (the key is asked twice, both entries hidden) and "Dechiffrieren".
TDialog* MakeCipherDialog(bool encipher);
std::optional<std::string> AskCipherKey(bool encipher);

// The message after "O~K~" when the start column is not below the end column.
inline constexpr const char* kColumnOrderError =
    "Endspalte muss gr\x94sser als Anfangsspalte sein!";

}  // namespace quill
