/*
 * Works out the derived facts from the gathered ones; each builds on the one before, so the
 * assignments must keep their order.
 */
#include "common/program_facts.h"

namespace quill {

bool IsTextViewContext(THelpContext context) {
  return context == hcTextView || (context >= hcSpecialChar && context <= hcLineDrawSingle);
}

void CompleteProgramFacts(TProgramFacts& f) {
  f.textFront = f.textWindows > 0 && IsTextViewContext(f.frontContext);
  f.blockPlace = f.textFront && f.currentView && f.selectedIsTextWindow;
  f.blockMarked = f.blockPlace && f.currentHasBlock;
}

}  // namespace quill
