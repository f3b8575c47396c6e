#pragma once

// The fixture of the battle script function tests: the battle actor fixture with a player
// actor laid out by the test, scripts that call one function and then count one in a
// local word (so a test sees in which frame the script went past the call), and
// answers queued for the random draws, the screen projection and the HUD elements.

#include <deque>

#include "battle_actor_fixture.h"

namespace game::battle_testing {

inline std::deque<int32_t>& queued_draws() {
  static std::deque<int32_t> draws;
  return draws;
}
// random_number(n): the next queued answer (0 when none is left), recorded with its n.
inline int32_t stand_in_random_number(guest::Rdram, int32_t n) {
  recorded().push_back({call::random_number.address, {static_cast<uint32_t>(n)}});
  if (queued_draws().empty())
    return 0;
  const int32_t draw = queued_draws().front();
  queued_draws().pop_front();
  return draw;
}

// Screen projections land at one point; HUD elements get ids from 60 on.
inline constexpr int32_t kProjectedX = 100, kProjectedY = 80, kFirstHudElement = 60;
inline int32_t& next_hud_element() {
  static int32_t next = kFirstHudElement;
  return next;
}
inline void stand_in_project(guest::Rdram rdram, int32_t camera, float x, float y, float z, addr_t screen_x,
                             addr_t screen_y, addr_t depth) {
  recorded().push_back({call::project_to_screen.address,
                        {static_cast<uint32_t>(camera), std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y),
                         std::bit_cast<uint32_t>(z)}});
  guest::store<int32_t>(rdram, screen_x, kProjectedX);
  guest::store<int32_t>(rdram, screen_y, kProjectedY);
  guest::store<int32_t>(rdram, depth, 7);
}
inline int32_t stand_in_hud_alloc(guest::Rdram, addr_t script) {
  recorded().push_back({call::hud_element_alloc.address, {script}});
  return next_hud_element()++;
}

class BattleNativeTest : public BattleActorTest {
 protected:
  static constexpr int32_t kPassedLocal = 15;  // counts the steps past the call

  void SetUp() override {
    BattleActorTest::SetUp();
    queued_draws().clear();
    next_hud_element() = kFirstHudElement;
    stand_in(call::random_number.address, guest::entry<&stand_in_random_number>);
    stand_in(call::project_to_screen.address, guest::entry<&stand_in_project>);
    stand_in(call::hud_element_alloc.address, guest::entry<&stand_in_hud_alloc>);
    stand_in(call::hud_element_set_screen_pos.address, record_only<call::hud_element_set_screen_pos.address>);
    stand_in(call::hud_element_destroy.address, record_only<call::hud_element_destroy.address>);
    player_address_ = alloc(BattleActor::kSize);
    battle().player_actor() = player_address_;
  }

  BattleActor player() { return BattleActor(rdram, player_address_); }

  // A script that calls `native` with `args`, counts one in local 15 and then waits.
  template <class... Words>
  ScriptInstance call_script(addr_t native, Words... args) {
    testing::Bytecode code(rdram, alloc(0x80));
    code.op(testing::op::CALL_NATIVE, testing::ADDR(native), args...)
        .op(testing::op::ADD_INT, testing::LW(kPassedLocal), 1)
        .op(testing::op::PAUSE_FRAMES, 100000)
        .end();
    return start(code);
  }
  // Runs a script that calls `native` once, to its end, within the frame.
  template <class... Words>
  ScriptInstance run_once(addr_t native, Words... args) {
    const ScriptInstance script = call_script(native, args...);
    frames(1);
    return script;
  }
  static bool passed(ScriptInstance script) { return script.localWords(kPassedLocal) != 0; }

 private:
  addr_t player_address_ = 0;
};

}  // namespace game::battle_testing
