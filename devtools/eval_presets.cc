#include "devtools/eval_presets.h"

#include "devtools/eval_engine.h"

namespace quill {
namespace {

// The settings of one preset; every preset decides success by the exit code 0.
TEvaluationSettings Preset(uint16_t items, const char* start, const char* file, const char* line,
                           const char* column, const char* message, const char* further) {
  TEvaluationSettings s;
  s.Mode = kEvalModeExitCode;
  s.NoErrorExitCodes = "0";
  s.Items = items;
  s.StartPointPath = start;
  s.FileNamePath = file;
  s.LineNumberPath = line;
  s.ColumnSource = kColumnFromText;
  s.ColumnPath = column;
  s.NumberSource = kNumberFromText;
  s.MessagePath = message;
  s.FurtherErrorId = further;
  return s;
}

constexpr uint16_t kAll = eiFile | eiLine | eiColumn | eiMessage | eiSeveral;
constexpr uint16_t kNoColumn = eiFile | eiLine | eiMessage | eiSeveral;

// gcc and clang: "file:line:column: error: text" and "warning:" lines; the lines between them
// (source excerpts, "In file included from", "In function", notes, the linker's messages
// without position) are passed over. The start point is the ": " before the kind.
#define GCC_LOOP "M1S':'RI' '3S'error: 'I'error: '2S'warning: 'I'warning: '2M3DAI''9G1M2S': 'M9"

// Free Pascal: "file(line,column) Kind: text"; the start point is the "(".
#define FPC_LOOP "M1S'('N'('3LI' '3S') 'I') '2M3DAI''9G1M2S'('M9"

// MSVC: "file(line): error C2065: text" or "file(line,column): ..."; the start point is "(".
#define MSVC_LOOP "M1S'): 'I'): '2DAI''9G1M2S'('M9"

// GNU make: "file:line: *** text" and "make: *** [file:line: target] Error n"; the start point
// is the "***".
#define MAKE_LOOP "M1S'*** ['I'*** ['9S':'RI' '3S'*** 'I'*** '9M3DAI''9G1M9"

const TEvalPreset kPresets[] = {
    {"gcc/g++", "GNU C/C++: Datei:Zeile:Spalte: error/warning: Meldung",
     Preset(kAll, "B" GCC_LOOP, "A", "S':'R", "S':'RW", "RR", "D" GCC_LOOP "=:")},
    {"clang/clang++", "LLVM C/C++: Datei:Zeile:Spalte: error/warning: Meldung",
     Preset(kAll, "B" GCC_LOOP, "A", "S':'R", "S':'RW", "RR", "D" GCC_LOOP "=:")},
    {"GNU make", "make: Datei:Zeile: *** Meldung, [Datei:Zeile: Ziel] Error",
     Preset(kNoColumn, "B" MAKE_LOOP, "I'*** ['1AG2M1RRRRRM2", "I'*** ['1S':'RG2M1RRRRRWM2", "", "",
            "D" MAKE_LOOP "=***")},
    {"Python (alle Aufrufe)", "Python-Traceback: jede Zeile File \"x.py\", line N",
     Preset(kNoColumn, "BARRI'File \"'9Z'File \"'M9", "S'\"'R", "S'\", line 'WW", "", "M1DAI' '1",
            "ARRZ'File \"'=File \"")},
    {"Python (innerster Aufruf)", "Python-Traceback: nur der letzte Aufruf vor der Ausnahme",
     Preset(eiFile | eiLine | eiMessage,
            "BARRI'File \"'1Z'File \"'I'File \"'1G9M1OZ'File \"'I'File \"'1PM9", "S'\"'R",
            "S'\", line 'WW", "", "M1DAI' '1", "")},
    {"Free Pascal", "fpc: Datei(Zeile,Spalte) Error/Fatal/Warning: Meldung",
     Preset(kAll, "B" FPC_LOOP, "A", "R", "S','R", "S') 'RR", "D" FPC_LOOP "=(")},
    {"MSVC (cl)", "Microsoft C/C++: Datei(Zeile): error C1234: Meldung",
     Preset(kNoColumn, "B" MSVC_LOOP, "A", "R", "", "S'): 'RRR", "D" MSVC_LOOP "=(")},
};

#undef GCC_LOOP
#undef FPC_LOOP
#undef MSVC_LOOP
#undef MAKE_LOOP

}  // namespace

std::span<const TEvalPreset> EvalPresets() {
  return kPresets;
}

}  // namespace quill
