// The player's set-up at field start and map entry, the animation requests (which the
// partner and the action state may refuse or replace), the two nested locks, the
// shadow's visibility and the readers of the stick and buttons.

#include "boot_core/trigonometry.h"
#include "boot_core/utilities.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/player_movement.h"
#include "calls/script_api.h"
#include "data/game_data.h"
#include "data/player_movement.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/room_loading.h"
#include "game_data/shadows.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "player_movement/field_icons.h"
#include "player_movement/menu_input.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_frame.h"
#include "player_movement/player_physics.h"

namespace game {

namespace {

// Requests that resolve_player_anim treats as idle: it swaps them for kAltIdle or a disguise's own
// animation, or lets the partner refuse them. An id left out of this list skips all three
// treatments.
constexpr uint32_t kAnimIdleRequests[] = {0x6000C, 0xC0010, 0x10002};
constexpr uint32_t kAltIdle = 0xC0010;
constexpr float kStickLimit = 70.0f;

bool is_idle_request(uint32_t anim) {
  for (const uint32_t idle : kAnimIdleRequests) {
    if (anim == idle)
      return true;
  }
  return false;
}

// Both stick readers: the strength (at most 70) and the camera-relative heading, or
// the facing heading with the stick centred.
void stick_heading(guest::Rdram rdram, int32_t x, int32_t y, guest::addr_t heading, guest::addr_t magnitude) {
  // Only y changes sign, which alters the heading but not the strength, since the length is the
  // same either way.
  const float fx = static_cast<float>(x), fy = static_cast<float>(-y);
  float m = call::planar_distance(rdram, 0.0f, 0.0f, fx, fy);
  if (m >= kStickLimit)
    m = kStickLimit;
  // The yaw added is that of camera 0, whichever camera is current. The sum can pass a full
  // circle, hence the wrap: a stick angle of 300 with a camera yaw of 90 gives 390, stored as 30.
  const float a =
      call::wrap_angle_360(rdram, call::angle_to_point(rdram, 0.0f, 0.0f, fx, fy) + cameras(rdram, 0).yaw());
  // There is no dead zone: the strength is 0 only when both readings are 0, so a reading of (1, 0)
  // already yields a stick heading with strength 1.
  guest::store<float>(rdram, heading, m != 0.0f ? a : player_record(rdram).facing_heading().get());
  guest::store<float>(rdram, magnitude, m);
}

// Common end of the three animation setters. The notify value is cleared so that one left by the
// previous animation is not taken for the new one's; update_player_sprite fills it again. The held
// bit is written both ways, so an unheld request ends an earlier hold.
void set_anim_fields(PlayerRecord player, uint32_t anim, bool held) {
  player.anim_id() = anim;
  player.anim_notify() = 0;
  if (held)
    player.flags() |= PlayerRecord::kAnimHeld;
  else
    player.flags() &= ~PlayerRecord::kAnimHeld;
}

// The map entry the game status names, when the map has it.
void place_at_map_entry(guest::Rdram rdram, PlayerRecord player) {
  const GameStatusRecord status = game_status(rdram);
  const AreaCatalogEntry area(rdram,
                              area_table.address + AreaCatalogEntry::kSize * static_cast<uint32_t>(status.area()));
  // Each early return leaves the player's position and yaw as they were, so the caller must have
  // given them usable values first.
  if (area.rooms().address() == 0)
    return;
  const RoomSetupRecord config(rdram, area.room(status.room()).setup_record());
  // Entries count from zero, so with four entries 0 to 3 are accepted and 4 is refused before any
  // address is formed from it.
  if (config.entries() == 0 || status.entry() >= config.entry_count())
    return;
  // An entry is 16 bytes, four floats in the order x, y, z, yaw; entry 2 therefore starts 32 bytes
  // into the list.
  const guest::addr_t entry = config.entries() + 16u * static_cast<uint32_t>(status.entry());
  player.pos_x() = guest::load<float>(rdram, entry);
  player.pos_y() = guest::load<float>(rdram, entry + 4);
  player.pos_z() = guest::load<float>(rdram, entry + 8);
  player.yaw() = guest::load<float>(rdram, entry + 12);
}

}  // namespace

// Wipes the lock counts, flags and shadow index along with the rest. No new shadow is made here,
// so the shadow functions have no valid index of their own until init_player has run.
void clear_player_record(guest::Rdram rdram) { call::fill_zero(rdram, player_record.address, PlayerRecord::kSize); }
GUEST_FUNCTION(guest::kSection1, 0x800DFC50, clear_player_record)

void init_player(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // The wipe has to come before the reset, which writes only some of the fields and itself sets no
  // lock count.
  call::fill_zero(rdram, player_record.address, PlayerRecord::kSize);
  player.flags() = PlayerRecord::kFlag01;
  call::reset_player_state(rdram);
  // The shadow is created after the reset because it takes the position the reset has just chosen.
  // The stored index is the handle by which the show, hide and shadow update functions find it.
  player.shadow_index() = call::create_shadow_type(rdram, 0, player.pos_x(), player.pos_y(), player.pos_z());
  call::menu_input_reset(rdram);
  call::reset_inspect_icon(rdram);
  call::reset_npc_icon(rdram);
  call::reset_pulse_icon(rdram);
  call::reset_ispy_icon(rdram);
  call::landing_camera_latch_clear(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800DFC74, init_player)

void reset_player_state(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const GameStatusRecord status = game_status(rdram);
  data::disguise_npc_index(rdram) = -1;
  data::partner_whirl_entity(rdram) = 0;
  data::pulse_icon_fn(rdram) = 0;
  data::npc_icon_fn(rdram) = 0;
  data::inspect_icon_fn(rdram) = 0;
  data::disguise_countdown(rdram) = 0;
  data::sprite_flip_side(rdram) = 0;
  data::sprite_facing_hold(rdram) = 0;
  data::player_floor_yaw(rdram) = 0.0f;
  data::player_floor_slope(rdram) = 0.0f;
  player.parasol_disguise() = 1;
  // Mode 13 is the opaque mode of the sprite code. With alpha and applied alpha equal,
  // player_queue_render sees no change and applies no image effect on the first draw.
  player.render_mode() = 13;
  player.alpha() = 0xFF;
  player.applied_alpha() = 0xFF;
  // Drops bits 3 and 4 and keeps the others, including bits 0 and 1, which are tested below.
  status.character_flags() &= static_cast<uint8_t>(~0x18u);
  const uint8_t character = status.character_flags();
  // Bit 0 selects the larger body, 55 by 38 against 37 by 26, and the alternate-character flag
  // that redirects idle requests. Bit 1 counts only when bit 0 is set.
  if ((character & 0x1) != 0) {
    player.collision_height() = 55;
    player.collision_width() = 38;
    player.flags2() |= PlayerRecord::kAltCharacter;
    if ((character & 0x2) != 0) {
      // Replaces the 0 written above, so the disguise kind is carried over. The kDisguised flag is
      // not set at this point.
      data::disguise_countdown(rdram) = 2;
      player.disguise() = status.disguise_kind().get();
    }
  } else {
    player.collision_height() = 37;
    player.collision_width() = 26;
    status.second_character_look() = 0;
  }
  player.walk_speed() = data::walk_speed_setting(rdram) * 1.0f;
  player.run_speed() = data::run_speed_setting(rdram) * 1.0f;
  player.max_vertical_speed() = data::max_vertical_speed_setting(rdram) * 1.0f;
  call::player_change_action(rdram, kActionStanding);
  player.speed() = 0.0f;
  player.facing_heading() = 0.0f;
  player.drift_speed() = 0.0f;
  player.drift_heading() = 0.0f;
  player.anim_id() = 0;
  player.pos_x() = 0.0f;
  player.pos_y() = 0.0f;
  player.pos_z() = 0.0f;
  player.yaw() = 0.0f;
  // One turn value per camera, as update_player_sprite indexes them; 0 means that no half-turn is
  // under way.
  for (int32_t i = 0; i < 4; ++i)
    player.camera_turn(i) = 0.0f;
  player.air_frames() = 0;
  // Must follow the zeroing above: without a usable map entry nothing is written and the player
  // stands at the origin with yaw 0.
  place_at_map_entry(rdram, player);
  // Has to follow the placement, or the camera would start focused on the origin.
  cameras(rdram, 0).focus().set(player.pos_x(), player.pos_y(), player.pos_z());
  call::player_reset_action_state(rdram);
  call::fill_zero(rdram, spin_state.address, SpinStateRecord::kSize);
}
GUEST_FUNCTION(guest::kSection1, 0x800E205C, reset_player_state)

int32_t partner_allows_player_anim(guest::Rdram rdram) {
  const PartnerActionRecord partner = partner_action(rdram);
  // Only stage 1 of an ability can refuse. At stage 0, 2 or 3 the request passes whatever the
  // ability is.
  if (partner.partner_ability_active() != 1)
    return 1;
  switch (partner.partner_ability_id()) {
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
      return 0;
    default:
      return 1;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800DFCF4, partner_allows_player_anim)

int32_t resolve_player_anim(guest::Rdram rdram, uint32_t anim) {
  // Gives the animation to set, or -1 when the request is refused or has been served another way.
  // The tests run on the id as replaced so far, so their order matters.
  const PlayerRecord player = player_record(rdram);
  const PartnerActionRecord partner = partner_action(rdram);
  if (player.action_state() == kActionSpinningFlower && anim != 0x1002B && anim != 0x10007)
    return -1;
  bool to_idle_check = false;
  if (partner.partner_ability_active() != 0) {
    // The replacement is not an idle request, so it avoids the partner check further down, which
    // would refuse ability 8 at stage 1.
    if (partner.partner_ability_id() == 8 && anim == 0x10002)
      anim = 0x8000E;
    if (partner.partner_ability_id() == 9) {
      // Ability 9 lets just two requests through, and 0x10002 still has to pass the idle check:
      // without the alternate character it is refused at stage 1 and accepted at stage 2.
      if (anim != 0x10014 && anim != 0x10002)
        return -1;
      to_idle_check = true;
    }
  }
  if (!to_idle_check && anim == 0x10032 && partner.partner_ability_active() == 1)
    return -1;
  const bool alt = (player.flags2() & PlayerRecord::kAltCharacter) != 0;
  if (is_idle_request(anim)) {
    if (alt) {
      if ((player.flags2() & PlayerRecord::kDisguised) != 0) {
        // Disguise records are 24 bytes, indexed by kind, with the idle animation at offset 0x14;
        // kind 2 is read at 48 + 20 = 68. The animation goes to the disguise, and -1 keeps the
        // setters from touching the player's own fields.
        const guest::addr_t record = data::kDisguiseAnimTable + 24u * static_cast<uint32_t>(player.disguise().get());
        call::player_set_disguise_anim(rdram, guest::load<uint32_t>(rdram, record + 0x14));
        return -1;
      }
      anim = kAltIdle;
    } else if (call::partner_allows_player_anim(rdram) == 0) {
      return -1;
    }
  } else if (alt && player.alt_idle_hold() != 0 && anim >= 0xC0000 && anim <= 0xC0002) {
    anim = 0xD0000;
  }
  // Resolving has a side effect: this animation starts a built-in script, so calling the function
  // merely to ask what would play also launches it.
  if (anim == 0x80003)
    call::launch_builtin_script_3i(rdram, 0, 0, 2);
  return static_cast<int32_t>(anim);
}
GUEST_FUNCTION(guest::kSection1, 0x800DFD48, resolve_player_anim)

void player_set_anim(guest::Rdram rdram, uint32_t anim) {
  const int32_t resolved = call::resolve_player_anim(rdram, anim);
  // A refused request leaves the current animation, its notify value and the held bit untouched.
  if (resolved != -1)
    set_anim_fields(player_record(rdram), static_cast<uint32_t>(resolved), false);
}
GUEST_FUNCTION(guest::kSection1, 0x800DFEFC, player_set_anim)

void player_set_anim_direct(guest::Rdram rdram, uint32_t anim) { set_anim_fields(player_record(rdram), anim, false); }
GUEST_FUNCTION(guest::kSection1, 0x800DFF50, player_set_anim_direct)

void player_set_anim_held(guest::Rdram rdram, uint32_t anim) {
  // Holding keeps update_player_sprite from swapping in the back-facing version until an unheld
  // request is accepted.
  const int32_t resolved = call::resolve_player_anim(rdram, anim);
  if (resolved != -1)
    set_anim_fields(player_record(rdram), static_cast<uint32_t>(resolved), true);
}
GUEST_FUNCTION(guest::kSection1, 0x800DFF78, player_set_anim_held)

uint32_t player_back_facing_anim(guest::Rdram, uint32_t anim) {
  // Bits 16 to 23 select the sprite. Some animations mark their back view with the top bit, others
  // keep it in the next id: 0x6000C becomes 0x6000D, 0x6000E becomes 0x6000F, while 0x1000C
  // becomes 0x101000C. Pass the front id, not an earlier result, since the +1 cases would advance
  // again.
  constexpr uint32_t kBackFacing = 0x1000000;
  switch ((anim >> 16) & 0xFF) {
    case 0x1:
      return anim <= 0x1000C ? anim | kBackFacing : anim;
    case 0x6:
      if (anim >= 0x6000C && anim <= 0x6001A && (anim & 1) == 0)
        return anim + 1;
      return anim | kBackFacing;
    case 0xA:
      return anim <= 0xA0006 ? anim | kBackFacing : anim + 1;
    default:
      return anim;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E0FEC, player_back_facing_anim)

float distance_to_player(guest::Rdram rdram, float x, float z) {
  // Measured in the horizontal plane; a difference in height does not count.
  const PlayerRecord player = player_record(rdram);
  return call::planar_distance(rdram, x, z, player.pos_x(), player.pos_z());
}
GUEST_FUNCTION(guest::kSection1, 0x800E0088, distance_to_player)

void player_show_shadow(guest::Rdram rdram) {
  // The hidden state is one bit, not a count, so a single show undoes any number of hides.
  call::shadow_lookup(rdram, player_record(rdram).shadow_index()).flags() &= ~kShadowHidden;
}
GUEST_FUNCTION(guest::kSection1, 0x800E00B0, player_show_shadow)

void player_hide_shadow(guest::Rdram rdram) {
  call::shadow_lookup(rdram, player_record(rdram).shadow_index()).flags() |= kShadowHidden;
}
GUEST_FUNCTION(guest::kSection1, 0x800E00E4, player_hide_shadow)

int32_t player_begin_action_lock(guest::Rdram rdram) {
  // The locks nest: after two begins and one end the count is 1 and the flag stays set. The new
  // count is returned as a signed byte.
  const PlayerRecord player = player_record(rdram);
  player.action_lock_count() += 1;
  player.flags() |= PlayerRecord::kActionLocked;
  return static_cast<int8_t>(player.action_lock_count().get());
}
GUEST_FUNCTION(guest::kSection1, 0x800E0114, player_begin_action_lock)

int32_t player_end_action_lock(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  player.action_lock_count() -= 1;
  // The flag falls only when the count is exactly 0, so each end must pair with an earlier begin.
  if (player.action_lock_count() == 0)
    player.flags() &= ~PlayerRecord::kActionLocked;
  return static_cast<int8_t>(player.action_lock_count().get());
}
GUEST_FUNCTION(guest::kSection1, 0x800E0140, player_end_action_lock)

int32_t player_begin_input_lock(guest::Rdram rdram) {
  // Counted apart from the action lock, so releasing one never lifts the other.
  const PlayerRecord player = player_record(rdram);
  player.input_lock_count() += 1;
  player.flags() |= PlayerRecord::kInputLocked;
  return player.input_lock_count();
}
GUEST_FUNCTION(guest::kSection1, 0x800E0178, player_begin_input_lock)

int32_t player_end_input_lock(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  player.input_lock_count() -= 1;
  if (player.input_lock_count() == 0)
    player.flags() &= ~PlayerRecord::kInputLocked;
  return player.input_lock_count();
}
GUEST_FUNCTION(guest::kSection1, 0x800E01A4, player_end_input_lock)

void player_mark_interaction_used(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // Without the inspect icon showing, the call changes nothing.
  if ((player.flags2() & PlayerRecord::kInspectIconOn) != 0)
    player.flags() |= PlayerRecord::kInteractionUsed;
}
GUEST_FUNCTION(guest::kSection1, 0x800E01DC, player_mark_interaction_used)

void player_get_buttons_packed(guest::Rdram rdram, guest::addr_t out) {
  const PlayerRecord player = player_record(rdram);
  // Pressed buttons go in the upper half and held ones in the lower; the mask keeps higher held
  // bits out of the pressed half. Pressed 0x8000 with held 0x8001 packs to 0x80008001.
  guest::store<uint32_t>(rdram, out, (player.buttons_pressed() << 16) | (player.buttons_held() & 0xFFFF));
}
GUEST_FUNCTION(guest::kSection1, 0x800E22E4, player_get_buttons_packed)

void player_get_stick_heading(guest::Rdram rdram, guest::addr_t heading, guest::addr_t magnitude) {
  const PlayerRecord player = player_record(rdram);
  stick_heading(rdram, player.stick_x(), player.stick_y(), heading, magnitude);
}
GUEST_FUNCTION(guest::kSection1, 0x800E2304, player_get_stick_heading)

void player_get_raw_stick_heading(guest::Rdram rdram, guest::addr_t heading, guest::addr_t magnitude) {
  // Reads the first stick in the game status instead of the player record's values. With the stick
  // centred, the heading still falls back to the player's.
  const GameStatusRecord status = game_status(rdram);
  stick_heading(rdram, status.stick_x(0), status.stick_y(0), heading, magnitude);
}
GUEST_FUNCTION(guest::kSection1, 0x800E23FC, player_get_raw_stick_heading)

}  // namespace game
