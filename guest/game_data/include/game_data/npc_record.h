#pragma once

// The NPC record and its lists. Every non-player character that moves with a sprite in
// the field or in a battle scene (a room's enemies, the characters one talks to, the
// partner) is one 832-byte NpcRecord from the game heap; the field and the battle each
// keep 64 slots of record pointers, and active_npc_list names the list every NPC
// routine works on. Room code and scripts of the game's data address the fields
// directly, so the record keeps every offset.
//
// An NPC is named by its list index (slot number, plus kBattleNpcIndex when it was
// created in battle) or by its NPC id (the signed byte `npc_id`).
//
// This header holds the records, constants and globals; the functions are declared in
// `game_states/npc_record.h`.

#include "data/game_data.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// NPC flags (NpcRecord::flags).
inline constexpr uint32_t kNpcInUse = 0x00000001;
inline constexpr uint32_t kNpcNotDrawn = 0x00000002;
inline constexpr uint32_t kNpcFrozen = 0x00000004;         // only the wall step runs; not drawn
inline constexpr uint32_t kNpcNoDropToFloor = 0x00000008;  // npc_drop_to_floor does nothing
inline constexpr uint32_t kNpcHasShadow = 0x00000010;
inline constexpr uint32_t kNpcShadowNoRay = 0x00000020;  // the shadow follows without a ground ray
inline constexpr uint32_t kNpcNoWallCollision = 0x00000040;
inline constexpr uint32_t kNpcUpsideDown = 0x00000080;  // drawn with y mirrored
inline constexpr uint32_t kNpcNoPush = 0x00000100;      // neither pushes the player nor other NPCs
inline constexpr uint32_t kNpcGravity = 0x00000200;
inline constexpr uint32_t kNpcShadowKeepsHeight = 0x00000400;  // with kNpcShadowNoRay
inline constexpr uint32_t kNpcNoFloorHandling = 0x00000800;    // no gravity, no floor snapping
inline constexpr uint32_t kNpcOnFloor = 0x00001000;
inline constexpr uint32_t kNpcSideWallHit = 0x00002000;       // the last side probe of the wall step hit
inline constexpr uint32_t kNpcFrontWallHit = 0x00004000;      // the straight-ahead probe hit
inline constexpr uint32_t kNpcCollisionMaskBit = 0x00008000;  // copied into collision_mask bit 0x40000
inline constexpr uint32_t kNpcShadowRayDue = 0x00010000;      // cast the shadow's ray even when standing
inline constexpr uint32_t kNpcMirroredZ = 0x00020000;         // also drawn mirrored through z = 0
inline constexpr uint32_t kNpcKeepFacing = 0x00040000;
inline constexpr uint32_t kNpcReflectedY = 0x00080000;  // also drawn upside down mirrored through y = 0
inline constexpr uint32_t kNpcMotionTrail = 0x00100000;
inline constexpr uint32_t kNpcTurnWithoutFlip = 0x00200000;
inline constexpr uint32_t kNpcSurfaceEffects = 0x00400000;
inline constexpr uint32_t kNpcBlendAlpha = 0x00800000;  // alpha follows the global blend colour
inline constexpr uint32_t kNpcNoSprite = 0x01000000;
inline constexpr uint32_t kNpcOverlapped = 0x02000000;  // overlapped another NPC this frame
// Tall and twice wall probes plus two backward ones, the three-ray floor probe; never
// pushes the player; survives a fall below the world.
inline constexpr uint32_t kNpcLargeBody = 0x04000000;
inline constexpr uint32_t kNpcWallTestDue = 0x08000000;
inline constexpr uint32_t kNpcTalkWallTest = 0x20000000;
inline constexpr uint32_t kNpcPlayerSprite = 0x40000000;  // drawn with player sprite slot 1
inline constexpr uint32_t kNpcDisabled = 0x80000000;      // only the wall step runs; not drawn

// Flags every creation sets: in use, shadow, its first ray, surface effects.
inline constexpr uint32_t kNpcCreationFlags = 0x00410011;
inline constexpr uint32_t kBattleNpcIndex = 0x800;
inline constexpr int32_t kNpcSlots = 64;
inline constexpr int32_t kNpcPaletteCopies = 16;
inline constexpr int32_t kNpcDecorationSlots = 2;

// Bit of collision_mask that follows kNpcCollisionMaskBit each frame.
inline constexpr uint32_t kNpcMaskFollowingFlag = 0x40000;

struct NpcRecord : guest::Record<NpcRecord, 0x340> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x000);            // 0 = absent for every loop
  GUEST_FIELD(uint32_t, update_callback, 0x004);  // called once a frame with the NPC
  GUEST_FIELD(uint32_t, draw_callback, 0x008);    // called after the sprite is drawn
  GUEST_FIELD(float, yaw, 0x00C);                 // heading in degrees, moved along and faced
  GUEST_FIELD(uint32_t, encounter_word, 0x010);   // cleared by the encounter set-up
  GUEST_FIELD(float, jump_distance, 0x010);       // the same word as a float: a jump's or a view's reach
  GUEST_FIELD(float, jump_scale, 0x014);          // vertical speed lost per frame in jumps
  GUEST_FIELD(float, move_speed, 0x018);
  GUEST_FIELD(float, vertical_speed, 0x01C);     // positive up
  GUEST_FIELD(uint32_t, trail_buffer, 0x020);    // NpcTrailBuffer, 0 for none
  GUEST_FIELD(int32_t, sprite_instance, 0x024);  // negative: a countdown to re-creating it
  GUEST_FIELD(uint32_t, animation, 0x028);       // sprite id in the upper halfword
  GUEST_FIELD(uint16_t, sprite_id, 0x028);
  GUEST_FIELD(int32_t, sprite_signal, 0x02C);  // the sprite's signal, copied after each draw
  GUEST_FIELD(float, animation_speed, 0x030);
  GUEST_FIELD(float, drawn_yaw, 0x034);  // relative to the camera, from the last draw
  GUEST_SUBRECORD(Vec3f, pos, 0x038);    // the feet; y up
  GUEST_SUBRECORD(Vec3f, rotation, 0x044);
  GUEST_FIELD(float, pivot_height, 0x050);  // of the rotation pivot above the feet
  GUEST_SUBRECORD(Vec3f, scale, 0x054);
  GUEST_SUBRECORD(Vec3f, target, 0x060);  // for the behaviours' movers
  GUEST_SUBRECORD(Vec3f, previous_pos, 0x06C);
  GUEST_FIELD(int32_t, shadow_index, 0x078);
  GUEST_FIELD(float, shadow_scale, 0x07C);
  GUEST_FIELD(uint32_t, collision_mask, 0x080);  // handed to the floor and wall probes
  GUEST_FIELD(int16_t, floor_collider, 0x084);   // -1 for none
  GUEST_FIELD(int16_t, wall_collider, 0x086);    // straight ahead, -1 for none
  GUEST_FIELD(int16_t, facing_side, 0x088);      // 0 or 1
  GUEST_FIELD(int16_t, facing_target, 0x08A);    // whole degrees, 0 or 180
  GUEST_FIELD(int16_t, turn_angle, 0x08C);       // left of the flip animation
  GUEST_FIELD(int16_t, state_timer, 0x08E);      // of the AI handlers
  GUEST_ARRAY(int16_t, home_pos, 0x090, 3);
  GUEST_FIELD(int16_t, cleared_096, 0x096);
  GUEST_FIELD(int16_t, imgfx_kind, 0x098);  // 0..16, 0 = none
  GUEST_ARRAY(int16_t, imgfx_param, 0x09A, 4);
  GUEST_FIELD(uint16_t, imgfx_flags, 0x0A2);
  GUEST_FIELD(int8_t, npc_id, 0x0A4);
  GUEST_FIELD(int16_t, collision_diameter, 0x0A6);
  GUEST_FIELD(int16_t, collision_height, 0x0A8);
  GUEST_FIELD(int8_t, render_mode, 0x0AA);
  GUEST_FIELD(int8_t, draw_offset_y, 0x0AB);
  GUEST_FIELD(uint8_t, base_alpha, 0x0AC);
  GUEST_FIELD(uint8_t, frame_alpha, 0x0AD);  // 0 keeps the NPC out of the draw queue
  GUEST_FIELD(uint32_t, animation_list, 0x0B0);

  // Palette swapping.
  GUEST_FIELD(int8_t, palswap_mode, 0x0B4);  // 0..4
  GUEST_FIELD(int8_t, palswap_previous_mode, 0x0B5);
  GUEST_FIELD(int8_t, palswap_restart, 0x0B6);  // non-zero: the next draw sets the mode up
  GUEST_FIELD(int8_t, palswap_state, 0x0B7);    // phase 0..3, or mode 1's cycle table offset
  GUEST_FIELD(int16_t, palswap_timer, 0x0BC);
  GUEST_FIELD(int16_t, palswap_blend, 0x0BE);  // 100 times the blend weight, 0..25500
  GUEST_FIELD(uint8_t, palettes_per_group, 0x0C0);
  GUEST_FIELD(uint8_t, palette_count, 0x0C1);
  GUEST_FIELD(uint32_t, palette_list, 0x0C4);
  GUEST_ARRAY(uint16_t, palette_copy_colour, 0x0C8, 16 * kNpcPaletteCopies);  // copy i at 16 i
  GUEST_ARRAY(uint32_t, palette_pointer, 0x2C8, kNpcPaletteCopies);
  GUEST_FIELD(int16_t, palswap_index_a, 0x308);
  GUEST_FIELD(int16_t, palswap_index_b, 0x30A);
  GUEST_FIELD(int16_t, palswap_rest_time, 0x30C);
  GUEST_FIELD(int16_t, palswap_fade_up_time, 0x30E);
  GUEST_FIELD(int16_t, palswap_hold_time, 0x310);
  GUEST_FIELD(int16_t, palswap_fade_down_time, 0x312);
  GUEST_FIELD(int16_t, palswap_index_a2, 0x314);
  GUEST_FIELD(int16_t, palswap_index_b2, 0x316);

  GUEST_FIELD(float, draw_offset_x2, 0x318);  // applied after the rotations
  GUEST_FIELD(float, draw_offset_y2, 0x31C);
  GUEST_FIELD(float, draw_scale_y, 0x320);  // extra factor on the y scale

  // Decorations, one entry per slot.
  GUEST_ARRAY(uint32_t, decoration_effect, 0x324, kNpcDecorationSlots);
  GUEST_ARRAY(int8_t, decoration_kind, 0x32C, kNpcDecorationSlots);
  GUEST_ARRAY(uint8_t, decoration_attached, 0x32E, kNpcDecorationSlots);
  GUEST_ARRAY(int8_t, decoration_state, 0x330, kNpcDecorationSlots);
  GUEST_ARRAY(int16_t, decoration_timer, 0x332, kNpcDecorationSlots);

  guest::addr_t palette_copy(int32_t i) const { return palette_copy_colour(16 * i).address(); }

  // The collision cylinder's diameter and height as floats, and whether the NPC is where
  // it was at the last step.
  float diameter() const { return static_cast<float>(collision_diameter().get()); }
  float height() const { return static_cast<float>(collision_height().get()); }
  bool at_previous_pos() const {
    return pos().x() == previous_pos().x() && pos().y() == previous_pos().y() && pos().z() == previous_pos().z();
  }
};

// The creation record: room data or a record the creator fills.
struct NpcCreateInfo : guest::Record<NpcCreateInfo, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x0);  // ORed into the NPC's flags
  GUEST_FIELD(uint32_t, animation, 0x4);
  GUEST_FIELD(uint32_t, update_callback, 0x8);  // 0 for none
  GUEST_FIELD(uint32_t, draw_callback, 0xC);
};

inline constexpr int32_t kNpcTrailLength = 20;

// The past positions behind a motion trail, a ring of 20.
struct NpcTrailBuffer : guest::Record<NpcTrailBuffer, 0xF4> {
  using Record::Record;
  GUEST_FIELD(uint8_t, cleared, 0x00);
  GUEST_FIELD(int8_t, write_index, 0x01);  // where the next position goes
  GUEST_ARRAY(float, x, 0x04, kNpcTrailLength);
  GUEST_ARRAY(float, y, 0x54, kNpcTrailLength);
  GUEST_ARRAY(float, z, 0xA4, kNpcTrailLength);
};

GUEST_DATA(guest::kNoSection, 0x800A0990, field_npc_slots, guest::GlobalArray<uint32_t, 64>)
GUEST_DATA(guest::kNoSection, 0x800A0A90, battle_npc_slots, guest::GlobalArray<uint32_t, 64>)
GUEST_DATA(guest::kNoSection, 0x800A0B90, active_npc_list, guest::Global<uint32_t>)
// 1: NPCs push the player out of their bodies.
GUEST_DATA(guest::kNoSection, 0x800A0B94, npc_player_push_switch, guest::Global<uint8_t>)
// Created minus deleted since the last reset or selection; nothing reads it.
GUEST_DATA(guest::kNoSection, 0x8009A604, npc_list_count, guest::Global<uint16_t>)

// Slot i of the active list (0 = free).
inline guest::Field<uint32_t> active_npc_slot(guest::Rdram rdram, int32_t i) {
  return guest::Field<uint32_t>(rdram, data::active_npc_list(rdram) + 4 * static_cast<guest::addr_t>(i));
}

// The records of the active list that exist (a non-null slot whose flags word is not
// 0), in slot order: for (const auto [slot, npc] : active_npcs(rdram)).
class ActiveNpcs {
 public:
  struct Entry {
    int32_t slot;
    NpcRecord npc;
  };
  class Iterator {
   public:
    Iterator(guest::Rdram rdram, int32_t slot) : rdram_(rdram), slot_(slot) { settle(); }
    Entry operator*() const { return {slot_, NpcRecord(rdram_, active_npc_slot(rdram_, slot_))}; }
    Iterator& operator++() {
      ++slot_;
      settle();
      return *this;
    }
    bool operator!=(const Iterator& other) const { return slot_ != other.slot_; }

   private:
    void settle();
    guest::Rdram rdram_;
    int32_t slot_;
  };
  explicit ActiveNpcs(guest::Rdram rdram) : rdram_(rdram) {}
  Iterator begin() const { return Iterator(rdram_, 0); }
  Iterator end() const { return Iterator(rdram_, kNpcSlots); }

 private:
  guest::Rdram rdram_;
};
inline ActiveNpcs active_npcs(guest::Rdram rdram) { return ActiveNpcs(rdram); }

inline void ActiveNpcs::Iterator::settle() {
  while (slot_ < kNpcSlots) {
    const guest::addr_t npc = active_npc_slot(rdram_, slot_);
    if (npc != 0 && NpcRecord(rdram_, npc).flags() != 0)
      return;
    ++slot_;
  }
}

}  // namespace game
