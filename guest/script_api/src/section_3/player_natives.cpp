/*
 * Lets scripts read and change the player's state in guest memory. ScriptArgs hands out a script's
 * arguments one after another, so the sequence of next_ calls fixes the argument order a script
 * must use. The functions then write the player, proxy or stats records directly, or pass the work
 * to call:: routines. Setters and readers finish in one call with kScriptDoneGoOn, while the Await
 * functions return kScriptBlocked until their condition holds. Position, body size and animation
 * are held in both the player record and the proxy, and the functions that set them differ in
 * whether they write one or both.
 */
#include "script_api/player_natives.h"

#include "calls/audio_engine.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_api.h"
#include "game_data/display_list.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

constexpr uint32_t kCutsceneGameFlag = 0x40;
constexpr int8_t kActionStateSpinning = 26;
constexpr int16_t kFullHeight = 37, kSmallHeight = 19, kBodyDiameter = 26;
// Three bits, 0x40000, 0x4000 and 0x4, raised together with the small height.
constexpr uint32_t kSmallSizeFlags2 = 0x44004;
constexpr uint32_t kFlag2_80 = 0x80;
// These are accepted in addition to states 0 to 2, which player_action_allows_script tests by
// range.
constexpr uint8_t kScriptActionStates[] = {10, 11, 14, 16, 26};

// The field is passed by value but refers to a word in guest memory, so the assignment reaches the
// record. Bits outside the mask keep their values: with bits 0x5 and set false, bits 0 and 2 are
// cleared and nothing else changes.
void change_bits(guest::Field<uint32_t> word, uint32_t bits, bool set) {
  if (set)
    word |= bits;
  else
    word &= ~bits;
}

// A negative collider number means there is no floor; collider 0 is a valid floor.
bool player_on_floor(guest::Rdram rdram) { return player_contact(rdram).floor_collider() >= 0; }
// Stricter than player_on_floor: the action state must be an accepted one too. The state is not
// looked at when there is no floor.
bool player_grounded(guest::Rdram rdram) {
  return player_on_floor(rdram) && call::player_action_allows_script(rdram) == 1;
}

}  // namespace

int32_t player_action_allows_script(guest::Rdram rdram) {
  // The unsigned cast matters for negative states: -1 becomes 255 and is refused, where a signed
  // value would pass the test below 3.
  const auto state = static_cast<uint8_t>(player_record(rdram).action_state().get());
  if (state < 3)
    return 1;
  // State 26 matches the last entry and gives 1; state 12 matches none and falls through to 0.
  for (const uint8_t allowed : kScriptActionStates)
    if (state == allowed)
      return 1;
  return 0;
}
GUEST_FUNCTION(guest::kSection3, 0x802D23F8, player_action_allows_script)

int32_t SetPlayerShadowHidden(guest::Rdram rdram, ScriptInstance script, bool) {
  // True hides the shadow and false shows it.
  if (ScriptArgs(script).next_bool())
    call::player_hide_shadow(rdram);
  else
    call::player_show_shadow(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0DA0, SetPlayerShadowHidden)

int32_t SetPlayerActionsLocked(guest::Rdram rdram, ScriptInstance script, bool) {
  // True begins the lock and false ends it. No record of the lock is kept here, so the script has
  // to issue the matching false call itself.
  if (ScriptArgs(script).next_bool())
    call::player_begin_action_lock(rdram);
  else
    call::player_end_action_lock(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0DE4, SetPlayerActionsLocked)

// The lock and unlock are counted by the player's and the partner's routines, so nested
// pairs from several scripts balance.
int32_t SetPlayerCutsceneLock(guest::Rdram rdram, ScriptInstance script, bool) {
  const PlayerRecord player = player_record(rdram);
  // The two branches are not mirror images. Releasing makes no call to show the status bar or to
  // enable its toggle again, and it leaves kFlag2_40000 as it is.
  if (ScriptArgs(script).next_bool()) {
    call::player_begin_input_lock(rdram);
    call::partner_action_lock(rdram);
    call::status_bar_hide(rdram);
    call::status_bar_disable_toggle(rdram);
    // The state is read from guest memory after the lock calls above, so it is the state they
    // leave behind, not the one at entry.
    if (player.action_state() == kActionStateSpinning)
      player.flags2() |= PlayerRecord::kFlag2_40000;
    // Unlike the counted locks this is a single bit, so one false call clears it however many true
    // calls came before.
    data::game_flags(rdram) |= kCutsceneGameFlag;
  } else {
    call::player_end_input_lock(rdram);
    call::partner_action_unlock(rdram);
    call::player_mark_interaction_used(rdram);
    data::game_flags(rdram) &= ~kCutsceneGameFlag;
    call::status_bar_clear_input_hold(rdram);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0E28, SetPlayerCutsceneLock)

// Bits 0x40000 and 0x4 that the small size sets stay set when the full size returns.
int32_t SetPlayerFullSize(guest::Rdram rdram, ScriptInstance script, bool) {
  const PlayerRecord player = player_record(rdram);
  if (ScriptArgs(script).next_bool()) {
    // Only the player record is resized here, to 37 or 19 high; the proxy keeps its own height and
    // diameter, which SetPlayerBodySize can change.
    player.collision_height() = kFullHeight;
    player.flags2() &= ~PlayerRecord::kRestrictedActions;
  } else {
    player.collision_height() = kSmallHeight;
    player.flags2() |= kSmallSizeFlags2;
  }
  // The width is 26 in both sizes, so this also replaces a width set earlier by SetPlayerBodySize.
  player.collision_width() = kBodyDiameter;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D2B88, SetPlayerFullSize)

// (mask, set): the mask word is taken as written.
int32_t SwitchPlayerFlags(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The mask is read in its own statement because C++ does not fix the order in which a call's
  // arguments are evaluated; reading both inside the call could swap mask and set.
  const auto mask = static_cast<uint32_t>(args.next_raw());
  change_bits(player_record(rdram).flags(), mask, args.next_bool());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1D60, SwitchPlayerFlags)

int32_t SetPlayerSecondaryFlag80Clear(guest::Rdram rdram, ScriptInstance script, bool) {
  // The argument is inverted: true clears bit 0x80 and false sets it.
  change_bits(player_record(rdram).flags2(), kFlag2_80, !ScriptArgs(script).next_bool());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D2AA8, SetPlayerSecondaryFlag80Clear)

int32_t RaisePlayerSecondaryFlag8(guest::Rdram rdram, ScriptInstance, bool) {
  // Takes no argument and can only raise the bit.
  player_record(rdram).flags2() |= PlayerRecord::kForceAbilityPress;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D2B50, RaisePlayerSecondaryFlag8)

int32_t RaisePlayerSecondaryFlag4(guest::Rdram rdram, ScriptInstance, bool) {
  player_record(rdram).flags2() |= PlayerRecord::kFlag2_04;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D2B6C, RaisePlayerSecondaryFlag4)

int32_t PlacePlayerAt(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Coordinates are read as integers, so a script can place the player on whole units only.
  const auto x = static_cast<float>(args.next_int());
  const auto y = static_cast<float>(args.next_int());
  const auto z = static_cast<float>(args.next_int());
  // The proxy and the player record have separate positions. Both get the same values, otherwise
  // they would disagree about where the player stands.
  playerProxy(rdram).pos().set(x, y, z);
  const PlayerRecord player = player_record(rdram);
  player.pos_x() = x;
  player.pos_y() = y;
  player.pos_z() = z;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0EF0, PlacePlayerAt)

// (height, diameter).
int32_t SetPlayerBodySize(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The casts keep the low 16 bits, so 70000 would be stored as 4464.
  const auto height = static_cast<int16_t>(args.next_int());
  const auto diameter = static_cast<int16_t>(args.next_int());
  // Both records take the new size, in contrast to SetPlayerFullSize.
  const NpcRecord proxy = playerProxy(rdram);
  proxy.collision_height() = height;
  proxy.collision_diameter() = diameter;
  const PlayerRecord player = player_record(rdram);
  player.collision_height() = height;
  player.collision_width() = diameter;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0FB0, SetPlayerBodySize)

int32_t SetPlayerWalkSpeed(guest::Rdram rdram, ScriptInstance script, bool) {
  // Read as a float, so fractional speeds work. The value goes to the proxy and the player record
  // is left alone.
  playerProxy(rdram).move_speed() = ScriptArgs(script).next_float();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1024, SetPlayerWalkSpeed)

int32_t SetPlayerJumpGravity(guest::Rdram rdram, ScriptInstance script, bool) {
  // The number lands in the proxy's jump_scale as given, with no range check.
  playerProxy(rdram).jump_scale() = ScriptArgs(script).next_float();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1054, SetPlayerJumpGravity)

int32_t SetPlayerAnimationRate(guest::Rdram rdram, ScriptInstance script, bool) {
  playerProxy(rdram).animation_speed() = ScriptArgs(script).next_float();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1104, SetPlayerAnimationRate)

int32_t ShowPlayerAnimation(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t animation = ScriptArgs(script).next_int();
  // The animation goes to both records; ReadPlayerAnimation later reports the player record's
  // copy.
  playerProxy(rdram).animation() = static_cast<uint32_t>(animation);
  player_record(rdram).anim_id() = static_cast<uint32_t>(animation);
  // This one animation also launches a built-in script, after both records already hold the new
  // number.
  if (animation == kPlayerAnimStartsBuiltin)
    call::launch_builtin_script_3i(rdram, 0, 0, 2);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1084, ShowPlayerAnimation)

int32_t ChangePlayerAction(guest::Rdram rdram, ScriptInstance script, bool) {
  // The change goes through the player routine instead of a plain write to action_state, which is
  // the field ReadPlayerAction reads.
  call::player_change_action(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D10D8, ChangePlayerAction)

int32_t SetPlayerPushVector(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const PlayerRecord player = player_record(rdram);
  // The three components are whole numbers taken in x, y, z order and replace the old push; they
  // are not added to it.
  player.push_x() = static_cast<float>(args.next_int());
  player.push_y() = static_cast<float>(args.next_int());
  player.push_z() = static_cast<float>(args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D2C40, SetPlayerPushVector)

int32_t StorePartnerFollowSubstate(guest::Rdram rdram, ScriptInstance script, bool) {
  // The value is narrowed to 16 bits before it is handed on.
  call::partner_set_follow_substate(rdram, static_cast<int16_t>(ScriptArgs(script).next_int()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D2C14, StorePartnerFollowSubstate)

int32_t PlaySoundAtPlayer(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t sound = args.next_int();
  const auto flags = static_cast<uint32_t>(args.next_int());
  call::sound_play_near_player(rdram, sound, flags);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D2CD8, PlaySoundAtPlayer)

int32_t ReadPlayerHeading(guest::Rdram rdram, ScriptInstance script, bool) {
  // The fraction is dropped, not rounded: a heading of 359.9 is reported as 359.
  ScriptArgs(script).next_var().set_int(guest::trunc_w(player_record(rdram).facing_heading().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1D28, ReadPlayerHeading)

int32_t ReadPlayerAction(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(player_record(rdram).action_state());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1DD0, ReadPlayerAction)

int32_t ReadPlayerPosition(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Declarators in one declaration are evaluated left to right, so the script's variables are
  // matched to x, y and z in that order.
  const ScriptVar x = args.next_var(), y = args.next_var(), z = args.next_var();
  const PlayerRecord player = player_record(rdram);
  // Truncation goes toward zero, so -12.7 becomes -12. Feeding the result back to PlacePlayerAt
  // can therefore shift the player by a fraction of a unit.
  x.set_int(guest::trunc_w(player.pos_x().get()));
  y.set_int(guest::trunc_w(player.pos_y().get()));
  z.set_int(guest::trunc_w(player.pos_z().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1DFC, ReadPlayerPosition)

int32_t ReadPlayerAnimation(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(static_cast<int32_t>(player_record(rdram).anim_id().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1E94, ReadPlayerAnimation)

int32_t ReadPlayerGrounded(guest::Rdram rdram, ScriptInstance script, bool) {
  // The same test as AwaitPlayerGrounded, but the answer is stored at once as 1 or 0 instead of
  // holding the script.
  ScriptArgs(script).next_var().set_int(player_grounded(rdram) ? 1 : 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D249C, ReadPlayerGrounded)

int32_t ReadActivePartner(guest::Rdram rdram, ScriptInstance script, bool) {
  // The result is the current partner's number while a partner ability is active and 0 otherwise,
  // so 0 does not mean that the player has no partner.
  const int32_t partner =
      partner_action(rdram).partner_ability_active() != 0 ? player_stats(rdram).current_partner().get() : 0;
  ScriptArgs(script).next_var().set_int(partner);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D2B0C, ReadActivePartner)

int32_t RefillPlayerHpFp(guest::Rdram rdram, ScriptInstance, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Both values are raised to their current maximums; star power is separate and is filled by
  // FillPlayerGauge.
  stats.hp() = stats.max_hp();
  stats.fp() = stats.max_fp();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1EC0, RefillPlayerHpFp)

int32_t FillPlayerGauge(guest::Rdram rdram, ScriptInstance, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // One bar is 256 units, so 3 bars give 768. The 16-bit result has room for up to 127 bars.
  stats.star_power() = static_cast<int16_t>(stats.star_power_bars() * 256);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1EE0, FillPlayerGauge)

// (partner 1 and up): the partner's entry marks it present or absent.
int32_t OpenPartnerSlot(guest::Rdram rdram, ScriptInstance script, bool) {
  // Scripts count partners from 1 and the entries from 0, so partner 1 uses index 0. The argument
  // is not checked, and 0 would give index -1.
  player_stats(rdram).partner_in_party(ScriptArgs(script).next_int() - 1) = 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1EFC, OpenPartnerSlot)

int32_t ClosePartnerSlot(guest::Rdram rdram, ScriptInstance script, bool) {
  // Uses the same numbering as OpenPartnerSlot. Only the entry is cleared; the current partner is
  // not changed here.
  player_stats(rdram).partner_in_party(ScriptArgs(script).next_int() - 1) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1F38, ClosePartnerSlot)

int32_t AwaitPlayerGrounded(guest::Rdram rdram, ScriptInstance, bool) {
  return player_grounded(rdram) ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D244C, AwaitPlayerGrounded)

int32_t AwaitPlayerFloor(guest::Rdram rdram, ScriptInstance, bool) {
  // Weaker than AwaitPlayerGrounded: any floor contact ends the wait, whatever the action state.
  return player_on_floor(rdram) ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D2484, AwaitPlayerFloor)

int32_t AwaitPlayerForcedMoveEnd(guest::Rdram rdram, ScriptInstance, bool) {
  // The wait ends only when the counter is exactly 0. It is read here and not counted down, so
  // something else must bring it to zero.
  return player_record(rdram).forced_move_frames() == 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D24F4, AwaitPlayerForcedMoveEnd)

int32_t AwaitPlayerInputUnlocked(guest::Rdram rdram, ScriptInstance, bool) {
  // Looks at the lock bit in the flags word, not at a count of locks.
  return (player_record(rdram).flags() & PlayerRecord::kInputLocked) == 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D2508, AwaitPlayerInputUnlocked)

}  // namespace game
