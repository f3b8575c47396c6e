// The star-box launcher: its trigger, the shake, the launch and its drawing.

#include "entity_kinds/star_box_launcher.h"

#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "data/entity_kinds.h"
#include "entities_models/entity_commands.h"
#include "entities_models/entity_update.h"
#include "entity_kinds/kind_data.h"
#include "entity_kinds/kind_drawing.h"
#include "entity_kinds/kind_textures.h"
#include "game_data/collision.h"
#include "game_data/collision_probes.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "player_movement/player_actions.h"

namespace game {

namespace {

// Shakes a struck box, throws it up, lets it bob and settle, then drops it back to its base. The
// trigger check starts the command list, and the launch callback runs its own states 1 to 6, going
// on with the list only after landing. Init's stored base position is what every later move is
// measured from. The trigger locks the player's actions and the launch's last state unlocks them,
// so a list that skips the launch would leave the lock on. The landed flag set at the trigger
// decides whether the entity is marked for its script.
constexpr float kRise = 50.0f, kRiseSpeed = 8.0f, kDropSpeed = 8.0f, kSquash = 2.0f;
constexpr float kPhaseStep = 2.0f, kWobbleStep = 30.0f;
constexpr uint8_t kPauseFrames = 8, kShakeCount = 4, kPlayerHoldFrames = 5;
constexpr uint32_t kProbeMask = 0x10000;
constexpr int32_t kLaunchSound = 0x2085;
constexpr uint32_t kBaseList = 0x1148;
constexpr kinds::Ci4Texture kLauncherFace{0x0A000D08, 0x0A000508, 128, 32, 1, 0, 7, 5};

StarBoxLauncherData launcher_data(Entity box) { return kinds::data_of<StarBoxLauncherData>(box); }

// The table holds byte pairs, a texture offset followed by its frame count, with 0xFF in the
// offset's place as the end.
uint8_t table(guest::Rdram rdram, int32_t i) {
  return guest::load<uint8_t>(rdram, data::kLauncherTextureTable + static_cast<uint32_t>(i));
}

float launcher_sin(guest::Rdram rdram, float degrees) { return call::sine_radians(rdram, degrees_to_radians(degrees)); }
float launcher_cos(guest::Rdram rdram, float degrees) {
  return call::cosine_radians(rdram, degrees_to_radians(degrees));
}

// Adds the step and takes 360 once when that reaches it.
float advance(float phase, float step) {
  // One subtraction is enough for a phase below 360 and these small steps: 330 + 30 gives 0, and
  // 350 + 30 gives 20.
  phase += step;
  return phase >= 360.0f ? phase - 360.0f : phase;
}

// The player stands on the box ahead of something the launcher throws toward.
bool target_ahead(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const float yaw = call::player_calc_sprite_yaw(rdram);
  guest::Frame frame(rdram);
  // The probe's point and length are passed by guest address, and the move below changes x and z
  // in place, so these are frame slots and not plain floats.
  const guest::addr_t x = frame.bytes(4), y = frame.bytes(4), z = frame.bytes(4), length = frame.bytes(4);
  guest::store<float>(rdram, x, player.pos_x());
  guest::store<float>(rdram, y, player.pos_y() + 5.0f);
  guest::store<float>(rdram, z, player.pos_z());
  // The probe starts 10 units ahead of the player the way the sprite faces, and 5 above the
  // player's position.
  call::move_point_by_heading(rdram, x, z, 10.0f, yaw);
  guest::store<float>(rdram, length, 10.0f);
  if (call::test_floor_two_rays(rdram, kProbeMask, x, y, z, length) == 0)
    return false;
  // Holds the result of the latest probe, so it has to be read before another collision test runs.
  const int32_t hit = data::last_collider_hit(rdram);
  return (hit & kEntityColliderBit) != 0 && call::entity_type_of(rdram, hit) == kLauncherTargetType;
}

}  // namespace

void entity_StarBoxLauncher_init(guest::Rdram, Entity box) {
  const StarBoxLauncherData data = launcher_data(box);
  box.render_setup() = call::entity_StarBoxLauncher_setup_gfx.address;
  // Later callbacks return the box to these values, so they must be taken before anything moves
  // it.
  data.base_x() = box.pos().x().get();
  data.base_y() = box.pos().y().get();
  data.base_z() = box.pos().z().get();
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BC9FC, entity_StarBoxLauncher_init)

void entity_StarBoxLauncher_check_trigger(guest::Rdram rdram, Entity box) {
  const StarBoxLauncherData data = launcher_data(box);
  const PlayerRecord player = player_record(rdram);
  const int16_t floor = player_contact(rdram).floor_collider();
  const int8_t action = player.action_state();
  int32_t t = 0;
  // A hammer swing from on top of the box ends up here even with no target ahead, and then the
  // branches below aren't tried, so hammer contact can't trigger it either.
  if ((floor & kEntityColliderBit) != 0 && (floor & 0xFF) == box.slot() && action == kActionHammer) {
    if (target_ahead(rdram))
      t = 1;
  } else if (kinds::player_stands_on(box) && (action == kActionSpinJumpImpact || action == kActionTornadoJumpImpact)) {
    t = 1;
  } else if ((box.contact_set() & kEntityContactHammer) != 0) {
    // Negative marks a plain hammer hit: the box still launches, but the landed flag stays clear
    // and the script isn't started.
    t = -1;
  }
  if (t == 0)
    return;
  // Cleared on each trigger so that a flag from an earlier launch can't carry over to a hammer
  // hit.
  data.flags() = data.flags() & ~kLauncherLanded;
  effects::spawn_damage_stars(rdram, 3, box.pos().x(), box.pos().y() + 35.0f, box.pos().z(), 0.0f, -1.0f, 0.0f, 3);
  if (t > 0)
    data.flags() = data.flags() | kLauncherLanded;
  // This dip of 2 stays through the shake, since restoring the position leaves y alone; the launch
  // rises from there.
  box.pos().y() = box.pos().y() - kSquash;
  call::run_entity_commandlist(rdram, box);
  data.counter() = kShakeCount;
  // Held until state 6 of the launch.
  call::player_begin_action_lock(rdram);
  player.camera_hold_frames() = kPlayerHoldFrames;
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BC2BC, entity_StarBoxLauncher_check_trigger)

void entity_StarBoxLauncher_shake(guest::Rdram, Entity box) {
  const StarBoxLauncherData data = launcher_data(box);
  // Set from the base, so the shake can't drift. A counter of 4 gives -1, +1, -1, +1 over four
  // calls.
  box.pos().x() = data.base_x() + ((data.counter() & 1) != 0 ? 1.0f : -1.0f);
  // Wraps to 255 when called at 0, so the list should make as many calls as the count allows.
  data.counter() = static_cast<uint8_t>(data.counter() - 1);
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BC514, entity_StarBoxLauncher_shake)

void entity_StarBoxLauncher_restore_position(guest::Rdram, Entity box) {
  const StarBoxLauncherData data = launcher_data(box);
  // The last shake leaves x one unit off the base. Height isn't restored here.
  box.pos().x() = data.base_x().get();
  box.pos().z() = data.base_z().get();
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BC558, entity_StarBoxLauncher_restore_position)

void entity_StarBoxLauncher_launch(guest::Rdram rdram, Entity box) {
  const StarBoxLauncherData data = launcher_data(box);
  // State 0 only prepares, and the switch then runs state 1 in the same call, so the rise starts
  // at once.
  if (data.state() == 0) {
    data.state() = 1;
    data.table_frames() = 0;
    data.table_position() = 0;
    data.phase() = 90.0f;
    // Loads the first pair but leaves the position at 0, so the first time the frames run out this
    // same pair is loaded again.
    data.texture_offset() = static_cast<int8_t>(table(rdram, 0));
    data.table_frames() = static_cast<int8_t>(table(rdram, 1));
    call::sound_start(rdram, kLaunchSound);
  }
  switch (data.state()) {
    case 1:
      // The speed is 8 at phase 90 and eases off as the sine falls. From 2 below the base, six
      // calls reach about 45.7 above it and the seventh passes 50 and is set to exactly 50.
      box.pos().y() = static_cast<float>(static_cast<double>(box.pos().y()) +
                                         static_cast<double>(kRiseSpeed) * launcher_sin(rdram, data.phase()));
      // Stopping at 180, where the sine is 0, keeps the box from being moved downward here.
      data.phase() = std::min(data.phase() + kPhaseStep, 180.0f);
      if (box.pos().y() > data.base_y() + kRise) {
        box.pos().y() = data.base_y() + kRise;
        data.state() = 2;
        data.wobble() = 2.0f;
        data.bob() = 3.0f;
        data.wobble_phase() = 90.0f;
      }
      break;
    case 2:
      box.rotation().z() = launcher_sin(rdram, data.wobble_phase()) * data.wobble();
      data.wobble_phase() = advance(data.wobble_phase(), kWobbleStep);
      // The phase carries on from the rise. Each call adds to the height, so the box need not be
      // at exactly 50 when the bobbing ends.
      box.pos().y() = box.pos().y() + launcher_cos(rdram, data.phase()) * data.bob();
      data.phase() = advance(data.phase(), kWobbleStep);
      data.bob() = static_cast<float>(data.bob() - data::launcher_bob_decay(rdram));
      // A shrinking bob moves on to the settling state with its remaining bob and wobble, which go
      // on fading there.
      if (static_cast<double>(data.bob()) < data::launcher_bob_end(rdram))
        data.state() = 3;
      break;
    case 3: {
      const float wobble = static_cast<float>(data.wobble() - data::launcher_settle_wobble_decay(rdram));
      data.wobble() = wobble <= 0.0f ? 0.0f : wobble;
      box.rotation().z() = launcher_sin(rdram, data.wobble_phase()) * data.wobble();
      data.wobble_phase() = advance(data.wobble_phase(), kWobbleStep);
      // The face's texture advances only in this state, so the length of the settling limits how
      // far through the table it gets.
      call::entity_StarBoxLauncher_step_texture_frames(rdram, box);
      box.pos().y() = box.pos().y() + launcher_cos(rdram, data.phase()) * data.bob();
      data.phase() = advance(data.phase(), kWobbleStep);
      data.bob() = static_cast<float>(data.bob() - data::launcher_settle_bob_decay(rdram));
      // The bob decides when settling ends, and any wobble left over is dropped by zeroing the
      // rotation below.
      if (data.bob() > 0.0f)
        break;
      data.bob() = 0.0f;
      data.counter() = kPauseFrames;
      data.state() = 4;
      box.rotation().z() = 0.0f;
      break;
    }
    case 4:
      // Loaded with 8, so the box hangs still for eight calls before it drops.
      data.counter() = static_cast<uint8_t>(data.counter() - 1);
      if (data.counter() == 0)
        data.state() = 5;
      break;
    case 5:
      box.pos().y() = box.pos().y() - kDropSpeed;
      // Checked with <= and then set exactly, because steps of 8 seldom land on the base: from 50
      // above, the seventh step ends 6 below it.
      if (box.pos().y() <= data.base_y()) {
        box.pos().y() = data.base_y().get();
        data.state() = 6;
      }
      break;
    case 6:
      // The one place the launch moves the list on, so the list stays on this callback until the
      // box is down. State 0 then readies the next launch.
      call::run_entity_commandlist(rdram, box);
      data.state() = 0;
      call::player_end_action_lock(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BC570, entity_StarBoxLauncher_launch)

// The table does not loop: at its end the last offset stays.
void entity_StarBoxLauncher_step_texture_frames(guest::Rdram rdram, Entity box) {
  const StarBoxLauncherData data = launcher_data(box);
  // A count of 3 lasts three calls, with the new pair read on the third.
  data.table_frames() = static_cast<int8_t>(data.table_frames() - 1);
  if (data.table_frames() > 0)
    return;
  const int32_t i = data.table_position();
  // The position isn't moved past the end mark, so later calls find it again and keep the offset.
  if (table(rdram, i) == 0xFF)
    return;
  data.texture_offset() = static_cast<int8_t>(table(rdram, i));
  data.table_frames() = static_cast<int8_t>(table(rdram, i + 1));
  data.table_position() = static_cast<int8_t>(i + 2);
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BC4B8, entity_StarBoxLauncher_step_texture_frames)

void entity_StarBoxLauncher_start_script(guest::Rdram rdram, Entity box) {
  // Only launches begun by a player on the box pass; a hammer hit from beside it leaves the flag
  // clear.
  if ((launcher_data(box).flags() & kLauncherLanded) != 0)
    call::entity_mark_if_bound(rdram, box);
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BC9CC, entity_StarBoxLauncher_start_script)

void entity_StarBoxLauncher_wait_script(guest::Rdram rdram, Entity box) {
  // Holds the command list where it is while the flag is set. If it was never set, the list goes
  // on at the first call.
  if ((box.flags() & kEntityWaitsForScript) == 0)
    call::run_entity_commandlist(rdram, box);
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BC99C, entity_StarBoxLauncher_wait_script)

// The base part at the base height, then the face's texture for the model's own list.
void entity_StarBoxLauncher_setup_gfx(guest::Rdram rdram, int32_t slot) {
  const Entity box = call::entity_lookup(rdram, slot);
  const StarBoxLauncherData data = launcher_data(box);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), t = frame.alloc<FloatMatrix>();
  call::mtx_f_identity(rdram, m);
  // Uses the box's x and z but the stored base height, so the base part shakes sideways with the
  // box yet stays down during the launch. It takes no rotation either, so the wobble doesn't reach
  // it.
  call::mtx_f_translate(rdram, t, box.pos().x(), data.base_y(), box.pos().z());
  call::mtx_f_multiply(rdram, m, t, m);
  kinds::draw_part(rdram, m, kKindMatrixLoad, box.kind_data() + kBaseList);
  // Added after the base part is drawn, so the face's texture and scroll affect only what follows
  // in the list.
  gfx_append(rdram, kinds::ci4_texture_setup(kLauncherFace));
  gfx_append(rdram, kinds::scrolled_tile(data.texture_offset()));
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BBE70, entity_StarBoxLauncher_setup_gfx)

}  // namespace game
