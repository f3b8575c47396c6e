#pragma once

// Guest functions. A guest function is written as a typed C++ function whose first
// parameter is the guest memory base:
//
//   int32_t heap_free(guest::Rdram rdram, guest::addr_t heap, guest::addr_t block);
//
// and declared at its guest address in its section, next to its definition:
//
//   GUEST_FUNCTION(kMainSection, 0x8002921C, heap_free)
//
// which gives it its registered entry f(rdram, ctx) (arguments unpacked from the
// context by the guest calling convention, the result stored back) and its row in the
// section's function list. Guest code calls it through the lookup with a typed call
// (guest/call.h: `call::heap_free(rdram, ...)` from the symbol table,
// `guest::call_pointer<Signature>` for an address held in guest memory), so that a
// replacement or a hook at its address sees every call; tests call the typed form
// directly to isolate it.
//
// Calling convention: integer, pointer and record arguments travel as 32-bit words in
// a0..a3, then in the caller's stack words from sp+16; 64-bit values take an aligned
// pair of words, high word first; f12 and f14 carry float or double arguments only
// while every argument before them is one too (the first two at most). Results go to
// v0 (v0 and v1 for 64-bit values, high word first) or f0.
//
// A function declared with `...` in the guest takes guest::VarArgs as its last
// parameter (see below).

#include <array>
#include <bit>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "recomp/context.h"
#include "recomp/guest_memory.h"
#include "recomp/guest_record.h"
#include "recomp/overlays.h"

namespace guest {

namespace detail {
// One slot a host thread, defined beside what carries it from fiber to fiber
// (guest_context.cpp, which every use thereby links in); constant-initialised, so that
// an entry and a call reach it without a call of their own.
extern constinit thread_local recomp_context* current_context;
}  // namespace detail

// The context of the guest function running on this host thread (on the Guest Processor,
// in the running guest thread); every entry sets it.
inline recomp_context*& current_context() { return detail::current_context; }

class ContextScope {
 public:
  explicit ContextScope(recomp_context* ctx) : previous_(current_context()) { current_context() = ctx; }
  ~ContextScope() { current_context() = previous_; }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  recomp_context* previous_;
};

// The variable arguments of a guest function declared with `...`, as its last
// parameter: the entry stores the argument registers from this position on into
// their home words on the caller's stack (sp + 4 * word), so that every variable
// argument lies in sequence in guest memory, and `address` is the first of them.
struct VarArgs {
  addr_t address;
};

// A 32-bit result that the guest finds zero-extended in v0 (the few services whose
// result register is not the sign-extended word every other result is).
struct ZeroExtended {
  uint32_t value;
};

// A float result that the guest finds in f0 beside the guest address it was read from,
// in v0 (a lookup that hands back the slot it read as well as the value in it).
struct FloatAt {
  addr_t address;
  float value;
};

namespace abi {

enum class Kind { Word, Wide, Float, Double };

template <class T>
constexpr Kind kind_of() {
  if constexpr (std::is_same_v<T, float>) {
    return Kind::Float;
  } else if constexpr (std::is_same_v<T, double>) {
    return Kind::Double;
  } else if constexpr (RecordView<T> || std::is_same_v<T, VarArgs> || std::is_same_v<T, ZeroExtended> ||
                       std::is_same_v<T, FloatAt>) {
    return Kind::Word;
  } else {
    static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "guest arguments are numbers or record views");
    return sizeof(T) == 8 ? Kind::Wide : Kind::Word;
  }
}

struct Slot {
  int word;  // first argument word (0..3 are a0..a3, then sp + 4 * word)
  int fpr;   // 12 or 14 when the value travels in a float register, else -1
};

template <class... A>
constexpr std::array<Slot, sizeof...(A)> layout() {
  constexpr Kind kinds[] = {kind_of<A>()..., Kind::Word};
  std::array<Slot, sizeof...(A)> slots{};
  int word = 0;
  bool leading_floats = true;
  for (size_t i = 0; i < sizeof...(A); ++i) {
    const bool fp = kinds[i] == Kind::Float || kinds[i] == Kind::Double;
    const bool wide = kinds[i] == Kind::Wide || kinds[i] == Kind::Double;
    if (wide)
      word = (word + 1) & ~1;
    leading_floats = leading_floats && fp && i < 2;
    slots[i] = Slot{word, leading_floats ? 12 + 2 * static_cast<int>(i) : -1};
    word += wide ? 2 : 1;
  }
  return slots;
}

template <class... A>
constexpr int words_used() {
  constexpr auto slots = layout<A...>();
  constexpr Kind kinds[] = {kind_of<A>()..., Kind::Word};
  int used = 0;
  for (size_t i = 0; i < sizeof...(A); ++i) {
    const int width = (kinds[i] == Kind::Wide || kinds[i] == Kind::Double) ? 2 : 1;
    used = slots[i].word + width;
  }
  return used;
}

inline fpr& float_register(recomp_context* ctx, int n) { return n == 12 ? ctx->f12 : ctx->f14; }

inline uint32_t read_word(Rdram rdram, recomp_context* ctx, int word) {
  if (word < 4)
    return static_cast<uint32_t>(ctx->*recomp::kGprs[4 + word]);
  return load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + 4u * static_cast<addr_t>(word));
}

inline void write_word(Rdram rdram, recomp_context* ctx, int word, uint32_t value) {
  if (word < 4) {
    ctx->*recomp::kGprs[4 + word] = recomp::sign_extend32(value);
  } else {
    store<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + 4u * static_cast<addr_t>(word), value);
  }
}

template <class T>
T read_value(Rdram rdram, recomp_context* ctx, Slot slot) {
  constexpr Kind kind = kind_of<T>();
  if constexpr (kind == Kind::Float || kind == Kind::Double) {
    if (slot.fpr >= 0) {
      if constexpr (kind == Kind::Float)
        return float_register(ctx, slot.fpr).fl;
      else
        return float_register(ctx, slot.fpr).d;
    }
  }
  if constexpr (kind == Kind::Wide || kind == Kind::Double) {
    const uint64_t bits = (uint64_t{read_word(rdram, ctx, slot.word)} << 32) | read_word(rdram, ctx, slot.word + 1);
    if constexpr (kind == Kind::Double)
      return std::bit_cast<double>(bits);
    else
      return static_cast<T>(bits);
  } else {
    const uint32_t word = read_word(rdram, ctx, slot.word);
    if constexpr (kind == Kind::Float)
      return std::bit_cast<float>(word);
    else if constexpr (RecordView<T>)
      return T(rdram, word);
    else if constexpr (std::is_same_v<T, bool>)
      return word != 0;
    else
      return static_cast<T>(word);
  }
}

template <class T>
T read_argument(Rdram rdram, recomp_context* ctx, Slot slot) {
  if constexpr (std::is_same_v<T, VarArgs>) {
    const addr_t sp = static_cast<addr_t>(ctx->r29);
    for (int word = slot.word; word < 4; ++word) {
      store<uint32_t>(rdram, sp + 4u * static_cast<addr_t>(word), read_word(rdram, ctx, word));
    }
    return VarArgs{sp + 4u * static_cast<addr_t>(slot.word)};
  } else {
    return read_value<T>(rdram, ctx, slot);
  }
}

template <class T>
void write_argument(Rdram rdram, recomp_context* ctx, Slot slot, T value) {
  static_assert(!std::is_same_v<T, VarArgs>, "calls pass variable arguments as the words they are");
  constexpr Kind kind = kind_of<T>();
  if constexpr (kind == Kind::Float || kind == Kind::Double) {
    if (slot.fpr >= 0) {
      if constexpr (kind == Kind::Float)
        float_register(ctx, slot.fpr).fl = value;
      else
        float_register(ctx, slot.fpr).d = value;
      return;
    }
  }
  if constexpr (kind == Kind::Wide || kind == Kind::Double) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    write_word(rdram, ctx, slot.word, static_cast<uint32_t>(bits >> 32));
    write_word(rdram, ctx, slot.word + 1, static_cast<uint32_t>(bits));
  } else if constexpr (kind == Kind::Float) {
    write_word(rdram, ctx, slot.word, std::bit_cast<uint32_t>(value));
  } else if constexpr (RecordView<T>) {
    write_word(rdram, ctx, slot.word, value.address());
  } else {
    write_word(rdram, ctx, slot.word, static_cast<uint32_t>(value));
  }
}

template <class R>
void write_result(recomp_context* ctx, R value) {
  constexpr Kind kind = kind_of<R>();
  if constexpr (kind == Kind::Float) {
    ctx->f0.fl = value;
  } else if constexpr (kind == Kind::Double) {
    ctx->f0.d = value;
  } else if constexpr (kind == Kind::Wide) {
    const uint64_t bits = static_cast<uint64_t>(value);
    ctx->r2 = recomp::sign_extend32(static_cast<uint32_t>(bits >> 32));
    ctx->r3 = recomp::sign_extend32(static_cast<uint32_t>(bits));
  } else if constexpr (RecordView<R>) {
    ctx->r2 = recomp::sign_extend32(value.address());
  } else if constexpr (std::is_same_v<R, ZeroExtended>) {
    ctx->r2 = value.value;
  } else if constexpr (std::is_same_v<R, FloatAt>) {
    ctx->r2 = recomp::sign_extend32(value.address);
    ctx->f0.fl = value.value;
  } else {
    ctx->r2 = recomp::sign_extend32(static_cast<uint32_t>(value));
  }
}

template <class R>
R read_result(Rdram rdram, recomp_context* ctx) {
  constexpr Kind kind = kind_of<R>();
  if constexpr (kind == Kind::Float) {
    return ctx->f0.fl;
  } else if constexpr (kind == Kind::Double) {
    return ctx->f0.d;
  } else if constexpr (kind == Kind::Wide) {
    return static_cast<R>((static_cast<uint64_t>(static_cast<uint32_t>(ctx->r2)) << 32) |
                          static_cast<uint32_t>(ctx->r3));
  } else if constexpr (RecordView<R>) {
    return R(rdram, static_cast<uint32_t>(ctx->r2));
  } else if constexpr (std::is_same_v<R, bool>) {
    return static_cast<uint32_t>(ctx->r2) != 0;
  } else if constexpr (std::is_same_v<R, ZeroExtended>) {
    return R{static_cast<uint32_t>(ctx->r2)};
  } else if constexpr (std::is_same_v<R, FloatAt>) {
    return R{static_cast<uint32_t>(ctx->r2), ctx->f0.fl};
  } else {
    return static_cast<R>(static_cast<uint32_t>(ctx->r2));
  }
}

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(Rdram, A...)> {
  using Result = R;
  using Arguments = std::tuple<A...>;
};

template <class... A>
constexpr bool varargs_last() {
  constexpr bool is_varargs[] = {std::is_same_v<A, VarArgs>..., false};
  for (size_t i = 0; i + 1 < sizeof...(A); ++i) {
    if (is_varargs[i])
      return false;
  }
  return true;
}

// The entry runs the host form of the function it registers, which guest code itself
// never names (guest code sees it deprecated: guest/call.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
template <auto F, class R, class... A, size_t... I>
void invoke(Rdram rdram, recomp_context* ctx, std::index_sequence<I...>) {
  static_assert(varargs_last<A...>(), "guest::VarArgs must be the last parameter");
  static constexpr auto slots = layout<A...>();
  if constexpr (std::is_void_v<R>) {
    F(rdram, read_argument<A>(rdram, ctx, slots[I])...);
  } else {
    write_result<R>(ctx, F(rdram, read_argument<A>(rdram, ctx, slots[I])...));
  }
}
#pragma GCC diagnostic pop

template <auto F, class R, class... A>
void invoke_with(Rdram rdram, recomp_context* ctx, std::tuple<A...>*) {
  invoke<F, R, A...>(rdram, ctx, std::index_sequence_for<A...>{});
}

}  // namespace abi

// The registered entry f(rdram, ctx) of a typed guest function.
template <auto F>
void entry(uint8_t* rdram, recomp_context* ctx) {
  using Sig = abi::Signature<decltype(F)>;
  ContextScope scope(ctx);
  abi::invoke_with<F, typename Sig::Result>(rdram, ctx, static_cast<typename Sig::Arguments*>(nullptr));
}

// Runs a registered entry f(rdram, ctx) on the current context with its arguments
// placed by the calling convention, as values of exactly the types given (guest/call.h
// gives every call the callee's types). Stack arguments get a frame of their own below
// the caller's stack pointer.
namespace abi {

// A guest value passes as the value it holds.
template <class T>
auto value_of(const T& value) {
  if constexpr (requires { value.get(); })
    return value.get();
  else
    return value;
}

template <class R, class... A>
R call_values(Rdram rdram, recomp_func_t* function, A... args);

}  // namespace abi

template <class R, class... A>
R abi::call_values(Rdram rdram, recomp_func_t* function, A... args) {
  recomp_context* ctx = current_context();
  [[maybe_unused]] static constexpr auto slots = abi::layout<A...>();  // unused without arguments
  constexpr int words = abi::words_used<A...>();
  constexpr uint32_t frame = static_cast<uint32_t>(((words > 4 ? words : 4) * 4 + 7) & ~7);
  const gpr saved_sp = ctx->r29;
  ctx->r29 = recomp::sign_extend32(static_cast<uint32_t>(saved_sp) - frame);
  [&]<size_t... I>(std::index_sequence<I...>) { (abi::write_argument<A>(rdram, ctx, slots[I], args), ...); }
  (std::index_sequence_for<A...>{});
  struct RestoreStack {
    recomp_context* ctx;
    gpr sp;
    ~RestoreStack() { ctx->r29 = sp; }
  } restore{ctx, saved_sp};
  function(rdram, ctx);
  if constexpr (!std::is_void_v<R>)
    return abi::read_result<R>(rdram, ctx);
}

}  // namespace guest
