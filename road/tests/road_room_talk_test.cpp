// The road's room: the player runs from the room's entry on the room's textured floor,
// its step dust the game's own; the room's characters stand where their blueprints put
// them, drawn from their sprites, and the partner comes out of the player to follow it;
// the player walks up to the talker, the partner tattles on it, and A talks to it, whose
// speech types its text in its bubble until A closes it; Start opens the pause menu and
// closes it again, the player jumps and lands, the partner tattles in the open, and Start
// opens and closes the pause menu once more. On a road of its own the player runs off
// each of the floor's edges, falls and is put back at the edge, on the floor's picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot_core/camera.h"
#include "calls/effect_overlays.h"
#include "calls/game_states.h"
#include "effect_overlays/dust_puff.h"
#include "field_actions/npc_icon.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/script_instance.h"
#include "game_states/encounters.h"
#include "game_states/npc_record.h"
#include "hud_sprites/sprites.h"
#include "partners/vovedizez.h"
#include "player_data/partner_state.h"
#include "player_movement/player_actions.h"
#include "road/road_messages.h"
#include "road/road_npcs.h"
#include "road/road_partner.h"
#include "road/road_speech.h"
#include "road_field_stops.h"
#include "road_speech_typed.h"
#include "script_api/speech_natives.h"
#include "script_interpreter/script_tables.h"

namespace game {
namespace road_room_talk_test {
namespace {

using namespace road_test;
namespace road_data = guest::testing::road;

// The partner NPC's id, the one the partner manager gives it; the animation of its sprite
// the partner's tattle turns the partner to.
constexpr int32_t kPartnerNpcId = -4;
constexpr int32_t kTattleAnimationIndex = 1;

// Whether the walk up to the talker is over: the encounter's phase has left neutral.
struct TalkApproach {
  std::atomic<bool> over{false};
};

// A floor's edge and the walk off it (below).
struct FloorEdge;
struct EdgeWalk;

class GameRoadRoomAndTalk : public FieldRoadTest {
 protected:
  // The walk up to the talker, from the talk's offer to its start.
  const std::shared_ptr<TalkApproach> approach = std::make_shared<TalkApproach>();
  bool the_run();
  bool room_characters();
  bool players_sprite();
  bool partner_beside_the_player();
  bool talk_offered_and_tattle();
  bool the_message();
  bool the_message_typing_out();
  bool the_message_closed();
  bool the_talks_end();
  bool jump_and_tattle_in_the_open();
  bool off_the_floors_edges();
  bool the_fall_off(const FloorEdge& edge);
  bool put_back_at_the_edge(const FloorEdge& edge, std::shared_ptr<EdgeWalk> walk);
  void talk_road(const std::string& pictures);
  void edges_road(const std::string& pictures);
};
using GameRoadRoomAndTalkStates = StatesAtEveryStop<GameRoadRoomAndTalk>;

// Whether the game offers the player a talk with the talker: its interaction check found
// the talker in reach and in front of the player.
bool talk_offered(uint8_t* rdram) {
  const PlayerRecord player = player_record(rdram);
  const NpcRecord talker = find_npc_by_id_or_null(rdram, road_data::kTalkerId);
  return (player.flags() & PlayerRecord::kNpcContact) != 0 && !talker.is_null() &&
         player.encounter_npc() == talker.address();
}

// The stick that walks the player toward the talker. The player walks the stick's heading
// (0 for up, 90 for right) turned by the field camera's yaw, a heading of 0 being toward
// -z and 90 toward +x.
void stick_toward_the_talker(uint8_t* rdram, PadInput& input) {
  constexpr float kWalkTilt = 0.35f, kRadiansPerDegree = 3.14159265f / 180.0f;
  const PlayerRecord player = player_record(rdram);
  const NpcRecord talker = find_npc_by_id_or_null(rdram, road_data::kTalkerId);
  if (talker.is_null())
    return;
  const float dx = talker.pos().x() - player.pos_x(), dz = talker.pos().z() - player.pos_z();
  const float heading = std::atan2(dx, -dz) - cameras(rdram, 0).yaw() * kRadiansPerDegree;
  input.x = kWalkTilt * std::sin(heading);
  input.y = kWalkTilt * std::cos(heading);
}

bool in_the_field(uint8_t* rdram) { return game_mode_slots(rdram, 0).step() == call::state_step_field.address; }

// The walk up to the talker: until the encounter's phase leaves neutral (the talk has
// begun), the stick walks the player toward the talker while the talk is not offered, or
// once the talk is asked for; then A goes down with the stick still tilted toward the
// talker, as a player walking up to it presses it. `tattle`: C-down, the stick let go
// while the talk is offered.
RoadPad::Feed approach_feed(std::shared_ptr<TalkApproach> approach, bool talk_asked, bool tattle) {
  return [approach, talk_asked, tattle](uint8_t* rdram, PadInput& input) {
    if (!in_the_field(rdram))
      return;
    if (!approach->over) {
      if (data::encounter_phase(rdram) != kPhaseNeutral)
        approach->over = true;
      else if (!talk_offered(rdram) || talk_asked)
        stick_toward_the_talker(rdram, input);
      if (!approach->over && talk_asked && press_frame(rdram) && talk_offered(rdram))
        input.buttons = kAButton;
    }
    if (tattle && press_frame(rdram))
      input.buttons = kCDownButton;
  };
}

// The floor's edges, each run off from a point of the floor clear of the room's
// characters, straight across it (the field camera looks along +z: the picture shows the
// +z edge at the back, the +x one at its left). At the back edge, and at the left one run
// off far back, the camera, some 290 behind the player, stands over the floor, whose near
// corners lie behind the eye.
struct FloorEdge {
  const char* name;
  float start_x, start_z;  // where the run begins
  float dx, dz;            // the run's way, a unit along x or z
  // Two points of the floor, from the player's feet once it stands at the edge, that the
  // picture shows clear of the player's sprite: beside it, or nearer the camera.
  float beside[2][2];
};
constexpr FloorEdge kFloorEdges[] = {
    {"the floor's back edge", 40.0f, 60.0f, 0.0f, 1.0f, {{-40.0f, -10.0f}, {40.0f, -10.0f}}},
    {"the floor's left edge", 60.0f, 150.0f, 1.0f, 0.0f, {{-10.0f, -40.0f}, {-40.0f, -40.0f}}},
    {"the floor's front edge", 40.0f, -60.0f, 0.0f, -1.0f, {{-40.0f, 10.0f}, {40.0f, 10.0f}}},
    {"the floor's right edge", -40.0f, -150.0f, -1.0f, 0.0f, {{10.0f, -40.0f}, {40.0f, -40.0f}}},
};
// How far past an edge the floor still holds the player: the farthest of its five floor
// rays reaches 0.28 of its collision width of 26 from its middle.
constexpr float kEdgeHold = 26.0f * 0.28f;

// The player's place along an edge's way: past the edge above the floor's half width.
float along(const FloorEdge& edge, const PlayerRecord& player) {
  return edge.dx * player.pos_x() + edge.dz * player.pos_z();
}

// The walk off an edge: the stick walks the player to where the run begins, runs it
// across the edge, and lets go once the player is in the air.
struct EdgeWalk {
  enum Phase { kApproach, kRun, kLetGo };
  explicit EdgeWalk(const FloorEdge* e) : edge(e) {}
  const FloorEdge* const edge;
  std::atomic<Phase> phase{kApproach};
};
RoadPad::Feed edge_feed(std::shared_ptr<EdgeWalk> walk) {
  return [walk](uint8_t* rdram, PadInput& input) {
    constexpr float kWalkTilt = 0.35f, kRadiansPerDegree = 3.14159265f / 180.0f, kThere = 4.0f;
    if (!in_the_field(rdram))
      return;
    const PlayerRecord player = player_record(rdram);
    const auto toward = [&](float dx, float dz, float tilt) {
      const float heading = std::atan2(dx, -dz) - cameras(rdram, 0).yaw() * kRadiansPerDegree;
      input.x = tilt * std::sin(heading);
      input.y = tilt * std::cos(heading);
    };
    const FloorEdge& edge = *walk->edge;
    if (walk->phase == EdgeWalk::kApproach) {
      const float dx = edge.start_x - player.pos_x(), dz = edge.start_z - player.pos_z();
      if (std::hypot(dx, dz) > kThere)
        return toward(dx, dz, kWalkTilt);
      walk->phase = EdgeWalk::kRun;
    }
    if (walk->phase == EdgeWalk::kRun) {
      if ((player.flags() & (PlayerRecord::kJumping | PlayerRecord::kFalling)) == 0)
        return toward(edge.dx, edge.dz, 1.0f);
      walk->phase = EdgeWalk::kLetGo;
    }
  };
}

// The room's characters: the talker and the enemy that the room's encounter groups set
// up, found by the game's own lookups, each with its enemy record and its sprite.
struct RoomCharacter {
  const char* name;
  int32_t id;
  const float* pos;
  int32_t sprite;
};
const RoomCharacter kCharacters[] = {
    {"the talker", road_data::kTalkerId, road_data::kTalkerPos, road_data::kTalkerSprite},
    {"the enemy", road_data::kEnemyId, road_data::kEnemyPos, road_data::kEnemySprite},
};

// Where the picture shows the player: the middle of its sprite (its raster's height
// drawn at the sprite scale of 5/7, its base at the feet).
std::optional<Probe> player_probe(uint8_t* rdram) {
  constexpr float kMiddle = road_data::kSpriteHeight * 5.0f / 7.0f / 2.0f;
  const PlayerRecord player = player_record(rdram);
  return screen_probe(rdram, player.pos_x(), player.pos_y() + kMiddle, player.pos_z(), road_data::kPlayerColour);
}

// The partner on the side of its sprite away from the player, where the player's sprite
// cannot hide it; none while its sprite is off the screen or behind the player's.
std::optional<Probe> partner_probe(uint8_t* rdram, const Probe& player) {
  constexpr float kHeight = road_data::kSpriteHeight * 5.0f / 7.0f;
  const NpcRecord partner = find_npc_by_id_or_null(rdram, kPartnerNpcId);
  if (partner.is_null())
    return std::nullopt;
  const float x = partner.pos().x(), y = partner.pos().y(), z = partner.pos().z();
  const std::optional<Probe> middle = screen_probe(rdram, x, y + kHeight / 2, z, road_data::kPartnerColour),
                             base = screen_probe(rdram, x, y, z, 0), top = screen_probe(rdram, x, y + kHeight, z, 0);
  if (!middle || !base || !top)
    return std::nullopt;
  const float width = static_cast<float>(base->y - top->y) * road_data::kSpriteWidth / road_data::kSpriteHeight;
  const float side = middle->x < player.x ? -1.0f : 1.0f;
  const float at = static_cast<float>(middle->x) + side * 0.375f * width;
  if (at < 0 || std::abs(at - static_cast<float>(player.x)) <= width / 2 + 1)
    return std::nullopt;
  return Probe{static_cast<uint32_t>(at), middle->y, middle->colour};
}

// A probe that holds still: the same in two frames in a row (the camera and the character
// at rest), noted on the game's thread frame by frame.
struct Resting {
  std::optional<Probe> before, now;
  bool still(const std::optional<Probe>& probe) {
    const bool same = probe && before && probe->x == before->x && probe->y == before->y;
    before = probe;
    if (same)
      now = probe;
    return same;
  }
};

// The player stands where the room's entry put it, on the floor; the stick, tilted
// through the controller, runs the player along the floor: it leaves its entry and keeps
// to the floor's height. The run's step dust is the game's own effect: a puff at least
// every fifth frame of the run, each ending with its sequence of eight cells, so that
// some live and none is a stand-in, which would never end.
bool GameRoadRoomAndTalk::the_run() {
  constexpr float kWalkDistance = 40.0f;  // how far the run's stop wants the player from its entry
  const PlayerRecord player = player_record(rdram());
  EXPECT_EQ(player.pos_x(), 0.0f) << "at the field";
  EXPECT_EQ(player.pos_z(), 0.0f) << "at the field";
  if (!reach({.name = "the player's run", .function = call::state_step_field.address, .reached = [](uint8_t* rdram) {
                const PlayerRecord p = player_record(rdram);
                return std::hypot(p.pos_x(), p.pos_z()) >= kWalkDistance;
              }}))
    return false;
  SCOPED_TRACE("the player's run");
  EXPECT_EQ(player.action_state(), kActionRunning) << "the player does not run";
  int32_t puffs = 0, stand_ins = 0;
  for (int32_t i = 0; i < kEffectInstances; ++i) {
    const EffectObject effect(rdram(), data::effect_instances(rdram(), i));
    if (effect.address() == 0 || effect.effect_id() != kDustPuffEffectId)
      continue;
    ++puffs;
    if (EffectCodeSlot(rdram(), effect.code_slot()).update() != call::effect_07_update.address)
      ++stand_ins;
  }
  tell(std::to_string(puffs) + " dust puffs live at the run's stop");
  EXPECT_GT(puffs, 0) << "the run raised no dust";
  EXPECT_EQ(stand_ins, 0) << "the run's dust is a stand-in";
  EXPECT_LT(std::abs(player.pos_y().get()), 1.0f) << "the player left the floor's height";
  EXPECT_LT(std::max(std::abs(player.pos_x()), std::abs(player.pos_z())), road_data::kRoomFloorHalfWidth)
      << "the player walked off the floor";
  // The room's look, after the run: the field camera frames the player from the room's
  // camera zone, and the floor model's texture shows beside and below the player, while
  // above the floor's far edge the camera's black background stays.
  return reach({.name = "the room's floor under the player",
                .function = call::state_step_field.address,
                .reached = [](uint8_t*) { return true; },
                .probes = floor_probes(/*sky=*/true)});
}

// The room's NPC: in the field, once the encounters are set up, the talker and the enemy
// stand where their blueprints put them (the enemy within its territory), each drawn
// from its own sprite of the cartridge's bank; the talker passive with its speech as its
// talk script, the enemy's AI script running; the player's sprite loaded from the bank
// too. Where a camera draws the field, the picture shows the talker's colour where the
// game projects it (a point of its sprite a little above its feet).
bool GameRoadRoomAndTalk::room_characters() {
  bool talker_drawn = false;
  const auto characters_exist = [](uint8_t* rdram) {
    return std::ranges::all_of(kCharacters, [&](const RoomCharacter& c) {
      return !find_npc_by_id_or_null(rdram, c.id).is_null() && !find_enemy_by_npc_id_or_null(rdram, c.id).is_null();
    });
  };
  if (!reach({.name = "the room's NPC",
              .function = call::state_step_field.address,
              .reached = characters_exist,
              .probes_at_hold = [&talker_drawn](uint8_t* rdram) {
                const NpcRecord npc = find_npc_by_id_or_null(rdram, road_data::kTalkerId);
                const std::optional<Probe> probe =
                    screen_probe(rdram, npc.pos().x(), npc.pos().y() + 8.0f, npc.pos().z(), road_data::kTalkerColour);
                talker_drawn = probe.has_value();
                return probe ? std::vector<Probe>{*probe} : std::vector<Probe>{};
              }}))
    return false;
  SCOPED_TRACE("the room's NPC");
  if (!talker_drawn)
    tell("no camera draws the field: the talker's picture is not checked");
  uint8_t* memory = rdram();
  EXPECT_NE(data::player_sprite_table(memory, road_data::kPlayerSprite - 1), 0u) << "the player's sprite";
  EXPECT_LT(player_record(memory).sprite_anim() & 0xFF, road_data::kPlayerAnimations)
      << "an animation the player's sprite lacks";
  for (const RoomCharacter& c : kCharacters) {
    SCOPED_TRACE(c.name);
    const NpcRecord npc = find_npc_by_id_or_null(memory, c.id);
    const EnemyRecord enemy = find_enemy_by_npc_id_or_null(memory, c.id);
    EXPECT_EQ(enemy.npc_id(), c.id);
    EXPECT_NEAR(npc.pos().x(), c.pos[0], 30.0f);
    EXPECT_NEAR(npc.pos().z(), c.pos[2], 30.0f);
    EXPECT_LT(std::abs(npc.pos().y() - c.pos[1]), 1.0f) << "off the floor";
    const int32_t instance = npc.sprite_instance();
    EXPECT_TRUE(instance >= 0 && instance < kNpcSpriteInstances &&
                npc_sprite_instances(memory, instance).sprite_id() == c.sprite)
        << "the NPC's sprite instance " << instance << " does not show sprite " << c.sprite;
  }
  const EnemyRecord talker = find_enemy_by_npc_id_or_null(memory, road_data::kTalkerId);
  EXPECT_NE(talker.flags() & kEnemyPassive, 0u);
  EXPECT_EQ(talker.source(EnemySlot::Talk), road_data::at(road_data::Region::kSpeechScript));
  const EnemyRecord enemy = find_enemy_by_npc_id_or_null(memory, road_data::kEnemyId);
  EXPECT_EQ(enemy.flags() & kEnemyPassive, 0u);
  EXPECT_EQ(enemy.source(EnemySlot::Main), road_data::at(road_data::Region::kEnemyAiScript));
  EXPECT_NE(enemy.running(EnemySlot::Main), 0u) << "the enemy's AI script does not run";
  EXPECT_EQ(data::encounter_phase(memory), kPhaseNeutral);
  return !::testing::Test::HasFailure();
}

// The player's sprite: the stick let go, the player stands, and once the camera rests
// (the player's projection the same in two frames in a row) the picture shows the
// player's colour where the game projects the player. The game queues the player's
// sprite only in a frame whose step updated it, so this stop holds the field's UI draw
// and lets the field's step run: a held step would leave the player out of the picture.
bool GameRoadRoomAndTalk::players_sprite() {
  road().pad.feed(nothing_held);
  Resting player;
  return reach({.name = "the player's sprite",
                .function = call::state_drawUI_field.address,
                .reached =
                    [&player](uint8_t* rdram) {
                      return player.still(player_probe(rdram)) &&
                             player_record(rdram).action_state() == kActionStanding;
                    },
                .probes_at_hold = [&player](uint8_t*) { return std::vector<Probe>{*player.now}; }});
}

// The partner who joined in the room's main script: the party's current partner, its NPC
// out of the player and following it within its trail's length, and, once the two stand
// (the partner's projection the same in two frames in a row), the picture shows the
// partner's colour beside the player and the player's colour where the game projects the
// player.
bool GameRoadRoomAndTalk::partner_beside_the_player() {
  constexpr float kBeside = 80.0f;
  Resting partner;
  std::optional<Probe> player_at;
  const bool beside =
      reach({.name = "the partner beside the player",
             .function = call::state_drawUI_field.address,
             .reached =
                 [&partner, &player_at](uint8_t* rdram) {
                   const NpcRecord npc = find_npc_by_id_or_null(rdram, kPartnerNpcId);
                   player_at = player_probe(rdram);
                   if (player_stats(rdram).current_partner() != road_data::kRoadPartner || npc.is_null() ||
                       !player_at || data::partner_command(rdram) != kPartnerCommandIdle)
                     return false;
                   const PlayerRecord player = player_record(rdram);
                   const float dx = npc.pos().x() - player.pos_x(), dz = npc.pos().z() - player.pos_z();
                   return partner.still(partner_probe(rdram, *player_at)) && std::sqrt(dx * dx + dz * dz) < kBeside &&
                          std::abs(npc.pos().y() - player.pos_y()) < 1.0f;
                 },
             .probes_at_hold =
                 [&partner, &player_at](uint8_t*) {
                   return std::vector<Probe>{*partner.now, *player_at};
                 },
             .picture = "field_partner"});
  road().pad.feed(run_in_the_field);
  return beside;
}

// The stick walks the player up to the talker, where the game's interaction check offers
// the talk, the NPC icon over the talker on the picture (the middle of its image, which
// stands above the icon's place: image rows 26 down to -6 at the hold's scale). Beside
// the talker, C-down asks the partner for its tattle, which begins in its talk mode: it
// takes the talker's tattle and ends (the road's ability script shows no message, so it
// ends within the frame it begins in), the player's input given back. A tattle that
// found no tattle of the talker would hold the player for good.
bool GameRoadRoomAndTalk::talk_offered_and_tattle() {
  road().pad.feed(approach_feed(approach, false, false));
  bool icon_shown = false;
  if (!reach({.name = "the talk offered",
              .function = call::state_step_field.address,
              .reached =
                  [](uint8_t* rdram) {
                    const NpcIconRecord icon = npc_icon_record(rdram);
                    const NpcRecord talker = find_npc_by_id_or_null(rdram, road_data::kTalkerId);
                    return talk_offered(rdram) && (player_record(rdram).flags2() & PlayerRecord::kNpcIconOn) != 0 &&
                           icon.phase() == kIconHold && icon.npc() == talker.address();
                  },
              .probes_at_hold =
                  [&icon_shown](uint8_t* rdram) {
                    constexpr float kHoldScale = 0.55f, kImageMiddle = 10.0f;
                    const NpcIconRecord icon = npc_icon_record(rdram);
                    const std::optional<Probe> probe = screen_probe(
                        rdram, icon.x(), icon.y() + kImageMiddle * kHoldScale, icon.z(), road_data::kNpcIconColour);
                    icon_shown = probe.has_value();
                    return probe ? std::vector<Probe>{*probe} : std::vector<Probe>{};
                  }}))
    return false;
  EXPECT_TRUE(icon_shown) << "at the talk offered: the NPC icon stands off the screen";
  road().pad.feed(approach_feed(approach, false, true));
  return reach({.name = "the partner's tattle of the talker",
                .function = call::state_step_field.address,
                .reached = [](uint8_t* rdram) {
                  const NpcRecord talker = find_npc_by_id_or_null(rdram, road_data::kTalkerId);
                  return data::vovedizez_talk_mode(rdram) == 1 && data::vovedizez_npc(rdram) == talker.address() &&
                         data::vovedizez_input_locked(rdram) == 0 &&
                         partner_action(rdram).partner_ability_active() == 0 &&
                         player_record(rdram).input_lock_count() == 0;
                }});
}

// What the talk's encounter looks like while the talker speaks: the talk phase, with the
// talker as the current enemy, holds the player in the contact's action state, and the
// script that runs as the talker's talk script is its speech, owned by the talker.
struct TalkSeen {
  uint32_t phase = 0;
  int32_t current_npc = -1;
  int32_t action_state = -1;
  guest::addr_t talk_script = 0;
  int32_t talk_script_owner = -1;
};
TalkSeen talk_seen(uint8_t* rdram) {
  TalkSeen seen;
  seen.phase = data::encounter_phase(rdram);
  if (const EnemyRecord current = encounter_status(rdram).current_enemy_record())
    seen.current_npc = current.npc_id();
  seen.action_state = player_record(rdram).action_state();
  const EnemyRecord talker = find_enemy_by_npc_id_or_null(rdram, road_data::kTalkerId);
  if (talker && talker.running(EnemySlot::Talk) != 0) {
    if (const ScriptInstance script = find_script_by_id(rdram, talker.id(EnemySlot::Talk))) {
      seen.talk_script = script.firstCommand();
      seen.talk_script_owner = script.ownerNpcId();
    }
  }
  return seen;
}

// A, pressed with the stick still tilted toward the talker, talks to it: the player
// stands in the contact's state, and the encounter system's talk phase starts the
// talker's talk script, its speech, which opens its bubble and types its text out; the
// picture shows the bubble's frame and the text's first glyph; A closes the message and
// the speech's wait ends, the talk script ends with it, and the talk phase gives the
// player back its input. The field's step is held from the typing on, so that the
// player stands while A is pressed.
bool GameRoadRoomAndTalk::the_message() {
  return the_message_typing_out() && the_message_closed() && the_talks_end();
}

// The talk begun by A: the speech types out from the encounter's talk phase, the talker
// the current enemy, the player held in the contact's state, the talker's own speech
// running as its talk script.
bool GameRoadRoomAndTalk::the_message_typing_out() {
  road().pad.feed(approach_feed(approach, true, false));
  TalkSeen seen;
  if (!reach({.name = "the message typing out",
              .function = call::state_step_field.address,
              .reached = [&seen](uint8_t* rdram) {
                const MessagePrinter p = speech_printer(rdram);
                const size_t typed = p ? speech_typed(p) : 0;
                if (!(p && (p.state() == kMessageOpening || p.state() == kMessagePrinting) && typed > 0 &&
                      typed < speech_length()))
                  return false;
                seen = talk_seen(rdram);
                return true;
              }}))
    return false;
  road().pad.feed(approach_feed(approach, false, false));
  SCOPED_TRACE("the message typing out");
  EXPECT_TRUE(approach->over) << "the speech typed before the talk began";
  EXPECT_EQ(seen.phase, kPhaseTalk) << "the speech does not come from the encounter's talk";
  EXPECT_EQ(seen.current_npc, road_data::kTalkerId) << "the talk is not the talker's";
  EXPECT_EQ(seen.action_state, kActionEncounterContact) << "the talk does not hold the player";
  EXPECT_EQ(seen.talk_script, road_data::at(road_data::Region::kSpeechScript))
      << "the talker's talk script is not its speech";
  EXPECT_EQ(seen.talk_script_owner, road_data::kTalkerId) << "the talk script is not the talker's own";
  return true;
}

// The whole text typed, the speech waits with its bubble's frame and first glyph on the
// picture; A, pressed through the controller, closes the message, and the speech's wait
// ends.
bool GameRoadRoomAndTalk::the_message_closed() {
  if (!reach(
          {.name = "the message",
           .function = call::state_step_field.address,
           .reached =
               [](uint8_t* rdram) {
                 const MessagePrinter p = speech_printer(rdram);
                 return p && p.state() == kMessageWaiting && speech_typed(p) == speech_length();
               },
           .probes = {
               {160, road_data::kBubbleY + road_data::kBubbleFrameTexels / 2, colour16(road_data::kBubbleFrameColour)},
               {road_data::kSpeechTextX + 7, road_data::kSpeechTextY + 7, colour16(road_data::kGlyphColour)}}}))
    return false;
  road().pad.feed([](uint8_t* rdram, PadInput& input) {
    if (press_frame(rdram))
      input.buttons = kAButton;
  });
  const bool closed = watch_until("At the message, A's close of it", [](uint8_t* rdram) {
    return !speech_printer(rdram) && data::scriptMessageDone(rdram) == 1;
  });
  road().pad.feed(nothing_held);
  if (!closed)
    return false;
  tell("A closed the message: " + road().where());
  return true;
}

// The talk phase sees its script end and hands the field back: the player stands, its
// input no longer locked.
bool GameRoadRoomAndTalk::the_talks_end() {
  if (!reach({.name = "the talk's end", .function = call::state_step_field.address, .reached = [](uint8_t* rdram) {
                return data::encounter_phase(rdram) == kPhaseNeutral &&
                       encounter_status(rdram).contact_kind() == kContactNone;
              }}))
    return false;
  road().pad.feed(run_in_the_field);
  SCOPED_TRACE("the talk's end");
  const PlayerRecord player = player_record(rdram());
  EXPECT_EQ(player.action_state(), kActionStanding) << "the talk's end does not let the player stand";
  EXPECT_EQ(player.flags() & PlayerRecord::kInputLocked, 0u) << "the talk's end leaves the input locked";
  return !::testing::Test::HasFailure();
}

// After the pause, A (away from the talker) makes the player, running back the way it
// came, jump: it rises off the floor, the button let go in the next frame, and comes down
// onto the floor again, where it stands, walks or runs as before. Standing, the partner
// idle beside it, the player asks for the partner's tattle with C-down, away from the
// talker: the tattle (of the room, of which the road's cartridge has no tattle) ends, and
// the partner's sprite plays the animation the tattle turned it to.
bool GameRoadRoomAndTalk::jump_and_tattle_in_the_open() {
  constexpr float kJumpHeight = 8.0f;  // how high above the floor the jump stop wants the player
  road().pad.feed([](uint8_t* rdram, PadInput& input) {
    if (!in_the_field(rdram))
      return;
    input.x = -1.0f;
    if (press_frame(rdram) && !talk_offered(rdram))
      input.buttons = kAButton;
  });
  const bool jumped =
      reach({.name = "the player's jump", .function = call::state_step_field.address, .reached = [](uint8_t* rdram) {
               return player_record(rdram).pos_y() >= kJumpHeight;
             }});
  road().pad.feed(run_in_the_field);
  if (!jumped || !reach({.name = "the jump's landing",
                         .function = call::state_step_field.address,
                         .reached =
                             [](uint8_t* rdram) {
                               const PlayerRecord p = player_record(rdram);
                               return (p.flags() & (PlayerRecord::kJumping | PlayerRecord::kFalling)) == 0 &&
                                      p.action_state() >= kActionStanding && p.action_state() <= kActionRunning &&
                                      std::abs(p.pos_y().get()) < 1.0f;
                             },
                         .probes = floor_probes()}))
    return false;
  road().pad.feed(press_in(call::state_step_field.address, kCDownButton));
  const bool tattled = reach(
      {.name = "the partner's tattle in the open",
       .function = call::state_step_field.address,
       .reached = [](uint8_t* rdram) {
         const NpcRecord partner = find_npc_by_id_or_null(rdram, kPartnerNpcId);
         return data::vovedizez_talk_mode(rdram) == 0 && partner && partner.sprite_instance() >= 0 &&
                (npc_sprite_instances(rdram, partner.sprite_instance()).animation() & 0xFF) == kTattleAnimationIndex &&
                partner_action(rdram).partner_ability_active() == 0 && player_record(rdram).input_lock_count() == 0;
       }});
  road().pad.feed(run_in_the_field);
  return tattled;
}

// Each of the floor's edges, walked off: the run across it ends in the player's fall,
// which the field camera follows down, so that the floor leaves the picture (held while
// the player falls below the floor: black where the floor was shown); the fall puts the
// player back where it last stood on the floor, at the edge, and once it stands there the
// picture shows the player and the floor beside it, every one of many the floor.
bool GameRoadRoomAndTalk::off_the_floors_edges() {
  for (const FloorEdge& edge : kFloorEdges) {
    const std::shared_ptr<EdgeWalk> walk = std::make_shared<EdgeWalk>(&edge);
    road().pad.feed(edge_feed(walk));
    if (!the_fall_off(edge) || !put_back_at_the_edge(edge, walk))
      return false;
  }
  road().pad.feed(nothing_held);
  return !::testing::Test::HasFailure();
}

// The run across the edge ends in the player's fall, past the edge and below the floor,
// where the picture shows black in the floor's place.
bool GameRoadRoomAndTalk::the_fall_off(const FloorEdge& edge) {
  constexpr float kBelowTheFloor = -300.0f;  // the camera, 77 above the player, below the floor too
  std::vector<Probe> no_floor = floor_probes();
  for (Probe& probe : no_floor)
    probe.colour = kBlack;
  return reach({.name = std::string("the fall off ") + edge.name,
                .function = call::state_step_field.address,
                .reached =
                    [&edge](uint8_t* rdram) {
                      const PlayerRecord player = player_record(rdram);
                      return player.action_state() == kActionFalling &&
                             along(edge, player) > road_data::kRoomFloorHalfWidth + kEdgeHold &&
                             player.pos_y() < kBelowTheFloor;
                    },
                .probes = no_floor});
}

// The player stands where the fall-out reset put it, its last safe position, at the
// edge, the stick let go; the picture shows the player and, on either side or nearer
// the camera, the floor. The field's UI draw is held, its step runs (the player's
// sprite is queued only in a frame whose step updated it).
bool GameRoadRoomAndTalk::put_back_at_the_edge(const FloorEdge& edge, std::shared_ptr<EdgeWalk> walk) {
  const auto put_back = [&edge, walk](uint8_t* rdram) {
    const PlayerRecord p = player_record(rdram);
    return walk->phase == EdgeWalk::kLetGo && p.action_state() == kActionStanding && p.air_frames() == 0 &&
           p.pos_x() == static_cast<float>(p.safe_pos_x()) && p.pos_y() == static_cast<float>(p.safe_pos_y()) &&
           p.pos_z() == static_cast<float>(p.safe_pos_z()) &&
           std::abs(along(edge, p) - road_data::kRoomFloorHalfWidth) <= kEdgeHold;
  };
  const auto floor_beside = [&edge](uint8_t* rdram) {
    const PlayerRecord p = player_record(rdram);
    std::vector<Probe> probes;
    for (const auto& [bx, bz] : edge.beside) {
      if (const std::optional<Probe> floor =
              screen_probe(rdram, p.pos_x() + bx, 0.0f, p.pos_z() + bz, road_data::kRoomFloorTexel))
        probes.push_back(*floor);
    }
    return probes;
  };
  Resting player;
  const std::string put_back_name = std::string("the player put back at ") + edge.name;
  if (!reach({.name = put_back_name,
              .function = call::state_drawUI_field.address,
              .reached =
                  [&player, &edge, put_back, floor_beside](uint8_t* rdram) {
                    return player.still(player_probe(rdram)) && put_back(rdram) &&
                           floor_beside(rdram).size() == std::size(edge.beside);
                  },
              .probes_at_hold = floor_beside,
              // The partner, which follows the player and falls off the edge in its turn
              // where the player's trail leads it past it, may cover the player's sprite.
              .moving_probes_at_hold = [&player](uint8_t*) { return std::vector<Probe>{*player.now}; }}))
    return false;
  // And the floor beside it in every one of many pictures, which the partner may cover
  // the player in.
  return reach_steady({.name = std::string("the floor beside the player at ") + edge.name,
                       .function = call::state_drawUI_field.address,
                       .reached = put_back,
                       .probes_at_hold = floor_beside});
}

// From the entry into the room, its characters, the talk and the tattles; Start opens the
// pause menu after the talk and again after the jump (a player the jump left in its fall
// would never be let open it), and closes it each time.
void GameRoadRoomAndTalk::talk_road(const std::string& pictures) {
  run_road(pictures, [this] {
    if (!into_the_room() || !the_run() || !room_characters() || !players_sprite() || !partner_beside_the_player())
      return;
    if (!talk_offered_and_tattle() || !the_message())
      return;
    if (!open_pause("the pause menu after the talk") || !close_pause("the field after the pause"))
      return;
    if (jump_and_tattle_in_the_open() && open_pause("the pause menu after the jump and the tattle"))
      close_pause("the field after the second pause");
  });
}

TEST_F(GameRoadRoomAndTalk, TheRunTheCharactersTheTalkAndThePauseAfterThemAndAfterAJump) { talk_road("room"); }

TEST_F(GameRoadRoomAndTalkStates, TheRunTheCharactersTheTalkAndThePauseAfterThemAndAfterAJump) {
  talk_road("room_states");
}

// From the entry into the room, the player runs off each of the floor's edges in turn:
// each drops the player and puts it back at the edge.
void GameRoadRoomAndTalk::edges_road(const std::string& pictures) {
  run_road(pictures, [this] {
    if (into_the_room())
      off_the_floors_edges();
  });
}

TEST_F(GameRoadRoomAndTalk, EachOfTheFloorsEdgesDropsThePlayerAndPutsItBackAtTheEdge) { edges_road("edges"); }

TEST_F(GameRoadRoomAndTalkStates, EachOfTheFloorsEdgesDropsThePlayerAndPutsItBackAtTheEdge) {
  edges_road("edges_states");
}

}  // namespace
}  // namespace road_room_talk_test
}  // namespace game
