/*
 * Numbers the places and activities of the program so that one value selects both the status
 * line's content and the help topic. A view supplies its own context, and an operation in progress
 * can put another in its place through the override. One feature therefore often has several
 * contexts: saving the desktop has 35 for the menu entry, 1210 for the dialog and 1101 for the
 * running operation. The help file is opened by these numbers, so changing one here without
 * changing the help file leads F1 to a different topic or to none.
 */
#pragma once
// Help contexts of the program. The status line chooses its keys and hint by the context of the
// view in front (or by StatusContextOverride); F1 opens the help file at that context.
#include <cstdint>

#include "textui/commands.h"

namespace quill {

using THelpContext = uint16_t;

// Ranges with a meaning of their own: 2..149 menus, 150..599 dialog controls.
inline constexpr THelpContext hcMenuFirst = 2, hcMenuLast = 149;
// Both ranges include their ends and meet without a gap: 149 is still a menu context and 150
// already a control. Contexts 0 and 1 and those from 600 up belong to neither.
inline constexpr THelpContext hcControlFirst = 150, hcControlLast = 599;

// The menu bar and its sub-menus.
inline constexpr THelpContext hcHelpMenu = 2, hcFileMenu = 6, hcSearchMenu = 17, hcWindowMenu = 22,
                              hcOptionsMenu = 29, hcDevelopMenu = 37, hcEditMenu = 50,
                              hcPrintMenu = 57, hcToolsMenu = 94, hcOptionsSaveMenu = 97,
                              hcOptionsLoadMenu = 98, hcExtrasMenu = 109, hcFormatMenu = 124,
                              hcChildProgramsMenu = 129;
// There is one context for each kind of entry, against five pick-list commands and fifty macro
// commands. The context alone cannot tell which entry is meant; the command code does that.
inline constexpr THelpContext hcPickEntry = 125, hcMacroEntry = 126;

// Menu entries, named after their command.
inline constexpr THelpContext hcAbout = 3;
// The name follows the command but the number does not: cmSystemInfo is 1209 and this is 4. A
// context cannot be computed from a command code, or the other way round.
inline constexpr THelpContext hcSystemInfo = 4;
inline constexpr THelpContext hcReplaceInAllFiles = 5;
inline constexpr THelpContext hcOpen = 7;
inline constexpr THelpContext hcNew = 8;
inline constexpr THelpContext hcSave = 9;
inline constexpr THelpContext hcSaveAs = 10;
inline constexpr THelpContext hcSaveAll = 11;
inline constexpr THelpContext hcClose = 12;
inline constexpr THelpContext hcPrint = 13;
inline constexpr THelpContext hcChangeDir = 14;
inline constexpr THelpContext hcDosShell = 15;
inline constexpr THelpContext hcExit = 16;
inline constexpr THelpContext hcSearchDialog = 18;
inline constexpr THelpContext hcReplaceDialog = 19;
inline constexpr THelpContext hcSearchNext = 20;
inline constexpr THelpContext hcGotoLineDialog = 21;
// This entry and the ones up to hcCascade have no cm constant of the same name among the program's
// own command codes.
inline constexpr THelpContext hcNext = 23;
inline constexpr THelpContext hcPrev = 24;
inline constexpr THelpContext hcResize = 25;
inline constexpr THelpContext hcZoom = 26;
inline constexpr THelpContext hcTile = 27;
inline constexpr THelpContext hcCascade = 28;
inline constexpr THelpContext hcColors = 30;
inline constexpr THelpContext hcMouseKeyboard = 31;
inline constexpr THelpContext hcEditorOptions = 32;
inline constexpr THelpContext hcSaveOptionsAs = 33;
inline constexpr THelpContext hcLoadOptions = 34;
inline constexpr THelpContext hcSaveDesktopAs = 35;
inline constexpr THelpContext hcLoadDesktop = 36;
// Contexts 38 and 39 are followed by hcChildOptions (40), and program 3 has 47. Unlike the
// cmRunProgram codes, these cannot be reached by adding the program number.
inline constexpr THelpContext hcRunProgram1 = 38;
inline constexpr THelpContext hcRunProgram2 = 39;
inline constexpr THelpContext hcChildOptions = 40;
// The select entries have the same break: 41, 42 and then 48 for program 3.
inline constexpr THelpContext hcSelectProgram1 = 41;
inline constexpr THelpContext hcSelectProgram2 = 42;
inline constexpr THelpContext hcSelectMainFile = 43;
// This is the menu entry. The open window has hcClockWindow (414), and the calculator and the
// character table are split in the same way, so entry and window can have separate hints and
// topics.
inline constexpr THelpContext hcClock = 44;
inline constexpr THelpContext hcCalculator = 45;
inline constexpr THelpContext hcAsciiTable = 46;
inline constexpr THelpContext hcRunProgram3 = 47;
inline constexpr THelpContext hcSelectProgram3 = 48;
inline constexpr THelpContext hcReinitDesktop = 49;
inline constexpr THelpContext hcRestoreLine = 51;
inline constexpr THelpContext hcCut = 52;
inline constexpr THelpContext hcCopyBlock = 53;
inline constexpr THelpContext hcPaste = 54;
inline constexpr THelpContext hcShowClipboard = 55;
inline constexpr THelpContext hcDeleteBlock = 56;
inline constexpr THelpContext hcPrintBlock = 58;
inline constexpr THelpContext hcTogglePrinting = 59;
inline constexpr THelpContext hcClearPrintQueue = 60;
inline constexpr THelpContext hcClearClipboard = 61;
inline constexpr THelpContext hcReadFile = 62;
inline constexpr THelpContext hcWriteBlock = 63;
// Three contexts carry this name: 64 here, hcWindowListDialog (416) and hcWindowListWindow (1221).
// The pick list has the same trio in 81, 430 and 1222.
inline constexpr THelpContext hcWindowList = 64;
inline constexpr THelpContext hcEnvironmentOptions = 65;
inline constexpr THelpContext hcLineDrawing = 66;
inline constexpr THelpContext hcRecordMacro = 67;
inline constexpr THelpContext hcStopRecording = 68;
inline constexpr THelpContext hcMacroList = 69;
inline constexpr THelpContext hcPrinterOptions = 70;
inline constexpr THelpContext hcCenterLine = 71;
inline constexpr THelpContext hcJustifyLine = 72;
inline constexpr THelpContext hcCenterBlock = 73;
inline constexpr THelpContext hcJustifyText = 74;
inline constexpr THelpContext hcRepeatMacro = 75;
inline constexpr THelpContext hcOpenWildcard = 76;
inline constexpr THelpContext hcColumnMode = 77;
inline constexpr THelpContext hcShowUserScreen = 78;
inline constexpr THelpContext hcKeyCodes = 79;
inline constexpr THelpContext hcDosOutputWindow = 80;
inline constexpr THelpContext hcPickList = 81;
inline constexpr THelpContext hcUndoClose = 82;
inline constexpr THelpContext hcEvalOptions = 83;
inline constexpr THelpContext hcErrorMessages = 84;
inline constexpr THelpContext hcProgramOutputWindow = 85;
inline constexpr THelpContext hcShowError = 86;
inline constexpr THelpContext hcPrevError = 87;
inline constexpr THelpContext hcNextError = 88;
inline constexpr THelpContext hcAnsiAscii = 89;
inline constexpr THelpContext hcFindRuntimeError = 90;
inline constexpr THelpContext hcMapFile = 91;
inline constexpr THelpContext hcMinimize = 92;
inline constexpr THelpContext hcArrangeIcons = 93;
inline constexpr THelpContext hcSaveMacrosAs = 95;
inline constexpr THelpContext hcLoadMacros = 96;
inline constexpr THelpContext hcScreenFont = 99;
inline constexpr THelpContext hcSaveFontsAs = 100;
inline constexpr THelpContext hcLoadFonts = 101;
inline constexpr THelpContext hcInitCounter = 102;
inline constexpr THelpContext hcNextCount = 103;
inline constexpr THelpContext hcEncrypt = 104;
inline constexpr THelpContext hcDecrypt = 105;
inline constexpr THelpContext hcPrinterFont = 106;
inline constexpr THelpContext hcFindInAllFiles = 107;
inline constexpr THelpContext hcShowCharCode = 108;
// This is the context of the menu entry itself, shown while the entry is selected. The topics that
// the help menu opens have numbers of their own, from hcTopicWindows (1150) on.
inline constexpr THelpContext hcHelpWindows = 110;
inline constexpr THelpContext hcHelpOnHelp = 111;
inline constexpr THelpContext hcHelpEditor = 112;
inline constexpr THelpContext hcHelpCommandLine = 113;
inline constexpr THelpContext hcFileInfo = 114;
inline constexpr THelpContext hcWait = 115;
inline constexpr THelpContext hcMacroStepMode = 116;
inline constexpr THelpContext hcUpperBlock = 117;
inline constexpr THelpContext hcLowerBlock = 118;
inline constexpr THelpContext hcToggleCaseBlock = 119;
inline constexpr THelpContext hcHelpMenus = 120;
inline constexpr THelpContext hcSortBlock = 121;
inline constexpr THelpContext hcHelpIndex = 122;
inline constexpr THelpContext hcFormatText = 123;
inline constexpr THelpContext hcFormFeed = 128;
inline constexpr THelpContext hcTwinWindow = 130;
inline constexpr THelpContext hcRevert = 131;
// 132 is the highest menu context assigned here. A new entry has to stay at or below hcMenuLast
// (149) to count as a menu context.
inline constexpr THelpContext hcScreenSaverOptions = 132;

// Dialog controls and windows used across the program.
inline constexpr THelpContext hcYesButton = 150, hcNoButton = 151, hcOKButton = 161;
// These values lie within 150..599, so a test against hcControlFirst and hcControlLast accepts
// them although several stand for whole windows, such as hcClockWindow (414).
inline constexpr THelpContext hcAsciiTableWindow = 413, hcClockWindow = 414,
                              hcCalculatorWindow = 415, hcWindowListDialog = 416,
                              hcSpecialChar = 417, hcLineDrawDouble = 418, hcLineDrawSingle = 419,
                              hcLineDrawChar = 420, hcMacroBreak = 421, hcKeyCodesWindow = 423,
                              hcProgramOutput = 424, hcProgramOutputMark = 425,
                              hcPickListDialog = 430, hcSearchResults = 440, hcSearching = 441;
// From 601 on the contexts lie above hcControlLast, so the range test for dialog controls leaves
// out these windows and editors.
inline constexpr THelpContext hcHelpWindow = 601, hcHelpOnHelpWindow = 602, hcWindowIcon = 603,
                              hcPrinterCharEditor = 604, hcScreenCharEditor = 605, hcTextView = 606;
// The states of macro recording and playback have a context each, so the status line can offer
// different keys while a macro is recorded, played, paused or traced.
inline constexpr THelpContext hcRecording = 700, hcPlaying = 701, hcPlaybackPaused = 702,
                              hcMacroTrace = 703, hcMacroListDialog = 800, hcDesktop = 850;

// Contexts that operations set as StatusContextOverride while they run.
inline constexpr THelpContext hcMakeBackup = 1000, hcLoadingFile = 1001, hcSavingFile = 1002,
                              hcSearchingText = 1003, hcSortingText = 1004, hcConvertingText = 1005,
                              hcFormattingText = 1006, hcEncipheringText = 1007,
                              hcDecipheringText = 1008;
// Loading and saving have separate contexts for each kind of file. The numbers have gaps, from
// 1103 to 1109 and from 1113 to 1119, so do not step through them as one run.
inline constexpr THelpContext hcLoadingDesktop = 1100, hcSavingDesktop = 1101,
                              hcLoadingOptions = 1102, hcSavingOptions = 1103, hcSavingFonts = 1109,
                              hcSavingMacros = 1110, hcLoadingFonts = 1111, hcLoadingMacros = 1112,
                              hcEvaluatingOutput = 1113, hcFindingRuntimeError = 1119;

// Fixed help topics opened from the help menu.
inline constexpr THelpContext hcTopicWindows = 1150, hcTopicCommandLine = 1151, hcTopicMenus = 1152,
                              hcTopicIndex = 1153;
// Help buttons of the file dialogs.
inline constexpr THelpContext hcOpenDialog = 1204, hcSaveAsDialog = 1205,
                              hcOpenWildcardDialog = 1220;

// Message evaluation, error navigation and the MAP lookup. Their dialog controls use the
// contexts 450..490 and 600 of the hint table; the dialogs and buttons of their own follow.
inline constexpr THelpContext hcEvalModeExitCode = 450, hcEvalModeText = 451, hcEvalModeNone = 452,
                              hcEvalColumnText = 455, hcEvalColumnMark = 456,
                              hcEvalNumberExit = 460, hcEvalNumberText = 461, hcEvalItemFirst = 465,
                              hcEvalNoErrorText = 481, hcEvalExitCodes = 482, hcEvalFilePath = 483,
                              hcEvalLinePath = 484, hcEvalColumnPath = 485, hcEvalNumberPath = 486,
                              hcEvalMessagePath = 487, hcEvalStartPath = 488,
                              hcEvalFurtherPath = 489, hcRuntimeErrorAddress = 490,
                              hcErrorMessageInput = 600;
// The dialogs and buttons here are numbered from 1280, outside the control range, while the input
// fields above use 450 to 490. A range test on hcControlFirst and hcControlLast therefore finds
// the fields but not these buttons.
inline constexpr THelpContext hcEvalDialog = 1280, hcEvalPresetButton = 1281,
                              hcEvalTestButton = 1282, hcEvalPathDialog = 1283,
                              hcEvalColumnDialog = 1284, hcEvalNumberDialog = 1285,
                              hcEvalPresetDialog = 1286, hcEvalTesterDialog = 1287,
                              hcErrorMessagesDialog = 1288, hcRuntimeErrorDialog = 1289,
                              hcMapFileDialog = 1290, hcSearchPathLanguage = 1291,
                              hcEvalTesterSource = 1292, hcEvalTesterList = 1293,
                              hcEvalTesterExitCode = 1294;

// The screen saver, the clock and its alarm: the dialogs and their controls.
inline constexpr THelpContext hcScreenSaverDialog = 1252, hcSaverOn = 391, hcSaverOff = 392,
                              hcSaverMinutes = 216, hcSaverMoving = 388, hcSaverDimmer = 389,
                              hcSaverBlack = 390;
// The dialog lies outside the control range and its controls inside it: 1232 against 208 and 180.
// The screen saver dialog above is arranged in the same way, with 1252 for the dialog.
inline constexpr THelpContext hcAlarmDialog = 1232, hcAlarmTime = 208, hcAlarmClear = 180;
// The buttons of these dialogs: accept the settings, discard the changes, help.
inline constexpr THelpContext hcDialogAccept = 153, hcDialogDiscard = 152, hcDialogHelp = 170;

// The window list and the pick list: the dialogs and their buttons; the desktop file dialogs.
inline constexpr THelpContext hcPickOpenButton = 154, hcPickReplaceButton = 155,
                              hcListCancelButton = 167, hcActivateButton = 168,
                              hcCloseWindowButton = 169, hcListHelpButton = 170;
// hcListHelpButton just above has the same value as hcDialogHelp, 170, so both buttons share one
// hint and one topic. A switch that names both as cases does not compile.
inline constexpr THelpContext hcSaveDesktopDialog = 1210, hcLoadDesktopDialog = 1213,
                              hcWindowListWindow = 1221, hcPickListWindow = 1222;

// The calculator's decimal display dialog; the screen character-set editor and the dialogs of
// the character-set files.
inline constexpr THelpContext hcDecimalDialog = 1256, hcDecimalMode = 1257, hcDecimalPlaces = 1258;
// The dialog (1238) and its bitmap (1239) have separate contexts, so help can differ between the
// editor as a whole and its drawing area. Both differ from the menu entry hcScreenFont (99).
inline constexpr THelpContext hcScreenFontDialog = 1238, hcScreenFontBitmap = 1239,
                              hcSaveFontsDialog = 1212, hcLoadFontsDialog = 1215;

}  // namespace quill
