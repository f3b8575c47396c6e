// The kmr room of section 352 with its section brought in: the object made and followed,
// the spin and the turn that stops it, the timed eases frame by frame (linear ones worked
// out by hand), the banner's ends, the flash's phases and the stage box's growth,
// scissor and frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/room_unique_1.h"
#include "data/room_unique_1.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "room_test.h"
#include "room_unique_1/kmr_s352.h"

namespace game {
namespace kmr_s352_test {
namespace {

using namespace game::testing;

// The fixture brings in the section and replaces allocation, NPC lookup, effect spawning and
// drawing with functions that return these fixed guest addresses or log their arguments. A test
// first runs the object's own script function through make, which stores the object where the
// room's other functions find it. It then calls a timed function once per frame, with true on the
// first call, and compares the returned codes and the object's fields after each one. The stage
// box is driven differently: script functions only ask for it to open or close, and its draw
// routine moves it through its states.
constexpr addr_t kObject = 0x80322000, kNpc = 0x80322400, kEffect = 0x80323000, kBanner = 0x80323400,
                 kStatus = 0x80324000;
// Most replaced calls log here in order. The overlay amounts have a list of their own.
std::vector<std::string> calls;
void note(const std::string& s) { calls.push_back(s); }
// Drops the fraction, so 2.5 is logged as 2. A test that cares about a fraction has to log or read
// it another way.
std::string num(float v) { return std::to_string(static_cast<int>(v)); }

addr_t alloc(guest::Rdram, uint32_t size) {
  // The object is the one thing these tests allocate, so another size would mean an unexpected
  // request.
  EXPECT_EQ(size, 0x30u);
  return kObject;
}
NpcRecord npc0(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 0);
  return NpcRecord(rdram, kNpc);
}
addr_t object_effect(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t word) {
  note("effect " + std::to_string(kind) + " " + num(x) + " " + num(y) + " " + num(z) + " " + num(scale) + " " +
       std::to_string(word));
  // The effect's data is placed 0x40 after the effect. The guest code follows this pointer, so it
  // has to be set before the address is returned.
  EffectObject(rdram, kEffect).data() = kEffect + 0x40;
  // A nonzero value planted in the field, so the first test can tell that the room's code cleared
  // it.
  guest::store<uint32_t>(rdram, kEffect + 0x40 + 0x20, 0xFFFF);
  return kEffect;
}
addr_t banner(guest::Rdram rdram, int32_t variant, float x, float, float, float, int32_t) {
  // Logs the variant and x alone. The banner's end points are read from its data in the test.
  note("banner " + std::to_string(variant) + " " + num(x));
  EffectObject(rdram, kBanner).data() = kBanner + 0x40;
  return kBanner;
}
void routine(guest::Rdram, addr_t r) {
  char t[32];
  std::snprintf(t, sizeof t, "routine %X", r);
  note(t);
}
void target_a(guest::Rdram, float v) { note("target " + num(v)); }
// Kept apart from the other log so the whole rise and fall can be compared as plain numbers,
// without the calls made in between.
std::vector<int32_t> front_amounts;
void front(guest::Rdram, int32_t type, float amount) {
  EXPECT_EQ(type, 1);
  front_amounts.push_back(static_cast<int32_t>(amount));
}
void rgb(guest::Rdram, int32_t which, int32_t r, int32_t g, int32_t b) {
  note("rgb " + std::to_string(which) + " " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b));
}
addr_t shimmer(guest::Rdram, int32_t kind, float x, float y, float z, float size, int32_t word) {
  note("shimmer " + std::to_string(kind) + " " + num(x) + " " + num(y) + " " + num(z) + " " + num(size) + " " +
       std::to_string(word));
  return 0;
}
addr_t burst(guest::Rdram, int32_t kind, float x, float y, float z, float a, float b, float c, int32_t d, int32_t e) {
  // The sixth value is written with its fraction, since 1.5 would otherwise be logged as 1.
  note("burst " + std::to_string(kind) + " " + num(x) + " " + num(y) + " " + num(z) + " " + num(a) + " " + num(b) +
       " " + std::to_string(c) + " " + std::to_string(d) + " " + std::to_string(e));
  return 0;
}
int32_t box(guest::Rdram, int32_t flags, int32_t style, int32_t x, int32_t y, int32_t z, int32_t w, int32_t h,
            int32_t opacity, int32_t darkening, float sx, float sy, float, float, float, addr_t, uint32_t, addr_t,
            int32_t cw, int32_t ch, addr_t) {
  char t[128];
  // The unnamed parameters are not logged, so a change in them would pass these tests unnoticed.
  // %g writes a scale of 1 without decimals.
  std::snprintf(t, sizeof t, "box %d %X %d %d %d %d %d %d %d %g %g %d %d", flags, style, x, y, z, w, h, opacity,
                darkening, sx, sy, cw, ch);
  note(t);
  return 0;
}

class KmrS352 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    bring_in_field_room(kKmrS352Section.value);
    calls.clear();
    front_amounts.clear();
    // The game status is reached through this pointer, so it must be set before a test writes the
    // entry or the buttons.
    game_status.pointer(rdram) = kStatus;
    using recomp::overlays::replace_function;
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&npc0>);
    replace_function(effects::spawn_effect_7b.address, &guest::entry<&object_effect>);
    replace_function(effects::spawn_chapter_change.address, &guest::entry<&banner>);
    replace_function(effects::spawn_radial_shimmer.address, &guest::entry<&shimmer>);
    replace_function(effects::spawn_effect_72.address, &guest::entry<&burst>);
    replace_function(call::stage_fx_set_draw_routine.address, &guest::entry<&routine>);
    replace_function(call::stage_fx_set_target_a.address, &guest::entry<&target_a>);
    replace_function(call::screen_overlay_set_front.address, &guest::entry<&front>);
    replace_function(call::screen_overlay_set_rgb.address, &guest::entry<&rgb>);
    replace_function(call::ui_box_render.address, &guest::entry<&box>);
  }
  // Creates the object at 10, 20, -30 and then clears the log, so that a test sees its own calls
  // and not those of the creation.
  void make(int32_t kind) {
    words({kind, ScriptArgWord::encode(10.0f), ScriptArgWord::encode(20.0f), ScriptArgWord::encode(-30.0f)});
    ASSERT_EQ(run_native(call::kmr_s352_RunObject.address, true), 0);
    calls.clear();
  }
  // A timed function run to its end: the returns, call by call.
  std::vector<int32_t> run(addr_t function, std::initializer_list<int32_t> args, int32_t calls_made) {
    std::vector<int32_t> out;
    words(args);
    // The arguments are set once, before the loop. Only the first call is marked as the start; the
    // later ones continue from the state it left.
    for (int32_t i = 0; i < calls_made; ++i)
      out.push_back(run_native(function, i == 0));
    return out;
  }
  // Views over guest memory: they show what the last call wrote without being fetched again.
  const CutsceneObject object{rdram, kObject};
  const NpcRecord npc{rdram, kNpc};
};

TEST_F(KmrS352, TheObjectIsMadeOnceAndCarriesTheNpcAndItsEffect) {
  // Numbered from 0x100 so that an animation tells its table entry. The object made here has kind
  // 2, and the cases below expect entries 4 and 5.
  for (uint32_t k = 0; k < 6; ++k)
    guest::store<uint32_t>(rdram, data::kmr_s352_follower_animations + 4 * k, 0x100 + k);
  // Starts visible, so the 0 checked after creation shows that the NPC was hidden.
  npc.base_alpha() = 200;
  words({2, ScriptArgWord::encode(10.0f), ScriptArgWord::encode(20.0f), ScriptArgWord::encode(-30.0f)});
  EXPECT_EQ(run_native(call::kmr_s352_RunObject.address, true), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"effect 1 10 20 -30 1 0", "routine 80240DA4"}));
  calls.clear();
  // The address goes into the room variable, where other functions can look it up, and into the
  // script's owned block.
  EXPECT_EQ(resolve(room_var(0)), static_cast<int32_t>(kObject));
  EXPECT_EQ(script.ownedBlock(), kObject);
  EXPECT_EQ(object.kind(), 2);
  EXPECT_EQ(object.effect(), kEffect);
  EXPECT_EQ(npc.base_alpha(), 0);
  EXPECT_EQ(npc.render_mode(), 22);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kEffect + 0x40 + 0x34), 2);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kEffect + 0x40 + 0x20), 0u);
  // NPC 0 sits 10 in front, the effect 2 left and 15 up, both turned with the object;
  // the animation by the side the angle faces.
  struct Case {
    float angle;
    bool keep;
    uint32_t animation;
  };
  // The limits are exclusive: 90 and 270 still give entry 4, and the angles between them give
  // entry 5. The last case depends on the one before it. 180 would select entry 5, but the flag
  // keeps the 0x104 left by 270.
  for (const Case& c : {Case{90.0f, false, 0x104}, Case{90.5f, false, 0x105}, Case{269.5f, false, 0x105},
                        Case{270.0f, false, 0x104}, Case{180.0f, true, 0x104}}) {
    SCOPED_TRACE(c.angle);
    object.angle() = c.angle;
    set_var(ScriptArgWord::variable(VarSpace::ContextFlags, 11).word, c.keep ? 1 : 0);
    EXPECT_EQ(run_native(call::kmr_s352_RunObject.address, false), 0);
    EXPECT_EQ(npc.pos().x(), 10.0f);
    EXPECT_EQ(npc.pos().y(), 20.0f);
    // -30 + 10. The offset is the same for all five angles: the angle turns the NPC itself and
    // does not swing it around the object.
    EXPECT_EQ(npc.pos().z(), -20.0f);
    EXPECT_EQ(npc.rotation().y(), c.angle);
    EXPECT_EQ(npc.animation(), c.animation);
    EXPECT_EQ(guest::load<float>(rdram, kEffect + 0x40 + 0x24), c.angle);
    // 10 - 2 = 8 across and, on the next line, 20 + 15 = 35 up. The depth stays at the object's
    // -30.
    EXPECT_EQ(guest::load<float>(rdram, kEffect + 0x44), 8.0f);
    EXPECT_EQ(guest::load<float>(rdram, kEffect + 0x48), 35.0f);
    EXPECT_EQ(guest::load<float>(rdram, kEffect + 0x4C), -30.0f);
  }
  EXPECT_EQ(calls.size(), 0u);  // made once
}

TEST_F(KmrS352, TheSpinTurnsUntilATurnStopsIt) {
  make(0);
  object.angle() = 350.0f;
  words({ScriptArgWord::encode(15.0f)});
  EXPECT_EQ(run_native(call::kmr_s352_Spin.address, true), 0);
  // 350 + 15 = 365 wraps to 5. The first call already turns the object, so no frame is lost at the
  // start.
  EXPECT_EQ(object.angle(), 5.0f);
  EXPECT_EQ(run_native(call::kmr_s352_Spin.address, false), 0);
  EXPECT_EQ(object.angle(), 20.0f);
  // A speed change of 2 over 4 frames: half a degree more each.
  EXPECT_EQ(run(call::kmr_s352_ChangeSpinSpeed.address, {ScriptArgWord::encode(2.0f), 4}, 4),
            (std::vector<int32_t>{0, 0, 0, 1}));
  EXPECT_EQ(object.spin_speed(), 17.0f);
  // The turn stops the spin and starts from the angle it had.
  words({100, 3});
  EXPECT_EQ(run_native(call::kmr_s352_TurnTo.address, true), 0);
  // The turn does not end the spin itself. It sets this mark, and the spin ends when it next runs
  // and sees it.
  EXPECT_EQ(object.spin_stopped(), 1);
  EXPECT_EQ(object.turn_start(), 20.0f);
  // The argument words were overwritten for the turn, so the spin's own argument has to be put
  // back.
  words({ScriptArgWord::encode(15.0f)});
  EXPECT_EQ(run_native(call::kmr_s352_Spin.address, false), 2);
  // Starting a spin clears the mark. Otherwise a spin begun after a turn would end at once.
  EXPECT_EQ(run_native(call::kmr_s352_Spin.address, true), 0);  // a new spin starts again
  EXPECT_EQ(object.spin_stopped(), 0);
}

TEST_F(KmrS352, TimedEasesNeverWriteTheValueOfTheLastFrame) {
  make(0);
  // Linear from 10 to 50 over 4 frames: 10, 20, 30, 40.
  std::vector<float> heights;
  // The value at call i is 10 + 40 * i / 4. The fourth call uses i = 3, writes 40 and returns 1,
  // so a script that needs exactly 50 must set it afterwards.
  words({0, 10, 50, 4});
  std::vector<int32_t> returns;
  for (int i = 0; i < 4; ++i) {
    returns.push_back(run_native(call::kmr_s352_EaseHeight.address, i == 0));
    heights.push_back(object.y());
  }
  EXPECT_EQ(returns, (std::vector<int32_t>{0, 0, 0, 1}));
  EXPECT_EQ(heights, (std::vector<float>{10.0f, 20.0f, 30.0f, 40.0f}));
  // The NPC fades in: 0, 51, 102, 153, 204.
  std::vector<int32_t> alphas;
  // 255 / 5 = 51 for each call, counted from 0. The fifth call writes 204 and ends, which leaves
  // the NPC short of fully opaque.
  words({5});
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(run_native(call::kmr_s352_FadeInNpc.address, i == 0), i == 4 ? 1 : 0);
    alphas.push_back(npc.base_alpha());
  }
  EXPECT_EQ(alphas, (std::vector<int32_t>{0, 51, 102, 153, 204}));
  // The value eases and opens the box.
  EXPECT_EQ(run(call::kmr_s352_EaseValue.address, {-8, 8, 2}, 2), (std::vector<int32_t>{0, 1}));
  // Two calls from -8 to 8 write -8 and then 0, the halfway value, and the function ends there.
  EXPECT_EQ(object.value(), 0.0f);
  EXPECT_EQ(object.box_open(), 1);
}

TEST_F(KmrS352, TheBannerRisesAsOnePointAndWidensUnevenly) {
  make(0);
  // The banner depends on the entry the room was reached by. Entry 3 is expected to give variant
  // 13 at x 40.
  game_status(rdram).entry() = 3;
  words({100, 0, 90, 5});
  EXPECT_EQ(run_native(call::kmr_s352_RaiseBanner.address, true), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"banner 13 40"}));
  EXPECT_EQ(object.banner(), kBanner);
  const addr_t ends = kBanner + 0x40;
  EXPECT_EQ(guest::load<float>(rdram, ends + 0x04), 100.0f);
  // Both ends have the same x and, by the next check, the same height. The banner has no width
  // until it is widened.
  EXPECT_EQ(guest::load<float>(rdram, ends + 0x10), 100.0f);
  EXPECT_EQ(guest::load<float>(rdram, ends + 0x08), guest::load<float>(rdram, ends + 0x14));
  // Width 100 over 2 frames, centred at 160: the second frame opens 29 and 25.
  EXPECT_EQ(run(call::kmr_s352_WidenBanner.address, {160, 50, 100, 2}, 2), (std::vector<int32_t>{0, 1}));
  // The ends do not open by equal amounts: 160 - 29 = 131 on this side and 160 + 25 = 185 on the
  // other, 54 in all. Both stand at height 50, so the banner stays level.
  EXPECT_EQ(guest::load<float>(rdram, ends + 0x04), 131.0f);
  EXPECT_EQ(guest::load<float>(rdram, ends + 0x08), 50.0f);
  EXPECT_EQ(guest::load<float>(rdram, ends + 0x10), 185.0f);
  EXPECT_EQ(guest::load<float>(rdram, ends + 0x14), 50.0f);
}

TEST_F(KmrS352, TheFlashRisesHoldsSixteenFramesAndFadesReleasingTheEffect) {
  make(0);
  std::vector<int32_t> returns;
  // Stops at the first nonzero return. The limit of 40 lies above the 37 calls expected, so a
  // flash that runs too long fails on the count instead of looping on.
  for (int i = 0; i < 40 && (returns.empty() || returns.back() == 0); ++i)
    returns.push_back(run_native(call::kmr_s352_Flash.address, i == 0));
  // Up by 50 to 255 (7 calls, the last at the peak), 16 held, down by 20 to 0 and one
  // more at 0 (14 calls).
  ASSERT_EQ(returns.size(), 7u + 16 + 14);
  EXPECT_EQ(returns.back(), 1);
  // The rise adds 50 until 250 and is then capped at 255. The held frames add nothing to this
  // list: 37 calls are made, but only 7 + 14 = 21 amounts are set.
  std::vector<int32_t> amounts = {0, 50, 100, 150, 200, 250, 255};
  // The fall starts again from 255 and gives thirteen values down to 15. The next step would be
  // -5, so the 0 is appended by hand to match the capped last amount.
  for (int32_t v = 255; v > 0; v -= 20)
    amounts.push_back(v);
  amounts.push_back(0);
  EXPECT_EQ(front_amounts, amounts);
  // The object drops its reference and the effect is asked to end by its flag, so later calls have
  // no pointer left to an effect that is going away.
  EXPECT_EQ(object.effect(), 0u);
  EXPECT_EQ(EffectObject(rdram, kEffect).flags() & kEffectEndRequest, kEffectEndRequest);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(cameras(rdram, 0).background_color(k), 208);
  EXPECT_EQ(calls.back(), "target 1");
  EXPECT_EQ(calls.front(), "rgb 0 208 208 208");
}

TEST_F(KmrS352, TheStageBoxGrowsHoldsAndShrinksOnce) {
  make(0);
  // Resets the list head and the log, then runs the draw routine once, so the checks after it see
  // one frame alone.
  const auto frame = [&] {
    data::display_list_head(rdram) = kTestList;
    calls.clear();
    guest::call_pointer<void()>(rdram, call::func_80240DA4_9087D4.address);
  };
  frame();
  // Without a request the routine stays in state 0.
  EXPECT_EQ(data::kmr_s352_box_state(rdram), 0);
  // Opening raises a request and the message flag and returns. The state changes when the draw
  // routine next runs.
  EXPECT_EQ(run_native(call::kmr_s352_OpenBox.address, true), 2);
  EXPECT_EQ(data::game_flags(rdram) & kFlagMessagesLast, kFlagMessagesLast);
  frame();
  EXPECT_EQ(data::kmr_s352_box_state(rdram), 1);
  // The first frame after the request only changes the state; the box has no size yet and is not
  // drawn.
  EXPECT_TRUE(calls.empty());
  int growing = 0;
  // The bound of 50 ends the loop if the state never changes, and the count check then fails.
  while (data::kmr_s352_box_state(rdram) == 1 && growing < 50) {
    frame();
    ++growing;
  }
  EXPECT_EQ(growing, 14);
  EXPECT_EQ(data::kmr_s352_box_width(rdram), 226);
  EXPECT_EQ(data::kmr_s352_box_height(rdram), 70);
  // The whole box: (47, 100) to (273, 170) in quarter pixels.
  frame();
  // 47 * 4 = 188 and 100 * 4 = 400 for the near corner, 273 * 4 = 1092 and 170 * 4 = 680 for the
  // far one. With 47 + 226 / 2 = 160, the box is centred across the 320 wide screen.
  EXPECT_EQ(commands(), (std::vector<gbi::Command>{{0xED000000 | (188 << 12) | 400, (1092 << 12) | 680}}));
  EXPECT_EQ(calls, (std::vector<std::string>{"box 4 802417D8 47 100 0 226 70 180 0 1 1 320 240"}));
  EXPECT_EQ(run_native(call::kmr_s352_CloseBox.address, true), 2);
  // The flag is dropped as soon as closing is requested, while the box itself still has its
  // shrinking frames to go.
  EXPECT_EQ(data::game_flags(rdram) & kFlagMessagesLast, 0u);
  frame();
  EXPECT_EQ(data::kmr_s352_box_state(rdram), 3);
  int shrinking = 0;
  // Shrinking takes as many frames as growing did, and ends in a state from which the box does not
  // open again.
  while (data::kmr_s352_box_state(rdram) == 3 && shrinking < 50) {
    frame();
    ++shrinking;
  }
  EXPECT_EQ(shrinking, 14);
  EXPECT_TRUE(calls.empty());  // nothing drawn at size 0
  run_native(call::kmr_s352_OpenBox.address, true);
  frame();
  EXPECT_EQ(data::kmr_s352_box_state(rdram), 4);  // once only
}

TEST_F(KmrS352, TheSmallFunctionsSpawnAtTheObjectAndSetTheStage) {
  make(0);
  EXPECT_EQ(guest::call_pointer<int32_t()>(rdram, call::kmr_s352_init.address), 1);
  words({ScriptArgWord::encode(2.5f), 7});
  EXPECT_EQ(run_native(call::kmr_s352_SpawnShimmer.address, true), 2);
  // The burst runs with the shimmer's argument words still in place, and its logged values do not
  // reflect them.
  EXPECT_EQ(run_native(call::kmr_s352_SpawnBurst.address, true), 2);
  EXPECT_EQ(run_native(call::kmr_s352_ResetStageFx.address, true), 2);
  // The shimmer appears 16 above the object, 20 + 16 = 36, and the burst at the object's own
  // height. The shimmer's size of 2.5 is logged as 2. The reset passes 0 as the draw routine, so
  // the stage box is no longer drawn through it.
  EXPECT_EQ(calls, (std::vector<std::string>{"shimmer 14 10 36 -30 2 7", "burst 2 10 20 -30 70 20 1.500000 20 15",
                                             "target 2", "routine 0"}));
  // 0x4000 does not end the wait and 0x8000 does. The field read is the newly pressed buttons, not
  // the held ones.
  game_status(rdram).buttons_pressed(0) = 0x4000;
  EXPECT_EQ(run_native(call::kmr_s352_WaitButton.address, true), 0);
  game_status(rdram).buttons_pressed(0) = 0x8000;
  EXPECT_EQ(run_native(call::kmr_s352_WaitButton.address, false), 1);
}

}  // namespace
}  // namespace kmr_s352_test
}  // namespace game
