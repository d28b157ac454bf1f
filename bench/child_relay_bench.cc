// Relaying a child program's output: 50 MB written by `yes | head` through the child's
// pseudo-terminal, the relay, the kept screen's emulator and the capture file to a terminal,
// against the same command writing straight to that terminal. The terminal is a
// pseudo-terminal whose other side is read as fast as it comes. The "ratio" counter is the
// relay's time over the direct time.
#include <fcntl.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "bench/bench_support.h"
#include "devtools/child_session.h"

namespace quill {
namespace {

constexpr const char* kCommand = "yes 'gcc: error: a line of compiler output' | head -c 52428800";
constexpr size_t kBytes = 52428800;

// A terminal: the bench reads everything written to it on a thread of its own.
class TBenchTerminal {
 public:
  TBenchTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master_);
    ::unlockpt(master_);
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    reader_ = std::thread([this] {
      char buf[65536];
      for (;;) {
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;
        received_ += static_cast<size_t>(n);
      }
    });
  }
  ~TBenchTerminal() {
    ::close(slave_);
    reader_.join();
    ::close(master_);
  }
  int Slave() const { return slave_; }
  size_t Received() const { return received_; }

 private:
  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::atomic<size_t> received_{0};
};

class TBenchHandover : public TTerminalHandover {
 public:
  explicit TBenchHandover(int fd) : fd_(fd) {}
  TChildTerminal Terminal() override {
    TChildTerminal t;
    t.fds = {fd_, fd_};
    return t;
  }
  void Leave() override {}
  void Enter() override {}

 private:
  int fd_;
};

// The command with its output straight on the terminal.
double DirectSeconds(int terminal) {
  const auto start = bench::TBenchClock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(terminal, 1);
    ::execl("/bin/sh", "sh", "-c", kCommand, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status;
  ::waitpid(pid, &status, 0);
  return bench::SecondsSince(start);
}

void BM_RelayChildOutput(benchmark::State& state) {
  TBenchTerminal terminal;
  TBenchHandover handover(terminal.Slave());
  TCaptureFile capture;
  capture.Create();
  TChildSession session(handover, capture);
  double direct = 0;
  int directRuns = 0;
  double relayed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    direct += DirectSeconds(terminal.Slave());
    ++directRuns;
    state.ResumeTiming();
    const auto start = bench::TBenchClock::now();
    TExecRequest request;
    request.command = {"/bin/sh", {"-c", kCommand}};
    request.capture = true;
    TExecResult r = session.Execute(request);
    relayed += bench::SecondsSince(start);
    if (r.error != 0 || r.captureFailed) state.SkipWithError("the run failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
  state.counters["direct_s"] = direct / directRuns;
  state.counters["relay_s"] = relayed / static_cast<double>(state.iterations());
  bench::ReportRatio(state, "ratio", relayed, direct / directRuns);
}
BENCHMARK(BM_RelayChildOutput)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The emulator of the kept screen alone, fed 50 MB of short lines in pieces as the relay
// reads them.
void BM_DosScreenFeed(benchmark::State& state) {
  std::string piece;
  while (piece.size() < 65536) piece += "y\r\n";
  TDosScreen screen(25, 80);
  for (auto _ : state) {
    for (size_t done = 0; done < kBytes; done += piece.size()) screen.Feed(piece);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_DosScreenFeed)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill
