// term_probe: asks the terminal it runs in about its state, or logs the bytes it sends, for
// the real-terminal cases.
//
//   term_probe modes FILE   writes one line per private mode ("mode 1036 1", the DECRQM
//                           answer: 1 set, 2 reset, 0 unknown), the cursor shape that DECRQSS
//                           reports ("cursor 2", "cursor none" without an answer) and the
//                           kitty keyboard flags ("kitty 0", "kitty none")
//   term_probe keys FILE    shows "PROBE READY", then writes the bytes typed up to the first
//                           CR as hex ("1b 62") and ends
//   term_probe size FILE    writes "COLUMNS ROWS XPIXELS YPIXELS" of the terminal
//
// FILE is written under a temporary name and renamed, so a reader never sees half of it.
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>

namespace {

constexpr int kModes[] = {1036, 1000, 1002, 1003, 1006, 1004, 2004, 1049, 25, 2026};

uint64_t NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
  const std::string tmp = path + ".part";
  FILE* f = fopen(tmp.c_str(), "w");
  if (f == nullptr) return false;
  bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = fclose(f) == 0 && ok;
  return ok && rename(tmp.c_str(), path.c_str()) == 0;
}

class TRawTty {
 public:
  TRawTty() {
    ok_ = tcgetattr(0, &saved_) == 0;
    if (!ok_) return;
    struct termios raw = saved_;
    cfmakeraw(&raw);
    ok_ = tcsetattr(0, TCSAFLUSH, &raw) == 0;
  }
  ~TRawTty() {
    if (ok_) tcsetattr(0, TCSAFLUSH, &saved_);
  }
  bool Ok() const { return ok_; }

 private:
  struct termios saved_;
  bool ok_ = false;
};

void Send(const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = write(1, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Reads until `until` returns true for what arrived, or the time is up.
template <typename TDone>
std::string ReadUntil(TDone until, int timeoutMs) {
  std::string in;
  const uint64_t end = NowMs() + static_cast<uint64_t>(timeoutMs);
  while (!until(in)) {
    uint64_t now = NowMs();
    if (now >= end) break;
    struct pollfd p = {0, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(end - now)) <= 0) continue;
    char buf[256];
    ssize_t n = read(0, buf, sizeof buf);
    if (n <= 0) break;
    in.append(buf, static_cast<size_t>(n));
  }
  return in;
}

// The number after `prefix` up to `suffix` in the replies, or "none".
std::string Field(const std::string& in, const std::string& prefix, const std::string& suffix) {
  size_t at = in.find(prefix);
  if (at == std::string::npos) return "none";
  at += prefix.size();
  size_t end = in.find(suffix, at);
  if (end == std::string::npos) return "none";
  std::string v = in.substr(at, end - at);
  return v.empty() ? "none" : v;
}

int Modes(const std::string& path) {
  TRawTty tty;
  if (!tty.Ok()) return 2;
  std::string q;
  for (int m : kModes) q += "\x1b[?" + std::to_string(m) + "$p";
  q += "\x1bP$q q\x1b\\";  // DECRQSS: cursor style
  q += "\x1b[?u";          // kitty keyboard flags
  q += "\x1b[c";           // DA1 comes last: the fence
  Send(q);
  std::string in = ReadUntil(
      [](const std::string& s) {
        size_t da = s.find("\x1b[?");
        while (da != std::string::npos) {
          size_t end = s.find_first_not_of("0123456789;", da + 3);
          if (end != std::string::npos && s[end] == 'c') return true;
          da = s.find("\x1b[?", da + 3);
        }
        return false;
      },
      3000);
  std::string out;
  for (int m : kModes) {
    std::string v = Field(in, "\x1b[?" + std::to_string(m) + ";", "$y");
    out += "mode " + std::to_string(m) + " " + v + "\n";
  }
  // "DCS 1 $ r Ps SP q ST" when the terminal knows the request.
  std::string cursor = Field(in, "\x1bP1$r", " q");
  out += "cursor " + cursor + "\n";
  std::string kitty = "none";
  for (size_t at = in.find("\x1b[?"); at != std::string::npos; at = in.find("\x1b[?", at + 3)) {
    size_t end = in.find_first_not_of("0123456789", at + 3);
    if (end != std::string::npos && in[end] == 'u' && end > at + 3)
      kitty = in.substr(at + 3, end - at - 3);
  }
  out += "kitty " + kitty + "\n";
  return WriteFileAtomically(path, out) ? 0 : 1;
}

int Keys(const std::string& path) {
  std::string in;
  {
    TRawTty tty;
    if (!tty.Ok()) return 2;
    Send("\r\nPROBE READY\r\n");
    in = ReadUntil([](const std::string& s) { return s.find('\r') != std::string::npos; }, 20000);
  }
  std::string out;
  char b[4];
  for (unsigned char c : in.substr(0, in.find('\r'))) {
    snprintf(b, sizeof b, "%02x", c);
    if (!out.empty()) out += ' ';
    out += b;
  }
  return WriteFileAtomically(path, out + "\n") ? 0 : 1;
}

int Size(const std::string& path) {
  struct winsize ws {};
  if (ioctl(0, TIOCGWINSZ, &ws) != 0) return 2;
  std::string out = std::to_string(ws.ws_col) + " " + std::to_string(ws.ws_row) + " " +
                    std::to_string(ws.ws_xpixel) + " " + std::to_string(ws.ws_ypixel) + "\n";
  return WriteFileAtomically(path, out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: term_probe modes|keys|size FILE\n");
    return 2;
  }
  const std::string what = argv[1], path = argv[2];
  if (what == "modes") return Modes(path);
  if (what == "keys") return Keys(path);
  if (what == "size") return Size(path);
  fprintf(stderr, "term_probe: unknown request %s\n", what.c_str());
  return 2;
}
