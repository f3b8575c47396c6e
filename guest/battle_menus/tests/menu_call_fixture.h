#pragma once

// The fixture of the battle menu tests: the script fixture's guest memory with the battle
// code and the battle menus' section loaded, an empty battle record and menu data, and
// recording stand-ins at the HUD, window, message, sound and popup services the menus
// call, each put back when the test ends. The ring's point is a host model of the heading
// step (x grows with the sine, y shrinks with the cosine).

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "battle_core/battle_menu_states.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/hud_elements.h"
#include "recomp/overlays.h"
#include "script_interpreter_testing/script_test.h"

namespace game::menu_testing {

using guest::addr_t;

struct Call {
  addr_t address;
  std::array<uint32_t, 10> word;
  int32_t arg(int i) const { return static_cast<int32_t>(word[static_cast<size_t>(i)]); }
  float farg(int i) const { return std::bit_cast<float>(word[static_cast<size_t>(i)]); }
};

inline std::vector<Call>& calls() {
  static std::vector<Call> all;
  return all;
}

inline std::vector<Call> calls_to(addr_t address) {
  std::vector<Call> out;
  for (const Call& c : calls())
    if (c.address == address)
      out.push_back(c);
  return out;
}

// The calls to `address` whose first argument is `id`.
inline std::vector<Call> calls_on(addr_t address, int32_t id) {
  std::vector<Call> out;
  for (const Call& c : calls_to(address))
    if (c.arg(0) == id)
      out.push_back(c);
  return out;
}

inline void record_call(guest::Rdram rdram, recomp_context* ctx, addr_t address) {
  Call call{address, {}};
  for (int i = 0; i < 10; ++i)
    call.word[static_cast<size_t>(i)] = guest::abi::read_word(rdram, ctx, i);
  calls().push_back(call);
}

template <addr_t Address>
void recorder(uint8_t* rdram, recomp_context* ctx) {
  record_call(rdram, ctx, Address);
  ctx->r2 = 0;
}

struct Answers {
  int32_t next_hud = 0x801;
  int32_t popup_shown = 0;
  int32_t message_width = 101;
  int32_t message_lines = 2;
};
inline Answers& answers() {
  static Answers a;
  return a;
}

// The HUD table the stand-in's elements live in: each a record with a transform, so
// that the setters without a guest address of their own act on it.
inline constexpr addr_t kHudTable = 0x80190000, kHudRecords = 0x80191000, kHudTransforms = 0x801A0000;
inline constexpr uint32_t kHudRecordStride = 0x60, kHudTransformStride = 0x100;

inline HudElementTransform transform_of_hud(guest::Rdram rdram, int32_t id) {
  return HudElementTransform(rdram, kHudTransforms + static_cast<uint32_t>(id & 0xFF) * kHudTransformStride);
}

inline void alloc_hud(uint8_t* rdram, recomp_context* ctx) {
  record_call(rdram, ctx, call::hud_element_alloc.address);
  const int32_t id = answers().next_hud++;
  const uint32_t index = static_cast<uint32_t>(id & 0xFF);
  const HudElement element(rdram, kHudRecords + index * kHudRecordStride);
  for (uint32_t i = 0; i < kHudRecordStride; i += 4)
    guest::store<uint32_t>(rdram, element.address() + i, 0);
  element.flags() = HudElement::kHasTransform | 1u;
  element.transform() = transform_of_hud(rdram, id).address();
  for (uint32_t i = 0; i < kHudTransformStride; i += 4)
    guest::store<uint32_t>(rdram, element.transform() + i, 0);
  guest::store<uint32_t>(rdram, kHudTable + 4 * static_cast<uint32_t>(id & ~0x800), element.address());
  ctx->r2 = id;
}
inline void popup_shown(uint8_t* rdram, recomp_context* ctx) {
  record_call(rdram, ctx, call::btl_message_popup_is_shown.address);
  ctx->r2 = answers().popup_shown;
}

inline void measure_message(uint8_t* rdram, recomp_context* ctx) {
  record_call(rdram, ctx, call::msg_measure_width.address);
  ctx->r2 = answers().message_width;
}
inline void count_lines(uint8_t* rdram, recomp_context* ctx) {
  record_call(rdram, ctx, call::msg_count_lines.address);
  ctx->r2 = answers().message_lines;
}

// The heading step: (x, y) += distance * (sin h, -cos h).
inline void heading_step(uint8_t* rdram, recomp_context* ctx) {
  const addr_t x = static_cast<addr_t>(ctx->r4), y = static_cast<addr_t>(ctx->r5);
  const float distance = std::bit_cast<float>(static_cast<uint32_t>(ctx->r6));
  const float heading = std::bit_cast<float>(static_cast<uint32_t>(ctx->r7));
  const double radians = heading * 3.141592653589793 / 180.0;
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) + static_cast<float>(distance * std::sin(radians)));
  guest::store<float>(rdram, y, guest::load<float>(rdram, y) - static_cast<float>(distance * std::cos(radians)));
}
struct RingPoint {
  float x, y;
};
inline RingPoint ring_point(float angle) {
  const double radians = angle * 3.141592653589793 / 180.0;
  return {static_cast<float>(87.0f * std::sin(radians)), -static_cast<float>(87.0f * std::cos(radians))};
}

class BattleMenuTest : public testing::ScriptTest {
 protected:
  static constexpr addr_t kMenuData = 0x802ACC00, kMenuDataEnd = 0x802AD700;

  void SetUp() override {
    ScriptTest::SetUp();
    load_section(kBattleSection);
    load_section(kBattleMenuSection);
    reset_menu_data();
    stand_in(call::hud_element_alloc.address, alloc_hud);
    stand_in(call::btl_message_popup_is_shown.address, popup_shown);
    stand_in(call::move_point_by_heading.address, heading_step);
    stand_in(call::msg_measure_width.address, measure_message);
    stand_in(call::msg_count_lines.address, count_lines);
    record<call::msg_draw_number_text.address>();
    record<call::hud_element_destroy.address>();
    record<call::hud_element_set_byte_44.address>();
    record<call::hud_element_add_flags.address>();
    record<call::hud_element_remove_flags.address>();
    record<call::hud_element_set_zoom.address>();
    record<call::hud_element_set_screen_pos.address>();
    record<call::hud_element_set_opacity.address>();
    record<call::hud_element_tint.address>();
    record<call::hud_element_add_transform.address>();
    record<call::hud_element_pivot_at.address>();
    record<call::hud_element_turn.address>();
    record<call::hud_element_stretch.address>();
    record<call::hud_element_change_script.address>();
    record<call::hud_element_draw.address>();
    record<call::hud_element_draw_keep_scissor.address>();
    record<call::hud_element_draw_3d.address>();
    record<call::hud_element_draw_3d_batched.address>();
    record<call::sound_start.address>();
    record<call::btl_open_message_popup.address>();
    record<call::btl_draw_screen_rect.address>();
    record<call::msg_draw_immediate.address>();
    record<call::window_setup.address>();
    record<call::window_queue_update_fn.address>();
    record<call::status_bar_blink_a_start.address>();
    record<call::status_bar_blink_a_stop.address>();
    record<call::status_bar_blink_gauge_start_count.address>();
    record<call::status_bar_blink_b_stop.address>();
  }

  void TearDown() override {
    for (const auto& restore : restores_)
      restore();
    restores_.clear();
    ScriptTest::TearDown();
  }

  void stand_in(addr_t address, recomp_func_t* replacement) {
    recomp_func_t* const original = recomp::overlays::find_function(address);
    recomp::overlays::replace_function(address, replacement);
    if (original != nullptr)
      restores_.push_back([address, original] { recomp::overlays::replace_function(address, original); });
  }
  template <addr_t Address>
  void record() {
    stand_in(Address, recorder<Address>);
  }

  // A fresh battle record, menu data and HUD table, and no calls recorded (also between
  // the cases of one test).
  void reset_menu_data() {
    clear(battle_record.address, BattleRecord::kSize);
    clear(kMenuData, kMenuDataEnd - kMenuData);
    calls().clear();
    answers() = Answers{};
    clear(kHudTable, 0x1000);
    data::hud_element_table(rdram) = kHudTable;
  }

  void clear(addr_t at, uint32_t size) {
    for (uint32_t i = 0; i < size; i += 4)
      guest::store<uint32_t>(rdram, at + i, 0);
  }

  BattleRecord battle() { return battle_record(rdram); }

  // One frame's buttons in the battle record's copies.
  void press(uint32_t pressed, uint32_t repeated = 0) {
    battle().buttons_pressed() = pressed;
    battle().buttons_repeated() = repeated;
  }

  // The sounds started since the calls were last cleared.
  std::vector<int32_t> sounds() {
    std::vector<int32_t> out;
    for (const Call& c : calls_to(call::sound_start.address))
      out.push_back(c.arg(0));
    return out;
  }

 private:
  std::vector<std::function<void()>> restores_;
};

}  // namespace game::menu_testing
