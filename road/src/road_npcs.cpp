#include "road/road_npcs.h"
#include "road/road_memory_map.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "calls/game_states.h"
#include "calls/script_api.h"
#include "data/entities_models.h"
#include "data/field_actions.h"
#include "data/hud_sprites.h"
#include "entities_models/entity_models.h"
#include "entities_models/entity_render_modes.h"

#include "field_actions/npc_icon.h"
#include "game_data/encounter_records.h"
#include "game_data/render_queue.h"
#include "game_states/npc_draw.h"
#include "gbi/commands.h"
#include "hud_sprites/sprites.h"
#include "player_movement/field_icons.h"
#include "road/road_messages.h"
#include "road/road_partner.h"
#include "road_scratch.h"
#include "script_interpreter/opcodes.h"

namespace guest::testing::road {

namespace {

// Big-endian fields of a record being laid out.
struct RecordBytes {
  Bytes bytes;
  explicit RecordBytes(size_t size) : bytes(size, 0) {}
  void word(size_t at, uint32_t w) {
    for (int b = 0; b < 4; ++b)
      bytes[at + static_cast<size_t>(b)] = static_cast<uint8_t>(w >> (24 - 8 * b));
  }
  void number(size_t at, float f) { word(at, std::bit_cast<uint32_t>(f)); }
  void half(size_t at, uint16_t h) {
    bytes[at] = static_cast<uint8_t>(h >> 8);
    bytes[at + 1] = static_cast<uint8_t>(h);
  }
};

// Enemy flags: talks and never fights; kept in the room however far the player is.
constexpr uint32_t kPassive = 0x00000001, kNeverCulled = 0x00200000;

// The tuning of the enemy's AI: it roams slowly around its spawn point and never looks
// for the player, so that the road's player finds it where the road expects it.
RecordBytes ai_settings() {
  RecordBytes r(0x30);
  r.number(0x00, 0.5f);                     // roam speed
  r.word(0x04, 60);                         // roam frames
  r.word(0x08, 30);                         // pause frames
  r.number(0x0C, 10.0f);                    // roam radius
  r.number(0x10, 20.0f);                    // roam look-ahead
  r.word(0x14, static_cast<uint32_t>(-1));  // detection interval: never looks
  r.number(0x18, 3.0f);                     // pursuit speed
  r.word(0x1C, 180);                        // pursuit turn
  r.word(0x20, 15);                         // pursuit frames
  r.number(0x24, 200.0f);                   // chase radius
  r.number(0x28, 100.0f);                   // chase look-ahead
  r.word(0x2C, 0);                          // a roam ends in a new roam
  return r;
}

// A kind's settings: its sprite animation, its size, its talk and main scripts, flags.
RecordBytes kind_settings(int32_t sprite, addr_t talk, addr_t main, uint32_t flags) {
  RecordBytes r(0x2C);
  r.word(0x00, static_cast<uint32_t>(sprite) << 16);  // animation 0 of the sprite
  r.half(0x04, kSpriteHeight);                        // height
  r.half(0x06, kSpriteWidth);                         // diameter
  r.word(0x0C, talk);
  r.word(0x10, main);
  r.word(0x20, flags);
  r.half(0x28, 5);  // level
  return r;
}

// A blueprint: its id, settings and place, facing the player's entry; an enemy's
// territory (a circle round its spawn point, the detection area a larger one), its
// animation table (every entry the sprite's animation 0) and its tattle (the message the
// partner's tattle tells of it, 0 for none).
// Laid out at its region in scratch memory, then copied out.
Bytes blueprint(Region at_region, int32_t id, addr_t settings, const float (&pos)[3], int32_t sprite,
                int32_t tattle = 0) {
  static_assert(game::NpcBlueprintRecord::kSize <= region(Region::kTalkerBlueprint).size &&
                game::NpcBlueprintRecord::kSize <= region(Region::kEnemyBlueprint).size);
  Scratch scratch;
  const game::NpcBlueprintRecord r(scratch.rdram(), at(at_region));
  r.id() = id;
  r.settings() = settings;
  r.pos_x() = pos[0];
  r.pos_y() = pos[1];
  r.pos_z() = pos[2];
  r.yaw() = 270;
  const auto territory = [&](uint32_t at, int32_t value) {
    guest::store<int32_t>(scratch.rdram(), r.address() + game::NpcBlueprintRecord::kTerritory + at, value);
  };
  for (uint32_t i = 0; i < 3; ++i) {
    territory(0x00 + 4 * i, static_cast<int32_t>(pos[i]));
    territory(0x1C + 4 * i, static_cast<int32_t>(pos[i]));
  }
  territory(0x0C, 30);   // size x
  territory(0x10, 30);   // size z
  territory(0x14, -1);   // the tuning's roam speed
  territory(0x18, 0);    // a circle
  territory(0x28, 120);  // detection area
  territory(0x2C, 120);
  territory(0x30, 0);
  for (uint32_t i = 0; i < 16; ++i) {
    guest::store<uint32_t>(scratch.rdram(), r.address() + game::NpcBlueprintRecord::kAnimations + 4 * i,
                           static_cast<uint32_t>(sprite) << 16);
  }
  r.extra_word() = tattle;
  return scratch.bytes(r.address(), r.address() + game::NpcBlueprintRecord::kSize);
}

// The encounter groups: the talker alone, the enemy alone with its battle, then the end.
RecordBytes encounter_groups() {
  RecordBytes r(0x30);
  r.word(0x00, 1);
  r.word(0x04, at(Region::kTalkerBlueprint));
  r.word(0x0C, 1);
  r.word(0x10, at(Region::kEnemyBlueprint));
  r.half(0x14, static_cast<uint16_t>(kEnemyBattle));
  r.half(0x16, 1);  // stage (one-based)
  return r;
}

// A sprite of one solid raster in its colour, with `animations` animations that each
// show it.
SpriteDescription solid_sprite(uint16_t colour, size_t animations) {
  SpriteDescription s;
  s.rasters = {solid_sprite_raster(kSpriteWidth, kSpriteHeight, 1)};
  SpritePalette palette{};
  palette[1] = colour;
  s.palettes = {palette};
  const SpriteTrackDescription track{{sprite_show_raster(0), sprite_hold(0)}, 0, 0, 0};
  s.animations.assign(animations, SpriteAnimationDescription{{track}});
  return s;
}

// The entity models' default command list, which the characters' shadows run: an
// empty display list drawn for 60 frames at a time, over and over (an opcode 0 would
// free the model). The empty list follows the commands.
void put_default_entity_model(CartridgeWriter& writer) {
  constexpr addr_t kList = data::kDefaultEntityModelCommands, kEmpty = kList + 0x18;
  Bytes bytes;
  for (const uint32_t word : {1u, 60u, kEmpty, 2u, 0u, 0u})
    append_word(bytes, word);
  const gbi::Command end = gbi::end_list();
  append_word(bytes, end.w0);
  append_word(bytes, end.w1);
  writer.put_section_data(2, kList, bytes);
  // The lists the entity models call for their render modes: empty.
  Bytes empty;
  append_word(empty, end.w0);
  append_word(empty, end.w1);
  for (const auto& row : game::entity_render_modes::kModeLists) {
    for (const addr_t list : {row.plain, row.fog}) {
      if (list != 0)
        writer.put_section_data(2, list, empty);
    }
  }
}

// The sprites' draw calls a set-up list of the game's data before each raster (opaque or
// translucent, shaded or not), each in the room of six commands the game's data leaves
// it. This cartridge's, over the camera's standard modes (one cycle, in perspective, no
// culling): the raster's colour-indexed texels through its palette, an opaque raster
// drawn as its texels come, a translucent one blended over the picture by its alpha
// times the primitive alpha the draw sets; both are compared with the depth buffer, and
// the opaque one writes it. The shaded lists are the plain ones. And the quad template
// the quad cache builds its quads from: four vertices at the origin, white.
constexpr uint32_t kDepthCompare = 0x10, kDepthUpdate = 0x20, kReadPicture = 0x40, kForceBlend = 0x4000;
constexpr uint32_t kBlendOpaque = 0x0F0A0000;              // the pixel as it comes, in both cycles
constexpr uint32_t kBlendByAlpha = 0x00500000;             // pixel x alpha + picture x (1 - alpha)
constexpr uint64_t kTexelCombine = 0xFFFFFFFFFCF279;       // colour and alpha of texel 0
constexpr uint64_t kFadedTexelCombine = 0xFF97FFFF2CFE7F;  // colour of texel 0, alpha texel 0 x primitive
constexpr size_t kSpriteSetupRoom = 6;

std::vector<gbi::Command> sprite_setup(bool translucent) {
  return {
      gbi::pipe_sync(),
      gbi::set_texture_lut(gbi::TlutType::Rgba16),
      gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}),
      gbi::set_render_mode(translucent ? kDepthCompare | kReadPicture | kForceBlend | kBlendByAlpha
                                       : kDepthCompare | kDepthUpdate | kForceBlend | kBlendOpaque),
      gbi::set_combine(translucent ? kFadedTexelCombine : kTexelCombine),
      gbi::end_list(),
  };
}

void put_sprite_draw_data(CartridgeWriter& writer) {
  const struct {
    addr_t list;
    bool translucent;
  } lists[] = {{data::kSpriteSetupOpaque, false},
               {data::kSpriteSetupTranslucent, true},
               {data::kSpriteSetupShadedOpaque, false},
               {data::kSpriteSetupShadedTranslucent, true}};
  for (const auto& [list, translucent] : lists) {
    const std::vector<gbi::Command> commands = sprite_setup(translucent);
    if (commands.size() > kSpriteSetupRoom)
      throw std::logic_error("a sprite set-up list outgrows its room");
    Bytes setup;
    for (const gbi::Command& c : commands) {
      append_word(setup, c.w0);
      append_word(setup, c.w1);
    }
    writer.put_section_data(4, list, setup);
  }
  Bytes quad(game::kSpriteQuadSize, 0);
  for (size_t vertex = 0; vertex < 4; ++vertex)
    std::fill_n(quad.begin() + static_cast<ptrdiff_t>(16 * vertex + 12), 4, uint8_t{0xFF});
  writer.put_section_data(4, data::kSpriteQuadTemplate, quad);
}

// The doubles the NPCs' drawing reads: every image of a character's sprite is drawn at
// the player's sprite scale (a sprite's texel 5/7 of a world unit), and an NPC whose
// clip w lies within a hair of 0, on the camera's own plane, is not queued.
void put_npc_drawing_data(CartridgeWriter& writer) {
  constexpr double kSpriteScale = 5.0 / 7.0;
  const struct {
    addr_t address;
    double value;
  } doubles[] = {
      {data::npc_scale_factors.address, kSpriteScale},
      {data::npc_scale_factors.address + 8, kSpriteScale},
      {data::npc_mirror_scale_factors.address, kSpriteScale},
      {data::npc_mirror_scale_factors.address + 8, kSpriteScale},
      {data::npc_reflection_scale_factors.address, kSpriteScale},
      {data::npc_reflection_scale_factors.address + 8, kSpriteScale},
      {data::npc_trail_scale_factor.address, kSpriteScale},
      {data::npc_clip_w_lower.address, -0.01},
      {data::npc_clip_w_upper.address, 0.01},
  };
  for (const auto& [address, value] : doubles)
    put_section_double(writer, 0, address, value);
}

// The render queue's depth base of each render mode: every mode in the band drawn nearest
// first, far enough apart that the modes are drawn one after another, lowest first, so
// that the opaque floor (mode 1) lies under the characters' sprites (mode 13 on).
void put_render_mode_depth_bases(CartridgeWriter& writer) {
  constexpr int32_t kFirstBase = 1000000, kModeSpacing = 20000;  // a depth spans 0 to 10000
  constexpr uint32_t kModes = 46;  // modes 0 to 45, the highest the queue knows; the game's data follows
  for (uint32_t mode = 0; mode < kModes; ++mode)
    writer.put_section_word(2, data::render_mode_depth_base.address + 4 * mode,
                            static_cast<uint32_t>(kFirstBase + kModeSpacing * static_cast<int32_t>(mode)));
}

// The NPC icon's overlay data, the sign over the talker while the player may talk to it:
// the word that names its record (kept past the overlay's image, in the icon region no
// other icon holds meanwhile), the appear phase's growth and full scale, its set-up list
// (the image's colour-indexed texels through its palette, blended over the picture by
// their alpha) and its image, a solid square in kNpcIconColour.
void put_npc_icon(CartridgeWriter& writer) {
  constexpr size_t kSection = game::kNpcIconSection.value;
  constexpr addr_t kRecord = at(Region::kNpcIconRecord);
  static_assert(kRecord >= data::npc_icon_full_scale.address + 8, "the icon's record overlaps its overlay's data");
  static_assert(game::NpcIconRecord::kSize <= region(Region::kNpcIconRecord).size);
  writer.put_section_word(kSection, game::npc_icon_record.address, kRecord);
  for (const auto& [address, value] :
       {std::pair{data::npc_icon_growth.address, 0.05}, std::pair{data::npc_icon_full_scale.address, 0.55}})
    put_section_double(writer, kSection, address, value);
  Bytes list;
  for (const gbi::Command& c :
       {gbi::pipe_sync(), gbi::set_texture_lut(gbi::TlutType::Rgba16), gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}),
        gbi::set_render_mode(kReadPicture | kForceBlend | kBlendByAlpha), gbi::set_combine(kFadedTexelCombine),
        gbi::end_list()}) {
    append_word(list, c.w0);
    append_word(list, c.w1);
  }
  if (data::kNpcIconList + list.size() > game::npc_icon_record.address)
    throw std::logic_error("the NPC icon's set-up list outgrows its room");
  writer.put_section_data(kSection, data::kNpcIconList, list);
  writer.put_section_data(kSection, data::kNpcIconImage,
                          Bytes(size_t{game::kNpcIconSize} * game::kNpcIconSize / 2, 0x11));
  Bytes palette;
  for (uint32_t c = 0; c < 16; ++c) {
    const uint16_t colour = c == 0 ? 0 : kNpcIconColour;
    palette.push_back(static_cast<uint8_t>(colour >> 8));
    palette.push_back(static_cast<uint8_t>(colour));
  }
  writer.put_section_data(kSection, data::kNpcIconPalette, palette);
}

}  // namespace

std::vector<ScriptCommand> speech_script() {
  constexpr int32_t kSelf = -1;         // the speaker argument that names the script's own NPC
  constexpr int32_t kNoAnimation = -1;  // the talk animation that leaves the speaker's alone
  return {{game::op::CALL_NATIVE,
           {static_cast<int32_t>(call::OpenSpeech.address), kSelf, kNoAnimation, kNoAnimation, 0, kNpcSpeech}},
          {game::op::FINISH, {}},
          {game::op::CODE_END_MARK, {}}};
}

ScriptCommand room_npc_setup() {
  return {
      game::op::CALL_NATIVE,
      {static_cast<int32_t>(call::SetUpRoomEncounters.address), 0, static_cast<int32_t>(at(Region::kEncounterGroups))}};
}

void put_room_npcs(CartridgeWriter& writer, const CodeSegment& overlay) {
  const Bytes speech = script_bytecode(speech_script());
  const std::vector<ScriptCommand> ai = {
      {game::op::CALL_NATIVE,
       {static_cast<int32_t>(call::BasicAI_Main.address), static_cast<int32_t>(at(Region::kEnemyAiSettings))}},
      {game::op::FINISH, {}},
      {game::op::CODE_END_MARK, {}}};
  const struct {
    Region region;
    Bytes bytes;
  } parts[] = {
      {Region::kSpeechScript, speech},
      {Region::kEnemyAiScript, script_bytecode(ai)},
      {Region::kEnemyAiSettings, ai_settings().bytes},
      {Region::kTalkerSettings,
       kind_settings(kTalkerSprite, at(Region::kSpeechScript), 0, kPassive | kNeverCulled).bytes},
      {Region::kEnemySettings, kind_settings(kEnemySprite, 0, at(Region::kEnemyAiScript), kNeverCulled).bytes},
      {Region::kEncounterGroups, encounter_groups().bytes},
      // The talker's tattle, which the partner's tattle waits for when it begins beside the
      // talker (the NPC icon shown): without one it would wait for good, the player's input
      // locked. The road's tattle shows no message, so it names the talker's speech.
      {Region::kTalkerBlueprint, blueprint(Region::kTalkerBlueprint, kTalkerId, at(Region::kTalkerSettings), kTalkerPos,
                                           kTalkerSprite, kNpcSpeech)},
      {Region::kEnemyBlueprint,
       blueprint(Region::kEnemyBlueprint, kEnemyId, at(Region::kEnemySettings), kEnemyPos, kEnemySprite)},
  };
  for (const auto& part : parts) {
    check_fits(part.region, part.bytes.size(), "a part of the room's characters' data");
    writer.put_segment_data(overlay, at(part.region), part.bytes);
  }
  put_default_entity_model(writer);
  put_sprite_draw_data(writer);
  put_npc_drawing_data(writer);
  put_render_mode_depth_bases(writer);
  put_npc_icon(writer);
  // A touch reaches the enemy's radius and the margin, unscaled.
  put_section_double(writer, 0, data::touch_distance_factor.address, 1.0);
}

SpriteBank road_sprites() {
  SpriteBank bank;
  bank.player.assign(kPlayerSprite, solid_sprite(kPlayerColour, kPlayerAnimations));
  // The partner's second animation is the one its tattle turns it to.
  bank.npc = {solid_sprite(kTalkerColour, 1), solid_sprite(kEnemyColour, 1), solid_sprite(kPartnerColour, 2)};
  return bank;
}

}  // namespace guest::testing::road
