/*
 * Brings battle actors up to date: it advances sprite animation, places parts in the world, lays
 * shadows on the floor and picks each actor's render mode. Enemies and the partner share one
 * routine that walks the part list, while the player has a shorter one that handles the first part
 * alone. In both, the actor's position plus its draw offset is the starting point, and a running
 * after-image trail is recorded on the way. Shadow visibility depends on order: the hidden flag is
 * cleared first, and placing the shadow may set it again.
 */
#include "battle_actors/actor_update.h"

#include "battle_actors/after_image.h"
#include "battle_actors/battle_utilities.h"
#include "battle_actors/palette_adjust.h"
#include "battle_actors/part_appearance.h"
#include "battle_actors/part_decoration.h"
#include "battle_actors/part_flash.h"
#include "battle_actors/part_image_effect.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/player_movement.h"
#include "data/battle_actors.h"
#include "game_data/battle_record.h"
#include "game_data/camera.h"
#include "guest/frame.h"

namespace game {

namespace {

constexpr int32_t kBattleCamera = 1;
constexpr double kProbeAbove = 12.0;
constexpr float kProbeLength = 32767.0f;
constexpr float kShadowFloorLimit = 200.0f;  // a floor further below hides the shadow
constexpr uint8_t kFaintShadowAlpha = 0x28, kShadowAlpha = 0x80;

struct Point {
  float x, y, z;
};

// Lays the shadow on the floor below (x, start_y, z), turned by the yaw against the battle
// camera and widened by k.
void place_shadow(guest::Rdram rdram, Shadow shadow, float x, float start_y, float z, float yaw, float k,
                  float z_shift = 0.0f) {
  // The floor test takes guest addresses, so the probe point and the length need room on the guest
  // stack. They go in as the start point and the greatest length, and are read back afterwards as
  // the floor point and the distance fallen.
  guest::Frame frame(rdram);
  const Vec3f probe = frame.alloc<Vec3f>();
  const guest::addr_t length = frame.bytes(4);
  probe.set(x, start_y, z);
  guest::store<float>(rdram, length, kProbeLength);
  call::test_floor_two_rays(rdram, 0u, probe.x().address(), probe.y().address(), probe.z().address(), length);
  const float fallen = guest::load<float>(rdram, length);
  // This can set the hidden flag but never clears it, so a caller that wants the shadow seen must
  // clear the flag beforehand. A fall of exactly 200 still shows it.
  if (fallen > kShadowFloorLimit)
    shadow.flags() |= kShadowHidden;
  shadow.pos().set(probe.x(), probe.y(), probe.z() + z_shift);
  shadow.rotation().y() = call::wrap_angle_360(rdram, yaw - cameras(rdram, kBattleCamera).yaw());
  call::shadow_scale_by_height(rdram, shadow, fallen);
  // Multiplies the x scale that the height scaling left behind, so it has to follow that call. The
  // other axes are not widened.
  shadow.scale().x() = shadow.scale().x() * k;
}

float probe_start(float y, bool below) {
  // For y = 50 the probe starts at 62, or at 38 when `below` is set. Starting a little off the
  // actor keeps a floor at its own height within the probe's path.
  return static_cast<float>(below ? static_cast<double>(y) - kProbeAbove : static_cast<double>(y) + kProbeAbove);
}

// The actor's position plus its draw offset, the y offset reversed for a ceiling actor.
Point actor_point(BattleActor actor, bool upside_down) {
  const Vec3f at = actor.position();
  return {at.x() + static_cast<float>(actor.draw_offset(0)),
          upside_down ? at.y() - static_cast<float>(actor.draw_offset(1))
                      : at.y() + static_cast<float>(actor.draw_offset(1)),
          at.z() + static_cast<float>(actor.draw_offset(2))};
}

}  // namespace

void btl_update_enemy_actors(guest::Rdram rdram) {
  // Empty slots are passed on as well, since the sprite update returns at once for a null actor.
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot)
    call::btl_update_sprite_actor(rdram, 0, battle_record(rdram).enemy_actors(slot).get());
}
GUEST_FUNCTION(kBattleSection, 0x80255F5C, btl_update_enemy_actors)

void btl_update_player_side_actors(guest::Rdram rdram) {
  call::btl_update_sprite_actor(rdram, 1, battle_record(rdram).partner_actor().get());
  call::btl_update_player_actor(rdram);
}
GUEST_FUNCTION(kBattleSection, 0x80255FAC, btl_update_player_side_actors)

void btl_update_sprite_actor(guest::Rdram rdram, int32_t is_partner, BattleActor actor) {
  if (!actor)
    return;
  // The shadow is hidden before the inactive test, so an actor that leaves here shows none. Active
  // actors get it back near the end, unless they are flagged to have no shadow.
  const Shadow own_shadow = call::shadow_lookup(rdram, actor.shadow());
  own_shadow.flags() |= kShadowHidden;
  const uint32_t flags = actor.flags();
  if ((flags & BattleActor::kInactive) != 0)
    return;
  // Recording comes before the loop below writes new part positions, so the history entry takes
  // the world position the part had on entering this update.
  if ((flags & BattleActor::kTrailActive) != 0) {
    if (is_partner != 0)
      call::partner_trail_record(rdram, actor);
    else
      call::enemy_trail_record(rdram, actor);
  }
  const bool upside_down = (flags & BattleActor::kUpsideDown) != 0;
  const Point at = actor_point(actor, upside_down);
  // Opaque is the starting value; a single translucent part in the loop turns the whole actor
  // translucent. Resetting it later would lose that result.
  actor.render_mode() = BattleActor::kRenderOpaque;

  ActorPartRecord part = actor.first_part();
  // The part count alone bounds this walk and no null test is made, so the count must not exceed
  // the length of the linked list.
  for (int32_t i = 0; i < actor.part_count(); ++i, part = part.next_part()) {
    const uint32_t part_flags = part.flags();
    // A skipped part keeps its former world position, and neither its animation nor its shadow is
    // touched.
    if ((part_flags & ActorPartRecord::kHidden) != 0 || part.anim_table() == 0)
      continue;
    // A negative sprite instance means there is nothing to animate, yet the part is still placed
    // and may still get a shadow. The signal is read after the animation step, so it belongs to
    // the frame just reached.
    if (part.sprite_instance() >= 0) {
      call::npc_sprite_animate(rdram, static_cast<uint32_t>(part.sprite_instance()), static_cast<uint32_t>(part.anim()),
                               part.anim_rate().get());
      part.anim_result() = static_cast<uint32_t>(call::npc_sprite_get_signal(rdram, part.sprite_instance()));
    }
    float px, py, pz, yaw;
    // Such a part ignores the actor's position, yaw and draw offset, and its own first offset too.
    // Its second offset is added as it stands, even on a ceiling actor.
    if ((part_flags & ActorPartRecord::kPlacedOnItsOwn) != 0) {
      px = part.own_position().x() + static_cast<float>(part.second_offset(0));
      py = part.own_position().y() + static_cast<float>(part.second_offset(1));
      pz = part.own_position().z() + static_cast<float>(part.second_offset(2));
      yaw = part.yaw();
    } else {
      px = at.x + static_cast<float>(part.offset(0)) + static_cast<float>(part.second_offset(0));
      // On a ceiling actor both y offsets count downwards: with the actor at y 100 and offsets 20
      // and 5 the part lands at 75 instead of 125.
      py = upside_down ? at.y - static_cast<float>(part.offset(1)) - static_cast<float>(part.second_offset(1))
                       : at.y + static_cast<float>(part.offset(1)) + static_cast<float>(part.second_offset(1));
      pz = at.z + static_cast<float>(part.offset(2)) + static_cast<float>(part.second_offset(2));
      yaw = actor.yaw();
      // Stored back so that the part's yaw field follows the actor. A part placed on its own keeps
      // the yaw it was given.
      part.yaw() = yaw;
    }
    part.world_position().set(px, py, pz);
    if ((part_flags & ActorPartRecord::kNoShadow) == 0) {
      const Shadow shadow = call::shadow_lookup(rdram, part.shadow());
      // Cleared before placing, because the placement sets the flag again when the floor is too
      // far below.
      shadow.flags() &= ~kShadowHidden;
      place_shadow(rdram, shadow, px, probe_start(py, upside_down), pz, yaw, part.shadow_size());
    }
    if (part.opacity() < 255 || (part_flags & ActorPartRecord::kTranslucent) != 0)
      actor.render_mode() = BattleActor::kRenderTranslucent;
  }

  // With kNoShadow set, the flag from the top of the function stays on. The placement below still
  // runs, but it can't make the shadow visible.
  if ((flags & BattleActor::kNoShadow) == 0)
    own_shadow.flags() &= ~kShadowHidden;
  // The table has four bytes per actor type and the last one is a signed z shift: type 2 reads the
  // byte at offset 2 * 4 + 3 = 11.
  const int8_t z_shift = guest::load<int8_t>(rdram, data::kActorShadowOffsets + 4u * actor.type() + 3u);
  // The actor's own shadow is probed from above even for a ceiling actor, unlike the shadows of
  // its parts.
  place_shadow(rdram, own_shadow, at.x, probe_start(at.y, false), at.z, actor.yaw(),
               actor.size_factor() * actor.shadow_size(), static_cast<float>(z_shift));
}
GUEST_FUNCTION(kBattleSection, 0x802559BC, btl_update_sprite_actor)

void btl_update_player_actor(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor player(rdram, battle.player_actor());
  // Before the player exists there is nothing to update (the guest would read a null actor).
  if (!player)
    return;
  const ActorPartRecord part = player.first_part();
  // The animation result is stored in the part straight away. The first part is used without a
  // null test, so a player actor must have one.
  part.anim_result() = static_cast<uint32_t>(
      call::player_sprite_animate(rdram, 0u, static_cast<uint32_t>(part.anim()), part.anim_rate().get()));
  if ((player.flags() & BattleActor::kTrailActive) != 0)
    call::player_trail_record(rdram, player);
  const Shadow shadow = call::shadow_lookup(rdram, player.shadow());
  shadow.flags() &= ~kShadowHidden;
  // Alpha is written on each update, so the shadow returns to 128 from 40 as soon as the dimmed
  // field reads zero again.
  shadow.alpha() = battle.player_dimmed() != 0 ? kFaintShadowAlpha : kShadowAlpha;
  // Passing false here and to the probe start means the player is treated as standing upright,
  // whatever its flags say.
  const Point at = actor_point(player, false);
  place_shadow(rdram, shadow, at.x, probe_start(at.y, false), at.z, player.yaw(),
               player.size_factor() * player.shadow_size());
  // Same test as for sprite actors, but a single part decides it: opacity 255 without the
  // translucent flag is opaque, 254 is not.
  player.render_mode() = part.opacity() >= 255 && (part.flags() & ActorPartRecord::kTranslucent) == 0
                             ? BattleActor::kRenderOpaque
                             : BattleActor::kRenderTranslucent;
}
GUEST_FUNCTION(kBattleSection, 0x80257BAC, btl_update_player_actor)

}  // namespace game
