// The sink warp's rise, its exit wait, the entering test, the walk to the entrance and
// the sinking, and the rim it draws at its base height.

#include "entity_kinds/sink_warp.h"

#include <cmath>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/hud_sprites.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "entities_models/entity_commands.h"
#include "entities_models/entity_update.h"
#include "entity_kinds/kind_data.h"
#include "entity_kinds/kind_drawing.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/room_loading.h"
#include "guest/frame.h"

namespace game {

namespace {

// Drives a warp that waits for a save flag, rises, lets an arriving player step off, and later
// walks the player to its entrance, sinks them and starts a script. Each callback is a step that
// runs the entity's command list when it is done. The steps share one counter whose meaning
// changes: frames left to rise, stage of the exit wait, frames left to walk, frames left to sink.
// A step that counts therefore relies on the one before it to leave the right value. The freeze
// bit in the global game flags is on while the player stands on the warp.
SinkWarpData warp_data(Entity warp) { return kinds::data_of<SinkWarpData>(warp); }

void set_on_warp(guest::Rdram rdram, bool on) {
  // Changes only the contact freeze bit and keeps the other game flags.
  data::game_flags(rdram) = on ? data::game_flags(rdram) | kFlagContactFreeze : data::game_flags(rdram) & ~kFlagContactFreeze;
}

}  // namespace

void entity_SinkWarp_init(guest::Rdram rdram, Entity warp) {
  const SinkWarpData data = warp_data(warp);
  warp.render_setup() = call::entity_SinkWarp_setup_gfx.address;
  // The creation arguments are global, so the entrance, script and save flag are copied into the
  // warp's own data.
  data.entrance() = static_cast<int32_t>(data::entity_creation_arguments(rdram, 0));
  data.script() = data::entity_creation_arguments(rdram, 1);
  data.save_flag() = static_cast<int32_t>(data::entity_creation_arguments(rdram, 2));
  // Has to be taken before the height is lowered below, since the rim is drawn from it.
  data.base_height() = warp.pos().y();
  // Remembers whether the flag was set at creation. It chooses the starting depth here and later
  // tells entity_SinkWarp_rise to skip the climb.
  data.raised() = call::save_flag_test(rdram, data.save_flag());
  const double depth = data.raised() != 0 ? kSinkWarpRaisedDepth : kSinkWarpLoweredDepth;
  warp.pos().y() = static_cast<float>(static_cast<double>(warp.pos().y()) - depth);
}
GUEST_FUNCTION(guest::kSection5, 0x802E8F94, entity_SinkWarp_init)

void entity_SinkWarp_watch_flag(guest::Rdram rdram, Entity warp) {
  const SinkWarpData data = warp_data(warp);
  if (call::save_flag_test(rdram, data.save_flag()) == 0)
    return;
  // Loaded even for a warp that was raised from the start; its rise ends on the first call and
  // clears the counter.
  data.counter() = kSinkWarpRiseFrames;
  call::run_entity_commandlist(rdram, warp);
}
GUEST_FUNCTION(guest::kSection5, 0x802E89B0, entity_SinkWarp_watch_flag)

void entity_SinkWarp_rise(guest::Rdram rdram, Entity warp) {
  const SinkWarpData data = warp_data(warp);
  data.counter() = data.counter() - 1;
  // A count of 3 gives three calls that climb (2, 1, 0) and a fourth that ends the step.
  if (data.counter() == -1) {
    // Both ways out leave 0 here, because entity_SinkWarp_wait_exit starts from stage 0.
    data.counter() = 0;
    call::run_entity_commandlist(rdram, warp);
  } else if (data.raised() == 0) {
    warp.pos().y() = static_cast<float>(static_cast<double>(warp.pos().y()) + data::sink_warp_rise_step(rdram));
  } else {
    data.counter() = 0;
    call::run_entity_commandlist(rdram, warp);
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E89F8, entity_SinkWarp_rise)

// Holds the list while the player comes out of this warp's entrance: it goes on the frame
// after the player, having stood on something, is in the air.
void entity_SinkWarp_wait_exit(guest::Rdram rdram, Entity warp) {
  const SinkWarpData data = warp_data(warp);
  // A player who came in by another entrance is not waited for.
  if (data.entrance() != game_status(rdram).entry()) {
    call::run_entity_commandlist(rdram, warp);
    return;
  }
  const int16_t floor = player_contact(rdram).floor_collider();
  // Stage 0 waits for a positive collider and stage 1 for a negative one; a value of 0 changes
  // neither stage.
  switch (data.counter()) {
    case 0:
      if (floor > 0)
        data.counter() = 1;
      break;
    case 1:
      if (floor < 0)
        data.counter() = 2;
      break;
    default:
      call::run_entity_commandlist(rdram, warp);
      break;
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E8A58, entity_SinkWarp_wait_exit)

void entity_SinkWarp_check_enter(guest::Rdram rdram, Entity warp) {
  // Stepping off clears the freeze bit at once, before any lock or stick test.
  if ((warp.contact_set() & kEntityContactFloor) == 0) {
    set_on_warp(rdram, false);
    return;
  }
  set_on_warp(rdram, true);
  const PlayerRecord player = player_record(rdram);
  if ((player.flags() & (PlayerRecord::kActionLocked | PlayerRecord::kInputLocked)) != 0)
    return;
  // Dropping the sign of the sideways axis makes left and right count alike, so one upper limit
  // covers both sides. A stick at rest has no direction and is turned away first.
  const int32_t sx = std::abs(player.stick_x()), sy = player.stick_y();
  if (sx == 0 && sy == 0)
    return;
  if (call::angle_to_point(rdram, 0.0f, 0.0f, static_cast<float>(sx), static_cast<float>(sy)) < kSinkWarpStickRange)
    call::run_entity_commandlist(rdram, warp);
}
GUEST_FUNCTION(guest::kSection5, 0x802E8ADC, entity_SinkWarp_check_enter)

void entity_SinkWarp_walk_to_entrance(guest::Rdram rdram, Entity warp) {
  const SinkWarpData data = warp_data(warp);
  const PlayerRecord player = player_record(rdram);
  const RoomSetupRecord config = call::get_loaded_map_config(rdram);
  // Entries are 16 bytes each, so entrance 2 lies 32 bytes in. Only x at offset 0 and z at offset
  // 8 are read, as the walk is level.
  const guest::addr_t entrance = config.entries() + 16u * static_cast<uint32_t>(data.entrance());
  const float ex = guest::load<float>(rdram, entrance + 0x0), ez = guest::load<float>(rdram, entrance + 0x8);
  const float distance = call::distance_to_player(rdram, ex, ez);
  // A distance of 30 at speed 4 gives 7 frames. Less than one step would give 0, which is raised
  // to 1 so that the forced move still has a frame.
  int32_t frames = guest::trunc_w(distance / player.run_speed());
  if (frames == 0)
    frames = 1;
  // Matches the length of the forced move, so entity_SinkWarp_count_down can wait it out.
  data.counter() = frames;
  const float yaw = call::angle_to_point(rdram, player.pos_x(), player.pos_z(), ex, ez);
  call::player_begin_input_lock(rdram);
  call::player_begin_action_lock(rdram);
  call::player_force_move(rdram, frames, yaw, player.run_speed());
}
GUEST_FUNCTION(guest::kSection5, 0x802E8BC0, entity_SinkWarp_walk_to_entrance)

void entity_SinkWarp_count_down(guest::Rdram rdram, Entity warp) {
  const SinkWarpData data = warp_data(warp);
  data.counter() = data.counter() - 1;
  // A count of 7 lets seven calls pass and runs the list on the eighth.
  if (data.counter() == -1)
    call::run_entity_commandlist(rdram, warp);
}
GUEST_FUNCTION(guest::kSection5, 0x802E8C94, entity_SinkWarp_count_down)

void entity_SinkWarp_begin_sink(guest::Rdram rdram, Entity warp) {
  const PlayerRecord player = player_record(rdram);
  // Turns the player half a circle from the current camera's yaw.
  player.facing_heading() = cameras(rdram, data::current_camera_id(rdram)).yaw() + 180.0f;
  warp_data(warp).counter() = kSinkWarpSinkFrames;
  player.render_mode() = kPlayerDrawSinking;
  call::player_sprite_apply_imgfx_simple(rdram, kSinkWarpImgfx, 5, 2, 1, 1, 0, 0);
  call::sound_start(rdram, kSinkWarpSound);
  call::player_hide_shadow(rdram);
}
GUEST_FUNCTION(guest::kSection5, 0x802E8CCC, entity_SinkWarp_begin_sink)

void entity_SinkWarp_sink(guest::Rdram rdram, Entity warp) {
  const SinkWarpData data = warp_data(warp);
  const PlayerRecord player = player_record(rdram);
  // Lowered before the count is tested, so the last call sinks the player by one unit too, and
  // then by 50 more.
  player.pos_y() = player.pos_y() - 1.0f;
  data.counter() = data.counter() - 1;
  if (data.counter() != -1)
    return;
  player.render_mode() = kPlayerDrawSinking;
  player.pos_y() = player.pos_y() - 50.0f;
  // The same effect that entity_SinkWarp_begin_sink started, now with all its arguments zero.
  call::player_sprite_apply_imgfx_simple(rdram, kSinkWarpImgfx, 0, 0, 0, 0, 0, 0);
  call::run_entity_commandlist(rdram, warp);
}
GUEST_FUNCTION(guest::kSection5, 0x802E8D74, entity_SinkWarp_sink)

void entity_SinkWarp_start_script(guest::Rdram rdram, Entity warp) {
  // The player need not step off for the freeze bit to go; it is cleared before the script is
  // bound.
  set_on_warp(rdram, false);
  warp.bound_script_source() = warp_data(warp).script();
  call::entity_mark_if_bound(rdram, warp);
}
GUEST_FUNCTION(guest::kSection5, 0x802E8E10, entity_SinkWarp_start_script)

// The rim stays at the base height while the body rises.
void entity_SinkWarp_setup_gfx(guest::Rdram rdram, int32_t slot) {
  const Entity warp = call::entity_lookup(rdram, slot);
  const SinkWarpData data = warp_data(warp);
  guest::Frame frame(rdram);
  const FloatMatrix s = frame.alloc<FloatMatrix>(), t = frame.alloc<FloatMatrix>();
  call::mtx_f_scale(rdram, s, warp.scale().x(), warp.scale().y(), warp.scale().z());
  // Uses the stored base height, one unit up, and not the warp's current y.
  call::mtx_f_translate(rdram, t, warp.pos().x(), data.base_height() + 1.0f, warp.pos().z());
  // Scale goes first so that it does not stretch the position. The result is loaded in place of
  // the current matrix, so it has to hold the whole placement.
  call::mtx_f_multiply(rdram, s, t, s);
  kinds::draw_part(rdram, s, kKindMatrixLoad, kSinkWarpRimList);
}
GUEST_FUNCTION(guest::kSection5, 0x802E8E4C, entity_SinkWarp_setup_gfx)

}  // namespace game
