/*
 * Connects the transformations with the program: it installs the view's command family, then adds
 * the menu commands with the condition that enables each. Line commands are translated to the
 * view's codes on the way to the desktop, and the ANSI/ASCII entry first asks for a direction.
 */
#include "transform/transform_module.h"

#include "common/command_registry.h"
#include "common/commands.h"
#include "common/program_context.h"
#include "textui/desktop.h"
#include "textui/program.h"
#include "transform/transform_commands.h"
#include "transform/transform_dialogs.h"

namespace quill {

void InstallTransform(TProgramContext& context) {
  if (!context.BeginInstall("transform")) return;
  InstallTransformCommands();
  // Both conditions read the facts passed in at the time of the call and capture nothing.
  auto textFront = [](const TProgramFacts& f) { return f.textFront; };
  auto blockMarked = [](const TProgramFacts& f) { return f.blockMarked; };
  context.Commands().Add({
      {.code = cmCenterLine, .handler = ToDesktop(cmViewCenterLine), .enabled = textFront},
      {.code = cmJustifyLine, .handler = ToDesktop(cmViewJustifyLine), .enabled = textFront},
      {.code = cmCenterBlock, .enabled = blockMarked},
      {.code = cmJustifyText, .enabled = textFront},
      {.code = cmFormatText, .enabled = textFront},
      {.code = cmSortBlock, .enabled = blockMarked},
      {.code = cmUpperBlock, .enabled = blockMarked},
      {.code = cmLowerBlock, .enabled = blockMarked},
      {.code = cmToggleCaseBlock, .enabled = blockMarked},
      {.code = cmEncrypt, .enabled = textFront},
      {.code = cmDecrypt, .enabled = textFront},
      // The program asks for the direction, the text view in front converts.
      {.code = cmAnsiAscii,
       .handler =
           [](TEvent&) {
             // The optional tells whether a choice was made, its content which one: ASCII to ANSI
             // is a filled optional holding false and is still sent, while a cancelled dialog
             // sends nothing.
             const std::optional<bool> toAscii = AskAnsiToAscii();
             if (toAscii && TProgram::deskTop)
               Message(TProgram::deskTop, evCommand, *toAscii ? cmAnsiToAscii : cmAsciiToAnsi,
                       nullptr);
           },
       .enabled = textFront},
  });
  context.Commands().AddHint(hcCipherKeyRepeat,
                             "Den Schl\x81ssel zur Kontrolle noch einmal eingeben");
}

}  // namespace quill
