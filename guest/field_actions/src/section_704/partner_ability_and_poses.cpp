// Action overlay 704: the partner-ability state, the slide down a floor too steep to
// stand on, and the short and held poses. Each update serves one state of its own.

#include <cmath>

#include "../action_common.h"
#include "../degree_trig.h"
#include "calls/boot_core.h"
#include "calls/player_movement.h"
#include "field_actions/action_updates.h"
#include "game_data/collision_probes.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "game_data/partner_overlays.h"
#include "guest/call.h"

namespace game {

namespace {

// The entry work of these states: the masks and the resets they share.
constexpr uint32_t kEntryMask = 0x7FF7FFF1u;
// Both masks clear the top bit and bits 1 to 3. kEntryMask clears bit 0x80000 as well, while this
// one leaves that bit as it was.
constexpr uint32_t kContactHitMask = 0x7FFFFFF1u;
// `flags2`: the face-stick pose times out only with this bit.
constexpr uint32_t kFaceStickTimesOut = 0x800000;
// The partners whose overlay function keeps the player on them during their ability.
constexpr uint8_t kForwardedPartners[] = {7, 8};

constexpr float kSlideScale = 3.0f, kMinSlideStep = 0.1f, kSlideProbeLength = 5.0f;
constexpr float kSlideEndSlope = 60.0f, kSlideEndSlopeSteepArea = 30.0f;
constexpr int16_t kSteepSlideArea = 10;

constexpr int16_t kShortPauseFrames = 5, kContactHitFrames = 30, kFaceStickFrames = 5, kFixedPoseFrames = 30;
constexpr uint32_t kHurtAnim = 0x10017, kHoldPoseAnim = 0x1001F, kFaceStickSideAnim = 0x80020, kFaceStickAnim = 0x60004,
                   kFixedPoseAnim = 0x80007, kAltFixedPoseAnim = 0xC0000, kAltFixedPoseEndAnim = 0xA0001;
constexpr uint32_t kDisguiseStanding = 0x00, kDisguiseFixedPose = 0x0C;

// The timer is left at zero, so a state that counts frames has to load action_timer after this
// call, as the short pause and the contact hit do.
void entry_resets(PlayerRecord player) {
  player.action_substate() = 0;
  player.action_timer() = 0;
  player.air_frames() = 0;
  player.apex_air_frames() = 0;
  player.speed() = 0.0f;
  player.flip_rotation() = 0.0f;
}

// A slide step component too small to carry the player is raised to 0.1 of its sign.
bool raise_small(float& component, double threshold) {
  // The comparison is strict, so a component equal to the threshold stays as it is. A component of
  // exactly zero under a positive threshold becomes +0.1, because only negative values take the
  // minus sign.
  if (!(threshold > std::fabs(component)))
    return false;
  component = component < 0.0f ? -kMinSlideStep : kMinSlideStep;
  return true;
}

void slide(guest::Rdram rdram, PlayerRecord player) {
  // The step grows with the slope: a floor at 30 degrees gives 0.5 * 3 = 1.5 units a frame.
  const float k = actions::sincos_of_degrees(rdram, data::player_floor_slope(rdram)).sine * kSlideScale;
  const actions::SinCos direction = actions::sincos_of_degrees(rdram, data::slope_slide_heading(rdram));
  float dx = direction.sine * k, dz = direction.cosine * k;
  // The x component has to be tested first, because its outcome picks the threshold for z: the
  // separate z value if x was raised, otherwise the one x was held against.
  const double z_threshold = raise_small(dx, data::slope_slide_min_step(rdram)) ? data::slope_slide_min_step_z(rdram)
                                                                                : data::slope_slide_min_step(rdram);
  raise_small(dz, z_threshold);
  player.pos_x() += dx;
  // Heading 0 points toward negative z and heading 90 toward positive x, hence the subtraction
  // here and the addition for x.
  player.pos_z() -= dz;
  guest::Frame frame(rdram);
  // Eight float slots: the position, the probe length and four more that are not read back here.
  // The y slot is read again after the probe, but only when the result is zero or more, so
  // otherwise the height stays unchanged.
  const guest::addr_t out = frame.bytes(8 * 4);
  guest::store<float>(rdram, out, player.pos_x());
  guest::store<float>(rdram, out + 4, player.pos_y());
  guest::store<float>(rdram, out + 8, player.pos_z());
  guest::store<float>(rdram, out + 12, kSlideProbeLength);
  if (call::player_probe_floor_facing(rdram, player, out, out + 4, out + 8, out + 12, out + 16, out + 20, out + 24,
                                      out + 28) >= 0)
    player.pos_y() = guest::load<float>(rdram, out + 4);
  const float limit = game_status(rdram).area() == kSteepSlideArea ? kSlideEndSlopeSteepArea : kSlideEndSlope;
  // This is tested after the move, so a slide takes at least one step. At 45 degrees it ends in
  // most areas, since 60 > 45, but goes on in area 10, where the limit is 30.
  if (limit > data::player_floor_slope(rdram)) {
    call::player_change_action(rdram, kActionFalling);
    call::player_init_jump_integrator(rdram);
  }
}

// The second character's pose through its disguise's animation word, or its own.
void alt_pose(guest::Rdram rdram, PlayerRecord player, uint32_t disguise_offset, uint32_t own_anim) {
  if (player.alt_idle_hold() != 0)
    return;
  if (actions::disguised(player))
    call::player_set_disguise_anim(rdram, actions::disguise_anim(rdram, player, disguise_offset));
  else
    call::player_set_anim_held(rdram, own_anim);
}

}  // namespace

void action_update_partner_ability(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() &= kEntryMask;
    entry_resets(player);
  }
  if ((player.flags2() & PlayerRecord::kRidingPartner) == 0)
    return;
  const uint8_t partner = partner_action(rdram).partner_ability_id();
  for (const uint8_t forwarded : kForwardedPartners)
    if (partner == forwarded) {
      guest::call_pointer<void()>(rdram, kPartnerOverlayAddress);
      return;
    }
}
// The section has to go with the address, because other overlays also register a function at
// 0x802B6000.
GUEST_FUNCTION(kPartnerAbilitySection, 0x802B6000, action_update_partner_ability)

void action_update_slope_slide(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() &= kEntryMask;
    entry_resets(player);
    // The heading is taken from the floor once, on entry, so a change of floor yaw further down
    // does not turn the slide.
    data::slope_slide_heading(rdram) = data::player_floor_yaw(rdram);
  }
  const int8_t phase = player.action_substate();
  if (phase == 0)
    player.action_substate() = 1;
  else if (phase != 1)
    return;
  slide(rdram, player);
}
GUEST_FUNCTION(kPartnerAbilitySection, 0x802B609C, action_update_slope_slide)

void action_update_short_pause(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // The result is kept because it is needed again at the early return below, after the flags have
  // been masked.
  const bool first = actions::first_frame(player);
  if (first) {
    player.flags() &= kEntryMask;
    entry_resets(player);
    if (!actions::alt_character(player))
      player.action_timer() = kShortPauseFrames;
  }
  if (first && actions::alt_character(player))
    return;
  // The entry frame already counts: 5 becomes 4 in the first update, and the fifth update reaches
  // 0 and returns the player to standing.
  player.action_timer() -= 1;
  if (player.action_timer() == 0)
    call::player_change_action(rdram, kActionStanding);
}
GUEST_FUNCTION(kPartnerAbilitySection, 0x802B6350, action_update_short_pause)

void action_update_contact_hit(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() &= kContactHitMask;
    entry_resets(player);
    call::player_set_anim_held(rdram, kHurtAnim);
    player.action_timer() = kContactHitFrames;
  }
  // Thirty updates, the entry one included, bring the timer to 0. From the next one on the battle
  // state is checked each frame, so the pose lasts as long as a battle does.
  if (player.action_timer() != 0)
    player.action_timer() -= 1;
  else if (game_status(rdram).in_battle() == 0)
    call::player_change_action(rdram, kActionStanding);
}
GUEST_FUNCTION(kPartnerAbilitySection, 0x802B63D4, action_update_contact_hit)

void action_update_hold_pose_while_flag(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() = (player.flags() & 0x7FF7FFFFu) | PlayerRecord::kFlag80000;
    player.action_timer() = 0;
    player.action_substate() = 0;
    player.speed() = 0.0f;
    player.flip_rotation() = 0.0f;
    call::player_set_anim_held(rdram, kHoldPoseAnim);
  }
  // The hold bit is also tested on the entry frame, so the pose ends at once if the bit is already
  // gone. The flag set on entry is cleared on this way out.
  if ((player.flags2() & PlayerRecord::kHoldPose) == 0) {
    call::player_change_action(rdram, kActionStanding);
    player.flags() &= ~PlayerRecord::kFlag80000;
  }
}
GUEST_FUNCTION(kPartnerAbilitySection, 0x802B6478, action_update_hold_pose_while_flag)

void action_update_face_stick_pose(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() &= ~PlayerRecord::kActionChanged;
    player.speed() = 0.0f;
    player.speed_aux() = 0.0f;
    player.action_timer() = kFaceStickFrames;
    const float angle = actions::read_stick(rdram).angle;
    // The stick is read only on entry, so later stick movement does not switch the pose. Both
    // ranges include their ends: 45, 90 and 270 are sideways, 0, 44 and 180 are not.
    const bool sideways = (angle >= 45.0f && angle <= 135.0f) || (angle >= 225.0f && angle <= 315.0f);
    if (sideways)
      call::player_set_anim_held(rdram, kFaceStickSideAnim);
    else
      call::player_set_anim(rdram, kFaceStickAnim);
  }
  call::check_input_jump(rdram);
  // The countdown stands still while the bit is clear and resumes where it stopped. The test for a
  // nonzero timer keeps the change to standing from being requested again after it has run out.
  if ((player.flags2() & kFaceStickTimesOut) != 0 && player.action_timer() != 0) {
    player.action_timer() -= 1;
    if (player.action_timer() == 0)
      call::player_change_action(rdram, kActionStanding);
  }
}
GUEST_FUNCTION(kPartnerAbilitySection, 0x802B6508, action_update_face_stick_pose)

void action_update_fixed_pose(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() &= ~PlayerRecord::kActionChanged;
    player.speed() = 0.0f;
    player.speed_aux() = 0.0f;
    if (actions::alt_character(player))
      alt_pose(rdram, player, kDisguiseFixedPose, kAltFixedPoseAnim);
    else
      call::player_set_anim_held(rdram, kFixedPoseAnim);
    player.action_timer() = kFixedPoseFrames;
  }
  if (!actions::alt_character(player))
    return;
  // Only the second character gets here. After 30 counted updates the end pose is requested every
  // frame, and alt_pose skips the request whenever alt_idle_hold is set.
  if (player.action_timer() != 0)
    player.action_timer() -= 1;
  else
    alt_pose(rdram, player, kDisguiseStanding, kAltFixedPoseEndAnim);
}
GUEST_FUNCTION(kPartnerAbilitySection, 0x802B6638, action_update_fixed_pose)

}  // namespace game
