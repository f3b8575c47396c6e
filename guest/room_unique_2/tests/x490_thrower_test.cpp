// Room x490's thrower and projectile through the lookup with the room resident: the
// NPCs and enemies found by id, the random draw, the sounds and the hit effects are
// stand-ins; the room's own copy of the pool lookup and the movement are the game's.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "boot_core_testing/game_data.h"
#include "calls/room_unique_2.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_states/enemy_ai.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "room_unique_2/x490_thrower.h"

namespace game {
namespace x490_thrower_test {
namespace {

using guest::addr_t;

// Steps the room's thrower and projectile scripts one call at a time, with NPC, enemy and script
// records laid out at fixed guest addresses. The two scripts meet in the projectile's enemy
// variables: variable 0 goes from 0 (idle) to 1 (reserved) to 2 (triggered), then to 3 in flight,
// 100 when done and back to 0, while variables 1 and 2 carry the thrower's id and the x limit.
// Some tests let the thrower write these, others write them by hand to reach one step directly.
// SetUp must run first, because the scripts read the settings, animation table and height limits
// it stores.
constexpr addr_t kNpcs = 0x80300000, kEnemies = 0x80340000, kScripts = 0x80350000, kAnims = 0x80360000;
constexpr addr_t kSettings = 0x80360100, kArgs = 0x80360200;
constexpr int32_t kThrower = 3;

// Records are found by plain multiplication, so ids must stay small: id 59 lands at kNpcs +
// 0xEC00, well below kEnemies.
addr_t npc_at(int32_t id) { return kNpcs + 0x400u * static_cast<uint32_t>(id); }
addr_t enemy_at(int32_t id) { return kEnemies + 0x100u * static_cast<uint32_t>(id); }

std::vector<std::string> events;
int32_t next_random = 0;

NpcRecord find_npc(guest::Rdram rdram, int32_t id) { return NpcRecord(rdram, npc_at(id)); }
EnemyRecord find_enemy(guest::Rdram rdram, int32_t id) { return EnemyRecord(rdram, enemy_at(id)); }
// Logs the bound it was asked for and returns next_random untouched, so a test picks the draw and
// can also see when, and how often, one was made.
int32_t random_stand_in(guest::Rdram, int32_t n) {
  events.push_back("random " + std::to_string(n));
  return next_random;
}
void sound(guest::Rdram, NpcRecord npc, int32_t id, uint32_t flags) {
  char text[64];
  std::snprintf(text, sizeof text, "sound %d %08X %X", npc.npc_id().get(), static_cast<uint32_t>(id), flags);
  events.push_back(text);
}
void shadow_on(guest::Rdram, NpcRecord npc) { events.push_back("shadow on " + std::to_string(npc.npc_id())); }
void shadow_off(guest::Rdram, NpcRecord npc) { events.push_back("shadow off " + std::to_string(npc.npc_id())); }
// %g drops trailing zeros, so 36.0f is logged as 36 and a scale of 0.05f as 0.05; the expected
// strings rely on that form.
void effect_24(guest::Rdram, int32_t a, float x, float y, float z, float scale, int32_t time) {
  char text[96];
  std::snprintf(text, sizeof text, "fx24 %d %g %g %g %g %d", a, x, y, z, scale, time);
  events.push_back(text);
}
void effect_27(guest::Rdram, int32_t a, float x, float y, float z, float scale, int32_t time) {
  char text[96];
  std::snprintf(text, sizeof text, "fx27 %d %g %g %g %g %d", a, x, y, z, scale, time);
  events.push_back(text);
}

class X490Thrower : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kX490Section.value));
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_enemy>);
    replace_function(call::random_number.address, &guest::entry<&random_stand_in>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound>);
    replace_function(call::npc_enable_shadow.address, &guest::entry<&shadow_on>);
    replace_function(call::npc_disable_shadow.address, &guest::entry<&shadow_off>);
    replace_function(effects::spawn_effect_24.address, &guest::entry<&effect_24>);
    replace_function(effects::spawn_effect_27.address, &guest::entry<&effect_27>);
    test_data::install_trigonometry_tables(rdram);
    events.clear();
    next_random = 0;
    // The two limits differ on purpose for the tests: 150.5 is outside the thrower's band but
    // would be inside the projectile's, so reading the wrong one shows up.
    data::x490_projectile_height_limit(rdram) = 200.0;
    data::x490_thrower_height_limit(rdram) = 150.0;
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_y() = 0.0f;
    // The settings are reached in two steps: each script's argument pointer is kArgs, and the
    // first word there holds the address of the settings with the speed of 10.
    guest::store<uint32_t>(rdram, kArgs, kSettings);
    NpcAiSettings(rdram, kSettings).pursue_speed() = 10.0f;
    // Entry i holds 0x100 + i, so an animation seen in a test names its table index: 0x108 is
    // entry 8 and 0x107 is entry 7.
    for (int32_t i = 0; i < 16; ++i)
      guest::store<int32_t>(rdram, kAnims + 4u * static_cast<uint32_t>(i), 0x100 + i);
    for (int32_t id : {kThrower, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59}) {
      enemy(id).npc_id() = static_cast<int16_t>(id);
      enemy(id).animations() = kAnims;
      npc(id).npc_id() = static_cast<int8_t>(id);
      // The owner field holds the guest address of the enemy record, not the NPC id, so it has to
      // match what enemy_at gives for the same id.
      script(id).ownerActorId() = static_cast<int32_t>(enemy_at(id));
      script(id).argPointer() = kArgs;
    }
    for (int32_t id = 50; id <= 59; ++id)
      enemy(id).vars(0) = 7;  // busy unless a test frees it
  }
  NpcRecord npc(int32_t id) const { return NpcRecord(rdram, npc_at(id)); }
  EnemyRecord enemy(int32_t id) const { return EnemyRecord(rdram, enemy_at(id)); }
  ScriptInstance script(int32_t id) const {
    // Maps the thrower to slot 0 and projectiles 50 to 59 to slots 1 to 10. Another id below 49
    // would give a negative slot and an address before kScripts.
    return ScriptInstance(rdram, kScripts + 0x200u * static_cast<uint32_t>(id == kThrower ? 0 : id - 49));
  }
  // One call stands for one frame. Pass true for the first call, which sets the script up; later
  // calls carry on from the state kept in the records.
  int32_t thrower(bool initial = false) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, call::x490_ThrowerAI_Main.address,
                                                              script(kThrower), initial);
  }
  int32_t projectile(int32_t id, bool initial = false) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, call::x490_ProjectileAI_Main.address, script(id),
                                                              initial);
  }
};

// The whole exchange: a 30-frame first wait (counted from the first call), the
// reservation of the first idle projectile on call 31, the trigger at the end of the
// 10-frame wind-up on call 41, the 5-frame recovery counted from the trigger frame and a
// new wait of 40 + (r mod 60) frames.
TEST_F(X490Thrower, TheThrowerReservesWindsUpTriggersAndWaitsAgain) {
  // Variable 1 of the thrower is the x limit it hands on; it turns up in variable 2 of the
  // reserved projectile below.
  enemy(kThrower).vars(1) = 500;
  // Two projectiles are free, so the test can tell that the search takes the lower id, 52, and
  // leaves 55 idle.
  enemy(52).vars(0) = 0;
  enemy(55).vars(0) = 0;
  npc(kThrower).pos().y() = 20.0f;
  EXPECT_EQ(thrower(true), 0);
  // The set-up call stores 30 and already counts one frame, hence 29.
  EXPECT_EQ(npc(kThrower).state_timer(), 29);
  EXPECT_EQ(npc(kThrower).animation(), 0x100u);
  EXPECT_EQ(enemy(kThrower).flags() & 0x200000u, 0x200000u);
  // These 29 calls bring the timer from 29 to 0. State 10 is entered on call 30, but the search
  // for a projectile only happens on the next call, so 52 is still idle here.
  for (int call = 2; call <= 30; ++call)
    thrower();
  EXPECT_EQ(ai_state(script(kThrower)), 10);
  EXPECT_EQ(enemy(52).vars(0), 0);
  thrower();  // call 31
  // The thrower keeps the id it reserved in its own variable 0, which is how the later trigger
  // finds the same projectile.
  EXPECT_EQ(enemy(kThrower).vars(0), 52);
  EXPECT_EQ(enemy(52).vars(0), 1);
  EXPECT_EQ(enemy(52).vars(1), kThrower);
  EXPECT_EQ(enemy(52).vars(2), 500);
  EXPECT_EQ(enemy(55).vars(0), 0);
  EXPECT_EQ(npc(kThrower).animation(), 0x108u);
  // Through the wind-up the projectile must stay at 1; a 2 written early would fire it before the
  // throw.
  for (int call = 32; call <= 40; ++call)
    thrower();
  EXPECT_EQ(enemy(52).vars(0), 1);
  thrower();  // call 41
  EXPECT_EQ(enemy(52).vars(0), 2);
  EXPECT_EQ(npc(kThrower).animation(), 0x100u);
  EXPECT_EQ(npc(kThrower).state_timer(), 4);  // 5, and the recovery's first count at once
  EXPECT_EQ(ai_state(script(kThrower)), 12);
  // Set this late because the draw is made only when the recovery ends. The first wait takes no
  // draw, which the single random entry in the log confirms.
  next_random = 125;  // 125 mod 60 = 5: a wait of 45
  for (int call = 42; call <= 45; ++call)
    thrower();
  EXPECT_EQ(ai_state(script(kThrower)), 0);
  // The new wait is stored without being counted in the same call, unlike the first wait and the
  // recovery, so the full 45 is seen.
  EXPECT_EQ(npc(kThrower).state_timer(), 45);
  const std::vector<std::string> want = {"shadow off 3", "sound 3 00000328 200000", "random 1000"};
  EXPECT_EQ(events, want);
}

TEST_F(X490Thrower, WithNoIdleProjectileTheThrowerKeepsMinusOneAndWaitsAgain) {
  thrower(true);
  // Jumps straight to the search state to skip the 30-frame wait. SetUp left every projectile at
  // 7, so the search finds none that is idle.
  ai_state(script(kThrower)) = 10;
  next_random = 999;  // 999 mod 60 = 39: the longest wait, 40 + 39 = 79 frames
  thrower();
  EXPECT_EQ(enemy(kThrower).vars(0), -1);
  EXPECT_EQ(ai_state(script(kThrower)), 0);
  EXPECT_EQ(npc(kThrower).state_timer(), 79);
}

TEST_F(X490Thrower, OutsideItsHeightBandOrSuspendedTheThrowerStandsStill) {
  struct Case {
    const char* name;
    float height;
    uint32_t ai_flags;
    int8_t suspend;
    // 29 means the frame was counted, 30 that the thrower did nothing with its timer.
    int16_t timer_after;
  };
  // Both ends of the band belong to it: 150.0 and -80.0 still count a frame, half a unit further
  // does not. The last two rows set flag 0x4 and differ only in the countdown.
  const Case cases[] = {
      {"above the room's limit", 150.5f, 0, 0, 30},
      {"at the limit", 150.0f, 0, 0, 29},
      {"more than 80 below", -80.5f, 0, 0, 30},
      {"80 below", -80.0f, 0, 0, 29},
      {"suspended", 0.0f, 0x4, 1, 30},
      {"a request with nothing left to wait", 0.0f, 0x4, 0, 29},
  };
  for (const Case& c : cases) {
    npc(kThrower).pos().y() = c.height;
    thrower(true);
    enemy(kThrower).ai_flags() = c.ai_flags;
    enemy(kThrower).suspend_countdown() = c.suspend;
    npc(kThrower).state_timer() = 30;
    // 0x999 is not in the animation table, so it survives only if the call leaves the animation
    // alone.
    npc(kThrower).animation() = 0x999;
    thrower();
    EXPECT_EQ(npc(kThrower).state_timer(), c.timer_after) << c.name;
    // The flag stays up while the countdown is not zero. At zero it is cleared and the same call
    // goes on to count its frame, giving 29.
    EXPECT_EQ(enemy(kThrower).ai_flags(), c.suspend != 0 ? c.ai_flags : 0u) << c.name;
    // Both rows with the flag set go back to animation entry 0, whether or not the wait has ended.
    EXPECT_EQ(npc(kThrower).animation(), c.ai_flags != 0 ? 0x100u : 0x999u) << c.name;
  }
}

// Fired from a thrower at (100, 20, 40): the projectile starts at y 31, z 41, 25 ahead
// along the thrower's yaw, and moves the settings' 10 a frame until its next x passes
// the limit (at or beyond it on the side it flies to).
TEST_F(X490Thrower, AFiredProjectileFliesFromTheThrowerUntilItsLimit) {
  struct Case {
    const char* name;
    float yaw;
    int32_t limit;
    float start_x, start_z, drawn_yaw;
    int flights;  // calls that move it before the hit
  };
  const Case cases[] = {
      // yaw 90: x grows; starts at 125; next x 135, 145, 155, 165: 160 stops at 165 >= 160
      {"toward +x", 90.0f, 160, 125.0f, 41.0f, 180.0f, 3},
      // yaw 270: x falls from 75; next 65, 55: 55 <= 60 stops on the second flight call
      {"toward -x", 270.0f, 60, 75.0f, 41.0f, 0.0f, 1},
      // yaw 180 counts as toward -x: z grows, x stays 100, and 100 <= 100 hits at once
      {"exactly 180", 180.0f, 100, 100.0f, 66.0f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    // Cleared for each row so that the count of five events below belongs to one flight only.
    events.clear();
    npc(kThrower).pos().x() = 100.0f, npc(kThrower).pos().y() = 20.0f, npc(kThrower).pos().z() = 40.0f;
    npc(kThrower).yaw() = c.yaw;
    projectile(50, true);
    EXPECT_EQ(npc(50).pos().y(), -1000.0f) << c.name;
    // The mask looks at three bits: while hidden 0x40000 and 0x2 are set and 0x400 is clear.
    // Firing turns the last two round, as the second flag check shows.
    EXPECT_EQ(npc(50).flags() & 0x40402u, 0x40002u) << c.name;
    EXPECT_EQ(enemy(50).vars(0), 0) << c.name;
    EXPECT_EQ(enemy(50).vars(1), -1) << c.name;
    EXPECT_EQ(enemy(50).ai_flags() & 0x8u, 0x8u) << c.name;
    projectile(50);
    EXPECT_EQ(ai_state(script(50)), 1) << c.name;
    // Plays the thrower's part by hand. The id and limit have to be in place before the next
    // projectile call, since that call acts on the 2 and reads them.
    enemy(50).vars(1) = kThrower;
    enemy(50).vars(2) = c.limit;
    enemy(50).vars(0) = 2;
    projectile(50);  // fires, then its first flight step in the same call
    EXPECT_EQ(npc(50).pos().y(), 31.0f) << c.name;
    EXPECT_EQ(npc(50).drawn_yaw(), c.drawn_yaw) << c.name;
    EXPECT_EQ(npc(50).flags() & 0x10402u, 0x10400u) << c.name;
    EXPECT_EQ(npc(50).move_speed(), 10.0f) << c.name;
    int moved = 0;
    // The bound of 20 ends the loop if the projectile never reaches its limit; the count of
    // flights then fails instead of the test hanging.
    while (ai_state(script(50)) == 2 && moved < 20) {
      const float step = c.yaw == 90.0f ? 10.0f : -10.0f;
      // The firing call has already moved it once, hence moved + 1: toward +x the first pass sees
      // 135, then 145 and 155, and the call after that hits.
      EXPECT_NEAR(npc(50).pos().x(), c.start_x + step * static_cast<float>(moved + 1), 1e-3f) << c.name;
      ++moved;
      projectile(50);
    }
    if (c.flights == 0) {
      EXPECT_NEAR(npc(50).pos().z(), c.start_z, 1e-3f) << c.name;
    }
    EXPECT_EQ(moved, c.flights) << c.name;
    EXPECT_EQ(ai_state(script(50)), 3) << c.name;
    EXPECT_EQ(npc(50).animation(), 0x107u) << c.name;
    EXPECT_EQ(enemy(50).vars(0), 100) << c.name;  // the hit's one frame counted at once
    // Two shadow calls, the sound and two effects. The effects' own arguments are checked in the
    // next test.
    ASSERT_EQ(events.size(), 5u) << c.name;
    EXPECT_EQ(events[0], "shadow off 50") << c.name;
    EXPECT_EQ(events[1], "shadow on 50") << c.name;
    EXPECT_EQ(events[2], "sound 50 B0000018 0") << c.name;
    // The 100 lasts until this call, which hides the projectile and sets variable 0 back to 0, so
    // a thrower's search can take it again.
    projectile(50);  // hidden again
    EXPECT_EQ(npc(50).pos().y(), -1000.0f) << c.name;
    EXPECT_EQ(enemy(50).vars(0), 0) << c.name;
    EXPECT_EQ(ai_state(script(50)), 1) << c.name;
  }
}

TEST_F(X490Thrower, TheHitEffectsAreSpawnedAtTheProjectile) {
  npc(kThrower).pos().x() = 100.0f, npc(kThrower).pos().y() = 20.0f, npc(kThrower).pos().z() = 40.0f;
  npc(kThrower).yaw() = 180.0f;
  projectile(50, true);
  enemy(50).vars(1) = kThrower;
  // With yaw 180 x stays at 100, so a limit of 100 makes the call that fires also hit.
  enemy(50).vars(2) = 100;
  enemy(50).vars(0) = 2;
  projectile(50);
  char want24[96], want27[96];
  // The position is read back instead of written as 100 and 66, so rounding in the sine table
  // cannot upset the text. The height is fixed: 20 + 11 at the start, and 5 more for the effects
  // gives 36.
  const float x = npc(50).pos().x(), z = npc(50).pos().z();
  std::snprintf(want24, sizeof want24, "fx24 0 %g 36 %g 0.05 20", x, z + 1.0f);
  std::snprintf(want27, sizeof want27, "fx27 0 %g 36 %g 1.2 25", x, z);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[3], want24);
  EXPECT_EQ(events[4], want27);
}

TEST_F(X490Thrower, AProjectileLeavingTheHeightBandIsDoneWithoutAHit) {
  projectile(51, true);
  // Puts the script straight into flight without firing. The x limit of 1000 is far off, so only
  // the height can end it.
  ai_state(script(51)) = 2;
  npc(51).yaw() = 90.0f;
  npc(51).move_speed() = 10.0f;
  enemy(51).vars(2) = 1000;
  for (const float height : {200.5f, -120.5f}) {
    enemy(51).vars(0) = 3;
    npc(51).pos().y() = height;
    projectile(51);
    EXPECT_EQ(enemy(51).vars(0), 100) << height;
    // State 2 rather than 3 is the proof that there was no hit: variable 0 becomes 100 directly,
    // and x has not moved.
    EXPECT_EQ(ai_state(script(51)), 2) << height;
    EXPECT_EQ(npc(51).pos().x(), 0.0f) << height;
  }
  enemy(51).vars(0) = 3;
  npc(51).pos().y() = 200.0f;  // at the limit it still flies
  projectile(51);
  EXPECT_EQ(enemy(51).vars(0), 3);
  EXPECT_NEAR(npc(51).pos().x(), 10.0f, 1e-3f);
}

TEST_F(X490Thrower, ASuspendedProjectileWaitsUntilTheCountdownEnds) {
  projectile(52, true);
  projectile(52);
  enemy(52).vars(1) = kThrower;
  enemy(52).vars(0) = 2;
  enemy(52).ai_flags() |= 0x4;
  enemy(52).suspend_countdown() = 2;
  projectile(52);
  // The trigger is kept, not lost: the 2 is still there for the call after the suspension.
  EXPECT_EQ(enemy(52).vars(0), 2);
  enemy(52).suspend_countdown() = 0;
  // A distant limit keeps the flight from ending in the firing call, so variable 0 is seen at 3.
  // That one call both clears the flag and fires.
  enemy(52).vars(2) = 100000;
  projectile(52);
  EXPECT_EQ(enemy(52).vars(0), 3);
  EXPECT_EQ(enemy(52).ai_flags() & 0x4u, 0u);
}

}  // namespace
}  // namespace x490_thrower_test
}  // namespace game
