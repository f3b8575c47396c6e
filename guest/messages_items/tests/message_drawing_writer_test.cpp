// The data message drawing reads, as the tests' cartridges hold it: descriptions that do
// not fit are refused with their reason, and nothing is written. (The road's cartridge
// holds it in full; the road's message tests draw its speech from it.)

#include "guest/testing/message_drawing_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "data/messages_items.h"

namespace game::testing {
namespace message_drawing_writer_test {
namespace {

using guest::testing::CartridgeWriter;
using guest::testing::MessageBoxArt;
// Room for the message drawing's data.
constexpr size_t kImageSize = 0x2000000;

TEST(MessageDrawingWriter, ArtThatDoesNotFitIsRefusedWithItsReason) {
  const struct {
    const char* name;
    std::function<void(MessageBoxArt&)> change;
    const char* reason;
  } cases[] = {
      {"a short left cap", [](MessageBoxArt& a) { a.bubble_left_cap.pop_back(); }, "left cap holds"},
      {"a long tail", [](MessageBoxArt& a) { a.bubble_tail.push_back(0); }, "tail holds"},
      {"seventeen palettes", [](MessageBoxArt& a) { a.box_palettes.resize(17 * 16); }, "box palettes"},
      {"a render state without its end", [](MessageBoxArt& a) { a.render_state.pop_back(); }, "end of a list"},
      {"a set-up list past its room",
       [](MessageBoxArt& a) { a.number_setup.insert(a.number_setup.begin(), 11, gbi::pipe_sync()); }, "room for"},
      {"a scale table past its room", [](MessageBoxArt& a) { a.popup_open_scales.resize(9); }, "opening scales"},
      {"spacing past the bubble's art", [](MessageBoxArt& a) { a.style_spacing.resize(23); }, "style spacing"},
  };
  for (const auto& c : cases) {
    MessageBoxArt art;
    art.render_state = art.number_setup = art.rewind_arrow_setup = guest::testing::message_text_render_state();
    c.change(art);
    CartridgeWriter writer(kImageSize);
    const guest::testing::Bytes before = writer.image();
    try {
      guest::testing::put_message_drawing_data(writer, art);
      ADD_FAILURE() << c.name << " was not refused";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.name << ": " << error.what();
    }
    EXPECT_EQ(writer.image(), before) << c.name << ": nothing is written";
  }
}

}  // namespace
}  // namespace message_drawing_writer_test
}  // namespace game::testing
