// Rooms x560, arn_05, arn_07, x566 and x568 with their sections resident: the owner's
// effect and shadow, the button wait, the reduced float, the falls counted to more than
// 50, the room's own asset names and the sound at NPC 6, against recording stand-ins.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "effect_overlays/tilted_figure.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_data/room_loading.h"
#include "game_data/shadows.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "native_through_lookup.h"
#include "room_unique_2/x560_x568.h"

namespace game {
namespace x560_x568_test {
namespace {

using guest::addr_t;

// Calls room script functions on emulated memory, after the fixture has routed the game functions
// they call to the small host functions below. Several of those append a line to world.calls, so a
// test can check the order and arguments of calls as well as the records left in memory. Values
// pass through the script's local words and owned block, the effect data, and the player, NPC and
// shadow records. A test must make the room's section resident before calling into it, then pass
// initial as true for the first frame and false for later ones. Status 0 means call again, 2 means
// finished.
constexpr addr_t kScript = 0x80320000, kCarrier = 0x80321000, kEffect = 0x80322000, kEffectData = 0x80322100,
                 kShadow = 0x80323000, kNpc = 0x80324000, kEnemy = 0x80325000, kStatus = 0x80326000;

// Shared by the free functions, which can't reach fixture members. It outlives a single test, so
// SetUp replaces it whole.
struct World {
  std::vector<std::string> calls;
  bool owner = true;
  // Distance fallen per frame, positive downwards; integrate negates it, so 1.0 lowers the player
  // by 1.
  float fall = 0.0f;
};
World world;
std::string text(const char* format, auto... values) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}
// A record at address 0 stands for no owner. The requested id is ignored.
NpcRecord owner(guest::Rdram rdram, int32_t) { return NpcRecord(rdram, world.owner ? kNpc : 0); }
addr_t alloc(guest::Rdram, uint32_t size) {
  world.calls.push_back(text("alloc %u", size));
  return kCarrier;
}
// The object must point at its data before it is returned, because the variant and position
// checked later are written through that pointer.
addr_t spawn(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t arg) {
  world.calls.push_back(text("fx %d %.1f %.1f %.1f %.1f %d", kind, x, y, z, scale, arg));
  EffectObject(rdram, kEffect).data() = kEffectData;
  return kEffect;
}
int32_t shadow(guest::Rdram, int32_t kind, float x, float y, float z) {
  world.calls.push_back(text("shadow %d %.1f %.1f %.1f", kind, x, y, z));
  return 5;
}
Shadow lookup(guest::Rdram rdram, int32_t) { return Shadow(rdram, kShadow); }
// fmod keeps the sign of its first argument, so a negative remainder is lifted by a full turn:
// 363.6 gives 3.6 and -10 gives 350.
float wrap(guest::Rdram, float d) {
  const float r = std::fmod(d, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}
// Local word n is encoded as n - 30000000, so -30000000 reads word 0. The word holds the float's
// bit pattern, not a converted integer. Other kinds of script value aren't handled.
float resolve_float(guest::Rdram, ScriptInstance script, int32_t word) {
  return std::bit_cast<float>(script.localWords(word + 30000000).get());
}
float store_float(guest::Rdram, ScriptInstance script, int32_t word, float value) {
  script.localWords(word + 30000000) = std::bit_cast<int32_t>(value);
  return value;
}
void set_anim(guest::Rdram, uint32_t anim) { world.calls.push_back(text("anim %X", anim)); }
float integrate(guest::Rdram) { return -world.fall; }
// Meets no floor and only returns the new height; storing it in the player record is left to the
// caller.
float vertical_move(guest::Rdram rdram, float dy, addr_t) { return player_record(rdram).pos_y() + dy; }
int32_t format(guest::Rdram, addr_t buffer, addr_t format_string, guest::VarArgs) {
  world.calls.push_back(text("format %X %X", buffer, format_string));
  return 0;
}
// Any id gets the same record, so only the logged id shows which one was asked for.
EnemyRecord enemy(guest::Rdram rdram, int32_t id) {
  world.calls.push_back(text("enemy %d", id));
  return EnemyRecord(rdram, kEnemy);
}
NpcRecord npc_by_id(guest::Rdram rdram, int32_t id) {
  world.calls.push_back(text("npc %d", id));
  return NpcRecord(rdram, kNpc);
}
int32_t loop_at(guest::Rdram, uint32_t id, uint32_t flags, float x, float y, float z) {
  world.calls.push_back(text("loop %X %u %.1f %.1f %.1f", id, flags, x, y, z));
  return 1;
}

class SmallRooms : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    world = World{};
    game_status.pointer(rdram) = kStatus;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&owner>);
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(effects::spawn_effect_7b.address, &guest::entry<&spawn>);
    replace_function(call::create_shadow_type.address, &guest::entry<&shadow>);
    replace_function(call::shadow_lookup.address, &guest::entry<&lookup>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::evt_resolve_float.address, &guest::entry<&resolve_float>);
    replace_function(call::evt_store_float.address, &guest::entry<&store_float>);
    replace_function(call::player_set_anim.address, &guest::entry<&set_anim>);
    replace_function(call::player_integrate_vertical.address, &guest::entry<&integrate>);
    replace_function(call::player_test_vertical_move.address, &guest::entry<&vertical_move>);
    replace_function(call::format_to_buffer.address, &guest::entry<&format>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&enemy>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&npc_by_id>);
    replace_function(call::sound_loop_set_position.address, &guest::entry<&loop_at>);
  }
  // ASSERT_TRUE returns from the enclosing function on failure, which requires a void return type
  // here.
  void bring_in(guest::SectionNumber section) {
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section.value));
  }
  int32_t run_native(addr_t address, bool initial = true) {
    return testing::call_room_native(rdram, address, script, initial);
  }
  const ScriptInstance script{rdram, kScript};
};

TEST_F(SmallRooms, TheOwnersEffectAndShadowFollowIt) {
  bring_in(kX560Section);
  const NpcRecord npc(rdram, kNpc);
  npc.pos().set(10.0f, 20.0f, 30.0f);
  EXPECT_EQ(run_native(call::x560_AttachEffectToOwner.address), 2);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"alloc 32", "fx 1 10.0 20.0 30.0 1.0 0",
                                                   "shadow 0 10.0 20.0 30.0"}));
  EXPECT_EQ(script.ownedBlock().get(), kCarrier);
  const X560Carrier carrier(rdram, kCarrier);
  const Effect7bPart fx(rdram, kEffectData);
  EXPECT_EQ(fx.variant().get(), 2);
  EXPECT_EQ(carrier.shadow().get(), 5);
  EXPECT_EQ(carrier.effect().get(), kEffect);
  // One follow call adds 6.6, so starting at 357 passes 360 and exercises the wrap.
  carrier.angle() = 357.0f;
  EXPECT_EQ(run_native(call::x560_FollowOwnerWithEffect.address, false), 0);
  // With the NPC at (10, 20, 30) the effect lands at (8, 32, 0): 2 less in x, 12 more in y and 30
  // less in z.
  EXPECT_EQ(fx.x().get(), 8.0f);
  EXPECT_EQ(fx.y().get(), 32.0f);
  EXPECT_EQ(fx.z().get(), 0.0f);
  EXPECT_NEAR(carrier.angle().get(), 3.6f, 1e-4);  // 363.6 wrapped
  EXPECT_EQ(fx.heading().get(), carrier.angle().get());
  const Shadow s(rdram, kShadow);
  EXPECT_EQ(s.pos().y().get(), -8.0f);  // 28 below the NPC
  EXPECT_EQ(s.pos().x().get(), 8.0f);
  // No owner: nothing made, nothing moved.
  world = World{};
  world.owner = false;
  // Drops the carrier left by the first half, so the follow call below meets neither an owner nor
  // a block.
  script.ownedBlock() = 0;
  EXPECT_EQ(run_native(call::x560_AttachEffectToOwner.address), 2);
  EXPECT_TRUE(world.calls.empty());
  EXPECT_EQ(run_native(call::x560_FollowOwnerWithEffect.address, false), 0);
}

TEST_F(SmallRooms, TheButtonWaitAndTheReducedFloat) {
  bring_in(kArn05Section);
  // Only bit 0x4 ends the wait: 0x8004 passes with another button down as well, while 0x2 and
  // 0x8000 keep waiting.
  for (const auto& [pressed, status] : {std::pair{0x4u, 2}, std::pair{0x8004u, 2}, std::pair{0x2u, 0},
                                        std::pair{0x8000u, 0}}) {
    game_status(rdram).buttons_pressed(0) = pressed;
    EXPECT_EQ(run_native(call::arn_05_WaitButtonPressed.address), status) << pressed;
  }
  bring_in(kArn07Section);
  data::arn_07_reduction(rdram) = 2.5;
  // The reduction applies when the value is at least 2.5, so 2.5 itself reaches 0. At 2.4 it would
  // go negative, and the value stays as it was.
  for (const auto& [before, after] : {std::pair{10.0f, 7.5f}, std::pair{2.5f, 0.0f}, std::pair{2.4f, 2.4f}}) {
    script.localWords(0) = std::bit_cast<int32_t>(before);
    EXPECT_EQ(run_native(call::arn_07_ReduceLocal0.address), 2);
    EXPECT_EQ(std::bit_cast<float>(script.localWords(0).get()), after) << before;
  }
}

TEST_F(SmallRooms, TheFallsAddTruncatedDistancesToMoreThanFifty) {
  bring_in(kX566Section);
  const PlayerRecord player = player_record(rdram);
  player.pos_y() = 100.0f;
  world.fall = 1.0f;
  int calls = 0;
  int32_t status = 0;
  // The cap of 200 ends the loop even if the fall never reports that it has finished.
  for (; status == 0 && calls < 200; ++calls)
    status = run_native(call::x566_PlayerFallWithAnim.address, calls == 0);
  // After 50 calls the total is exactly 50, which isn't yet more than 50; the 51st ends the fall,
  // leaving y at 100 - 51 = 49. The animation is set on the first call alone.
  EXPECT_EQ(calls, 51);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"anim 10007"}));
  EXPECT_EQ(player.pos_y().get(), 49.0f);
  world.fall = 0.9f;  // 0.9 truncates away every frame
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(run_native(call::x566_PlayerFallWithAnim.address, i == 0), 0);
  // Removes the animation logged by the loop above, so the final empty check covers
  // PlayerFallWhenLow alone.
  world.calls.clear();
  world.fall = 30.0f;
  player.pos_y() = -9.9f;
  EXPECT_EQ(run_native(call::x566_PlayerFallWhenLow.address, true), 0);
  EXPECT_EQ(player.pos_y().get(), -9.9f);  // above -10: nothing
  // The limit is inclusive: -10 starts the fall where -9.9 didn't. The total was reset by the
  // initial call above, so these two frames add up to 30 and then 60, and y ends at -10 - 60 =
  // -70.
  player.pos_y() = -10.0f;
  EXPECT_EQ(run_native(call::x566_PlayerFallWhenLow.address, false), 0);  // 30
  EXPECT_EQ(run_native(call::x566_PlayerFallWhenLow.address, false), 2);  // 60
  EXPECT_EQ(player.pos_y().get(), -70.0f);
  EXPECT_TRUE(world.calls.empty());  // no animation
}

TEST_F(SmallRooms, X568NamesItsAssetsAndPlacesItsLoopAtNpc6) {
  bring_in(kX568Section);
  EXPECT_EQ(guest::call_pointer<int32_t()>(rdram, call::x568_init_room_asset_names.address), 0);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"format 800D9230 802437A0", "format 800D91E0 802437B0",
                                                   "format 800B0CF0 802437BC"}));
  world.calls.clear();
  // An NPC id different from 6 proves that the sound's position is found through the enemy
  // record's npc_id, not by looking up NPC 6 directly.
  EnemyRecord(rdram, kEnemy).npc_id() = 14;
  NpcRecord(rdram, kNpc).pos().set(1.0f, 2.0f, 3.0f);
  EXPECT_EQ(run_native(call::x568_PlaceLoopSoundAtNpc6.address), 2);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"enemy 6", "npc 14", "loop 32E 0 1.0 2.0 3.0"}));
}

}  // namespace
}  // namespace x560_x568_test
}  // namespace game
