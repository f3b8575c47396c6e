#pragma once

// The battle the road's enemy starts: the battle-area table's row of its area, whose
// overlay holds the area's formation (the enemy alone), its stage (the road room's
// shape and floor drawn and collided with as the battle's stage, and a script that asks
// for action commands) and the enemy's blueprint, part, tables and scripts (its turn hits
// the player; its event script dismisses it once it has no HP); the battle code's data the
// battle reads (the camera scripts, the opening camera's set-up of camera 1, the set-up
// scripts, the player's blueprint and tables, the player's action script, which jumps
// with the jump's action command and shows its HUD, the jump command's overlay row and
// window, the player's event script and the sprite scales the actors are drawn at); the
// battle's HUD (road_battle_hud.h); and the encounter's default after-battle script.

#include <cstdint>
#include <vector>

#include "guest/testing/cartridge_writer.h"
#include "guest/testing/room_writer.h"

namespace guest::testing::road {

// The enemy's battle area and its overlay (the area's row in the table's family gives
// the cartridge start), and the enemy's hit points and battle type: the player's jump,
// the partner's move, the enemy's turn, then the player's next jump ends it.
inline constexpr uint8_t kBattleArea = 1;
inline constexpr uint8_t kBattleEnemyHp = 4, kBattleEnemyType = 1;
// What the enemy's turn does: it hits the player with this power.
inline constexpr int32_t kBattleEnemyPower = 1;
// The jump as the road's player makes it: its power, and one more where its action
// command succeeds; the frames before the command's window and the window's length.
inline constexpr int32_t kJumpPower = 1;
inline constexpr int32_t kJumpPrepareFrames = 30, kJumpWindowFrames = 8;
// Where the battle's stage puts the enemy.
inline constexpr int32_t kBattleEnemyHome[3] = {40, 0, 0};
// The stage's assets: the road room's shape, floor colliders and textures again.
inline constexpr const char* kBattleStageShape = "tst_bt_shape";
inline constexpr const char* kBattleStageHit = "tst_bt_hit";
inline constexpr const char* kBattleStageTextures = "tst_bt_tex";

// A battle area of the road: its row of the battle-area table and its overlay, laid out
// as the enemy's area is (its formation of the enemy alone, on the road's stage), with a
// formation script of its own when `formation_script` holds one. Each area's overlay
// loads where the enemy's does.
struct BattleAreaLayout {
  uint8_t area;
  CodeSegment segment;
  std::vector<ScriptCommand> formation_script;
};
void put_battle_area(CartridgeWriter& writer, const BattleAreaLayout& area);

// A partner of the player in battle: its row of the battle code's partner table and its
// overlay (Segment::kBattlePartner: its blueprint, part and tables drawn from the
// partner's sprite, a set-up script that gives it its turn script, and the turn script,
// which hits the target chosen for its move with kPartnerPower of road_partner.h).
void put_battle_partner(CartridgeWriter& writer, int32_t partner);

// The battle's data on the cartridge.
void put_road_battle(CartridgeWriter& writer);
// The stage's assets for the archive.
std::vector<ArchiveAsset> road_battle_assets();

}  // namespace guest::testing::road
