// The encounter scripts' presentation: the Merva messages, darkening and brightening
// the world's models, the visiting character's fade and orbs, two effect bursts, an
// enemy's defeat blink with its stars, smoke and drops, and the player's scattered coins.

#include "boot_core/random.h"
#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "data/game_states.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/models.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_states/encounters.h"
#include "game_states/enemy_drops.h"
#include "game_states/npc_record.h"
#include "game_states/ui_tasks.h"
#include "guest/arith.h"
#include "guest/data.h"
#include "recomp/main_section.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kVisitorNpc = -10;
// These globals hold the orb animation's state between calls. SetVisitorOrbsGrowing steers
// AnimateVisitorNpcOrbs from outside through visitor_orb_mode, so the mode can't live in the
// animating script's own scratch words.
GUEST_DATA(guest::kNoSection, 0x800A0BA0, orb_delay, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x800A0BA4, orb_base_height, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x800A0BA8, first_orb, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x800A0BAC, second_orb, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x800A0BB8, visitor_orb_mode, guest::Global<int16_t>)
GUEST_DATA(guest::kMainSection, 0x800985F0, first_orb_growth, guest::Global<double>)
constexpr int32_t kCoinItem343 = 343;

// The field refers to guest memory and is not a copy: an assignment or `-=` on it changes the
// script's scratch word, which is how the counters below last from one call to the next.
guest::Field<int32_t> word(ScriptInstance script, int32_t i) {
  return guest::Field<int32_t>(script.rdram(), script.scratch(i).address());
}

// The message is started on the first call alone, while the status is polled on every call, the
// first included. The script stays blocked until the status reads 0.
int32_t merva_message(guest::Rdram rdram, bool initial, int16_t message) {
  if (initial)
    call::merva_message_start(rdram, message, 60);
  return call::get_merva_message_status(rdram) == 0 ? kScriptDoneGoOn : kScriptBlocked;
}

void set_blend(guest::Rdram rdram, int32_t alpha) { call::set_model_blend_color(rdram, 0, 0, 0, alpha); }

EffectObject orb(guest::Rdram rdram, guest::Global<uint32_t> which) { return EffectObject(rdram, which(rdram)); }
// Call this only after orb_exists has said yes, because the address is formed from the effect's
// data pointer without a check. The pointer is looked up anew on each access.
guest::Field<float> orb_data(guest::Rdram rdram, guest::Global<uint32_t> which, uint32_t offset) {
  return guest::Field<float>(rdram, orb(rdram, which).data() + offset);
}
constexpr uint32_t kOrbX = 0x04, kOrbY = 0x08, kOrbZ = 0x0C, kOrbScale = 0x30;

// An orb the effect system could not make (no instance, or no data) is left alone.
bool orb_exists(guest::Rdram rdram, guest::Global<uint32_t> which) {
  // The instance address is tested first, since data() is read through it.
  return which(rdram) != 0 && orb(rdram, which).data() != 0;
}

// Rewrites the orb's position from the character's, so it has to run again after each move for the
// orb to follow.
void place_orb(guest::Rdram rdram, guest::Global<uint32_t> which, NpcRecord npc, float lift) {
  if (!orb_exists(rdram, which))
    return;
  orb_data(rdram, which, kOrbX) = npc.pos().x();
  orb_data(rdram, which, kOrbY) = npc.pos().y() + lift;
  orb_data(rdram, which, kOrbZ) = npc.pos().z();
}

// The three coordinates are read in separate declarators, which fixes the order x, y, z. As
// arguments of the spawn call itself, the reads could happen in any order.
int32_t energy_burst(ScriptInstance script, int32_t kind, float scale, int32_t duration) {
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  effects::spawn_energy_in_out(script.rdram(), kind, static_cast<float>(x), static_cast<float>(y),
                               static_cast<float>(z), scale, duration);
  return kScriptDoneGoOn;
}

}  // namespace

int32_t ShowMervaMessage0(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  return merva_message(rdram, isInitialCall, 0);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8003EE98, ShowMervaMessage0)

int32_t ShowMervaMessage1(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  return merva_message(rdram, isInitialCall, 1);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8003EECC, ShowMervaMessage1)

int32_t DarkenModelsGradually(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // Scratch word 0 counts down from 25 to 0, one per call, so the darkening takes 25 calls.
  const guest::Field<int32_t> n = word(script, 0);
  if (isInitialCall) {
    call::all_models_set_tint_mode(rdram, 1);
    // The global holds an address, and the byte behind it is written only when that address is not
    // zero.
    if (data::current_model_byte(rdram) != 0)
      guest::store<uint8_t>(rdram, data::current_model_byte(rdram), 1);
    set_blend(rdram, 0);
    n = 25;
  }
  // The alpha rises by 10 per call: n = 25 gives 0, n = 24 gives 10, and the last call, n = 1,
  // gives 240. The models stay at that darkness when the function ends. The mask changes none of
  // these values, as they are even and fit in a byte.
  set_blend(rdram, (250 - 10 * n) & 0xFE);
  n -= 1;
  return n == 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8003EF00, DarkenModelsGradually)

int32_t BrightenModelsGradually(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // Counts 25, 20, 15, 10, 5, so brightening takes 5 calls against the 25 of darkening. The alphas
  // are 250, 200, 150, 100 and 50.
  const guest::Field<int32_t> n = word(script, 0);
  if (isInitialCall)
    n = 25;
  set_blend(rdram, (10 * n) & 0xFE);
  const int32_t was = n;
  n -= 5;
  // The test uses the count from before the subtraction. On that fifth call the alpha of 50 set
  // above is replaced at once by 0, so the fade ends with no darkening left.
  if (was == 5) {
    set_blend(rdram, 0);
    return kScriptDoneGoOn;
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8003EF98, BrightenModelsGradually)

int32_t FadeInVisitorNpc(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  // The alpha climbs from 0 in steps of 17 and meets 255 exactly on the 15th call (15 * 17 = 255).
  // The equality test below depends on that, so a new step must also divide 255.
  const NpcRecord npc = call::find_npc_by_id(rdram, kVisitorNpc);
  if (isInitialCall) {
    call::sound_start(rdram, 587);
    npc.base_alpha() = 0;
  }
  npc.base_alpha() += 17;
  return npc.base_alpha() == 255 ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8003F018, FadeInVisitorNpc)

int32_t FadeOutVisitorNpc(guest::Rdram rdram, ScriptInstance, bool) {
  // There is no first-call set-up: the fade starts from whatever alpha the character has. That
  // alpha must be a multiple of 17 for the steps to land on 0; from 255 it takes 15 calls.
  const NpcRecord npc = call::find_npc_by_id(rdram, kVisitorNpc);
  npc.base_alpha() -= 17;
  return npc.base_alpha() == 0 ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8003F084, FadeOutVisitorNpc)

int32_t AnimateVisitorNpcOrbs(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // In mode 0 the character hovers with its orbs and the script stays blocked until
  // SetVisitorOrbsGrowing sets mode 1. Mode 1 enlarges the orbs, then sets mode 2, and the next
  // call ends the orbs and finishes the script.
  const NpcRecord npc = call::find_npc_by_id(rdram, kVisitorNpc);
  const guest::Field<int32_t> a = word(script, 1);
  if (isInitialCall) {
    a = 0;
    // The resting height is saved because pos().y() is overwritten on every call. The sine is
    // added to this saved value, so the bobbing cannot drift.
    data::orb_base_height(rdram) = npc.pos().y();
    data::first_orb(rdram) =
        effects::spawn_energy_orb_wave(rdram, 0, npc.pos().x(), npc.pos().y(), npc.pos().z(), 0.4f, 0);
    // The second orb starts at a scale close to nothing and is enlarged only in mode 1.
    data::second_orb(rdram) =
        effects::spawn_energy_orb_wave(rdram, 3, npc.pos().x(), npc.pos().y(), npc.pos().z(), 0.00001f, 0);
    data::visitor_orb_mode(rdram) = 0;
    data::orb_delay(rdram) = 12;
    call::sound_start(rdram, 8308);
  }
  // Scratch word 1 is an angle in degrees, turned into radians here. The swing is 3 units either
  // way: 90 degrees gives the base height plus 3, and 270 degrees the base height minus 3. At 10
  // degrees per call a full swing takes 36 calls.
  npc.pos().y() =
      call::sine_radians(rdram, static_cast<float>(a) * 6.28318f / 360.0f) * 3.0f + data::orb_base_height(rdram);
  a = guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(a + 10)));
  // Both orbs are placed after the new height is written, so they bob with the character in the
  // same call.
  place_orb(rdram, data::first_orb, npc, 16.0f);
  place_orb(rdram, data::second_orb, npc, 5.0f);
  switch (data::visitor_orb_mode(rdram)) {
    case 1: {
      // Without this way out, a missing orb would leave mode 1 with nothing to enlarge and the
      // script blocked for good.
      if (!orb_exists(rdram, data::first_orb) || !orb_exists(rdram, data::second_orb)) {
        data::visitor_orb_mode(rdram) = 2;  // nothing to grow: finish
        return kScriptBlocked;
      }
      // The growth constant is a double, so the sum is made in double and rounded to float once.
      // The result is capped at 3.5.
      float scale = static_cast<float>(static_cast<double>(orb_data(rdram, data::first_orb, kOrbScale)) +
                                       data::first_orb_growth(rdram));
      orb_data(rdram, data::first_orb, kOrbScale) = scale > 3.5f ? 3.5f : scale;
      // The delay runs only in mode 1. With the starting value of 12, the first 12 calls just
      // count down and the 13th is the first to enlarge the second orb.
      if (data::orb_delay(rdram) != 0) {
        data::orb_delay(rdram) -= 1;
      } else {
        scale = static_cast<float>(static_cast<double>(orb_data(rdram, data::second_orb, kOrbScale)) + 0.5);
        orb_data(rdram, data::second_orb, kOrbScale) = scale;
        if (scale > 5.0f)
          data::visitor_orb_mode(rdram) = 2;
      }
      return kScriptBlocked;
    }
    case 2:
      // Each orb is checked on its own, because mode 2 is also reached when one of them is
      // missing. Shrinking it first keeps it from showing at full size while the end request is
      // still to be handled.
      for (const auto which : {data::first_orb, data::second_orb}) {
        if (!orb_exists(rdram, which))
          continue;
        orb_data(rdram, which, kOrbScale) = 0.00001f;
        orb(rdram, which).flags() |= kEffectEndRequest;
      }
      return kScriptDone;
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8003F0C4, AnimateVisitorNpcOrbs)

int32_t SetVisitorOrbsGrowing(guest::Rdram rdram, ScriptInstance, bool) {
  // This has to come after the first call of AnimateVisitorNpcOrbs, which sets the mode back to 0
  // and would lose the request.
  data::visitor_orb_mode(rdram) = 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8003F384, SetVisitorOrbsGrowing)

int32_t CopyCameraVectorToLocals(guest::Rdram rdram, ScriptInstance script, bool) {
  // Copies the three floats at offsets 0x48, 0x4C and 0x50 of the current camera into local words
  // 0 to 2. The fractions are cut off towards zero, so -12.7 becomes -12.
  const guest::addr_t camera = cameras(rdram, data::current_camera_id(rdram)).address();
  for (int32_t i = 0; i < 3; ++i)
    script.localWords(i) = guest::trunc_w(guest::load<float>(rdram, camera + 0x48 + 4u * static_cast<uint32_t>(i)));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8003F398, CopyCameraVectorToLocals)

int32_t TestPlayerDataByte28A(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = player_stats(rdram).coinless_victories() > 0 ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8003F3F4, TestPlayerDataByte28A)

int32_t SpawnEnergyInOutSlow(guest::Rdram, ScriptInstance script, bool) { return energy_burst(script, 6, 1.2f, 30); }
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8003F414, SpawnEnergyInOutSlow)

int32_t SpawnEnergyInOutFast(guest::Rdram, ScriptInstance script, bool) { return energy_burst(script, 9, 5.0f, 15); }
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8003F4CC, SpawnEnergyInOutFast)

int32_t AnimateEnemyDefeat(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // Scratch word 1 runs from 20 down to 0, so the whole defeat takes 20 calls. Stars come on the
  // 6th call (t = 15), smoke and drops on the 11th (t = 10).
  const EnemyRecord enemy(rdram, static_cast<guest::addr_t>(script.ownerActorId().get()));
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const guest::Field<int32_t> t = word(script, 1);
  if (isInitialCall) {
    word(script, 0) = 0;
    t = 20;
  }
  // Odd counts show the character and even counts hide it, so it blinks on alternate calls,
  // starting hidden at 20.
  if ((t & 1) != 0)
    npc.flags() &= ~kNpcNotDrawn;
  else
    npc.flags() |= kNpcNotDrawn;
  if (t == 15) {
    call::sound_start(rdram, 997);
    effects::spawn_damage_stars(rdram, 1, npc.pos().x(), npc.pos().y() + static_cast<float>(npc.collision_height() / 2),
                                npc.pos().z(), 0.0f, -1.0f, 0.0f, 10);
  }
  if (t == 10) {
    effects::spawn_effect_01(rdram, npc.pos().x(), npc.pos().y() + 10.0f, npc.pos().z() + 10.0f);
    call::spawn_enemy_drops(rdram, enemy);
  }
  t -= 1;
  if (t == 0) {
    // The last call ran with t = 1, an odd count that has just made the character visible, so it
    // must be hidden again before the script finishes.
    npc.flags() |= kNpcNotDrawn;
    return kScriptDone;
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8003F580, AnimateEnemyDefeat)

int32_t ScatterPlayerCoins(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // Word 1 is the number of calls left and word 2 counts calls since the last chance of a coin. A
  // chance comes every fifth call, so 40 calls give 8 chances and at most 8 lost coins.
  if (isInitialCall) {
    word(script, 0) = 0;
    word(script, 1) = 40;
    word(script, 2) = 0;
  }
  word(script, 2) += 1;
  if (word(script, 2) > 4) {
    const PlayerStatsRecord stats = player_stats(rdram);
    // The random number is drawn first, even when the player has no coins. The coin test then
    // keeps the count from going below zero.
    if (call::random_number(rdram, 100) < 50 && stats.coins() != 0) {
      // The coin leaves the player's count as it appears in the world, at the top of the player's
      // collision height.
      stats.coins() -= 1;
      const PlayerRecord player = player_record(rdram);
      call::item_entity_spawn_ex(rdram, kCoinItem343, player.pos_x(),
                                 player.pos_y() + static_cast<float>(player.collision_height()), player.pos_z(), 3, 0,
                                 0);
    }
    // The wait starts over whether or not a coin fell.
    word(script, 2) = 0;
  }
  word(script, 1) -= 1;
  return word(script, 1) == 0 ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8003F6E8, ScatterPlayerCoins)

}  // namespace game
