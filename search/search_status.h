#pragma once
// The status-line messages of the find commands: the busy text with its spinner
// ("Suche Text..." and blanks, the last blank turning), its end, and the counting reports
// that stay until the status line drops them.
#include <cstdint>
#include <string>

namespace quill {

inline constexpr const char* kBusyFindText = "Suche Text...   ";
inline constexpr const char* kBusyText = "Suche Text...  ";

void ToStatusLine(uint16_t command, const char* text);
// cmLoadBegin with text, then cmLoadProgress.
void BusyBegin(const char* text);
// The spinner's next step (every 25 lines of a search), at most once a clock tick.
void BusyProgress();
void BusyEnd();
// cmLoadBegin alone: a report shown literally.
void StatusReport(const std::string& text);

}  // namespace quill
