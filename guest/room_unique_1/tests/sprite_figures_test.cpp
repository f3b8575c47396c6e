// The isk rooms' sprite figures with each room brought in: creation at the owner NPC,
// isk_13's controls, and each draw's commands, image-effect update and descriptor, with
// the real matrices and stand-ins for the sprite set, the image effects and the hooks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/room_unique_1.h"
#include "data/room_unique_1.h"
#include "game_data/camera.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "hud_sprites/imgfx.h"
#include "hud_sprites/sprites.h"
#include "room_test.h"
#include "room_unique_1/sprite_figures.h"

namespace game {
namespace sprite_figures_test {
namespace {

using namespace game::testing;

// Guest addresses the test lays out for itself: the block the fake allocator hands out, the NPC
// the fake lookup returns, the owner's enemy record and the game status.
constexpr addr_t kRecord = 0x80322000, kNpc = 0x80322400, kEnemy = 0x80322800, kStatus = 0x80323000;
// Log shared by the fakes below, one line a call, so a test can compare calls, arguments and order
// at once. SetUp and draw() empty it; bring() does not.
std::vector<std::string> calls;
void note(const std::string& s) { calls.push_back(s); }

// Id 4 is what bring() writes into the enemy record, so this also checks that the room goes from
// the script's owner to its NPC.
NpcRecord npc(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 4);
  return NpcRecord(rdram, kNpc);
}
// The 32 x 48 size feeds the expected numbers: the lifts at creation, and the render offsets -16,
// 24 and 48. The two addresses are passed on to render() and nothing is stored at them.
void raster(guest::Rdram, SpriteRasterInfo info, int32_t sprite, int32_t index) {
  note("raster " + std::to_string(sprite) + " " + std::to_string(index));
  info.image() = 0x80330000;
  info.palette() = 0x80331000;
  info.width() = 32;
  info.height() = 48;
}
// Handing out one fixed address lets the tests find isk_13's record without asking the room for
// it.
addr_t alloc(guest::Rdram, uint32_t size) {
  EXPECT_EQ(size, 0x54u);
  return kRecord;
}
// The returned 9 is the hook id that creation must keep in the figure and that removal must pass
// to unhook().
int32_t hook(guest::Rdram, addr_t update, addr_t draw) {
  char t[48];
  std::snprintf(t, sizeof t, "hook %X %X", update, draw);
  note(t);
  return 9;
}
void unhook(guest::Rdram, int32_t id) { note("unhook " + std::to_string(id)); }
void update(guest::Rdram, uint32_t index, int32_t kind, int32_t a, int32_t b, int32_t c, int32_t d, uint32_t flags) {
  note("update " + std::to_string(index) + " " + std::to_string(kind) + " " + std::to_string(a) + " " +
       std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d) + " " + std::to_string(flags));
}
// x and y are printed signed, since the left edge is negative (-16). The last argument is left out
// of the log.
int32_t render(guest::Rdram, uint32_t index, ImgFxImage image, uint32_t flags, addr_t) {
  char t[96];
  std::snprintf(t, sizeof t, "render %u %X %X %u %u %d %d %u %u", index, image.raster().get(), image.palette().get(),
                image.width().get(), image.height().get(), image.x().get(), image.y().get(), image.alpha().get(),
                flags);
  note(t);
  return 0;
}

class SpriteFigures : public RoomTest {
 protected:
  // bring() goes through bring_in_field_room, which leaves the NPC lookup alone; RoomTest's
  // bring_in would put its own lookup over the one set here.
  void SetUp() override {
    RoomTest::SetUp();
    calls.clear();
    game_status.pointer(rdram) = kStatus;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&npc>);
    replace_function(call::npc_sprite_get_raster_info.address, &guest::entry<&raster>);
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::render_hook_add_front_ui.address, &guest::entry<&hook>);
    replace_function(call::render_hook_remove.address, &guest::entry<&unhook>);
    replace_function(call::imgfx_update.address, &guest::entry<&update>);
    replace_function(call::imgfx_render_image.address, &guest::entry<&render>);
    const NpcRecord n(rdram, kNpc);
    n.pos().x() = 10.0f, n.pos().y() = 20.0f, n.pos().z() = 30.0f;
    // Has to agree with the camera record that the draw test fills in, cameras(rdram, 1).
    data::current_camera_id(rdram) = 1;
  }
  // The owner is set last because bring_in_field_room clears the script record and puts -1 in
  // ownerActorId. The field here holds the enemy record's guest address, not a small id.
  void bring(size_t section) {
    bring_in_field_room(section);
    test_data::install_trigonometry_tables(rdram);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    EnemyRecord(rdram, kEnemy).npc_id() = 4;
  }
  // Rewinding the list head makes commands() return this draw's commands alone; the log is emptied
  // for the same reason.
  void draw(addr_t function) {
    data::display_list_head(rdram) = kTestList;
    calls.clear();
    guest::call_pointer<void(uint32_t)>(rdram, function, 0);
  }
  Isk13SpriteFigure isk13() const { return Isk13SpriteFigure(rdram, kRecord); }
};

TEST_F(SpriteFigures, EachRoomMakesItsFigureAtTheOwnerNpc) {
  struct Case {
    size_t section;
    // The record is the SpriteFigure itself. isk_05 and isk_14 keep theirs in the room's data,
    // while isk_13's sits 4 bytes into the allocated block.
    addr_t create, draw, record;
    float y, rotation_z, added_yaw;
  };
  // Raster 48 high: isk_05 and isk_13 lift it by 48 K / 2 (K 1.5: 36), isk_14 not.
  const Case cases[] = {
      {kIsk05Section.value, call::isk_05_CreateSpriteFigure.address, call::isk_05_draw_sprite_figure.address,
       data::isk_05_sprite_figure, 56.0f, 0.0f, 85.0f},
      {kIsk13Section.value, call::isk_13_CreateSpriteFigure.address, call::isk_13_draw_sprite_figure.address,
       kRecord + 4, 56.0f, 90.0f, 60.0f},
      {kIsk14Section.value, call::isk_14_CreateSpriteFigure.address, call::isk_14_draw_sprite_figure.address,
       data::isk_14_sprite_figure, 20.0f, 0.0f, 270.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    bring(c.section);
    // Set again on each pass, after bring(), because the rooms share one load address and each
    // replaces the one before.
    data::isk_05_figure_lift(rdram) = 1.5;
    data::isk_13_figure_lift(rdram) = 1.5;
    calls.clear();
    const SpriteFigure f(rdram, c.record);
    // A value other than 0, so that the 0 expected below shows creation reset the field.
    f.imgfx() = 7;
    EXPECT_EQ(run_native(c.create, true), 2);
    char hooked[48];
    std::snprintf(hooked, sizeof hooked, "hook 0 %X", c.draw);
    EXPECT_EQ(calls, (std::vector<std::string>{"raster 53 0", hooked}));
    EXPECT_EQ(f.hook(), 9);
    EXPECT_EQ(f.imgfx(), 0);
    EXPECT_EQ(f.sprite(), 53);
    EXPECT_EQ(f.raster(), 0);
    EXPECT_EQ(f.x(), 10.0f);
    EXPECT_EQ(f.y(), c.y);
    EXPECT_EQ(f.z(), 30.0f);
    EXPECT_EQ(f.rotation_x(), 0.0f);
    EXPECT_EQ(f.yaw(), 0.0f);
    EXPECT_EQ(f.rotation_z(), c.rotation_z);
    EXPECT_EQ(f.added_yaw(), c.added_yaw);
    // The float nearest 5/7.
    EXPECT_EQ(f.scale_x(), 0.71428573f);
    EXPECT_EQ(f.scale_z(), 0.71428573f);
  }
  // isk_13's record: in room variable 10, tinted (255, 128, 255), unseen, not blinking.
  EXPECT_EQ(resolve(room_var(10)), static_cast<int32_t>(kRecord));
  // The loop ended with isk_14 resident, but this record lies in the test's own memory, so what
  // isk_13's creation wrote can still be read.
  EXPECT_EQ(isk13().blink(), 0);
  EXPECT_EQ(isk13().color(1), 128.0f);
  EXPECT_EQ(isk13().alpha(), 0.0f);
  EXPECT_EQ(isk13().raster_height(), 48.0f);
}

// Creation is skipped: the test sets by hand the state the controls rely on, namely the record's
// address in room variable 10, the raster height and the hook id.
TEST_F(SpriteFigures, Isk13sControlsTruncateClampBlinkAndRemove) {
  bring(kIsk13Section.value);
  data::isk_13_figure_move_lift(rdram) = 2.0;
  set_var(room_var(10), static_cast<int32_t>(kRecord));
  isk13().raster_height() = 48.0f;
  isk13().figure().hook() = 9;
  // Fractions are dropped toward zero: -3.75 becomes -3, where rounding down would give -4. With a
  // move lift of 2.0 the height of 48 adds 48 x 2 / 2 = 48 to the truncated y of 20.
  words({ScriptArgWord::encode(10.9f), ScriptArgWord::encode(20.5f), ScriptArgWord::encode(-3.75f)});
  EXPECT_EQ(run_native(call::isk_13_SetSpriteFigurePosition.address, true), 2);
  EXPECT_EQ(isk13().figure().x(), 10.0f);
  EXPECT_EQ(isk13().figure().y(), 20.0f + 48.0f);
  EXPECT_EQ(isk13().figure().z(), -3.0f);
  words({ScriptArgWord::encode(45.9f), ScriptArgWord::encode(-10.25f), 3});
  EXPECT_EQ(run_native(call::isk_13_SetSpriteFigureRotation.address, true), 2);
  EXPECT_EQ(isk13().figure().rotation_x(), 45.0f);
  EXPECT_EQ(isk13().figure().yaw(), -10.0f);
  EXPECT_EQ(isk13().figure().rotation_z(), 3.0f);
  // Colours are held to 0 to 255 (-5 gives 0, 300 gives 255) but keep their fraction, unlike
  // positions and angles: 10.5 stays 10.5.
  words({-5, 300, ScriptArgWord::encode(10.5f), 128});
  EXPECT_EQ(run_native(call::isk_13_SetSpriteFigureColor.address, true), 2);
  EXPECT_EQ(isk13().color(0), 0.0f);
  EXPECT_EQ(isk13().color(1), 255.0f);
  EXPECT_EQ(isk13().color(2), 10.5f);
  EXPECT_EQ(isk13().alpha(), 128.0f);
  EXPECT_EQ(run_native(call::isk_13_StartSpriteFigureBlink.address, true), 2);
  EXPECT_EQ(isk13().blink(), 1);
  EXPECT_EQ(run_native(call::isk_13_RemoveSpriteFigure.address, true), 2);
  // The single entry also shows that the position, rotation, colour and blink controls called none
  // of the logged functions. The room variable still holds the record's address after removal.
  EXPECT_EQ(calls, (std::vector<std::string>{"unhook 9"}));
  EXPECT_EQ(resolve(room_var(10)), static_cast<int32_t>(kRecord));
}

TEST_F(SpriteFigures, TheDrawSetsTheCameraUpAndRendersTheRasterThroughItsEffect) {
  bring(kIsk13Section.value);
  set_var(room_var(10), static_cast<int32_t>(kRecord));
  const SpriteFigure f = isk13().figure();
  f.imgfx() = 3, f.sprite() = 53, f.raster() = 1;
  f.x() = 10.0f, f.y() = 20.0f, f.z() = 30.0f;
  f.scale_x() = 1.0f, f.scale_y() = 1.0f, f.scale_z() = 1.0f;
  // Fractions on purpose: the draw passes whole numbers to the image effect, so 128.9 arrives as
  // 128 and 99.5 as 99.
  isk13().color(0) = 255.0f, isk13().color(1) = 128.9f, isk13().color(2) = 0.0f, isk13().alpha() = 99.5f;
  const CameraRecord camera = cameras(rdram, 1);
  camera.perspective_norm() = 0x1234;
  // With two matrix slots counted as used, the figure's matrix must land in slot 2.
  data::matrix_slot_count(rdram) = 2;
  draw(call::isk_13_draw_sprite_figure.address);
  const std::vector<gbi::Command> list = commands();
  ASSERT_EQ(list.size(), 18u);
  // In order: viewport, perspective normalisation, projection matrix load, pipe sync. At the end,
  // alpha compare is turned off, the figure's matrix is pushed and one 64-byte matrix is popped,
  // which leaves the matrix stack as it was. Commands 4 to 14 are covered by the count alone.
  EXPECT_EQ(list[0], (gbi::Command{0xDC080008, camera.viewport().address()}));
  EXPECT_EQ(list[1], (gbi::Command{0xDB0E0000, 0x1234}));
  EXPECT_EQ(list[2], (gbi::Command{0xDA380007, kTestPool + 0x30 + 64}));
  EXPECT_EQ(list[3], (gbi::Command{0xE7000000, 0}));
  EXPECT_EQ(list[15], (gbi::Command{0xE2001E01, 0}));
  EXPECT_EQ(list[16], (gbi::Command{0xDA380002, matrix_slot(2) - 0x80000000}));
  EXPECT_EQ(list[17], (gbi::Command{0xD8380002, 64}));
  // The figure's place is the matrix's last row: 10, 20, 30 and 1.
  EXPECT_EQ(guest::load<uint32_t>(rdram, matrix_slot(2) + 24), (10u << 16) | 20u);
  // A fixed-point matrix stores the integer halves of its 16 elements in the first 32 bytes, two
  // to a word, and the fractions after them. The last row's integers are therefore at bytes 24 to
  // 31.
  EXPECT_EQ(guest::load<uint32_t>(rdram, matrix_slot(2) + 28), (30u << 16) | 1u);
  // The raster is centred on the figure's origin: x is -32 / 2 = -16 and y is 48 / 2 = 24. The
  // record's alpha goes to the effect update, while the image's own alpha stays 255.
  EXPECT_EQ(calls, (std::vector<std::string>{"raster 53 1", "update 3 8 255 128 0 99 0",
                                             "render 3 80330000 80331000 32 48 -16 24 255 0"}));
  EXPECT_EQ(isk13().raster_width(), 32.0f);

  // Blinking: raster 2 while the frame counter's last digit is 5 to 9, else 0.
  isk13().blink() = 1;
  // 17 ends in 7 and gives raster 2, 13 ends in 3 and gives 0; 5 and 20 test the points where the
  // picture changes. The figure's own raster, set to 1 above, is not the one looked up.
  for (const auto& [counter, index] : {std::pair{17, 2}, std::pair{13, 0}, std::pair{5, 2}, std::pair{20, 0}}) {
    game_status(rdram).step_counter() = static_cast<uint16_t>(counter);
    draw(call::isk_13_draw_sprite_figure.address);
    EXPECT_EQ(calls.front(), "raster 53 " + std::to_string(index)) << counter;
  }
  // A camera without perspective normalisation gets no such command.
  camera.flags() = kCameraOrthographic;
  // One command fewer than the 18 above, so the projection matrix moves up from index 2 to index
  // 1.
  draw(call::isk_13_draw_sprite_figure.address);
  EXPECT_EQ(commands().size(), 17u);
  EXPECT_EQ(commands()[1], (gbi::Command{0xDA380007, kTestPool + 0x30 + 64}));
}

TEST_F(SpriteFigures, Isk05FadesItsFigureAndIsk14HangsItsRasterAboveTheFeet) {
  bring(kIsk05Section.value);
  const Isk05SpriteFigure five(rdram, data::isk_05_sprite_figure);
  five.figure().imgfx() = 0, five.figure().sprite() = 53, five.alpha() = 77;
  draw(call::isk_05_draw_sprite_figure.address);
  // isk_05 updates its effect with kind 7, plain white and the record's alpha, where isk_13 uses
  // kind 8 with its tint.
  EXPECT_EQ(calls, (std::vector<std::string>{"raster 53 0", "update 0 7 255 255 255 77 0",
                                             "render 0 80330000 80331000 32 48 -16 24 255 0"}));
  EXPECT_EQ(five.raster_height(), 48.0f);

  bring(kIsk14Section.value);
  const Isk14SpriteFigure fourteen(rdram, data::isk_14_sprite_figure);
  fourteen.figure().sprite() = 53;
  draw(call::isk_14_draw_sprite_figure.address);
  // There is no effect update here, and y is the full height of 48 instead of half. Creation gave
  // this figure no lift, so its origin is at the NPC's feet and the raster reaches from there up
  // to 48.
  EXPECT_EQ(calls, (std::vector<std::string>{"raster 53 0", "render 0 80330000 80331000 32 48 -16 48 255 0"}));
  EXPECT_EQ(fourteen.raster_width(), 32.0f);
}

}  // namespace
}  // namespace sprite_figures_test
}  // namespace game
