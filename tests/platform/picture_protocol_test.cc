// Which picture protocol a terminal gets: from the environment and the DA1 reply.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/terminal_display.h"

namespace quill {
namespace {

// A row expecting None can still carry a sixel or kitty sign: TMUX being set, or TERM being
// screen-256color, outweighs the 4 in its reply.
TEST(PictureProtocol, FromEnvironmentAndDeviceAttributes) {
  struct Case {
    const char* term;
    const char* kitty;  // KITTY_WINDOW_ID
    const char* tmux;
    // The reply's numbers in order: the first is the class, the rest are features. So 4 means
    // sixel in {63, 1, 4, 22} but not in {4}.
    std::vector<int> da1;
    TPictureProtocol expected;
  } cases[] = {
      {"xterm-256color", nullptr, nullptr, {62, 22}, TPictureProtocol::None},
      {"xterm-256color", nullptr, nullptr, {63, 1, 4, 22}, TPictureProtocol::Sixel},
      {"xterm-kitty", nullptr, nullptr, {62}, TPictureProtocol::Kitty},
      {"xterm-256color", "3", nullptr, {}, TPictureProtocol::Kitty},
      {"xterm-kitty", "3", "/tmp/tmux-0/default,1,0", {63, 4}, TPictureProtocol::None},
      {"screen-256color", nullptr, nullptr, {63, 4}, TPictureProtocol::None},
      {"xterm", nullptr, nullptr, {4}, TPictureProtocol::None},  // 4 as the class, not a feature
  };
  const char* saved[3] = {getenv("TERM"), getenv("KITTY_WINDOW_ID"), getenv("TMUX")};
  std::string keep[3];
  // A later setenv may invalidate what getenv returned, so the text is copied now. After the loop
  // the old pointers serve just to tell an unset variable from an empty one.
  for (int i = 0; i < 3; ++i) keep[i] = saved[i] ? saved[i] : "";
  for (const Case& c : cases) {
    setenv("TERM", c.term, 1);
    c.kitty ? setenv("KITTY_WINDOW_ID", c.kitty, 1) : unsetenv("KITTY_WINDOW_ID");
    c.tmux ? setenv("TMUX", c.tmux, 1) : unsetenv("TMUX");
    unsetenv("TERM_PROGRAM");
    EXPECT_EQ(DetectPictureProtocol(c.da1), c.expected) << c.term;
  }
  const char* names[3] = {"TERM", "KITTY_WINDOW_ID", "TMUX"};
  for (int i = 0; i < 3; ++i) saved[i] ? setenv(names[i], keep[i].c_str(), 1) : unsetenv(names[i]);
}

}  // namespace
}  // namespace quill
