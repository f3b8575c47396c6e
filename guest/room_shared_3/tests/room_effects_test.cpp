// The rooms' effect and screen functions: every copy registered at its address, run by a
// script through the call command with its section resident, the effects and overlay
// calls recorded and compared with values worked out by hand.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "game_data/effect_spawn.h"
#include "game_data/entities.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "recomp/guest_function.h"
#include "room_shared_3/room_effects.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace room_effects_test {
namespace {

using guest::addr_t;
using namespace game::testing;

constexpr addr_t kPartner = 0x80500400;
constexpr addr_t kEntity = 0x80500800;
constexpr addr_t kInstance = 0x80500C00;
constexpr int32_t kEntityIndex = 0x1003;
constexpr int32_t kGoneOn = 77;  // local 5 once the command behind the call ran

struct Recorded {
  int32_t kind;
  float x, y, z, scale;
  int32_t life;
  bool operator==(const Recorded&) const = default;
};
std::vector<Recorded>& recorded() {
  static std::vector<Recorded> list;
  return list;
}
std::vector<int32_t>& looked_up() {
  static std::vector<int32_t> list;
  return list;
}
// Stands in for both the energy orb wave and the shimmer, so a record doesn't tell which of the
// two was called; the kind, scale and life have to show it.
addr_t effect_stand_in(guest::Rdram, int32_t kind, float x, float y, float z, float scale, int32_t life) {
  recorded().push_back({kind, x, y, z, scale, life});
  return kInstance;
}
void sparkles_stand_in(guest::Rdram, int32_t kind, float x, float y, float z, float size) {
  recorded().push_back({kind, x, y, z, size, -3});
}
// Only id -4 finds the partner. For another id the record sits at address 0, so a body asking for
// the wrong one would not read the position set by the test.
NpcRecord find_npc_stand_in(guest::Rdram rdram, int32_t id) { return NpcRecord(rdram, id == -4 ? kPartner : 0); }
// Gives the same entity whatever the index, so a wrong index shows only in looked_up(), which the
// checks compare separately.
Entity entity_stand_in(guest::Rdram rdram, int32_t index) {
  looked_up().push_back(index);
  return Entity(rdram, kEntity);
}
// The colour parts go into x, y and z as floats; small integers such as 208 convert exactly, so
// the equality test still holds.
void rgb_stand_in(guest::Rdram, int32_t which, int32_t r, int32_t g, int32_t b) {
  recorded().push_back({which, static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 0, -1});
}
void front_stand_in(guest::Rdram, int32_t type, float amount) { recorded().push_back({type, amount, 0, 0, 0, -2}); }

class RoomEffects : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    using recomp::overlays::replace_function;
    replace_function(effects::spawn_energy_orb_wave.address, guest::entry<&effect_stand_in>);
    replace_function(effects::spawn_radial_shimmer.address, guest::entry<&effect_stand_in>);
    replace_function(effects::spawn_sparkles.address, guest::entry<&sparkles_stand_in>);
    replace_function(call::find_npc_by_id_or_null.address, guest::entry<&find_npc_stand_in>);
    replace_function(call::entity_lookup.address, guest::entry<&entity_stand_in>);
    replace_function(call::screen_overlay_set_rgb.address, guest::entry<&rgb_stand_in>);
    replace_function(call::screen_overlay_set_front.address, guest::entry<&front_stand_in>);
  }
  // Every copy of a family, each run once by a script calling it with `args`.
  template <auto Body, size_t N, class Check, class... Words>
  void each_copy(const guest::CopyRow<guest::NoCopyValues> (&rows)[N], uint32_t size, Check check, Words... args) {
    const auto span = std::span<const guest::CopyRow<guest::NoCopyValues>>(rows);
    const auto sections = guest::testing::bind_copy_sections(span);
    for (const auto& row : span) {
      // A mismatch is reported without stopping the loop, so the remaining copies are still run.
      EXPECT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections, size));
      // The script calls row.address, which lies in this section, so the section has to be
      // resident before the first frame.
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      // Written again for each copy, as every round ends in reset_game_state(). The coordinates
      // all differ, so swapped axes or a mix-up of partner and entity would show in the record.
      NpcRecord(rdram, kPartner).pos().x() = 10.0f;
      NpcRecord(rdram, kPartner).pos().y() = -2.0f;
      NpcRecord(rdram, kPartner).pos().z() = 30.0f;
      Entity(rdram, kEntity).pos().x() = -40.0f;
      Entity(rdram, kEntity).pos().y() = 5.0f;
      Entity(rdram, kEntity).pos().z() = 60.0f;
      recorded().clear();
      looked_up().clear();
      // The ASSIGN marks progress: local 5 becomes 77 only once the call command has let the
      // script go on. The long pause keeps the script from reaching its end while the checks still
      // read its locals; the longest check runs 11 frames.
      const ScriptInstance script = start(bytecode()
                                              .op(op::CALL_NATIVE, ADDR(row.address), args...)
                                              .op(op::ASSIGN, LW(5), kGoneOn)
                                              .op(op::PAUSE_FRAMES, 100)
                                              .end());
      script.localWords(5) = 0;
      check(script, row.section);
      reset_game_state();
    }
  }
};

TEST_F(RoomEffects, SpawnsStartTheirEffectAboveThePartnerOrTheEntityAndGoOn) {
  EXPECT_CHILD_OK([&] {
    each_copy<&SpawnShimmerAtPartner>(kSpawnShimmerAtPartnerCopies, kSpawnShimmerAtPartnerSize,
                                      [&](ScriptInstance script, size_t section) {
                                        frames(1);
                                        EXPECT_EQ(script.localWords(5), kGoneOn) << section;
                                        // The height is the partner's y plus 12.5: -2 + 12.5 =
                                        // 10.5, while x and z pass through unchanged. One frame is
                                        // enough to reach the ASSIGN, so the spawn doesn't hold
                                        // the script up.
                                        EXPECT_EQ(recorded(), (std::vector<Recorded>{{9, 10, 10.5f, 30, 1.0f, 30}}));
                                      });
    each_copy<&SpawnShimmerAtEntity>(
        kSpawnShimmerAtEntityCopies, kSpawnShimmerAtEntitySize,
        [&](ScriptInstance script, size_t section) {
          frames(1);
          EXPECT_EQ(script.localWords(5), kGoneOn) << section;
          EXPECT_EQ(looked_up(), std::vector<int32_t>{kEntityIndex});
          // The same 12.5 above the entity: 5 + 12.5 = 17.5.
          EXPECT_EQ(recorded(), (std::vector<Recorded>{{4, -40, 17.5f, 60, 1.0f, 75}}));
        },
        kEntityIndex);
    each_copy<&SpawnEnergyOrbWaveAtEntity>(
        kSpawnEnergyOrbWaveAtEntityCopies, kSpawnEnergyOrbWaveAtEntitySize,
        [&](ScriptInstance script, size_t section) {
          frames(1);
          EXPECT_EQ(script.localWords(5), kGoneOn) << section;
          EXPECT_EQ(looked_up(), std::vector<int32_t>{kEntityIndex});
          EXPECT_EQ(recorded(), (std::vector<Recorded>{{0, -40, 17.5f, 60, 0.7f, 0}}));
          // LW(3) is passed as the place for the result, not as a value. The cast is needed
          // because locals are signed and 0x80500C00 has its top bit set.
          EXPECT_EQ(static_cast<uint32_t>(script.localWords(3)), kInstance) << section;  // the handle to end it
        },
        kEntityIndex, LW(3));
  });
}

TEST_F(RoomEffects, EveryRoomsTwoSparkleBurstsDifferOnlyInTheirType) {
  EXPECT_CHILD_OK([&] {
    // These rows carry a SparkleCopy value each, while each_copy takes only tables without values,
    // so the loop is written out here.
    const auto span = std::span<const guest::CopyRow<SparkleCopy>>(kSpawnSparklesAtPartnerCopies);
    const auto sections = guest::testing::bind_copy_sections(span);
    // Collects the recorded types by section, in table order, for the check after the loop.
    std::map<size_t, std::vector<int32_t>> types;
    for (const auto& row : span) {
      EXPECT_TRUE(
          guest::testing::expect_copy_entry<&SpawnSparklesAtPartner>(row, sections, kSpawnSparklesAtPartnerSize));
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      NpcRecord(rdram, kPartner).pos().x() = 10.0f;
      NpcRecord(rdram, kPartner).pos().y() = -2.0f;
      NpcRecord(rdram, kPartner).pos().z() = 30.0f;
      recorded().clear();
      const ScriptInstance script = start(bytecode()
                                              .op(op::CALL_NATIVE, ADDR(row.address))
                                              .op(op::ASSIGN, LW(5), kGoneOn)
                                              .op(op::PAUSE_FRAMES, 100)
                                              .end());
      script.localWords(5) = 0;
      frames(1);
      EXPECT_EQ(script.localWords(5), kGoneOn) << row.section;
      // 30 above the partner, spread 30; the type from the copy's own row.
      ASSERT_EQ(recorded().size(), 1u);
      EXPECT_EQ(recorded()[0], (Recorded{row.values.sparkle_type, 10, 28, 30, 30, -3})) << row.section;
      types[row.section].push_back(recorded()[0].kind);
      reset_game_state();
    }
    // Each section must have exactly two copies, type 2 before type 4 in the table; a missing,
    // extra or reordered row fails here.
    for (const auto& [section, kinds] : types)
      EXPECT_EQ(kinds, (std::vector<int32_t>{2, 4})) << section;
  });
}

TEST_F(RoomEffects, FlashRisesHoldsAndFallsThenEndsTheStep) {
  EXPECT_CHILD_OK([&] {
    each_copy<&FlashScreenOverlay>(
        kFlashScreenOverlayCopies, kFlashScreenOverlaySize,
        [&](ScriptInstance script, size_t section) {
          // Rise 100, fall 100: 100, 200, 255 (cut); the call that finds 255 turns to
          // holding (still 255), two holding calls, then 155, 55, 0, and the call that
          // finds 0 shows 0 and ends the command (result 1: the next command waits a frame).
          script.localWords(0) = 1;
          // Both locals start at 1 so that the 100s found later must come from the command, which
          // keeps the rise and fall there while it runs.
          script.localWords(1) = 1;
          frames(9);
          EXPECT_EQ(script.localWords(0), 100);
          EXPECT_EQ(script.localWords(1), 100);
          // Nine frames have shown 100, 200, 255 four times, 155, 55 and 0, yet the command is
          // still running: reaching 0 doesn't end it.
          EXPECT_EQ(script.localWords(5), 0);
          frames(1);
          EXPECT_EQ(script.localWords(5), 0) << section;
          // Frame 10 showed the second 0 and ended the command; the ASSIGN runs only now, in frame
          // 11.
          frames(1);
          EXPECT_EQ(script.localWords(5), kGoneOn) << section;
          // The colour is expected once, ahead of the first amount, although the command is called
          // again in each of ten frames.
          std::vector<Recorded> want{{0, 208, 208, 208, 0, -1}};
          for (float amount : {100.0f, 200.0f, 255.0f, 255.0f, 255.0f, 255.0f, 155.0f, 55.0f, 0.0f, 0.0f})
            want.push_back({1, amount, 0, 0, 0, -2});
          EXPECT_EQ(recorded(), want) << section;
        },
        100, 100);
  });
}

TEST_F(RoomEffects, FlashCutsAtFullAndNeverFallsBelowZero) {
  EXPECT_CHILD_OK([&] {
    // The limits are tried on the first copy alone; the test above runs the full flash on every
    // copy.
    const auto& row = kFlashScreenOverlayCopies[0];
    const auto sections = guest::testing::bind_copy_sections(
        std::span<const guest::CopyRow<guest::NoCopyValues>>(kFlashScreenOverlayCopies));
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    recorded().clear();
    // Rise 300 reaches 255 at once; fall 200: 55, then 0 (not -145), then the end.
    const ScriptInstance script = start(bytecode()
                                            .op(op::CALL_NATIVE, ADDR(row.address), 300, 200)
                                            .op(op::ASSIGN, LW(5), kGoneOn)
                                            .op(op::PAUSE_FRAMES, 100)
                                            .end());
    // Seven frames show an amount, the last of them ending the command, and the eighth runs the
    // ASSIGN.
    frames(8);
    std::vector<Recorded> want{{0, 208, 208, 208, 0, -1}};
    // The first 255 is the cut rise (0 + 300), the second the call that turns to holding, then
    // come two holding calls. The fall gives 255 - 200 = 55, then 0 in place of 55 - 200, and the
    // final 0 is the call that ends the command.
    for (float amount : {255.0f, 255.0f, 255.0f, 255.0f, 55.0f, 0.0f, 0.0f})
      want.push_back({1, amount, 0, 0, 0, -2});
    EXPECT_EQ(recorded(), want);
    EXPECT_EQ(script.localWords(5), kGoneOn);
  });
}

}  // namespace
}  // namespace room_effects_test
}  // namespace game
