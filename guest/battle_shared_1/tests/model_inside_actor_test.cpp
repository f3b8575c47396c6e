// The model-inside-actor test: every copy registered at its address in its battle area's
// section with the size of its code, its section brought in just before it is called
// through the lookup, the model found by stand-ins for the id's lookups, and the bodies
// laid out in the battle record's slots.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "battle_shared_1/model_inside_actor.h"
#include "calls/entities_models.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/models.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"

namespace game {
namespace model_inside_actor_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kModel = 0x80384000, kPlayer = 0x80381000,
                 kPartner = 0x80381800, kEnemy = 0x80382000, kPart1 = 0x80383000, kPart2 = 0x80383400;

std::vector<int32_t> calls;  // the id given to the index lookup, then the index to the model lookup
addr_t model_found = kModel;
void index_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back(static_cast<int32_t>(ctx->r4));
  // Adding 100 makes the index differ from the id, so the log shows which of the two reached the
  // model lookup: id 42 must be followed by 142.
  ctx->r2 = static_cast<int32_t>(ctx->r4) + 100;
}
void model_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back(static_cast<int32_t>(ctx->r4));
  // Reads the variable at call time, so setting model_found to 0 makes the next lookup return a
  // null model.
  ctx->r2 = static_cast<int32_t>(model_found);
}

struct Body {
  float x, y, z;
  uint8_t width, height;
};
void place(guest::Rdram rdram, addr_t at, const Body& b) {
  const BattleActor a(rdram, at);
  a.position().x() = b.x, a.position().y() = b.y, a.position().z() = b.z;
  a.size_x() = b.width, a.size_y() = b.height;
}
// Parts form a linked list through next, and a next of 0 ends it. A part has a world position and
// a size of its own, so it can hold the centre while its enemy stands far away.
void place_part(guest::Rdram rdram, addr_t at, const Body& b, uint32_t flags, addr_t next) {
  const ActorPartRecord p(rdram, at);
  p.world_position().x() = b.x, p.world_position().y() = b.y, p.world_position().z() = b.z;
  p.size_x() = b.width, p.size_y() = b.height;
  p.flags() = flags;
  p.next() = next;
}

class ModelInsideActor : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::model_index_for_id.address, index_stand_in);
    recomp::overlays::replace_function(call::model_lookup.address, model_stand_in);
  }
  int32_t run(const Row& row, const std::map<size_t, addr_t>& sections, int32_t id) {
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    guest::store<int32_t>(rdram, kArgs, id);
    script.argPointer() = kArgs;
    // The result is 0 or 1, so 7 is put in first: a copy that stored nothing would leave it there
    // and fail the check.
    script.localWords(2) = 7;
    calls.clear();
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, false);
  }
  void centre(float x, float y, float z) {
    const Model m(rdram, kModel);
    m.center().x() = x, m.center().y() = y, m.center().z() = z;
  }

  const ScriptInstance script{rdram, kScript};
};

// A body at (0, 10, 0), 20 wide and 30 tall holds centres with y strictly between 8.5
// and 38.5 and strictly nearer than 10 on the ground plane.
TEST_F(ModelInsideActor, EachCopyFindsTheFirstBodyThatHoldsTheCentre) {
  EXPECT_CHILD_OK([&] {
    // The height range is 30 long but starts 1.5 below the body's y of 10. A centre at y = 9 is
    // therefore still inside, as the enemy case expects.
    const Body body{0.0f, 10.0f, 0.0f, 20, 30};
    // Has the same size and height as the other body but stands 500 away on x, so it fails on
    // ground distance alone.
    const Body away{500.0f, 10.0f, 0.0f, 20, 30};
    struct Case {
      const char* name;
      std::array<float, 3> centre;
      Body player, partner, enemy, part1;
      // Bit 0 takes an enemy or a part out of the test. When it is set on the enemy, the enemy's
      // parts are passed over too, even one that holds the centre.
      uint32_t enemy_flags, part1_flags;
      int32_t want;
    };
    constexpr uint32_t kOwn = ActorPartRecord::kPlacedOnItsOwn;
    // Ground distance is taken over x and z together. (6, 8) is exactly 10 away, half the width of
    // 20, and is outside; (6, 7.9) gives 36 + 62.41 = 98.41, under 100, and is inside. A width or
    // height of 0 holds nothing.
    const Case cases[] = {
        {"player", {0, 20, 0}, body, away, away, away, 0, kOwn, 1},
        {"partner", {3, 20, 4}, away, body, away, away, 0, kOwn, 1},
        {"enemy", {0, 9, 0}, away, away, body, away, 0, kOwn, 1},
        {"at the foot", {0, 8.5f, 0}, body, away, away, away, 0, kOwn, 0},
        {"at the top", {0, 38.5f, 0}, body, away, away, away, 0, kOwn, 0},
        {"half the width away", {6, 20, 8}, body, away, away, away, 0, kOwn, 0},
        {"just inside the width", {6, 20, 7.9f}, body, away, away, away, 0, kOwn, 1},
        {"no width", {0, 20, 0}, {0, 10, 0, 0, 30}, away, away, away, 0, kOwn, 0},
        {"no height", {0, 10, 0}, {0, 10, 0, 20, 0}, away, away, away, 0, kOwn, 0},
        {"an enemy's own part", {0, 20, 0}, away, away, away, body, 0, kOwn, 1},
        {"a part not on its own", {0, 20, 0}, away, away, away, body, 0, 0, 0},
        {"a part left out", {0, 20, 0}, away, away, away, body, 0, kOwn | 1, 0},
        {"an enemy left out", {0, 20, 0}, away, away, body, body, 1, kOwn, 0},
        {"nothing near", {0, 20, 0}, away, away, away, away, 0, kOwn, 0},
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kIsModelInsideAnyActorCopies);
    for (const Row& row : kIsModelInsideAnyActorCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&IsModelInsideAnyActor>(row, sections, kIsModelInsideAnyActorSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        const BattleRecord battle = battle_record(rdram);
        battle.player_actor() = kPlayer;
        battle.partner_actor() = kPartner;
        // The enemy goes in slot 5 rather than the first slot, so a copy has to search past the
        // earlier slots to find it.
        battle.enemy_actors(5) = kEnemy;
        place(rdram, kPlayer, c.player);
        place(rdram, kPartner, c.partner);
        place(rdram, kEnemy, c.enemy);
        BattleActor(rdram, kEnemy).flags() = c.enemy_flags;
        BattleActor(rdram, kEnemy).first_part_ptr() = kPart1;
        // The first part in the list is far away in each case and the part under test is second,
        // so a copy finds it only by following next.
        place_part(rdram, kPart1, away, kOwn, kPart2);
        place_part(rdram, kPart2, c.part1, c.part1_flags, 0);
        centre(c.centre[0], c.centre[1], c.centre[2]);
        EXPECT_EQ(run(row, sections, 42), kScriptDoneGoOn) << where;
        // Comparing the whole log checks the order of the two lookups and that each was made once.
        EXPECT_EQ(calls, (std::vector<int32_t>{42, 142})) << where;
        EXPECT_EQ(script.localWords(2), c.want) << where;
      }
      // No actors at all, and no model in the slot.
      const BattleRecord battle = battle_record(rdram);
      battle.player_actor() = 0;
      battle.partner_actor() = 0;
      battle.enemy_actors(5) = 0;
      EXPECT_EQ(run(row, sections, 1), kScriptDoneGoOn);
      EXPECT_EQ(script.localWords(2), 0);
      // The player is put back with the centre inside its body, so the 0 expected below can come
      // only from the missing model and not from a lack of actors.
      battle.player_actor() = kPlayer;
      place(rdram, kPlayer, body);
      centre(0, 20, 0);
      model_found = 0;
      EXPECT_EQ(run(row, sections, 1), kScriptDoneGoOn);
      EXPECT_EQ(script.localWords(2), 0);
      // This variable outlives the pass through the loop, so the next row's cases would find no
      // model if it stayed 0.
      model_found = kModel;
    }
  });
}

}  // namespace
}  // namespace model_inside_actor_test
}  // namespace game
