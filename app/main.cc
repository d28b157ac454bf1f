// The program's entry point: the checks before the screen is taken, then the application.
#include <cstdio>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/editor_app.h"
#include "app/runtime_error.h"
#include "app/startup.h"
#include "common/program_context.h"
#include "platform/cp437.h"
#include "platform/memory.h"
#include "platform/terminal_display.h"
#include "platform/terminal_restore.h"

namespace {

constexpr size_t kMinimumMemory = 180000;

void PrintLine(const std::string& cp437) {
  std::string line = quill::Cp437StringToUtf8(cp437) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quill;
  InstallRuntimeErrorHandlers();
  TArgs args(argv + 1, argv + argc);

  if (IsVersionRequest(args)) {
    PrintLine(kBannerLine);
    return 0;
  }
  if (IsHelpRequest(args)) {
    PrintLine(kBannerLine);
    for (const std::string& line : HelpTextLines()) PrintLine(line);
    return 1;
  }
  ConvInitFromEnvironment();
  if (MemAvail() < kMinimumMemory) {
    PrintLine(kBannerLine);
    PrintLine("");
    PrintLine("Nicht genug freies RAM vorhanden, um Quillora Editor zu starten.");
    PrintLine("Es werden als mindestens 512 KB benoetigt.");
    return 8;
  }
  InitUnits();

  std::string message;
  std::unique_ptr<TTerminalDisplay> display = TTerminalDisplay::OpenStdio(message);
  if (!display) {
    PrintLine(kBannerLine);
    PrintLine(message.empty() ? std::string("Quillora Editor l\x84uft nur in einem Terminal.")
                              : message);
    return 1;
  }
  int exitCode = 0;
  {
    // The program's state lives as long as the program: the application is built inside it.
    TContextScope context;
    TEditorApp app(*display, args);
    exitCode = app.StartupExitCode();
    // From now on SIGHUP, SIGTERM and a lost terminal end the program through its emergency
    // save (TEditorApp::EndRequested) instead of at once.
    SetEndingListener(true);
    if (exitCode == 0) app.Run();
    SetEndingListener(false);
  }
  return exitCode;
}
