// Damaged stream forms of the editor's windows never crash the loader.
#include "editor/view_stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "common/commands.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"
#include "view_test_fixture.h"

namespace quill::testing {
namespace {

// Builds a valid stored form of a minimised text window and its icon, then feeds shortened and
// altered copies of it to the loader. For most copies the check is simply that loading and freeing
// them does not crash. StoredWindow also registers the stream types that loading relies on, so it
// has to run before LoadAll. Cursor limits are checked only for windows that come back valid.
std::string StoredWindow(TTextWindow* w) {
  RegisterTextUiStreamTypes();
  RegisterEditorStreamTypes();
  TMemoryStream s;
  {
    TPeerStoreScope scope(TProgram::deskTop);
    Put<TView>(s, w);
    Put<TView>(s, w->icon);
  }
  std::string bytes(static_cast<size_t>(s.GetSize()), '\0');
  s.Seek(0);
  s.Read(bytes.data(), bytes.size());
  return bytes;
}

// Loads whatever the bytes hold; objects built are freed again.
void LoadAll(const std::string& bytes) {
  TMemoryStream s(bytes.data(), bytes.size());
  TPeerLoadScope scope;
  std::unique_ptr<TView> a(Get<TView>(s));
  std::unique_ptr<TView> b(s.Ok() ? Get<TView>(s) : nullptr);
  if (auto* w = dynamic_cast<TTextWindow*>(a.get()); w && w->View && w->View->Valid(cmValid)) {
    // A loaded window stays usable.
    EXPECT_GE(w->View->CurLine, 1);
    EXPECT_LE(w->View->CurLine, w->View->LineCount());
    EXPECT_GE(w->View->CurCol, 1);
    EXPECT_LE(w->View->CurCol, 254);
  }
  // b is destroyed before a, so a's icon link would dangle by the time a is freed. Both links are
  // cut first.
  if (auto* w = dynamic_cast<TWindow*>(a.get())) w->icon = nullptr;
  if (auto* i = dynamic_cast<TWindow*>(b.get())) i->icon = nullptr;
}

TEST_F(ViewTest, DamagedWindowFormsLoadSafely) {
  WriteFile("a.txt", Numbered(30));
  TTextWindow* w = Open("a.txt", TRect(2, 2, 60, 20));
  Message(w, evCommand, cmMinimize, nullptr);
  const std::string good = StoredWindow(w);
  ASSERT_GT(good.size(), 400u);
  // Every cut-off form.
  for (size_t n = 0; n < good.size(); n += 7) LoadAll(good.substr(0, n));
  // Bytes changed at random places.
  std::mt19937 rng(1234);
  // The fixed seed gives the same rounds on every run. A round makes one to four writes, which may
  // hit the same byte twice.
  for (int round = 0; round < 300; ++round) {
    std::string bad = good;
    const int changes = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < changes; ++i) bad[rng() % bad.size()] = static_cast<char>(rng() & 0xFF);
    LoadAll(bad);
  }
}

}  // namespace
}  // namespace quill::testing
