#pragma once
// Puts printing into a program: its commands, the print queue as an idle task, the question
// before the program ends, the printer's line of "System-Information", the view's print
// commands.
#include <memory>

#include "print/print_module.h"

namespace quill {

class TProgramContext;

// Printing's state in the program context.
struct TPrintService {
  TCharSetState charSet;
  TProgramPrintHost host;
  std::unique_ptr<TPrintModule> module;
};

void InstallPrinting(TProgramContext& context);

// The module of the context in force (nullptr before InstallPrinting).
TPrintModule* InstalledPrintModule();

}  // namespace quill
