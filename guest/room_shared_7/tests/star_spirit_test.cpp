// The spirit arrival of the area-end rooms: every copy registered at its address in its
// section and called through the lookup with its room resident; the set-ups read back
// from the record, the effects' data and the recorded spawns, shadows and sound moves;
// the whole arrival run call by call against the milestones the game counts
// (travel, two pauses of 60, a slow-down of 120, a rise of 120, the bob), the easing
// curves taken from the game's own routine; and a heap with no room for the record.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "boot_core/easing.h"
#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "data/game_data.h"
#include "effect_overlays/keyed_layer_sprite.h"
#include "effect_overlays/tilted_figure.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_7/star_spirit.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/bytecode.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace star_spirit_test {
namespace {

using guest::addr_t;
using namespace game::testing;

constexpr addr_t kScript = 0x80420000, kArgs = 0x80420400, kEffects = 0x80430000;
constexpr int32_t kRecordVariable = -50000000 + 1;

struct Spawn {
  int32_t effect, kind;
  float x, y, z, scale;
  int32_t duration;
  addr_t instance;
};
std::vector<Spawn> spawns;
std::vector<std::vector<float>> shadows, sounds;

addr_t spawn(guest::Rdram rdram, int32_t effect, int32_t kind, float x, float y, float z, float scale,
             int32_t duration) {
  // Each instance with a data block of its own, filled with what an effect's own code
  // would not leave there.
  const addr_t instance = kEffects + 0x200 * static_cast<addr_t>(spawns.size());
  EffectObject(rdram, instance).data() = instance + 0x20;
  for (addr_t i = 0; i < 0x78; i += 4)
    guest::store<uint32_t>(rdram, instance + 0x20 + i, 0x41F00000);  // 30.0
  spawns.push_back({effect, kind, x, y, z, scale, duration, instance});
  return instance;
}
addr_t spawn_7b(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration) {
  return spawn(rdram, 0x7B, kind, x, y, z, scale, duration);
}
addr_t spawn_83(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration) {
  return spawn(rdram, 0x83, kind, x, y, z, scale, duration);
}
int32_t shadow(guest::Rdram, int32_t kind, float x, float y, float z) {
  shadows.push_back({static_cast<float>(kind), x, y, z});
  return 40 + static_cast<int32_t>(shadows.size());
}
int32_t sound_at(guest::Rdram, uint32_t id, uint32_t flags, float x, float y, float z) {
  sounds.push_back({static_cast<float>(id), static_cast<float>(flags), x, y, z});
  return 1;
}

class StarSpiritCopies : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    data::oscillation_constants(rdram, 10 - 7) = std::numbers::pi;  // the cosine blend's half turn
    data::contextWordsPointer(rdram) = data::kFieldContextWords;
    spawns.clear();
    shadows.clear();
    sounds.clear();
    using recomp::overlays::replace_function;
    replace_function(effects::spawn_effect_7b.address, guest::entry<&spawn_7b>);
    replace_function(effects::spawn_effect_83.address, guest::entry<&spawn_83>);
    replace_function(call::create_shadow_type.address, guest::entry<&shadow>);
    replace_function(call::sound_loop_set_position.address, guest::entry<&sound_at>);
    script().argPointer() = kArgs;
    far_player();
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  StarSpiritEffectRecord record() { return StarSpiritEffectRecord(rdram, static_cast<addr_t>(script().localWords(0))); }
  void far_player() {
    player_record(rdram).pos_x() = 5000.0f;
    player_record(rdram).pos_y() = 0.0f;
    player_record(rdram).pos_z() = 5000.0f;
  }
  template <class Values, size_t N>
  void bring_in(const guest::CopyRow<Values> (&rows)[N], recomp_func_t* entry) {
    const auto sections = guest::testing::bind_copy_sections(std::span<const guest::CopyRow<Values>>(rows));
    for (const auto& row : rows)
      ASSERT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
  }
  // The room of `section`, resident, and the address of each of its functions.
  struct Room {
    size_t section;
    addr_t arrival, hover, sync, wait, func3, bob;
  };
  static addr_t in(std::span<const guest::CopyPlace> places, size_t section) {
    return guest::copy_address_in(places, section);
  }
  Room room(size_t section) {
    guest::testing::make_section_resident(
        section, guest::testing::bind_copy_sections(
                     std::span<const guest::CopyRow<guest::NoCopyValues>>(kStarSpiritEffectHoverCopies))
                     .at(section));
    return {section,
            in(kStarSpiritEffectBeginArrivalCopies, section),
            in(kStarSpiritEffectBeginHoverCopies, section),
            in(kStarSpiritEffectSyncSoundCopies, section),
            in(kStarSpiritEffectWaitSignalCopies, section),
            func3_of(section),
            in(kStarSpiritEffectHoverCopies, section)};
  }
  static addr_t func3_of(size_t section) {
    for (const auto& row : kStarSpiritEffectFunc3Copies)
      if (row.section == section)
        return row.address;
    return 0;
  }
  int32_t call(addr_t address, const std::vector<int32_t>& words = {}, bool initial = true) {
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
  // Image 0x102, 3 travel calls from (0, 0, 0) to (30, 27, -60), hover at 45.5, shadow at 20.
  void begin_arrival(const Room& r, int32_t travel = 3) {
    ASSERT_EQ(call(r.arrival, {0x102, travel, 0, 0, 0, 30, 27, -60, FX(45.5), 20}), kScriptDoneGoOn);
  }
  Effect83Part carrier() { return Effect83Part(rdram, EffectObject(rdram, record().carrier_effect()).data()); }
  Effect7bPart spirit() { return Effect7bPart(rdram, EffectObject(rdram, record().spirit_effect()).data()); }
  static std::string where(const Room& r) { return "section " + std::to_string(r.section); }
};

std::vector<size_t> rooms() {
  std::vector<size_t> sections;
  for (const auto& row : kStarSpiritEffectFunc3Copies)
    sections.push_back(row.section);
  return sections;
}

TEST_F(StarSpiritCopies, EveryCopyIsItsFamilysBodyAtItsAddress) {
  EXPECT_CHILD_OK([&] {
    bring_in(kStarSpiritEffectBeginArrivalCopies, &guest::copy_entry<&StarSpiritEffectBeginArrival>);
    bring_in(kStarSpiritEffectBeginHoverCopies, &guest::copy_entry<&StarSpiritEffectBeginHover>);
    bring_in(kStarSpiritEffectSyncSoundCopies, &guest::copy_entry<&StarSpiritEffectSyncSound>);
    bring_in(kStarSpiritEffectWaitSignalCopies, &guest::copy_entry<&StarSpiritEffectWaitSignal>);
    bring_in(kStarSpiritEffectFunc3Copies, &guest::copy_entry<&StarSpiritEffectFunc3>);
    bring_in(kStarSpiritEffectHoverCopies, &guest::copy_entry<&StarSpiritEffectHover>);
  });
}

TEST_F(StarSpiritCopies, TheArrivalsSetUpTakesANewRecordEveryInitialCall) {
  EXPECT_CHILD_OK([&] {
    for (const size_t section : rooms()) {
      const Room r = room(section);
      spawns.clear();
      // A repeat call does nothing.
      script().localWords(0) = 0;
      EXPECT_EQ(call(r.arrival, {0x102, 3, 0, 0, 0, 30, 27, -60, FX(45.5), 20}, false), kScriptDoneGoOn);
      EXPECT_EQ(script().localWords(0), 0) << where(r);
      EXPECT_TRUE(spawns.empty());
      // The block the heap hands out next, filled first: the set-up clears what it must.
      const addr_t block = call::game_alloc(rdram, StarSpiritEffectRecord::kSize);
      for (addr_t i = 0; i < StarSpiritEffectRecord::kSize; i += 4)
        guest::store<uint32_t>(rdram, block + i, 0x7FFF7FFF);
      call::game_free(rdram, block);
      begin_arrival(r);
      const StarSpiritEffectRecord rec = record();
      EXPECT_EQ(rec.address(), block) << where(r);
      EXPECT_EQ(ScriptVar(ScriptInstance(rdram, 0), kRecordVariable).get_int(), static_cast<int32_t>(block));
      EXPECT_EQ(rec.image_index(), 0x102);
      EXPECT_EQ(rec.travel_frames(), 3);
      EXPECT_EQ(rec.target_x(), 30.0f);
      EXPECT_EQ(rec.target_y(), 27.0f);
      EXPECT_EQ(rec.target_z(), -60.0f);
      EXPECT_EQ(rec.hover_y(), 45.5f);
      EXPECT_EQ(rec.shadow_y(), 20.0f);
      EXPECT_EQ(rec.start_y(), 0.0f);
      for (const int16_t word : {rec.signal().get(), rec.spin_mode().get(), rec.hover_mode().get(), rec.phase().get(),
                                 rec.phase_timer().get()})
        EXPECT_EQ(word, 0) << where(r);
      ASSERT_EQ(spawns.size(), 1u);
      EXPECT_EQ(spawns[0].effect, 0x83);
      EXPECT_EQ(spawns[0].kind, 2);
      EXPECT_EQ(spawns[0].scale, 1.0f);
      EXPECT_EQ(spawns[0].duration, 0);
      EXPECT_EQ(rec.carrier_effect(), spawns[0].instance);
      // The next initial call: a record and a carrier of its own; the old one kept as it was.
      rec.phase() = 4;
      begin_arrival(r);
      EXPECT_NE(record().address(), block);
      EXPECT_EQ(rec.phase(), 4) << "the first record is left alone";
      EXPECT_EQ(spawns.size(), 2u);
      reset_game_state();
    }
  });
}

TEST_F(StarSpiritCopies, TheHoverSetUpPlacesTheSpiritAndItsShadow) {
  EXPECT_CHILD_OK([&] {
    for (const size_t section : rooms()) {
      const Room r = room(section);
      spawns.clear();
      shadows.clear();
      const addr_t block = call::game_alloc(rdram, StarSpiritEffectRecord::kSize);
      for (addr_t i = 0; i < StarSpiritEffectRecord::kSize; i += 4)
        guest::store<uint32_t>(rdram, block + i, 0x00050005);
      call::game_free(rdram, block);
      EXPECT_EQ(call(r.hover, {0x1234, -80, 66, FX(12.25), 3}, false), kScriptDoneGoOn);
      EXPECT_TRUE(spawns.empty());
      ASSERT_EQ(call(r.hover, {0x1234, -80, 66, FX(12.25), 3}), kScriptDoneGoOn);
      const StarSpiritEffectRecord rec = record();
      ASSERT_EQ(rec.address(), block) << where(r);
      EXPECT_EQ(rec.image_index(), 0x1234);
      EXPECT_EQ(rec.target_x(), -80.0f);
      EXPECT_EQ(rec.hover_y(), 66.0f);
      EXPECT_EQ(rec.target_z(), 12.25f);
      EXPECT_EQ(rec.shadow_y(), 3.0f);
      EXPECT_EQ(rec.hover_counter(), 270);
      EXPECT_EQ(rec.phase(), 5) << "not set by the hover";
      EXPECT_EQ(rec.signal(), 5);
      EXPECT_EQ(ScriptVar(ScriptInstance(rdram, 0), kRecordVariable).get_int(), 0) << "no shared variable";
      ASSERT_EQ(spawns.size(), 1u);
      EXPECT_EQ(spawns[0].effect, 0x7B);
      EXPECT_EQ(spawns[0].kind, 1);
      EXPECT_EQ(spawns[0].x, -80.0f);
      EXPECT_EQ(spawns[0].y, 66.0f);
      EXPECT_EQ(spawns[0].z, 12.25f);
      EXPECT_EQ(spawns[0].scale, 1.0f);
      EXPECT_EQ(spawns[0].duration, 0);
      EXPECT_EQ(spirit().variant(), 0x34);
      EXPECT_EQ(spirit().tilt(), 0.0f);
      EXPECT_EQ(spirit().heading(), 30.0f) << "the heading is the effect's";
      EXPECT_EQ(shadows, (std::vector<std::vector<float>>{{0, -80, 3, 12.25f}}));
      EXPECT_EQ(rec.shadow_id(), 41);
      reset_game_state();
    }
  });
}

TEST_F(StarSpiritCopies, TheSoundFollowsAndTheWaitsReadTheRecord) {
  EXPECT_CHILD_OK([&] {
    for (const size_t section : rooms()) {
      const Room r = room(section);
      begin_arrival(r);
      const StarSpiritEffectRecord rec = record();
      rec.pos_x() = 1.5f;
      rec.pos_y() = -2.0f;
      rec.pos_z() = 8.0f;
      // Blocked below phase 2 (compared signed), done from there on; the sound moves every call.
      const std::pair<int16_t, int32_t> phases[] = {{0, 0}, {1, 0}, {-1, 0}, {2, 2}, {3, 2}, {9, 2}};
      for (const auto& [phase, result] : phases) {
        rec.phase() = phase;
        sounds.clear();
        EXPECT_EQ(call(r.sync, {}, false), result) << "phase " << phase << ", " << where(r);
        EXPECT_EQ(sounds, (std::vector<std::vector<float>>{{0xA2, 0, 1.5f, -2.0f, 8.0f}}));
      }
      // The awaited value is resolved on every call.
      rec.signal() = 2;
      script().localWords(5) = 1;
      EXPECT_EQ(call(r.wait, {LW(5)}), kScriptBlocked) << where(r);
      script().localWords(5) = 2;
      EXPECT_EQ(call(r.wait, {LW(5)}, false), kScriptDoneGoOn);
      rec.signal() = -1;
      EXPECT_EQ(call(r.wait, {-1}, false), kScriptDoneGoOn) << "the signal is widened with its sign";
      EXPECT_EQ(call(r.wait, {0xFFFF}, false), kScriptBlocked);
      reset_game_state();
    }
  });
}

// The milestones of the arrival with 3 travel calls, counted from the first call.
TEST_F(StarSpiritCopies, TheArrivalRunsItsPhasesCallByCall) {
  EXPECT_CHILD_OK([&] {
    for (const size_t section : rooms()) {
      const Room r = room(section);
      spawns.clear();
      shadows.clear();
      begin_arrival(r);
      const StarSpiritEffectRecord rec = record();
      const auto step = [&] { EXPECT_EQ(call(r.func3, {}, false), kScriptBlocked) << where(r); };
      carrier().state() = 0;
      carrier().tick() = 17;
      // The travel: elapsed 0, 1, 2 of 3, x and z linear, y cubic ease-out (27 - (3 - t)^3).
      const float want_x[] = {0, 10, 20}, want_y[] = {0, 19, 26}, want_z[] = {0, -20, -40};
      for (int t = 0; t < 3; ++t) {
        step();
        EXPECT_EQ(rec.pos_x(), want_x[t]) << "travel " << t << ", " << where(r);
        EXPECT_EQ(rec.pos_y(), want_y[t]);
        EXPECT_EQ(rec.pos_z(), want_z[t]);
        EXPECT_EQ(carrier().x(), want_x[t]);
        EXPECT_EQ(carrier().y(), want_y[t]);
        EXPECT_EQ(carrier().z(), want_z[t]);
      }
      EXPECT_EQ(rec.phase(), kSpiritFirstPause);
      EXPECT_EQ(rec.phase_timer(), 0);
      // The first pause: 60 calls, then the carrier's own rise from its start.
      for (int i = 0; i < 59; ++i)
        step();
      EXPECT_EQ(rec.phase(), kSpiritFirstPause);
      EXPECT_EQ(carrier().tick(), 17);
      step();
      EXPECT_EQ(rec.phase(), kSpiritSecondPause);
      EXPECT_EQ(carrier().state(), 1);
      EXPECT_EQ(carrier().tick(), 0);
      EXPECT_EQ(carrier().x(), 20.0f) << "the carrier stays where the travel left it";
      // The second pause: the spirit appears in its 60th call, already turned by 36 and
      // placed at the target's x and z at the height the travel left.
      for (int i = 0; i < 59; ++i)
        step();
      EXPECT_EQ(spawns.size(), 1u);
      step();
      ASSERT_EQ(spawns.size(), 2u) << where(r);
      EXPECT_EQ(spawns[1].effect, 0x7B);
      EXPECT_EQ(spawns[1].kind, 1);
      EXPECT_EQ(spawns[1].x, 30.0f);
      EXPECT_EQ(spawns[1].y, 27.0f);
      EXPECT_EQ(spawns[1].z, -60.0f);
      EXPECT_EQ(spawns[1].duration, 0);
      EXPECT_EQ(shadows, (std::vector<std::vector<float>>{{0, 30, 20, -60}}));
      EXPECT_EQ(rec.shadow_id(), 41);
      EXPECT_EQ(spirit().variant(), 0x02);
      EXPECT_EQ(spirit().tilt(), 0.0f);
      EXPECT_EQ(rec.phase(), kSpiritSlowDown);
      EXPECT_EQ(rec.spin_mode(), kSpiritFreeSpin);
      EXPECT_EQ(rec.spin_speed(), 36.0f);
      EXPECT_EQ(rec.spin_angle(), 36.0f);
      EXPECT_EQ(spirit().heading(), 36.0f);
      EXPECT_EQ(spirit().x(), 30.0f);
      EXPECT_EQ(spirit().y(), 26.0f);
      EXPECT_EQ(spirit().z(), -60.0f);
      // The slow-down: each call adds the speed of its own elapsed count (36 first); the
      // 120th adds nothing, the spin having ended, so the last added is elapsed 118's.
      float angle = 36.0f, added = 0.0f;
      for (int t = 0; t < 119; ++t) {
        step();
        added = update_lerp(rdram, 0, 36.0f, 19.0f, t, 120);
        angle = std::fmod(angle + added, 360.0f);
        EXPECT_NEAR(rec.spin_angle(), angle, 1e-3) << "slow-down " << t << ", " << where(r);
        EXPECT_EQ(spirit().heading(), rec.spin_angle());
      }
      EXPECT_EQ(rec.spin_speed(), added);
      EXPECT_NEAR(added, 36.0f - 17.0f * 118.0f / 120.0f, 1e-4);
      EXPECT_EQ(rec.signal(), kSpiritSignalStarted);
      const float spin_from = rec.spin_angle();
      step();
      EXPECT_EQ(rec.phase(), kSpiritSettled);
      EXPECT_EQ(rec.spin_mode(), kSpiritRiseTurn);
      EXPECT_EQ(rec.hover_mode(), kSpiritRising);
      EXPECT_EQ(rec.signal(), kSpiritSignalRising);
      EXPECT_EQ(rec.spin_from(), spin_from) << "no speed added in the last call";
      // That call already rose once (elapsed 0): the heading from where the spin ended.
      EXPECT_EQ(rec.spin_angle(), update_lerp(rdram, 4, spin_from, 1440.0f, 0, 120));
      EXPECT_EQ(rec.pos_y(), 27.0f);
      EXPECT_EQ(rec.hover_counter(), 1);
      // The rise: 119 calls more, heading eased on to four turns, height to the hover.
      for (int u = 1; u < 120; ++u) {
        step();
        EXPECT_EQ(rec.spin_angle(), update_lerp(rdram, 4, spin_from, 1440.0f, u, 120)) << "rise " << u;
        EXPECT_EQ(rec.pos_y(), update_lerp(rdram, 10, 27.0f, 45.5f, u, 120)) << "rise " << u;
        EXPECT_EQ(spirit().y(), rec.pos_y());
      }
      EXPECT_NEAR(rec.pos_y(), 45.5f, 0.01f);
      EXPECT_EQ(rec.hover_mode(), kSpiritBobbing);
      EXPECT_EQ(rec.hover_counter(), 270);
      EXPECT_EQ(rec.signal(), kSpiritSignalBobbing);
      const float heading = spirit().heading();
      // The bob: the lowest point first, then 8 degrees a call, over again every 45 calls.
      std::vector<float> heights;
      for (int i = 0; i < 90; ++i) {
        step();
        heights.push_back(rec.pos_y());
        EXPECT_GE(rec.pos_y(), 45.5f);
        EXPECT_LE(rec.pos_y(), 49.5f);
        EXPECT_EQ(spirit().y(), rec.pos_y());
        EXPECT_EQ(spirit().x(), 30.0f);
        EXPECT_EQ(spirit().heading(), heading) << "the rise's last heading stays";
      }
      EXPECT_EQ(heights[0], 45.5f) << where(r);
      EXPECT_EQ(heights[45], heights[0]);
      EXPECT_EQ(heights[50], heights[5]);
      EXPECT_NEAR(heights[11], 45.5f + 2.0f * (1.0f + std::sin((270.0 + 88.0) * std::numbers::pi / 180.0)), 0.01);
      EXPECT_EQ(rec.signal(), kSpiritSignalBobbing);
      // The player near: 30 from the record's point (the travel's last), 20 above the feet.
      // The next bob height is known: the angle is back at 270 + 8 * 90 = 270.
      player_record(rdram).pos_x() = 20.0f + 31.0f;
      player_record(rdram).pos_y() = 45.5f - 20.0f;
      player_record(rdram).pos_z() = -40.0f;
      step();
      EXPECT_EQ(rec.signal(), kSpiritSignalBobbing) << "31 away";
      player_record(rdram).pos_x() = 20.0f + 24.0f;
      step();
      EXPECT_EQ(rec.signal(), kSpiritSignalPlayerNear);
      far_player();
      step();
      EXPECT_EQ(rec.signal(), kSpiritSignalPlayerNear) << "it stays once reached";
      reset_game_state();
    }
  });
}

TEST_F(StarSpiritCopies, ShortAndSettledArrivals) {
  EXPECT_CHILD_OK([&] {
    for (const size_t section : rooms()) {
      const Room r = room(section);
      // No travel calls: the first call writes the target itself and pauses.
      begin_arrival(r, 0);
      EXPECT_EQ(call(r.func3), kScriptBlocked);
      EXPECT_EQ(record().pos_x(), 30.0f) << where(r);
      EXPECT_EQ(record().pos_y(), 27.0f);
      EXPECT_EQ(carrier().z(), -60.0f);
      EXPECT_EQ(record().phase(), kSpiritFirstPause);
      // One call, or a negative count: elapsed 0, the start point.
      for (const int32_t travel : {1, -5}) {
        begin_arrival(r, travel);
        call(r.func3);
        EXPECT_EQ(record().pos_x(), 0.0f) << travel << ", " << where(r);
        EXPECT_EQ(carrier().y(), 0.0f);
        EXPECT_EQ(record().phase(), kSpiritFirstPause);
      }
      // Settled, with no hover and no spin: nothing changes.
      begin_arrival(r);
      const StarSpiritEffectRecord rec = record();
      rec.phase() = kSpiritSettled;
      rec.hover_mode() = kSpiritNoHover;
      rec.spin_mode() = kSpiritNoSpin;
      std::vector<uint8_t> before(StarSpiritEffectRecord::kSize);
      for (addr_t i = 0; i < StarSpiritEffectRecord::kSize; ++i)
        before[i] = guest::load<uint8_t>(rdram, rec.address() + i);
      EXPECT_EQ(call(r.func3), kScriptBlocked);
      for (addr_t i = 0; i < StarSpiritEffectRecord::kSize; ++i)
        EXPECT_EQ(guest::load<uint8_t>(rdram, rec.address() + i), before[i]) << "byte " << i << ", " << where(r);
      reset_game_state();
    }
  });
}

TEST_F(StarSpiritCopies, TheBobAloneMeasuresOnTheGround) {
  EXPECT_CHILD_OK([&] {
    for (const size_t section : rooms()) {
      const Room r = room(section);
      ASSERT_EQ(call(r.hover, {7, -80, 66, 12, 3}), kScriptDoneGoOn);
      const StarSpiritEffectRecord rec = record();
      rec.signal() = 0;
      spirit().heading() = 123.0f;
      std::vector<float> heights;
      for (int i = 0; i < 46; ++i) {
        EXPECT_EQ(call(r.bob, {}, i == 0), kScriptBlocked) << where(r);
        heights.push_back(rec.pos_y());
        EXPECT_EQ(spirit().x(), -80.0f);
        EXPECT_EQ(spirit().y(), rec.pos_y());
        EXPECT_EQ(spirit().z(), 12.0f);
      }
      EXPECT_EQ(heights[0], 66.0f) << "the lowest point first, " << where(r);
      EXPECT_EQ(heights[45], heights[0]);
      EXPECT_EQ(rec.hover_counter(), 278);
      EXPECT_EQ(spirit().heading(), 123.0f) << "the heading is not the bob's";
      EXPECT_EQ(rec.signal(), 0);
      // 30 on the ground plane from the target is near, whatever the height.
      player_record(rdram).pos_x() = -80.0f + 30.01f;
      player_record(rdram).pos_y() = 500.0f;
      player_record(rdram).pos_z() = 12.0f;
      call(r.bob, {}, false);
      EXPECT_EQ(rec.signal(), 0);
      player_record(rdram).pos_x() = -80.0f;
      player_record(rdram).pos_z() = 12.0f + 30.0f;
      call(r.bob, {}, false);
      EXPECT_EQ(rec.signal(), kSpiritSignalPlayerNear);
      far_player();
      call(r.bob, {}, false);
      EXPECT_EQ(rec.signal(), kSpiritSignalPlayerNear);
      reset_game_state();
    }
  });
}

// A heap with no room for the record: no record, no effect, and the waits over, so that
// the room's script goes on without the spirit.
TEST_F(StarSpiritCopies, AFullHeapLeavesNoRecordAndEndsTheWaits) {
  EXPECT_CHILD_OK([&] {
    const Room r = room(rooms().front());
    for (const uint32_t size : {0x10000u, 0x1000u, 0x100u, 0x10u})
      while (call::game_alloc(rdram, size) != 0) {
      }
    script().localWords(0) = 0x1234;
    begin_arrival(r);
    EXPECT_EQ(script().localWords(0), 0);
    EXPECT_EQ(ScriptVar(ScriptInstance(rdram, 0), kRecordVariable).get_int(), 0);
    script().localWords(0) = 0x1234;
    EXPECT_EQ(call(r.hover, {7, -80, 66, 12, 3}), kScriptDoneGoOn);
    EXPECT_EQ(script().localWords(0), 0);
    EXPECT_TRUE(spawns.empty());
    EXPECT_TRUE(shadows.empty());
    EXPECT_EQ(call(r.func3), kScriptBlocked);
    EXPECT_EQ(call(r.bob), kScriptBlocked);
    EXPECT_EQ(call(r.sync), kScriptDoneGoOn);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(call(r.wait, {3}), kScriptDoneGoOn);
    EXPECT_TRUE(spawns.empty());
  });
}

}  // namespace
}  // namespace star_spirit_test
}  // namespace game
