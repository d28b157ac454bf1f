#pragma once
// The status-line definitions of the program: for each range of help contexts the keys the
// bottom line shows (or only binds, when the text is empty). The first range holding a
// context wins.
#include <vector>

#include "common/commands.h"
#include "common/help_contexts.h"
#include "platform/key_codes.h"

namespace quill {

struct TStatusKeyDef {
  const char* text;  // CP437, highlighted part between tildes; "" binds the key only
  TKeyCode key;      // kbNoKey: a label the mouse can click
  TCommand command;  // 0: none
};

struct TStatusRange {
  THelpContext min, max;
  std::vector<TStatusKeyDef> keys;
};

const std::vector<TStatusRange>& StatusDefinitions();
// The first definition whose range holds the context (never null: the table covers 0..65535).
const TStatusRange* FindStatusRange(THelpContext context);

}  // namespace quill
