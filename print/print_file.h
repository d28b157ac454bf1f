#pragma once
// Print files: a text or a block written into a new temporary file ("DURO" + 4 hex digits +
// ".$$$"), already laid out in pages, registered for deletion at exit. The caller queues it.
#include <string>

#include "common/options.h"
#include "print/header_footer.h"
#include "print/print_host.h"
#include "storage/text_store.h"

namespace quill {

// What a print job is made of besides the text.
struct TPrintJobInput {
  TPrinterSettings Settings;
  std::string FileName;  // the text's own name, for the header and footer
  TPrintTime Time = CurrentPrintTime();
};

// The header and footer lines and the page layout a job uses.
THeaderFooter JobHeaderFooter(const TPrintJobInput& job, TPrintMode mode);

// Writes the whole text in print mode (the text keeps its name and modified flag). Returns the
// temporary file's name, empty when it could not be made or written (the user was told).
std::string WriteTextPrintFile(TTextStore& store, const TPrintJobInput& job, TPrintHost& host);

// Writes a block (the lines copied out of a text) with the layout: indent blanks in front of
// its first line (a line block keeps its column), numbered from firstNumber.
std::string WriteBlockPrintFile(TTextStore& block, int firstNumber, int indent,
                                const TPrintJobInput& job, TPrintHost& host);

extern const char* const kNoTempFileText;  // "Fehler beim Erstellen der Temporärdatei!"

}  // namespace quill
