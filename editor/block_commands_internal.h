#pragma once
// Shared parts of the block and clipboard commands: copying the marked block, deleting it,
// inserting a copy at the cursor, the file dialogs.
#include <memory>
#include <string>
#include <string_view>

#include "editor/text_view.h"
#include "storage/text_store.h"

namespace quill::block {

bool ColumnMode();
// The marks of no block.
void ResetMarks(TTextView& v);
// A copy of v's marked block (null when memory ran out, reported by the store). A
// line-oriented block that runs past the last line ends with that line's line end.
std::unique_ptr<TTextStore> CopyOfBlock(TTextView& v);
// Removes the text from b to just before e in the store (a line block that runs past the
// last line takes the line end before it along).
void DeleteRange(TTextView& v, TTextPos b, TTextPos e);
// Removes the marked block; the cursor goes to where it began and the marks are reset.
void DeleteMarked(TTextView& v);
// Inserts lines at v's cursor and marks them; width is the marked width of a column block
// (< 0: the length of the last line). False, with a message, when the text could not take
// the lines (longer than 254 columns, more than MaxLines lines, out of memory); the text is
// then unchanged or, after a failed store operation, consistent with the marks reset.
bool InsertAtCursor(TTextView& v, std::unique_ptr<TTextStore>& lines, int width = -1);
// The file dialog with title over "*." + the default extension; "" when cancelled.
std::string AskFileName(const std::string& title, bool open);
// Asks "Datei existiert schon. Überschreiben?" when name exists; true to go on.
bool MayOverwrite(const std::string& name);

void WriteBlock(TTextView& v);
void ReadBlock(TTextView& v);
// Writes lines to name, each trimmed and followed by lineEnd, the way a text is saved
// (storage/file_replace.h), so that an existing file survives a failed write. False on
// failure.
bool WriteBlockLines(const std::string& name, TTextStore& lines, int firstIndent,
                     std::string_view lineEnd);

}  // namespace quill::block
