#pragma once

// The road's map of guest memory: every region the road's data places at an address of
// its own (or fills at an address the game's code reads it at), one row each with its
// start and its size, in the memory it lies in: guest memory itself, or an overlay's
// range, which other overlays share while it is out. The overlays' segments (their
// cartridge ranges, where they load and the ranges they clear) are rows too. The map is
// checked as it compiles: a region that leaves its memory, a memory or a segment outside
// guest memory, two regions of one memory that overlap (but a part within the region it
// is named a part of), a region of guest memory in an overlay's range, and two segments
// whose cartridge ranges overlap fail the build.
// The road's data names each region by its row.

#include <array>
#include <cstdint>
#include <span>

#include "guest/testing/cartridge_writer.h"
#include "guest/testing/message_font_writer.h"
#include "recomp/rdram.h"

namespace guest::testing::road {

// The memories the road's regions lie in.
enum class Memory : uint8_t {
  kGuest,          // guest memory, where no overlay of the road's lies
  kFileMenu,       // the file menu's overlay
  kPauseMenu,      // the pause menu's images block and overlay
  kRoomOverlay,    // the road room's overlay
  kBattleArea,     // a battle area's overlay (the enemy's area and the demo's)
  kBattlePartner,  // the partner's battle overlay
  kJumpCommand,    // the jump's action-command overlay
};

struct MemoryRow {
  Memory memory;
  const char* name;
  addr_t start;
  uint32_t size;
};
inline constexpr addr_t kGuestMemoryStart = 0x80000000;
inline constexpr MemoryRow kMemories[] = {
    {Memory::kGuest, "guest memory", kGuestMemoryStart, recomp::kRamSize},
    // The overlay's image and the variables it clears past it.
    {Memory::kFileMenu, "the file menu's overlay", 0x80242BA0, 0x8024C110 - 0x80242BA0},
    // The images block its init copies in below the overlay, the overlay's image and the
    // variables it clears past it.
    {Memory::kPauseMenu, "the pause menu's images and overlay", 0x8023E000, 0x802707A0 - 0x8023E000},
    {Memory::kRoomOverlay, "the road room's overlay", 0x80240000, 0x1000},
    {Memory::kBattleArea, "a battle area's overlay", 0x80218000, 0x1000},
    {Memory::kBattlePartner, "the partner's battle overlay", 0x80238000, 0x200},
    {Memory::kJumpCommand, "the jump's action-command overlay", 0x802A9000, 0x610},
};

// The overlays' segments: their cartridge ranges, where they load and the ranges they
// clear, each in its memory.
enum class Segment : uint8_t {
  kFileMenu,
  kPauseImages,
  kPauseMenu,
  kRoomOverlay,
  kBattleArea,
  kDemoBattleArea,
  kBattlePartner,
  kJumpCommand,
};
struct SegmentRow {
  Segment segment;
  Memory memory;
  const char* name;
  CodeSegment range;
};
inline constexpr SegmentRow kSegments[] = {
    {Segment::kFileMenu,
     Memory::kFileMenu,
     "the file menu's overlay",
     {0x163400, 0x163400 + 0x94E0, 0x80242BA0, 0x8024C080, 0x8024C110}},
    {Segment::kPauseImages,
     Memory::kPauseMenu,
     "the pause menu's images block",
     {0x131340, 0x135EE0, 0x8023E000, 0, 0}},
    {Segment::kPauseMenu,
     Memory::kPauseMenu,
     "the pause menu's overlay",
     {0x135EE0, 0x163400, 0x80242BA0, 0x802700C0, 0x802707A0}},
    // At the start of a game room's code (road_partner.h).
    {Segment::kRoomOverlay,
     Memory::kRoomOverlay,
     "the road room's overlay",
     {0xBE7BE0, 0xBE7BE0 + 0x1000, 0x80240000, 0, 0}},
    // The enemy's area's overlay, at the cartridge start its row of the battle-area
    // table's family gives; the demo battle's after it, the partner's after that.
    {Segment::kBattleArea,
     Memory::kBattleArea,
     "the enemy's battle area",
     {0x439A90, 0x439A90 + 0x1000, 0x80218000, 0, 0}},
    {Segment::kDemoBattleArea,
     Memory::kBattleArea,
     "the demo battle's area",
     {0x43AA90, 0x43AA90 + 0x1000, 0x80218000, 0, 0}},
    {Segment::kBattlePartner,
     Memory::kBattlePartner,
     "the partner's battle overlay",
     {0x43BA90, 0x43BA90 + 0x200, 0x80238000, 0, 0}},
    // The cartridge range its section's row gives.
    {Segment::kJumpCommand,
     Memory::kJumpCommand,
     "the jump's action-command overlay",
     {0x4219F0, 0x4219F0 + 0x610, 0x802A9000, 0, 0}},
};

// The regions, by their rows.
enum class Region : uint16_t {
  kNone,
  // Guest memory: the boot's and the states' data.
  kMicrocodeText,
  kMicrocodeData,
  kFrameSetupListA,
  kFrameSetupListB,
  kStatus,
  kModeRecords,
  kDemoMapName,
  kCataloguePool,
  kTitleBackground,
  kFrameBuffer0,
  kFrameBuffer1,
  kFrameBuffer2,
  kModelBuffers,
  // Guest memory: the battle HUD's and the menus' numbers' data, in the resident code's
  // range, which the road's image fills with data alone.
  kBattleHudImages,
  kBattleHudScripts,
  kPlainJumpIconScript,
  kBadgeJumpIconScript,
  kStrategyIconScript,
  kStrategyGreyedIconScript,
  kBattleBoxStyles,
  kBattleBoxTextures,
  kNumberGlyphs,
  // Guest memory: the game's places the road fills: the status bar's digit scripts, the
  // moves list's cost icons, the status bar's HP emblem; the battle menus' tables of
  // command icons, each command's icon and the one it shows while it cannot be chosen.
  kDigitScripts,
  kMoveCostScript,
  kMoveCostGreyedScript,
  kHpEmblemScript,
  kJumpIcons,
  kHammerIcons,
  kItemIcons,
  kStarPowerIcons,
  kStrategyIcons,
  // Guest memory: records past their overlays' images, and the fonts' records in the
  // resident data block.
  kNpcIconRecord,
  kWhirlRecord,
  kFontRecords,
  // The file menu's overlay: the data of the road's own choosing beside the layout's.
  kFileMenuEndScript,
  kNameGridStyle,
  kFileMenuStyleTextures,
  kFileMenuCursorScript,
  kFileMenuCursorImage,
  kFileMenuWindowStyles,
  kFileMenuWindowTextures,
  // The pause menu: the game's images block with its cursor script, and the data of the
  // road's own choosing, the menu's and its pages'.
  kPauseImages,
  kPauseCursorScript,
  kPausePageRecords,
  kPauseContentWindows,
  kPauseTabStyle,
  kPauseTabStyleTexture,
  kPauseHudScripts,
  kPauseIconImage,
  kPauseLabelLists,
  kPausePageBoxTextures,
  kPauseStatsGrid,
  kPauseRosterGrid,
  kPausePortraitName,
  kPauseFrameCorners,
  kPauseMoveBoxStyle,
  kPauseMoveBoxTexture,
  kPauseRosterPalette,
  kPauseLabelImage,
  kPauseTextBoxStyle,
  kPausePortraitBuffer0,
  kPausePortraitBuffer1,
  // The road room's overlay: its own image (set-up record, entries, main script), then
  // the characters' data.
  kRoomImage,
  kSpeechScript,
  kEnemyAiScript,
  kEnemyAiSettings,
  kTalkerSettings,
  kEnemySettings,
  kEncounterGroups,
  kTalkerBlueprint,
  kEnemyBlueprint,
  // A battle area's overlay: its formation, stage, the enemy's blueprint, part and
  // tables, the stage's asset names and the area's scripts.
  kFormations,
  kStages,
  kStage,
  kFormationEnemies,
  kEnemyHome,
  kAreaEnemyBlueprint,
  kEnemyPart,
  kEnemyAnims,
  kEnemyDefence,
  kEnemyStatus,
  kStageShapeName,
  kStageHitName,
  kStageTexturesName,
  kEnemyInitScript,
  kEnemyEventScript,
  kEnemyTurnScript,
  kStageScript,
  kFormationScript,
  // The partner's battle overlay: its blueprint, part, the part's tables and its scripts.
  kPartnerBlueprint,
  kPartnerPart,
  kPartnerAnims,
  kPartnerDefence,
  kPartnerStatus,
  kPartnerInitScript,
  kPartnerTurnScript,
};

struct RegionRow {
  Region region;
  Memory memory;
  addr_t start;
  uint32_t size;
  // The region it is a part of, which it lies within, or none.
  Region within = Region::kNone;
};

// The rows, in the order of `Region`. Sizes are the room the road gives a region; its
// writer refuses bytes that pass it.
inline constexpr RegionRow kRegions[] = {
    {Region::kNone, Memory::kGuest, 0, 0},
    // Stand-in microcode segments, inside the main section's code (whose bytes the
    // translated code never reads): their lengths.
    {Region::kMicrocodeText, Memory::kGuest, 0x80030000, 5168},
    {Region::kMicrocodeData, Memory::kGuest, 0x80032000, 1056},
    // The two lists the frame's set-up calls, one command each (the game's places).
    {Region::kFrameSetupListA, Memory::kGuest, 0x80074210, 8},
    {Region::kFrameSetupListB, Memory::kGuest, 0x80074230, 8},
    {Region::kStatus, Memory::kGuest, 0x80090000, 0x16C},
    // One record of 0x20 bytes for each game mode, 0 to 17.
    {Region::kModeRecords, Memory::kGuest, 0x80091000, 0x20 * 18},
    // In the main section's free data beside the mode records.
    {Region::kDemoMapName, Memory::kGuest, 0x80091800, 0x10},
    // The room lists and names of the area catalogue, behind the area table's room for
    // 48 areas.
    {Region::kCataloguePool, Memory::kGuest, 0x80093800, 0x800},
    // Where the title's background unpacks: its descriptor, palette and 296 x 216 indices.
    {Region::kTitleBackground, Memory::kGuest, 0x80200000, 0x10000},
    // Three 320 x 240 16-bit frames, above the general heap.
    {Region::kFrameBuffer0, Memory::kGuest, 0x8038F800, 320 * 240 * 2},
    {Region::kFrameBuffer1, Memory::kGuest, 0x803B5000, 320 * 240 * 2},
    {Region::kFrameBuffer2, Memory::kGuest, 0x803DA800, 320 * 240 * 2},
    // The model buffer region the textures load into: beyond the memory the game's fixed
    // layout uses, to the end of guest memory.
    {Region::kModelBuffers, Memory::kGuest, 0x80700000, 0x100000},
    {Region::kBattleHudImages, Memory::kGuest, 0x800E0000, 0x8000},
    {Region::kBattleHudScripts, Memory::kGuest, 0x800E8000, 0x200},
    {Region::kPlainJumpIconScript, Memory::kGuest, 0x800E8200, 0x20},
    {Region::kBadgeJumpIconScript, Memory::kGuest, 0x800E8220, 0x20},
    {Region::kStrategyIconScript, Memory::kGuest, 0x800E8240, 0x20},
    {Region::kStrategyGreyedIconScript, Memory::kGuest, 0x800E8260, 0x20},
    // Seven box styles 0x40 apart, and their textures 0x20 apart.
    {Region::kBattleBoxStyles, Memory::kGuest, 0x800E9000, 7 * 0x40},
    {Region::kBattleBoxTextures, Memory::kGuest, 0x800E9200, 7 * 0x20},
    // Ten digit glyphs of 8 x 8 four-bit texels.
    {Region::kNumberGlyphs, Memory::kGuest, 0x800EA000, 10 * 32},
    {Region::kDigitScripts, Memory::kGuest, 0x800F7F80, 10 * 4},
    {Region::kMoveCostScript, Memory::kGuest, 0x80107638, 0x2C},
    {Region::kMoveCostGreyedScript, Memory::kGuest, 0x801076BC, 0x2C},
    {Region::kHpEmblemScript, Memory::kGuest, 0x80108248, 0x28},
    // Four pairs each by the level of the gear, then a pair each.
    {Region::kJumpIcons, Memory::kGuest, 0x802AB348, 8 * 4},
    {Region::kHammerIcons, Memory::kGuest, 0x802AB368, 8 * 4},
    {Region::kItemIcons, Memory::kGuest, 0x802AB388, 2 * 4},
    {Region::kStarPowerIcons, Memory::kGuest, 0x802AB390, 2 * 4},
    {Region::kStrategyIcons, Memory::kGuest, 0x802AB478, 2 * 4},
    // The NPC icon's record, past its overlay's image, in the icon region no other icon
    // holds meanwhile; the partner's whirl record, among its overlay's state words past
    // its section.
    {Region::kNpcIconRecord, Memory::kGuest, 0x802B79C0, 44},
    {Region::kWhirlRecord, Memory::kGuest, 0x802BDF40, 0x1C},
    // Font 0's and 1's records, their modes and width tables, from the resident data
    // block's start up to the font table.
    {Region::kFontRecords, Memory::kGuest, kResidentDataAddress, kMessageFontTable - kResidentDataAddress},
    // Every HUD element's script: one that ends at once.
    {Region::kFileMenuEndScript, Memory::kFileMenu, 0x80248600, 4},
    {Region::kNameGridStyle, Memory::kFileMenu, 0x80248700, 0x40},
    // One texture per style, 0x20 apart: the name grid's and the four panels'.
    {Region::kFileMenuStyleTextures, Memory::kFileMenu, 0x80248800, 5 * 0x20},
    // The pointer cursor's script and its image, 8 x 8 32-bit texels.
    {Region::kFileMenuCursorScript, Memory::kFileMenu, 0x80248900, 7 * 4},
    {Region::kFileMenuCursorImage, Memory::kFileMenu, 0x80248940, 8 * 8 * 4},
    // The question's and the results' windows' styles, 0x40 apart, and their textures.
    {Region::kFileMenuWindowStyles, Memory::kFileMenu, 0x80248A80, 2 * 0x40},
    {Region::kFileMenuWindowTextures, Memory::kFileMenu, 0x80248B80, 2 * 0x20},
    {Region::kPauseImages, Memory::kPauseMenu, 0x8023E000, 0x80242BA0 - 0x8023E000},
    {Region::kPauseCursorScript, Memory::kPauseMenu, 0x80241ECC, 4, Region::kPauseImages},
    // Seven page records, 0x20 apart; the six tabs' content window descriptors.
    {Region::kPausePageRecords, Memory::kPauseMenu, 0x80251000, 7 * 0x20},
    {Region::kPauseContentWindows, Memory::kPauseMenu, 0x80251200, 6 * 0x24},
    {Region::kPauseTabStyle, Memory::kPauseMenu, 0x80251400, 0x40},
    {Region::kPauseTabStyleTexture, Memory::kPauseMenu, 0x80251440, 0x20},
    // Every element's script but the cursor's, and its image of 6 x 6 32-bit texels.
    {Region::kPauseHudScripts, Memory::kPauseMenu, 0x80252000, 7 * 4},
    {Region::kPauseIconImage, Memory::kPauseMenu, 0x80252040, 6 * 6 * 4},
    // Nine image lists, 0x100 apart.
    {Region::kPauseLabelLists, Memory::kPauseMenu, 0x80253000, 9 * 0x100},
    // One texture per box style of the pages, 0x20 apart.
    {Region::kPausePageBoxTextures, Memory::kPauseMenu, 0x80254000, 0x200},
    {Region::kPauseStatsGrid, Memory::kPauseMenu, 0x80254200, 0x20},
    {Region::kPauseRosterGrid, Memory::kPauseMenu, 0x80254220, 0x20},
    {Region::kPausePortraitName, Memory::kPauseMenu, 0x80254300, 0x10},
    // One set of four corners per framed box, 0x200 apart.
    {Region::kPauseFrameCorners, Memory::kPauseMenu, 0x80254400, 2 * 0x200},
    {Region::kPauseMoveBoxStyle, Memory::kPauseMenu, 0x80254800, 0x40},
    {Region::kPauseMoveBoxTexture, Memory::kPauseMenu, 0x80254840, 0x20},
    // 16 colours; a 4 x 4 image of 16-bit texels.
    {Region::kPauseRosterPalette, Memory::kPauseMenu, 0x80254880, 16 * 2},
    {Region::kPauseLabelImage, Memory::kPauseMenu, 0x802548A0, 4 * 4 * 2},
    // The style of the box the pages' texts are drawn on.
    {Region::kPauseTextBoxStyle, Memory::kPauseMenu, 0x80254900, 0x40},
    // The two buffers the partner page unpacks its portrait into, each a palette of 256
    // colours followed by the 150 x 106 image of 8-bit indices.
    {Region::kPausePortraitBuffer0, Memory::kPauseMenu, 0x80258000, 256 * 2 + 150 * 106},
    {Region::kPausePortraitBuffer1, Memory::kPauseMenu, 0x8025C100, 256 * 2 + 150 * 106},
    {Region::kRoomImage, Memory::kRoomOverlay, 0x80240000, 0x600},
    {Region::kSpeechScript, Memory::kRoomOverlay, 0x80240600, 0x100},
    {Region::kEnemyAiScript, Memory::kRoomOverlay, 0x80240700, 0x20},
    {Region::kEnemyAiSettings, Memory::kRoomOverlay, 0x80240720, 0x30},
    {Region::kTalkerSettings, Memory::kRoomOverlay, 0x80240750, 0x30},
    {Region::kEnemySettings, Memory::kRoomOverlay, 0x80240780, 0x30},
    {Region::kEncounterGroups, Memory::kRoomOverlay, 0x802407B0, 0x30},
    {Region::kTalkerBlueprint, Memory::kRoomOverlay, 0x802407E0, 0x1F0},
    {Region::kEnemyBlueprint, Memory::kRoomOverlay, 0x802409D0, 0x1F0},
    {Region::kFormations, Memory::kBattleArea, 0x80218000, 0x14},
    {Region::kStages, Memory::kBattleArea, 0x80218020, 0x08},
    {Region::kStage, Memory::kBattleArea, 0x80218040, 0x28},
    {Region::kFormationEnemies, Memory::kBattleArea, 0x80218080, 0x1C},
    {Region::kEnemyHome, Memory::kBattleArea, 0x802180A0, 3 * 4},
    {Region::kAreaEnemyBlueprint, Memory::kBattleArea, 0x802180B0, 0x28},
    {Region::kEnemyPart, Memory::kBattleArea, 0x802180E0, 0x24},
    // Key and value pairs, each table ended by a pair of zeros.
    {Region::kEnemyAnims, Memory::kBattleArea, 0x80218110, 0x20},
    {Region::kEnemyDefence, Memory::kBattleArea, 0x80218130, 0x08},
    {Region::kEnemyStatus, Memory::kBattleArea, 0x80218140, 0x08},
    {Region::kStageShapeName, Memory::kBattleArea, 0x80218200, 0x20},
    {Region::kStageHitName, Memory::kBattleArea, 0x80218220, 0x20},
    {Region::kStageTexturesName, Memory::kBattleArea, 0x80218240, 0x20},
    {Region::kEnemyInitScript, Memory::kBattleArea, 0x80218400, 0x80},
    {Region::kEnemyEventScript, Memory::kBattleArea, 0x80218480, 0x80},
    {Region::kEnemyTurnScript, Memory::kBattleArea, 0x80218500, 0x80},
    {Region::kStageScript, Memory::kBattleArea, 0x80218580, 0x80},
    {Region::kFormationScript, Memory::kBattleArea, 0x80218600, 0x100},
    {Region::kPartnerBlueprint, Memory::kBattlePartner, 0x80238000, 0x40},
    {Region::kPartnerPart, Memory::kBattlePartner, 0x80238040, 0x40},
    {Region::kPartnerAnims, Memory::kBattlePartner, 0x80238080, 0x20},
    {Region::kPartnerDefence, Memory::kBattlePartner, 0x802380A0, 0x10},
    {Region::kPartnerStatus, Memory::kBattlePartner, 0x802380B0, 0x10},
    {Region::kPartnerInitScript, Memory::kBattlePartner, 0x802380C0, 0x30},
    {Region::kPartnerTurnScript, Memory::kBattlePartner, 0x802380F0, 0x110},
};

constexpr const RegionRow& region(Region r) { return kRegions[static_cast<size_t>(r)]; }
constexpr addr_t at(Region r) { return region(r).start; }
constexpr addr_t end_of(Region r) { return region(r).start + region(r).size; }
constexpr const MemoryRow& memory(Memory m) { return kMemories[static_cast<size_t>(m)]; }
constexpr const CodeSegment& segment(Segment s) { return kSegments[static_cast<size_t>(s)].range; }

// What is wrong with a map, or kMapSound where nothing is.
enum class MapFault : uint8_t {
  kMapSound,
  kRowsOutOfOrder,    // a table's row is not at its enumerator's place
  kMemoryOutside,     // a memory leaves guest memory
  kRegionOutside,     // a region leaves its memory, or is empty
  kPartOutside,       // a part leaves the region it is named a part of
  kRegionsOverlap,    // two regions of one memory overlap
  kRegionInOverlay,   // a region of guest memory lies in an overlay's range
  kSegmentOutside,    // a segment's loaded or cleared range leaves its memory
  kCartridgeOverlap,  // two segments' cartridge ranges overlap
};
// A fault and the rows it is of (indices into the table checked; the second is the
// other row of an overlap, or the overlay's memory row a guest region lies in).
struct MapCheck {
  MapFault fault = MapFault::kMapSound;
  size_t row = 0, other = 0;
};

constexpr bool inside(uint64_t start, uint64_t size, uint64_t outer_start, uint64_t outer_size) {
  return start >= outer_start && start + size <= outer_start + outer_size;
}
constexpr bool overlap(uint64_t a, uint64_t a_size, uint64_t b, uint64_t b_size) {
  return a < b + b_size && b < a + a_size;
}

constexpr MapCheck check_memory_map(std::span<const MemoryRow> memories, std::span<const SegmentRow> segments,
                                    std::span<const RegionRow> regions) {
  const auto memory_of = [&](Memory m) { return memories[static_cast<size_t>(m)]; };
  for (size_t i = 0; i < memories.size(); ++i) {
    if (static_cast<size_t>(memories[i].memory) != i)
      return {MapFault::kRowsOutOfOrder, i};
    if (!inside(memories[i].start, memories[i].size, kGuestMemoryStart, recomp::kRamSize))
      return {MapFault::kMemoryOutside, i};
  }
  for (size_t i = 0; i < segments.size(); ++i) {
    const SegmentRow& s = segments[i];
    const MemoryRow m = memory_of(s.memory);
    if (static_cast<size_t>(s.segment) != i)
      return {MapFault::kRowsOutOfOrder, i};
    if (!inside(s.range.address, s.range.rom_end - s.range.rom_start, m.start, m.size) ||
        (s.range.zero_end != 0 && !inside(s.range.zero_start, s.range.zero_end - s.range.zero_start, m.start, m.size)))
      return {MapFault::kSegmentOutside, i};
    for (size_t j = 0; j < i; ++j) {
      const CodeSegment& o = segments[j].range;
      if (overlap(s.range.rom_start, s.range.rom_end - s.range.rom_start, o.rom_start, o.rom_end - o.rom_start))
        return {MapFault::kCartridgeOverlap, i, j};
    }
  }
  for (size_t i = 0; i < regions.size(); ++i) {
    const RegionRow& r = regions[i];
    if (static_cast<size_t>(r.region) != i)
      return {MapFault::kRowsOutOfOrder, i};
    if (r.region == Region::kNone)
      continue;
    const MemoryRow m = memory_of(r.memory);
    if (r.size == 0 || !inside(r.start, r.size, m.start, m.size))
      return {MapFault::kRegionOutside, i};
    // Guest memory's row spans all of it: its regions must also keep out of every
    // overlay's range, which the overlays' code and data fill while they are in.
    if (r.memory == Memory::kGuest) {
      for (size_t k = 0; k < memories.size(); ++k) {
        if (memories[k].memory != Memory::kGuest && overlap(r.start, r.size, memories[k].start, memories[k].size))
          return {MapFault::kRegionInOverlay, i, k};
      }
    }
    if (r.within != Region::kNone) {
      const RegionRow& whole = regions[static_cast<size_t>(r.within)];
      if (whole.memory != r.memory || !inside(r.start, r.size, whole.start, whole.size))
        return {MapFault::kPartOutside, i};
    }
    for (size_t j = 1; j < i; ++j) {
      const RegionRow& o = regions[j];
      const bool part = r.within == o.region || o.within == r.region;
      if (o.memory == r.memory && !part && overlap(r.start, r.size, o.start, o.size))
        return {MapFault::kRegionsOverlap, i, j};
    }
  }
  return {};
}

static_assert(check_memory_map(kMemories, kSegments, kRegions).fault == MapFault::kMapSound,
              "the road's memory map is not sound: check_memory_map(kMemories, kSegments, kRegions) says where");

// Refuses (std::logic_error) `bytes` bytes written from the start of a region that pass
// its room, naming the region's row.
void check_fits(Region r, size_t bytes, const char* what);

}  // namespace guest::testing::road
