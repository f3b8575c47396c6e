/*
 * Draws the player's battle actor and its mirror image. btl_draw_player_actor places the status
 * display and attached effects, settles the look through present_player_status, then builds the
 * matrix and renders the part. The look is settled in steps that share a Chosen record, so a later
 * step mostly fills in what earlier ones left open, with a few overrides such as status 8. The
 * mirror pass repeats only the matrix, the effect and flash steps and the render, working from the
 * animation and flags already stored in the part.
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
#include "calls/player_data.h"
#include "drawing_steps.h"
#include "game_data/battle_record.h"
#include "game_data/effects.h"
#include "game_data/player_stats.h"
#include "game_data/turn_effect_counts.h"

namespace game {

namespace {

using drawing::Anchor;
using drawing::kEffectBoost, drawing::kEffectNone, status::kDizzy, status::kLasting, status::kParalyze, status::kPoison,
    status::kShrink, status::kSleep, status::kStatus12, status::kStatus7, status::kStatus8, status::kStop,
    status::kTransparent, status::kPartnerKey13;
using drawing::Matrices;

constexpr int32_t kAbilityLasting = 19, kAbility21 = 21;
// Keys for plookup, which is also given status constants such as kPoison directly.
constexpr int32_t kKeyNormal = 1, kKeyFaded = 18, kKeyFadedAbility = 19, kKeyFadedStop = 21, kKeyFadedDizzy = 24,
                  kKeySideAbility = 16, kKeyBattleEffect = 25;
// The largest int8_t value. status_animation writes it again on each pass while the ability is on,
// so the count is refilled rather than left to run down.
constexpr int8_t kLastingTurns = 127;
// HP of 1 or less shows group I, 2 to 5 shows group J, and 6 or more shows neither.
constexpr int8_t kCriticalHp = 2, kLowHp = 6;
constexpr float kStatus7OffsetX = 8.0f;
// Height given to the following effects while they are hidden; they still get their x and z and
// are not removed.
constexpr float kOutOfSight = -1000.0f;

// A true flag means that this side of the look is settled for the current draw. A step that
// applies something must set its flag, or a later default replaces the choice.
struct Chosen {
  bool anim = false, palette = false, effect = false, icons = false;
};

uint32_t plookup(guest::Rdram rdram, int32_t key) { return call::player_anim_for_key(rdram, key); }

// Starts the animation at once, unlike the steps that only write part.anim() and leave the start
// to the comparison in btl_draw_player_actor.
void play(guest::Rdram rdram, ActorPartRecord part, uint32_t anim) {
  part.anim() = static_cast<int32_t>(anim);
  call::player_sprite_animate(rdram, 0u, anim, part.anim_rate().get());
}

void hide_groups(guest::Rdram rdram, int32_t icons) {
  call::status_icon_hide_group_a(rdram, icons);
  call::status_icon_hide_group_b(rdram, icons);
  call::status_icon_hide_group_c(rdram, icons);
  call::status_icon_hide_group_d(rdram, icons);
}

bool ability(guest::Rdram rdram, int32_t id) { return call::is_ability_active(rdram, id) != 0; }

// Icons E and F from the battle's bytes, then the low-HP icons G and H.
void player_icons(guest::Rdram rdram, BattleActor player) {
  const BattleRecord battle = battle_record(rdram);
  const int32_t icons = player.status_icons();
  if ((player.flags() & BattleActor::kStatusShown) == 0) {
    call::status_icon_hide_group_e(rdram, icons);
    call::status_icon_hide_group_f(rdram, icons);
  } else {
    // The later test wins: with both counters above 0, F is shown and E ended, then E is shown and
    // F ended, so E is what remains.
    if (battle.player_effect_f_turns() > 0) {
      call::status_icon_show_group_f(rdram, icons);
      call::status_icon_end_group_e(rdram, icons);
    } else {
      call::status_icon_end_group_f(rdram, icons);
    }
    if (battle.player_effect_e_turns() > 0) {
      call::status_icon_show_group_e(rdram, icons);
      call::status_icon_end_group_f(rdram, icons);
    } else {
      call::status_icon_end_group_e(rdram, icons);
    }
  }
  const int8_t hp = player_stats(rdram).hp();
  if ((player.flags() & BattleActor::kStatusShown) == 0 || (battle.flags2() & BattleRecord::kSpecialMode) != 0 ||
      hp >= kLowHp) {
    call::status_icon_end_group_i(rdram, icons);
    call::status_icon_end_group_j(rdram, icons);
  } else if (hp < kCriticalHp) {
    call::status_icon_show_group_i(rdram, icons);
    call::status_icon_end_group_j(rdram, icons);
  } else {
    call::status_icon_end_group_i(rdram, icons);
    call::status_icon_show_group_j(rdram, icons);
    call::status_icon_end_group_i(rdram, icons);
  }
}

bool faded_look(guest::Rdram rdram, BattleActor player) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor partner(rdram, battle.partner_actor());
  // A fade is asked for in two ways: kPlayerFaded with bit 0x8 clear and a partner present, or
  // player_dimmed above 0. Each of the three flags tested after this can veto it; without a
  // partner, the partner's veto is skipped.
  const bool asked =
      ((battle.flags2() & (BattleRecord::kPlayerFaded | 0x8)) == BattleRecord::kPlayerFaded && partner) ||
      battle.player_dimmed() > 0;
  return asked && (player.flags() & BattleActor::kNoFade) == 0 &&
         (!partner || (partner.flags() & BattleActor::kBlocksPlayerFade) == 0) &&
         (battle.flags2() & BattleRecord::kPlayerNeverFaded) == 0;
}

// Steps 10 and 11: the faded look (a plain faded animation where no status shows its own)
// and the look of status 12, which also hides the icons.
void faded_and_frozen_looks(guest::Rdram rdram, BattleActor player, ActorPartRecord part, Chosen& chosen) {
  const BattleRecord battle = battle_record(rdram);
  const int8_t status = player.status_key();
  if (faded_look(rdram, player)) {
    // The statuses excluded here get no faded animation, but the faded palette below still applies
    // to them.
    const bool plain = status != kSleep && status != kParalyze && status != kStatus7 && status != kStatus8 &&
                       player.transparency_key() != kTransparent && player.status_key_12() != kStatus12 &&
                       (battle.player_dimmed() > 0 || (battle.flags2() & BattleRecord::kPlayerFaded) != 0);
    if (plain) {
      // The ability is tested first, so with it on, a stopped or dizzy player still gets
      // kKeyFadedAbility.
      const int32_t key = ability(rdram, kAbility21) ? kKeyFadedAbility
                          : status == kStop          ? kKeyFadedStop
                          : status == kDizzy         ? kKeyFadedDizzy
                                                     : kKeyFaded;
      play(rdram, part, plookup(rdram, key));
      chosen.anim = true;
    }
    call::apply_palette_mode_to_actor(
        rdram, player, status == kPoison ? palette_mode::kFadeSet1ToSet2 : palette_mode::kFadeBaseToSet2);
    call::apply_image_effect_to_actor(rdram, player, kEffectNone);
    // The effect counts as chosen although it is kEffectNone, which keeps palette_and_effect from
    // putting the boost effect on a faded player.
    chosen.palette = chosen.effect = true;
  }
  if (player.status_key_12() == kStatus12) {
    play(rdram, part, plookup(rdram, kStatus12));
    chosen.anim = true;
    // A fade applied just above keeps its palette; only the animation, effect and icons are taken
    // over by status 12.
    if (!chosen.palette)
      call::apply_palette_mode_to_actor(rdram, player, palette_mode::kNone);
    call::apply_image_effect_to_actor(rdram, player, kEffectNone);
    hide_groups(rdram, player.status_icons());
    // Setting icons keeps status_icons from showing groups A and B for the ordinary statuses again
    // after hide_groups.
    chosen.palette = chosen.effect = chosen.icons = true;
  }
  // Takes a leftover status 12 animation back to the normal one, but leaves chosen.anim false so
  // that status_animation can still pick another.
  if ((player.flags() & BattleActor::kStatusAnims) != 0 && !chosen.anim &&
      static_cast<uint32_t>(part.anim()) == plookup(rdram, kStatus12))
    part.anim() = static_cast<int32_t>(plookup(rdram, kKeyNormal));
}

// Steps 12 and 13: the first palette mode that applies, the boost's image effect, and the
// plain ones for what nothing chose; answers whether the lasting ability is on.
bool palette_and_effect(guest::Rdram rdram, BattleActor player, Chosen& chosen) {
  const int8_t status = player.status_key();
  const struct {
    bool applies;
    int32_t mode;
  } palettes[] = {{ability(rdram, kAbility21), palette_mode::kScaleB},
                  {status == kPoison, palette_mode::kUseSet1},
                  {status == kParalyze, palette_mode::kBlinkShiftY},
                  {player.status_key_11() == kLasting, palette_mode::kSequenceA}};
  // Table order is priority. With the ability and poison both on, kScaleB is applied and sets
  // chosen.palette, so kUseSet1 is passed over; after a fade, no row is used.
  for (const auto& p : palettes) {
    if (p.applies && !chosen.palette) {
      call::apply_palette_mode_to_actor(rdram, player, p.mode);
      chosen.palette = true;
    }
  }
  if (battle_record(rdram).player_effect_11_turns() != 0 && !chosen.effect) {
    call::apply_image_effect_to_actor(rdram, player, kEffectBoost);
    chosen.effect = true;
  }
  // Tested apart from the table because the answer is also returned. status_animation copies it
  // into status_key_11 later in the same draw, so when the ability first takes hold the table's
  // last row may not match yet.
  const bool lasting_ability = ability(rdram, kAbilityLasting);
  if (lasting_ability && !chosen.palette) {
    call::apply_palette_mode_to_actor(rdram, player, palette_mode::kSequenceA);
    chosen.palette = true;
  }
  // The plain modes are set explicitly, so a palette or effect from an earlier draw does not
  // linger once its cause has ended.
  if (!chosen.palette)
    call::apply_palette_mode_to_actor(rdram, player, palette_mode::kNone);
  if (!chosen.effect)
    call::apply_image_effect_to_actor(rdram, player, kEffectNone);
  return lasting_ability;
}

// Steps 14 and 15: the status animation, the first that applies (the lasting status taken
// on with the ability), else the normal one.
void status_animation(guest::Rdram rdram, BattleActor player, ActorPartRecord part, Chosen& chosen,
                      bool lasting_ability) {
  const BattleRecord battle = battle_record(rdram);
  const int8_t status = player.status_key();
  // Only the first call that finds chosen.anim false has an effect, so the order of the calls
  // below is the priority. It stores the animation without starting it.
  const auto choose = [&](int32_t key) {
    if (!chosen.anim) {
      part.anim() = static_cast<int32_t>(plookup(rdram, key));
      chosen.anim = true;
    }
  };
  // This replaces even an animation already chosen by the fade or by status 12.
  if (battle.room_set_byte() != 0) {
    part.anim() = static_cast<int32_t>(plookup(rdram, kKeyBattleEffect));
    chosen.anim = true;
  } else if (!chosen.anim && plookup(rdram, kKeyNormal) == plookup(rdram, kKeyBattleEffect)) {
    part.anim() = static_cast<int32_t>(plookup(rdram, kKeyNormal));
  }
  // A key of 0 means that neither case applies. Shrink picks no animation of its own here, yet it
  // keeps the side ability's key from being used.
  int32_t key = 0;
  if (status == kStatus7 || status == kPoison || status == kDizzy || status == kStop || status == kParalyze)
    key = status;
  else if (status != kShrink && call::actor_side_has_ability(rdram, player, kAbility21) != 0)
    key = kKeySideAbility;
  if (key != 0)
    choose(key);
  if (lasting_ability) {
    // The status key and turns below are written even if an earlier animation makes this call do
    // nothing.
    choose(kLasting);
    player.status_key_11() = kLasting;
    player.status_turns_11() = kLastingTurns;
  } else if (player.status_key_11() == kLasting) {
    choose(kLasting);
  }
  if (player.transparency_key() == kTransparent || (part.flags() & ActorPartRecord::kTranslucent) != 0) {
    choose(kTransparent);
    call::status_icon_show_group_c(rdram, player.status_icons(), static_cast<uint8_t>(kTransparent));
  }
  // After this chosen.anim is true in every case, so the fallback at the end of status_icons can
  // act only when kStatusAnims is clear.
  choose(kKeyNormal);
}

// Steps 16 and 17: the status icons, hidden while the battle or the player hides them,
// and status 8's own animation and icon.
void status_icons(guest::Rdram rdram, BattleActor player, ActorPartRecord part, const Chosen& chosen,
                  bool lasting_ability) {
  const int32_t icons = player.status_icons();
  const int8_t status = player.status_key();
  if ((battle_record(rdram).flags1() & BattleRecord::kStatusHidden) != 0 ||
      (player.flags() & BattleActor::kStatusShown) == 0) {
    hide_groups(rdram, icons);
  } else {
    // Only status 12 sets chosen.icons. Group C below does not look at it, so a transparent player
    // still gets that icon.
    if (!chosen.icons) {
      if (status == kPoison || status == kStop || status == kParalyze || status == kDizzy || status == kShrink ||
          status == kStatus7)
        call::status_icon_show_group_a(rdram, icons, static_cast<uint8_t>(status));
      if (lasting_ability || player.status_key_11() == kLasting)
        call::status_icon_show_group_b(rdram, icons, static_cast<uint8_t>(kLasting));
    }
    if (player.transparency_key() == kTransparent || (part.flags() & ActorPartRecord::kTranslucent) != 0)
      call::status_icon_show_group_c(rdram, icons, static_cast<uint8_t>(kTransparent));
  }
  // Stands outside the hidden test above: status 8 replaces any chosen animation and shows its
  // group A icon even after hide_groups.
  if (status == kStatus8) {
    part.anim() = static_cast<int32_t>(plookup(rdram, kStatus8));
    call::status_icon_show_group_a(rdram, icons, static_cast<uint8_t>(kStatus8));
  } else if (!chosen.anim && static_cast<uint32_t>(part.anim()) == plookup(rdram, kStatus8)) {
    part.anim() = static_cast<int32_t>(plookup(rdram, kKeyNormal));
  }
}

// Steps 10 to 17: the palette, image effect, animation and icons of the player's part.
void present_player_status(guest::Rdram rdram, BattleActor player, ActorPartRecord part) {
  Chosen chosen;
  faded_and_frozen_looks(rdram, player, part, chosen);
  const bool lasting_ability = palette_and_effect(rdram, player, chosen);
  // Without kStatusAnims the ordinary status animations are skipped, though the fade, status 12
  // and status 8 can still set one.
  if ((player.flags() & BattleActor::kStatusAnims) != 0)
    status_animation(rdram, player, part, chosen, lasting_ability);
  status_icons(rdram, player, part, chosen, lasting_ability);
}

// The player's transformation: S · P− · R · P+ · T, with the scale constant given.
FloatMatrix player_matrix(Matrices& m, BattleActor player, ActorPartRecord part, float s, double k, FloatMatrix t) {
  FloatMatrix minus = m.make(), plus = m.make();
  // Fills minus and plus, the shifts placed on either side of the rotation so that it turns about
  // the pivot instead of the origin.
  m.pivot(player.pivot(0), player.pivot(1), player.pivot(2), s, false, minus, plus);
  const FloatMatrix rotation = m.rotate(player.rotation().x(), player.rotation().y(), player.rotation().z());
  const Vec3f scale = player.scale();
  const double b = static_cast<double>(part.vertical_scale());
  // The size s acts on x and y but not z, and vertical_scale on y alone: with a player scale of 1,
  // s of 0.5 and vertical_scale of 2, the factors are 0.5k, k and k. As k is a double, rounding to
  // float comes once, at the end.
  const FloatMatrix sm = m.scale(static_cast<float>(s * (scale.x() * k)), static_cast<float>(b * (s * (scale.y() * k))),
                                 static_cast<float>(scale.z() * k));
  return m.product({sm, minus, rotation, plus, t});
}

}  // namespace

void btl_draw_player_actor(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor player(rdram, battle.player_actor());
  const ActorPartRecord part = player.first_part();
  part.yaw() = player.yaw();
  // Read before step_size_factor runs, so the status display and following effects use this size,
  // while the icons and matrix use the s returned there.
  const float s0 = player.size_factor();
  const Vec3f pos = player.position();
  const Anchor at{pos.x() + static_cast<float>(player.draw_offset(0)),
                  pos.y() + static_cast<float>(player.draw_offset(1)) + static_cast<float>(player.extra_height()),
                  pos.z() + static_cast<float>(player.draw_offset(2))};
  const bool presented =
      (battle.flags1() & BattleRecord::kStatusHidden) == 0 && (player.flags() & BattleActor::kStatusShown) != 0;
  // kRevived keeps the attached effects in view even when the status display itself is not
  // presented.
  const bool shown = (battle.flags1() & BattleRecord::kRevived) != 0 || presented;

  drawing::place_status_display(rdram, player, at, s0, presented);
  // The turn counter guards the effect reference, which is followed only while the counter is not
  // 0.
  if (battle.player_follow_a_turns() != 0) {
    const FollowingEffectData data(rdram, EffectObject(rdram, battle.player_follow_a()).data());
    data.position().set(at.x, shown ? at.y : kOutOfSight, at.z);
  }
  if (battle.player_follow_b_turns() != 0) {
    const FollowingEffectData data(rdram, EffectObject(rdram, battle.player_follow_b()).data());
    data.position().set(at.x, shown ? at.y : kOutOfSight, at.z);
    if (shown)
      data.follow_scale() = s0;
  }
  drawing::place_status_7_effect(rdram, player, {at.x - kStatus7OffsetX, at.y, at.z}, shown);
  const TurnEffectCounts effects(rdram, EffectObject(rdram, battle.player_effects_display()).data());
  effects.shown() = (battle.flags2() & BattleRecord::kPlayerEffectHidden) == 0 && presented ? 1 : 0;
  const float s = drawing::step_size_factor(player, data::player_actor_shrunk_scale(rdram));
  player_icons(rdram, player);

  // Must come before present_player_status, which reads this flag for the transparent animation
  // and icon, and before the colour cycle, which lowers its alpha by it.
  if (player.transparency_key() == kTransparent)
    part.flags() |= ActorPartRecord::kTranslucent;
  else
    part.flags() &= ~ActorPartRecord::kTranslucent;
  // Several steps may rewrite part.anim(); comparing the final value with this one starts an
  // animation only if the outcome differs.
  const int32_t anim0 = part.anim();
  present_player_status(rdram, player, part);

  const ActorBlueprint blueprint = player.blueprint();
  // The cast truncates toward zero: an offset of -5 at size 0.5 gives -2.
  const auto icon_offset = [&](int32_t i) {
    return static_cast<int32_t>(static_cast<float>(blueprint.status_icon_offset(i)) * s);
  };
  call::status_icon_set_position(rdram, player.status_icons(), at.x, at.y, at.z, icon_offset(0), icon_offset(1),
                                 icon_offset(2), icon_offset(3));
  call::status_icon_set_single_offset(rdram, player.status_icons(),
                                      static_cast<int32_t>(static_cast<float>(player.size_y()) * s),
                                      static_cast<int32_t>(static_cast<float>(player.size_x()) * s));

  Matrices m(rdram);
  const float tx = at.x + static_cast<float>(part.draw_offset(0)), ty = at.y + static_cast<float>(part.draw_offset(1));
  part.world_position().set(tx, ty, at.z);
  const FloatMatrix matrix =
      player_matrix(m, player, part, s, data::player_actor_sprite_scale(rdram), m.translate(tx, ty, at.z));
  if (part.anim() != anim0)
    call::player_sprite_animate(rdram, 0u, static_cast<uint32_t>(part.anim()), part.anim_rate().get());
  // The sprite is drawn half a turn from the actor's yaw, so 270 becomes 90.
  const int32_t yaw = static_cast<int32_t>(call::wrap_angle_360(rdram, player.yaw() + 180.0f));
  // The last argument, no_advance, is 0 here and 1 in the mirror pass, so the flash counter is not
  // counted down twice when both are drawn.
  call::step_part_image_effect(rdram, 0, part, yaw, 0);
  call::step_part_flash(rdram, 0, part, yaw, 0);
  call::render_with_adjusted_palettes(rdram, 0, part, yaw, matrix, 0);
  call::_add_part_decoration(rdram, part);
}
GUEST_FUNCTION(kBattleSection, 0x80257DA4, btl_draw_player_actor)

void btl_draw_player_actor_mirror(guest::Rdram rdram) {
  // No status is presented and no animation started here, and the size factor is read without
  // being stepped.
  const BattleActor player(rdram, battle_record(rdram).player_actor());
  const ActorPartRecord part = player.first_part();
  part.yaw() = player.yaw();
  const Vec3f pos = player.position();
  Matrices m(rdram);
  // Unlike the main draw, this leaves out extra_height, and it puts the image at a z lower by 6.
  const FloatMatrix t =
      m.translate(pos.x() + static_cast<float>(player.draw_offset(0)) + static_cast<float>(part.draw_offset(0)),
                  pos.y() + static_cast<float>(player.draw_offset(1)) + static_cast<float>(part.draw_offset(1)),
                  ((pos.z() + static_cast<float>(player.draw_offset(2))) - 5.0f) - 1.0f);
  const FloatMatrix flip = m.make();
  call::mtx_f_flip_y(rdram, flip);
  // The flip follows the translation in the product, so it mirrors the placed figure, height
  // included, and not just the sprite about its own origin.
  const FloatMatrix matrix = m.product(
      {player_matrix(m, player, part, player.size_factor(), data::player_actor_mirror_scale(rdram), t), flip});
  const int32_t yaw = static_cast<int32_t>(call::wrap_angle_360(rdram, player.yaw() + 180.0f));
  call::step_part_image_effect(rdram, 0, part, yaw, 1);
  call::step_part_flash(rdram, 0, part, yaw, 1);
  call::render_with_adjusted_palettes(rdram, 0, part, yaw, matrix, 1);
}
GUEST_FUNCTION(kBattleSection, 0x80258E14, btl_draw_player_actor_mirror)

}  // namespace game
