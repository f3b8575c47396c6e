// Room dro_02 with its section brought in: the paid card effect, the world's fades and
// sounds, and the card ritual, stepped frame by frame through its states with the real
// matrices and the script's own array words, and drawn card by card.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/room_unique_1.h"
#include "calls/system_library.h"
#include "data/game_data.h"
#include "data/room_unique_1.h"
#include "effect_overlays/energy_in_out.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "hud_sprites/imgfx.h"
#include "hud_sprites/sprites.h"
#include "room_test.h"
#include "room_unique_1/dro_02.h"

namespace game {
namespace dro_02_test {
namespace {

using namespace game::testing;

// Guest memory laid out by hand so that nothing overlaps: five NPC records of 0x400 bytes end at
// 0x80324400, below the effects, and four effects of 0x200 bytes end at 0x80325800, below the
// blend byte.
constexpr addr_t kArray = 0x80322000, kNpcs = 0x80323000, kBlendByte = 0x80327000, kEffects = 0x80325000;

// What the replacement functions log and the answers they give. It is a global because the
// replacements are plain functions named as template arguments, so they cannot capture a fixture.
struct World {
  std::vector<std::string> calls;
  std::vector<int32_t> levels;
  std::vector<std::array<float, 4>> sparkles;
  // One counter serves both imgfx_alloc and energy. The ritual test finds its effects at kEffects
  // + 0x200 * k only because no animation is allocated before them in that test.
  int32_t next_effect = 0;
  int32_t render_result = 0;
  std::vector<uint32_t> renders;  // the instance of each image render, then its flags
};
World world;

// Writes four numbers whatever the caller passes, with 0 for those left out, so a tint of mode 1
// reads "tint 1 0 0 0" in the expectations.
void record(const char* what, int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
  world.calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                        std::to_string(c) + " " + std::to_string(d));
}
// Indexes from 5 up give a record at address 0, so room code that walks the NPC list finds five
// slots and then nulls.
NpcRecord npc_slot(guest::Rdram rdram, int32_t i) { return NpcRecord(rdram, i < 5 ? kNpcs + 0x400 * i : 0); }
void blend(guest::Rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t amount) {
  // The channels are unsigned bytes, so a sum of 0 proves each one is 0: the fade goes to black,
  // and the amount alone needs logging.
  EXPECT_EQ(r + g + b, 0);
  world.levels.push_back(amount);
}
void tint(guest::Rdram, int32_t mode) { record("tint", mode); }
void sound_ex(guest::Rdram, int32_t id, int32_t volume, int32_t pan, int32_t pitch) {
  record("sound", id, volume, pan, pitch);
}
void sound(guest::Rdram, int32_t id) { record("sound", id); }
int32_t imgfx_alloc(guest::Rdram, int32_t count) {
  EXPECT_EQ(count, 1);
  // Handles run from 20, so the four allocated by the ritual are 20 to 23 and cannot be mistaken
  // for array indexes or states.
  return 20 + world.next_effect++;
}
void imgfx_update(guest::Rdram, uint32_t index, int32_t kind, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                  uint32_t flags) {
  // Packs the last three parameters and the flags into one number. With one-digit parameters 1, 1,
  // 0 and flags 2048 it gives 100 + 10 + 0 + 2048000 = 2048110, the value the start test expects.
  record("imgfx", static_cast<int32_t>(index), kind, p1, p2 * 100 + p3 * 10 + p4 + static_cast<int32_t>(flags) * 1000);
}
void imgfx_free(guest::Rdram, uint32_t index) { record("free", static_cast<int32_t>(index)); }
int32_t add_hook(guest::Rdram, addr_t update, addr_t draw) {
  EXPECT_EQ(update, call::dro_02_card_worker_update.address);
  EXPECT_EQ(draw, call::dro_02_card_worker_draw.address);
  return 6;
}
void remove_hook(guest::Rdram, int32_t id) { record("unhook", id); }
void sparkles(guest::Rdram, int32_t kind, float x, float y, float z, float spread) {
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(spread, 30.0f);
  world.sparkles.push_back({x, y, z, 0.0f});
}
// Four parts an instance: the first record and three more.
addr_t energy(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life) {
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(scale, 8.0f);
  EXPECT_EQ(life, -1);
  // Effects lie 0x200 apart. The object takes the first 0x20 bytes and the four parts 4 * 72 = 288
  // more, 320 in all, so one effect does not run into the next.
  const EffectObject e(rdram, kEffects + 0x200 * static_cast<uint32_t>(world.next_effect++));
  e.part_count() = 4;
  e.data() = e.address() + 0x20;
  const EnergyInOutPart first(rdram, e.data());
  // The first part carries the place and size of the whole effect. The other three, 72 bytes
  // apart, start with speed 2, which the ritual test later traces through its scaling.
  first.x() = x, first.y() = y, first.z() = z, first.scale() = scale;
  for (uint32_t j = 1; j < 4; ++j)
    EnergyInOutSprite(rdram, e.data() + 72 * j).speed() = 2.0f;
  return e.address();
}
void raster_info(guest::Rdram, SpriteRasterInfo info, int32_t sprite, int32_t raster) {
  // The sprite and raster are folded into the image address, so a drawn picture can be recognised
  // by it: sprite 8, raster 17 gives 0x80330000 + 0x800 + 0x11 = 0x80330811.
  info.image() = 0x80330000 + static_cast<uint32_t>(sprite * 0x100 + raster);
  info.palette() = 0x80338000;
  info.width() = 20;
  info.height() = 24;
}
int32_t render(guest::Rdram, uint32_t index, ImgFxImage image, uint32_t flags, addr_t) {
  world.renders.push_back(index);
  world.renders.push_back(flags);
  // Handle 23 is the fourth animation, the one given the card's picture. Its image is centred on
  // the origin: x is -20 / 2 and y is 24 / 2, from the size that raster_info reports.
  if (index == 23) {
    // The picture's own render is told its raster.
    EXPECT_EQ(image.raster(), 0x80330000u + 8 * 0x100 + 17);
    EXPECT_EQ(image.width(), 20);
    EXPECT_EQ(image.height(), 24);
    EXPECT_EQ(image.x(), -10);
    EXPECT_EQ(image.y(), 12);
    EXPECT_EQ(image.alpha(), 255);
  }
  return world.render_result;
}

// Brings the room's section in, then swaps the engine calls around it for the loggers above. The
// room's own functions and the matrix routines still run, so array words, card slots and display
// lists hold real results.
class Dro02 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    bring_in_field_room(kDro02Section.value);
    test_data::install_trigonometry_tables(rdram);
    // The log outlives a test because it is global, so it must be cleared here or calls and handle
    // numbers would carry over.
    world = World{};
    script.arrayAddress() = kArray;
    // The game holds a pointer here, not the byte itself. Aiming it at kBlendByte lets the fade
    // test read what is written through it.
    data::current_model_byte(rdram) = kBlendByte;
    using recomp::overlays::replace_function;
    replace_function(call::npc_by_list_index.address, &guest::entry<&npc_slot>);
    replace_function(call::set_model_blend_color.address, &guest::entry<&blend>);
    replace_function(call::all_models_set_tint_mode.address, &guest::entry<&tint>);
    replace_function(call::sound_start_ex.address, &guest::entry<&sound_ex>);
    replace_function(call::sound_start.address, &guest::entry<&sound>);
    replace_function(call::imgfx_alloc.address, &guest::entry<&imgfx_alloc>);
    replace_function(call::imgfx_update.address, &guest::entry<&imgfx_update>);
    replace_function(call::imgfx_free.address, &guest::entry<&imgfx_free>);
    replace_function(call::render_hook_add_world.address, &guest::entry<&add_hook>);
    replace_function(call::render_hook_remove.address, &guest::entry<&remove_hook>);
    replace_function(effects::spawn_sparkles.address, &guest::entry<&sparkles>);
    replace_function(effects::spawn_energy_in_out.address, &guest::entry<&energy>);
    replace_function(call::player_sprite_get_raster_info.address, &guest::entry<&raster_info>);
    replace_function(call::imgfx_render_image.address, &guest::entry<&render>);
  }
  // Reads one word of the script's array, through which the script and the hooks share the ritual:
  // words 0 to 3 hold the animation handles, word 7 the hook's id and word 9 the current state.
  int32_t array(int32_t k) const { return guest::load<int32_t>(rdram, kArray + 4 * k); }
  void set_array(int32_t k, int32_t v) { guest::store<int32_t>(rdram, kArray + 4 * k, v); }
  CardSlot card(int32_t i) const { return dro_02_card(rdram, i); }
  // Calls the hook by its guest address with a bare number, as the engine would. The script is not
  // passed, so card_ritual_script must be set before this or draw() is used.
  void update() { guest::call_pointer<void(uint32_t)>(rdram, call::dro_02_card_worker_update.address, 0); }
  void draw() { guest::call_pointer<void(uint32_t)>(rdram, call::dro_02_card_worker_draw.address, 0); }
};

TEST_F(Dro02, ACardEffectIsPaidForWithCoinsAndKeepsTheLargerCount) {
  struct Case {
    std::string name;
    int16_t coins;
    uint8_t price, count;
    int8_t held;
    int32_t result;
    int16_t coins_after;
    int8_t held_after;
  };
  const std::vector<Case> cases = {
      {"the price held exactly", 30, 30, 5, 0, 0, 0, 5},
      {"too few coins", 29, 30, 5, 2, 1, 29, 2},
      {"a lower count keeps the held one", 50, 10, 3, 7, 0, 40, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayerStatsRecord stats = player_stats(rdram);
    stats.coins() = c.coins;
    stats.coinless_victories() = c.held;
    // 9 lies outside the ranges drawn for a paid offer, so finding it afterwards proves that a
    // refused offer left both fields alone.
    stats.coinless_victory_word() = 9;
    stats.battle_bytes(1) = 9;
    data::dro_02_offer_prices(rdram, 2) = c.price;
    data::dro_02_offer_counts(rdram, 2) = c.count;
    // The first draw, 2 from 0 to 2, becomes a countdown of 3, and the second, 0 from 0 to 3, a
    // kind of 1: each is the draw plus one.
    randoms = RandomScript{{2, 0}, {}};
    // The first argument is the offer, which indexes both price and count. The second names the
    // local that receives the result, 0 when paid and 1 when there are too few coins.
    words({2, local_word(1)});
    EXPECT_EQ(run_native(call::dro_02_BuyCardEffect.address, true), 2);
    EXPECT_EQ(script.localWords(1), c.result);
    EXPECT_EQ(stats.coins(), c.coins_after);
    EXPECT_EQ(stats.coinless_victories(), c.held_after);
    // Paid: a countdown of 1 to 3 and a kind of 1 to 4, drawn anew.
    EXPECT_EQ(stats.coinless_victory_word(), c.result == 0 ? 3 : 9);
    EXPECT_EQ(stats.battle_bytes(1), c.result == 0 ? 1 : 9);
    EXPECT_EQ(randoms.asked, (c.result == 0 ? std::vector<int32_t>{2, 3} : std::vector<int32_t>{}));
  }
}

TEST_F(Dro02, TheWorldFadesToBlackIn32FramesAndBackWithOneFrameAtZero) {
  // Five NPCs: ids 1, 4, -4, 2 (absent: no flags) and 3.
  const int8_t ids[] = {1, 4, -4, 2, 3};
  for (int32_t i = 0; i < 5; ++i) {
    const NpcRecord npc = npc_slot(rdram, i);
    npc.flags() = i == 3 ? 0 : 0x1;
    npc.npc_id() = ids[i];
  }
  // 7 is neither of the values the fades leave, so the 1 checked after the first fade and the 0
  // after the second must have been written by them.
  guest::store<uint8_t>(rdram, kBlendByte, 7);
  // The first call sets level 0 and then steps to 8, so 32 calls log 33 levels.
  std::vector<int32_t> levels = {0};
  for (int32_t frame = 1; frame <= 32; ++frame) {
    EXPECT_EQ(run_native(call::dro_02_FadeWorldToBlack.address, frame == 1), frame == 32 ? 2 : 0);
    // The last step would be 8 * 32 = 256, which does not fit the byte, so the fade ends on 255.
    levels.push_back(frame == 32 ? 255 : 8 * frame);
  }
  EXPECT_EQ(world.levels, levels);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"tint 1 0 0 0"}));
  EXPECT_EQ(guest::load<uint8_t>(rdram, kBlendByte), 1);
  // Bit 0x800000 is added for ids 1 and 3 alone. Ids 4 and -4 keep their flags, and the slot with
  // no flags stays at 0.
  const uint32_t faded[] = {0x800001, 0x1, 0x1, 0, 0x800001};
  for (int32_t i = 0; i < 5; ++i)
    EXPECT_EQ(npc_slot(rdram, i).flags(), faded[i]) << i;

  // Clears the log but not guest memory: the flags and blend byte left by the first fade are the
  // starting point of the second.
  world = World{};
  levels = {255};
  for (int32_t frame = 1; frame <= 33; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(run_native(call::dro_02_FadeWorldFromBlack.address, frame == 1), frame == 33 ? 2 : 0);
    // Frame 31 gives 255 - 248 = 7. Frame 32 would go to -1 and is held at 0, and frame 33 sets 0
    // once more before the tint and the NPC flags are undone.
    levels.push_back(frame >= 32 ? 0 : 255 - 8 * frame);
    if (frame == 32) {
      EXPECT_TRUE(world.calls.empty());  // one frame shown at 0 first
      EXPECT_EQ(npc_slot(rdram, 0).flags(), 0x800001u);
    }
  }
  EXPECT_EQ(world.levels, levels);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"tint 0 0 0 0"}));
  EXPECT_EQ(guest::load<uint8_t>(rdram, kBlendByte), 0);
  for (int32_t i = 0; i < 5; ++i)
    EXPECT_EQ(npc_slot(rdram, i).flags(), i == 3 ? 0u : 0x1u) << i;
}

TEST_F(Dro02, TheSoundsArePannedLeftAndRight) {
  EXPECT_EQ(run_native(call::dro_02_PlayLeftSound.address, true), 2);
  EXPECT_EQ(run_native(call::dro_02_PlayRightSound.address, true), 2);
  EXPECT_EQ(run_native(call::dro_02_DoNothing.address, true), 2);
  // Pans 24 and 104 lie 40 to either side of 64, the pan of the ritual's middle sound. Two entries
  // for three calls show that the last one plays nothing.
  EXPECT_EQ(world.calls, (std::vector<std::string>{"sound 8234 0 24 0", "sound 8235 0 104 0"}));
}

TEST_F(Dro02, TheRitualStartsFourHeldAnimationsAndItsHookAndEndsThem) {
  EXPECT_EQ(run_native(call::dro_02_StartCardRitual.address, true), 2);
  // The hooks receive no script, so the start must leave its address where they can find it.
  EXPECT_EQ(data::card_ritual_script(rdram), kTestScript);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"imgfx 20 5 15 2048110", "imgfx 21 5 16 2048110",
                                                   "imgfx 22 5 17 2048110", "imgfx 23 5 18 2048110"}));
  for (int32_t k = 0; k < 4; ++k)
    EXPECT_EQ(array(k), 20 + k);
  EXPECT_EQ(array(7), 6);
  world.calls.clear();
  // A state other than 0, so that the check at the end can tell whether ending the ritual touches
  // the word.
  set_array(9, 5);
  EXPECT_EQ(run_native(call::dro_02_EndCardRitual.address, true), 2);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"free 20 0 0 0", "free 21 0 0 0", "free 22 0 0 0", "free 23 0 0 0",
                                                   "unhook 6 0 0 0"}));
  EXPECT_EQ(array(9), 5);
}

// The whole ritual, frame by frame: the frames each state lasts, the player hidden, the
// turns' sounds and sparkles, and the rise to its end at y -5.
TEST_F(Dro02, TheRitualRunsItsStatesToTheRisingCard) {
  // The ritual is entered without its start function, so the script address is set by hand. Word 9
  // is left as the fixture provides it and must be 0, as the first expected state shows.
  data::card_ritual_script(rdram) = kTestScript;
  set_array(4, 0), set_array(5, 0), set_array(6, 0);
  data::current_camera_id(rdram) = 0;
  cameras(rdram, 0).yaw() = 0.0f;
  // These factors are powers of two apart from the shrink, so the energy speeds and card heights
  // below come out exact and can be compared with EXPECT_EQ.
  data::dro_02_energy_part_factor(rdram) = 0.5;
  data::dro_02_energy_shrink(rdram) = 0.3;
  data::dro_02_energy_part_step(rdram) = 0.125;
  data::dro_02_card0_acceleration(rdram) = 0.5;
  data::dro_02_card1_deceleration(rdram) = 0.25;
  player_record(rdram).pos_y() = 3.0f;
  std::vector<int32_t> states;
  std::vector<std::array<float, 3>> turned;  // the cards' yaws as each turn ends
  int32_t frame = 0;
  // The limit only keeps a stuck state from looping for ever; the assertion after the loop then
  // reports it.
  for (; frame < 400 && array(9) != 13; ++frame) {
    // States 2 and 10 are left by the draw hook, which this loop does not run, so the word is
    // moved on by hand after one update. Testing the last state as well lets that update happen.
    // The vector is never empty here because the first state is 0.
    if (array(9) == 2 && states.back() == 2)
      set_array(9, 3);  // the draw hook's end of the first shuffle
    if (array(9) == 10 && states.back() == 10)
      set_array(9, 11);
    // Taken before the update, so each entry is the state that the frame ran in, not the one it
    // led to.
    states.push_back(array(9));
    update();
    // Catches the frame on which a turning state gives way to the next, before the following state
    // can reset the yaws.
    if (states.back() >= 5 && states.back() <= 8 && array(9) != states.back())
      turned.push_back({card(0).yaw(), card(1).yaw(), card(2).yaw()});
    if (states.size() == 19) {  // state 1's 18th frame
      EXPECT_EQ(player_record(rdram).pos_y(), -1000.0f);
    }
    if (states.size() == 18) {
      EXPECT_EQ(player_record(rdram).pos_y(), 3.0f);
    }
  }
  ASSERT_EQ(array(9), 13);
  // Frames per state: 0 once, 1 twenty, 2 once here, 3 ten, 4 twenty, 5 to 9 ten each,
  // 10 once, 11 once; then 12 until card 1 (speed 1, less 0.25 a frame from y 68)
  // falls below -5: y after k frames is 68 + k - k (k - 1) / 8, below -5 at k = 30 (-10.75).
  std::vector<int32_t> expected = {0};
  const std::pair<int32_t, int32_t> runs[] = {{1, 20}, {2, 1},  {3, 10}, {4, 20}, {5, 10}, {6, 10},
                                              {7, 10}, {8, 10}, {9, 10}, {10, 1}, {11, 1}, {12, 30}};
  // Expands the pairs into one entry a frame, 134 in all with the opening 0, well inside the
  // loop's limit of 400.
  for (const auto& [state, frames] : runs)
    expected.insert(expected.end(), static_cast<size_t>(frames), state);
  EXPECT_EQ(states, expected);
  // The turns: card 0, cards 0 and 2, cards 1 and 2, card 1, 18 degrees a frame, the
  // cards left out held at 0.
  EXPECT_EQ(turned, (std::vector<std::array<float, 3>>{
                        {180.0f, 0.0f, 0.0f}, {360.0f, 0.0f, 180.0f}, {0.0f, 180.0f, 360.0f}, {0.0f, 360.0f, 0.0f}}));
  // The pans of the three turning sounds go left, middle, right, in step with the sparkles' x of
  // about -71, 0 and 71 checked below.
  EXPECT_EQ(world.calls,
            (std::vector<std::string>{"sound 515 0 24 0", "sound 515 0 64 0", "sound 515 0 104 0", "sound 518 0 0 0"}));
  // Sparkles at cards 0, 2 and 1 on the turns, and at card 1 as it lands; each one unit
  // in front of its card, 20 up, in the ritual frame (5/7 of the card's place).
  ASSERT_EQ(world.sparkles.size(), 4u);
  EXPECT_NEAR(world.sparkles[0][0], -100.0f * 5 / 7, 0.5f);
  EXPECT_NEAR(world.sparkles[1][0], 0.0f, 0.5f);
  EXPECT_NEAR(world.sparkles[2][0], 100.0f * 5 / 7, 0.5f);
  EXPECT_NEAR(world.sparkles[3][1], -5.0f * 5 / 7 + 20.0f, 0.01f);
  // After 29 frames the card is at 68 + 29 - 101.5 = -4.5, not yet past the end. The 30th takes it
  // to -10.75, and it is set back to exactly -5.
  EXPECT_EQ(card(1).y(), -5.0f);
  EXPECT_EQ(card(0).state(), 0);
  EXPECT_EQ(card(1).state(), 0);
  EXPECT_EQ(data::card_frame_counter(rdram), 0);
  // The energy: coloured, its parts' speeds halved then stepped 30 times, its size shrunk
  // to the floor, following card 1, and asked to end.
  for (int32_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const EffectObject e(rdram, data::card_energy_effects(rdram, k));
    EXPECT_EQ(e.address(), kEffects + 0x200 * k);
    EXPECT_EQ(e.flags() & kEffectEndRequest, kEffectEndRequest);
    const EnergyInOutPart first(rdram, e.data());
    EXPECT_EQ(first.env_rgb(0), 215);
    EXPECT_EQ(first.env_rgb(1), 55);
    EXPECT_EQ(first.env_rgb(2), 255);
    EXPECT_EQ(first.scale(), 0.1f);
    // Speed 2 is halved to 1, then gains 0.125 on each of the 30 frames of state 12, which makes
    // 4.75.
    EXPECT_EQ(EnergyInOutSprite(rdram, e.data() + 72).speed(), 1.0f + 30 * 0.125f);
  }
  // Final: nothing more happens, nor for a word out of the states.
  for (const int32_t word : {13, 14, -1}) {
    set_array(9, word);
    // A marker: a state that still moved or reset the cards would overwrite the 7.
    card(0).x() = 7.0f;
    update();
    EXPECT_EQ(card(0).x(), 7.0f);
    EXPECT_EQ(array(9), word);
  }
}

TEST_F(Dro02, EachCardStateDrawsItsFramePictureOrAnimation) {
  data::card_ritual_script(rdram) = kTestScript;
  for (int32_t k = 0; k < 4; ++k)
    set_array(k, 20 + k);
  const CardSlot c = card(0);
  c.x() = 0.0f, c.y() = 0.0f, c.z() = 0.0f, c.yaw() = 0.0f, c.pitch() = 0.0f;
  c.sprite() = 8, c.raster() = 17, c.offset() = 3;
  guest::Frame stack(rdram);
  // A translation by nothing gives an identity matrix, so the matrices drawn below depend on the
  // card's own fields alone.
  const auto frame = stack.alloc<FloatMatrix>();
  call::mtx_f_translate(rdram, frame, 0.0f, 0.0f, 0.0f);
  struct Case {
    int32_t state, render;
    size_t commands;
    int32_t result;
  };
  // State 1: set-up, matrix, frame, 14 texture commands, picture matrix, quad, two pops.
  for (const Case& k : {Case{0, 0, 0, 1}, Case{6, 0, 1, 1}, Case{1, 0, 21, 1}, Case{4, 0, 4, 1}, Case{5, 0, 20, 1},
                        Case{2, 2, 4, 2}, Case{3, 1, 6, 1}}) {
    SCOPED_TRACE(k.state);
    // Each case starts a new list and takes matrix slots from 0 again; otherwise the command
    // counts and the slot addresses would depend on the cases before it.
    data::display_list_head(rdram) = kTestList;
    data::matrix_slot_count(rdram) = 0;
    world.renders.clear();
    world.render_result = k.render;
    c.state() = k.state;
    EXPECT_EQ(call::dro_02_draw_card(rdram, c, frame), k.result);
    const std::vector<gbi::Command> list = commands();
    // Must stop the test on a mismatch, since the checks below index the list up to its expected
    // length.
    ASSERT_EQ(list.size(), k.commands);
    if (k.commands > 0) {
      EXPECT_EQ(list[0], (gbi::Command{0xDE000000, data::dro_02_card_setup_list}));
    }
    if (k.state == 1) {
      // The matrix command takes a physical address, hence the 0x80000000 taken off. This one
      // replaces the current matrix, while the picture's is multiplied onto it, so the picture
      // follows the card.
      EXPECT_EQ(list[1], (gbi::Command{0xDA380002, matrix_slot(0) - 0x80000000}));
      EXPECT_EQ(list[2], (gbi::Command{0xDE000000, data::dro_02_card_frame_list}));
      // Width 20, height 24: 10 texel bytes a line, 2 words; tile 38 x 92 and 76 x 92.
      EXPECT_EQ(list[3], (gbi::Command{0xE3001001, 0x00008000}));
      EXPECT_EQ(list[4], (gbi::Command{0xFD100000, 0x80338000}));
      EXPECT_EQ(list[10], (gbi::Command{0xFD480009, 0x80330811}));
      EXPECT_EQ(list[11], (gbi::Command{0xF5480400, 0x070A0280}));
      EXPECT_EQ(list[13], (gbi::Command{0xF4000000, 0x0702605C}));
      EXPECT_EQ(list[15], (gbi::Command{0xF5400400, 0x000A0280}));
      // Tile corners are the last texel in quarters: 19 * 4 = 76 and 23 * 4 = 92. The load counts
      // bytes, each holding two texels, so its width corner is half of that, 38.
      EXPECT_EQ(list[16], (gbi::Command{0xF2000000, 0x0004C05C}));
      EXPECT_EQ(list[17], (gbi::Command{0xDA380000, matrix_slot(1) - 0x80000000}));
      EXPECT_EQ(list[18], (gbi::Command{0xDE000000, data::dro_02_card_picture_list}));
      EXPECT_EQ(list[19], (gbi::Command{0xD8380002, 64}));
      EXPECT_EQ(list[20], (gbi::Command{0xD8380002, 64}));
      // The picture moved by the offset plus 30 less half the width: 23, in 16.16.
      EXPECT_EQ(guest::load<uint32_t>(rdram, matrix_slot(1) + 24) >> 16, 23u);
    }
    // The frame without a picture: set-up, matrix, frame and a single pop.
    if (k.state == 4) {
      EXPECT_EQ(list[2], (gbi::Command{0xDE000000, data::dro_02_card_frame_list}));
    }
    // The picture without the frame: the texture commands follow the matrix directly, which makes
    // the list one shorter than in state 1.
    if (k.state == 5) {
      EXPECT_EQ(list[2], (gbi::Command{0xE3001001, 0x00008000}));
    }
    if (k.state == 2) {
      EXPECT_EQ(list[1], (gbi::Command{0xF2400400, 0x0047C47C}));
      EXPECT_EQ(world.renders, (std::vector<uint32_t>{20, 0x30}));
    }
    // Three animations are rendered in turn, and the last, the picture's, gets different flags.
    // Handle 20 belongs to state 2 alone.
    if (k.state == 3) {
      EXPECT_EQ(world.renders, (std::vector<uint32_t>{21, 0x30, 22, 0x30, 23, 0x10}));
    }
  }
}

// Draws all the cards through the hook and checks the state word. A render result of 0 means the
// animation still runs; 1 and 2 both end it, moving 2 to 3 and 10 to 11.
TEST_F(Dro02, OnlyCard0sEndedAnimationMovesTheRitualOn) {
  data::card_ritual_script(rdram) = kTestScript;
  struct Case {
    int32_t card0, card1, render, word_after;
  };
  for (const Case& c : {Case{2, 0, 0, 2}, Case{2, 0, 2, 3}, Case{2, 0, 1, 3}, Case{3, 0, 2, 11}, Case{3, 0, 0, 10},
                        Case{0, 2, 2, 7}, Case{1, 3, 2, 7}}) {
    SCOPED_TRACE(c.card0 * 10 + c.card1);
    // Pairs card 0's animation with the state that waits for it. The other cases use 7, a turning
    // state, which must survive even when card 1's animation ends.
    set_array(9, c.card0 == 2 ? 2 : c.card0 == 3 ? 10 : 7);
    card(0).state() = c.card0;
    card(1).state() = c.card1;
    card(2).state() = 0;
    world.render_result = c.render;
    draw();
    EXPECT_EQ(array(9), c.word_after);
  }
}

}  // namespace
}  // namespace dro_02_test
}  // namespace game
