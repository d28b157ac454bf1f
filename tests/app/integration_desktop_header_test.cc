// The running program writes its desktop with its own header and reads back only desktops
// that carry it.
#include <gtest/gtest.h>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app_test_util.h"
#include "platform/headless_display.h"
#include "textui/desktop.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill {
namespace {

// The literal is split because "c" is a hexadecimal digit: written in one piece, the escape would
// run on past \x84 into the following letters.
const std::string kHeader =
    "Quillora Editor 2.4 Oberfl\x84"
    "chendatei";

class DeskTopHeaderIntegration : public ::testing::Test {
 protected:
  void TearDown() override {
    ConfigFiles() = TConfigFiles();
    // The header is global too, and the next test must not inherit it.
    SetDeskTopStreamHeader("");
  }
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

TEST_F(DeskTopHeaderIntegration, DesktopStreamCarriesTheProgramsHeader) {
  TEditorApp app(display, {});
  TMemoryStream out;
  Put<TView>(out, TProgram::deskTop);
  ASSERT_TRUE(out.Ok()) << static_cast<int>(out.Status());
  const std::vector<uint8_t>& bytes = out.Data();
  const std::string image(bytes.begin(), bytes.end());
  ASSERT_EQ(kHeader.size(), 36u);
  // The header is stored with its length in front: \x24 is 36, the size checked above.
  EXPECT_NE(image.find(std::string(1, '\x24') + kHeader), std::string::npos);

  TMemoryStream in(bytes.data(), bytes.size());
  // Get hands over a raw pointer, and the unique_ptr frees the view that was read.
  std::unique_ptr<TView> back(Get<TView>(in));
  auto* desk = dynamic_cast<TDeskTop*>(back.get());
  ASSERT_NE(desk, nullptr) << static_cast<int>(in.Status());
  EXPECT_EQ(desk->SubViews().size(), TProgram::deskTop->SubViews().size())
      << "clipboard window too";

  // One changed character (another version) is refused.
  std::string other = image;
  // Turns 2.4 into 3.4. The length byte stays right, so only a comparison of the characters can
  // refuse the stream.
  other[other.find("2.4")] = '3';
  TMemoryStream wrong(other.data(), other.size());
  EXPECT_EQ(Get<TView>(wrong), nullptr);
}

}  // namespace
}  // namespace quill
