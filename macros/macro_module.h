#pragma once
// The macro subsystem in the program: the one macro machine of the program context with its
// host, the macro commands and their enabling, the macro entries of the menu "Tools", the
// event source and filter of the recorder and player, the macro-language commands of the text
// view, reading the macro file at start-up and writing it back.
namespace quill {

class TMacroEngine;
class TMacroProgramHost;
class TProgramContext;

void InstallMacros(TProgramContext& context);

// The macro machine of the context in force, and its host.
TMacroEngine& Macros();
TMacroProgramHost& MacroHost();

}  // namespace quill
