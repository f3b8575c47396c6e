#pragma once

// The road's partner, who joins the player in the road's room: the room's main script
// opens the partner's place in the party and asks the partner manager for it through the
// room's own script function, so that it comes out of the player, follows the player
// and fights beside the player in battle. The cartridge holds its field overlay (the
// descriptor that names the overlay's range and functions, and the overlay's data: its
// scripts, an entity tattle table that lists nothing and its whirl data), its NPC
// sprite, its name in the partner table, and its battle overlay (road_battle.h); its
// moves' records and texts are the battles' (road_battle_moves.h).

#include <cstdint>
#include <vector>

#include "battle_actors/move_lists.h"
#include "guest/testing/cartridge_writer.h"
#include "guest/testing/message_table_writer.h"
#include "guest/testing/room_writer.h"

namespace guest::testing::road {

// The partner who joins (the game's first partner, a walking one), and the NPC sprite it
// is drawn from in the field and in battle, a solid rectangle in a colour of its own.
inline constexpr int32_t kRoadPartner = 1;
inline constexpr int32_t kPartnerSprite = 3;
inline constexpr uint16_t kPartnerColour = 0xF801;  // red
// The partner's sprite in its first animation, in the field and in battle.
inline constexpr uint32_t kPartnerAnim = static_cast<uint32_t>(kPartnerSprite) << 16;
// The power of the partner's move in battle: it takes this much of the enemy's HP.
inline constexpr int32_t kPartnerPower = 1;

// The partner's name in the partner table, and its help text, which the pause menu's
// partner page shows while the partner is chosen.
inline constexpr const char* kRoadPartnerName = "Pip";
inline constexpr const char* kRoadPartnerHelp = "Your first partner.";
// The message ids of the partner's name and of its help text.
int32_t road_partner_name_message();
int32_t road_partner_help_message();

// The room of the game whose cartridge place the road's room takes, so that the room's
// code, with the script function that asks for a partner, is resident while the road's
// room is; and that function's address there.
inline constexpr uint16_t kPartnerRoomSection = 564;
addr_t partner_request_function();

// The partner's field overlay and descriptor, its row of the partner table and its
// battle overlay.
void put_road_partner(CartridgeWriter& writer);
// The partner's texts: its name and its help text.
std::vector<MessageText> road_partner_texts();
// The main script's commands that let the partner join in play in the road's room (not in
// a demo, nor in the intro's chapter, which plays the room too): its place in the party
// opened, then the partner asked for.
std::vector<ScriptCommand> partner_join_script();

}  // namespace guest::testing::road
