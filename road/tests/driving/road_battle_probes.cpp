#include "road_battle_probes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/player_stats.h"
#include "road/road_battle_hud.h"
#include "road/road_battle_moves.h"
#include "road/road_battle_strategies.h"
#include "road/road_npcs.h"
#include "road/road_partner.h"

namespace game::road_test {

namespace road_data = guest::testing::road;

std::optional<Probe> actor_probe(uint8_t* rdram, guest::addr_t actor, uint16_t colour) {
  constexpr int32_t kBattleCamera = 1;
  constexpr float kMiddle = road_data::kSpriteHeight * 5.0f / 7.0f / 2.0f;
  if (actor == 0)
    return std::nullopt;
  const BattleActor a(rdram, actor);
  return screen_probe(rdram, a.position().x(), a.position().y() + kMiddle, a.position().z(), colour, kBattleCamera);
}

std::vector<Probe> actor_probes(uint8_t* rdram) {
  const BattleRecord battle = battle_record(rdram);
  std::vector<Probe> probes;
  for (const auto& [actor, colour] : {std::pair{battle.player_actor().get(), road_data::kPlayerColour},
                                      {battle.enemy_actors(0).get(), road_data::kEnemyColour},
                                      {battle.partner_actor().get(), road_data::kPartnerColour}}) {
    if (const std::optional<Probe> probe = actor_probe(rdram, actor, colour))
      probes.push_back(*probe);
  }
  return probes;
}

// Its emblem at its centre and the player's HP over its most HP (the bar's shown HP counts
// toward the player's), each number's digits 8 pixels apart from (68, 34) and (94, 34),
// a number under 10 without its leading zero.
std::vector<Probe> hp_probes(uint8_t* rdram) {
  std::vector<Probe> probes = {{road_data::kHpIconCentreX, road_data::kHpIconCentreY, rgb(road_data::kHpIconColour)}};
  const auto number = [&](uint32_t x, int32_t value) {
    if (value >= 10)
      probes.push_back({x, 34, rgb(road_data::kDigitColours[value / 10 % 10])});
    probes.push_back({x + 8, 34, rgb(road_data::kDigitColours[value % 10])});
  };
  number(68, player_stats(rdram).hp());
  number(94, player_stats(rdram).max_hp());
  return probes;
}

// The wheel's 3D parts are drawn in white (the discs, the cursor) or in the tint the
// wheel gives them (the base, (0, 91, 127)) at their opacities, and its icons over them:
// the selected option's icon (the jump's on the player's wheel, the moves' on the
// partner's, which shows every command in the other commands' colour) opaque where the
// wheel's ring puts it, 87 pixels from the wheel's centre (54, 173) at 56 degrees, with
// the cursor (180) over the selected disc (150) showing 8 pixels to its left; another
// command's icon at the next place back on the ring (28 degrees), at the opacity of 180
// the wheel gives the options not chosen, over its disc; each over the black above the
// stage; and the base at (40, 212) at its opacity of 254.
std::vector<Probe> command_menu_probes(const uint8_t* chosen) {
  constexpr float kCentreX = 54, kCentreY = 173, kRadius = 87, kRadians = 3.14159265f / 180.0f;
  constexpr int kDisc = 150, kCursor = 180, kUnchosen = 180, kBase = 254;
  constexpr Colour kBaseTint = {0, 91, 127};
  const auto on_ring = [&](float degrees, int dx, const Colour& colour) {
    return Probe{static_cast<uint32_t>(kCentreX + kRadius * std::sin(degrees * kRadians)) - dx,
                 static_cast<uint32_t>(kCentreY - kRadius * std::cos(degrees * kRadians)), colour};
  };
  const Colour disc = over(kWhite, kDisc, kBlack);
  return {on_ring(56, 0, over(rgb(chosen), 255, kBlack)),
          on_ring(56, 8, over(kWhite, kCursor, disc)),
          on_ring(28, 0, over(rgb(road_data::kCommandIconColour), kUnchosen, disc)),
          {40, 212, over(kBaseTint, kBase, kBlack)}};
}

// Its 8 x 8 image (from 4 left of and below its place to 3 right of and above it)
// stretched to 1.8 times its height and turned 43 degrees clockwise about its place
// (79, 176), which the HUD camera draws a world unit a pixel, y upward, half a pixel up
// and left (its view is centred on the corner between the screen's middle pixels). On
// each side of the place, the pixel that lies farthest inside the turned image and
// outside the image unturned shows the pointer (white at its opacity of 200 over the
// stage's floor), and the pixel farthest inside the unturned image and outside the
// turned one shows the floor.
std::vector<Probe> wheel_pointer_probes(const Colour& floor) {
  constexpr float kX = 78.5f, kY = 175.5f, kStretch = 1.8f, kTurn = -43.0f * 3.14159265f / 180.0f;
  const float c = std::cos(kTurn), s = std::sin(kTurn);
  // How far a point of the screen lies inside the image, turned or not (negative: outside).
  const auto depth = [&](float px, float py, bool turned) {
    const float x = px - kX, y = kY - py;
    const float u = turned ? x * c + y * s : x, v = turned ? y * c - x * s : y;
    return std::min({u + 4.0f, 3.0f - u, v + 4.0f * kStretch, 3.0f * kStretch - v});
  };
  const Colour pointer = over(kWhite, 200, floor);
  std::vector<Probe> probes;
  for (const bool turned : {true, false}) {
    for (const bool left : {true, false}) {
      float best = 0.0f;
      Probe probe{0, 0, turned ? pointer : floor};
      for (uint32_t py = 160; py < 195; ++py) {
        for (uint32_t px = 60; px < 100; ++px) {
          const float x = static_cast<float>(px) + 0.5f, y = static_cast<float>(py) + 0.5f;
          const float margin = std::min(depth(x, y, turned), -depth(x, y, !turned));
          if ((x < kX) == left && margin > best) {
            best = margin;
            probe.x = px, probe.y = py;
          }
        }
      }
      if (best > 0.5f)
        probes.push_back(probe);
      else
        ADD_FAILURE() << "the pointer's turn leaves no pixel that tells it";
    }
  }
  return probes;
}

namespace {

void add(std::vector<Probe>& probes, const std::vector<Probe>& more) {
  probes.insert(probes.end(), more.begin(), more.end());
}

}  // namespace

// The list's window at (20, 68), as tall as its rows, its header's at (36, 62), its
// title's at (134, 56) with the FP emblem in it and the description's at (20, 186), each
// box in its colour; the rows' icons from (44, 92) and their names from (51, 87), 13
// pixels a row, and the header's from (52, 64), in font 1's glyphs; the cursor beside the
// first row at (30, 94); and the first row's description from (28, 186) in font 0's;
// each glyph a block of the text's colour inside a one-texel border. The names and the
// description are the road's texts of the rows' moves.
std::vector<Probe> moves_list_probes(const std::vector<ListRow>& rows) {
  const Colour box = rgb(road_data::kMovesListBoxColour);
  const uint32_t count = static_cast<uint32_t>(rows.size());
  std::vector<Probe> probes = {{100, 68 + 13 * count + 22, box},
                               {115, 66, rgb(road_data::kMovesHeaderBoxColour)},
                               {137, 59, rgb(road_data::kMovesTitleBoxColour)},
                               {290, 210, rgb(road_data::kMovesDescBoxColour)},
                               {150, 71, rgb(road_data::kFpIconColour)},
                               {30, 94, rgb(road_data::kMovesCursorColour)}};
  add(probes, text_probes(road_data::kMovesHeader, 52, 64, kNameGlyphInside, rgb(road_data::kMovesHeaderBoxColour)));
  for (uint32_t row = 0; row < count; ++row) {
    EXPECT_FALSE(road_data::battle_move_text(rows[row].move).name.empty())
        << "the road names no move " << rows[row].move;
    probes.push_back({44, 92 + 13 * row, rgb(rows[row].icon)});
    add(probes,
        text_probes(road_data::battle_move_text(rows[row].move).name, 51, 87 + 13 * row, kNameGlyphInside, box));
  }
  add(probes, text_probes(road_data::battle_move_text(rows.front().move).description, 28, 186, kTextGlyphInside,
                          rgb(road_data::kMovesDescBoxColour)));
  return probes;
}

// The list's window at (20, 68), as tall as its rows, its title's at (38, 62) and the
// description's at (20, 186), each box in its colour; the rows' icons from (44, 92) and
// their names from (53, 87), 13 pixels a row, and the title's from (53, 64), in font 1's
// glyphs; the cursor beside the chosen row, from (30, 94); and the chosen row's
// description from (28, 186) in font 0's. The names and the description are the road's
// texts of the rows' strategies.
std::vector<Probe> strategies_list_probes(const std::vector<StrategyRow>& rows, uint32_t chosen) {
  const Colour box = rgb(road_data::kStrategiesListBoxColour), title = rgb(road_data::kStrategiesTitleBoxColour);
  const uint32_t count = static_cast<uint32_t>(rows.size());
  std::vector<Probe> probes = {{100, 68 + 13 * count + 22, box},
                               {41, 74, title},
                               {290, 210, rgb(road_data::kMovesDescBoxColour)},
                               {30, 94 + 13 * chosen, rgb(road_data::kMovesCursorColour)}};
  add(probes, text_probes(road_data::kStrategiesTitle, 53, 64, kNameGlyphInside, title));
  for (uint32_t row = 0; row < count; ++row) {
    EXPECT_FALSE(road_data::battle_strategy_text(rows[row].kind).name.empty())
        << "the road names no strategy " << int{rows[row].kind};
    probes.push_back({44, 92 + 13 * row, rgb(rows[row].icon)});
    add(probes,
        text_probes(road_data::battle_strategy_text(rows[row].kind).name, 53, 87 + 13 * row, kNameGlyphInside, box));
  }
  add(probes, text_probes(road_data::battle_strategy_text(rows[chosen].kind).description, 28, 186, kTextGlyphInside,
                          rgb(road_data::kMovesDescBoxColour)));
  return probes;
}

}  // namespace game::road_test
