// Room kmr_02's script functions.

#include <span>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_data/encounter_records.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "room_unique_1/kmr_02.h"
#include "script_interpreter/native.h"

namespace game {

namespace kmr_02_room {

// Gives a room's scripts their native helpers: copying territory presets, answering questions
// about the player in local word 0, turning and bobbing NPCs, and fading model colours. The two
// fades share one template, to which each passes its start bytes, a step that saves the current
// colour and a step that sets the new one. Fades and bobbing return kScriptBlocked to be called
// again and count in scratch words; the other functions finish in a single call. The saved start
// colours lie in room data, so two fades of the same kind at once would overwrite each other's.
constexpr float kBobStep = 18.0f, kBobHeight = 1.5f;
// Each count is also the number of colour arguments a script passes ahead of the frame count.
constexpr int32_t kBlendChannels = 4, kTintChannels = 6;
constexpr int32_t kTurnedNpc = 0;

// Arguments are the NPC id and then the preset index. The NPC must belong to an enemy and the
// index must lie inside the table, since both are used as they come.
int32_t apply_territory_preset(guest::Rdram rdram, ScriptInstance script, guest::addr_t presets) {
  ScriptArgs args(script);
  const int32_t npc = args.next_int(), index = args.next_int();
  // The table holds pointers of 4 bytes, so index 2 reads the pointer at presets + 8, and that
  // leads to the preset's words.
  const auto preset = guest::load<uint32_t>(rdram, presets + 4 * static_cast<uint32_t>(index));
  const guest::addr_t territory = call::find_enemy_by_npc_id(rdram, npc).territory();
  // The copy goes through the territory's address, so whatever else reads the same territory sees
  // the new values too.
  for (uint32_t w = 0; w < kTerritoryPresetWords; ++w)
    guest::store<uint32_t>(rdram, territory + 4 * w, guest::load<uint32_t>(rdram, preset + 4 * w));
  return kScriptDoneGoOn;
}

// A frame-counted fade of `n` colour bytes from the start values saved on the first call:
// start + (target - start) x k / D, the targets at once when D is not positive.
template <int32_t n>
int32_t fade(ScriptInstance script, bool isInitialCall, std::span<const guest::Field<uint8_t>, n> start,
             auto save_start, auto set_values) {
  // Targets and frame count are read again on each call, so a script variable changed during the
  // fade bends it from that call on.
  ScriptArgs args(script);
  int32_t targets[n];
  for (int32_t c = 0; c < n; ++c)
    targets[c] = args.next_int();
  const int32_t frames = args.next_int();
  if (isInitialCall) {
    // Done on the first call only: saving later would take the half-faded colour as the new start.
    save_start();
    script.scratch(0) = 0;
  }
  uint8_t values[n];
  // A count of zero or less has to leave here, ahead of the division by frames.
  if (frames <= 0) {
    for (int32_t c = 0; c < n; ++c)
      values[c] = static_cast<uint8_t>(targets[c]);
    set_values(values);
    return kScriptDoneGoOn;
  }
  const auto k = static_cast<int32_t>(script.scratch(0));
  for (int32_t c = 0; c < n; ++c) {
    // The field reads guest memory at this point, so it sees what save_start wrote even though the
    // span was built before that.
    const int32_t s = start[static_cast<size_t>(c)].get();
    // Multiplying as unsigned makes an oversized product wrap instead of being undefined, and the
    // cast back keeps downward fades negative. From 200 to 100 at k = 5 of 10: -100 x 5 = -500,
    // divided by 10 is -50, so the byte is 150.
    const auto product =
        static_cast<int32_t>(static_cast<uint32_t>(guest::sub32(targets[c], s)) * static_cast<uint32_t>(k));
    values[c] = static_cast<uint8_t>(s + guest::divide(product, frames).quotient);
  }
  set_values(values);
  script.scratch(0) = static_cast<uint32_t>(k + 1);
  // k runs from 0 to frames inclusive, so 10 frames take eleven calls; the first shows the start
  // colour and the last the exact target.
  return frames < k + 1 ? kScriptDoneGoOn : kScriptBlocked;
}

}  // namespace kmr_02_room

int32_t kmr_02_ApplyTerritoryPresetA(guest::Rdram rdram, ScriptInstance script, bool) {
  return kmr_02_room::apply_territory_preset(rdram, script, data::kmr_02_territory_presets_a);
}
GUEST_SCRIPT_NATIVE(kKmr02Section, 0x802402E0, kmr_02_ApplyTerritoryPresetA)

int32_t kmr_02_ApplyTerritoryPresetB(guest::Rdram rdram, ScriptInstance script, bool) {
  return kmr_02_room::apply_territory_preset(rdram, script, data::kmr_02_territory_presets_b);
}
GUEST_SCRIPT_NATIVE(kKmr02Section, 0x80242394, kmr_02_ApplyTerritoryPresetB)

int32_t kmr_02_ApplyTerritoryPresetC(guest::Rdram rdram, ScriptInstance script, bool) {
  return kmr_02_room::apply_territory_preset(rdram, script, data::kmr_02_territory_presets_c);
}
GUEST_SCRIPT_NATIVE(kKmr02Section, 0x8024366C, kmr_02_ApplyTerritoryPresetC)

int32_t kmr_02_IsPlayerHpFull(guest::Rdram rdram, ScriptInstance script, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  script.localWords(0) = stats.hp() == stats.max_hp() ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmr02Section, 0x80242710, kmr_02_IsPlayerHpFull)

int32_t kmr_02_IsAnyBadgeEquipped(guest::Rdram rdram, ScriptInstance script, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  int32_t found = 0;
  // A slot holding 0 counts as empty, and the first filled one settles the answer and ends the
  // loop.
  for (int32_t i = 0; i < kEquippedBadgeSlots && found == 0; ++i)
    found = stats.equipped_badges(i) != 0 ? 1 : 0;
  script.localWords(0) = found;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmr02Section, 0x80243370, kmr_02_IsAnyBadgeEquipped)

int32_t kmr_02_DismissPartner(guest::Rdram rdram, ScriptInstance, bool) {
  player_stats(rdram).partner_in_party(5) = 0;  // +0x3C: the entry of partner 5
  // The party entry is cleared first, so partner 5 is already out when the change is requested.
  call::partner_request_change_alt(rdram, 0);
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kKmr02Section, 0x80242788, kmr_02_DismissPartner)

int32_t kmr_02_TurnNpcZero(guest::Rdram rdram, ScriptInstance script, bool) {
  const NpcRecord npc(rdram, call::resolve_script_npc(rdram, script, kmr_02_room::kTurnedNpc));
  ScriptArgs args(script);
  // The turn is relative and adds up: three calls with 10 turn the NPC by 30.
  const float turn = args.next_float();
  if (npc.address() != 0)  // the room makes the NPC first; a missing one is left alone
    npc.drawn_yaw() = npc.drawn_yaw() + turn;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmr02Section, 0x8024280C, kmr_02_TurnNpcZero)

int32_t kmr_02_SetBackgroundTintMode(guest::Rdram rdram, ScriptInstance, bool) {
  guest::store<uint8_t>(rdram, data::current_model_byte(rdram), 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmr02Section, 0x80242BA8, kmr_02_SetBackgroundTintMode)

int32_t kmr_02_FadeBlendColor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_02_room;
  // Each start byte serves twice: as a field that fade reads, and by its address as the place
  // where the getter stores the current colour.
  const auto s = [&](int32_t c) { return data::kmr_02_blend_start(rdram, c); };
  const guest::Field<uint8_t> start[kBlendChannels] = {s(0), s(1), s(2), s(3)};
  return fade<kBlendChannels>(
      script, isInitialCall, std::span<const guest::Field<uint8_t>, kBlendChannels>(start),
      [&] { call::get_model_blend_color(rdram, s(0).address(), s(1).address(), s(2).address(), s(3).address()); },
      [&](const uint8_t* v) { call::set_model_blend_color(rdram, v[0], v[1], v[2], v[3]); });
}
GUEST_SCRIPT_NATIVE(kKmr02Section, 0x8024295C, kmr_02_FadeBlendColor)

int32_t kmr_02_FadeTintColorB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_02_room;
  // The same scheme as kmr_02_FadeBlendColor with six bytes, so the script passes six targets and
  // then the frame count.
  const auto s = [&](int32_t c) { return data::kmr_02_tint_start(rdram, c); };
  const guest::Field<uint8_t> start[kTintChannels] = {s(0), s(1), s(2), s(3), s(4), s(5)};
  return fade<kTintChannels>(
      script, isInitialCall, std::span<const guest::Field<uint8_t>, kTintChannels>(start),
      [&] {
        call::get_model_tint_color_b(rdram, s(0).address(), s(1).address(), s(2).address(), s(3).address(),
                                     s(4).address(), s(5).address());
      },
      [&](const uint8_t* v) { call::set_model_tint_color_b(rdram, v[0], v[1], v[2], v[3], v[4], v[5]); });
}
GUEST_SCRIPT_NATIVE(kKmr02Section, 0x80242BC0, kmr_02_FadeTintColorB)

int32_t kmr_02_BobOwnerNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_02_room;
  // The bobbing state is laid over the script's own scratch words from word 0 on, which is how it
  // lasts between calls.
  const NpcBobState bob(rdram, script.scratch(0).address());
  if (isInitialCall) {
    const int32_t owner = script.ownerNpcId();
    bob.angle() = 0.0f;
    bob.npc() = call::find_npc_by_id_or_null(rdram, owner).address();
    // Delays are 16-bit and indexed by the owner's id itself: owner 3 reads at offset 6.
    bob.delay() = guest::load<int16_t>(rdram, data::kmr_02_bob_delays + 2 * static_cast<uint32_t>(owner));
  }
  // A delay of 5 blocks five calls; the sixth sets the first offset, at angle 0.
  if (bob.delay() != 0) {
    bob.delay() = bob.delay() - 1;
    return kScriptBlocked;
  }
  const NpcRecord npc(rdram, bob.npc());
  if (npc.address() != 0)  // a missing NPC is left alone; the angle runs on
    npc.draw_offset_y() = static_cast<int8_t>(guest::trunc_w(call::sine_degrees(rdram, bob.angle()) * kBobHeight));
  // At 18 degrees a call the motion repeats after 20 calls.
  bob.angle() = call::wrap_angle_360(rdram, bob.angle() + kBobStep);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kKmr02Section, 0x80242F7C, kmr_02_BobOwnerNpc)

int32_t kmr_02_DoNothing(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kKmr02Section, 0x80243364, kmr_02_DoNothing)

}  // namespace game
