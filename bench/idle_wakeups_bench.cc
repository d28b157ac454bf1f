// The idle program: the real binary on a pseudo terminal with one text open, measured over
// 10 s in which nothing happens. Counters: "wakeups_per_s" (the process's voluntary context
// switches, each one a return from its wait), "cpu_percent" (user + system time from
// /proc/PID/stat) and the same with the clock window open, which redraws once a second.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TProcessFigures {
  long switches = 0;  // voluntary context switches
  long cpuTicks = 0;  // utime + stime, in clock ticks
};

TProcessFigures FiguresOf(pid_t pid) {
  TProcessFigures f;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) f.switches = std::stol(line.substr(24));
  std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), {});
  // The fields after the command name (which is in parentheses and may hold blanks).
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;) fields.push_back(field);
  if (fields.size() > 12) f.cpuTicks = std::stol(fields[11]) + std::stol(fields[12]);
  return f;
}

// Reads what the program writes for ms milliseconds (the terminal must not fill up).
void Drain(int master, int ms, std::string* seen = nullptr) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          end - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return;
    struct pollfd p = {master, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) return;
    if (seen) seen->append(buf, static_cast<size_t>(n));
  }
}

void IdleProgram(benchmark::State& state, const char* keys) {
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  const std::string quill = (exe.parent_path().parent_path() / "bin" / "quill").string();
  const fs::path dir =
      fs::temp_directory_path() / ("quill-idle-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "text.c") << "int main(void) {\n  return 0;\n}\n";
  for (auto _ : state) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
      ::execl(quill.c_str(), quill.c_str(), "text.c", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Start-up (it waits for the terminal's replies), then the keys, then quiet.
    Drain(master, 1500);
    if (*keys) {
      (void)!::write(master, keys, std::char_traits<char>::length(keys));
      Drain(master, 500);
    }
    const TProcessFigures before = FiguresOf(pid);
    const auto start = std::chrono::steady_clock::now();
    Drain(master, 10000);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const TProcessFigures after = FiguresOf(pid);
    ::kill(pid, SIGTERM);
    int status = 0;
    Drain(master, 200);
    ::waitpid(pid, &status, 0);
    ::close(master);
    state.counters["wakeups_per_s"] = (after.switches - before.switches) / seconds;
    state.counters["cpu_percent"] =
        100.0 * (after.cpuTicks - before.cpuTicks) / ::sysconf(_SC_CLK_TCK) / seconds;
  }
  fs::remove_all(dir);
}

void BM_IdleWithOneText(benchmark::State& state) {
  IdleProgram(state, "");
}
// Alt-T, U: "Uhr / Kalender" from the tools menu.
void BM_IdleWithClockWindow(benchmark::State& state) {
  IdleProgram(state,
              "\x1bt"
              "u");
}

BENCHMARK(BM_IdleWithOneText)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleWithClockWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
