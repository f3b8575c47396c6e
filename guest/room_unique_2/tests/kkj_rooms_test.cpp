// Rooms kkj_00, kkj_x503, kkj_x505 and kkj_x506 through the lookup, each with its room
// resident: the progress and the names are the game's own variables and buffers, the
// partner lookup a stand-in, the light set by the game's own setter.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "data/effects_maps.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/sprite_shading.h"
#include "room_unique_2/kkj_rooms.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace kkj_rooms_test {
namespace {

using guest::addr_t;

// Each test makes a room's section resident, puts its inputs into guest memory as progress, script
// arguments or locals, calls the room's function by its guest address and reads the result back
// from the records and buffers it changed. The fixture prepares the ground in a fixed order:
// sections and trigonometry tables first, then the status and argument pointers aimed at the
// scratch blocks below, since the tests reach the status record and the arguments through them.
// The partner flag is shared state outside the fixture, so the test that changes it also puts it
// back.
constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kStatus = 0x80321000, kProfile = 0x80322000;
constexpr addr_t kList = 0x80323000, kPartner = 0x80324000;

bool partner_present = true;
// Stands in for the search by id and checks that the room asks for -4. An absent partner is a
// record at address 0, which the caller has to recognise before it writes a position.
NpcRecord find_partner(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, -4);
  return NpcRecord(rdram, partner_present ? kPartner : 0);
}

class KkjRooms : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    for (const auto section : {guest::kSection1, guest::kSection2, guest::kSection3})
      load_section(section);
    test_data::install_trigonometry_tables(rdram);
    recomp::overlays::replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&find_partner>);
    game_status.pointer(rdram) = kStatus;
    script.argPointer() = kArgs;
  }
  // ASSERT_TRUE returns from the function it stands in, so this helper has to stay void. Call it
  // before writing the room's own data or running its functions.
  void resident(guest::SectionNumber section) {
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section.value));
  }
  // Goes through the interpreter's own store, so the value lands in save byte 0 just as a script
  // would put it there. The instance is address 0 because a save variable does not live in a
  // script's locals.
  void progress(int32_t value) {
    call::evt_store_int(rdram, ScriptInstance(rdram, 0), ScriptArgWord::variable(VarSpace::SaveBytes, 0).word, value);
  }
  // Passes true for the initial call each time: the natives run through it here finish in one call
  // and return 2.
  int32_t run_native(addr_t native) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, true);
  }
  const ScriptInstance script{rdram, kScript};
};

TEST_F(KkjRooms, Kkj00PicksTheLaterSpriteSetFromProgress96) {
  resident(kKkj00Section);
  // The byte counts as signed: -1 and -128 would be 255 and 128 if read unsigned, both past 96,
  // yet they must leave the sprite set alone. 95 and 96 pin the boundary.
  for (const int32_t p : {95, 96, 127, -1, -128}) {
    // 7 is a marker that the room does not write, so finding it afterwards proves the set was left
    // untouched.
    game_status(rdram).battle_sprite_set() = 7;
    progress(p);
    EXPECT_EQ(guest::call_pointer<int32_t()>(rdram, call::kkj_00_room_init.address), 0);
    EXPECT_EQ(game_status(rdram).battle_sprite_set(), p >= 96 ? 2 : 7) << p;
  }
}

TEST_F(KkjRooms, Kkj00ChoosesTheSlideParametersBySelector) {
  resident(kKkj00Section);
  // Any nonzero selector picks the second set; -3 rules out a test for exactly 1 or for a positive
  // value.
  for (const int32_t selector : {0, 1, -3}) {
    player_record(rdram).flags() = 0x1;
    guest::store<int32_t>(rdram, kArgs, selector);
    EXPECT_EQ(run_native(call::kkj_00_SetSlideParameters.address), 2);
    EXPECT_EQ(player_record(rdram).slide_params(),
              selector != 0 ? data::kkj_00_slide_params_second : data::kkj_00_slide_params_first);
    // Bit 0x10 is added and the earlier bit 0x1 survives, so the flags are combined and not
    // overwritten.
    EXPECT_EQ(player_record(rdram).flags(), 0x11u);
  }
}

TEST_F(KkjRooms, KkjX503SwitchesLightOneOffAndTheX506LightIsSetWhite) {
  // The profile pointer must be set before either native runs, because both reach the lights
  // through the current profile.
  shading_profile_current.pointer(rdram) = kProfile;
  const ShadingProfile profile(rdram, kProfile);
  for (int i = 0; i < 7; ++i)
    profile.light(i).flags() = 0x9;
  resident(kKkjX503Section);
  EXPECT_EQ(run_native(call::kkj_x503_DisableLight1.address), 2);
  // All seven lights started at 9, so a wrong index or a loop over too many lights shows up as a
  // second cleared entry.
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(profile.light(i).flags(), i == 1 ? 0 : 9) << i;
  resident(kKkjX506Section);
  guest::store<int32_t>(rdram, kArgs, 30);
  guest::store<int32_t>(rdram, kArgs + 4, -45);
  // The third argument is a variable reference, not a number: it must be resolved through local
  // word 3 to give 600, which shows that the arguments are evaluated and not read raw.
  guest::store<int32_t>(rdram, kArgs + 8, ScriptArgWord::variable(VarSpace::LocalWords, 3).word);
  script.localWords(3) = 600;
  EXPECT_EQ(run_native(call::kkj_x506_SetLight0.address), 2);
  const ShadingLight light = profile.light(0);
  // Light 0 still held 9 from the first half. Adding bits to it would give 13, so 5 means that the
  // flags are replaced.
  EXPECT_EQ(light.flags(), 5);
  EXPECT_EQ(light.color(0), 255);
  EXPECT_EQ(light.color(1), 255);
  EXPECT_EQ(light.color(2), 255);
  EXPECT_EQ(light.position(0), 30.0f);
  EXPECT_EQ(light.position(1), -45.0f);
  EXPECT_EQ(light.position(2), 600.0f);
  EXPECT_EQ(light.falloff(), 0.0001f);
  EXPECT_EQ(light.extra(), 0);
}

TEST_F(KkjRooms, KkjX505TakesItsOtherBackgroundAtProgressMinus128Only) {
  resident(kKkjX505Section);
  const std::string other = "kkj_bg", own = "kkj_own";
  // The bound includes size(), so the terminating zero is copied too; the read-back loop below
  // depends on it to stop.
  for (size_t i = 0; i <= other.size(); ++i)
    guest::store<char>(rdram, data::kkj_x505_other_background + static_cast<uint32_t>(i), other.c_str()[i]);
  for (const int32_t p : {-127, 0, -128}) {
    // The name is written afresh on each pass, so a background left by an earlier progress value
    // cannot decide the result.
    for (size_t i = 0; i <= own.size(); ++i)
      guest::store<char>(rdram, data::kRoomBackgroundName + static_cast<uint32_t>(i), own.c_str()[i]);
    progress(p);
    EXPECT_EQ(guest::call_pointer<int32_t()>(rdram, call::kkj_x505_room_init.address), 0);
    std::string name;
    for (addr_t a = data::kRoomBackgroundName; guest::load<char>(rdram, a) != 0; ++a)
      name += guest::load<char>(rdram, a);
    EXPECT_EQ(name, p == -128 ? other : own) << p;
  }
}

TEST_F(KkjRooms, KkjX505WritesItsRenderStateAtTheHead) {
  resident(kKkjX505Section);
  // The word is wider than a byte on purpose: 0x1FF must be cut to its low byte, giving 0x000000FF
  // in the last word of the list.
  data::kkj_x505_render_alpha_word(rdram) = 0x1FF;
  data::display_list_head(rdram) = kList;
  guest::call_pointer<void()>(rdram, call::kkj_x505_build_render_state.address);
  // Four commands of 8 bytes each move the head on by 32, matching the eight words compared below.
  EXPECT_EQ(data::display_list_head(rdram), kList + 32);
  const uint32_t want[] = {0xE3000A01, 0x00100000, 0xE200001C, 0x0C1849D8,
                           0xFC1115FF, 0xFFFFFE3B, 0xFA000000, 0x000000FF};
  for (uint32_t i = 0; i < 8; ++i)
    EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4 * i), want[i]) << i;
}

// About (50, -200), to the game trigonometry's precision: (150, -200) lies 100 out at
// 90 degrees, turned by 90 it is at 0 degrees, (50, -300); (50, -100) lies at 180,
// turned by -90 at 270: (-50, -200).
TEST_F(KkjRooms, KkjX506TurnsThePlayerAndThePartnerAboutItsCentre) {
  resident(kKkjX506Section);
  struct Case {
    const char* name;
    float angle;
    bool partner;
    float px, pz, want_px, want_pz;
    float nx, nz, want_nx, want_nz;
  };
  // A positive angle lowers the heading: in the second case the partner at (50, -100) goes from
  // 180 to 90, which is (150, -200). The last case has no partner, so its record must keep the 7
  // and 8 stored beforehand.
  const Case cases[] = {
      {"no turn", 0.0f, true, 130.0f, -170.0f, 130.0f, -170.0f, 20.0f, -260.0f, 20.0f, -260.0f},
      {"a quarter", 90.0f, true, 150.0f, -200.0f, 50.0f, -300.0f, 50.0f, -100.0f, 150.0f, -200.0f},
      {"back", -90.0f, false, 50.0f, -100.0f, -50.0f, -200.0f, 0.0f, 0.0f, 7.0f, 8.0f},
  };
  for (const Case& c : cases) {
    partner_present = c.partner;
    const NpcRecord partner(rdram, kPartner);
    partner.pos().x() = 7.0f;
    partner.pos().z() = 8.0f;
    player_record(rdram).pos_y() = 12.0f;
    // The angle travels as an encoded script float in local 2, while the starting points are plain
    // integers in locals 7 to 10: first the player's x and z, then the partner's.
    script.localWords(2) = ScriptArgWord::encode(c.angle);
    script.localWords(7) = static_cast<int32_t>(c.px);
    script.localWords(8) = static_cast<int32_t>(c.pz);
    script.localWords(9) = static_cast<int32_t>(c.nx);
    script.localWords(10) = static_cast<int32_t>(c.nz);
    EXPECT_EQ(run_native(call::kkj_x506_TurnPlayerAndPartner.address), 2);
    EXPECT_NEAR(player_record(rdram).pos_x(), c.want_px, 0.25f) << c.name;
    EXPECT_NEAR(player_record(rdram).pos_z(), c.want_pz, 0.25f) << c.name;
    EXPECT_EQ(player_record(rdram).pos_y(), 12.0f) << c.name;
    EXPECT_NEAR(partner.pos().x(), c.want_nx, 0.25f) << c.name;
    EXPECT_NEAR(partner.pos().z(), c.want_nz, 0.25f) << c.name;
  }
  // The flag is a global that SetUp does not reset, so it is restored for whichever test runs
  // next.
  partner_present = true;
}

}  // namespace
}  // namespace kkj_rooms_test
}  // namespace game
