// The scanner in front of the emulator: it shortens runs of plain text and keeps from
// libvterm 0.1.4 what it cannot take (REP, overlong and over-argumented sequences).
#include <vterm.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "devtools/dos_screen.h"

namespace quill {

namespace {

// CAN: in place of a sequence that the emulator must not see, it ends whatever sequence the
// emulator is reading (as the ESC of the dropped one would have) and does nothing else.
constexpr std::string_view kCancel = "\x18";

bool IsDigitsAndSeparators(const std::string& s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == ';' || c == ':')) return false;
  return true;
}

}  // namespace

void TDosScreen::FeedRaw(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
}

// NOTE: the emulator scrolls by moving the whole screen, so emulating a child that prints
// millions of short lines line by line costs minutes. Feed therefore finds runs of plain text
// (printable characters, CR, LF, tabs, backspace, colour changes and erase-to-line-end) that
// hold at least twice as many CR LF line ends as the screen has rows, and hands the emulator
// the run's first line, its colour changes, one screen of empty lines and its last rows-1
// lines. Everything between scrolls off the screen in either case, the colours in force are
// the same, the cursor stands at the start of the bottom row: the screen that results is the
// same. Runs are only shortened while no scrolling region or side margins are set.
//
// NOTE: libvterm 0.1.4 loops for ever on REP (CSI n b, "repeat the last character") when no
// character was written before. Feed carries out REP itself (the last character again, up to
// the end of the row) and never hands the sequence on; an escape sequence cut at the end of a
// piece waits for the next piece, so that no REP reaches the emulator in two halves.
void TDosScreen::Feed(std::string_view input) {
  std::string joined;
  std::string_view bytes = input;
  if (!carry_.empty()) {
    joined = carry_;
    joined.append(input);
    carry_.clear();
    bytes = joined;
  }
  const size_t n = bytes.size();
  size_t fed = 0;
  bool inRun = scan_ == TScan::Ground;
  size_t runStart = 0, seqStart = 0;
  bool seqHere = false;  // the escape sequence being read began in this piece
  std::vector<size_t> lineEnds;
  std::vector<std::pair<size_t, size_t>> colours;

  auto endRun = [&](size_t end) {
    if (inRun && shortening_ && !marginsSet_ && end > runStart && runStart >= fed) {
      const size_t rows = static_cast<size_t>(rows_);
      if (lineEnds.size() >= 2 * rows) {
        const size_t first = lineEnds.front(), cut = lineEnds[lineEnds.size() - rows];
        FeedRaw(bytes.substr(fed, first - fed));
        for (const auto& [from, to] : colours)
          if (from >= first && to <= cut) FeedRaw(bytes.substr(from, to - from));
        std::string blank;
        for (size_t i = 0; i < rows; ++i) blank += "\r\n";
        FeedRaw(blank);
        fed = cut;
      }
    }
    inRun = false;
    lineEnds.clear();
    colours.clear();
  };
  auto startRun = [&](size_t at) {
    if (inRun) return;
    inRun = true;
    runStart = at;
  };
  bool dirty = false;  // controls or intermediates between ESC and "["
  auto beginSequence = [&](size_t at) {
    scan_ = TScan::Esc;
    seqStart = at;
    seqHere = true;
    dirty = false;
    csi_.clear();
    csiArgs_ = csiDigits_ = 0;
  };

  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (dropping_) {
      // The rest of a sequence too long to be one: nothing of it reaches the emulator.
      fed = i + 1;
      if (scan_ == TScan::Csi && b >= 0x40 && b <= 0x7E) {
        dropping_ = false;
        scan_ = TScan::Ground;
      }
      continue;
    }
    if ((scan_ == TScan::Esc || scan_ == TScan::EscInter || scan_ == TScan::Csi) && seqHere &&
        i - seqStart > kMaxSequence) {
      endRun(seqStart);
      FeedRaw(bytes.substr(fed, seqStart - fed));
      FeedRaw(kCancel);
      fed = i + 1;
      dropping_ = scan_ == TScan::Csi;
      if (!dropping_) scan_ = TScan::Ground;
      continue;
    }
    switch (scan_) {
      case TScan::Ground:
        if (b == 0x1B) {
          beginSequence(i);
          afterCr_ = false;
          break;
        }
        if (afterC2_ && b >= 0x80 && b <= 0x9F) {  // a C1 control in UTF-8
          endRun(i > 0 ? i - 1 : 0);
          afterC2_ = false;
          break;
        }
        if (b < 0x20 && b != '\r' && b != '\n' && b != '\t' && b != '\b' && b != 0x07 &&
            b != 0x00) {
          endRun(i);  // vertical tab, form feed, character-set shifts and the like
          afterCr_ = false;
          break;
        }
        startRun(i);
        // A UTF-8 character still waiting for bytes stays open in the emulator across
        // controls: a line end there is no place to shorten at.
        if (b == '\n' && afterCr_ && utf8Need_ == 0) lineEnds.push_back(i + 1);
        afterCr_ = b == '\r';
        afterC2_ = b == 0xC2;
        if (b >= 0x80 && b < 0xC0) {
          if (utf8Need_ > 0) --utf8Need_;
        } else if (b >= 0x20) {
          utf8Need_ = b >= 0xC2 && b <= 0xDF   ? 1
                      : b >= 0xE0 && b <= 0xEF ? 2
                      : b >= 0xF0 && b <= 0xF4 ? 3
                                               : 0;
        }
        if (b >= 0x20 && b < 0x7F)
          lastChar_ = static_cast<char>(b);
        else if (b >= 0x80)
          lastChar_ = 0;  // a character beyond ASCII: not repeated
        break;
      case TScan::Esc:
      case TScan::EscInter:
        // NOTE: as libvterm reads them: an ESC form goes on through controls, bytes above
        // 7Fh and intermediates, and 40h-5Fh after it is a C1 control even behind
        // intermediates ("ESC ! [" opens a CSI there), so no CSI is missed here.
        if (b == 0x18 || b == 0x1A) {
          endRun(seqHere ? seqStart : 0);
          scan_ = TScan::Ground;
        } else if (b == 0x1B) {
          endRun(seqHere ? seqStart : 0);
          beginSequence(i);
        } else if (b < 0x20 || b >= 0x7F) {
          endRun(seqHere ? seqStart : 0);
          dirty = true;
        } else if (b <= 0x2F) {
          endRun(seqHere ? seqStart : 0);
          scan_ = TScan::EscInter;
          dirty = true;
        } else if (b == '[') {
          scan_ = TScan::Csi;
          // A CSI with something between ESC and "[" is no plain colour change.
          csi_ = dirty ? "\x01" : "";
          csiArgs_ = csiDigits_ = 0;
        } else if (b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_') {
          endRun(seqHere ? seqStart : 0);
          scan_ = TScan::String;
        } else {
          const bool reset = b == 'c' && scan_ == TScan::Esc;
          endRun(seqHere ? seqStart : 0);
          if (reset) {
            marginsSet_ = false;
            lastChar_ = 0;
          }
          scan_ = TScan::Ground;
        }
        break;
      case TScan::Csi:
        if (b >= 0x20 && b <= 0x3F) {
          csi_ += static_cast<char>(b);
          // NOTE: libvterm 0.1.4 writes past its 16 arguments and overflows a long number:
          // a sequence with more arguments or with a number of more than 9 digits never
          // reaches it.
          csiDigits_ = b >= '0' && b <= '9' ? csiDigits_ + 1 : 0;
          if ((((b == ';' || b == ':') && ++csiArgs_ >= kMaxCsiArgs) ||
               csiDigits_ > kMaxCsiDigits) &&
              seqHere) {
            endRun(seqStart);
            FeedRaw(bytes.substr(fed, seqStart - fed));
            FeedRaw(kCancel);
            fed = i + 1;
            dropping_ = true;
          }
        } else if (b >= 0x40 && b <= 0x7E) {
          scan_ = TScan::Ground;
          const bool plain = IsDigitsAndSeparators(csi_);
          if (plain && (b == 'm' || b == 'K')) {
            if (seqHere) {
              startRun(seqStart);
              if (b == 'm') colours.emplace_back(seqStart, i + 1);
            }
            break;
          }
          endRun(seqHere ? seqStart : 0);
          if (b == 'b') {
            FeedRaw(bytes.substr(fed, (seqHere ? seqStart : fed) - fed));
            FeedRaw(kCancel);
            fed = i + 1;
            if (plain) Repeat(csi_);
          } else if (b == 'r' && plain) {
            size_t semi = csi_.find(';');
            int top = semi == 0 || csi_.empty() ? 1 : std::atoi(csi_.c_str());
            int bottom = semi == std::string::npos ? 0 : std::atoi(csi_.c_str() + semi + 1);
            marginsSet_ = top > 1 || (bottom != 0 && bottom < rows_);
          } else if (b == 'p' && csi_ == "!") {
            marginsSet_ = false;  // soft reset
          } else if (b == 'h' && csi_.find("?69") != std::string::npos) {
            marginsSet_ = true;
          }
        } else if (b == 0x1B) {
          endRun(seqHere ? seqStart : 0);
          beginSequence(i);
        } else if (b == 0x18 || b == 0x1A) {
          endRun(seqHere ? seqStart : 0);
          scan_ = TScan::Ground;
        } else if (b != 0x7F) {
          // A control inside the sequence is carried out at once: no plain text then. A byte
          // above 7Fh breaks it (the sequence is taken as one still, to be safe).
          endRun(seqHere ? seqStart : 0);
          csi_ += '\x01';
        }
        break;
      case TScan::String:
        if (b == 0x07)
          scan_ = TScan::Ground;
        else if (b == 0x1B)
          scan_ = TScan::StringEsc;
        break;
      case TScan::StringEsc:
        if (b == '\\') {
          scan_ = TScan::Ground;
        } else {
          beginSequence(i);
          scan_ = TScan::Esc;
          --i;  // the byte begins a new sequence after the ESC before it
          seqStart = i;
        }
        break;
    }
  }
  if (scan_ == TScan::StringEsc && n > 0) {
    // The ESC that may end a string waits for the byte after it.
    carry_ = "\x1b";
    scan_ = TScan::String;
    endRun(seqHere ? seqStart : 0);
    FeedRaw(bytes.substr(fed, n - 1 > fed ? n - 1 - fed : 0));
    return;
  }
  const bool cut = scan_ == TScan::Esc || scan_ == TScan::EscInter || scan_ == TScan::Csi;
  endRun(scan_ == TScan::Ground ? n : (seqHere ? seqStart : 0));
  if (dropping_) {
    fed = n;
  } else if (cut && seqHere) {
    // An unfinished escape sequence waits for the rest.
    carry_ = std::string(bytes.substr(seqStart));
    scan_ = TScan::Ground;
    FeedRaw(bytes.substr(fed, seqStart - fed));
    return;
  }
  FeedRaw(bytes.substr(fed));
}

void TDosScreen::Repeat(const std::string& params) {
  if (lastChar_ == 0) return;
  int count = params.empty() ? 1 : std::atoi(params.c_str());
  if (count < 1) count = 1;
  VTermPos cursor;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
  const int room = cols_ - cursor.col;
  if (room <= 0) return;
  FeedRaw(std::string(static_cast<size_t>(std::min(count, room)), lastChar_));
}

}  // namespace quill
