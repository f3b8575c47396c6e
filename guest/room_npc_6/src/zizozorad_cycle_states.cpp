// The ground spell caster's vanish, relocation and reappearance, one body each for every
// room's copy, and their registration in the rooms.

#include "room_npc_6/zizozorad_cycle.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "game_data/player_record.h"
#include "room_npc_1/flying_roam.h"

namespace game {

namespace {

// Hides the caster's NPC, slides it sideways and shows it again, a little on each call. The
// handlers find the NPC through the script's enemy and pass control on by writing ai_state. They
// share the NPC's state_timer but read it differently: a countdown in the vanish wait and the
// relocation, a table row in the vanish step, a frame count in the appear step. Whatever runs
// before a step must therefore leave the timer at the value that step starts from. The hidden
// flags and the shadow that the vanish step switches are switched back by the appear step.
constexpr uint32_t kCasterHiddenFlags = 0x1F100000;
constexpr uint8_t kCasterOpaque = 255;
constexpr int16_t kShadowFrame = 4;
constexpr int32_t kRelocateDraw = 100;
constexpr float kRelocateSpeed = 0.8f;
constexpr int16_t kRelocateFrames = 15;
constexpr int32_t kAppearRelocated = 10;
constexpr int32_t kAppearing = 11;
constexpr int32_t kCastBegin = 20;
constexpr int32_t kAppearAnimation = 8;
constexpr float kAppearFirstScale = 0.1f;
constexpr float kAppearProbeRise = 100.0f;
constexpr float kAppearProbeLength = 200.0f;
constexpr int16_t kAppearShadowFrame = 5;
constexpr int16_t kShortAppearFrames = 10;
constexpr int16_t kLongAppearFrames = 20;
constexpr int kAppearMode = 0;  // enemy word +0x6C: non-zero the short appear

// Gives the three axes one factor, which also undoes the uneven x and y that the vanish table
// leaves behind.
void set_scale(NpcRecord npc, float scale) {
  npc.scale().x() = scale;
  npc.scale().y() = scale;
  npc.scale().z() = scale;
}

}  // namespace

// Counts the timer down and does nothing else until it reaches zero or below, so a timer that
// starts at 1, 0 or less ends the wait on the first call.
void zizozorad_ai_vanish_wait(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                              AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() > 0)
    return;
  npc.flags() &= ~kNpcNotDrawn;
  npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
  // The vanish step reads this timer as a row index, so it has to be zero for the table to start
  // at its first row.
  npc.state_timer() = 0;
  ai_state(script) = 1;
}

// Plays one row of the room's own table per call, with state_timer as the row number; z scale is
// left alone. A row of opacity 0 ends the table and is never applied itself, so the table must
// contain one.
void zizozorad_ai_vanish_step(guest::Rdram rdram, const ZizozoradVanishCopy& copy, ScriptInstance script, NpcAiSettings,
                              AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const int16_t row = npc.state_timer();
  // The table is addressed by hand with no bounds check: row 3 lies 3 * kSize bytes past
  // vanish_table.
  const ZizozoradVanishRow frame(rdram,
                                 copy.vanish_table + static_cast<guest::addr_t>(row * ZizozoradVanishRow::kSize));
  npc.scale().x() = frame.scale_x().get();
  npc.scale().y() = frame.scale_y().get();
  npc.base_alpha() = frame.opacity().get();
  npc.state_timer() = static_cast<int16_t>(row + 1);
  // The timer has already moved on, so this matches on the fourth row (row 3). The test is for
  // equality, so the shadow and the flags are switched once per pass through the table.
  if (npc.state_timer() == kShadowFrame) {
    call::npc_disable_shadow(rdram, npc);
    enemy.flags() |= kCasterHiddenFlags;
  }
  // Looking one row ahead ends the vanish in the same call that applied the last visible row.
  const ZizozoradVanishRow next(rdram, frame.address() + ZizozoradVanishRow::kSize);
  if (next.opacity() == 0) {
    // Opacity and scale go back to normal while the NPC is marked as not drawn, so the restored
    // look is not seen.
    npc.base_alpha() = kCasterOpaque;
    npc.flags() |= kNpcNotDrawn;
    set_scale(npc, 1.0f);
    ai_state(script) = 5;
  }
}

void zizozorad_ai_relocate_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                                 AiTerritoryView) {
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  const int32_t draw = call::random_number(rdram, kRelocateDraw);
  // The remainder picks one of two opposite headings: an even draw gives 90, an odd one 270.
  npc.yaw() = 90.0f + 180.0f * static_cast<float>(draw % 2);
  npc.move_speed() = kRelocateSpeed;
  npc.state_timer() = kRelocateFrames;
  ai_state(script) = 6;
}

void zizozorad_ai_relocate_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                                AiTerritoryView) {
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  // The move comes before the countdown, so the last call moves too: 15 calls at 0.8 make 12 units
  // if nothing else changes the speed.
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() <= 0)
    ai_state(script) = kAppearRelocated;
}

// Prepares the reappearance at the place the NPC now stands: turned to the player, at a tenth of
// its size and, unless it is exempt from dropping, set on the floor.
void zizozorad_ai_appear_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                               AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // Selects the short branch of the appear step, which reads this word on every call.
  enemy.vars(kAppearMode) = 1;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kAppearAnimation).get());
  const PlayerRecord player = player_record_ptr(rdram);
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  npc.flags() &= ~kNpcNotDrawn;
  set_scale(npc, kAppearFirstScale);
  if ((npc.flags() & kNpcNoDropToFloor) == 0) {
    // The probe starts 100 above the NPC and is 200 long, so floors up to 100 above or below its
    // present height can be found. Without a hit the height stays as it was.
    const FloorProbe floor = flying_probe_floor(rdram, npc, npc.pos().x(), npc.pos().y() + kAppearProbeRise,
                                                npc.pos().z(), kAppearProbeLength);
    if (floor.hit)
      npc.pos().y() = floor.height;
  }
  npc.state_timer() = 0;
  ai_state(script) = kAppearing;
}

// Fades and grows the NPC by frame number, then snaps it to full opacity and size, because the
// short form stops before its fade is complete.
void zizozorad_ai_appear_step(guest::Rdram rdram, const ZizozoradAppearCopy& copy, ScriptInstance script, NpcAiSettings,
                              AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const int16_t frame = npc.state_timer();
  const bool short_appear = enemy.vars(kAppearMode) != 0;
  // The short form runs frames 0 to 9, opacity 30 to 165. The long one starts at 130 and would
  // pass 255 at frame 9 (265), hence the cap before narrowing to a byte.
  const int16_t opacity = static_cast<int16_t>(15 * frame + (short_appear ? 30 : 130));
  npc.base_alpha() = static_cast<uint8_t>(opacity >= 256 ? 255 : opacity);
  // The sum is made in double and rounded to float once; doing it in float could change the last
  // bits of the result.
  const float scale =
      static_cast<float>(static_cast<double>(static_cast<float>(frame)) * guest::load<double>(rdram, copy.scale_step) +
                         guest::load<double>(rdram, copy.first_scale));
  npc.scale().x() = scale > 1.0f ? 1.0f : scale;
  npc.state_timer() = static_cast<int16_t>(frame + 1);
  npc.scale().y() = npc.scale().x().get();
  npc.scale().z() = npc.scale().x().get();
  if (npc.state_timer() == kAppearShadowFrame) {
    call::npc_enable_shadow(rdram, npc);
    enemy.flags() &= ~kCasterHiddenFlags;
  }
  if (short_appear) {
    if (npc.state_timer() < kShortAppearFrames)
      return;
  } else {
    if (npc.state_timer() < kLongAppearFrames)
      return;
    // Only the long form clears the sprite's image effect before the cast begins.
    call::npc_sprite_apply_imgfx_simple(rdram, npc.sprite_instance(), 0, 0, 0, 0, 0, 0);
  }
  npc.base_alpha() = kCasterOpaque;
  set_scale(npc, 1.0f);
  ai_state(script) = kCastBegin;
}

// Only the vanish and appear steps take values that differ by copy, the addresses of their table
// and scale constants; the other four take none.
GUEST_COPY_COUNTS(kZizozoradAiVanishWaitCopies, kZizozoradAiVanishWaitCounts);
GUEST_COPY_FAMILY(kZizozoradAiVanishWaitCopies, zizozorad_ai_vanish_wait)
GUEST_COPY_COUNTS(kZizozoradAiVanishStepCopies, kZizozoradAiVanishStepCounts);
GUEST_COPY_FAMILY(kZizozoradAiVanishStepCopies, zizozorad_ai_vanish_step)
GUEST_COPY_COUNTS(kZizozoradAiRelocateStartCopies, kZizozoradAiRelocateStartCounts);
GUEST_COPY_FAMILY(kZizozoradAiRelocateStartCopies, zizozorad_ai_relocate_start)
GUEST_COPY_COUNTS(kZizozoradAiRelocateStepCopies, kZizozoradAiRelocateStepCounts);
GUEST_COPY_FAMILY(kZizozoradAiRelocateStepCopies, zizozorad_ai_relocate_step)
GUEST_COPY_COUNTS(kZizozoradAiAppearStartCopies, kZizozoradAiAppearStartCounts);
GUEST_COPY_FAMILY(kZizozoradAiAppearStartCopies, zizozorad_ai_appear_start)
GUEST_COPY_COUNTS(kZizozoradAiAppearStepCopies, kZizozoradAiAppearStepCounts);
GUEST_COPY_FAMILY(kZizozoradAiAppearStepCopies, zizozorad_ai_appear_step)

}  // namespace game
