#pragma once
// Find, sort and case conversion use the editor's character tables.
#include "editor/text_chars.h"
