#pragma once

// Entity kinds of the overlay sections in a test: the entity room of the entity tests with the resident kind
// section and the trigonometry tables, the player at rest, entities with their data
// buffers and kind data laid out by the test, command lists of the test's own, and
// recording stand-ins (argument words, the two float argument registers and four stack
// words) that a test puts at the services it watches and that are put back after it.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <numbers>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "entities_models/entity_commands.h"
#include "entity_frame_fixture.h"
#include "game_data/camera.h"
#include "game_data/matrix.h"
#include "game_data/player_record.h"
#include "recomp/overlays.h"

namespace game::overlay_kind_testing {

using guest::addr_t;

struct Taken {
  uint32_t address;
  uint32_t a0, a1, a2, a3;
  float f12, f14;
  uint32_t s10, s14, s18, s1c;  // the stack words past the four argument slots
  float a(int n) const {
    const uint32_t w[] = {a0, a1, a2, a3};
    float f;
    std::memcpy(&f, &w[n], 4);
    return f;
  }
  float s(int n) const {
    const uint32_t w[] = {s10, s14, s18, s1c};
    float f;
    std::memcpy(&f, &w[n], 4);
    return f;
  }
};

inline std::vector<Taken>& taken() {
  static std::vector<Taken> log;
  return log;
}
inline std::map<uint32_t, uint32_t>& answers() {
  static std::map<uint32_t, uint32_t> results;
  return results;
}
inline std::vector<Taken> taken_by(uint32_t address) {
  std::vector<Taken> out;
  for (const Taken& t : taken())
    if (t.address == address)
      out.push_back(t);
  return out;
}

template <uint32_t Address>
void taking_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const uint32_t sp = static_cast<uint32_t>(ctx->r29);
  taken().push_back({Address, static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5),
                     static_cast<uint32_t>(ctx->r6), static_cast<uint32_t>(ctx->r7), ctx->f12.fl, ctx->f14.fl,
                     guest::load<uint32_t>(rdram, sp + 0x10), guest::load<uint32_t>(rdram, sp + 0x14),
                     guest::load<uint32_t>(rdram, sp + 0x18), guest::load<uint32_t>(rdram, sp + 0x1C)});
  const auto answer = answers().find(Address);
  ctx->r2 = answer == answers().end() ? 0 : static_cast<int32_t>(answer->second);
  ctx->f0.fl = 0.0f;
}

// Kinds' callbacks named by the test's lists: each records its call.
inline constexpr addr_t kMarkers = 0x80660400;
constexpr addr_t marker(int i) { return kMarkers + 0x10u * static_cast<addr_t>(i); }

class KindTest : public testing::EntityTest {
 protected:
  static constexpr addr_t kData = 0x80680000, kKindData = 0x80690000, kCommandLists = 0x806A0000;
  static constexpr addr_t kColliders = 0x806B0000;

  void SetUp() override {
    EntityTest::SetUp();
    // The kinds' lists run through the game's own stepping of command lists, which the
    // entity frame's tests record instead.
    const uint32_t stepping[] = {call::step_entity_commandlist.address};
    recomp::overlays::restore_replaced_functions(stepping);
    load_section(guest::kSection5);
    test_data::install_trigonometry_tables(rdram);
    taken().clear();
    answers().clear();
    const PlayerRecord player = player_record(rdram);
    for (uint32_t i = 0; i < PlayerRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, player.address() + i, 0);
    player_contact(rdram).floor_collider() = -1;
    stand_in_marker<0>();
    stand_in_marker<1>();
    stand_in_marker<2>();
  }
  void TearDown() override {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      recomp::overlays::replace_function(it->first, it->second);
    saved_.clear();
    EntityTest::TearDown();
  }

  template <int I>
  void stand_in_marker() {
    recomp::overlays::replace_function(marker(I), &taking_stand_in<marker(I)>);
  }
  // Stand-ins at the addresses, put back when the test ends.
  template <const auto& Addresses>
  void stand_ins() {
    [&]<size_t... I>(std::index_sequence<I...>) { (stand_in<Addresses[I]>(), ...); }
    (std::make_index_sequence<std::size(Addresses)>{});
  }
  template <uint32_t Address>
  void stand_in() {
    saved_.push_back({Address, get_function(static_cast<int32_t>(Address))});
    recomp::overlays::replace_function(Address, &taking_stand_in<Address>);
  }
  // For a function that has no body in the program yet.
  template <uint32_t Address>
  void stand_in_unbuilt() {
    recomp::overlays::replace_function(Address, &taking_stand_in<Address>);
  }

  // An entity of a kind in `slot`, with a zeroed data buffer of `data_size` bytes and
  // kind data at kKindData.
  Entity kind_entity(int32_t slot, uint32_t data_size = 0x400, float x = 0, float y = 0, float z = 0) {
    const Entity e = place_entity(slot, blueprint(slot, 0), x, y, z);
    const addr_t data = kData + 0x1000u * static_cast<addr_t>(slot);
    for (uint32_t i = 0; i < data_size; i += 4)
      guest::store<uint32_t>(rdram, data + i, 0);
    e.data_buffer() = data;
    e.kind_data() = kKindData;
    e.alpha() = 0xFF;
    return e;
  }

  // A command list at kCommandLists + offset: `words`, started as the entity's list.
  void give_list(Entity e, const std::vector<uint32_t>& words, uint32_t offset = 0) {
    const addr_t at = kCommandLists + offset;
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<uint32_t>(rdram, at + 4 * static_cast<addr_t>(i), words[i]);
    entity_start_commandlist(rdram, e, at);
  }
  // How far the entity's list has come, in words from its start.
  int32_t list_words_done(Entity e, uint32_t offset = 0) {
    return static_cast<int32_t>((e.command_position() - (kCommandLists + offset)) / 4);
  }
  // A list that waits on `callback` and then marks that it went on.
  void wait_on(Entity e, uint32_t callback) {
    give_list(e, {static_cast<uint32_t>(EntityCommand::Wait), 0, callback, static_cast<uint32_t>(EntityCommand::Call),
                  marker(0), static_cast<uint32_t>(EntityCommand::Wait), 0, 0});
    run_entity_commandlist(rdram, e);
  }
  // How often the list went on past the callback it waits on.
  size_t went_on() { return taken_by(marker(0)).size(); }

  CameraRecord camera0() { return cameras(rdram, 0); }

  std::vector<std::pair<uint32_t, recomp_func_t*>> saved_;
};

}  // namespace game::overlay_kind_testing
