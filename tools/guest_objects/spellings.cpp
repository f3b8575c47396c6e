// Compiled by the tests GuestObjects.NoSpellingOfADirectCallBuilds (object_row.py) as a
// source of the test's guest library (guest/common/tests/compile/host_forms/guest/callee)
// that does not include the header of its function callee_add: once as it stands, which
// passes, and once for each VELT_SPELLING case, a spelling that reaches a function of the
// library from here past the lookup: its host form by a declaration of this file's own,
// which no mark of a header follows, its registered entry, or the rows of every
// registration; the native's body outside the one place that may call it; or the entry of
// a function whose registration is another file's binding of an overlay's records, or that
// has none. The build refuses each one, naming this file (and the function where the
// object names one at its address). GuestObjects.NoObjectTheCheckCannotReadBuilds compiles
// it as it stands into an object the check cannot read, which the build refuses, naming the
// object.

#include <cstdint>

#include "recomp/guest_function.h"
#include "script_interpreter/native.h"

#define VELT_CAT_(a, b) a##b
#define VELT_CAT(a, b) VELT_CAT_(a, b)

#if VELT_SPELLING == 0
// As it stands: a call through the lookup, a table of addresses called with call_pointer,
// and a helper of the file called as any C++ function.
#include "calls/callee.h"

namespace game {
namespace {

int32_t twice(int32_t value) { return 2 * value; }

}  // namespace

int32_t through_the_lookup(guest::Rdram rdram) {
  constexpr guest::addr_t kTable[] = {call::callee_add.address};
  return twice(call::callee_add(rdram, 1, 2)) + guest::call_pointer<int32_t(int32_t, int32_t)>(rdram, kTable[0], 3, 4);
}

}  // namespace game
#elif VELT_SPELLING == 1
// A second prototype whose name a macro pastes, then a call of it.
namespace game {
int32_t VELT_CAT(callee_, add)(guest::Rdram rdram, int32_t a, int32_t b);
int32_t by_pasted_prototype(guest::Rdram rdram) { return VELT_CAT(callee_, add)(rdram, 1, 2); }
}  // namespace game
#elif VELT_SPELLING == 2
// A weak reference whose attribute's name a macro pastes, to the host form's symbol split
// over two string literals.
namespace game {
static int32_t weak_add(guest::Rdram, int32_t, int32_t)
    __attribute__((VELT_CAT(weak, ref)("_ZN4game10callee_" "addEPhii")));
int32_t by_weak_reference(guest::Rdram rdram) { return weak_add(rdram, 1, 2); }
}  // namespace game
#elif VELT_SPELLING == 3
// The prototype spelled inside a linkage block of C++.
namespace game {
extern "C++" {
int32_t callee_add(guest::Rdram rdram, int32_t a, int32_t b);
}
int32_t in_a_linkage_block(guest::Rdram rdram) { return callee_add(rdram, 1, 2); }
}  // namespace game
#elif VELT_SPELLING == 4
// A prototype through a function type.
namespace game {
using AddType = int32_t(guest::Rdram, int32_t, int32_t);
AddType callee_add;
int32_t through_a_function_type(guest::Rdram rdram) { return callee_add(rdram, 1, 2); }
}  // namespace game
#elif VELT_SPELLING == 5
// A prototype of a script native, which has none of its own to be marked, then a call.
namespace game {
int32_t callee_native(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t native_by_prototype(guest::Rdram rdram) { return callee_native(rdram, ScriptInstance{0x80200000}, true); }
}  // namespace game
#elif VELT_SPELLING == 6
// The rows of every registration read, the row found by its name and its entry run.
#include <cstring>

#include "recomp/guest_declaration.h"
namespace game {
int32_t by_registration_row(guest::Rdram rdram, recomp_context* ctx) {
  for (const guest::FunctionRow& row : guest::declared_functions()) {
    if (std::strcmp(row.name, "callee_add") == 0) {
      row.function(rdram, ctx);
      return static_cast<int32_t>(ctx->r2);
    }
  }
  return 0;
}
}  // namespace game
#elif VELT_SPELLING == 7
// A pasted prototype and the registered entry of the function it declares, instantiated
// here in a table of addresses and run through it.
namespace game {
int32_t VELT_CAT(callee_, add)(guest::Rdram rdram, int32_t a, int32_t b);
recomp_func_t* kAddEntries[] = {&guest::entry<&VELT_CAT(callee_, add)>};
int32_t by_its_entry(guest::Rdram rdram, recomp_context* ctx) {
  kAddEntries[0](rdram, ctx);
  return static_cast<int32_t>(ctx->r2);
}
}  // namespace game
#elif VELT_SPELLING == 8
// The registered entry of a function that only an overlay's records name, instantiated
// here rather than in the file that binds it from the records (the stand-in
// pause_file_menus/src/section_7/file_menu_page_binding.cpp), and run through a table.
namespace game {
void menu_window_draw(guest::Rdram rdram, int32_t window);
recomp_func_t* kDrawEntries[] = {&guest::entry<&menu_window_draw>};
void by_a_bound_entry(guest::Rdram rdram, recomp_context* ctx) { kDrawEntries[0](rdram, ctx); }
}  // namespace game
#elif VELT_SPELLING == 9
// The registered entry of a function that no registration declares and no binding binds.
namespace game {
int32_t unregistered_add(guest::Rdram rdram, int32_t a, int32_t b);
recomp_func_t* kUnregisteredEntries[] = {&guest::entry<&unregistered_add>};
void by_an_unregistered_entry(guest::Rdram rdram, recomp_context* ctx) { kUnregisteredEntries[0](rdram, ctx); }
}  // namespace game
#elif VELT_SPELLING == 10
// A prototype of the native whose body only its one place of guest code calls by its host
// form (system_library/sdk.h), then a call of it here.
int32_t os_return_one_recomp(guest::Rdram rdram, guest::VarArgs arguments);
namespace game {
int32_t by_the_natives_body(guest::Rdram rdram) { return ::os_return_one_recomp(rdram, guest::VarArgs{0}) + 1; }
}  // namespace game
#endif
