// The field-icon overlays over frames: what each icon's draw appends through the frame
// draw's entry (matrix, list, image, pop), the NPC icon's life on the faced NPC, the pulse
// stone's pop-in, beeps and blink, and the spy icon's wait, pop-in, fade and end.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../player_movement/tests/player_fixture.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "field_actions/inspect_icon.h"
#include "field_actions/npc_icon.h"
#include "field_actions/pulse_and_spy_icons.h"
#include "game_data/display_list.h"
#include "game_data/encounter_records.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "game_states/encounters.h"
#include "hud_sprites/imgfx.h"
#include "script_interpreter/event_trigger.h"

namespace game::player_testing {
namespace icon_overlay_tests {

// The display list starts 0x10000 bytes below the matrix pool, so commands appended by a draw stay
// clear of the matrix slots.
constexpr addr_t kList = 0x80300000, kPool = 0x80310000;
// The records stand 0x40 bytes apart, the same span the drawing test zeroes for each; a record
// placed closer would be wiped along with its neighbour.
constexpr addr_t kInspectRecord = 0x802B7E00, kNpcRecordAt = 0x802B7E40, kPulseRecord = 0x802B7E80,
                 kSpyRecord = 0x802B7EC0;
// npc_at clears 0x100 bytes from its address, so two NPCs 0x400 apart never overwrite each other.
constexpr addr_t kNpcA = 0x80250000, kNpcB = 0x80250400;
// A camera yaw other than 0 makes a missing or wrongly signed camera turn show up in the matrix: a
// record yaw of 40 must give 10, and no record yaw must give -30.
constexpr float kCameraYaw = 30.0f;

// One imgfx_update call, its fields in argument order. The defaulted comparison lets a whole
// sequence of calls be checked against an expected vector, order and count included.
struct EffectCall {
  uint32_t index;
  int32_t kind, p1, p2, p3, p4;
  uint32_t flags;
  bool operator==(const EffectCall&) const = default;
};
// One imgfx_render_image call. The image's fields and the sixteen matrix entries are copied during
// the call, so the checks do not depend on what guest memory holds afterwards.
struct ImageDraw {
  uint32_t index, raster, palette, width, height;
  int32_t x, y, alpha;
  uint32_t flags;
  addr_t matrix;
  float matrix_entries[16];
};

// The recorders are plain functions with no access to the fixture, so their logs are
// function-local statics. They outlive a test, which is why SetUp clears them.
std::vector<EffectCall>& effect_calls() {
  static std::vector<EffectCall> calls;
  return calls;
}
std::vector<ImageDraw>& image_draws() {
  static std::vector<ImageDraw> draws;
  return draws;
}

void record_effect(uint8_t* rdram, recomp_context* ctx) {
  // By the MIPS calling convention the first four arguments come in r4 to r7, and the fifth starts
  // 16 bytes above the stack pointer. Here p3, p4 and the flags are therefore read at 16, 20 and
  // 24.
  const auto arg = [&](uint32_t at) { return static_cast<int32_t>(guest::load<uint32_t>(rdram, ctx->r29 + at)); };
  effect_calls().push_back({static_cast<uint32_t>(ctx->r4), static_cast<int32_t>(ctx->r5),
                            static_cast<int32_t>(ctx->r6), static_cast<int32_t>(ctx->r7), arg(16), arg(20),
                            static_cast<uint32_t>(arg(24))});
}

void record_image(uint8_t* rdram, recomp_context* ctx) {
  // The second argument is a guest pointer to the image, read through a typed view; the fourth is
  // the address of a float matrix.
  const ImgFxImage image(rdram, static_cast<addr_t>(ctx->r5));
  ImageDraw draw{static_cast<uint32_t>(ctx->r4),
                 image.raster(),
                 image.palette(),
                 image.width(),
                 image.height(),
                 image.x(),
                 image.y(),
                 image.alpha(),
                 static_cast<uint32_t>(ctx->r6),
                 static_cast<addr_t>(ctx->r7),
                 {}};
  // Reads through the address just stored in draw.matrix, so that field has to be filled first.
  for (int i = 0; i < 16; ++i)
    draw.matrix_entries[i] = FloatMatrix(rdram, draw.matrix).entry(i);
  image_draws().push_back(draw);
  // r2 carries the return value, so the caller gets a definite 0 and not whatever the register
  // held before.
  ctx->r2 = 0;
}

class IconOverlays : public PlayerRoom {
 protected:
  void SetUp() override {
    PlayerRoom::SetUp();
    // The two image calls go to the recorders, so a draw leaves only its own commands in the
    // display list and the image work is checked through the logs.
    stand_in<&imgfx_update>(call::imgfx_update.address, record_effect);
    stand_in<&imgfx_render_image>(call::imgfx_render_image.address, record_image);
    stand_in<&encounter_blocks_actions>(call::encounter_blocks_actions.address,
                                        [](uint8_t*, recomp_context* ctx) { ctx->r2 = 0; });
    stand_in<&collider_has_interact_trigger>(call::collider_has_interact_trigger.address,
                                             [](uint8_t*, recomp_context* ctx) { ctx->r2 = 0; });
    effect_calls().clear();
    image_draws().clear();
    world->add_floor(-200, -200, 200, 200, 0.0f);
    world->install();
    // The feet are at height 10, which the pulse stone's expected heights build on.
    player = place_player(5.0f, 10.0f, -5.0f);
    // A function word of 0 means that icon is not running, so its first update takes the
    // load-and-init path.
    data::inspect_icon_fn(rdram) = 0;
    data::npc_icon_fn(rdram) = 0;
    data::pulse_icon_fn(rdram) = 0;
    data::ispy_icon_fn(rdram) = 0;
    player_contact(rdram).ispy_trigger() = 0;
    guest::store<uint32_t>(rdram, data::encounter_phase.address, 0);
    cameras(rdram, 0).yaw() = kCameraYaw;
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    // Starting at slot 3 shows that a draw takes the next free slot and not the first: the first
    // matrix lands 3 * 64 = 192 bytes into the slots.
    data::matrix_slot_count(rdram) = 3;
    // The overlays' data as the cartridge holds it.
    inspect_icon_record.pointer(rdram) = kInspectRecord;
    npc_icon_record.pointer(rdram) = kNpcRecordAt;
    pulse_stone_icon_record.pointer(rdram) = kPulseRecord;
    spy_icon_record.pointer(rdram) = kSpyRecord;
    data::npc_icon_growth(rdram) = 0.0625;
    data::npc_icon_full_scale(rdram) = 0.5;
  }

  // Reads back the commands between the start of the list and its current head, two words of four
  // bytes each. The result is empty when the head has not moved.
  std::vector<gbi::Command> appended() {
    std::vector<gbi::Command> list;
    for (addr_t at = kList; at < data::display_list_head(rdram); at += 8)
      list.push_back({guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4)});
    return list;
  }

  NpcRecord npc_at(addr_t address, float x, float y, float z, int16_t height) {
    // Zeroing first gives every field in these 0x100 bytes that is not set below a known value of
    // 0.
    for (uint32_t i = 0; i < 0x100; i += 4)
      guest::store<uint32_t>(rdram, address + i, 0);
    const NpcRecord npc(rdram, address);
    npc.pos().x() = x;
    npc.pos().y() = y;
    npc.pos().z() = z;
    npc.collision_height() = height;
    return npc;
  }

  // A placeholder view until SetUp places the player; it must not be read before that.
  PlayerRecord player{nullptr, 0};
};

// One icon shown with a known place: its row of the drawing table.
struct DrawCase {
  const char* name;
  FieldIconOverlay overlay;
  // Non-zero while the icon runs. Both this word and the flags2 bit below must be set for a draw.
  guest::Global<uint32_t> word;
  uint32_t bit;
  float turn;  // the record's yaw (if it has one) less the camera's
  float scale;
  // The size serves as both width and height.
  uint32_t list, raster, palette, size;
  int32_t offset_x, offset_y;
  uint32_t render_flags;
  // The expected imgfx_update calls in order; an empty list means the icon must make none.
  std::vector<EffectCall> effects;
};

TEST_F(IconOverlays, EachIconsDrawAppendsItsMatrixItsListItsImageAndThePop) {
  const DrawCase cases[] = {
      {"inspect",
       kInspectIconOverlay,
       data::inspect_icon_fn,
       PlayerRecord::kInspectIconOn,
       40.0f - kCameraYaw,
       0.55f,
       0x802B7C40,
       0x802B7A20,
       0x802B7C20,
       32,
       -16,
       26,
       0,
       {{0, 0, 0, 0, 0, 0, 0x440}, {0, 6, 135, 135, 135, 255, 0x448}}},
      {"npc",
       kNpcIconOverlay,
       data::npc_icon_fn,
       PlayerRecord::kNpcIconOn,
       40.0f - kCameraYaw,
       0.55f,
       0x802B7930,
       0x802B7710,
       0x802B7910,
       32,
       -16,
       26,
       0x40,
       {{0, 0, 0, 0, 0, 0, 0x440}, {0, 6, 135, 135, 135, 255, 0x440}}},
      {"pulse stone",
       kPulseIconOverlay,
       data::pulse_icon_fn,
       PlayerRecord::kPulseIconOn,
       -kCameraYaw,
       0.53f,
       0x802B7CA0,
       0x802B7640,
       0x802B7C80,
       56,
       -28,
       46,
       0,
       {}},
      {"spy",
       kSpyIconOverlay,
       data::ispy_icon_fn,
       PlayerRecord::kSpyIconOn,
       -kCameraYaw,
       0.53f,
       0x802B7C00,
       0x802B7580,
       0x802B7BA0,
       56,
       -28,
       46,
       0,
       {{0, 7, 255, 255, 255, 191, 0}}},
  };
  status.area() = 10;
  status.room() = 2;  // the pulse stone's own map: it blinks on its first frame
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All four overlays load into the same region, so each case has to load its own code before
    // drawing.
    call::load_rom_range(rdram, c.overlay.rom_start, c.overlay.rom_end, kFieldIconRegion);
    // Clears what the previous case left, including the pulse counter, which must start at 0 for
    // the pulse stone to blink on its first draw.
    for (const addr_t record : {kInspectRecord, kNpcRecordAt, kPulseRecord, kSpyRecord})
      for (uint32_t i = 0; i < 0x40; i += 4)
        guest::store<uint32_t>(rdram, record + i, 0);
    // Three different values, one of them negative, so swapped axes or a lost sign show in the
    // matrix. All four records get them, but only the case's own icon is switched on.
    const float x = 12.0f, y = 50.0f, z = -7.0f;
    const InspectIconRecord inspect(rdram, kInspectRecord);
    inspect.x() = x, inspect.y() = y, inspect.z() = z, inspect.yaw() = 40.0f, inspect.scale() = c.scale;
    // The shade comes back as the three 135 values in the expected effect calls.
    inspect.shade() = 135;
    const NpcIconRecord npc(rdram, kNpcRecordAt);
    npc.x() = x, npc.y() = y, npc.z() = z, npc.yaw() = 40.0f, npc.scale() = c.scale, npc.shade() = 135;
    const PulseStoneIconRecord pulse(rdram, kPulseRecord);
    pulse.x() = x, pulse.y() = y, pulse.z() = z, pulse.scale() = c.scale;
    const SpyIconRecord spy(rdram, kSpyRecord);
    // This alpha is passed on through the effect call; the image's own alpha stays at 255.
    spy.x() = x, spy.y() = y, spy.z() = z, spy.scale() = c.scale, spy.alpha() = 191;
    data::display_list_head(rdram) = kList;
    effect_calls().clear();
    image_draws().clear();

    // The word alone or the bit alone draws nothing.
    c.word(rdram) = c.overlay.first_function;
    // The word is set but the bit is still clear here, since each case clears its bit again after
    // drawing.
    draw_field_icons(rdram);
    player.flags2() |= c.bit;
    c.word(rdram) = 0;
    draw_field_icons(rdram);
    EXPECT_TRUE(appended().empty());
    c.word(rdram) = c.overlay.first_function;
    // Read before the draw, which advances the count.
    const uint16_t slot_index = data::matrix_slot_count(rdram);
    draw_field_icons(rdram);
    // Switching the icon off keeps it out of the next case's draws, where it would add a second
    // image.
    player.flags2() &= ~c.bit;
    c.word(rdram) = 0;

    // The count carries on from case to case: slot 3 for the first, then 4, 5 and 6.
    const addr_t slot = kPool + kPoolMatrixSlots + 64u * slot_index;
    EXPECT_EQ(data::matrix_slot_count(rdram), slot_index + 1);
    // The matrix command carries the slot's address and the pop's 0x40 equals the 64 bytes of one
    // matrix, so the matrix stack ends as it began. The image adds no command because its call is
    // recorded instead.
    EXPECT_EQ(appended(), (std::vector<gbi::Command>{{0xDA380002, slot}, {0xDE000000, c.list}, {0xD8380002, 0x40}}));
    EXPECT_EQ(effect_calls(), c.effects);
    // Stops the test before an empty log is indexed below.
    ASSERT_EQ(image_draws().size(), 1u);
    const ImageDraw& d = image_draws()[0];
    EXPECT_EQ(d.index, 0u);
    EXPECT_EQ(d.raster, c.raster);
    EXPECT_EQ(d.palette, c.palette);
    EXPECT_EQ(d.width, c.size);
    EXPECT_EQ(d.height, c.size);
    EXPECT_EQ(d.x, c.offset_x);
    EXPECT_EQ(d.y, c.offset_y);
    EXPECT_EQ(d.alpha, 255);
    EXPECT_EQ(d.flags, c.render_flags);
    // The image's matrix scales, turns about the vertical axis and places the icon, and
    // the slot holds it in fixed point; checked against the host's cosine and sine.
    const double a = c.turn * M_PI / 180.0, s = c.scale;
    // Four rows of four with the position in the last row. For the inspect icon, turn 10 and scale
    // 0.55, entry 0 is about 0.542 and entry 2 about -0.096.
    const double expected[16] = {s * std::cos(a), 0, -s * std::sin(a), 0, 0, s, 0, 0,
                                 s * std::sin(a), 0, s * std::cos(a),  0, x, y, z, 1};
    const FixedMatrix fixed(rdram, slot);
    for (int i = 0; i < 16; ++i) {
      EXPECT_NEAR(d.matrix_entries[i], expected[i], 2e-3) << "entry " << i;
      // The conversion to fixed point may lose up to one step of 1/65536; the small extra covers
      // float rounding. Entry 12, for example, is row 3, column 0.
      EXPECT_NEAR(fixed.element(i / 4, i % 4), d.matrix_entries[i], 1.0 / 65536 + 1e-6) << "entry " << i;
    }
  }
}

TEST_F(IconOverlays, NoIconDrawsBeforeThePlayerRecordIsSetUp) {
  player_record_ptr.pointer(rdram) = 0;
  draw_field_icons(rdram);
  EXPECT_TRUE(appended().empty());
  EXPECT_TRUE(image_draws().empty());
}

TEST_F(IconOverlays, TheNpcIconSitsOnTheFacedNpcSpinsAndEndsEdgeOn) {
  const NpcRecord first = npc_at(kNpcA, 30.0f, 5.0f, 40.0f, 24);
  npc_at(kNpcB, -60.0f, 0.0f, 10.0f, 40);
  // The icon takes its place from the NPC held in the player record, not from the nearest one, so
  // the second NPC has no effect until it is stored here.
  player.encounter_npc() = first.address();
  player.flags() |= PlayerRecord::kNpcContact;
  const NpcIconRecord icon(rdram, kNpcRecordAt);
  update_npc_icon(rdram);  // load and init
  ASSERT_EQ(rom_loads().size(), 1u);
  EXPECT_EQ(rom_loads()[0], (RomLoad{kNpcIconOverlay.rom_start, kNpcIconOverlay.rom_end, kFieldIconRegion}));
  EXPECT_EQ(data::npc_icon_fn(rdram), 0x802B742Cu);
  EXPECT_NE(player.flags2() & PlayerRecord::kNpcIconOn, 0u);
  EXPECT_EQ(icon.npc(), kNpcA);
  // The NPC's own height, its collision height and a gap of 8: 5 + 24 + 8 = 37.
  EXPECT_FLOAT_EQ(icon.y(), 5.0f + 24.0f + 8.0f);
  EXPECT_FLOAT_EQ(icon.yaw(), -kCameraYaw);
  EXPECT_FLOAT_EQ(icon.scale(), 0.4f);
  update_npc_icon(rdram);
  EXPECT_EQ(icon.phase(), kIconAppear);
  EXPECT_FLOAT_EQ(icon.yaw(), 0.0f);
  update_npc_icon(rdram);
  EXPECT_EQ(icon.phase(), kIconHold);
  EXPECT_FLOAT_EQ(icon.scale(), 0.55f);
  // After these twelve updates the yaw is still 0: the first spinning step below gives 10.
  for (int32_t i = 0; i < 12; ++i)
    update_npc_icon(rdram);
  EXPECT_EQ(icon.phase(), kIconSpin);
  for (int32_t i = 1; i <= 4; ++i) {
    update_npc_icon(rdram);
    EXPECT_FLOAT_EQ(icon.yaw(), 10.0f * static_cast<float>(i));
    EXPECT_EQ(icon.shade(), 255 - 20 * i);
  }
  // Another NPC faced: the icon moves there at once, still spinning.
  player.encounter_npc() = kNpcB;
  // This is also the fifth spinning step, taking the yaw from 40 to 50, and the value the spin-out
  // starts from depends on it.
  update_npc_icon(rdram);
  EXPECT_EQ(icon.phase(), kIconSpin);
  EXPECT_EQ(icon.npc(), kNpcB);
  EXPECT_FLOAT_EQ(icon.x(), -60.0f);
  EXPECT_FLOAT_EQ(icon.y(), 48.0f);
  EXPECT_FLOAT_EQ(icon.z(), 10.0f);
  // A menu opens: the icon spins out and ends the frame it turns edge-on (50 + 25 = 75).
  player.flags() |= PlayerRecord::kMenuOpen;
  update_npc_icon(rdram);
  EXPECT_EQ(data::npc_icon_fn(rdram), 0u);
  EXPECT_EQ(player.flags2() & PlayerRecord::kNpcIconOn, 0u);
  // Ending the icon also forgets the faced NPC. The single ROM load checked next shows that
  // neither the move nor the end loaded the overlay again.
  EXPECT_EQ(player.encounter_npc(), 0u);
  EXPECT_EQ(rom_loads().size(), 1u);
}

TEST_F(IconOverlays, AnNpcIconEndedByTheEncounterNeverSpinsAgain) {
  player.encounter_npc() = npc_at(kNpcA, 0.0f, 0.0f, 0.0f, 20).address();
  player.flags() |= PlayerRecord::kNpcContact;
  const NpcIconRecord icon(rdram, kNpcRecordAt);
  update_npc_icon(rdram);
  guest::store<uint32_t>(rdram, data::encounter_phase.address, 4);
  update_npc_icon(rdram);  // spins out from the init's yaw: -30 + 25
  EXPECT_EQ(icon.phase(), kIconSpinOut);
  EXPECT_FLOAT_EQ(icon.yaw(), -5.0f);
  // The reason for the spin-out is gone, yet the icon must not return to its normal phases: two
  // more steps of 25 take the yaw from -5 to 45.
  guest::store<uint32_t>(rdram, data::encounter_phase.address, 0);
  update_npc_icon(rdram);
  update_npc_icon(rdram);
  EXPECT_EQ(icon.phase(), kIconSpinOut);
  EXPECT_FLOAT_EQ(icon.yaw(), 45.0f);
  EXPECT_NE(data::npc_icon_fn(rdram), 0u);
  update_npc_icon(rdram);  // 70: edge-on
  EXPECT_EQ(data::npc_icon_fn(rdram), 0u);
}

class PulseStone : public IconOverlays {
 protected:
  void SetUp() override {
    IconOverlays::SetUp();
    status.area() = 10;
    status.room() = 2;
    status.in_battle() = 0;
    // This bit stands for the stone being out; clearing it is one of the ways the icon is ended
    // below.
    player.flags2() |= PlayerRecord::kPulseIconB;
  }
  // One frame: the step, then the draw; the palette drawn.
  uint32_t frame_with_draw() {
    // The step moves and scales the icon while the draw advances the pulse and beeps, so a frame
    // needs one of each. Clearing the log in between leaves only this frame's image, and 0 means
    // nothing was drawn.
    update_pulse_icon(rdram);
    image_draws().clear();
    draw_field_icons(rdram);
    return image_draws().empty() ? 0 : image_draws()[0].palette;
  }
  PulseStoneIconRecord icon() { return PulseStoneIconRecord(rdram, kPulseRecord); }
};

TEST_F(PulseStone, ItPopsInAfterSixFramesAndBeepsEverySixFramesOnItsOwnMap) {
  update_pulse_icon(rdram);  // load and init
  EXPECT_EQ(data::pulse_icon_fn(rdram), 0x802B74F0u);
  EXPECT_FLOAT_EQ(icon().y(), 10.0f + 37.0f + 8.0f);
  std::vector<float> scales;
  std::vector<int32_t> beeps;
  std::vector<bool> blinks;
  for (int32_t f = 1; f <= 12; ++f) {
    // The count before the frame tells a new beep from one already in the log.
    const size_t heard = sounds().size();
    blinks.push_back(frame_with_draw() == 0x802B7C80);
    scales.push_back(icon().scale());
    if (sounds().size() != heard) {
      EXPECT_EQ(sounds().back(), 0x7D);
      beeps.push_back(f);
    }
  }
  // Six hidden frames, then 0.36, an overshoot to 0.57, and 0.53 from the ninth frame on.
  EXPECT_EQ(scales, (std::vector<float>{0, 0, 0, 0, 0, 0, 0.36f, 0.57f, 0.53f, 0.53f, 0.53f, 0.53f}));
  // At distance 0 the period is (4 << 0) + 2 = 6. The lighter palette shows on the beep's frame
  // and the one after it, hence frames 1, 6, 7 and 12.
  EXPECT_EQ(beeps, (std::vector<int32_t>{6, 12}));
  EXPECT_EQ(blinks,
            (std::vector<bool>{true, false, false, false, false, true, true, false, false, false, false, true}));
  // Each step leaves a third of the gap. From 55 toward 57 the first gives about 56.33, and after
  // twelve almost nothing of the 2 remains.
  EXPECT_NEAR(icon().y(), 57.0 - 2.0 * std::pow(1.0 / 3.0, 12.0), 1e-4) << "eases toward 10 above the head";
}

TEST_F(PulseStone, TheBeepSlowsWithTheMapsDistance) {
  // m = 7q + r: map 12 is q 1, r 5 (distance 4), map 37 is q 5, r 2 (distance 5) and
  // map 34 is q 4, r 6 (distance 8).
  const std::pair<int16_t, int32_t> cases[] = {{12, 66}, {37, 130}};  // 4 << d, plus two
  call::load_rom_range(rdram, kPulseIconOverlay.rom_start, kPulseIconOverlay.rom_end, kFieldIconRegion);
  // The bit and word are set by hand and no update runs, so the draw alone drives the counter in
  // this test.
  player.flags2() |= PlayerRecord::kPulseIconOn;
  data::pulse_icon_fn(rdram) = 0x802B74F0u;
  for (const auto& [map, period] : cases) {
    SCOPED_TRACE(map);
    status.room() = map;
    // A count left over from the previous case would bring the first beep too early.
    icon().pulse() = 0;
    int32_t beep_at = 0;
    // Ends at the first beep; 140 leaves room for the longest period of 130, and without a beep
    // the result stays 0 and fails the check.
    for (int32_t f = 1; f <= 140 && beep_at == 0; ++f) {
      const size_t heard = sounds().size();
      draw_field_icons(rdram);
      if (sounds().size() != heard)
        beep_at = f;
    }
    EXPECT_EQ(beep_at, period);
  }
  status.room() = 34;
  // Starts away from 0 so that the reset is visible.
  icon().pulse() = 7;
  draw_field_icons(rdram);
  EXPECT_EQ(icon().pulse(), 0) << "out of reach: no period";
  EXPECT_EQ(image_draws().back().palette, 0x802B7C60u);
}

TEST_F(PulseStone, ItGoesAtOnceWhenItMayNoLongerShow) {
  struct Case {
    const char* why;
    // A plain function pointer, filled by lambdas that capture nothing. The records are views onto
    // guest memory, so changes made through these copies reach the real player and status.
    void (*lose)(PlayerRecord, GameStatusRecord);
  };
  // Room 40 is q 5, r 5, so it lies 5 + 3 = 8 from the stone's map, the distance that gets no
  // period in the test above.
  const Case cases[] = {
      {"the stone is put away", [](PlayerRecord p, GameStatusRecord) { p.flags2() &= ~PlayerRecord::kPulseIconB; }},
      {"a menu opens", [](PlayerRecord p, GameStatusRecord) { p.flags() |= PlayerRecord::kMenuOpen; }},
      {"the whirl carries the player", [](PlayerRecord p, GameStatusRecord) { p.action_state() = 31; }},
      {"another map", [](PlayerRecord, GameStatusRecord s) { s.room() = 40; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Undoes what the previous case took away. With the word at 0 as well, the next update loads
    // and starts the icon afresh.
    player.flags2() = (player.flags2() & ~PlayerRecord::kPulseIconOn) | PlayerRecord::kPulseIconB;
    player.flags() &= ~PlayerRecord::kMenuOpen;
    player.action_state() = kActionStanding;
    status.room() = 2;
    data::pulse_icon_fn(rdram) = 0;
    update_pulse_icon(rdram);
    // Nine steps after the init reach the resting scale, so each case ends an icon that is fully
    // shown.
    for (int32_t i = 0; i < 9; ++i)
      update_pulse_icon(rdram);
    ASSERT_FLOAT_EQ(icon().scale(), 0.53f);
    c.lose(player, status);
    // One update must clear both the word and the bit, with no shrinking or fading first.
    update_pulse_icon(rdram);
    EXPECT_EQ(data::pulse_icon_fn(rdram), 0u);
    EXPECT_EQ(player.flags2() & PlayerRecord::kPulseIconOn, 0u);
  }
}

class SpyIcon : public IconOverlays {
 protected:
  SpyIconRecord icon() { return SpyIconRecord(rdram, kSpyRecord); }
};

TEST_F(SpyIcon, ItWaitsForTheLocksPopsInShowsFadesAndClearsTheRequest) {
  player_contact(rdram).ispy_trigger() = 1;
  // The lock does not stop the load and init, only the step out of phase 0.
  player.flags() |= PlayerRecord::kInputLocked;
  update_ispy_icon(rdram);  // load and init
  EXPECT_EQ(data::ispy_icon_fn(rdram), 0x802B735Cu);
  EXPECT_EQ(icon().alpha(), 255);
  update_ispy_icon(rdram);
  update_ispy_icon(rdram);
  EXPECT_EQ(icon().phase(), 0) << "waits while the input is locked";
  player.flags() &= ~PlayerRecord::kInputLocked;
  player_contact(rdram).ispy_trigger() = 0;  // a running icon finishes by itself
  int32_t frames = 0, pop_in = 0, faded = 0;
  std::vector<int32_t> alphas;
  std::vector<uint32_t> palettes;
  // The limit keeps an icon that never ends from hanging the test.
  while (data::ispy_icon_fn(rdram) != 0 && frames < 200) {
    ++frames;
    update_ispy_icon(rdram);
    if (pop_in == 0 && icon().scale() > 0.0f)
      pop_in = frames;
    if (icon().alpha() < 255)
      alphas.push_back(icon().alpha());
    if (icon().alpha() == 0 && faded == 0)
      faded = frames;
    // The draw follows the update, so the frame that ends the icon draws nothing and adds no
    // palette.
    image_draws().clear();
    draw_field_icons(rdram);
    if (!image_draws().empty())
      palettes.push_back(image_draws()[0].palette);
  }
  // One frame to leave the wait, 17 of delay (ages 0 to 16), then 0.36, 0.57 with the sound.
  EXPECT_EQ(pop_in, 18);
  EXPECT_EQ(sounds(), (std::vector<int32_t>{0x17B}));
  // The alpha drops by 64 a frame: 255, 191, 127, 63, and the last step stops at 0 instead of
  // going to -1.
  EXPECT_EQ(alphas, (std::vector<int32_t>{191, 127, 63, 0}));
  EXPECT_EQ(frames, faded) << "ends the frame the alpha reaches 0";
  EXPECT_EQ(data::ispy_icon_fn(rdram), 0u);
  EXPECT_EQ(player.flags2() & PlayerRecord::kSpyIconOn, 0u);
  // The palette turns every four drawn frames and freezes once the fade begins.
  ASSERT_GE(palettes.size(), 12u);
  // The counter goes up before the palette is picked, so the first palette shows for three draws
  // (i 0 to 2), the next two for four each, and i 11 is back at the first.
  for (size_t i = 0; i < 12; ++i)
    EXPECT_EQ(palettes[i], (0x802B7BA0u + 0x20u * static_cast<uint32_t>(((i + 1) % 12) / 4))) << i;
  // The last three draws are the fade at 191, 127 and 63, and the fourth from the end is the last
  // one before it, so equal palettes mean the counter stood still.
  EXPECT_EQ(palettes[palettes.size() - 1], palettes[palettes.size() - 4]);
}

TEST_F(SpyIcon, AMenuInTheDelaySkipsThePopIn) {
  player_contact(rdram).ispy_trigger() = 1;
  update_ispy_icon(rdram);
  update_ispy_icon(rdram);  // leaves the wait
  update_ispy_icon(rdram);  // one frame of delay
  player.flags() |= PlayerRecord::kMenuOpen;
  update_ispy_icon(rdram);
  // The menu moves the icon from the delay straight to its fade.
  EXPECT_EQ(icon().phase(), 3);
  std::vector<int32_t> alphas;
  for (int32_t i = 0; i < 10 && data::ispy_icon_fn(rdram) != 0; ++i) {
    update_ispy_icon(rdram);
    // The scale is at its resting value from the first fading frame, without passing through 0.36
    // and 0.57.
    EXPECT_FLOAT_EQ(icon().scale(), 0.53f);
    alphas.push_back(icon().alpha());
  }
  EXPECT_EQ(alphas, (std::vector<int32_t>{191, 127, 63, 0}));
  EXPECT_TRUE(sounds().empty()) << "no pop-in sound";
  EXPECT_EQ(data::ispy_icon_fn(rdram), 0u);
  // Nothing in this test withdraws the request, so the 0 comes from the icon's own end.
  EXPECT_EQ(player_contact(rdram).ispy_trigger(), 0);
}

}  // namespace icon_overlay_tests
}  // namespace game::player_testing
