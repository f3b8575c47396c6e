/*
 * Draws the enemies and the partner, each as a chain of sprite parts, once upright and once as a
 * mirror image. The small task functions pick the actor and pass it to one of the two drawing
 * functions. The upright pass also updates state: it places the status icons, chooses palette,
 * image effect and animation from the actor's statuses, and records where each part stands. The
 * mirror pass does none of that and draws parts with the animation they already have. Both build
 * one matrix for the actor and combine it with a layer and a translation for each part.
 */
#include "battle_actors/actor_drawing.h"
#include "battle_actors/after_image.h"
#include "battle_actors/battle_utilities.h"
#include "battle_actors/palette_adjust.h"
#include "battle_actors/part_appearance.h"
#include "battle_actors/part_decoration.h"
#include "battle_actors/part_flash.h"
#include "battle_actors/part_image_effect.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "drawing_steps.h"
#include "game_data/battle_record.h"
#include "game_data/player_stats.h"

namespace game {

namespace {

using drawing::Anchor;
using drawing::kEffectBoost, drawing::kEffectNone, status::kDizzy, status::kLasting, status::kParalyze, status::kPoison,
    status::kShrink, status::kSleep, status::kStatus12, status::kStatus7, status::kStatus8, status::kStop,
    status::kTransparent, status::kPartnerKey13;
using drawing::Matrices;

// Keys into a part's animation table. Statuses use their own numbers as keys in the same table.
constexpr uint32_t kNormalKey = 1, kPartnerFadedKey = 18;
constexpr int8_t kShadowPartnerId = 6;
// Used as a mask and compared with kPartnerFaded alone, so the faded look applies only while that
// bit is set and bit 0x10 is clear.
constexpr uint32_t kPartnerFadeTest = BattleRecord::kPartnerFaded | 0x10;

// Records what has been claimed for a part during this frame. Later steps mostly respect an
// earlier claim, so the order of the steps sets the priority of the looks.
struct Chosen {
  bool anim = false, palette = false, effect = false;
};

bool status_shown(guest::Rdram rdram, BattleActor actor) {
  // Both the battle and the actor have to agree: the battle can hide statuses for everyone, and an
  // actor without its flag shows none.
  return (battle_record(rdram).flags1() & BattleRecord::kStatusHidden) == 0 &&
         (actor.flags() & BattleActor::kStatusShown) != 0;
}

// The anchor: the position with the draw offset, y reversed for a ceiling actor.
Anchor anchor(BattleActor actor, bool upside_down) {
  const Vec3f at = actor.position();
  // With y at 20 and a vertical offset of 5, an upright actor is anchored at 25 and a ceiling
  // actor at 15.
  const float dy = static_cast<float>(actor.draw_offset(1));
  return {at.x() + static_cast<float>(actor.draw_offset(0)), upside_down ? at.y() - dy : at.y() + dy,
          at.z() + static_cast<float>(actor.draw_offset(2))};
}

// Where a part is drawn and the yaw it is drawn with: on its own, or after the actor.
struct Placement {
  float x, y, z, yaw;
};
Placement place_part(BattleActor actor, ActorPartRecord part, Anchor at, bool upside_down) {
  // A part placed on its own ignores the anchor and the ceiling reversal and keeps its own yaw.
  // Its second offset still applies.
  if ((part.flags() & ActorPartRecord::kPlacedOnItsOwn) != 0) {
    const Vec3f own = part.own_position();
    return {own.x() + static_cast<float>(part.second_offset(0)), own.y() + static_cast<float>(part.second_offset(1)),
            own.z() + static_cast<float>(part.second_offset(2)), part.yaw()};
  }
  const float oy = static_cast<float>(part.offset(1)), sy = static_cast<float>(part.second_offset(1));
  const float yaw = actor.yaw();
  // The actor's yaw is written back to the part, so code that reads the part's yaw later sees the
  // direction it was drawn with.
  part.yaw() = yaw;
  return {at.x + static_cast<float>(part.offset(0)) + static_cast<float>(part.second_offset(0)),
          upside_down ? at.y - oy - sy : at.y + oy + sy,
          at.z + static_cast<float>(part.offset(2)) + static_cast<float>(part.second_offset(2)), yaw};
}

FloatMatrix scaled(Matrices& m, BattleActor actor, double k, float s) {
  // The size factor s acts on width and height but not on depth, whereas k scales all three axes.
  const Vec3f scale = actor.scale();
  return m.scale(static_cast<float>(s * (scale.x() * k)), static_cast<float>(s * (scale.y() * k)),
                 static_cast<float>(scale.z() * k));
}

// The part's own layer: Spart · Q− · Rpart · Q+.
FloatMatrix part_layer(Matrices& m, ActorPartRecord part, float s, bool upside_down) {
  // The pivot call fills these two matrices, which stand on either side of the rotation so that
  // the part turns about its pivot rather than its origin.
  FloatMatrix minus = m.make(), plus = m.make();
  m.pivot(part.pivot(0), part.pivot(1), part.pivot(2), s, upside_down, minus, plus);
  const Vec3f scale = part.scale();
  // The vertical scale is an extra factor on height alone.
  const FloatMatrix spart = m.scale(scale.x(), static_cast<float>(part.vertical_scale()) * scale.y(), scale.z());
  const FloatMatrix rotation = m.rotate(part.rotation().x(), part.rotation().y(), part.rotation().z());
  return m.product({spart, minus, rotation, plus});
}

int32_t draw_yaw(guest::Rdram rdram, bool partner, float yaw, bool mirrored) {
  // Enemies use their yaw as it is, cut to a whole number. A partner's yaw is turned round and
  // wrapped: 90 stays 90 in the upright pass and becomes 270 in the mirror.
  if (!partner)
    return static_cast<int32_t>(yaw);
  return static_cast<int32_t>(call::wrap_angle_360(rdram, mirrored ? yaw + 180.0f : 180.0f - yaw));
}

uint32_t lookup(guest::Rdram rdram, ActorPartRecord part, uint32_t key) {
  return call::anim_table_lookup(rdram, part.anim_table(), key);
}

void set_anim(ActorPartRecord part, uint32_t anim) { part.anim() = static_cast<int32_t>(anim); }

// Step 5 for the partner: the faded look the battle asks for, and the shadow partner's
// palette.
void partner_look(guest::Rdram rdram, BattleActor actor, ActorPartRecord part, Chosen& chosen) {
  const BattleRecord battle = battle_record(rdram);
  if ((battle.flags2() & kPartnerFadeTest) == BattleRecord::kPartnerFaded) {
    // With another status in slot 13 the faded animation is left out, but the palette and effect
    // below are still claimed.
    if (actor.status_key_13() == 0) {
      set_anim(part, lookup(rdram, part, kPartnerFadedKey));
      // The sprite is animated here on each pass, whereas the drawing function does so only when
      // the animation number has changed.
      if (part.sprite_instance() >= 0)
        call::npc_sprite_animate(rdram, static_cast<uint32_t>(part.sprite_instance()),
                                 static_cast<uint32_t>(part.anim()), part.anim_rate().get());
      chosen.anim = true;
    }
    call::apply_palette_mode_to_actor(rdram, actor, palette_mode::kFadeBaseToSet2);
    call::apply_image_effect_to_actor(rdram, actor, kEffectNone);
    // Claiming both keeps the boost effect, the status palettes and the final reset from replacing
    // the faded look.
    chosen.palette = chosen.effect = true;
  }
  // The fade wins over the shadow partner's palette, and that palette in turn blocks those of the
  // statuses.
  if (player_stats(rdram).current_partner() == kShadowPartnerId && !chosen.palette) {
    call::apply_palette_mode_to_actor(rdram, actor, palette_mode::kSequenceB);
    chosen.palette = true;
  }
}

// Steps 8 and 9: the animation of the actor's status, of the lasting status, of the
// partner's key 13 or of status 8, else the normal one.
void part_status_animation(guest::Rdram rdram, BattleActor actor, ActorPartRecord part, Chosen& chosen, bool partner) {
  const int32_t icons = actor.status_icons();
  const int8_t status = actor.status_key();
  // Shrink is left out because it changes the size and has an icon but no animation here. Status 8
  // is handled at the end.
  const bool animated_status = status == kStatus7 || status == kPoison || status == kDizzy || status == kSleep ||
                               status == kStop || status == kParalyze;
  if (animated_status && !chosen.anim) {
    set_anim(part, lookup(rdram, part, static_cast<uint32_t>(status)));
    chosen.anim = true;
  }
  if (!chosen.anim) {
    if (actor.status_key_11() == kLasting) {
      set_anim(part, lookup(rdram, part, static_cast<uint32_t>(kLasting)));
      chosen.anim = true;
    } else {
      // The normal animation is set without claiming it, so the fallbacks below still know that no
      // status asked for one.
      set_anim(part, lookup(rdram, part, kNormalKey));
    }
  }
  if (partner) {
    // Key 13 replaces an animation chosen earlier, the faded one included, because it does not
    // look at the claim.
    if (actor.status_key_13() == kPartnerKey13) {
      set_anim(part, lookup(rdram, part, static_cast<uint32_t>(kPartnerKey13)));
      chosen.anim = true;
    } else if (!chosen.anim && lookup(rdram, part, kNormalKey) == lookup(rdram, part, kPartnerKey13)) {
      // A table without key 13 returns to the normal animation, but only when no status
      // animation was chosen this frame (the guest also overrode a chosen one).
      set_anim(part, lookup(rdram, part, kNormalKey));
    }
  }
  // Coming last, status 8 overrides each earlier choice. Its icon is shown here because the icon
  // step in present_status does not list it; when statuses are hidden, that later step hides the
  // icon again.
  if (status == kStatus8) {
    set_anim(part, lookup(rdram, part, static_cast<uint32_t>(kStatus8)));
    call::status_icon_show_group_a(rdram, icons, static_cast<uint8_t>(kStatus8));
  } else if (!chosen.anim && lookup(rdram, part, kNormalKey) == lookup(rdram, part, kStatus8)) {
    set_anim(part, lookup(rdram, part, kNormalKey));
  }
}

// Steps 5 to 10 of a drawn part: the palette, image effect, animation and icons its
// actor's statuses and state call for.
void present_status(guest::Rdram rdram, BattleActor actor, ActorPartRecord part, bool partner) {
  // Works in order of priority: partner look, boost effect, palettes, reset of what nobody
  // claimed, animation, icons. The animation has to come before the icons, since it may show one
  // that must then be hidden.
  const int32_t icons = actor.status_icons();
  const int8_t status = actor.status_key();
  Chosen chosen;
  if (partner)
    partner_look(rdram, actor, part, chosen);
  if (actor.boost_mark() != 0 && !chosen.effect) {
    call::apply_image_effect_to_actor(rdram, actor, kEffectBoost);
    chosen.effect = true;
  }
  // The first row that applies wins. The first three test the same key and exclude each other, so
  // the order matters for the lasting status: a poisoned actor that also has it gets the poison
  // palette.
  const struct {
    bool applies;
    int32_t mode;
  } palettes[] = {{status == kPoison, palette_mode::kUseSet1},
                  {status == kParalyze, palette_mode::kBlinkShiftY},
                  {status == kSleep, palette_mode::kHalveShiftX},
                  {actor.status_key_11() == kLasting, palette_mode::kSequenceA}};
  for (const auto& p : palettes) {
    if (p.applies && !chosen.palette) {
      call::apply_palette_mode_to_actor(rdram, actor, p.mode);
      chosen.palette = true;
    }
  }
  // What no step claimed goes back to plain, which is how a look ends after its status wears off.
  // A part with this flag skips the reset so that an appearance set elsewhere survives.
  const bool keeps = (part.flags() & ActorPartRecord::kKeepsAppearance) != 0;
  if (!chosen.palette && !keeps)
    call::apply_palette_mode_to_actor(rdram, actor, palette_mode::kNone);
  if (!chosen.effect && !keeps)
    call::apply_image_effect_to_actor(rdram, actor, kEffectNone);

  // The actor has to allow status animations and the part must not refuse them; otherwise the
  // part's current animation stays, apart from the partner's faded one set earlier.
  if ((actor.flags() & BattleActor::kStatusAnims) != 0 && (part.flags() & ActorPartRecord::kNoStatusAnims) == 0)
    part_status_animation(rdram, actor, part, chosen, partner);

  if (!status_shown(rdram, actor)) {
    call::status_icon_hide_group_a(rdram, icons);
    call::status_icon_hide_group_b(rdram, icons);
    call::status_icon_hide_group_c(rdram, icons);
    call::status_icon_hide_group_d(rdram, icons);
    return;
  }
  // Sleep has an animation and a palette but gets no icon from this step.
  if (status == kPoison || status == kDizzy || status == kStop || status == kParalyze || status == kShrink ||
      status == kStatus7)
    call::status_icon_show_group_a(rdram, icons, static_cast<uint8_t>(status));
  if (actor.status_key_11() == kLasting)
    call::status_icon_show_group_b(rdram, icons, static_cast<uint8_t>(kLasting));
  // The drawing function sets the part's translucent flag from the actor's key just before this
  // call, so that order has to stay.
  if (actor.transparency_key() == kTransparent || (part.flags() & ActorPartRecord::kTranslucent) != 0)
    call::status_icon_show_group_c(rdram, icons, static_cast<uint8_t>(kTransparent));
  if (actor.icon_group_d() != 0)
    call::status_icon_show_group_d(rdram, icons);
}

// The slot counts only for enemies; the partner has a single place in the battle record.
BattleActor sprite_actor(guest::Rdram rdram, bool partner, int32_t slot) {
  const BattleRecord battle = battle_record(rdram);
  return BattleActor(rdram, partner ? battle.partner_actor().get() : battle.enemy_actors(slot).get());
}

}  // namespace

// Does nothing, and gives the game an entry it can call where no drawing is wanted.
void btl_actor_draw_noop(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80255FD8, btl_actor_draw_noop)

void btl_draw_enemy_task(guest::Rdram rdram, int32_t slot) { call::btl_draw_sprite_actor(rdram, 0, slot); }
GUEST_FUNCTION(kBattleSection, 0x80257B28, btl_draw_enemy_task)

void btl_draw_partner_task(guest::Rdram rdram, int32_t ignored) { call::btl_draw_sprite_actor(rdram, 1, ignored); }
GUEST_FUNCTION(kBattleSection, 0x80257B48, btl_draw_partner_task)

void btl_draw_enemy_mirror_task(guest::Rdram rdram, BattleActor actor) {
  call::btl_draw_sprite_actor_mirror(rdram, 0, actor);
}
GUEST_FUNCTION(kBattleSection, 0x80257B68, btl_draw_enemy_mirror_task)

void btl_draw_partner_mirror_task(guest::Rdram rdram, int32_t) {
  // The argument is ignored and the partner comes from the battle record, unlike the enemy mirror
  // task, which is handed its actor.
  call::btl_draw_sprite_actor_mirror(rdram, 1, battle_record(rdram).partner_actor().get());
}
GUEST_FUNCTION(kBattleSection, 0x80257B88, btl_draw_partner_mirror_task)

void btl_draw_sprite_actor(guest::Rdram rdram, int32_t is_partner, int32_t slot) {
  // First places the status displays and icons, then builds the actor's matrix, then walks the
  // parts. For each part, position, status look, animation and drawing follow one another in that
  // order.
  const BattleRecord battle = battle_record(rdram);
  const bool partner = is_partner != 0;
  const BattleActor actor = sprite_actor(rdram, partner, slot);
  // This factor, read before the size step below, scales the icons and status displays. The sprite
  // matrices use the result of that step instead.
  const float s0 = actor.size_factor();
  const bool upside_down = (actor.flags() & BattleActor::kUpsideDown) != 0;
  const Anchor at = anchor(actor, upside_down);
  // The extra height is added upwards for ceiling actors too, and it moves both the icons and the
  // parts that follow the actor.
  const Anchor raised{at.x, at.y + static_cast<float>(actor.extra_height()), at.z};
  const bool shown = status_shown(rdram, actor);

  drawing::place_status_display(rdram, actor, raised, s0, shown);
  // After a revival the status 7 effect counts as shown even while other status displays are
  // hidden.
  drawing::place_status_7_effect(rdram, actor, raised, (battle.flags1() & BattleRecord::kRevived) != 0 || shown);
  const ActorBlueprint blueprint = actor.blueprint();
  // The actor's correction is added to the blueprint's offset before scaling: 2 plus 10 at a
  // factor of 0.5 gives 6. Fractions are dropped.
  const auto icon_offset = [&](int32_t i) {
    return static_cast<int32_t>(static_cast<float>(actor.status_icon_correction(i) + blueprint.status_icon_offset(i)) *
                                s0);
  };
  call::status_icon_set_position(rdram, actor.status_icons(), raised.x, raised.y, raised.z, icon_offset(0),
                                 icon_offset(1), icon_offset(2), icon_offset(3));
  // A ceiling actor hangs below its position, so its height counts downwards.
  const float height = upside_down ? -static_cast<float>(actor.size_y()) : static_cast<float>(actor.size_y());
  call::status_icon_set_single_offset(rdram, actor.status_icons(), static_cast<int32_t>(height * s0),
                                      static_cast<int32_t>(static_cast<float>(actor.size_x()) * s0));
  const float s = drawing::step_size_factor(actor, data::sprite_actor_shrunk_scale(rdram));

  Matrices m(rdram);
  FloatMatrix minus = m.make(), plus = m.make();
  m.pivot(actor.pivot(0), actor.pivot(1), actor.pivot(2), s, upside_down, minus, plus);
  const FloatMatrix rotation = m.rotate(actor.rotation().x(), actor.rotation().y(), actor.rotation().z());
  const Vec3f second = actor.second_scale();
  // Holds pivot, scales and rotation but no translation, because each part adds its own position
  // later. The factors do not commute, so their order has to be kept.
  const FloatMatrix a = m.product({minus, scaled(m, actor, data::sprite_actor_sprite_scale(rdram), s),
                                   m.scale(second.x(), second.y(), second.z()), rotation, plus});

  ActorPartRecord part = actor.first_part();
  for (int32_t i = 0; i < actor.part_count(); ++i, part = part.next_part()) {
    // These matrices last for one part only, while the actor's matrix belongs to the outer set and
    // has to outlive the loop.
    Matrices pm(rdram);
    const Placement p = place_part(actor, part, raised, upside_down);
    const bool own = (part.flags() & ActorPartRecord::kPlacedOnItsOwn) != 0;
    // Stored before the skip below, so hidden parts also have an up-to-date position. Drawn parts
    // get it again further down with their draw offset added.
    part.world_position().set(p.x, p.y, p.z);
    if ((part.flags() & ActorPartRecord::kHidden) != 0 || part.anim_table() == 0)
      continue;
    // Brought into line with the actor on each pass, so the flag also goes away when the
    // transparency ends.
    if (actor.transparency_key() == kTransparent)
      part.flags() |= ActorPartRecord::kTranslucent;
    else
      part.flags() &= ~ActorPartRecord::kTranslucent;
    // Several steps may set the animation in turn, so the number from before is compared with the
    // final one. The sprite is then restarted only on a real change and not on each frame.
    const int32_t anim0 = part.anim();
    present_status(rdram, actor, part, partner);
    if (part.sprite_instance() >= 0 && part.anim() != anim0) {
      call::npc_sprite_animate(rdram, static_cast<uint32_t>(part.sprite_instance()), static_cast<uint32_t>(part.anim()),
                               part.anim_rate().get());
      part.anim_result() = static_cast<uint32_t>(call::npc_sprite_get_signal(rdram, part.sprite_instance()));
    }
    const float dx = static_cast<float>(part.draw_offset(0)), dy = static_cast<float>(part.draw_offset(1));
    // A part placed on its own takes the actor's scale but not its rotation, pivot, second scale
    // or size factor. Other parts share the actor's matrix.
    const FloatMatrix placed = own ? scaled(pm, actor, data::sprite_actor_own_part_scale(rdram), 1.0f) : a;
    const FloatMatrix matrix =
        pm.product({part_layer(pm, part, s, upside_down), placed, pm.translate(p.x + dx, p.y + dy, p.z)});
    part.world_position().set(p.x + dx, p.y + dy, p.z);
    // A part without a sprite still has its position and status look updated, but there is nothing
    // to draw.
    if (part.sprite_instance() < 0)
      continue;
    const int32_t yaw = draw_yaw(rdram, partner, p.yaw, false);
    // The image effect and the flash are stepped before rendering so that the part is drawn with
    // this frame's values. The closing 0 marks the upright pass, where the mirror passes 1.
    call::step_part_image_effect(rdram, 1, part, yaw, 0);
    call::step_part_flash(rdram, 1, part, yaw, 0);
    call::render_with_adjusted_palettes(rdram, 1, part, yaw, matrix, 0);
    call::_add_part_decoration(rdram, part);
  }
}
GUEST_FUNCTION(kBattleSection, 0x80255FE0, btl_draw_sprite_actor)

void btl_draw_sprite_actor_mirror(guest::Rdram rdram, int32_t is_partner, BattleActor actor) {
  const bool partner = is_partner != 0;
  // Takes the size factor as it stands and does not step it, so drawing the mirror image does not
  // advance a size change a second time.
  const float s = actor.size_factor();
  const bool upside_down = (actor.flags() & BattleActor::kUpsideDown) != 0;
  const Anchor on = anchor(actor, upside_down);
  // The image stands 5 units further back in z than the actor. The extra height used in the
  // upright pass is not added.
  const Anchor at{on.x, on.y, on.z - 5.0f};
  const double k = data::sprite_actor_mirror_scale(rdram);

  Matrices m(rdram);
  FloatMatrix minus = m.make(), plus = m.make();
  m.pivot(actor.pivot(0), actor.pivot(1), actor.pivot(2), s, upside_down, minus, plus);
  const FloatMatrix rotation = m.rotate(actor.rotation().x(), actor.rotation().y(), actor.rotation().z());
  // Unlike the upright pass, the actor's second scale is left out, and one mirror scale serves
  // shared and separately placed parts alike.
  const FloatMatrix a = m.product({minus, scaled(m, actor, k, s), rotation, plus});

  ActorPartRecord part = actor.first_part();
  for (int32_t i = 0; i < actor.part_count(); ++i, part = part.next_part()) {
    Matrices pm(rdram);
    // Recomputed from the actor instead of read from the part, because the stored world position
    // belongs to the upright pass. This pass leaves that position as it is.
    const Placement p = place_part(actor, part, at, upside_down);
    if ((part.flags() & ActorPartRecord::kHidden) != 0 || part.anim_table() == 0)
      continue;
    const bool own = (part.flags() & ActorPartRecord::kPlacedOnItsOwn) != 0;
    const FloatMatrix placed = own ? scaled(pm, actor, k, 1.0f) : a;
    const FloatMatrix flip = pm.make();
    call::mtx_f_flip_y(rdram, flip);
    // The flip is the last factor, so it acts on the part after it has been put in place. With the
    // further 1 unit here, a part that follows the actor ends up 6 units back in z, while one
    // placed on its own ignores the anchor and moves by 1.
    const FloatMatrix matrix = pm.product({part_layer(pm, part, s, upside_down), placed,
                                           pm.translate(p.x + static_cast<float>(part.draw_offset(0)),
                                                        p.y + static_cast<float>(part.draw_offset(1)), p.z - 1.0f),
                                           flip});
    // For a partner this yaw differs from the upright one by more than a sign: 30 gives 150
    // upright and 210 here.
    const int32_t yaw = draw_yaw(rdram, partner, p.yaw, true);
    call::step_part_image_effect(rdram, 1, part, yaw, 1);
    call::step_part_flash(rdram, 1, part, yaw, 1);
    call::render_with_adjusted_palettes(rdram, 1, part, yaw, matrix, 1);
  }
}
GUEST_FUNCTION(kBattleSection, 0x802571F0, btl_draw_sprite_actor_mirror)

}  // namespace game
