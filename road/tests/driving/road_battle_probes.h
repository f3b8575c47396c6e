#pragma once

// Where the battle's pictures show the road's actors and the battle's HUD: the actors'
// sprites where battle camera 1 projects them, the status bar's HP, the command wheel
// at rest and its pointer, and the moves and strategies lists with their texts.

#include <cstdint>
#include <optional>
#include <vector>

#include "road_pictures.h"

namespace game::road_test {

// The middle of an actor's sprite (the raster's height drawn at the sprite scale of 5/7,
// its base at the actor's feet) where battle camera 1 projects it, in the actor's sprite
// colour; none for no actor.
std::optional<Probe> actor_probe(uint8_t* rdram, guest::addr_t actor, uint16_t colour);
// The player, the enemy and the partner where the party has one, each in its sprite's
// colour where it stands; called on the game's thread once a stop is reached.
std::vector<Probe> actor_probes(uint8_t* rdram);
// The status bar's HP: its emblem and the player's HP over its most HP.
std::vector<Probe> hp_probes(uint8_t* rdram);
// The command wheel at rest, the chosen command's icon in its colour.
std::vector<Probe> command_menu_probes(const uint8_t* chosen);
// The command wheel's pointer at rest over the stage's floor.
std::vector<Probe> wheel_pointer_probes(const Colour& floor);

// A row of a moves list: the move it shows and its icon's colour.
struct ListRow {
  int32_t move;
  const uint8_t* icon;
};
// A moves list at rest with its first row chosen.
std::vector<Probe> moves_list_probes(const std::vector<ListRow>& rows);
// A strategies list's entry: its kind (the road's texts give its name and description by
// it) and its icon's colour.
struct StrategyRow {
  int8_t kind;
  const uint8_t* icon;
};
// A strategies list at rest with this row chosen.
std::vector<Probe> strategies_list_probes(const std::vector<StrategyRow>& rows, uint32_t chosen);

}  // namespace game::road_test
