#pragma once

// The road room's characters: one NPC that talks (the encounter system starts its speech
// as its talk script when the player talks to it)
// and one enemy that keeps to its territory under the base AI, each set up from the
// room's encounter groups and blueprints when the room's main script asks for it; and
// the sprite bank they and the player are drawn from, each sprite a solid rectangle in a
// colour of its own.

#include <cstdint>
#include <vector>

#include "guest/testing/cartridge_writer.h"
#include "guest/testing/room_writer.h"
#include "guest/testing/sprite_bank_writer.h"

namespace guest::testing::road {

// The characters' NPC ids, where they stand (the road's stick, turned by the field
// camera's heading, walks the player along -x from its entry at the room's centre: the
// talker stands to the side of that walk, out of its way, the enemy ahead on it), their
// sprites (NPC sprite ids) and the colour each sprite shows.
inline constexpr int32_t kTalkerId = 0, kEnemyId = 1;
inline constexpr float kTalkerPos[3] = {-60.0f, 0.0f, -60.0f};
inline constexpr float kEnemyPos[3] = {-150.0f, 0.0f, 0.0f};
inline constexpr int32_t kTalkerSprite = 1, kEnemySprite = 2, kPlayerSprite = 1;
inline constexpr uint16_t kTalkerColour = 0xFFC1;  // yellow
inline constexpr uint16_t kEnemyColour = 0xF83F;   // magenta
inline constexpr uint16_t kPlayerColour = 0x07FF;  // cyan
// The colour of the NPC icon, the sign over the talker while the player may talk to it.
inline constexpr uint16_t kNpcIconColour = 0x07C1;  // green
// Every sprite is one raster this size, its base at the character's feet; the player's
// has as many animations as its actions choose among, each showing that raster.
inline constexpr uint8_t kSpriteWidth = 32, kSpriteHeight = 48;
inline constexpr uint32_t kPlayerAnimations = 64;
// The battle the enemy's encounter starts.
inline constexpr int16_t kEnemyBattle = 0x0100;

// The room's overlay holds the characters' data at their regions of the road's memory
// map: the talker's speech script, the enemy's AI script and tuning, both kinds'
// settings, the encounter groups and the blueprints.

// The talker's speech, the script the talk starts: it opens the speech of the road's NPC
// text (road_messages.h) with the talker as the speaker, waits until the player has read
// it, then returns.
std::vector<ScriptCommand> speech_script();
// The main script's command that sets the room's encounters up from its groups.
ScriptCommand room_npc_setup();
// The characters' data inside the room's overlay image (`overlay` loads at `address`),
// and the NPC icon's overlay data.
void put_room_npcs(CartridgeWriter& writer, const CodeSegment& overlay);
// The sprite bank: the player's sprite, the two characters' and the partner's
// (road_partner.h).
SpriteBank road_sprites();

}  // namespace guest::testing::road
