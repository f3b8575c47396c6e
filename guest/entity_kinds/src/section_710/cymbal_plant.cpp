// The cymbal plant's catch-and-clap sequence.

#include "entity_kinds/cymbal_plant.h"

#include <cmath>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "entity_kinds/kind_data.h"
#include "game_data/camera.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"

namespace game {

namespace {

// Takes a player who steps on the plant through being drawn in, clapped, held and let go. The idle
// callback moves a state from 0 to 6, and a countdown in the plant's data times states 1, 2 and 5.
// The catch locks input and fixes a pull step and heading once; state 1 then applies them on each
// call. Input is unlocked at the end of state 5 and the partner is released at the end of state 6,
// so a new way out of the sequence has to undo both.
constexpr float kClapRotation = 80.0f;
constexpr uint32_t kClapImgfx = 0x10002;

CymbalPlantData cymbal_data(Entity plant) { return kinds::data_of<CymbalPlantData>(plant); }

// The timer counts down; true when it reached 0.
bool tick(CymbalPlantData data) {
  // The cast keeps the count in 16 bits: 1 becomes 0 and reports true, but 0 becomes 65535, so a
  // state's timer must be loaded before its first tick.
  data.timer() = static_cast<uint16_t>(data.timer() - 1);
  return data.timer() == 0;
}

void clear_player_imgfx(guest::Rdram rdram) { call::player_sprite_apply_imgfx(rdram, 0, -1, 0, 0, 0, 0, 0, 0); }

void catch_player(guest::Rdram rdram, Entity plant, CymbalPlantData data) {
  const PlayerRecord player = player_record(rdram);
  if (partner_action(rdram).partner_ability_id() != 0)
    player.flags2() = player.flags2() | PlayerRecord::kFlag2_04;
  call::partner_set_follow_mode_40(rdram);
  player.flags2() = player.flags2() | kPlayerHeldByPlant;
  data.timer() = kCymbalPullFrames;
  // State 0 clears this count whenever it finds the player off the plant, so it only builds up if
  // the player is back on by the first call after state 6 ends.
  data.catches() = static_cast<uint8_t>(data.catches() + 1);
  data.state() = 1;
  call::player_begin_input_lock(rdram);
  call::player_change_action(rdram, 0);
  call::animator_start_script(rdram, plant.model_id(), kCymbalClapScript);
  call::sound_start(rdram, kCymbalSound);
  // State 1 pulls with these values from the next call on, so they have to be ready by the end of
  // the catch.
  call::entity_CymbalPlant_aim_player(rdram, plant);
}

}  // namespace

void entity_CymbalPlant_idle(guest::Rdram rdram, Entity plant) {
  const CymbalPlantData data = cymbal_data(plant);
  const PlayerRecord player = player_record(rdram);
  switch (data.state()) {
    case 0:
      if (!kinds::player_stands_on(plant))
        data.catches() = 0;
      else
        catch_player(rdram, plant, data);
      break;
    case 1: {
      player.flags2() = player.flags2() | kPlayerHeldByPlant;
      // Kept until after the pull, so the call that ends the countdown still moves the player: a
      // timer of N gives N pulls.
      const bool done = tick(data);
      call::entity_CymbalPlant_pull_player(rdram, plant);
      if (done) {
        call::request_vibration(rdram, 0x80, 10);
        data.timer() = kCymbalClapFrames;
        data.state() = 2;
        // Must be read before the clap rotation overwrites it. The value is held once for the
        // whole game, not in each plant's data.
        data::cymbal_saved_rotation(rdram) = player.sprite_rotation();
        player.sprite_rotation() = kClapRotation;
        player.flags() = player.flags() | kPlayerClapped;
      }
      break;
    }
    case 2:
      if (tick(data)) {
        data.state() = 3;
        clear_player_imgfx(rdram);
        call::player_sprite_apply_imgfx_simple(rdram, kClapImgfx, 5, 0x13, 1, 1, 0, 0);
      }
      break;
    case 3:
      data.state() = 4;
      break;
    case 4:
      player.sprite_rotation() = data::cymbal_saved_rotation(rdram);
      // An exact comparison: a saved rotation of 0 gives heading 270, and anything else gives 90.
      player.facing_heading() = data::cymbal_saved_rotation(rdram) == 0.0f ? 270.0f : 90.0f;
      data.timer() = kCymbalForcedFrames;
      data.state() = 5;
      break;
    case 5:
      if (tick(data)) {
        data.state() = 6;
        clear_player_imgfx(rdram);
        call::player_end_input_lock(rdram);
        player.flags() = player.flags() & ~kPlayerClapped;
      }
      break;
    case 6:
      // Waiting for the player to step off keeps state 0 from catching the same player again at
      // once.
      if (!kinds::player_stands_on(plant) && partner_action(rdram).partner_ability_active() == 0) {
        data.state() = 0;
        call::partner_resume_following(rdram);
        call::phys_adjust_cam_on_landing(rdram);
      }
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BB9E0, entity_CymbalPlant_idle)

void entity_CymbalPlant_aim_player(guest::Rdram rdram, Entity plant) {
  const CymbalPlantData data = cymbal_data(plant);
  const PlayerRecord player = player_record(rdram);
  const float px = plant.pos().x() - 2.0f, pz = plant.pos().z() - 2.0f;
  const float distance = call::planar_distance(rdram, px, pz, player.pos_x(), player.pos_z());
  // A quarter of the distance at the catch, never recomputed: from 20 units away the step is 5,
  // and four pulls arrive.
  data.pull_step() = static_cast<float>(std::fabs(static_cast<double>(distance) * 0.25));
  data.pull_heading() = call::angle_to_point(rdram, player.pos_x(), player.pos_z(), px, pz);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BB8D4, entity_CymbalPlant_aim_player)

void entity_CymbalPlant_pull_player(guest::Rdram rdram, Entity plant) {
  const CymbalPlantData data = cymbal_data(plant);
  const PlayerRecord player = player_record(rdram);
  // Set before the move, so the camera's focus trails the player by one step.
  cameras(rdram, 0).focus().set(player.pos_x(), player.pos_y(), player.pos_z());
  call::move_point_by_heading(rdram, player.pos_x().address(), player.pos_z().address(), data.pull_step(),
                              data.pull_heading());
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BB98C, entity_CymbalPlant_pull_player)

}  // namespace game
