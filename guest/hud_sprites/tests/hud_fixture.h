#pragma once

// A HUD of the tests' own: the game status, the heaps, the world element table emptied,
// a display list and its pool, size presets, and helpers that write script words and read
// back the display-list words appended since a mark.

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "data/game_data.h"
#include "data/hud_sprites.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/hud_elements.h"
#include "recomp/overlays.h"

namespace game::hud_testing {

using Words = std::vector<std::pair<uint32_t, uint32_t>>;

inline constexpr guest::addr_t kWorldTable = 0x80156F60;
inline constexpr guest::addr_t kList = 0x80400000, kPool = 0x80420000;
inline constexpr guest::addr_t kScripts = 0x80300000;

inline void append(Words& to, const Words& more) { to.insert(to.end(), more.begin(), more.end()); }

class HudTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    load_section(guest::kSection2);
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    battle_heap_init(rdram);
    data::hud_element_table(rdram) = kWorldTable;
    for (guest::addr_t i = 0; i < kHudElementSlots; ++i) {
      guest::store<uint32_t>(rdram, kHudWorldMode.table + 4 * i, 0);
      guest::store<uint32_t>(rdram, kHudBattleMode.table + 4 * i, 0);
    }
    data::hud_element_count(rdram) = 0;
    data::hud_frame_counter(rdram) = 0;
    data::hud_graphics_buffer(rdram) = 0;
    data::hud_graphics_buffer_size(rdram) = kHudGraphicsDefaultSize;
    for (guest::addr_t a = kScripts; a < kScripts + 0x1000; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    // The default script ends at once.
    guest::store<uint32_t>(rdram, data::kHudDefaultScript, kHudOpEnd);
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    data::matrix_slot_count(rdram) = 0;
    for (const auto& [n, w, h] : {std::tuple{0, 8, 8},
                                  {1, 16, 16},
                                  {2, 24, 24},
                                  {3, 32, 32},
                                  {4, 64, 32},
                                  {5, 128, 64},
                                  {6, 48, 16},
                                  {7, 24, 12}}) {
      const HudSizePreset p = hud_size_presets(rdram, n);
      p.width() = static_cast<int16_t>(w);
      p.height() = static_cast<int16_t>(h);
      p.bytes() = static_cast<int16_t>(w * h / 2);
    }
  }

  // Writes a script's words at `at`; returns `at`.
  guest::addr_t script(guest::addr_t at, std::initializer_list<uint32_t> words) {
    guest::addr_t p = at;
    for (const uint32_t w : words) {
      guest::store<uint32_t>(rdram, p, w);
      p += 4;
    }
    return at;
  }
  HudElement element(int32_t id) { return hud_element_of(rdram, id); }

  // The commands appended since the list's start (or `from`).
  Words list_words(guest::addr_t from = kList) {
    Words out;
    for (guest::addr_t a = from; a < data::display_list_head(rdram); a += 8)
      out.emplace_back(guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4));
    return out;
  }
  void reset_list() { data::display_list_head(rdram) = kList; }

  GameStatusRecord status{nullptr, 0};
};

// Prints a word pair as hexadecimal in failure messages.
inline std::string hex(const std::pair<uint32_t, uint32_t>& w) {
  char text[32];
  std::snprintf(text, sizeof text, "%08X %08X", w.first, w.second);
  return text;
}

inline void expect_words(const Words& actual, const Words& expected) {
  for (size_t i = 0; i < expected.size() && i < actual.size(); ++i)
    EXPECT_EQ(hex(actual[i]), hex(expected[i])) << "command " << i;
  EXPECT_EQ(actual.size(), expected.size());
}

}  // namespace game::hud_testing
