// The player's distance from the room's origin: every copy registered at its address in
// its section, reached through the lookup with its section resident, and giving the
// truncated ground-plane distance against the host's own square root.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_7/origin_distance.h"
#include "script_interpreter/native.h"

namespace game {
namespace origin_distance_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kScript = 0x80420000;

class OriginDistance : public guest::testing::GuestTest {};

TEST_F(OriginDistance, EachCopyGivesTheTruncatedGroundDistance) {
  EXPECT_CHILD_OK([&] {
    load_section(guest::kSection1);  // the player's distance
    const Rows rows = kGetPlayerDistanceFromOriginCopies;
    // Binding comes before the loop because the entry check of each row looks up its section in
    // this map.
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    struct Place {
      float x, y, z;
    };
    // Height must not count: (-30, 500, -40) still gives 50. The fractional places tell truncation
    // from rounding: (1.5, 2) is 2.5 away and gives 2, (0.3, 0.4) is about 0.5 away and gives 0,
    // and (1000.7, -3.2) gives 1000.
    const Place places[] = {{30, 0, 40},      {-30, 500, -40}, {1.5f, 0, 2},       {0, 0, 0},
                            {0.3f, -9, 0.4f}, {-7, 3, 24},     {1000.7f, 0, -3.2f}};
    const ScriptInstance script(rdram, kScript);
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section);
      // A failed check leaves the lambda at once, so no call is made through an address whose
      // entry did not match.
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetPlayerDistanceFromOrigin>(row, addresses,
                                                                                  kGetPlayerDistanceFromOriginSize));
      for (const Place& p : places) {
        const PlayerRecord player = player_record(rdram);
        player.pos_x() = p.x;
        player.pos_y() = p.y;
        player.pos_z() = p.z;
        // No distance is negative, so -99 marks a word that was not written; word 1 is there to
        // catch a store past the result.
        script.localWords(0) = -99;
        script.localWords(1) = -99;
        // The flag must make no difference: the first call and a repeated one both finish at once
        // with the same distance.
        for (const bool initial : {true, false}) {
          EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial),
                    kScriptDoneGoOn);
          // The sum and the root stay in single precision, and the cast drops the fraction, so the
          // comparison can be exact.
          EXPECT_EQ(script.localWords(0), static_cast<int32_t>(std::sqrt(p.x * p.x + p.z * p.z)))
              << where << " at " << p.x << ", " << p.z;
        }
        EXPECT_EQ(script.localWords(1), -99) << where;
      }
    }
  });
}

}  // namespace
}  // namespace origin_distance_test
}  // namespace game
