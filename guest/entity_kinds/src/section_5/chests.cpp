// The chests' and the giant chest's callbacks.

#include <algorithm>
#include <bit>
#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/entity_kinds.h"
#include "entities_models/entity_commands.h"
#include "entity_kinds/chests.h"
#include "entity_kinds/kind_drawing.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Runs the chests from inspection through opening, item scene and closing, each as a state machine
// advanced one step per call. The idle step detects the inspection and runs the command list;
// entity_Chest_start_opening must set the timers before entity_Chest_open or
// entity_GiantChest_present_item runs. The giant chest's item is spawned by
// entity_GiantChest_give_equipment, whose stored position and index the scene then uses to move
// it. All states, timers and angles live in the chest's data, so nothing is kept between calls
// elsewhere.
enum OpenState : uint8_t { kLidLift, kLidPause, kLidSwing, kLidRebound, kLidHold, kLidOpen };
// Closing and the item scene both keep their state in substate, so the two can't run at the same
// time. The lid's opening has its own open_state, which lets the item scene step the lid and the
// item in one call.
enum CloseState : uint8_t { kCloseStart, kCloseSwing, kCloseSettle, kCloseHold, kClosed };
enum SceneState : uint8_t { kSceneWait, kSceneRise, kSceneCarry, kSceneHandOver };
constexpr uint32_t kPlayerFlag2NoInspect = 0x1, kPlayerFlag2InspectPressed = 0x10;
constexpr uint32_t kChestShut = 0x4000;
constexpr float kFrontReach = 40.0f;
constexpr uint32_t kOpenedLidAngle = 0xC1E5999A;  // -28.7
constexpr int32_t kSoundChestOpens = 0x1D3;
// Both are byte offsets from the entity's kind data: the fixed-point hinge matrix and the lid's
// display list.
constexpr uint32_t kHingeMatrix = 0xC48, kLidList = 0xDC0;
constexpr int32_t kAreaWithSlowCarry = 18;
constexpr uint32_t kAnimHoldItemUp = 0x6000C;
constexpr int32_t kScriptPriority = 10, kScriptState = 0x20;

struct AreaScript {
  int16_t area;
  guest::addr_t script;
};
constexpr AreaScript kAreaScripts[] = {{11, 0x802EAB30}, {2, 0x802EAC40}, {18, 0x802EAC84}};

// The equipment each giant-chest item sets: which level and to what.
struct Equipment {
  int32_t item;
  bool hammer;
  int8_t level;
};
constexpr Equipment kEquipment[] = {{1, false, 0}, {2, false, 1}, {3, false, 2},
                                    {4, true, 0},  {5, true, 1},  {6, true, 2}};

// Takes degrees because the lid phases and scene angles are stored in degrees, while the guest
// call wants radians.
float sine_degrees_of(guest::Rdram rdram, float degrees) {
  return call::sine_radians(rdram, degrees_to_radians(degrees));
}
float cosine_degrees_of(guest::Rdram rdram, float degrees) {
  return call::cosine_radians(rdram, degrees_to_radians(degrees));
}

// The heading from the entity to the player, wrapped so that it can be compared with another
// wrapped angle.
float toward_player(guest::Rdram rdram, Entity entity) {
  const PlayerRecord player = player_record(rdram);
  return call::wrap_angle_360(
      rdram, call::angle_to_point(rdram, entity.pos().x(), entity.pos().z(), player.pos_x(), player.pos_z()));
}

}  // namespace

void entity_GiantChest_start_area_script(guest::Rdram rdram, Entity) {
  const int16_t area = game_status(rdram).area();
  // An area absent from the table launches nothing. Each area appears once, so at most one script
  // starts.
  for (const AreaScript& a : kAreaScripts)
    if (a.area == area)
      call::launch_script(rdram, a.script, kScriptPriority, kScriptState);
}
GUEST_FUNCTION(guest::kSection5, 0x802E6E20, entity_GiantChest_start_area_script)

void entity_GiantChest_start_area_script_b(guest::Rdram rdram, Entity) {
  // Unlike the table search, this always launches a script: one for area 11, the other for every
  // other area.
  call::launch_script(rdram, game_status(rdram).area() == 11 ? 0x802EAC0C : 0x802EACC8, kScriptPriority, kScriptState);
}
GUEST_FUNCTION(guest::kSection5, 0x802E6E90, entity_GiantChest_start_area_script_b)

void entity_Chest_setup_render(guest::Rdram rdram, int32_t slot) {
  const Entity entity = call::entity_lookup(rdram, slot);
  const guest::addr_t base = entity.kind_data();
  guest::Frame frame(rdram);
  const FloatMatrix lid = frame.alloc<FloatMatrix>(), hinge = frame.alloc<FloatMatrix>();
  call::mtx_f_rotate_axis(rdram, lid, chest_data(rdram, entity).lid_angle(), 1.0f, 0.0f, 0.0f);
  call::mtx_fixed_to_f(rdram, hinge, FixedMatrix(rdram, base + kHingeMatrix));
  // The lid turns about its own x axis first and the hinge matrix then places it; swapping the
  // factors would swing the lid about the wrong point.
  call::mtx_f_multiply(rdram, lid, hinge, lid);
  // The lid matrix is multiplied onto the current one for the lid's list alone, and the pop
  // restores the matrix beneath it.
  const gbi::Command commands[] = {gbi::matrix(kKindMatrixMultiply, kind_matrix_slot(rdram, lid)),
                                   gbi::call_list(base + kLidList), kKindPopMatrix};
  gfx_append(rdram, commands);
}
GUEST_FUNCTION(guest::kSection5, 0x802E6ED8, entity_Chest_setup_render)

void entity_Chest_check_opened(guest::Rdram rdram, Entity entity) {
  const ChestData data = chest_data(rdram, entity);
  // A save flag of 0xFFFF means the chest has none and stays as created. The check comes first so
  // that this value is never looked up.
  if (data.save_flag() == 0xFFFF || call::save_flag_test(rdram, data.save_flag()) == 0)
    return;
  entity.flags() |= kChestShut;
  data.item() = -1;
  // Loads the exact float bits. The resting angle is near the one the closing motion ends on,
  // about -27 after a full opening and closing.
  data.lid_angle() = std::bit_cast<float>(kOpenedLidAngle);
  call::entity_start_commandlist(rdram, entity, data::kChestOpenedList);
}
GUEST_FUNCTION(guest::kSection5, 0x802E7034, entity_Chest_check_opened)

void entity_Chest_idle_step(guest::Rdram rdram, Entity entity) {
  const PlayerRecord player = player_record(rdram);
  // In the heading used by angle_to_point, the model's front is 180 minus its rotation: rotation 0
  // faces positive z, which is heading 180.
  const float front = call::wrap_angle_360(rdram, 180.0f - entity.rotation().y());
  const float diff = std::fabs(front - toward_player(rdram, entity));
  // Inspection is refused when the player's flag forbids it, the player stands on the chest, or
  // the player is over 40 degrees off its front. Both ends of the range are tested because
  // headings wrap: front 350 and player 10 give a difference of 340, which is really 20 degrees
  // and passes, since 340 is not below 320.
  if ((player.flags2() & kPlayerFlag2NoInspect) != 0 || (entity.contact_set() & kEntityContactFloor) != 0 ||
      (kFrontReach < diff && diff < 360.0f - kFrontReach)) {
    entity.flags() &= ~kEntityInspectable;
    return;
  }
  entity.flags() |= kEntityInspectable;
  // Being in front only makes the chest inspectable; opening also needs the press and the interact
  // contact on the same call.
  if ((player.flags2() & kPlayerFlag2InspectPressed) == 0 || (entity.contact_set() & kEntityContactInteract) == 0)
    return;
  call::run_entity_commandlist(rdram, entity);
  const ChestData data = chest_data(rdram, entity);
  // Zero is both kCloseStart and kSceneWait, so whichever sequence uses substate next begins at
  // its first step.
  data.substate() = 0;
  entity.flags() &= ~kEntityInspectable;
  // An empty chest has no item scene and takes no lock. entity_Chest_end_item_lock tests the same
  // word, so beginning and ending agree.
  if (data.item() != 0)
    call::player_begin_input_lock(rdram);
  call::partner_set_follow_mode_15(rdram);
}
GUEST_FUNCTION(guest::kSection5, 0x802E70B0, entity_Chest_idle_step)

void entity_Chest_start_opening(guest::Rdram rdram, Entity entity) {
  const ChestData data = chest_data(rdram, entity);
  data.lid_timer() = 10;
  data.lid_angle() = 0.0f;
  data.open_state() = kLidLift;
  // Gives the giant chest's scene 40 calls before the item rises. The lid spends 18 of them
  // lifting and pausing, so the rise begins partway through its swing.
  data.scene_timer() = 40;
  call::sound_start(rdram, kSoundChestOpens);
}
GUEST_FUNCTION(guest::kSection5, 0x802E71F8, entity_Chest_start_opening)

void entity_Chest_open(guest::Rdram rdram, Entity entity) {
  const ChestData data = chest_data(rdram, entity);
  switch (data.open_state()) {
    case kLidLift:
      // The lid cracks open by one degree a call and stops at -2, reached on the second of the ten
      // calls.
      data.lid_angle() = std::max(data.lid_angle() - 1.0f, -2.0f);
      data.lid_timer() = static_cast<uint8_t>(data.lid_timer() - 1);
      if (data.lid_timer() == 0) {
        data.lid_timer() = 8;
        data.open_state() = kLidPause;
      }
      break;
    case kLidPause:
      data.lid_timer() = static_cast<uint8_t>(data.lid_timer() - 1);
      if (data.lid_timer() == 0) {
        data.lid_phase() = 0.0f;
        data.open_state() = kLidSwing;
      }
      break;
    case kLidSwing:
      // The phase goes from 4 to 180 in steps of 4, so the speed follows half a sine wave, slow at
      // both ends. The steps add up to about 86 degrees, leaving the lid near -88.
      data.lid_phase() += 4.0f;
      if (data.lid_phase() >= 180.0f)
        data.open_state() = kLidRebound;
      data.lid_angle() -= 3.0f * sine_degrees_of(rdram, data.lid_phase());
      break;
    case kLidRebound:
      // Past 180 the sine is negative, so the same subtraction now brings the lid back. Phases 181
      // to 190 return about 1.9 degrees, to roughly -86.
      data.lid_phase() += 1.0f;
      if (data.lid_phase() >= 190.0f) {
        data.lid_timer() = 10;
        data.open_state() = kLidHold;
      }
      data.lid_angle() -= 2.0f * sine_degrees_of(rdram, data.lid_phase());
      break;
    case kLidHold:
      data.lid_timer() = static_cast<uint8_t>(data.lid_timer() - 1);
      if (data.lid_timer() == 0) {
        // The giant chest's command list decides what follows, while an ordinary chest parks in
        // kLidOpen, where further calls do nothing.
        if (data.giant() != 0)
          call::run_entity_commandlist(rdram, entity);
        else
          data.open_state() = kLidOpen;
      }
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E7230, entity_Chest_open)

void entity_Chest_close(guest::Rdram rdram, Entity entity) {
  const ChestData data = chest_data(rdram, entity);
  // The start state only clears the phase, then falls into the switch, so the first swing step
  // happens on this same call.
  if (data.substate() == kCloseStart) {
    data.lid_phase() = 0.0f;
    data.substate() = kCloseSwing;
  }
  switch (data.substate()) {
    case kCloseSwing:
      // Phases 5 to 180 take 36 calls and add about 59.5 degrees, again slow at both ends.
      data.lid_phase() += 5.0f;
      if (data.lid_phase() >= 180.0f) {
        data.lid_phase() = 180.0f;
        data.substate() = kCloseSettle;
      }
      data.lid_angle() += 2.6f * sine_degrees_of(rdram, data.lid_phase());
      break;
    case kCloseSettle:
      // Phases 181 to 185 have a small negative sine, so the lid springs back open by about half a
      // degree before it rests.
      data.lid_phase() += 1.0f;
      if (data.lid_phase() >= 185.0f) {
        data.lid_phase() = 185.0f;
        data.lid_timer() = 10;
        data.substate() = kCloseHold;
      }
      data.lid_angle() += 2.0f * sine_degrees_of(rdram, data.lid_phase());
      break;
    case kCloseHold:
      data.lid_timer() = static_cast<uint8_t>(data.lid_timer() - 1);
      if (data.lid_timer() == 0) {
        data.substate() = kClosed;
        // Set only after the ten-call hold, so code that tests this flag sees the lid at rest.
        // entity_Chest_check_opened sets it directly for a chest opened earlier.
        entity.flags() |= kChestShut;
      }
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E742C, entity_Chest_close)

void entity_GiantChest_end_sparkle(guest::Rdram rdram, Entity entity) {
  const uint32_t sparkle = chest_data(rdram, entity).sparkle();
  // Zero means no sparkle was recorded, as with an empty chest, for which the scene spawns none.
  // The effect's own data address is checked too before it is written through.
  if (sparkle == 0)
    return;
  const uint32_t block = EffectObject(rdram, sparkle).data();
  if (block != 0)
    guest::store<int32_t>(rdram, block + 0x14, 10);
}
GUEST_FUNCTION(guest::kSection5, 0x802E75C0, entity_GiantChest_end_sparkle)

void entity_GiantChest_present_item(guest::Rdram rdram, Entity entity) {
  const ChestData data = chest_data(rdram, entity);
  // The entity is moved to the position worked out on the previous call, so a change made below
  // shows one call later.
  if (data.item() != 0)
    call::item_entity_move_to(rdram, data.item_index(), data.item_x().get(), data.item_y().get(), data.item_z().get());
  // The lid advances on every call whatever the scene's state, which keeps both on one clock.
  call::entity_Chest_open(rdram, entity);
  switch (data.substate()) {
    case kSceneWait:
      // Relies on the 40 set by entity_Chest_start_opening; a count of zero on entry would wrap to
      // 65535.
      data.scene_timer() = static_cast<uint16_t>(data.scene_timer() - 1);
      if (data.scene_timer() == 0) {
        data.sweep_angle() = 0.0f;
        data.arc_angle() = 20.0f;
        data.rise_speed() = 8.0f;
        data.substate() = kSceneRise;
      }
      break;
    case kSceneRise:
      // Rises 8 units on the first call, then less on each one until the speed is 2 or lower.
      data.item_y() += data.rise_speed();
      data.rise_speed() =
          static_cast<float>(static_cast<double>(data.rise_speed()) - data::giant_chest_rise_slowdown(rdram));
      if (data.rise_speed() <= 2.0f)
        data.substate() = kSceneCarry;
      break;
    case kSceneCarry: {
      const PlayerRecord player = player_record(rdram);
      // The arc angle runs from 20 in steps of 13, giving 13 calls. The first ten (20 to 137)
      // follow the cosine, up until 90 degrees and then down; the last three home in on the
      // player.
      if (data.arc_angle() < 140.0f) {
        data.item_y() += 3.0f * cosine_degrees_of(rdram, data.arc_angle());
      } else {
        // Aims 30 units above the player and closes a quarter of the gap each call: 40 units too
        // high gives a drop of 10. Once the quarter is at or below the threshold, a fixed drop of
        // 0.4 replaces it.
        const float m = (data.item_y() - player.pos_y() - 30.0f) * 0.25f;
        data.item_y() -= data::giant_chest_descent_threshold(rdram) >= m ? 0.4f : m;
      }
      const float s = sine_degrees_of(rdram, data.sweep_angle());
      const float d = degrees_to_radians(toward_player(rdram, entity));
      const float k = game_status(rdram).area() == kAreaWithSlowCarry ? 3.0f : 4.0f;
      // Heading 0 points along negative z, hence the plus for x and the minus for z. The sweep
      // starts at 0, so the item gathers speed gently and covers about 34 units over the carry, or
      // about 25 in the slow area.
      data.item_x() += k * call::sine_radians(rdram, d) * s;
      data.item_z() -= k * call::cosine_radians(rdram, d) * s;
      data.sweep_angle() = std::min(data.sweep_angle() + 8.0f, 180.0f);
      data.arc_angle() += 13.0f;
      if (data.arc_angle() >= 180.0f) {
        data.arc_angle() = 180.0f;
        data.scene_timer() = 7;
        data.substate() = kSceneHandOver;
        if (data.item() != 0) {
          call::player_set_anim_held(rdram, kAnimHoldItemUp);
          guest::Frame frame(rdram);
          // The sine and cosine are written through guest addresses, so they need guest stack
          // space: the sine first, the cosine four bytes on.
          const guest::addr_t out = frame.bytes(8);
          call::sincos_radians(rdram, degrees_to_radians(180.0f - cameras(rdram, 0).yaw()), out, out + 4);
          const float sine = guest::load<float>(rdram, out), cosine = guest::load<float>(rdram, out + 4);
          const float px = data.item_x() - 4.0f * sine, py = data.item_y() + 12.0f, pz = data.item_z() + 4.0f * cosine;
          effects::spawn_radial_shimmer(rdram, 0, px, py, pz, 1.0f, 100);
          // The sparkle field's address is passed for the effect to be recorded there, which is
          // where entity_GiantChest_end_sparkle looks for it.
          effects::spawn_effect_1b(rdram, 0, px, py, pz, 1.0f, data.sparkle().address());
        }
      }
      break;
    }
    case kSceneHandOver:
      data.scene_timer() = static_cast<uint16_t>(data.scene_timer() - 1);
      if (data.scene_timer() == 0) {
        call::run_entity_commandlist(rdram, entity);
        // Returning to the first state leaves the scene ready for a later run, which needs its
        // timer set again.
        data.substate() = kSceneWait;
      }
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E75E4, entity_GiantChest_present_item)

void entity_GiantChest_give_equipment(guest::Rdram rdram, Entity entity) {
  const ChestData data = chest_data(rdram, entity);
  const PlayerStatsRecord stats = player_stats(rdram);
  for (const Equipment& e : kEquipment) {
    if (e.item != data.item())
      continue;
    // The item picks both the field and the level: item 5 sets the hammer level to 1 and item 2
    // the boots level to 1. An item outside the table changes neither.
    if (e.hammer)
      stats.hammer_level() = e.level;
    else
      stats.boots_level() = e.level;
  }
  if (data.item() != 0) {
    const float yaw = entity.rotation().y();
    // Starts the item 10 units from the chest's centre along its front. The position is kept in
    // the data because the scene moves it from there.
    data.item_x() = entity.pos().x() + 10.0f * sine_degrees_of(rdram, yaw);
    data.item_y() = entity.pos().y();
    data.item_z() = entity.pos().z() + 10.0f * cosine_degrees_of(rdram, yaw);
    data.item_index() = call::item_entity_spawn(rdram, data.item(), data.item_x().get(), data.item_y().get(),
                                                data.item_z().get(), 1, -1);
  }
  // Set for an empty chest as well, so entity_Chest_check_opened can recognise it as opened.
  call::save_flag_set(rdram, data.save_flag());
}
GUEST_FUNCTION(guest::kSection5, 0x802E7AE4, entity_GiantChest_give_equipment)

}  // namespace game
