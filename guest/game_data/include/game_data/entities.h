#pragma once

// The entities (the interactive world objects of a room or battle stage): their
// records in the 30 slots of the current entity table, the lookup, and the reset of
// the tables at a game-state or room set-up.
//
// This header holds the records, constants and globals; the functions are declared in
// `entities_models/entities.h`.

#include "data/game_data.h"
#include "game_data/matrix.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr int32_t kEntitySlots = 30;

// An entity kind's blueprint (cartridge data of the entity-kind code, only read).
struct EntityKindDescriptor : guest::Record<EntityKindDescriptor, 0x24> {
  using Record::Record;
  GUEST_FIELD(uint16_t, flags, 0x00);           // the entity's first flags
  GUEST_FIELD(uint16_t, data_size, 0x02);       // bytes of the kind's private data buffer, 0 none
  GUEST_FIELD(uint32_t, model_commands, 0x04);  // entity-model command list, 0 no model
  GUEST_FIELD(uint32_t, split_parts, 0x08);     // split data: the part table's offset in chunk 2
  GUEST_FIELD(uint32_t, init, 0x0C);            // called once with the new entity
  GUEST_FIELD(uint32_t, commands, 0x10);        // the entity command list
  GUEST_FIELD(uint32_t, contact_handler, 0x14);
  GUEST_FIELD(uint32_t, data_start, 0x18);  // split data: the address of the chunks' four bounds
  GUEST_FIELD(uint32_t, data_end, 0x1C);
  GUEST_FIELD(uint8_t, type, 0x20);
  GUEST_FIELD(uint8_t, box_size_x, 0x21);
  GUEST_FIELD(uint8_t, box_height, 0x22);
  GUEST_FIELD(uint8_t, box_size_z, 0x23);
};

// The cartridge bounds of split data's two chunks (where a split blueprint's data_start
// points).
struct EntitySplitData : guest::Record<EntitySplitData, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, start1, 0x0);
  GUEST_FIELD(uint32_t, end1, 0x4);
  GUEST_FIELD(uint32_t, start2, 0x8);
  GUEST_FIELD(uint32_t, end2, 0xC);
};

struct Entity : guest::Record<Entity, 0xF8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x00);
  GUEST_FIELD(uint8_t, slot, 0x04);
  GUEST_FIELD(uint8_t, byte_05, 0x05);      // 1 from creation
  GUEST_FIELD(uint8_t, contact_set, 0x06);  // this frame's contacts (low 8 bits)
  GUEST_FIELD(uint8_t, contact_timer, 0x07);
  GUEST_FIELD(uint8_t, byte_08, 0x08);       // 255 from creation
  GUEST_FIELD(uint8_t, wait_counter, 0x09);  // frames until the command list runs; 255 once it ended
  GUEST_FIELD(uint8_t, type, 0x0A);
  GUEST_FIELD(uint8_t, alpha, 0x0B);       // 255 opaque
  GUEST_FIELD(int16_t, box_size_x, 0x0C);  // the collision box, in the entity's own axes
  GUEST_FIELD(int16_t, box_height, 0x0E);
  GUEST_FIELD(int16_t, box_size_z, 0x10);
  GUEST_FIELD(int16_t, data_segment, 0x12);       // the segment its cartridge data is drawn under
  GUEST_FIELD(int16_t, model_id, 0x14);           // entity model, or model animator with kEntityAnimatorModel; -1 none
  GUEST_FIELD(int16_t, shadow_index, 0x16);       // -1 none
  GUEST_FIELD(uint32_t, command_position, 0x18);  // the next command word, 0 no list
  GUEST_FIELD(uint32_t, update_function, 0x1C);   // called every step with the entity, 0 none
  GUEST_FIELD(uint32_t, transform_function, 0x20);   // replaces the standard transform, 0 none
  GUEST_FIELD(uint32_t, bound_script, 0x24);         // the running ScriptInstance
  GUEST_FIELD(uint32_t, bound_script_source, 0x28);  // its bytecode, 0 none
  GUEST_ARRAY(uint32_t, labels, 0x2C, 3);            // command-list labels; 0 is the list start
  GUEST_POINTER(EntityKindDescriptor, blueprint, 0x38);
  GUEST_FIELD(uint32_t, render_setup, 0x3C);  // handed to the model when it is queued, 0 none
  GUEST_FIELD(uint32_t, data_buffer, 0x40);   // the kind's private data, 0 none
  GUEST_FIELD(uint32_t, kind_data, 0x44);     // its cartridge data in the entity data area, 0 none
  GUEST_SUBRECORD(Vec3f, pos, 0x48);
  GUEST_SUBRECORD(Vec3f, scale, 0x54);
  GUEST_SUBRECORD(Vec3f, rotation, 0x60);                // degrees about x, y and z
  GUEST_FIELD(float, ground_height, 0x6C);               // found by the shadow; 0 without one
  GUEST_SUBRECORD(FloatMatrix, inverse_rotation, 0x70);  // undoes the rotation, no translation
  GUEST_FIELD(float, bounding_radius, 0xB0);
  GUEST_SUBRECORD(FixedMatrix, transform, 0xB8);
};

// Entity flags.
inline constexpr uint32_t kEntityHidden = 0x00000001;
inline constexpr uint32_t kEntityVisibilityGroup1 = 0x00000002;
inline constexpr uint32_t kEntityShadowFollows = 0x00000004;
inline constexpr uint32_t kEntityAnimatorModel = 0x00000008;  // in a blueprint: split cartridge data
inline constexpr uint32_t kEntityNoTransform = 0x00000010;
inline constexpr uint32_t kEntityNoBounds = 0x00000020;
inline constexpr uint32_t kEntityCooldownHold = 0x00000040;
inline constexpr uint32_t kEntityShadow = 0x00000100;
inline constexpr uint32_t kEntityFixedShadow = 0x00000200;
inline constexpr uint32_t kEntityShadowOnGround = 0x00000400;  // the shadow stays visible at distance 0
inline constexpr uint32_t kEntityInspectable = 0x00001000;     // the player's inspect looks for it
inline constexpr uint32_t kEntityFacesCamera = 0x00002000;
inline constexpr uint32_t kEntityKindFlag4000 = 0x00004000;
inline constexpr uint32_t kEntityScriptBeside = 0x00008000;
inline constexpr uint32_t kEntityCollisionAccepted = 0x00010000;
inline constexpr uint32_t kEntityHitRequest = 0x00020000;
inline constexpr uint32_t kEntityVisibilityGroup2 = 0x00040000;
inline constexpr uint32_t kEntityNeverCulled = 0x00080000;
inline constexpr uint32_t kEntityStartScript = 0x01000000;
inline constexpr uint32_t kEntityWaitsForScript = 0x02000000;
inline constexpr uint32_t kEntityDeleteReleasing = 0x04000000;
inline constexpr uint32_t kEntityDestroy = 0x20000000;
inline constexpr uint32_t kEntitySkipped = 0x40000000;
inline constexpr uint32_t kEntityInUse = 0x80000000;

// The kind types whose entities get kEntityKindFlag4000, and the one that never has a shadow.
inline constexpr uint8_t kEntityFlag4000Types[] = {7, 8, 46, 47, 49};
inline constexpr uint8_t kEntityTypeNoShadow = 1;

// Contact bits: which of the player's contacts touch an entity this frame.
inline constexpr uint32_t kEntityContactFloor = 0x01;
inline constexpr uint32_t kEntityContactShellToss = 0x04;
inline constexpr uint32_t kEntityContactInteract = 0x08;
inline constexpr uint32_t kEntityContactWallAhead = 0x10;
inline constexpr uint32_t kEntityContactHammer = 0x40;
inline constexpr uint32_t kEntityContactHitRequest = 0x80;
inline constexpr uint32_t kEntityContactTakeoff = 0x100;  // above the 8 bits the entity keeps

// Entities left out of the ray casts.
inline constexpr uint32_t kEntityNoRaycast = 0x20 | 0x40000000;

GUEST_DATA(guest::kNoSection, 0x80151380, kFieldEntityTable, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x801513F8, kBattleEntityTable, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80151470, current_entity_table, guest::Global<uint32_t>)

// Bookkeeping entities_init resets.
GUEST_DATA(guest::kNoSection, 0x801516FC, entities_flag_16fc, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x801512C0, entity_step_count, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80151324, shadow_step_count, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80151330, entity_step_counter, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80151304, entities_word_1304, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x80151310, entity_visibility_mode, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8015132C, entity_kind_code_loaded, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80151344, entities_word_1344, guest::Global<uint32_t>)
GUEST_DATA(guest::kSection2, 0x8014AFB0, entity_alpha, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8015A578, kEntitySharedBytes, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x8015165C, field_kind_words_used, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80151660, battle_kind_words_used, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80151300, entity_data_area_start, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x801512C4, entity_data_area_end, guest::Global<uint32_t>)
// The blueprints whose data the entity data area holds, in load order, ended by a 0.
GUEST_DATA(guest::kNoSection, 0x80151668, field_kind_blueprints, guest::GlobalArray<uint32_t, 30>)
GUEST_DATA(guest::kNoSection, 0x801516E8, battle_kind_blueprints, guest::GlobalArray<uint32_t, 4>)
// The three extra creation words of the entity being created, for its kind's init.
GUEST_DATA(guest::kNoSection, 0x8015C7D0, entity_creation_arguments, guest::GlobalArray<uint32_t, 3>)
// The slot of the entity a script created last.
GUEST_DATA(guest::kNoSection, 0x801512EC, current_script_entity, guest::Global<int32_t>)

}  // namespace game
