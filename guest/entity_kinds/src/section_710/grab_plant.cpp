// The grab plant: the callbacks its command lists string into the grab, the pull, the
// bobbing, the spawns and the release.

#include "entity_kinds/grab_plant.h"

#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "entities_models/entity_commands.h"
#include "entity_kinds/kind_data.h"
#include "entity_kinds/kind_drawing.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"

namespace game {

namespace {

// Provides the separate steps of a grab, with the order left to the command lists. The idle
// callback runs the lists of the plant and its linked entity while the plant has floor contact.
// Steps pass values to each other through the plant's data: aiming stores the step and heading
// that pulling uses, starting the bob stores the base height and phase that bobbing uses, and the
// first spawn stores the linked slot that idle looks up. Grabbing is undone by releasing, and the
// partner mode set in idle is undone by the sixth spawn, so a list needs to reach both.
constexpr float kBobHeight = 3.0f, kBobStep = 24.0f, kBobSoundPhase = 96.0f;
constexpr int32_t kReleaseAction = 0x1E, kHurtAction = 0x26;
constexpr uint32_t kHeldAnim = 0x8001F;

GrabPlantData grab_data(Entity plant) { return kinds::data_of<GrabPlantData>(plant); }

}  // namespace

void entity_GrabPlant_idle(guest::Rdram rdram, Entity plant) {
  // Without floor contact neither list is run from here, and the player and partner are left
  // alone.
  if ((plant.contact_set() & kEntityContactFloor) == 0)
    return;
  const PlayerRecord player = player_record(rdram);
  player.flags2() = player.flags2() | PlayerRecord::kFlag2_04;
  call::partner_set_follow_mode_40(rdram);
  // The plant's list runs first and the linked slot is read afterwards, so a slot stored during
  // this call is already picked up below.
  call::run_entity_commandlist(rdram, plant);
  // The linked entity is made by the first spawn step; without one only the plant goes on.
  const Entity linked = call::entity_lookup(rdram, grab_data(plant).linked());
  if (linked)
    call::run_entity_commandlist(rdram, linked);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC050, entity_GrabPlant_idle)

void entity_GrabPlant_grab_player(guest::Rdram rdram, Entity plant) {
  call::animator_start_script(rdram, plant.model_id(), kGrabPlantScript);
  // The input lock and the hidden shadow both last until the release step takes them back.
  call::player_begin_input_lock(rdram);
  call::player_hide_shadow(rdram);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC0B8, entity_GrabPlant_grab_player)

void entity_GrabPlant_aim_player(guest::Rdram rdram, Entity plant) {
  const GrabPlantData data = grab_data(plant);
  const PlayerRecord player = player_record(rdram);
  const float distance = call::planar_distance(rdram, plant.pos().x(), plant.pos().z(), player.pos_x(), player.pos_z());
  // The step is fixed here at a quarter of the distance: 40 units give 10 a call, so four pulls
  // reach the plant's centre and a fifth would overshoot. Aim once, before the first pull.
  data.pull_step() = static_cast<float>(std::fabs(static_cast<double>(distance) * 0.25));
  data.pull_heading() = call::angle_to_point(rdram, player.pos_x(), player.pos_z(), plant.pos().x(), plant.pos().z());
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC0F0, entity_GrabPlant_aim_player)

void entity_GrabPlant_pull_player(guest::Rdram rdram, Entity plant) {
  const GrabPlantData data = grab_data(plant);
  const PlayerRecord player = player_record(rdram);
  // The focus takes the position from before this call's move, so the view runs one step behind
  // the player.
  cameras(rdram, 0).focus().set(player.pos_x(), player.pos_y(), player.pos_z());
  call::move_point_by_heading(rdram, player.pos_x().address(), player.pos_z().address(), data.pull_step(),
                              data.pull_heading());
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC17C, entity_GrabPlant_pull_player)

void entity_GrabPlant_start_bob(guest::Rdram rdram, Entity plant) {
  const GrabPlantData data = grab_data(plant);
  // The player's present height becomes the middle of the bob, so this belongs after whatever last
  // changes that height and before the first bob.
  data.bob_base() = player_record(rdram).pos_y().get();
  data.bob_phase() = 0.0f;
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC3CC, entity_GrabPlant_start_bob)

// A 15-frame cycle with the sound once in each.
void entity_GrabPlant_bob_player(guest::Rdram rdram, Entity plant) {
  const GrabPlantData data = grab_data(plant);
  // Height is set from the stored base rather than added to the last one, so rounding can't make
  // the player drift. It swings up to 3 units either way.
  player_record(rdram).pos_y() =
      data.bob_base() + kBobHeight * call::sine_radians(rdram, degrees_to_radians(data.bob_phase()));
  data.bob_phase() = data.bob_phase() + kBobStep;
  // Exactly 360 is left alone and the next step turns 384 into 24. Fifteen steps of 24 make 360,
  // which keeps the cycle at 15 calls.
  if (data.bob_phase() > 360.0f)
    data.bob_phase() = data.bob_phase() - 360.0f;
  // The exact float comparison works because the phase stays a whole multiple of 24. From 0 it is
  // met on the fourth call, then every 15 calls; a step that misses 96 would silence the sound.
  if (data.bob_phase() == kBobSoundPhase)
    call::sound_start(rdram, kGrabPlantBobSound);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC3E4, entity_GrabPlant_bob_player)

void entity_GrabPlant_release_player(guest::Rdram rdram, Entity) {
  call::player_end_input_lock(rdram);
  call::player_show_shadow(rdram);
  // The action is changed last, once input is unlocked and the shadow is back.
  call::player_change_action(rdram, kReleaseAction);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC3A0, entity_GrabPlant_release_player)

int32_t entity_GrabPlant_spawn(guest::Rdram rdram, Entity plant, guest::addr_t blueprint) {
  // Position and yaw lose their fractions toward zero, so -10.7 becomes -10. The new slot is
  // returned, and the first spawn step is the one that keeps it.
  return call::create_entity(rdram, EntityKindDescriptor(rdram, blueprint), guest::trunc_w(plant.pos().x()),
                             guest::trunc_w(plant.pos().y()), guest::trunc_w(plant.pos().z()),
                             guest::trunc_w(plant.rotation().y()), 0x80000000u);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC1D0, entity_GrabPlant_spawn)

void entity_GrabPlant_spawn_1(guest::Rdram rdram, Entity plant) {
  grab_data(plant).linked() = call::entity_GrabPlant_spawn(rdram, plant, kGrabPlantBlueprints[0]);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC220, entity_GrabPlant_spawn_1)

void entity_GrabPlant_spawn_2(guest::Rdram rdram, Entity plant) {
  call::entity_GrabPlant_spawn(rdram, plant, kGrabPlantBlueprints[1]);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC250, entity_GrabPlant_spawn_2)

void entity_GrabPlant_spawn_3(guest::Rdram rdram, Entity plant) {
  // This step also costs the player 1 HP and starts the hurt action, so running it twice in a list
  // would hurt twice.
  call::player_lose_hp(rdram, 1);
  call::entity_GrabPlant_spawn(rdram, plant, kGrabPlantBlueprints[2]);
  call::player_change_action(rdram, kHurtAction);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC274, entity_GrabPlant_spawn_3)

void entity_GrabPlant_spawn_4(guest::Rdram rdram, Entity plant) {
  call::entity_GrabPlant_spawn(rdram, plant, kGrabPlantBlueprints[3]);
  const PlayerRecord player = player_record(rdram);
  // Both states are written directly, not through the action change the third step uses, and the
  // changed flag is cleared so that no fresh change is left marked. The held animation is then set
  // on top.
  player.prev_action_state() = 0;
  player.action_state() = 0;
  player.flags() = player.flags() & ~PlayerRecord::kActionChanged;
  call::player_set_anim_held(rdram, kHeldAnim);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC2B4, entity_GrabPlant_spawn_4)

void entity_GrabPlant_spawn_5(guest::Rdram rdram, Entity plant) {
  call::entity_GrabPlant_spawn(rdram, plant, kGrabPlantBlueprints[4]);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC308, entity_GrabPlant_spawn_5)

void entity_GrabPlant_spawn_6(guest::Rdram rdram, Entity plant) {
  call::entity_GrabPlant_spawn(rdram, plant, kGrabPlantBlueprints[5]);
  // Ends the follow mode that idle set for the partner. Idle sets it again on any later call with
  // floor contact.
  call::partner_resume_following(rdram);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC32C, entity_GrabPlant_spawn_6)

void entity_GrabPlant_spawn_7(guest::Rdram rdram, Entity plant) {
  call::entity_GrabPlant_spawn(rdram, plant, kGrabPlantBlueprints[6]);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC358, entity_GrabPlant_spawn_7)

void entity_GrabPlant_spawn_8(guest::Rdram rdram, Entity plant) {
  call::entity_GrabPlant_spawn(rdram, plant, kGrabPlantBlueprints[7]);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC37C, entity_GrabPlant_spawn_8)

}  // namespace game
