#pragma once

// A fixture for the omo rooms' model code: the room's section resident, the game's
// trigonometry tables, map models by id at a test address (model index = id), a heap
// that hands out one block, and every positional sound recorded.

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "game_data/matrix.h"
#include "game_data/models.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"

namespace game::testing {

struct OmoSound {
  int32_t id;
  uint32_t flags;
  float x, y, z;
};

class OmoModelsTest : public guest::testing::GuestTest {
 public:
  static constexpr guest::addr_t kModels = 0x80300000, kBlock = 0x80312000, kScript = 0x80314000;

 protected:
  static inline std::vector<OmoSound> sounds;
  static inline std::vector<uint32_t> allocations;
  static inline std::vector<guest::addr_t> frees;

  // After the fixture's own set-up; a test may bring in several rooms in turn.
  void set_up_room(size_t section) {
    ASSERT_TRUE(make_room_resident(section));
    test_data::install_trigonometry_tables(rdram);
    sounds.clear();
    allocations.clear();
    frees.clear();
    using recomp::overlays::replace_function;
    replace_function(call::model_index_for_id.address, &guest::entry<&index_for_id>);
    replace_function(call::model_lookup.address, &guest::entry<&lookup>);
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::game_free.address, &guest::entry<&release>);
    replace_function(call::sound_play_positional.address, &guest::entry<&sound>);
  }
  static Model model_at(guest::Rdram rdram, int32_t id) { return Model(rdram, kModels + Model::kSize * id); }
  Model model(int32_t id) const { return model_at(rdram, id); }
  static void set_translation(FloatMatrix m, float x, float y, float z) {
    for (int i = 0; i < 16; ++i)
      m.entry(i) = (i % 5 == 0) ? 1.0f : 0.0f;
    m.m(3, 0) = x;
    m.m(3, 1) = y;
    m.m(3, 2) = z;
  }
  int32_t call_script(uint32_t function, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, function, ScriptInstance(rdram, kScript),
                                                              initial);
  }
  ScriptInstance script() const { return ScriptInstance(rdram, kScript); }

 private:
  static int32_t index_for_id(guest::Rdram, int32_t id) { return id; }
  static Model lookup(guest::Rdram rdram, int32_t index) { return model_at(rdram, index); }
  static guest::addr_t alloc(guest::Rdram, uint32_t size) {
    allocations.push_back(size);
    return kBlock;
  }
  static int32_t release(guest::Rdram, guest::addr_t block) {
    frees.push_back(block);
    return 0;
  }
  static void sound(guest::Rdram, int32_t id, uint32_t flags, float x, float y, float z) {
    sounds.push_back({id, flags, x, y, z});
  }
};

}  // namespace game::testing
