#pragma once

// The message box tests: a display list at a fixed place, the frame's matrix pool, the
// draw state, and stand-ins that record the argument words of the box drawers.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/boot_core.h"
#include "data/game_data.h"
#include "data/messages_items.h"
#include "game_data/display_list.h"
#include "message_fixture.h"
#include "messages_items/message_draw.h"
#include "recomp/overlays.h"

namespace game::testing {

using Words = std::vector<std::pair<uint32_t, uint32_t>>;

// A call seen by a stand-in: its name and its arguments as words (floats by their bits).
struct RecordedCall {
  std::string name;
  std::vector<uint32_t> words;
  bool operator==(const RecordedCall&) const = default;
};
inline uint32_t word(uint32_t v) { return v; }
inline uint32_t word(int32_t v) { return static_cast<uint32_t>(v); }
inline uint32_t word(float v) { return std::bit_cast<uint32_t>(v); }
inline std::vector<RecordedCall>& recorded_calls() {
  static std::vector<RecordedCall> calls;
  return calls;
}
template <class... A>
void record(const char* name, A... args) {
  recorded_calls().push_back({name, {word(args)...}});
}

class MessageBoxTest : public MessageTest {
 protected:
  static constexpr guest::addr_t kList = 0x80400000;
  // The first matrix slot of pool 0, as a display list names it.
  static constexpr uint32_t kFirstSlot = data::kDisplayListPools + 0x11630 - 0x80000000;

  void SetUp() override {
    MessageTest::SetUp();
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = display_list_pool_address(0);
    data::display_list_pool_index(rdram) = 0;
    data::matrix_slot_count(rdram) = 0;
    data::message_last_draw_end(rdram) = 0;
    message_draw_state.pointer(rdram) = data::kMessageDrawStateRecord;
    recorded_calls().clear();
  }
  Words list() const {
    Words words;
    for (guest::addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      words.emplace_back(guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4));
    return words;
  }
  void clear_list() { data::display_list_head(rdram) = kList; }
  MessageDrawState draw_state() const { return MessageDrawState(rdram, data::kMessageDrawStateRecord); }
};

}  // namespace game::testing
