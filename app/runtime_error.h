#pragma once
// The report of a fatal run-time error: the terminal is restored first, then the German
// report goes to the normal screen and the process ends with the error number as exit code.
// Signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), an uncaught exception and the program's
// own run-time errors all end here.
#include <cstdint>
#include <string>
#include <vector>

namespace quill {

// Run-time error numbers the program uses.
inline constexpr int kRunErrorDivisionByZero = 200;
inline constexpr int kRunErrorRangeCheck = 201;
inline constexpr int kRunErrorHeapOverflow = 203;
inline constexpr int kRunErrorInvalidPointer = 204;
inline constexpr int kRunErrorFloatingPoint = 207;
inline constexpr int kRunErrorIndexRange = 213;
inline constexpr int kRunErrorGeneralProtection = 216;
inline constexpr int kRunErrorUnhandledException = 217;
inline constexpr int kRunErrorAssertion = 227;

// The report as CP437 lines (without line ends).
std::vector<std::string> RuntimeErrorReportLines(int number, uint32_t address);

// Installs the signal handlers and the handler for uncaught exceptions, and ignores SIGXFSZ
// so that a file-size limit fails the write instead of the process. The handlers found
// before still run after the report.
void InstallRuntimeErrorHandlers();

// Ends the process through the report; address 0 takes the caller's return address.
[[noreturn]] void ReportRuntimeError(int number, uint32_t address = 0);

// Functions that give the terminal back (and remove temporary files) before the report or an
// immediate exit; they must be safe to call from a signal handler. At most a few are kept.
using TRestoreFn = void (*)();
void AddEmergencyRestore(TRestoreFn fn);
void RunEmergencyRestore();

// An address of program code as the report shows it: the offset from the executable's load
// address, so that it can be looked up in the program's symbol map.
uint32_t CodeOffset(const void* pc);

}  // namespace quill
