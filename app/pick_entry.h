#pragma once
// The position record lives with the editor, which fills and applies it.
#include "editor/pick_entry.h"
