// Compiled by the test TypedCalls.ArgumentsMustTravelAsTheCalleesParameters: once as it
// stands, which must compile, and once for each VELT_MISMATCH case, which must not.

#include "guest/call.h"
#include "recomp/guest_record.h"

namespace typed_call_test {

struct Actor : guest::Record<Actor, 0x10> {
  using Record::Record;
};
struct Item : guest::Record<Item, 0x10> {
  using Record::Record;
};

int32_t take_int(guest::Rdram rdram, int32_t count);
float take_float(guest::Rdram rdram, float scale);
double take_double(guest::Rdram rdram, double scale);
void take_actor(guest::Rdram rdram, Actor actor);
void take_wide(guest::Rdram rdram, int64_t value);
// A callee not written yet: its pending row compiles against its prototype.
void take_later(guest::Rdram rdram, int32_t id);
inline constexpr guest::SectionNumber kSomeSection{0};
GUEST_PENDING(kSomeSection, 0x80001060, take_later)

constexpr guest::Callee<decltype(&take_int)> int_call{"take_int", 0, 0x80001000};
constexpr guest::Callee<decltype(&take_float)> float_call{"take_float", 0, 0x80001010};
constexpr guest::Callee<decltype(&take_double)> double_call{"take_double", 0, 0x80001020};
constexpr guest::Callee<decltype(&take_actor)> actor_call{"take_actor", 0, 0x80001030};
constexpr guest::Callee<decltype(&take_wide)> wide_call{"take_wide", 0, 0x80001040};
constexpr guest::addr_t kCallback = 0x80001050;  // a pointer held in guest memory

void calls(guest::Rdram rdram, Actor actor, [[maybe_unused]] Item item) {
#if !defined(VELT_MISMATCH)
  int_call(rdram, 3);
  int_call(rdram, uint16_t{3});
  float_call(rdram, 1.5f);
  double_call(rdram, 1.5);
  actor_call(rdram, actor);
  actor_call(rdram, actor.address());
  wide_call(rdram, 7);
  guest::call_pointer<void(Actor, float)>(rdram, kCallback, actor, 0.5f);
#elif VELT_MISMATCH == 1
  int_call(rdram, 1.5f);  // a float where the callee takes an integer
#elif VELT_MISMATCH == 2
  float_call(rdram, 2);  // an integer where the callee takes a float
#elif VELT_MISMATCH == 3
  float_call(rdram, 1.5);  // a double where the callee takes a float
#elif VELT_MISMATCH == 4
  double_call(rdram, 1.5f);  // a float where the callee takes a double
#elif VELT_MISMATCH == 5
  int_call(rdram, int64_t{3});  // a 64-bit value for a word
#elif VELT_MISMATCH == 6
  actor_call(rdram, item);  // a view of another record type
#elif VELT_MISMATCH == 7
  guest::call_pointer<void(Actor, float)>(rdram, kCallback, actor, 1);  // the pointer form: an integer for a float
#elif VELT_MISMATCH == 8
  int_call(rdram, 1, 2);  // one argument too many
#endif
  (void)actor;
}

}  // namespace typed_call_test
