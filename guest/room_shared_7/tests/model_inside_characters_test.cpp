// The model-centre test against the characters' cylinders: every copy registered at its
// address in its section with the size of its code and called through the lookup with its
// section resident, over a model list, an active NPC list and a player of the test's own,
// with the game's model and NPC lookups; the answers worked out by hand from the rule (dy =
// y + height - 1.5 - cy strictly between 0 and the height, the ground distance strictly
// below half the diameter).

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "data/entities_models.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_7/model_inside_characters.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace model_inside_characters_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kModelList = 0x80381000, kModel = 0x80382000,
                 kIdMap = 0x80383000, kNpcList = 0x80384000, kNpcs = 0x80385000;
constexpr addr_t kNpcStride = 0x400;
constexpr uint16_t kModelId = 300;  // searched over the list
constexpr int kModelSlot = 4;
constexpr float kFar = 5000.0f;

// One character: its place and cylinder.
struct Body {
  float x, y, z;
  int16_t height, diameter;
};
constexpr Body kAway{kFar, kFar, kFar, 30, 20};

class CheckModelInsideCharactersTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);  // the model lookups
  }
  void lay_out_model(float x, float y, float z) {
    data::current_model_list(rdram) = kModelList;
    data::current_model_id_map(rdram) = kIdMap;
    for (addr_t i = 0; i < 256; ++i) {
      guest::store<uint32_t>(rdram, kModelList + 4 * i, 0);
      ModelIdMapEntry(rdram, kIdMap + 4 * i).model_index() = 0xFF;
    }
    guest::store<uint32_t>(rdram, kModelList + 4 * kModelSlot, kModel);
    const Model model(rdram, kModel);
    model.id() = kModelId;
    model.center().set(x, y, z);
  }
  void place_player(const Body& b) {
    const PlayerRecord player = player_record(rdram);
    player.pos_x() = b.x;
    player.pos_y() = b.y;
    player.pos_z() = b.z;
    player.collision_height() = b.height;
    player.collision_width() = b.diameter;
  }
  // NPCs in slots 0, 1, ... of the active list with their ids.
  void place_npcs(const std::vector<std::pair<int8_t, Body>>& npcs) {
    data::active_npc_list(rdram) = kNpcList;
    for (addr_t slot = 0; slot < 64; ++slot)
      guest::store<uint32_t>(rdram, kNpcList + 4 * slot, 0);
    for (size_t i = 0; i < npcs.size(); ++i) {
      const NpcRecord npc(rdram, kNpcs + kNpcStride * static_cast<addr_t>(i));
      guest::store<uint32_t>(rdram, kNpcList + 4 * static_cast<addr_t>(i), npc.address());
      npc.flags() = kNpcInUse;
      npc.npc_id() = npcs[i].first;
      npc.pos().set(npcs[i].second.x, npcs[i].second.y, npcs[i].second.z);
      npc.collision_height() = npcs[i].second.height;
      npc.collision_diameter() = npcs[i].second.diameter;
    }
  }
  int32_t call(const Row& row, const std::map<size_t, addr_t>& sections, int32_t model_word) {
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    guest::store<int32_t>(rdram, kArgs, model_word);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, true);
  }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(CheckModelInsideCharactersTest, EachCopyAnswersWhetherACylinderHoldsTheCentre) {
  EXPECT_CHILD_OK([&] {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Body partner_away{-kFar, kFar, kFar, 10, 10};
    struct Case {
      const char* name;
      Body player;
      std::vector<std::pair<int8_t, Body>> npcs;  // the partner's NPC is id -4
      float cx, cy, cz;
      int32_t want;
    };
    const Case cases[] = {
        // dy = 30 - 1.5 - 10 = 18.5, distance 9 below 10.
        {"the player", {0, 0, 0, 30, 20}, {{-4, partner_away}}, 9, 10, 0, 1},
        {"at half the diameter", {0, 0, 0, 30, 20}, {{-4, partner_away}}, 10, 10, 0, 0},
        {"just inside half the diameter", {0, 0, 0, 30, 20}, {{-4, partner_away}}, 9.999f, 10, 0, 1},
        // dy = 0 (the top less 1.5) and dy = the height (the foot less 1.5): outside.
        {"at the lowered top", {0, 0, 0, 30, 20}, {{-4, partner_away}}, 0, 28.5f, 0, 0},
        {"at the lowered foot", {0, 0, 0, 30, 20}, {{-4, partner_away}}, 0, -1.5f, 0, 0},
        {"just above the lowered foot", {0, 0, 0, 30, 20}, {{-4, partner_away}}, 0, -1.25f, 0, 1},
        {"no height", {0, 0, 0, 0, 20}, {{-4, partner_away}}, 0, -1.0f, 0, 0},
        {"a negative height", {0, 0, 0, -10, 20}, {{-4, partner_away}}, 0, -5.0f, 0, 0},
        {"a place that is not a number", {nan, 0, 0, 30, 20}, {{-4, partner_away}}, 0, 10, 0, 0},
        // dy = 10 - 1.5 - 5 = 3.5, distance 2 below 5.
        {"the partner alone", kAway, {{-4, {100, 0, 100, 10, 10}}}, 102, 5, 100, 1},
        {"no partner's NPC", kAway, {{7, kAway}}, 0, 0, 0, 0},
        {"an NPC of id 0", kAway, {{-4, partner_away}, {0, {-50, 10, 20, 20, 40}}}, -40, 20, 30, 1},
        {"an NPC of id 63", kAway, {{63, {-50, 10, 20, 20, 40}}}, -40, 20, 30, 1},
        {"an NPC of id 64", kAway, {{64, {-50, 10, 20, 20, 40}}}, -40, 20, 30, 0},
        {"an NPC of id -3", kAway, {{-3, {-50, 10, 20, 20, 40}}}, -40, 20, 30, 0},
        // Of two NPCs of one id only the first in slot order is tested.
        {"the second of one id", kAway, {{5, kAway}, {5, {-50, 10, 20, 20, 40}}}, -40, 20, 30, 0},
        {"the first of one id", kAway, {{5, {-50, 10, 20, 20, 40}}, {5, kAway}}, -40, 20, 30, 1},
        {"nothing near", kAway, {{-4, partner_away}, {3, kAway}}, 0, 0, 0, 0},
    };
    test_data::install_game_status(rdram);
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kCheckModelInsideCharactersCopies));
    for (const Row& row : kCheckModelInsideCharactersCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&CheckModelInsideCharacters>(row, sections,
                                                                                 kCheckModelInsideCharactersSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        lay_out_model(c.cx, c.cy, c.cz);
        place_player(c.player);
        place_npcs(c.npcs);
        script.localWords(1) = 77;
        script.localWords(2) = 1 - c.want;  // the answer replaces what the word held
        script.localWords(3) = 77;
        EXPECT_EQ(call(row, sections, kModelId), kScriptDoneGoOn) << where;
        EXPECT_EQ(script.localWords(2), c.want) << where;
        EXPECT_EQ(script.localWords(1), 77) << where;
        EXPECT_EQ(script.localWords(3), 77) << where;
      }
    }
  });
}

// An id that leads to an empty slot of the model list: no model, nothing holds it.
TEST_F(CheckModelInsideCharactersTest, AModelIdOfNoModelIsHeldByNothing) {
  EXPECT_CHILD_OK([&] {
    test_data::install_game_status(rdram);
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kCheckModelInsideCharactersCopies));
    const Row& row = kCheckModelInsideCharactersCopies[0];
    lay_out_model(0, 10, 0);
    place_player({0, 0, 0, 30, 20});
    place_npcs({});
    script.localWords(2) = 1;
    EXPECT_EQ(call(row, sections, 301), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(2), 0);
  });
}

}  // namespace
}  // namespace model_inside_characters_test
}  // namespace game
