// Sprite shading profiles read from a test cartridge's shading tables into the world
// profile, and back-overlay transitions stepped by the built-in script (written here).

#include "script_api/shading_natives.h"

#include <gtest/gtest.h>

#include "calls/messages_items.h"
#include "data/script_api.h"
#include "hud_sprites/sprite_shading.h"
#include "messages_items/screen_overlays.h"
#include "script_api_fixture.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {
namespace shading_natives_test {
namespace {

// Addresses of the natives called from bytecode. kStep is called by the transition script and not
// by the launching one.
constexpr addr_t kLoadProfile = 0x802D9700, kToggle = 0x802D9A3C, kLaunch = 0x802D7CF8, kStep = 0x802D7BA4;
constexpr addr_t kProfileAt = 0x80798000;
// Offsets in the cartridge, not guest addresses: the group table and the area the profile records
// are counted from.
constexpr uint32_t kGroups = 0x315B80, kRecords = 0x315D50;

class ShadingNativesTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    // The test cartridge has to be in place before a test writes its tables with the put_cartridge
    // helpers.
    install_test_cartridge(rdram);
    // The real screen-overlay services (other tests stand in there).
    recomp::overlays::replace_function(call::screen_overlay_set_back.address, &guest::entry<&screen_overlay_set_back>);
    recomp::overlays::replace_function(call::screen_overlay_set_point.address,
                                       &guest::entry<&screen_overlay_set_point>);
    recomp::overlays::replace_function(call::screen_overlay_query.address, &guest::entry<&screen_overlay_query>);
    zero(kProfileAt, ShadingProfile::kSize);
    // The natives find the world profile through this pointer, so it is aimed at the zeroed block
    // whose fields the tests inspect.
    guest::store<uint32_t>(rdram, 0x80151328, kProfileAt);
  }
  // Adds no completion marker and runs the first frame itself, so the natives have already been
  // called when it returns.
  ScriptInstance run(Bytecode& code) {
    code.op(op::PAUSE_FRAMES, 99).end();
    const ScriptInstance script = start(code);
    frames(1);
    return script;
  }
};

TEST_F(ShadingNativesTest, AProfileIsReadThroughItsGroupAndIndexTables) {
  // Group 2: data base 0x100, index table at +0x40; profile 3 of it at offset 0x20.
  put_cartridge_word(kGroups + 16, 0x100);
  // A group entry is 8 bytes, so group 2 starts at +16 with its data base, followed by the offset
  // of its index table. Index entries are words, which puts profile 3 at +12 in that table.
  put_cartridge_word(kGroups + 20, 0x40);
  put_cartridge_word(kGroups + 0x40 + 12, 0x20);
  const uint32_t record = kRecords + 0x100 + 0x20;
  // A record is a 6-byte header followed by 16 bytes per light. The header's first byte is the
  // light count, here 2; the ambient colour and the strength are its last four bytes.
  put_cartridge_bytes(record, {2, 0xEE, 10, 20, 30, 40});
  // Positions are signed big-endian halfwords: 0xFF38 is -200, 0x0064 is 100 and 0x8000 is -32768.
  // The falloff after them is a raw float, 0x3F800000 being 1.0.
  put_cartridge_bytes(record + 6, {1, 2, 3, 4, 0xFF, 0x38, 0x00, 0x64, 0x80, 0x00, 0x3F, 0x80, 0x00, 0x00, 9, 0xAA});
  put_cartridge_bytes(record + 22, {5, 6, 7, 8, 0x00, 0x01, 0x7F, 0xFF, 0xFF, 0xFF, 0x12, 0x34, 0x56, 0x78, 3, 0xBB});
  const ShadingProfile profile(rdram, kProfileAt);
  profile.light(2).position(0) = 77.0f;  // past the record's lights: kept

  Bytecode code = bytecode();
  // The group is in the upper half of the argument and the profile in the lower: 0x20003 is group
  // 2, profile 3.
  code.op(op::CALL_NATIVE, ADDR(kLoadProfile), 0x20003);
  run(code);
  EXPECT_EQ(profile.flags() & 1, 1);
  EXPECT_EQ((std::array<int, 4>{profile.ambient(0), profile.ambient(1), profile.ambient(2), profile.strength()}),
            (std::array<int, 4>{10, 20, 30, 40}));
  const ShadingLight first = profile.light(0), second = profile.light(1);
  EXPECT_EQ(guest::load<uint32_t>(rdram, first.address()), 0x01020304u);
  EXPECT_EQ((std::array<float, 3>{first.position(0), first.position(1), first.position(2)}),
            (std::array<float, 3>{-200.0f, 100.0f, -32768.0f}));
  EXPECT_EQ(first.falloff(), 1.0f);
  EXPECT_EQ(first.extra(), 9);
  EXPECT_EQ((std::array<float, 3>{second.position(0), second.position(1), second.position(2)}),
            (std::array<float, 3>{1.0f, 32767.0f, -1.0f}));
  // Compared as a word, which shows that the falloff is copied bit for bit and not converted as
  // the positions are.
  EXPECT_EQ(guest::load<uint32_t>(rdram, second.falloff().address()), 0x12345678u);
  EXPECT_EQ(second.extra(), 3);
  EXPECT_EQ(profile.light(2).position(0), 77.0f);

  // -1 loads nothing; the toggle clears and sets the enable bit only.
  profile.flags() = 0x8;
  // Each further script gets its own offset, as the earlier ones are still in their pause. The
  // flags start without the enable bit, so a load that went ahead would show as 0x9.
  Bytecode more = bytecode(0x400);
  more.op(op::CALL_NATIVE, ADDR(kLoadProfile), -1);
  run(more);
  EXPECT_EQ(profile.flags(), 0x8);
  Bytecode toggles = bytecode(0x800);
  toggles.op(op::CALL_NATIVE, ADDR(kToggle), 1);
  run(toggles);
  EXPECT_EQ(profile.flags(), 0x9);
  Bytecode off = bytecode(0xC00);
  off.op(op::CALL_NATIVE, ADDR(kToggle), 0);
  run(off);
  EXPECT_EQ(profile.flags(), 0x8);
}

// Launches a transition from one script and follows the overlay amount frame by frame until the
// transition script reports its end.
TEST_F(ShadingNativesTest, ATransitionStepsTheBackOverlayEvenlyToItsTarget) {
  struct Case {
    float start;
    int32_t target, frames;
    std::vector<float> shown;
  };
  // A transition over n frames shows n + 1 values, the start among them: 255 to 0 over 5 goes down
  // by 51. The start is truncated to a whole number, so 10.9 to 40 over 3 begins at 10 and rises
  // by 10.
  const Case cases[] = {
      {255.0f, 0, 5, {255, 204, 153, 102, 51, 0}}, {100.0f, 100, 2, {100, 100, 100}}, {10.9f, 40, 3, {10, 20, 30, 40}}};
  for (const Case& c : cases) {
    reset_game_state();
    // The native launches the script at this fixed address, so it must be written before the
    // launcher runs. kStep holds it there until the target is shown; then CW(9) tells the loop
    // below to stop.
    Bytecode(rdram, data::kBackOverlayTransitionScript)
        .op(op::CALL_NATIVE, ADDR(kStep))
        .op(op::ASSIGN, CW(9), 1)
        .op(op::FINISH)
        .end();
    data::screen_overlay_back_type(rdram) = 12;
    data::screen_overlay_back_amount(rdram) = c.start;
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(kLaunch), 0, 10, 20, 30, 40, c.target, c.frames);
    const addr_t back = 0x8015C790 + 24;
    // Cleared so that a 10 found here after the first frame can only come from the transition's
    // own step. The new script may or may not run in the frame that launches it, and the collected
    // values allow for both.
    guest::store<int32_t>(rdram, back + 4, 0);
    const ScriptInstance launcher = run(code);
    std::vector<float> shown;
    if (guest::load<int32_t>(rdram, back + 4) == 10)  // the transition took its first step in that frame
      shown.push_back(data::screen_overlay_back_amount(rdram));
    // The limit of 20 frames ends the loop if the transition never finishes; the comparison of the
    // values then fails.
    for (int frame = 0; frame < 20 && evt_resolve_int(rdram, launcher, CW(9)) == 0; ++frame) {
      frames(1);
      shown.push_back(data::screen_overlay_back_amount(rdram));
    }
    // The last frame shows the target and finishes in the same call.
    EXPECT_EQ(shown, c.shown) << c.start;
    // The type set beforehand survives. The transition changes the amount and the four values
    // passed at launch, which land in consecutive words of the overlay.
    EXPECT_EQ(data::screen_overlay_back_type(rdram), 12);
    EXPECT_EQ((std::array<int32_t, 4>{guest::load<int32_t>(rdram, back + 4), guest::load<int32_t>(rdram, back + 8),
                                      guest::load<int32_t>(rdram, back + 12), guest::load<int32_t>(rdram, back + 16)}),
              (std::array<int32_t, 4>{10, 20, 30, 40}));
  }
}

}  // namespace
}  // namespace shading_natives_test
}  // namespace game::testing
