/*
 * Runs the terminal driver against a pseudo-terminal and checks the bytes it writes, the terminal
 * settings it leaves and the events it decodes. The driver gets the slave side; a thread on the
 * master side records the output and answers the start-up queries, while the test types through
 * the same master. Output arrives with a delay, so a test waits for a known sequence before it
 * clears the record or looks into it. The last tests fork a child that owns the display and ends
 * in various ways, and the parent then inspects the terminal and the child's notes.
 */
#include "platform/terminal_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/terminal_restore.h"
#include "tests/platform/vt_screen.h"

namespace quill {
namespace {

// Legacy reports device attributes and a cursor shape, Kitty also answers the keyboard query, and
// Silent sends nothing, so the driver has to manage without replies.
enum class TAnswer { Legacy, Kitty, Silent };

// A pseudo-terminal with a reader on the master side that records what the driver writes and
// answers its queries the way a terminal does.
class TFakeTerminal {
 public:
  explicit TFakeTerminal(TAnswer answer, int cols = 100, int rows = 30) : answer_(answer) {
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ok = ::openpty(&master, &slave, nullptr, nullptr, &ws) == 0;
    // Taken before a driver touches the slave; the tests compare against this copy after each way
    // of giving the terminal back.
    if (ok) ::tcgetattr(slave, &original);
    // Started even when openpty failed: poll ignores the descriptor -1 and times out, so the
    // thread still ends when the destructor asks.
    reader_ = std::thread([this] { Read(); });
  }
  ~TFakeTerminal() {
    // The reader uses master, so it has to be joined before the descriptors are closed. Its poll
    // waits 10 ms at most, which keeps the join short.
    stop_ = true;
    reader_.join();
    ::close(slave);
    ::close(master);
  }

  std::string Output() {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
  }
  void ClearOutput() {
    std::lock_guard<std::mutex> lock(mutex_);
    output_.clear();
  }
  // Waits (at most two seconds) until the output holds `what`.
  bool WaitFor(std::string_view what) {
    // Each round searches everything recorded since the last ClearOutput, so a sequence that
    // arrived before the call counts too.
    for (int i = 0; i < 400; ++i) {
      if (Output().find(what) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void Type(std::string_view bytes) {
    // In a helper, a failed ASSERT leaves just this function; the calling test goes on.
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  int master = -1, slave = -1;
  bool ok = false;
  struct termios original {};

 private:
  void Read() {
    // Kept apart from output_, so that ClearOutput in the middle of a handshake cannot lose half a
    // query. It also joins queries split over two reads. No other thread touches it, so it needs
    // no lock.
    std::string seen;
    while (!stop_) {
      struct pollfd p = {master, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      char buf[4096];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) continue;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        output_.append(buf, static_cast<size_t>(n));
      }
      seen.append(buf, static_cast<size_t>(n));
      for (;;) {
        // The device attributes request closes a batch of queries. Nothing is answered before it
        // arrives; then the text in front of it shows what else was asked.
        size_t q = seen.find("\x1b[c");
        if (q == std::string::npos) break;
        std::string reply;
        if (answer_ == TAnswer::Kitty && seen.substr(0, q).find("\x1b[?u") != std::string::npos)
          reply += "\x1b[?1u";
        // The cursor shape: a steady block in the legacy terminal, blinking under kitty.
        if (answer_ != TAnswer::Silent &&
            seen.substr(0, q).find("\x1bP$q q\x1b\\") != std::string::npos)
          reply += answer_ == TAnswer::Kitty ? "\x1bP1$r1 q\x1b\\" : "\x1bP1$r2 q\x1b\\";
        // Added last, so the driver sees the other answers before this one.
        if (answer_ != TAnswer::Silent) reply += "\x1b[?62;22c";
        if (!reply.empty()) {
          ssize_t w = ::write(master, reply.data(), reply.size());
          (void)w;
        }
        // Drops the batch including the three bytes of ESC [ c, so a later request is not answered
        // with the queries of an earlier one. This happens for Silent as well.
        seen.erase(0, q + 3);
      }
    }
  }

  TAnswer answer_;
  // Set by the destructor's thread and read by the reader, hence atomic.
  std::atomic<bool> stop_{false};
  // Guards output_, which the reader extends while the test copies or clears it.
  std::mutex mutex_;
  std::string output_;
  std::thread reader_;
};

// Compares field by field, since memcmp would also look at padding. Line speeds and the line
// discipline are left out.
bool SameTermios(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

TTerminalOptions FastOptions() {
  TTerminalOptions o;
  // Bounds the wait for replies, which the Silent terminal never sends.
  o.replyTimeoutMs = 300;
  return o;
}

// The display uses the descriptors of t, so it must go first; callers get that by declaring t
// before it. A failed open is reported here but still returns null, so callers assert on the
// result.
std::unique_ptr<TTerminalDisplay> OpenOn(TFakeTerminal& t) {
  std::string message;
  auto d = TTerminalDisplay::Open(t.slave, t.slave, message, FastOptions());
  EXPECT_NE(d, nullptr) << message;
  return d;
}

// Reads input until at least `count` events arrived (or two seconds passed).
std::vector<TInputEvent> ReadEvents(TTerminalDisplay& d, size_t count) {
  std::vector<TInputEvent> ev;
  // One ReadInput call can add several events, so the result may exceed count. The tests therefore
  // check the exact size, which also catches surplus events.
  for (int i = 0; i < 40 && ev.size() < count; ++i) d.ReadInput(ev, 50);
  return ev;
}

TEST(TerminalDisplay, RefusesWhatIsNoTerminal) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  std::string message;
  EXPECT_EQ(TTerminalDisplay::Open(p[0], p[1], message), nullptr);
  EXPECT_FALSE(message.empty());
  ::close(p[0]);
  ::close(p[1]);
}

TEST(TerminalDisplay, TakesRawModeAndRestoresTheTerminalExactly) {
  TFakeTerminal t(TAnswer::Legacy);
  ASSERT_TRUE(t.ok);
  {
    // The display lives in this inner block, so that its destructor has run by the time the
    // settings and the leaving sequence are checked, while t goes on recording.
    auto d = OpenOn(t);
    ASSERT_NE(d, nullptr);
    struct termios raw;
    ::tcgetattr(t.slave, &raw);
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(d->Width(), 100);
    EXPECT_EQ(d->Height(), 30);
    EXPECT_EQ(d->KeyProtocol(), TKeyProtocol::ModifyOtherKeys);
    // Searched as one string: modes, queries and the closing request must follow each other with
    // nothing between.
    EXPECT_TRUE(t.WaitFor(TerminalEnterModes() + TerminalStartQueries() + "\x1b[c"));
    EXPECT_TRUE(t.WaitFor(TerminalProtocolOn(TKeyProtocol::ModifyOtherKeys)));
    TScreenBuffer b(100, 30, TCell{'.', 0x1F});
    d->Flush(b);
    // The end of a synchronized update closes the frame. Waiting for it keeps late frame bytes out
    // of the cleared record.
    EXPECT_TRUE(t.WaitFor("\x1b[?2026l"));
    t.ClearOutput();
  }
  struct termios after;
  ::tcgetattr(t.slave, &after);
  EXPECT_TRUE(SameTermios(after, t.original));
  // The 2 is the steady block that the Legacy terminal reported at the start.
  EXPECT_TRUE(t.WaitFor(TerminalLeaveModes(TKeyProtocol::ModifyOtherKeys, 2) + "\x1b[c"));
}

TEST(TerminalDisplay, GivesBackTheCursorShapeItFound) {
  struct TShapeCase {
    TAnswer answer;
    TKeyProtocol protocol;
    // The shape number from the terminal's answer, or -1 when none came.
    int found;
  } cases[] = {{TAnswer::Legacy, TKeyProtocol::ModifyOtherKeys, 2},
               {TAnswer::Kitty, TKeyProtocol::Kitty, 1},
               {TAnswer::Silent, TKeyProtocol::ModifyOtherKeys, -1}};
  for (const TShapeCase& c : cases) {
    TFakeTerminal t(c.answer);
    ASSERT_TRUE(t.ok);
    {
      auto d = OpenOn(t);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->FoundCursorStyle(), c.found);
      // The program's own shapes meanwhile do not change what is given back.
      TScreenBuffer b(100, 30, TCell{' ', 0x07});
      b.cursorShape = TCursorShape::Underline;
      d->Flush(b);
      EXPECT_TRUE(t.WaitFor("\x1b[4 q"));
      t.ClearOutput();
      d->Suspend();
      EXPECT_TRUE(t.WaitFor(TerminalLeaveModes(c.protocol, c.found)));
      d->Resume();
      // Forgets the leaving sequence that Suspend wrote, so the match after the block must come
      // from the destructor.
      t.ClearOutput();
    }
    // An unknown shape falls back to 0, the terminal's default: -1 gives ESC [0 q, while 2 gives
    // ESC [2 q.
    const std::string shape = c.found < 0 ? "\x1b[0 q" : "\x1b[" + std::to_string(c.found) + " q";
    EXPECT_TRUE(t.WaitFor(shape + "\x1b[0m\x1b[?25h\x1b[?1049l")) << c.found;
  }
}

TEST(TerminalDisplay, ModesGoOffInTheOrderOfLeaving) {
  // The list that is saved and restored as one. 1049, the alternate screen, is not in it and is
  // switched by itself.
  const std::string saved = "1036;2004;1000;1002;1006;1004";
  const std::string leave = TerminalLeaveModes(TKeyProtocol::Kitty);
  const std::string order[] = {
      "\x1b[<u",  "\x1b[?1000l", "\x1b[?2004l", "\x1b[?1004l", "\x1b[?" + saved + "r",
      "\x1b[0 q", "\x1b[0m",     "\x1b[?25h",   "\x1b[?1049l"};
  size_t at = 0;
  for (const std::string& m : order) {
    // The search goes on from the previous match, so a sequence that stands too early is not found
    // and fails the test.
    size_t found = leave.find(m, at);
    ASSERT_NE(found, std::string::npos) << m;
    at = found;
  }
  // rfind with position 0 can match only at the start, so this asks whether the string begins with
  // the sequence.
  EXPECT_EQ(TerminalLeaveModes(TKeyProtocol::ModifyOtherKeys).rfind("\x1b[>4m", 0), 0u);
  // The modes are saved before the first one changes.
  EXPECT_EQ(TerminalEnterModes().rfind("\x1b[?" + saved + "s", 0), 0u);
  for (const char* m : {"1049", "1036", "2004", "1000", "1002", "1006", "1004"}) {
    EXPECT_NE(TerminalEnterModes().find(std::string("\x1b[?") + m + "h"), std::string::npos);
    // Alt-sends-ESC is only restored, never forced off; the rest also go off for a terminal
    // that cannot restore.
    if (std::string(m) != "1036") {
      EXPECT_NE(leave.find(std::string("\x1b[?") + m + "l"), std::string::npos) << m;
    }
    if (std::string(m) != "1049") {
      EXPECT_NE(saved.find(m), std::string::npos) << m;
    }
  }
  EXPECT_EQ(leave.find("\x1b[?1036l"), std::string::npos);
  // The cursor shape the terminal reported is given back.
  EXPECT_NE(TerminalLeaveModes(TKeyProtocol::Kitty, 2).find("\x1b[2 q"), std::string::npos);
  EXPECT_EQ(TerminalLeaveModes(TKeyProtocol::Kitty, 2).find("\x1b[0 q"), std::string::npos);
}

TEST(TerminalDisplay, DetectsTheKittyProtocol) {
  TFakeTerminal t(TAnswer::Kitty);
  ASSERT_TRUE(t.ok);
  {
    auto d = OpenOn(t);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->KeyProtocol(), TKeyProtocol::Kitty);
    EXPECT_TRUE(d->Decoder().KittyProtocol());
    // Pushes the keyboard flags; the matching pop is expected after the block, from the
    // destructor.
    EXPECT_TRUE(t.WaitFor("\x1b[>1u"));
    // With kitty, Ctrl-M arrives in its own form.
    t.Type("\x1b[109;5u");
    std::vector<TInputEvent> ev = ReadEvents(*d, 1);
    ASSERT_EQ(ev.size(), 1u);
    // 109 is the letter m and the modifier 5 is 1 plus 4 for Ctrl. As a plain control byte the key
    // would be 0x0D, the same as Enter.
    EXPECT_EQ(ev[0].keyCode, kbCtrlM);
  }
  EXPECT_TRUE(t.WaitFor("\x1b[<u"));
}

TEST(TerminalDisplay, ASilentTerminalStillRunsInLegacyMode) {
  TFakeTerminal t(TAnswer::Silent);
  ASSERT_TRUE(t.ok);
  auto d = OpenOn(t);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->KeyProtocol(), TKeyProtocol::ModifyOtherKeys);
  // Ctrl-Left with a plain a right behind it: the decoder must end the sequence at D and not
  // swallow the next byte.
  t.Type("\x1b[1;5Da");
  std::vector<TInputEvent> ev = ReadEvents(*d, 2);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].keyCode, kbCtrlLeft);
  // The low byte 0x61 is the character a, the high byte 0x1E the scan code of its key.
  EXPECT_EQ(ev[1].keyCode, 0x1E61);
}

TEST(TerminalDisplay, LoneEscArrivesAfterTheWait) {
  TFakeTerminal t(TAnswer::Legacy);
  ASSERT_TRUE(t.ok);
  auto d = OpenOn(t);
  ASSERT_NE(d, nullptr);
  // This byte could also begin a sequence such as ESC [ A, so it counts as a key only once nothing
  // follows. ReadEvents keeps calling ReadInput, which gives that wait time to pass.
  t.Type("\x1b");
  std::vector<TInputEvent> ev = ReadEvents(*d, 1);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].keyCode, kbEsc);
}

TEST(TerminalDisplay, WindowSizeChangeIsAResizeEvent) {
  TFakeTerminal t(TAnswer::Legacy);
  ASSERT_TRUE(t.ok);
  auto d = OpenOn(t);
  ASSERT_NE(d, nullptr);
  struct winsize ws {};
  ws.ws_col = 132;
  ws.ws_row = 43;
  // The pseudo-terminal is not the controlling terminal of the test process, so the kernel sends
  // it no SIGWINCH; the test raises the signal itself.
  ASSERT_EQ(::ioctl(t.master, TIOCSWINSZ, &ws), 0);
  ::raise(SIGWINCH);
  std::vector<TInputEvent> ev = ReadEvents(*d, 1);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, TInputKind::Resize);
  EXPECT_EQ(ev[0].width, 132);
  EXPECT_EQ(ev[0].height, 43);
  EXPECT_EQ(d->Width(), 132);
}

TEST(TerminalDisplay, SigintWhileRunningIsCtrlBreak) {
  TFakeTerminal t(TAnswer::Legacy);
  ASSERT_TRUE(t.ok);
  auto d = OpenOn(t);
  ASSERT_NE(d, nullptr);
  ::raise(SIGINT);
  // With the default action the raise above would have ended the whole test program, so getting
  // here already shows that the display caught it.
  std::vector<TInputEvent> ev = ReadEvents(*d, 1);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, TInputKind::Break);
}

TEST(TerminalDisplay, FlushedBytesReplayToTheBuffer) {
  TFakeTerminal t(TAnswer::Legacy, 40, 6);
  ASSERT_TRUE(t.ok);
  auto d = OpenOn(t);
  ASSERT_NE(d, nullptr);
  // This sequence is sent once the replies are evaluated. After it the start-up output is over,
  // and the cleared record will hold nothing but the frame, as the replay needs.
  ASSERT_TRUE(t.WaitFor("\x1b[>4;2m"));
  t.ClearOutput();
  TScreenBuffer b(40, 6, TCell{' ', 0x17});
  // The literal is split because a hex escape takes in every hex digit that follows: the two f of
  // the next piece would otherwise become part of \x94.
  b.PutText(2, 1,
            "Datei \x94"
            "ffnen \xC9\xCD\xBB",
            0x70);
  b.cursorShape = TCursorShape::Underline;
  b.cursorX = 5, b.cursorY = 3;
  d->Flush(b);
  ASSERT_TRUE(t.WaitFor("\x1b[?2026l"));
  testing::TVtScreen vt(40, 6);
  ASSERT_TRUE(vt.Feed(t.Output())) << vt.error;
  // The replay turns the terminal bytes back into cells, so text, attributes and cursor are
  // compared without fixing which sequences Flush chooses.
  EXPECT_EQ(vt.screen.ToString(), b.ToString());
  EXPECT_EQ(vt.screen.AttrDump(), b.AttrDump());
  EXPECT_EQ(vt.x, 5);
  EXPECT_EQ(vt.y, 3);
  // One changed cell: a short write.
  b.At(10, 4) = TCell{'x', 0x17};
  d->Flush(b);
  EXPECT_GT(d->lastFlushBytes, 0u);
  // Flush must compare with the frame before: 64 bytes leave room for a cursor move, a color and
  // one character, not for all 240 cells.
  EXPECT_LT(d->lastFlushBytes, 64u);
}

TEST(TerminalDisplay, ABufferLargerThanTheTerminalIsClipped) {
  TFakeTerminal t(TAnswer::Legacy, 20, 5);
  ASSERT_TRUE(t.ok);
  auto d = OpenOn(t);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(t.WaitFor("\x1b[>4;2m"));
  t.ClearOutput();
  TScreenBuffer b(80, 25, TCell{'w', 0x07});
  b.cursorShape = TCursorShape::Block;
  b.cursorX = 50;  // outside: hidden
  d->Flush(b);
  ASSERT_TRUE(t.WaitFor("\x1b[?2026l"));
  testing::TVtScreen vt(20, 5);
  ASSERT_TRUE(vt.Feed(t.Output())) << vt.error;
  EXPECT_EQ(vt.screen.RowText(4), std::string(20, 'w'));
  // Mode 25 is the visible cursor. Column 50 lies inside the 80 columns of the buffer but outside
  // the 20 of the terminal.
  EXPECT_FALSE(vt.modes[25]);
}

TEST(TerminalDisplay, SuspendGivesTheTerminalBackAndResumeTakesItAgain) {
  TFakeTerminal t(TAnswer::Legacy);
  ASSERT_TRUE(t.ok);
  auto d = OpenOn(t);
  ASSERT_NE(d, nullptr);
  TScreenBuffer b(100, 30, TCell{'q', 0x1E});
  d->Flush(b);
  d->Suspend();
  EXPECT_TRUE(d->Suspended());
  struct termios now;
  ::tcgetattr(t.slave, &now);
  EXPECT_TRUE(SameTermios(now, t.original));
  EXPECT_TRUE(t.WaitFor(TerminalLeaveModes(TKeyProtocol::ModifyOtherKeys, 2) + "\x1b[c"));
  // Open wrote the entering sequence too; without this the wait below could match that older copy.
  t.ClearOutput();
  d->Resume();
  ::tcgetattr(t.slave, &now);
  EXPECT_EQ(now.c_lflag & (ECHO | ICANON), 0u);
  EXPECT_TRUE(t.WaitFor(TerminalEnterModes()));
  d->Flush(b);  // unchanged, but the screen was given away: everything again
  EXPECT_TRUE(t.WaitFor("\x1b[2J"));
}

TEST(TerminalDisplay, ResumeReportsASizeChangedMeanwhileAndForgetsBreaks) {
  TFakeTerminal t(TAnswer::Legacy);
  ASSERT_TRUE(t.ok);
  auto d = OpenOn(t);
  ASSERT_NE(d, nullptr);
  d->Suspend();
  struct winsize ws {};
  ws.ws_col = 90;
  ws.ws_row = 33;
  // No SIGWINCH is raised here, so Resume has to find the new size by itself.
  ASSERT_EQ(::ioctl(t.master, TIOCSWINSZ, &ws), 0);
  ::raise(SIGINT);  // Ctrl-C meant for a child program
  d->Resume();
  std::vector<TInputEvent> ev = ReadEvents(*d, 1);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, TInputKind::Resize);
  EXPECT_EQ(ev[0].width, 90);
  EXPECT_EQ(ev[0].height, 33);
  ev.clear();
  // A Break left over from the SIGINT could come after the Resize event, so one more short read
  // makes sure that nothing follows.
  d->ReadInput(ev, 20);
  EXPECT_TRUE(ev.empty());
}

TEST(TerminalDisplay, UserScreenShowsUntilAKeyAndKeepsOtherInput) {
  TFakeTerminal t(TAnswer::Legacy, 30, 4);
  ASSERT_TRUE(t.ok);
  auto d = OpenOn(t);
  ASSERT_NE(d, nullptr);
  TScreenBuffer b(30, 4, TCell{'e', 0x1F});
  d->Flush(b);
  ASSERT_TRUE(t.WaitFor("\x1b[?2026l"));
  t.ClearOutput();
  // Typed before the call, so the key that ends the view is already waiting and ShowUserScreen
  // does not block the test.
  t.Type("\x1b[Ix\x1b[A");  // focus, the key that ends the view, a key for the program
  d->ShowUserScreen();
  ASSERT_TRUE(t.WaitFor("\x1b[?1049h\x1b[?2026h"));
  // The end of the repaint: the last cell, the hidden cursor and the close of the frame. Once it
  // is there, the record can be examined as a whole.
  ASSERT_TRUE(t.WaitFor("e\x1b[?25l\x1b[?2026l"));
  std::string out = t.Output();
  EXPECT_EQ(out.find("\x1b[?1049l"), 0u);
  EXPECT_NE(out.find("eeee", out.find("\x1b[?1049h")), std::string::npos);  // repainted
  std::vector<TInputEvent> ev = ReadEvents(*d, 2);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].kind, TInputKind::FocusIn);
  EXPECT_EQ(ev[1].keyCode, kbUp);
}

TEST(TerminalDisplay, EmergencyRestoreRunsOnceAndTheDriverKnows) {
  TFakeTerminal t(TAnswer::Legacy);
  ASSERT_TRUE(t.ok);
  auto d = OpenOn(t);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(t.WaitFor("\x1b[>4;2m"));
  t.ClearOutput();
  EmergencyRestoreTerminal();
  EmergencyRestoreTerminal();
  struct termios now;
  ::tcgetattr(t.slave, &now);
  EXPECT_TRUE(SameTermios(now, t.original));
  EXPECT_TRUE(t.WaitFor(TerminalLeaveModes(TKeyProtocol::ModifyOtherKeys, 2)));
  d.reset();
  // A second copy would be an error, and there is no sequence to wait for when none is expected,
  // so the reader just gets time to record one.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string leave = TerminalLeaveModes(TKeyProtocol::ModifyOtherKeys, 2);
  std::string out = t.Output();
  // Both searches would also agree if nothing were found; the wait above covers that case.
  EXPECT_EQ(out.find(leave), out.rfind(leave));  // written once
}

// A hook is a plain function without an argument, so its count has to be global.
int gHookRuns = 0;
void CountingHook() {
  ++gHookRuns;
}

TEST(TerminalRestore, ExitHooksRunOnce) {
  gHookRuns = 0;
  ASSERT_TRUE(AddExitHook(CountingHook));
  RunExitHooks();
  RunExitHooks();
  // The second RunExitHooks finds nothing left to run.
  EXPECT_EQ(gHookRuns, 1);
  EXPECT_FALSE(AddExitHook(nullptr));
}

// The ends of a child process that owns the fake terminal.
int gReportFd = -1;
// Global because reports and hooks get no context. RunChild sets both in the child, before the
// body runs.
int gTtyFd = -1;
// Notes whether the terminal was already back in cooked mode when the report ran.
void ReportAfterRestore(int sig) {
  struct termios now;
  ::tcgetattr(gTtyFd, &now);
  const char* msg = (now.c_lflag & ICANON) ? "cooked " : "raw ";
  ssize_t w = ::write(gReportFd, msg, std::strlen(msg));
  // Runs inside a signal handler, so the digits are made by hand instead of with a string that
  // allocates. Signal 11 gives '1' and '1'; two digits reach up to 99.
  char num[4] = {static_cast<char>('0' + sig / 10), static_cast<char>('0' + sig % 10)};
  w = ::write(gReportFd, num, 2);
  (void)w;
  ::_exit(42);
}
void HookWritesMark() {
  // A bare write, because the hook also runs when a signal ends the process. The parent compares
  // the notes exactly, so a second run would show as hookhook.
  ssize_t w = ::write(gReportFd, "hook", 4);
  (void)w;
}

struct TChildEnd {
  // The raw value from waitpid, to be read with WIFEXITED, WIFSIGNALED and their companions.
  int status = 0;
  std::string notes;
};

TChildEnd RunChild(TFakeTerminal& t, void (*body)()) {
  int p[2];
  EXPECT_EQ(::pipe(p), 0);
  // The child gets no copy of the reader thread; the one in the parent goes on answering the
  // queries of the child's display. The child must never return into the test, so every path in it
  // ends the process.
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(p[0]);
    gReportFd = p[1];
    gTtyFd = t.slave;
    std::string message;
    auto d = TTerminalDisplay::Open(t.slave, t.slave, message, FastOptions());
    // Code 3 means that the display did not open, and 4 below that the body came back. No case
    // expects either, so both show up as failures.
    if (!d) ::_exit(3);
    TScreenBuffer b(d->Width(), d->Height(), TCell{'#', 0x4E});
    d->Flush(b);
    body();
    ::_exit(4);
  }
  ::close(p[1]);
  // The parent has closed its writing end, so the read loop below ends once the child is gone.
  // Waiting first works because the few bytes of notes fit into the pipe.
  TChildEnd end;
  ::waitpid(pid, &end.status, 0);
  char buf[64];
  ssize_t n;
  while ((n = ::read(p[0], buf, sizeof buf)) > 0) end.notes.append(buf, static_cast<size_t>(n));
  ::close(p[0]);
  return end;
}

void FatalSignal() {
  // The report ends the child with code 42, so this case counts as an exit and not as a death by
  // signal.
  SetFatalReport(ReportAfterRestore);
  ::raise(SIGSEGV);
}
void Terminated() {
  (void)AddExitHook(HookWritesMark);
  ::raise(SIGTERM);
}
void HungUp() {
  (void)AddExitHook(HookWritesMark);
  ::raise(SIGHUP);
}
void NormalExit() {
  (void)AddExitHook(HookWritesMark);
  // std::exit runs the registered exit handlers but does not unwind the stack, so the destructor
  // of d cannot do the restoring.
  std::exit(0);  // the display is never destroyed
}
void InterruptedAfterTheDisplay() {
  // Without a display that listens, SIGINT ends the program.
  (void)AddExitHook(HookWritesMark);
  // With the listener on, the raise would turn into a Break event, the body would return and the
  // child would end with code 4.
  SetBreakListener(false);
  ::raise(SIGINT);
}

// Every way the process can end leaves the terminal as it was.
TEST(TerminalRestore, EveryEndRestoresTheTerminal) {
  struct TEnd {
    const char* name;
    void (*body)();
    int signal;    // the signal that ends the process, or 0
    int exitCode;  // otherwise its exit code
    std::string notes;
  } ends[] = {
      {"fatal signal, report after the restore", FatalSignal, 0, 42,
       "cooked " + std::to_string(SIGSEGV)},
      {"SIGTERM", Terminated, SIGTERM, 0, "hook"},
      {"SIGHUP", HungUp, SIGHUP, 0, "hook"},
      {"exit()", NormalExit, 0, 0, "hook"},
      {"SIGINT without a listener", InterruptedAfterTheDisplay, SIGINT, 0, "hook"},
  };
  for (const TEnd& e : ends) {
    TFakeTerminal t(TAnswer::Legacy);
    ASSERT_TRUE(t.ok);
    TChildEnd end = RunChild(t, e.body);
    // After the cleanup the process must still die of the signal itself, so that its parent sees
    // the true cause and not an ordinary exit code.
    if (e.signal != 0) {
      ASSERT_TRUE(WIFSIGNALED(end.status)) << e.name;
      EXPECT_EQ(WTERMSIG(end.status), e.signal) << e.name;
    } else {
      ASSERT_TRUE(WIFEXITED(end.status)) << e.name;
      EXPECT_EQ(WEXITSTATUS(end.status), e.exitCode) << e.name;
    }
    EXPECT_EQ(end.notes, e.notes) << e.name;
    // The parent holds the slave open as well, so the settings the child left can still be read
    // after its end.
    struct termios now;
    ::tcgetattr(t.slave, &now);
    EXPECT_TRUE(SameTermios(now, t.original)) << e.name;
    EXPECT_TRUE(t.WaitFor(TerminalLeaveModes(TKeyProtocol::ModifyOtherKeys, 2))) << e.name;
  }
}

}  // namespace
}  // namespace quill
