// Action overlay 696: the hammer swing. The first frame tests what is in reach, picks the
// wind-up and plays the swing sound; after two wind-up frames every frame sweeps in front
// of the player, publishes the touched collider, and the first swing frame fires the
// impact effects. The action ends once the swing animation has finished.

#include "field_actions/hammer.h"

#include "../action_common.h"
#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/field_actions.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_api.h"
#include "game_data/collision.h"
#include "game_data/collision_probes.h"
#include "game_data/effect_spawn.h"
#include "game_data/entities.h"
#include "game_data/player_stats.h"
#include "guest/frame.h"

namespace game {

namespace {

constexpr int32_t kSweepSteps = 15;
constexpr float kSweepLength = 4.0f;
constexpr float kSwingAwayOffset = 30.0f, kRetryOffset = 15.0f;
constexpr uint32_t kBackFacing = 0x1000000;
constexpr int32_t kHammerAbility = 0x0F;

int32_t hammer_level(guest::Rdram rdram) { return player_stats(rdram).hammer_level(); }

// Sounds and shakes by hammer level (any level other than 1 and 2 uses the first row).
struct LevelFeel {
  int32_t swing_sound;
  float shake;
  int32_t count;
  int32_t hit_sound;
};
constexpr LevelFeel kLevelFeel[3] = {{0x2115, 0.4f, 4, 0x2118}, {0x2116, 0.8f, 16, 0x2119}, {0x2117, 1.2f, 28, 0x211A}};
const LevelFeel& level_feel(int32_t level) { return kLevelFeel[level == 1 || level == 2 ? level : 0]; }

// The hit sound the hammer badges put in place of the level's, by their count.
constexpr int32_t kBadgeHitSounds[7] = {0, 0x372, 0xF1, 0xDC, 0x2072, 0x2073, 0x205B};

// The camera-relative side of a heading: true for the half from 90 to 270.
bool far_side(guest::Rdram rdram, float yaw) {
  const float camera_yaw = cameras(rdram, data::current_camera_id(rdram)).yaw();
  const float rel = call::wrap_angle_360(rdram, yaw + 90.0f - camera_yaw);
  return rel >= 90.0f && rel < 270.0f;
}

// The heading of the first sweep: a back-facing swing turns 30 degrees toward the camera side.
float first_aim(guest::Rdram rdram, PlayerRecord player) {
  float yaw = call::player_calc_sprite_yaw(rdram);
  if (call::action_hammer_is_swinging_away(rdram, player.sprite_anim()) == 1)
    yaw += far_side(rdram, yaw) ? -kSwingAwayOffset : kSwingAwayOffset;
  return yaw;
}

// The heading of the retry: half the angle the other way, for a front-facing swing only.
float retry_aim(guest::Rdram rdram, PlayerRecord player) {
  float yaw = call::player_calc_sprite_yaw(rdram);
  if (call::action_hammer_is_swinging_away(rdram, player.sprite_anim()) == 0)
    yaw += far_side(rdram, yaw) ? kRetryOffset : -kRetryOffset;
  return yaw;
}

// Probes 1 to 15 units along the heading; `probed` sees every probe's result and point.
template <class Probed>
int32_t sweep_once(guest::Rdram rdram, PlayerRecord player, float yaw, Probed probed) {
  guest::Frame frame(rdram);
  const guest::addr_t sine = frame.bytes(4), cosine = frame.bytes(4);
  const guest::addr_t px = frame.bytes(4), py = frame.bytes(4), pz = frame.bytes(4);
  call::sincos_radians(rdram, degrees_to_radians(yaw), sine, cosine);
  const float s = guest::load<float>(rdram, sine), c = guest::load<float>(rdram, cosine);
  int32_t r = -1;
  for (int32_t i = 1; i <= kSweepSteps; ++i) {
    const auto step = static_cast<float>(i);
    guest::store<float>(rdram, px, player.pos_x() + s * step);
    guest::store<float>(rdram, py, player.pos_y());
    guest::store<float>(rdram, pz, player.pos_z() - c * step);
    r = call::player_test_lateral(rdram, 3, player, px, py, pz, kSweepLength, yaw);
    probed(r, guest::load<float>(rdram, px), guest::load<float>(rdram, py), guest::load<float>(rdram, pz));
    if (r >= 0)
      break;
  }
  return r;
}

// The first sweep, and the retry when it met nothing.
template <class Probed>
int32_t sweep(guest::Rdram rdram, PlayerRecord player, Probed probed) {
  const int32_t r = sweep_once(rdram, player, first_aim(rdram, player), probed);
  if (r >= 0)
    return r;
  return sweep_once(rdram, player, retry_aim(rdram, player), probed);
}

// The entity reacts to the hammer at once.
void clear_cooldown(guest::Rdram rdram, int32_t id) { call::entity_lookup(rdram, id).contact_timer() = 0; }

// What the reach test makes of an entity in reach, by its kind: the lowest hammer level
// that passes it, and whether the sprite plays its refusal effect otherwise.
struct ReachRule {
  int32_t kinds[2];
  int32_t passes_from_level;
};
constexpr int32_t kNeverPasses = 1000;
constexpr ReachRule kReachRules[] = {
    {{21, 24}, 0},
    {{22, 25}, 1},
    {{23, 26}, 2},
    {{36, 38}, kNeverPasses},
};
constexpr int32_t kPassedKinds[] = {7, 8, 13};

int32_t filter_reach(guest::Rdram rdram, PlayerRecord player, int32_t r) {
  const int32_t level = hammer_level(rdram);
  const int32_t kind = call::entity_type_of(rdram, r);
  for (const int32_t passed : kPassedKinds)
    if (kind == passed)
      return -1;
  for (const ReachRule& rule : kReachRules) {
    if (kind != rule.kinds[0] && kind != rule.kinds[1])
      continue;
    if (level >= rule.passes_from_level)
      return -1;
    player.flags2() |= PlayerRecord::kImgfxRequest;
    return r;
  }
  return r;
}

}  // namespace

int32_t action_hammer_is_swinging_away(guest::Rdram, uint32_t anim) {
  if ((anim & kBackFacing) != 0)
    return 1;
  if (anim >= 0x60011 && anim <= 0x6001B)
    return (anim & 1) != 0 ? 1 : 0;
  return 0;
}
GUEST_FUNCTION(kHammerSection, 0x802B6000, action_hammer_is_swinging_away)

void action_hammer_play_hit_fx(guest::Rdram rdram, int32_t collider) {
  const PlayerRecord player = player_record(rdram);
  const HammerHitRecord hit = hammer_hit_record(rdram);
  const LevelFeel& feel = level_feel(hammer_level(rdram));
  const float yaw = call::player_calc_sprite_yaw(rdram);
  const float dx = 25.0f * call::sine_radians(rdram, degrees_to_radians(yaw));
  const float dz = -25.0f * call::cosine_radians(rdram, degrees_to_radians(yaw));
  float x, y, z;
  int32_t count, style;
  if (collider >= 0) {
    x = hit.hit_x() + dx;
    y = hit.hit_y() + static_cast<float>(player.collision_height().get()) - 5.0f;
    z = hit.hit_z() + dz;
    count = 1;
    style = 3;
  } else {
    x = player.pos_x() + dx;
    y = player.pos_y();
    z = player.pos_z() + dz;
    count = feel.count;
    style = 6;
  }
  call::launch_builtin_script_3i1f(rdram, 0, 2, 1, feel.shake);
  effects::spawn_effect_1d(rdram, 0, x, y, z, static_cast<float>(count), style, 0.0f, 12);
  const int32_t badges = call::is_ability_active(rdram, kHammerAbility);
  const int32_t sound = badges >= 1 && badges <= 6 ? kBadgeHitSounds[badges] : feel.hit_sound;
  call::sound_play_near_player(rdram, sound, 0);
  call::request_vibration(rdram, 0x100, 50);
}
GUEST_FUNCTION(kHammerSection, 0x802B6048, action_hammer_play_hit_fx)

int32_t action_hammer_test_swing_collision(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const HammerHitRecord hit = hammer_hit_record(rdram);
  const int32_t r = sweep(rdram, player, [&](int32_t probe, float x, float y, float z) {
    if (probe < 0)
      return;
    hit.hit_x() = x;
    hit.hit_y() = y;
    hit.hit_z() = z;
  });
  return is_entity_collider(r) ? filter_reach(rdram, player, r) : r;
}
GUEST_FUNCTION(kHammerSection, 0x802B62A4, action_hammer_test_swing_collision)

void action_update_use_hammer(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const HammerHitRecord hit = hammer_hit_record(rdram);
  hit.early_exit() = 0;
  if (actions::first_frame(player)) {
    player.flags() &= ~PlayerRecord::kActionChanged;
    player.flags() |= PlayerRecord::kHammerSwing;
    hit.frame_counter() = 0;
    player.action_substate() = 0;
    player.speed() = 0.0f;
    player.anim_notify() = 0;
    hit.first_test_result() = call::action_hammer_test_swing_collision(rdram);
    const int32_t level = hammer_level(rdram);
    const int32_t row = level == 1 || level == 2 ? level : 0;
    call::player_set_anim(rdram, kHammerWindUpAnims[row][hit.first_test_result() >= 0 ? 1 : 0]);
    call::sound_play_near_player(rdram, level_feel(level).swing_sound, 0);
    hit.reserved_0c() = 0;
    hit.struck() = 0;
  }
  player.flags() &= ~PlayerRecord::kHammerImpact;
  if (hit.frame_counter() < 3 && (player.flags() & PlayerRecord::kEncounterSlowdown) != 0) {
    player.flags() |= PlayerRecord::kAnimFrozen;
    return;
  }
  if (hit.frame_counter() < 2) {
    hit.frame_counter() += 1;
    return;
  }
  call::action_hammer_update_swing(rdram);
}
GUEST_FUNCTION(kHammerSection, 0x802B66A8, action_update_use_hammer)

void action_hammer_update_swing(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const HammerHitRecord hit = hammer_hit_record(rdram);
  const PlayerContactRecord contact = player_contact(rdram);
  const int32_t r = sweep(rdram, player, [&](int32_t probe, float, float, float) {
    if (hit.struck() != 0)
      return;
    contact.hammer_collider() = static_cast<int16_t>(probe);
    if (is_entity_collider(probe))
      clear_cooldown(rdram, probe);
  });
  if (hit.frame_counter() == 2) {
    const int32_t level = hammer_level(rdram);
    call::sound_play_near_player(rdram, level_feel(level).swing_sound, 0);
    call::action_hammer_play_hit_fx(rdram, hit.first_test_result());
    const int32_t touched = contact.hammer_collider();
    bool impact = hit.first_test_result() < 0;
    if (is_entity_collider(touched)) {
      clear_cooldown(rdram, touched);
      impact = true;
    }
    if (impact) {
      player.flags() |= PlayerRecord::kHammerImpact;
      if (hit.first_test_result() < 0 && level >= 2) {
        contact.ground_impact() = 1;
        contact.ground_impact_y() = player.pos_y();
      }
    }
  }
  if (player.action_substate() == 0 && r >= 0 && hit.struck() == 0)
    player.action_substate() = 1;
  if (player.action_substate() == 1 && r < 0)
    player.action_substate() = 2;
  hit.frame_counter() += 1;
  if (r >= 0)
    hit.struck() = 1;
  if (hit.frame_counter() == 6)
    player.flags() &= ~PlayerRecord::kHammerSwing;
  if (player.anim_notify() == 1) {
    if (hit.frame_counter() >= 7 && (player.buttons_pressed() & kButtonB) != 0)
      hit.early_exit() = 1;
    hit.struck() = 0;
    if (hit.early_exit() == 1 || hit.frame_counter() > 10) {
      player.flags() &= ~PlayerRecord::kHammerImpact;
      call::player_change_action(rdram, kActionStanding);
    }
    player.flags() &= ~PlayerRecord::kHammerSwing;
  }
}
GUEST_FUNCTION(kHammerSection, 0x802B6820, action_hammer_update_swing)

}  // namespace game
