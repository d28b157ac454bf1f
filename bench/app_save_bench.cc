// Saving a text of 16380 lines through the running program's store host, whose progress
// reports reach the status line and the screen: over the headless display (drawing cost) and
// over a terminal display on a pseudo terminal (drawing and terminal output). Counters:
// "flushes" and "tty_bytes" per save.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/editor_app.h"
#include "common/file_options.h"
#include "platform/headless_display.h"
#include "platform/terminal_display.h"
#include "storage/swap_memory.h"
#include "storage/text_store.h"

namespace quill {
namespace {

std::string Dir() {
  static const std::string dir = [] {
    std::string d = (std::filesystem::temp_directory_path() /
                     ("quill-app-save-bench-" + std::to_string(::getpid())))
                        .string();
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  TSwapConfig config;
  config.enabled = false;
  SwapInitWith(config);
  // The help file the build puts beside the program, so that start-up shows no message.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  TEditorApp::helpFilePath = (exe.parent_path().parent_path() / "bin" / "QUILL.HLP").string();
}

void FillStore(TTextStore& store) {
  for (int i = 0; i < MaxLines; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    while (line.size() < 60) line += static_cast<char>('a' + (line.size() + i) % 26);
    if (i == 0)
      store.ReplaceLine(0, line);
    else
      store.InsertLine(i, line);
  }
  store.FileName = Dir() + "/saved.txt";
}

void SaveLoop(benchmark::State& state, TEditorApp& app) {
  (void)app;
  FileOptions().MakeBackup = false;
  TTextStore store;
  FillStore(store);
  for (auto _ : state) {
    store.Modified = true;
    store.SaveToFile();
    benchmark::DoNotOptimize(store.Status);
  }
}

void BM_SaveThroughProgramHeadless(benchmark::State& state) {
  Setup();
  THeadlessDisplay display(80, 25);
  TEditorApp app(display, {});
  const int before = display.flushes;
  SaveLoop(state, app);
  state.counters["flushes"] =
      benchmark::Counter(display.flushes - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SaveThroughProgramHeadless)->Unit(benchmark::kMillisecond);

// A pseudo terminal whose far side is drained by a thread, counting the bytes.
struct TDrainedPty {
  int master = -1, slave = -1;
  std::atomic<bool> stop{false};
  std::atomic<size_t> bytes{0};
  std::thread reader;
  TDrainedPty() {
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (::openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return;
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    reader = std::thread([this] {
      char buf[65536];
      while (!stop.load()) {
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0)
          bytes += static_cast<size_t>(n);
        else
          std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  ~TDrainedPty() {
    stop = true;
    if (reader.joinable()) reader.join();
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
};

void BM_SaveThroughProgramTerminal(benchmark::State& state) {
  Setup();
  TDrainedPty pty;
  std::string message;
  TTerminalOptions options;
  options.replyTimeoutMs = 20;
  std::unique_ptr<TTerminalDisplay> display =
      pty.slave >= 0 ? TTerminalDisplay::Open(pty.slave, message, options) : nullptr;
  if (!display) {
    state.SkipWithError("no pseudo terminal");
    return;
  }
  {
    TEditorApp app(*display, {});
    app.FlushScreen();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const size_t before = pty.bytes.load();
    SaveLoop(state, app);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    state.counters["tty_bytes"] = benchmark::Counter(static_cast<double>(pty.bytes.load() - before),
                                                     benchmark::Counter::kAvgIterations);
  }
  display.reset();
}
BENCHMARK(BM_SaveThroughProgramTerminal)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill
