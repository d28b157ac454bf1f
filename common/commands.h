/*
 * Assigns compile-time numbers to the commands that menus, keys, dialogs and views send to one
 * another. The number says more than which command is meant: below 256 it can be disabled, and
 * neighbouring codes form families that are reached by adding an index. A menu command often has a
 * separate counterpart from 1000 up, addressed to the text view. Two arrays at the end repeat
 * codes as bare numbers to group them by what they need, so a code that is renumbered must be
 * checked against those arrays, the index functions and the neighbouring families.
 */
#pragma once
// The program's command codes. Codes below 256 can be disabled through the command set; the
// program keeps every menu command that depends on the state of the editor below 256 and
// everything else at 256 and above. The windowing layer's own codes (cmClose, cmOK, ...) come
// from textui/commands.h and keep their meaning.
#include "textui/commands.h"
#include "textui/file_dialog_commands.h"

namespace quill {

// Program commands the application or a dialog can disable (16..255).
inline constexpr TCommand cmMinimize = 15;
// 150 and 151 stand in neither EditorCommands nor BlockCommands, so whatever walks those arrays
// leaves them alone. Being below 256, they can still be disabled one by one.
inline constexpr TCommand cmGlyphUndo = 150;
inline constexpr TCommand cmGlyphOriginal = 151;
// EditorCommands holds this code as the bare number 157. Renumbering it here alone still compiles,
// but the array would go on naming the old code.
inline constexpr TCommand cmFormatText = 157;
// 158 stands in BlockCommands and not in EditorCommands. The two arrays have no code in common, so
// a caller that wants both groups has to walk both.
inline constexpr TCommand cmSortBlock = 158;
inline constexpr TCommand cmMacroJumpColumn = 159;
inline constexpr TCommand cmSave = 160;
inline constexpr TCommand cmUpperBlock = 161;
inline constexpr TCommand cmMacroJumpLine = 162;
inline constexpr TCommand cmCopyBlock = 163;
inline constexpr TCommand cmDeleteBlock = 164;
inline constexpr TCommand cmWriteBlock = 165;
inline constexpr TCommand cmReadFile = 166;
// Neighbouring numbers do not share a condition: 167 needs a marked block, while 166 and 168 need
// only a text window in front. Use the arrays for such tests, not a range of codes.
inline constexpr TCommand cmCenterBlock = 167;
inline constexpr TCommand cmJustifyText = 168;
inline constexpr TCommand cmLineDrawing = 169;
inline constexpr TCommand cmShowError = 170;
inline constexpr TCommand cmPrevError = 171;
inline constexpr TCommand cmNextError = 172;
inline constexpr TCommand cmInitCounter = 173;
inline constexpr TCommand cmNextCount = 174;
// 175 and 176 both stand in EditorCommands, so they depend on a text window in front and not on a
// marked block.
inline constexpr TCommand cmEncrypt = 175;
inline constexpr TCommand cmDecrypt = 176;
inline constexpr TCommand cmShowCharCode = 177;
// The three case commands belong to BlockCommands but are not consecutive: 161, 178 and 179. An
// index added to cmUpperBlock does not reach the other two.
inline constexpr TCommand cmLowerBlock = 178;
inline constexpr TCommand cmToggleCaseBlock = 179;
inline constexpr TCommand cmSaveAll = 180;
inline constexpr TCommand cmPrint = 181;
inline constexpr TCommand cmSaveAs = 182;
// 183 to 185 can be disabled with the state of the editor. The text view's cmFind, cmReplace and
// cmSearchAgain (1067 to 1069) are separate codes beyond the command set.
inline constexpr TCommand cmSearchDialog = 183;
inline constexpr TCommand cmSearchNext = 184;
inline constexpr TCommand cmReplaceDialog = 185;
inline constexpr TCommand cmGotoLineDialog = 186;
// Not the same code as cmRestoreLine's near namesake cmRestoreCurLine (1029), which lies in the
// text view's range and cannot be disabled.
inline constexpr TCommand cmRestoreLine = 187;
inline constexpr TCommand cmPrintBlock = 188;
inline constexpr TCommand cmClearPrintQueue = 189;
inline constexpr TCommand cmWindowList = 190;
// The three run commands are consecutive, so program n has code 190 + n, and program 3 gives 193.
// The matching cmSelectProgram codes do not follow this pattern.
inline constexpr TCommand cmRunProgram1 = 191;
inline constexpr TCommand cmRunProgram2 = 192;
inline constexpr TCommand cmRunProgram3 = 193;
// 194 and 195 are the codes that can be disabled. cmViewCenterLine (1088) and cmViewJustifyLine
// (1089) are their namesakes in the text view's range.
inline constexpr TCommand cmCenterLine = 194;
inline constexpr TCommand cmJustifyLine = 195;
inline constexpr TCommand cmMacroList = 198;
inline constexpr TCommand cmRepeatMacro = 199;
// Starting and stopping have a code each instead of one toggle, so either can be disabled while
// the other stays enabled.
inline constexpr TCommand cmRecordMacro = 200;
inline constexpr TCommand cmStopRecording = 201;
inline constexpr TCommand cmColumnMode = 202;
inline constexpr TCommand cmReplaceInAllFiles = 203;
inline constexpr TCommand cmClearClipboard = 204;
inline constexpr TCommand cmPickList = 205;
inline constexpr TCommand cmUndoClose = 206;
// This one code names no direction. The text view's range has one code for each: cmAnsiToAscii
// (1095) and cmAsciiToAnsi (1096).
inline constexpr TCommand cmAnsiAscii = 207;
inline constexpr TCommand cmFindRuntimeError = 208;
inline constexpr TCommand cmScreenFont = 209;
inline constexpr TCommand cmSaveFontsAs = 210;
inline constexpr TCommand cmLoadFonts = 211;
// Differs by one letter from cmArrangeIcon (16), the internal message that goes to every desktop
// view. Mixing them up compiles without complaint.
inline constexpr TCommand cmArrangeIcons = 212;
inline constexpr TCommand cmPrinterFont = 213;
inline constexpr TCommand cmFindInAllFiles = 214;
inline constexpr TCommand cmFileInfo = 215;
inline constexpr TCommand cmTraceInsert = 216;
inline constexpr TCommand cmTraceDelete = 217;
inline constexpr TCommand cmTracePause = 218;
inline constexpr TCommand cmTraceEnd = 219;
inline constexpr TCommand cmTraceStep = 220;
inline constexpr TCommand cmTwinWindow = 221;
inline constexpr TCommand cmRevert = 222;

// Dialog-local button commands.
// cmFileReplace (801) and cmFileClear (802) come with the file dialog.
inline constexpr TCommand cmCharSelected = 910;

// Commands and queries of the text view, sent by the application or by other views.
inline constexpr TCommand cmCursorLeft = 1000;
// Codes from here on exceed 255, so the command set cannot hold them back. A receiver has to cope
// with them whatever state the text is in.
inline constexpr TCommand cmCursorRight = 1001;
inline constexpr TCommand cmWordLeft = 1002;
inline constexpr TCommand cmWordRight = 1003;
inline constexpr TCommand cmLineStart = 1004;
inline constexpr TCommand cmLineEnd = 1005;
inline constexpr TCommand cmLineUp = 1006;
inline constexpr TCommand cmLineDown = 1007;
inline constexpr TCommand cmPageUp = 1008;
inline constexpr TCommand cmPageDown = 1009;
inline constexpr TCommand cmTextStart = 1010;
inline constexpr TCommand cmTextEnd = 1011;
inline constexpr TCommand cmNewLine = 1012;
inline constexpr TCommand cmBackSpace = 1013;
inline constexpr TCommand cmDelChar = 1014;
inline constexpr TCommand cmDelWord = 1015;
inline constexpr TCommand cmDelEnd = 1017;
inline constexpr TCommand cmDelLine = 1018;
inline constexpr TCommand cmToggleIndent = 1022;
inline constexpr TCommand cmWindowTop = 1023;
inline constexpr TCommand cmWindowBottom = 1024;
inline constexpr TCommand cmInsertLine = 1025;
inline constexpr TCommand cmScrollUp = 1026;
inline constexpr TCommand cmScrollDown = 1027;
inline constexpr TCommand cmToggleOutdent = 1028;
inline constexpr TCommand cmRestoreCurLine = 1029;
// 1050 is the first code after the marker families. 1030 to 1049 look unused in this list but are
// produced by cmGotoMarker and cmSetMarker, so no new command may be placed there.
inline constexpr TCommand cmMatchBracket = 1050;
inline constexpr TCommand cmInsertLiteral = 1051;
inline constexpr TCommand cmTabKey = 1052;
inline constexpr TCommand cmToggleAutoTab = 1053;
inline constexpr TCommand cmHideBlock = 1054;
inline constexpr TCommand cmBlockBegin = 1055;
inline constexpr TCommand cmBlockEnd = 1056;
// 1057, skipped here, is taken by cmSaveContentAs among the internal codes further down.
inline constexpr TCommand cmMarkLine = 1058;
inline constexpr TCommand cmMarkWord = 1059;
inline constexpr TCommand cmInsMode = 1060;
inline constexpr TCommand cmCopyToCursor = 1061;
inline constexpr TCommand cmMoveToCursor = 1062;
inline constexpr TCommand cmOutdentBlock = 1065;
inline constexpr TCommand cmIndentBlock = 1066;
inline constexpr TCommand cmFind = 1067;
inline constexpr TCommand cmReplace = 1068;
inline constexpr TCommand cmSearchAgain = 1069;
inline constexpr TCommand cmCloseQuery = 1070;
inline constexpr TCommand cmGotoLinePrompt = 1071;
inline constexpr TCommand cmFindTextView = 1072;
inline constexpr TCommand cmSameFileRedraw = 1073;
inline constexpr TCommand cmBlockModeChanged = 1074;
inline constexpr TCommand cmReopen = 1075;
inline constexpr TCommand cmSaveUnder = 1076;
inline constexpr TCommand cmPrintInView = 1077;
inline constexpr TCommand cmPrintBlockInView = 1078;
inline constexpr TCommand cmFileNameChanged = 1079;
inline constexpr TCommand cmGotoBlockBegin = 1080;
inline constexpr TCommand cmGotoBlockEnd = 1081;
inline constexpr TCommand cmGetFileName = 1082;
inline constexpr TCommand cmSaveModified = 1083;
inline constexpr TCommand cmTypeChar = 1084;
inline constexpr TCommand cmTextChanged = 1085;
inline constexpr TCommand cmIsModifiedAlone = 1086;
inline constexpr TCommand cmLineDrawKind = 1087;
inline constexpr TCommand cmViewCenterLine = 1088;
inline constexpr TCommand cmViewJustifyLine = 1089;
inline constexpr TCommand cmPrepareClose = 1090;
inline constexpr TCommand cmGotoColumn = 1091;
inline constexpr TCommand cmSetCursorLine = 1093;
inline constexpr TCommand cmGotoError = 1094;
inline constexpr TCommand cmAnsiToAscii = 1095;
inline constexpr TCommand cmAsciiToAnsi = 1096;
inline constexpr TCommand cmGetRefCount = 1097;
inline constexpr TCommand cmOpenAtCursor = 1098;
inline constexpr TCommand cmMacroEnded = 1099;
inline constexpr TCommand cmDelWordPart = 1100;
inline constexpr TCommand cmGetStatus = 1101;
inline constexpr TCommand cmGetPosition = 1102;
inline constexpr TCommand cmSetPosition = 1103;  // info: const TPickEntry*
inline constexpr TCommand cmGetStore = 1104;
inline constexpr TCommand cmStoreRenamed = 1105;
inline constexpr TCommand cmFindInWindow = 1106;
inline constexpr TCommand cmGotoLine = 1107;
inline constexpr TCommand cmToggleCursorInText = 1108;
inline constexpr TCommand cmStandardModes = 1109;
inline constexpr TCommand cmMacroWaitKey = 1111;
// 1112 to 1120, between the previous code and this one, are produced by cmGotoMarkerColumn for
// markers 1 to 9.
inline constexpr TCommand cmMacroJump = 1121;
inline constexpr TCommand cmToggleWrap = 1122;
// A separate query from cmIsModifiedAlone (1086); a view that answers one does not thereby answer
// the other.
inline constexpr TCommand cmIsModified = 1123;
inline constexpr TCommand cmClipPut = 1124;
inline constexpr TCommand cmClipGet = 1125;

// Application commands (always enabled).
inline constexpr TCommand cmNew = 1201;
inline constexpr TCommand cmExit = 1202;
inline constexpr TCommand cmOpen = 1203;
inline constexpr TCommand cmChangeDir = 1204;
inline constexpr TCommand cmDosShell = 1206;
inline constexpr TCommand cmAbout = 1207;
inline constexpr TCommand cmOpenFile = 1208;  // info: const std::string*; answer: the window
inline constexpr TCommand cmSystemInfo = 1209;
inline constexpr TCommand cmColors = 1210;
inline constexpr TCommand cmMouseKeyboard = 1211;
inline constexpr TCommand cmEditorOptions = 1212;
inline constexpr TCommand cmSaveDesktopAs = 1213;
inline constexpr TCommand cmLoadDesktop = 1214;
inline constexpr TCommand cmSaveOptionsAs = 1215;
inline constexpr TCommand cmLoadOptions = 1217;
// The select codes are irregular: 1219, 1221 and 1229 for programs 1 to 3. They must be named one
// by one; adding 1 to this code gives 1220, not program 2.
inline constexpr TCommand cmSelectProgram1 = 1219;
inline constexpr TCommand cmSelectProgram2 = 1221;
inline constexpr TCommand cmChildOptions = 1224;
inline constexpr TCommand cmSelectMainFile = 1225;
inline constexpr TCommand cmCalculator = 1226;
inline constexpr TCommand cmClock = 1227;
inline constexpr TCommand cmAsciiTable = 1228;
inline constexpr TCommand cmSelectProgram3 = 1229;
inline constexpr TCommand cmReinitDesktop = 1231;
inline constexpr TCommand cmShowClipboard = 1232;
inline constexpr TCommand cmTogglePrinting = 1233;
inline constexpr TCommand cmEnvironmentOptions = 1236;
inline constexpr TCommand cmPrinterOptions = 1237;
inline constexpr TCommand cmSecondTick = 1238;
inline constexpr TCommand cmOpenWildcard = 1239;
inline constexpr TCommand cmShowUserScreen = 1240;
inline constexpr TCommand cmKeyCodes = 1241;
inline constexpr TCommand cmDosOutputWindow = 1242;
inline constexpr TCommand cmEvalOptions = 1243;
inline constexpr TCommand cmErrorMessages = 1244;
inline constexpr TCommand cmProgramOutputWindow = 1245;
inline constexpr TCommand cmMapFile = 1246;
inline constexpr TCommand cmSaveMacrosAs = 1247;
inline constexpr TCommand cmLoadMacros = 1248;
// 1250, just before this code, is cmPreviousHelpTopic, defined with the internal codes below.
inline constexpr TCommand cmHelpWindows = 1251;
inline constexpr TCommand cmHelpOnHelp = 1252;
inline constexpr TCommand cmHelpEditor = 1253;
inline constexpr TCommand cmHelpCommandLine = 1254;
inline constexpr TCommand cmWait = 1258;
inline constexpr TCommand cmMacroStepMode = 1259;
inline constexpr TCommand cmHelpMenus = 1260;
inline constexpr TCommand cmHelpIndex = 1261;
inline constexpr TCommand cmUpdatePickMenu = 1262;
inline constexpr TCommand cmUpdateMacroMenu = 1263;
// 1264 to 1268, before this code, are the pick-list entries cmPick1 to cmPick5.
inline constexpr TCommand cmFormFeed = 1270;
inline constexpr TCommand cmScreenSaverOptions = 1271;
inline constexpr TCommand cmChildReturned = 1274;
inline constexpr TCommand cmProgramFinished = 1350;
inline constexpr TCommand cmAlarmDialog = 1420;
inline constexpr TCommand cmFindClock = 1421;
inline constexpr TCommand cmAlarmClear = 1422;  // the clear button of the alarm dialog
inline constexpr TCommand cmAsciiTypeChar = 1430;
inline constexpr TCommand cmFindAsciiTable = 1431;

// Status-line progress messages.
inline constexpr TCommand cmLoadBegin = 1600;  // info: const char* format (hint parameters)
inline constexpr TCommand cmLoadProgress = 1601;
inline constexpr TCommand cmLoadEnd = 1602;

// Accessory-internal commands.
inline constexpr TCommand cmCalcResetBase = 7878;
// The two bases are only 1 apart, so an offset of 1 on cmCalcResetBase already gives cmCalcBase.
// Measured from cmCalcBase, the fixed codes below lie at offsets 7, 10 and 25, which a code
// computed from the base must avoid.
inline constexpr TCommand cmCalcBase = 7879;
inline constexpr TCommand cmCalcAngleQuery = 7886;
inline constexpr TCommand cmCalcError = 7889;
inline constexpr TCommand cmCalcExpQuery = 7904;
// Numbered families: markers 1..9 (marker 0 is the previous position), pick-list entries 1..5
// and the macro entries of the tools menu (one per macro index 0..49).
inline constexpr TCommand cmGotoMarker(int n) {
  // n is not checked and must lie in 0..9: marker 3 gives 1033, but 10 would give 1040, which is
  // cmSetMarker(0). With a constant n the result can serve as a case label.
  return static_cast<TCommand>(1030 + n);
}
inline constexpr TCommand cmSetMarker(int n) {
  // The same unchecked range holds here: marker 9 gives 1049, while 10 would give 1050, which is
  // cmMatchBracket.
  return static_cast<TCommand>(1040 + n);
}
inline constexpr TCommand cmGotoMarkerColumn(int n) {
  // Here n must lie in 1..9. Marker 1 gives 1112 and marker 9 gives 1120, but 0 would give
  // cmMacroWaitKey (1111) and 10 would give cmMacroJump (1121).
  return static_cast<TCommand>(1111 + n);
}
// The codes are consecutive, so entry n is 1263 + n, and entry 3 gives 1266. The run cannot grow
// far: a seventh entry would fall on cmFormFeed (1270).
inline constexpr TCommand cmPick1 = 1264, cmPick2 = 1265, cmPick3 = 1266, cmPick4 = 1267,
                          cmPick5 = 1268;
// The code of a macro entry is this base plus the macro index: index 0 gives 1700 and index 12
// gives 1712.
inline constexpr TCommand cmMacroRun = 1700;
// The last code is inclusive, 1700 + 49, so a range test needs <= and the index is the code minus
// cmMacroRun. More than 50 macros need this limit raised as well.
inline constexpr TCommand cmMacroRunLast = 1749;

// Internal codes that only pass between the application and its views.
inline constexpr TCommand cmArrangeIcon = 16;        // to every desktop view: icon home
// 130 to 134 are below 256 although they are internal messages, so they lie within reach of the
// command set, unlike the internal codes from 1057 up.
inline constexpr TCommand cmMenuWindowOpened = 130;  // broadcast by a menu window
inline constexpr TCommand cmMenuWindowClosed = 131;  // broadcast by a menu window
inline constexpr TCommand cmEndPullDown = 132;       // right press ends a modal pull-down
inline constexpr TCommand cmCloseMenuWindow = 134;   // close a torn-off menu window
// 252 to 254 can be disabled too, being the last codes but one below the limit of 256.
inline constexpr TCommand cmListDelete = 252;        // status-line keys of the lists
inline constexpr TCommand cmListEdit = 253;
inline constexpr TCommand cmListGoto = 254;
inline constexpr TCommand cmSaveContentAs = 1057;      // broadcast: save a non-text window
inline constexpr TCommand cmViewFileInfo = 1110;       // file information of the front view
inline constexpr TCommand cmPreviousHelpTopic = 1250;  // status-line key Alt-F1
inline constexpr TCommand cmProgramOutputMark = 1351;  // marking mode of the output window
inline constexpr TCommand cmTileBottomQuery = 1411;    // result windows answer their top row
// This is cmCalcBase + 28, so it too limits the offsets that may be added to that base.
inline constexpr TCommand cmFindCalculator = 7907;     // answered by the calculator window

// Commands that need a text window in front.
inline constexpr TCommand EditorCommands[] = {157, 160, 162, 166, 168, 169, 173, 174, 175, 176,
                                              177, 180, 181, 182, 183, 184, 185, 186, 187, 194,
                                              195, 202, 203, 207, 214, 215, 221, 222};
// Commands that need a marked block; a text view's Valid answers them with "block marked".
inline constexpr TCommand BlockCommands[] = {20, 158, 161, 163, 164, 165, 167, 178, 179};

}  // namespace quill
