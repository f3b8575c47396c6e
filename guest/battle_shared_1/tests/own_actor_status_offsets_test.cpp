// The own actor's status offsets: every copy registered at its address in its section
// with the size of its code, its section brought in just before it is called through the
// lookup, and the four adjustment bytes of the actor that a stand-in finds by the
// script's owner id checked against worked values (the value less the unsigned default,
// low 8 bits), with the bytes around them untouched.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "battle_actors/actor_lookup.h"
#include "battle_shared_1/own_actor_status_offsets.h"
#include "calls/battle_actors.h"
#include "game_data/actor_blueprint.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace own_actor_status_offsets_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Bytes = std::array<uint8_t, 4>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kActor = 0x80381000, kBlueprint = 0x80382000;
constexpr int32_t kOwnerId = 0x201;
constexpr uint8_t kNeighbour = 0x5A;

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
// An argument word of the fixed-point value x / 1024.
constexpr int32_t fixed(int32_t x) { return -230000000 + x; }

std::vector<int32_t> actor_ids;
void actor_from_id_stand_in(uint8_t*, recomp_context* ctx) {
  actor_ids.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kActor);
}

class OwnActorStatusOffsets : public guest::testing::GuestTest {};

TEST_F(OwnActorStatusOffsets, EachCopyStoresEachValueLessItsDefaultInTheOwnActorsBytes) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::actor_from_id.address, actor_from_id_stand_in);
    struct Case {
      const char* name;
      Bytes defaults;
      std::array<int32_t, 4> args;
      Bytes want;
    };
    const Case cases[] = {
        {"the defaults themselves", {10, 0xEC, 0, 5}, {10, -20, 0, 5}, {0, 0, 0, 0}},
        {"signed byte ends", {0, 0, 0, 0}, {-3, 40, 127, -128}, {0xFD, 0x28, 0x7F, 0x80}},
        // -10 is 0xF6 read unsigned: 120 - 246 keeps 0x82; 300 and -129 wrap.
        {"wrapping", {0xF6, 100, 0, 0}, {120, -100, 300, -129}, {0x82, 0x38, 0x2C, 0x7F}},
        // Fixed-point words truncate toward zero: 2.75 gives 2, -1.75 gives -1.
        {"fixed point", {1, 1, 0, 0}, {fixed(2816), fixed(-1792), 7, local(3)}, {1, 0xFE, 7, 44}},
    };
    const std::map<size_t, addr_t> sections =
        guest::testing::bind_copy_sections<guest::NoCopyValues>(kSetOwnActorAdjustBytesCopies);
    const ScriptInstance script(rdram, kScript);
    const BattleActor actor(rdram, kActor);
    const ActorBlueprint blueprint(rdram, kBlueprint);
    for (const Row& row : kSetOwnActorAdjustBytesCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&SetOwnActorAdjustBytes>(row, sections, kSetOwnActorAdjustBytesSize));
      for (const Case& c : cases) {
        for (const bool initial : {true, false}) {
          const std::string where = std::string(c.name) + " section " + std::to_string(row.section) + " at " +
                                    std::to_string(row.address) + (initial ? " first" : " repeat");
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          actor.blueprint_ptr() = kBlueprint;
          for (int i = 0; i < 4; ++i)
            blueprint.status_icon_offset(i) = static_cast<int8_t>(c.defaults[static_cast<size_t>(i)]);
          for (addr_t a = 0x190; a < 0x19C; ++a)
            guest::store<uint8_t>(rdram, kActor + a, kNeighbour);
          script.ownerActorId() = kOwnerId;
          script.localWords(3) = 44;
          for (size_t i = 0; i < c.args.size(); ++i)
            guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), c.args[i]);
          script.argPointer() = kArgs;
          actor_ids.clear();
          EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial),
                    kScriptDoneGoOn)
              << where;
          EXPECT_EQ(actor_ids, std::vector<int32_t>{kOwnerId}) << where;
          for (addr_t a = 0x190; a < 0x19C; ++a) {
            const bool adjusted = a >= 0x194 && a < 0x198;
            EXPECT_EQ(guest::load<uint8_t>(rdram, kActor + a), adjusted ? c.want[a - 0x194] : kNeighbour)
                << where << " byte +" << a;
          }
          EXPECT_EQ(script.localWords(3), 44) << where;
          for (int i = 0; i < 4; ++i)
            EXPECT_EQ(static_cast<uint8_t>(blueprint.status_icon_offset(i).get()), c.defaults[static_cast<size_t>(i)])
                << where;
        }
      }
    }
  });
}

}  // namespace
}  // namespace own_actor_status_offsets_test
}  // namespace game
