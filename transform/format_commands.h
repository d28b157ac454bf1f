#pragma once
// The formatting commands on a text view (transform_commands.cc dispatches to them).
namespace quill {

class TTextView;

void CentreOrJustifyLine(TTextView& view, bool justify);
void CentreBlock(TTextView& view);
void FormatText(TTextView& view);
void JustifyText(TTextView& view);

// Line blocks end at most just after their lines (what the switch to line blocks does).
void LimitBlockColumns(TTextView& view);
// The column-block switch off, and this view's block limited to its lines.
void LineBlocksOnly(TTextView& view);

}  // namespace quill
