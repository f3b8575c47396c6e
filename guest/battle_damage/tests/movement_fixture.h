#pragma once

// The fixture of the battle movement tests: the battle script fixture with recording
// stand-ins at the sound, dust and animation services, a script that calls one movement
// command, and frame-by-frame runs that note where the mover was after every frame.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle_script_fixture.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "motion_model.h"
#include "script_interpreter/lifecycle.h"

namespace game::battle_testing {

namespace model = battle_movement_model;

class MovementTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    stand_in(call::sound_play_positional.address, record_only<call::sound_play_positional.address>);
    stand_in(call::emit_step_dust.address, record_only<call::emit_step_dust.address>);
    stand_in(call::change_actor_part_anim.address, record_only<call::change_actor_part_anim.address>);
  }

  // A script calling `native` with `words`; the scripts of earlier cases are ended first
  // so that a test may run many cases.
  ScriptInstance call_script(addr_t native, std::initializer_list<int32_t> words) {
    terminate_all_scripts(rdram);
    return BattleScriptTest::call_script(native, words);
  }

  // One frame-by-frame run: where the mover was after each frame, and how many frames
  // passed before the script went on past the command.
  struct Run {
    std::vector<model::Point> path;
    int frames_until_next = 0;
  };

  // Runs the script until the command after the call has run (at most `limit` frames),
  // noting `where()` after every frame in which the command was still being called.
  template <class Where>
  Run run_until_done(ScriptInstance script, Where where, int limit = 200) {
    Run run;
    for (int i = 0; i < limit; ++i) {
      frames(1);
      ++run.frames_until_next;
      if (script.localWords(kAfterCall) == 1)
        return run;
      run.path.push_back(where());
    }
    ADD_FAILURE() << "the command did not end within " << limit << " frames";
    return run;
  }

  static model::Point point(Vec3f v) { return {v.x(), v.y(), v.z()}; }
  static void place(Vec3f v, model::Point p) {
    v.set(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
  }

  // Path comparison: the trigonometry of the two sides differs slightly, so positions
  // agree within a small share of the distance covered (the guest sine is a table).
  static void expect_path(const std::vector<model::Point>& got, const std::vector<model::Point>& want, double span,
                          const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    const double tolerance = 0.02 + 3e-3 * span;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, tolerance) << what << " frame " << i;
      EXPECT_NEAR(got[i].y, want[i].y, tolerance) << what << " frame " << i;
      EXPECT_NEAR(got[i].z, want[i].z, tolerance) << what << " frame " << i;
    }
  }
};

}  // namespace game::battle_testing
