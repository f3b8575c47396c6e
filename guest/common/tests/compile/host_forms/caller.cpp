// Compiled by the tests TypedCalls.GuestCodeNamesNoHostForm as guest code is compiled (the
// marked headers the generator wrote for the library under guest/ found first,
// VELT_GUEST_CODE, the deprecation an error): once as it stands, which must compile, and
// once for each VELT_MISMATCH case, a spelling that reaches the guest function's host form
// rather than its typed call, which must fail with the mark's message at the line marked
// "refused". What the marks cannot see, the generator refuses: such a case compiles, and
// the generator fails on its block as a source of the library, at the line marked
// "refused by the generator" with the message that follows.

#include <functional>

#include "callee/callee.h"
#include "script_interpreter/native.h"
#include "calls/callee.h"
#include "recomp/guest_declaration.h"

namespace game {

template <auto Function>
int32_t apply(guest::Rdram rdram) {
  return Function(rdram, 1, 2);
}

// The typed call, a table of addresses called through the lookup and a call object handed
// on: what guest code writes.
int32_t typed(guest::Rdram rdram) {
  constexpr guest::addr_t kTable[] = {call::callee_add.address};
  const auto& callee = call::callee_add;
  return call::callee_add(rdram, 1, 2) + guest::call_pointer<int32_t(int32_t, int32_t)>(rdram, kTable[0], 3, 4) +
         callee(rdram, 5, 6);
}

// A function without a prototype of its own (as a script native is), marked by its
// registration.
int32_t own_function(guest::Rdram, int32_t a, int32_t b) { return a - b; }
GUEST_FUNCTION(kCalleeSection, 0x80001010, own_function)

}  // namespace game

#if VELT_MISMATCH == 1
namespace game {
int32_t direct(guest::Rdram rdram) {
  return callee_add(rdram, 1, 2);  // refused
}
}  // namespace game
#elif VELT_MISMATCH == 2
int32_t qualified(guest::Rdram rdram) {
  return ::game::callee_add(rdram, 1, 2);  // refused
}
#elif VELT_MISMATCH == 3
namespace game {
auto* const kHostAddress = &callee_add;  // refused
int32_t by_address(guest::Rdram rdram) { return kHostAddress(rdram, 1, 2); }
}  // namespace game
#elif VELT_MISMATCH == 4
namespace game {
using Add = int32_t (*)(guest::Rdram, int32_t, int32_t);
constexpr Add kHostTable[] = {callee_add};  // refused
int32_t from_table(guest::Rdram rdram, int32_t i) { return kHostTable[i](rdram, 1, 2); }
}  // namespace game
#elif VELT_MISMATCH == 5
namespace game {
int32_t callee_add(guest::Rdram rdram, int32_t a, int32_t b);  // a prototype of the caller's own
int32_t declared_again(guest::Rdram rdram) {
  return callee_add(rdram, 1, 2);  // refused
}
}  // namespace game
#elif VELT_MISMATCH == 6
namespace elsewhere {
using game::callee_add;
int32_t used(guest::Rdram rdram) {
  return callee_add(rdram, 1, 2);  // refused
}
}  // namespace elsewhere
#elif VELT_MISMATCH == 7
namespace alias = game;
int32_t aliased(guest::Rdram rdram) {
  return alias::callee_add(rdram, 1, 2);  // refused
}
#elif VELT_MISMATCH == 8
#define ADD_BY_HOST_NAME game::callee_add
int32_t by_macro(guest::Rdram rdram) {
  return ADD_BY_HOST_NAME(rdram, 1, 2);  // refused
}
#elif VELT_MISMATCH == 9
int32_t as_template_argument(guest::Rdram rdram) {
  return game::apply<&game::callee_add>(rdram);  // refused
}
#elif VELT_MISMATCH == 10
int32_t handed_on(guest::Rdram rdram) {
  return std::invoke(game::callee_add, rdram, 1, 2);  // refused
}
#elif VELT_MISMATCH == 11
int32_t dereferenced(guest::Rdram rdram) {
  return (*game::callee_add)(rdram, 1, 2);  // refused
}
#elif VELT_MISMATCH == 12
int32_t decayed(guest::Rdram rdram) {
  auto* const add = +game::callee_add;  // refused
  return add(rdram, 1, 2);
}
#elif VELT_MISMATCH == 13
int32_t cast_first(guest::Rdram rdram) {
  return game::callee_add(static_cast<guest::Rdram>(rdram), 1, 2);  // refused
}
#elif VELT_MISMATCH == 14
int32_t cast_first(guest::Rdram rdram) {
  return game::callee_add((guest::Rdram)rdram, 1, 2);  // refused
}
#elif VELT_MISMATCH == 15
namespace game {
int32_t above(guest::Rdram rdram) {
  return callee_add(rdram, 1, 2);  // refused
}
int32_t callee_add(guest::Rdram, int32_t a, int32_t b) { return a + b; }
}  // namespace game
#elif VELT_MISMATCH == 16
namespace game {
int32_t callee_add(guest::Rdram rdram, int32_t a, int32_t b) {
  return b == 0 ? a : callee_add(rdram, a + 1, b - 1);  // refused
}
}  // namespace game
#elif VELT_MISMATCH == 17
// A unit of several sources: the definition's, then another.
#include "guest/callee/src/callee.cpp"
namespace game {
int32_t next_source(guest::Rdram rdram) {
  return callee_add(rdram, 1, 2);  // refused
}
}  // namespace game
#elif VELT_MISMATCH == 18
namespace game {
int32_t after_registration(guest::Rdram rdram) {
  return own_function(rdram, 1, 2);  // refused
}
}  // namespace game
#elif VELT_MISMATCH == 19
// A script native (no prototype: marked from its registration on) called before its
// registration with the guest memory's base converted, as a declarator would spell it.
namespace game {
int32_t counted_native(guest::Rdram, int32_t a) { return a + 1; }
int32_t before_registration(guest::Rdram rdram) {
  return counted_native(guest::Rdram(rdram), 1);  // refused by the generator: counted_native by its host name
}
GUEST_SCRIPT_NATIVE(kCalleeSection, 0x80001020, counted_native)
}  // namespace game
#elif VELT_MISMATCH == 20
int32_t behind_pragma(guest::Rdram rdram) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // refused by the generator: a pragma lets guest code
  return game::callee_add(rdram, 1, 2);
#pragma GCC diagnostic pop
}
#elif VELT_MISMATCH == 21
int32_t within_the_macro(guest::Rdram rdram) {
  GUEST_HOST_FORM(return game::callee_add(rdram, 1, 2);)  // refused by the generator: GUEST_HOST_FORM(...) lets
}
#elif VELT_MISMATCH == 22
// Between a script native's definition and its registration, declarations whose first
// parameter is the guest memory's base (a member's, another namespace's function's) and a
// call of the other namespace's function are not the native's host form.
namespace game {
int32_t counted_native(guest::Rdram, int32_t a) { return a + 1; }
struct Counter {
  int32_t counted_native(guest::Rdram rdram, int32_t a) const;  // passes the generator
};
namespace inner {
int32_t counted_native(guest::Rdram, int32_t a) { return a + 2; }
}  // namespace inner
int32_t other_namespace(guest::Rdram rdram) { return inner::counted_native(guest::Rdram(rdram), 1); }
GUEST_SCRIPT_NATIVE(kCalleeSection, 0x80001020, counted_native)
}  // namespace game
#elif VELT_MISMATCH == 23
// A declaration whose asm label names the host form's symbol: a call of it reaches the host
// form by the linker, whatever the marks.
namespace game {
int32_t other(guest::Rdram, int32_t, int32_t) asm("_ZN4game10callee_addEPhii");  // refused by the generator: asm binds
int32_t by_symbol(guest::Rdram rdram) { return other(rdram, 1, 2); }
}  // namespace game
#elif VELT_MISMATCH == 24
// The pragma operator given its text by stringizing, which no text of the source spells.
#define VELT_TEXT(x) #x
#define VELT_QUIET(x) _Pragma(VELT_TEXT(GCC diagnostic ignored x))  // refused by the generator: the pragma operator
int32_t stringized(guest::Rdram rdram) {
  VELT_QUIET("-Wdeprecated-declarations")
  return game::callee_add(rdram, 1, 2);
}
#elif VELT_MISMATCH == 25
// The deprecation's pragma split by a backslash-newline, which the compiler joins first.
int32_t spliced(guest::Rdram rdram) {
#pragma GCC diagnostic ignored "-Wdepre\
cated-declarations"  // refused by the generator: a pragma lets
  return game::callee_add(rdram, 1, 2);
}
#elif VELT_MISMATCH == 26
// A line marker that makes the rest of the file a system header's text, whose diagnostics
// the compiler drops.
# 1 "velt_hidden.h" 3  // refused by the generator: a line marker lets
int32_t in_system_text(guest::Rdram rdram) { return game::callee_add(rdram, 1, 2); }
#elif VELT_MISMATCH == 27
// A source that defines a registration macro's name, under a condition that never holds.
#ifndef GUEST_FUNCTION
#define GUEST_FUNCTION(section, address, function)  // refused by the generator: defines GUEST_FUNCTION
#endif
int32_t exempted(guest::Rdram rdram) { GUEST_HOST_FORM(return game::callee_add(rdram, 1, 2);) }
#elif VELT_MISMATCH == 28
// A second prototype whose name a macro pastes: in a source that does not include the
// owner's header no mark follows it, and a call of it compiles there.
#define VELT_DECLARE(first, second) int32_t first##second(guest::Rdram rdram, int32_t a, int32_t b);
namespace game {
VELT_DECLARE(callee_, add)  // refused by the generator: declares the guest function callee_add again by a macro
}  // namespace game
#elif VELT_MISMATCH == 29
// A lambda in the address, which the registration's expansion runs with the marks silenced.
namespace game {
int32_t lambda_address(guest::Rdram, int32_t a, int32_t b) { return a * b; }
GUEST_FUNCTION(kCalleeSection,  // refused by the generator: cannot read the section or address of lambda_address
               ([] { return 0x80001030u + 0u * static_cast<uint32_t>(callee_add(nullptr, 1, 2)); }()), lambda_address)
}  // namespace game
#elif VELT_MISMATCH == 30
// A registration the row pattern does not read: without a row the function would have no
// mark, and a direct call of it would compile.
namespace game {
int32_t parenthesised(guest::Rdram, int32_t a, int32_t b) { return a - b; }
GUEST_FUNCTION(kCalleeSection, (0x80001040), parenthesised)  // refused by the generator: cannot read the section or
}  // namespace game
#elif VELT_MISMATCH == 31
// The pragma operator made by pasting.
#define VELT_GLUE(a, b) a##b
int32_t pasted_pragma(guest::Rdram rdram) {
  VELT_GLUE(_Pra, gma)("GCC diagnostic ignored \"-Wdeprecated-declarations\"")  // refused by the generator: made by
  return game::callee_add(rdram, 1, 2);
}
#elif VELT_MISMATCH == 32
// A weak reference to the host form's symbol, in the standard attributes' spelling.
namespace game {
[[gnu::weakref("_ZN4game10callee_addEPhii")]]  // refused by the generator: weakref binds
static int32_t weak_name(guest::Rdram, int32_t, int32_t);
int32_t by_weak_reference(guest::Rdram rdram) { return weak_name(rdram, 1, 2); }
}  // namespace game
#elif VELT_MISMATCH == 33
// A second prototype whose name the C library's paste makes.
namespace game {
int32_t __CONCAT(callee_, add)(guest::Rdram rdram, int32_t a, int32_t b);  // refused by the generator: names __CONCAT
}  // namespace game
#elif VELT_MISMATCH == 34
// A wide character literal of a quote, which a reader that takes the quote for a string's
// would let hide the lines up to the next quote.
constexpr wchar_t kQuote = L'"';
int32_t behind_a_literal(guest::Rdram rdram) {
  GUEST_HOST_FORM(return game::callee_add(rdram, 1, 2);)  // refused by the generator: GUEST_HOST_FORM(...) lets
}
constexpr const char* kEnd = "";
#elif VELT_MISMATCH == 35
// A registration a macro of guest code makes, which no reader of the source sees.
#define VELT_AT(f) GUEST_FUNCTION(kCalleeSection, 0x80001050, f)  // refused by the generator: names GUEST_FUNCTION in
namespace game {
int32_t wrapped(guest::Rdram, int32_t a, int32_t b) { return a + b; }
VELT_AT(wrapped)
}  // namespace game
#endif
