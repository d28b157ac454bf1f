#pragma once
// Help contexts of message evaluation, error navigation and the MAP lookup. The controls of
// the evaluation dialogs use the contexts 450..490 and 600 of the shared hint table.
#include "common/help_contexts.h"

namespace quill {

// Controls.
inline constexpr THelpContext hcEvalModeExitCode = 450, hcEvalModeText = 451, hcEvalModeNone = 452,
                              hcEvalColumnText = 455, hcEvalColumnMark = 456,
                              hcEvalNumberExit = 460, hcEvalNumberText = 461, hcEvalItemFirst = 465,
                              hcEvalNoErrorText = 481, hcEvalExitCodes = 482, hcEvalFilePath = 483,
                              hcEvalLinePath = 484, hcEvalColumnPath = 485, hcEvalNumberPath = 486,
                              hcEvalMessagePath = 487, hcEvalStartPath = 488,
                              hcEvalFurtherPath = 489, hcRuntimeErrorAddress = 490,
                              hcErrorMessageInput = 600;
// Dialogs, buttons and topics of our own.
inline constexpr THelpContext hcEvalDialog = 1280, hcEvalPresetButton = 1281,
                              hcEvalTestButton = 1282, hcEvalPathDialog = 1283,
                              hcEvalColumnDialog = 1284, hcEvalNumberDialog = 1285,
                              hcEvalPresetDialog = 1286, hcEvalTesterDialog = 1287,
                              hcErrorMessagesDialog = 1288, hcRuntimeErrorDialog = 1289,
                              hcMapFileDialog = 1290, hcSearchPathLanguage = 1291,
                              hcEvalTesterSource = 1292, hcEvalTesterList = 1293,
                              hcEvalTesterExitCode = 1294, hcErrorRow = 1295;

}  // namespace quill
