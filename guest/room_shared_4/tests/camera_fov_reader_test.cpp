// The camera field-of-view reader: each copy, called through the lookup with its section
// resident, stores the named camera's field of view into the named variable as a
// fixed-point word worked out in single precision, and leaves the argument position as
// it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_data/camera.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_4/camera_fov_reader.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace camera_fov_reader_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80381000;

int32_t local_word(int32_t k) { return ScriptArgWord::variable(VarSpace::LocalWords, k).word; }

class CameraFovReader : public testing::ScriptTest {
 protected:
  int32_t read(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), initial);
  }
};

TEST_F(CameraFovReader, EachCopyStoresTheNamedCamerasFieldOfViewAsAFixedPointWord) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      float fov;
      int32_t word;     // (fov * 1024 - 230,000,000) rounded to the floats 16 apart there, truncated
      float read_back;  // (word + 230,000,000) / 1024
      int32_t whole;    // read back as an integer: truncated to whole degrees
    };
    const std::vector<Case> cases = {
        {35.0f, -229964160, 35.0f, 35},
        // 25.3f * 1024 = 25907.2; -229974092.8 lies nearer -229974096 than -229974080.
        {25.3f, -229974096, 25.296875f, 25},
        {0.0f, -230000000, 0.0f, 0},
        // 24.0 - 230,000,000 = -229999976, halfway: to the even multiple of 32, -229999968.
        {0.0234375f, -229999968, 0.03125f, 0},
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kGetCameraFieldOfViewCopies);
    const ScriptInstance script(rdram, kScript);
    for (const auto& row : kGetCameraFieldOfViewCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetCameraFieldOfView>(row, sections, kGetCameraFieldOfViewSize));
      for (const Case& c : cases)
        for (int32_t camera = 0; camera < 4; ++camera) {
          const std::string where = "section " + std::to_string(row.section) + " fov " + std::to_string(c.fov) +
                                    " camera " + std::to_string(camera);
          for (int32_t i = 0; i < 4; ++i)
            cameras(rdram, i).fov_y() = i == camera ? c.fov : 50.0f + static_cast<float>(i);
          // The index comes through local 3, the result goes to local 7.
          script.localWords(3) = camera;
          script.localWords(7) = 0x1234;
          guest::store<int32_t>(rdram, kArgs, local_word(3));
          guest::store<int32_t>(rdram, kArgs + 4, local_word(7));
          script.argPointer() = kArgs;
          EXPECT_EQ(read(row.address, camera % 2 == 0), kScriptDoneGoOn) << where;
          EXPECT_EQ(script.localWords(7), c.word) << where;
          EXPECT_EQ(script.argPointer(), kArgs) << where;
          EXPECT_EQ(evt_resolve_float(rdram, script, local_word(7)), c.read_back) << where;
          EXPECT_EQ(evt_resolve_int(rdram, script, local_word(7)), c.whole) << where;
        }
    }
  });
}

}  // namespace
}  // namespace camera_fov_reader_test
}  // namespace game
