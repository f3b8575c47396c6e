#pragma once

// Rooms: the catalogue of areas and their rooms that the game keeps in guest memory,
// the 64-byte setup record a room's code overlay supplies, and the loader that turns an
// (area, room) pair into a running room.
//
// This header holds the records, constants and globals; the functions are declared in
// `effects_maps/room_loading.h`.

#include "data/game_data.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

struct RoomCatalogEntry : guest::Record<RoomCatalogEntry, 0x20> {
  using Record::Record;
  GUEST_FIELD(uint32_t, name, 0x00);               // a NUL-terminated string
  GUEST_FIELD(uint32_t, setup_record, 0x04);       // its RoomSetupRecord, inside the overlay
  GUEST_FIELD(uint32_t, overlay_rom_start, 0x08);  // 0: no overlay to load
  GUEST_FIELD(uint32_t, overlay_rom_end, 0x0C);
  GUEST_FIELD(uint32_t, overlay_address, 0x10);
  GUEST_FIELD(uint32_t, background_name, 0x14);  // 0: none
  GUEST_FIELD(uint32_t, init, 0x18);             // the room's init routine, 0: none
  GUEST_FIELD(uint32_t, flags, 0x1C);            // bits 0-1 choose the audio mode
  GUEST_FIELD(uint8_t, song_variation, 0x1E);    // bit 0: the variation of the songs that follow the room
};

struct AreaCatalogEntry : guest::Record<AreaCatalogEntry, 0x10> {
  using Record::Record;
  GUEST_FIELD(int32_t, room_count, 0x00);
  GUEST_POINTER(RoomCatalogEntry, rooms, 0x04);  // 0 ends the table

  RoomCatalogEntry room(int32_t i) const { return rooms().at(i); }
};

struct RoomSetupRecord : guest::Record<RoomSetupRecord, 0x40> {
  using Record::Record;
  GUEST_FIELD(uint32_t, model_tree, 0x00);
  GUEST_FIELD(uint32_t, collider_section, 0x04);
  GUEST_FIELD(uint32_t, zone_section, 0x08);
  GUEST_FIELD(uint32_t, main_script, 0x10);  // bytecode, started at the end of loading
  GUEST_FIELD(uint32_t, entries, 0x14);      // 16-byte entries: x, y, z, facing
  GUEST_FIELD(int32_t, entry_count, 0x18);
  GUEST_ARRAY(uint32_t, shape_words, 0x28, 3);
  GUEST_FIELD(uint32_t, background, 0x38);  // descriptor, 0: the default layout
  GUEST_FIELD(uint32_t, description, 0x3C);
};

// The unpacked shape asset at data::kMapShapeAddress: the model tree's root, a word not
// copied, three words the setup record takes, then the tree.
struct ShapeAssetHeader : guest::Record<ShapeAssetHeader, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, model_tree, 0x00);
  GUEST_ARRAY(uint32_t, setup_words, 0x08, 3);
};
GUEST_DATA(guest::kNoSection, 0x80210000, kMapShapeAddress, guest::addr_t)

// One entry per area, indexed by area number; an entry without rooms ends the table.
GUEST_DATA(guest::kMainSection, 0x800934F0, kAreaTable, guest::addr_t)
inline constexpr guest::GlobalRecord<AreaCatalogEntry> area_table{data::kAreaTable};
GUEST_DATA(guest::kNoSection, 0x800A41E0, loaded_room_entry, guest::Global<uint32_t>)
inline constexpr guest::GlobalRecord<RoomSetupRecord> loaded_room_setup{0x800A41E8};
GUEST_DATA(guest::kNoSection, 0x800D9230, kMapShapeAssetName, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x800D91E0, kMapCollisionAssetName, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x800B0CF0, kAreaTextureAssetName, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x800D9668, kRoomBackgroundName, guest::addr_t)
// The formats of the three asset names (game data): shape and collision from the room's
// name, texture from its first three characters.
GUEST_DATA(guest::kMainSection, 0x80098A10, kShapeNameFormat, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80098A1C, kCollisionNameFormat, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80098A24, kTextureNameFormat, guest::addr_t)
// Four audio modes, chosen by bits 0-1 of a room's flags (game data).
GUEST_DATA(guest::kMainSection, 0x8008FF60, audio_mode_table, guest::GlobalArray<uint32_t, 4>)

// The room-creation script functions' overlay.
inline constexpr uint32_t kMapScriptOverlayRomStart = 0x7E0E80;
inline constexpr uint32_t kMapScriptOverlayRomEnd = 0x7E73A0;
inline constexpr guest::addr_t kMapScriptOverlayAddress = 0x80280000;

inline constexpr int16_t kLoadRoomNormally = 0;
inline constexpr int16_t kLoadRoomFromSave = 1;

}  // namespace game
