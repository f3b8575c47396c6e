#pragma once

// A battle actor's parts: what is drawn, animated and targeted, linked in blueprint
// order, and the drawing state of every part that has an animation table (its palette
// adjustment, image effect, flash, after-image history and decorations).

#include "game_data/actor_blueprint.h"
#include "game_data/actor_motion.h"
#include "game_data/matrix.h"
#include "recomp/guest_record.h"

namespace game {

struct PartRenderRecord : guest::Record<PartRenderRecord, 0x8E8> {
  using Record::Record;
  static constexpr int32_t kPalettes = 27;
  static constexpr int32_t kPaletteColours = 16;
  static constexpr int32_t kPaletteParams = 8;
  static constexpr int32_t kHistory = 16;
  static constexpr int32_t kDecorationSlots = 2;
  static constexpr int32_t kDecorationParams = 8;
  static constexpr int32_t kDrawListEntries = 38;
  // Palette buffers: colour c of palette p at palette(p * 16 + c).
  GUEST_ARRAY(uint16_t, adjusted_palette, 0x000, kPalettes* kPaletteColours);
  GUEST_ARRAY(uint16_t, white_palette, 0x360, kPalettes* kPaletteColours);
  GUEST_FIELD(int8_t, palette_mode, 0x6C0);  // 0..16
  GUEST_FIELD(int8_t, palette_restart, 0x6C1);
  GUEST_FIELD(int8_t, palette_step, 0x6C2);
  GUEST_FIELD(int16_t, palette_timer, 0x6C8);
  GUEST_FIELD(int16_t, palette_counter, 0x6CA);  // second counter or blend weight
  GUEST_FIELD(int8_t, palettes_per_set, 0x6CC);
  GUEST_FIELD(int8_t, palette_count, 0x6CD);
  GUEST_FIELD(uint32_t, sprite_palettes, 0x6D0);  // the sprite's palette list
  GUEST_ARRAY(uint32_t, draw_palettes, 0x6D4, kDrawListEntries);
  GUEST_ARRAY(int16_t, palette_params, 0x740, kPaletteParams);
  GUEST_FIELD(int8_t, image_effect_mode, 0x750);  // 0 none, 11 colour cycling
  GUEST_FIELD(int8_t, image_effect_restart, 0x751);
  GUEST_FIELD(int8_t, image_effect_step, 0x752);
  GUEST_ARRAY(int16_t, colour_cycle, 0x758, 3);  // colour_cycle(2): the phase 0..359
  GUEST_FIELD(int8_t, flash_mode, 0x764);        // 0 off, 1 on
  GUEST_FIELD(int8_t, flash_restart, 0x765);
  GUEST_FIELD(int8_t, flash_pattern, 0x766);  // 0..3
  GUEST_FIELD(int8_t, flash_frame, 0x767);
  GUEST_FIELD(uint8_t, white, 0x768);  // non-zero: drawn with the white palette copies
  GUEST_ARRAY(uint32_t, white_palettes, 0x76C, kPalettes);
  GUEST_FIELD(uint8_t, trail_start, 0x7D8);
  GUEST_FIELD(int8_t, trail_index, 0x7D9);      // history write index 0..15
  GUEST_FIELD(int8_t, trail_copies, 0x7DA);     // most copies drawn
  GUEST_FIELD(uint8_t, trail_requests, 0x7DB);  // first part only
  GUEST_ARRAY(int16_t, trail_yaw, 0x7DC, kHistory);
  GUEST_ARRAY(int16_t, trail_x, 0x7FC, kHistory);
  GUEST_ARRAY(int16_t, trail_y, 0x81C, kHistory);
  GUEST_ARRAY(int16_t, trail_z, 0x83C, kHistory);
  GUEST_ARRAY(int8_t, trail_pivot_x, 0x85C, kHistory);
  GUEST_ARRAY(int8_t, trail_pivot_y, 0x86C, kHistory);
  GUEST_ARRAY(uint8_t, trail_rotation_x, 0x87C, kHistory);  // 2-degree units
  GUEST_ARRAY(uint8_t, trail_rotation_y, 0x88C, kHistory);
  GUEST_ARRAY(uint8_t, trail_rotation_z, 0x89C, kHistory);
  GUEST_FIELD(uint8_t, trail_closing, 0x8AC);
  GUEST_ARRAY(uint32_t, decoration_effect, 0x8B0, kDecorationSlots);
  GUEST_ARRAY(int8_t, decoration_kind, 0x8B8, kDecorationSlots);  // 0..11
  GUEST_ARRAY(int8_t, decoration_restart, 0x8BA, kDecorationSlots);
  GUEST_ARRAY(int8_t, decoration_state, 0x8BC, kDecorationSlots);  // 0 to spawn, 1 running
  GUEST_ARRAY(int16_t, decoration_timer, 0x8BE, kDecorationSlots);
  // Parameter p of slot s at decoration_param(s * 8 + p).
  GUEST_ARRAY(int16_t, decoration_param, 0x8C6, kDecorationSlots* kDecorationParams);
};

struct ActorPartRecord : guest::Record<ActorPartRecord, 0xC4> {
  using Record::Record;
  // `flags`
  static constexpr uint32_t kHidden = 0x1;
  static constexpr uint32_t kNoRender = 0x2;  // no render record
  static constexpr uint32_t kNoShadow = 0x4;
  static constexpr uint32_t kTopOfColumnExempt = 0x20;
  static constexpr uint32_t kNotTargetableHidden = 0x40;
  static constexpr uint32_t kExcludedByTargeting20000 = 0x80;
  static constexpr uint32_t kTranslucent = 0x100;
  static constexpr uint32_t kCopiedFromActor = 0x4000;
  static constexpr uint32_t kNeverTarget = 0x20000;
  static constexpr uint32_t kPlacedOnItsOwn = 0x100000;
  static constexpr uint32_t kSingleTarget = 0x800000;
  static constexpr uint32_t kKeepsAppearance = 0x1000000;
  static constexpr uint32_t kNoStatusAnims = 0x20000000;
  static constexpr uint32_t kNoMotion = 0x80000000;
  GUEST_FIELD(uint32_t, flags, 0x00);
  GUEST_FIELD(uint32_t, flags2, 0x04);
  GUEST_POINTER(PartBlueprint, blueprint, 0x08);
  GUEST_FIELD(uint32_t, next, 0x0C);  // 0 for the last part
  GUEST_POINTER(PartMotion, motion, 0x10);
  GUEST_ARRAY(int16_t, offset, 0x14, 3);
  GUEST_ARRAY(int16_t, second_offset, 0x1A, 3);
  GUEST_SUBRECORD(Vec3f, offset_f, 0x20);
  GUEST_SUBRECORD(Vec3f, own_position, 0x2C);  // parts placed on their own
  GUEST_SUBRECORD(Vec3f, rotation, 0x38);      // degrees
  GUEST_ARRAY(int16_t, pivot, 0x44, 3);
  GUEST_SUBRECORD(Vec3f, scale, 0x4C);
  GUEST_SUBRECORD(Vec3f, world_position, 0x58);  // resolved by the update each frame
  GUEST_FIELD(float, yaw, 0x64);
  GUEST_ARRAY(int16_t, draw_offset, 0x68, 2);
  GUEST_ARRAY(int16_t, aim_offset, 0x6C, 2);
  GUEST_FIELD(int16_t, target_word, 0x70);
  GUEST_FIELD(uint8_t, target_priority, 0x71);
  GUEST_FIELD(uint8_t, size_x, 0x72);
  GUEST_FIELD(uint8_t, size_y, 0x73);
  GUEST_FIELD(int8_t, vertical_scale, 0x74);  // 1 upright
  GUEST_ARRAY(uint8_t, extra, 0x75, 2);
  GUEST_FIELD(uint32_t, defence_table, 0x78);
  GUEST_FIELD(uint32_t, flags3, 0x7C);
  GUEST_FIELD(uint32_t, flags4, 0x80);
  GUEST_FIELD(int32_t, sprite_instance, 0x84);  // negative: none
  GUEST_FIELD(int32_t, anim, 0x88);             // high halfword: the sprite id
  GUEST_FIELD(uint32_t, anim_result, 0x8C);
  GUEST_FIELD(float, anim_rate, 0x90);
  GUEST_FIELD(uint32_t, anim_table, 0x94);  // 0: left out of the update and the drawing
  GUEST_FIELD(int16_t, opacity, 0x98);      // 0..255
  GUEST_FIELD(int32_t, shadow, 0x9C);
  GUEST_FIELD(float, shadow_size, 0xA0);
  GUEST_SUBRECORD(ActorSoundSet, sounds, 0xA4);
  GUEST_POINTER(PartRenderRecord, render, 0xC0);

  ActorPartRecord next_part() const { return ActorPartRecord(rdram(), next()); }
};

}  // namespace game
