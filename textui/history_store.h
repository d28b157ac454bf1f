#pragma once
// The history lists of all input lines share one byte buffer of HistorySize bytes. Records
// follow each other from the start: id byte (1..255), length byte, the characters; an id byte
// of 0 ends the used part, whose length is HistoryUsed. When the buffer is full the oldest
// records make room. The desktop file carries the buffer through unchanged.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

inline constexpr uint16_t kDefaultHistorySize = 1024;

// Clears all lists and gives the buffer a new size (at least 2 bytes).
void HistoryInit(uint16_t size = kDefaultHistorySize);
// Adds str as the newest entry of list id; an equal older entry is removed, an empty string
// and id 0 are ignored.
void HistoryAdd(uint8_t id, std::string_view str);
// Entry index of list id, 0 = newest; empty when out of range.
std::string HistoryStr(uint8_t id, int index);
int HistoryCount(uint8_t id);
void HistoryClear();

uint16_t HistorySize();
uint16_t HistoryUsed();
const std::vector<uint8_t>& HistoryBlock();
// Takes a buffer as the desktop file stored it. A buffer whose records do not end where used
// says is refused: the history is then empty (false).
bool HistoryRestore(const std::vector<uint8_t>& block, uint16_t used);

}  // namespace quill
