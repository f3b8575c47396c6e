// Effect 0x82 chosen by the field room: every copy registered at its address in its
// battle area, its section brought in before it is called through the lookup, its own
// list of eleven names laid in its section, the current room named by the game status
// and the area table, the comparisons counted on their way to the game's string
// compare, and the spawn's arguments seen where the calling convention puts them.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "battle_shared_2/field_room_effect.h"
#include "calls/system_library.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/room_loading.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "system_library/string_lz.h"

namespace game {
namespace field_room_effect_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kStatus = 0x80381000, kRooms = 0x80382000, kRoomName = 0x80383000,
                 kListNames = 0x80384000;
constexpr int32_t kArea = 3, kRoom = 2;

int comparisons = 0;
void compare_stand_in(uint8_t* rdram, recomp_context* ctx) {
  ++comparisons;
  ctx->r2 = compare_strings(rdram, static_cast<addr_t>(ctx->r4), static_cast<addr_t>(ctx->r5));
}
using Spawn = std::array<uint32_t, 6>;  // kind, x, y, z bits, the fifth word, the lifetime
std::vector<Spawn> spawns;
void spawn_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const auto sp = static_cast<addr_t>(ctx->r29);
  spawns.push_back({static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6),
                    static_cast<uint32_t>(ctx->r7), guest::load<uint32_t>(rdram, sp + 0x10),
                    guest::load<uint32_t>(rdram, sp + 0x14)});
}

class FieldRoomEffect : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::compare_strings.address, compare_stand_in);
    recomp::overlays::replace_function(effects::spawn_effect_82.address, spawn_stand_in);
  }
};

TEST_F(FieldRoomEffect, EachCopySpawnsKindOneOnlyForARoomInItsOwnList) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* room;
      uint32_t kind;
      int comparisons;
    };
    // The list: "kpa_00" to "kpa_10".
    const Case cases[] = {{"kpa_00", 1, 1},
                          {"kpa_05", 1, 6},
                          {"kpa_10", 1, 11},
                          // Exact, byte by byte: no prefix, no other case.
                          {"kpa_1", 0, 11},
                          {"KPA_00", 0, 11},
                          {"kpa_000", 0, 11},
                          {"mac_00", 0, 11}};
    game_status.pointer(rdram) = kStatus;
    game_status(rdram).area() = kArea;
    game_status(rdram).room() = kRoom;
    area_table(rdram).at(kArea).rooms_ptr() = kRooms;
    area_table(rdram).at(kArea).room(kRoom).name() = kRoomName;
    const ScriptInstance script(rdram, kScript);
    const auto sections = guest::testing::bind_copy_sections<FieldRoomEffectCopy>(kSpawnEffectForFieldRoomCopies);
    for (const auto& row : kSpawnEffectForFieldRoomCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpawnEffectForFieldRoom>(row, sections));
      for (const Case& c : cases) {
        const std::string where =
            std::string(c.room) + " section " + std::to_string(row.section) + " at " + std::to_string(row.address);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        for (int i = 0; i < kFieldRoomEffectNames; ++i) {
          const addr_t name = kListNames + 0x10 * static_cast<addr_t>(i);
          guest::write_string(rdram, name, "kpa_" + std::string(i < 10 ? "0" : "") + std::to_string(i));
          guest::store<addr_t>(rdram, row.values.room_names + 4 * static_cast<addr_t>(i), name);
        }
        guest::write_string(rdram, kRoomName, c.room);
        comparisons = 0;
        spawns.clear();
        // Every call spawns again.
        for (const bool initial : {true, false})
          EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial),
                    kScriptDoneGoOn)
              << where;
        EXPECT_EQ(comparisons, 2 * c.comparisons) << where;
        const Spawn want{c.kind, 0, 0, 0, 0, 0};
        EXPECT_EQ(spawns, (std::vector<Spawn>{want, want})) << where;
      }
    }
  });
}

}  // namespace
}  // namespace field_room_effect_test
}  // namespace game
