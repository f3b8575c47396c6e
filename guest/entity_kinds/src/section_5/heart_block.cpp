// The heart block: its set-up creates the heart above it; the heart throbs while idle
// and, once its block is struck from below, rises, spins up, restores the player's HP
// and FP, spirals sparkles down around the player, fades and gives the game back.

#include <algorithm>

#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/entity_kinds.h"
#include "entities_models/entity_commands.h"
#include "entity_kinds/block_content.h"
#include "entity_kinds/kind_spawning.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Drives a block and the content entity above it, each moved along by its own command list. The
// block's set-up creates the content and stores the block's slot in it; the content follows and
// throbs until its list reaches the heal callback, whose state, speeds and angles live in the
// content's data and advance one step a call. A callback that has finished runs the command list
// itself. The message pair shares one done word, and the wait gives back the time freeze, game
// flag and input lock that the opening took.
enum HealState : uint8_t { kHealStart, kHealRise, kHealSpinUp, kHealOrbit, kHealFade, kHealRelease };
constexpr int32_t kSoundHeal = 0x131;
constexpr uint8_t kSparkleKindPlain = 3, kSparkleKindArgument = 6;
constexpr float kOrbitFloor = 20.0f, kOrbitRadiusMax = 10.0f, kSpinMax = 30.0f;

// The heart bobs half a unit on a phase that turns back 30 degrees a frame.
void heart_bob(guest::Rdram rdram, Entity entity, BlockContentData data) {
  // The sine is added to the height as a step, not set as an offset; the twelve calls of a full
  // turn add up to about zero, so the heart keeps its level.
  entity.pos().y() += 0.5f * call::sine_radians(rdram, degrees_to_radians(data.bob_phase()));
  float phase = data.bob_phase() - 30.0f;
  if (phase < 0.0f)
    phase += 360.0f;
  data.bob_phase() = phase;
}

void heart_fade_step(guest::Rdram rdram, Entity entity, BlockContentData data) {
  heart_bob(rdram, entity, data);
  data.spin_speed() = std::min(data.spin_speed() + 1.0f, kSpinMax);
  float yaw = entity.rotation().y() + data.spin_speed();
  if (yaw >= 360.0f)
    yaw -= 360.0f;
  entity.rotation().y() = yaw;
  entity.alpha() = static_cast<uint8_t>(entity.alpha() - 5);
  // The floor keeps the byte from wrapping below zero while the orbit is still running: from 255
  // the alpha reaches 5 on the 50th call, and each later call goes to 0 and is put back to 5.
  if (entity.alpha() < 7) {
    entity.alpha() = 5;
    // The orbit also calls this step, so a heart that is already faint must wait for the fade
    // state before it may move on.
    if (data.state() == kHealFade)
      data.state() = kHealRelease;
  }
}

}  // namespace

void entity_HeartBlockContent__anim_heal(guest::Rdram rdram, Entity entity, int32_t) {
  const BlockContentData data = content_data(rdram, entity);
  const PlayerRecord player = player_record(rdram);
  switch (data.state()) {
    case kHealStart:
      effects::spawn_sparkles(rdram, 0, entity.pos().x().get(), entity.pos().y().get(), entity.pos().z().get(), 2.0f);
      data.bob_phase() = 0.0f;
      // The speed is used before it drops, so the rise covers 6, 5, 4 and 3 units, 18 in four
      // calls, and ends when 2 is left.
      data.rise_speed() = 6.0f;
      data.state() = kHealRise;
      return;
    case kHealRise:
      entity.pos().y() += data.rise_speed();
      data.rise_speed() -= 1.0f;
      if (data.rise_speed() <= 2.0f) {
        data.state() = kHealSpinUp;
        entity.flags() &= ~kEntityFacesCamera;
        data.spin_speed() = -10.0f;
        call::entity_set_model_commandlist(rdram, entity, data::kHeartModelSpin);
        entity.render_setup() = call::entity_content_setup_render.address;
      }
      return;
    case kHealSpinUp: {
      heart_bob(rdram, entity, data);
      entity.rotation().y() += data.spin_speed();
      // The spin winds backwards first: turns of -10, -8, -6, -4 and -2 degrees make -30 in five
      // calls, and the 0 it ends on is what the fade step builds up from.
      const float spin = data.spin_speed() + 2.0f;
      if (spin >= 0.0f) {
        data.orbit_angle() = 0.0f;
        data.orbit_radius() = 0.0f;
        data.state() = kHealOrbit;
        data.orbit_sparkle_counter() = 0;
        data.orbit_height() = static_cast<float>(player.collision_height() + 5);
        call::player_restore_hp(rdram, -1);
        call::player_restore_fp(rdram, -1);
        call::sound_start(rdram, kSoundHeal);
      }
      data.spin_speed() = spin;
      break;
    }
    case kHealOrbit: {
      data.orbit_radius() = static_cast<float>(
          std::min(static_cast<double>(data.orbit_radius()) + 2.0, static_cast<double>(kOrbitRadiusMax)));
      float angle = data.orbit_angle() + 18.0f;
      if (angle >= 360.0f)
        angle -= 360.0f;
      data.orbit_angle() = angle;
      const float a = degrees_to_radians(angle), r = data.orbit_radius(), h = data.orbit_height();
      data.orbit_height() = static_cast<float>(static_cast<double>(h) - data::heart_orbit_descent(rdram));
      // The counter starts at 0, so sparkles come on every second call, beginning with the second;
      // at 18 degrees a call they lie 36 degrees apart.
      if ((data.orbit_sparkle_counter() & 1) != 0)
        effects::spawn_sparkles(rdram, 3, player.pos_x() + r * call::sine_radians(rdram, a), player.pos_y() + h,
                                player.pos_z() - r * call::cosine_radians(rdram, a), 8.0f);
      data.orbit_sparkle_counter() = static_cast<uint8_t>(data.orbit_sparkle_counter() + 1);
      // The state changes before the fade step runs, so if alpha is already at its floor, that
      // same call goes on to the release state.
      if (data.orbit_height() < kOrbitFloor) {
        data.orbit_height() = kOrbitFloor;
        data.state() = kHealFade;
      }
      heart_fade_step(rdram, entity, data);
      break;
    }
    case kHealFade:
      heart_fade_step(rdram, entity, data);
      break;
    case kHealRelease:
      // The state is not changed again, so the content relies on the command list run at the end
      // to move it off this callback.
      player.flags2() &= ~kPlayerFlag2HeldByContent;
      call::player_end_input_lock(rdram);
      call::set_time_freeze_mode(rdram, 0);
      data::game_flags(rdram) &= ~kGameFlagKindHolds;
      call::run_entity_commandlist(rdram, entity);
      return;
    default:
      return;
  }
  // Reached only from the spin-up, orbit and fade states, since the others return. The remainder
  // keeps the write inside the ring whatever index is stored.
  const uint16_t index = data.history_index();
  data.yaw_history(index % BlockContentData::kHistorySlots) = entity.rotation().y().get();
  data.history_index() = static_cast<uint16_t>(index + 1 >= BlockContentData::kHistorySlots ? 0 : index + 1);
}
GUEST_FUNCTION(guest::kSection5, 0x802E4E04, entity_HeartBlockContent__anim_heal)

void entity_HeartBlock_idle_step(guest::Rdram rdram, Entity entity) { call::entity_block_update_sink(rdram, entity); }
GUEST_FUNCTION(guest::kSection5, 0x802E5308, entity_HeartBlock_idle_step)

void entity_HeartBlockContent_throb(guest::Rdram rdram, Entity entity) {
  call::entity_content_follow_parent(rdram, entity);
  if (entity.scale().x() < 1.0f)
    return;
  const BlockContentData data = content_data(rdram, entity);
  const uint8_t phase = data.throb_phase();
  if (phase == 0) {
    entity.scale().x() = static_cast<float>(static_cast<double>(entity.scale().x()) + data::heart_throb_growth(rdram));
    data.throb_phase() = 1;
  } else if (phase == 1) {
    const float scale = static_cast<float>(static_cast<double>(entity.scale().x()) - data::heart_throb_shrink(rdram));
    entity.scale().x() = scale;
    // Clamping to exactly 1 matters: a scale left just under it would be caught by the early
    // return above and the throb would stop.
    if (scale <= 1.0f) {
      entity.scale().x() = 1.0f;
      data.throb_phase() = 2;
    }
  } else if (phase <= 16) {
    // The pause lasts sixteen calls: fifteen count the phase from 2 up to 17 and one more resets
    // it to 0 for the next beat.
    data.throb_phase() = static_cast<uint8_t>(phase + 1);
  } else {
    data.throb_phase() = 0;
  }
  entity.scale().y() = entity.scale().x().get();
}
GUEST_FUNCTION(guest::kSection5, 0x802E5324, entity_HeartBlockContent_throb)

void entity_HeartBlockContent_follow_step(guest::Rdram rdram, Entity entity) {
  call::entity_content_follow_parent(rdram, entity);
}
GUEST_FUNCTION(guest::kSection5, 0x802E540C, entity_HeartBlockContent_follow_step)

void entity_HeartBlockContent_setup(guest::Rdram rdram, Entity entity) {
  call::entity_content_init(rdram, entity);
  call::entity_set_model_commandlist(rdram, entity, data::kHeartModelIdle);
}
GUEST_FUNCTION(guest::kSection5, 0x802E5428, entity_HeartBlockContent_setup)

void entity_HeartBlockContent_idle_step(guest::Rdram rdram, Entity entity) {
  call::entity_content_update(rdram, entity, 0);
  call::entity_HeartBlockContent_throb(rdram, entity);
}
GUEST_FUNCTION(guest::kSection5, 0x802E545C, entity_HeartBlockContent_idle_step)

void entity_HeartBlockContent_heal_step(guest::Rdram rdram, Entity entity) {
  call::entity_HeartBlockContent__anim_heal(rdram, entity, 0);
}
GUEST_FUNCTION(guest::kSection5, 0x802E548C, entity_HeartBlockContent_heal_step)

void entity_HeartBlockContent_switch_model(guest::Rdram rdram, Entity entity) {
  call::entity_set_model_commandlist(rdram, entity, data::kHeartModelAfter);
}
GUEST_FUNCTION(guest::kSection5, 0x802E54A8, entity_HeartBlockContent_switch_model)

void entity_HeartBlock_first_use_message(guest::Rdram rdram, Entity entity) {
  // With that partner present the message is skipped without setting the save flag, so the flag
  // records that the message was opened, not that the block was used.
  if (player_stats(rdram).partner_in_party(1) != 0 || call::save_flag_test(rdram, kHeartFirstUseFlag) != 0) {
    call::run_entity_commandlist(rdram, entity);
    return;
  }
  // The word must be cleared before the printer gets its address, because the wait callback takes
  // any value but 0 as finished.
  data::heart_message_done(rdram) = 0;
  call::msg_open_printer(rdram, kMessageHeartFirstUse, data::heart_message_done.address);
  call::set_time_freeze_mode(rdram, 1);
  data::game_flags(rdram) |= kGameFlagKindHolds;
  call::player_begin_input_lock(rdram);
  call::save_flag_set(rdram, kHeartFirstUseFlag);
}
GUEST_FUNCTION(guest::kSection5, 0x802E54CC, entity_HeartBlock_first_use_message)

void entity_HeartBlock_await_message(guest::Rdram rdram, Entity entity) {
  if (data::heart_message_done(rdram) == 0)
    return;
  call::run_entity_commandlist(rdram, entity);
  call::set_time_freeze_mode(rdram, 0);
  data::game_flags(rdram) &= ~kGameFlagKindHolds;
  call::player_end_input_lock(rdram);
}
GUEST_FUNCTION(guest::kSection5, 0x802E555C, entity_HeartBlock_await_message)

void entity_block_create_content(guest::Rdram rdram, Entity block, guest::addr_t blueprint) {
  // The argument is copied before the init and create calls, so the sparkle kind depends on what
  // the block was given, not on what the argument slot holds afterwards.
  const uint32_t argument = data::entity_creation_arguments(rdram, 0);
  call::entity_block_init_common(rdram, block);
  const int32_t slot = create_entity_at(rdram, blueprint, block, 0.0f);
  if (slot < 0)
    return;
  const BlockContentData data = content_data(rdram, call::entity_lookup(rdram, slot));
  data.parent_slot() = block.slot();
  data.sparkle_kind() = argument != 0 ? kSparkleKindArgument : kSparkleKindPlain;
}
GUEST_FUNCTION(guest::kSection5, 0x802E55A8, entity_block_create_content)

void entity_HeartBlock_setup(guest::Rdram rdram, Entity entity) {
  call::entity_block_create_content(rdram, entity, data::kHeartContentBlueprint);
}
GUEST_FUNCTION(guest::kSection5, 0x802E5648, entity_HeartBlock_setup)

}  // namespace game
