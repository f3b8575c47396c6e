// PlayEffect_impl: one native that starts any visual effect by its play id, handing the
// effect's spawn entry a fixed selection of the thirteen parameter words, each as an
// integer, a float or the word itself, and keeping the new instance where the play id
// says (local word 15, or a variable named by a parameter word).

#include "script_api/play_effect.h"

#include <array>

#include "calls/script_interpreter.h"
#include "game_data/effect_spawn.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

constexpr int32_t kParameters = 13;

// The thirteen parameters in every form a play id may pass them in (index 1..13).
struct Parameters {
  std::array<int32_t, kParameters + 1> i{}, raw{};
  std::array<float, kParameters + 1> f{};
  guest::addr_t out = 0;  // a word of the native's frame that the entry fills with the instance
};

// One value handed to the entry: its form and its parameter.
enum class Form { Int, Float, Raw, TruncFloat, FloatOfInt, Zero, Three, Out };
struct Value {
  Form form;
  int index;
};
constexpr Value I(int k) { return {Form::Int, k}; }
constexpr Value F(int k) { return {Form::Float, k}; }
constexpr Value R(int k) { return {Form::Raw, k}; }
constexpr Value T(int k) { return {Form::TruncFloat, k}; }
constexpr Value FI(int k) { return {Form::FloatOfInt, k}; }
constexpr Value kZero{Form::Zero, 0}, kThree{Form::Three, 0}, kOut{Form::Out, 0};

template <Value V>
using TypeOf = std::conditional_t<V.form == Form::Float || V.form == Form::FloatOfInt || V.form == Form::Three, float,
                                  std::conditional_t<V.form == Form::Out, guest::addr_t, int32_t>>;

template <Value V>
TypeOf<V> value_of(const Parameters& p) {
  if constexpr (V.form == Form::Int)
    return p.i[V.index];
  else if constexpr (V.form == Form::Float)
    return p.f[V.index];
  else if constexpr (V.form == Form::Raw)
    return p.raw[V.index];
  else if constexpr (V.form == Form::TruncFloat)
    return guest::trunc_w(p.f[V.index]);
  else if constexpr (V.form == Form::FloatOfInt)
    return static_cast<float>(p.i[V.index]);
  else if constexpr (V.form == Form::Zero)
    return 0;
  else if constexpr (V.form == Form::Three)
    return 3.0f;
  else
    return p.out;
}

using Spawn = guest::addr_t (*)(guest::Rdram, guest::addr_t entry, const Parameters&);
template <Value... V>
guest::addr_t spawn(guest::Rdram rdram, guest::addr_t entry, const Parameters& p) {
  return guest::call_pointer<guest::addr_t(TypeOf<V>...)>(rdram, entry, value_of<V>(p)...);
}

// Where the new instance goes: nowhere, local word 15 (when there is one), or the
// variable named by a raw parameter word.
enum class Keep { None, Word15, ToRaw };
struct PlayRow {
  Spawn spawn;
  Keep keep = Keep::None;
  int raw = 0;
};

constexpr PlayRow kIFFFF{spawn<I(1), F(2), F(3), F(4), F(5)>};
constexpr PlayRow kIFFFFF{spawn<I(1), F(2), F(3), F(4), F(5), F(6)>};
constexpr PlayRow kFFFF{spawn<F(1), F(2), F(3), F(4)>};
constexpr PlayRow kIFFF{spawn<I(1), F(2), F(3), F(4)>};
constexpr PlayRow kIF7{spawn<I(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8)>};
constexpr PlayRow kIF6I{spawn<I(1), F(2), F(3), F(4), F(5), F(6), F(7), I(8)>};
constexpr PlayRow kIFFFFI{spawn<I(1), F(2), F(3), F(4), F(5), I(6)>};
constexpr PlayRow kIFFFI{spawn<I(1), F(2), F(3), F(4), I(5)>};
constexpr PlayRow kIF4Out{spawn<I(1), F(2), F(3), F(4), F(5), kOut>, Keep::ToRaw, 6};
constexpr PlayRow kIF5I{spawn<I(1), F(2), F(3), F(4), F(5), F(6), I(7)>};
constexpr PlayRow kIF5II{spawn<I(1), F(2), F(3), F(4), F(5), F(6), I(7), I(8)>};
constexpr PlayRow kW15IFFFFI{spawn<I(1), F(2), F(3), F(4), F(5), I(6)>, Keep::Word15};
constexpr PlayRow kW15IFFFI{spawn<I(1), F(2), F(3), F(4), I(5)>, Keep::Word15};
constexpr PlayRow kW15IF5{spawn<I(1), F(2), F(3), F(4), F(5), F(6)>, Keep::Word15};
constexpr PlayRow kW15IF7I{spawn<I(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), I(9)>, Keep::Word15};
constexpr PlayRow kW15IFFF{spawn<I(1), F(2), F(3), F(4)>, Keep::Word15};
constexpr PlayRow kNone{nullptr};

// The rows by play id (0 to 134); play ids without an entry spawn nothing.
constexpr std::array<PlayRow, 135> make_rows() {
  std::array<PlayRow, 135> rows{};
  for (PlayRow& row : rows)
    row = kNone;
  rows[0] = {spawn<kZero, F(1), F(2), F(3), kThree, I(5)>};
  rows[1] = {spawn<F(1), F(2), F(3)>};
  for (int id : {6, 17, 22, 35, 50})
    rows[id] = kIFFFF;
  for (int id : {7, 9})
    rows[id] = kIFFFFF;
  for (int id : {8, 10})
    rows[id] = kFFFF;
  for (int id : {11, 23, 25, 37, 38, 43, 44, 48, 49})
    rows[id] = kIFFF;
  rows[12] = {spawn<F(1), F(2), F(3), F(4), F(5)>};
  rows[13] = {spawn<kZero, F(1), F(2), F(3), I(4)>};
  rows[14] = {spawn<F(1), F(2), F(3), I(4)>};
  for (int id : {15, 31})
    rows[id] = kIF7;
  rows[16] = {spawn<I(1), R(2), F(3), F(4), F(5), F(6), F(7), I(8), kOut>, Keep::ToRaw, 8};
  for (int id : {18, 24})
    rows[id] = kIF6I;
  for (int id : {19, 36, 39, 46, 51, 56, 57, 62})
    rows[id] = kIFFFFI;
  for (int id : {20, 21, 26, 28})
    rows[id] = kIFFFI;
  for (int id : {27, 32, 52, 53, 59, 60})
    rows[id] = kIF4Out;
  rows[29] = {spawn<I(1), F(2), F(3), F(4), F(5), I(6), F(7), I(8)>};
  rows[30] = {spawn<I(1), F(2), F(3), F(4), F(5), F(6), I(7), kOut>, Keep::ToRaw, 8};
  for (int id : {33, 40})
    rows[id] = kIF5I;
  for (int id : {34, 58})
    rows[id] = kIF5II;
  rows[41] = {spawn<I(1), F(2), F(3), F(4), F(5), F(6), kOut>, Keep::ToRaw, 7};
  rows[45] = {spawn<I(1), F(2), F(3), F(4), I(5), I(6)>};
  rows[47] = {spawn<I(1), F(2), F(3), F(4), F(5), I(6), kOut>, Keep::ToRaw, 7};
  for (int id : {54, 74})
    rows[id] = kW15IF5;
  rows[55] = {spawn<I(1), F(2), F(3), F(4), F(5), F(6), F(7), I(8), I(9), I(10)>, Keep::Word15};
  rows[61] = {spawn<I(1), F(2), F(3), F(4), F(5), F(6), F(7), I(8), kOut>, Keep::ToRaw, 9};
  for (int id : {63, 64, 65})
    rows[id] = kW15IFFFI;
  rows[66] = {spawn<I(1), I(2), I(3), F(4), I(5), I(6)>, Keep::Word15};
  for (int id : {67,  68,  71,  72,  73,  75,  79,  81,  82,  86,  87,  88,  90,  91,  92,
                 93,  95,  96,  97,  98,  101, 102, 103, 104, 105, 107, 108, 109, 111, 113,
                 117, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 133, 134})
    rows[id] = kW15IFFFFI;
  rows[69] = {spawn<I(1), I(2)>, Keep::Word15};
  rows[70] = {spawn<I(1), R(2), F(3), I(4)>, Keep::Word15};
  for (int id : {76, 89, 94, 100, 119})
    rows[id] = kW15IF7I;
  rows[77] = {spawn<I(1), F(2), F(3), F(4), F(5), T(6), F(7), T(8), F(9), I(10)>, Keep::Word15};
  for (int id : {78, 83, 85})
    rows[id] = kW15IFFF;
  rows[99] = {spawn<I(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), I(9), I(10)>, Keep::Word15};
  rows[110] = {spawn<I(1), F(2), F(3), F(4), F(5), F(6), F(7), I(8)>, Keep::Word15};
  rows[112] = {spawn<I(1), F(2), F(3), F(4), F(5), F(6), F(7), I(8), I(9), F(10), F(11)>, Keep::Word15};
  rows[114] = {spawn<I(1), F(2), F(3), F(4), F(5), F(6), F(7), I(8), I(9)>, Keep::Word15};
  rows[115] = {spawn<I(1), F(2), F(3), F(4), F(5), I(6), I(7)>, Keep::Word15};
  rows[116] = {spawn<I(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9)>, Keep::Word15};
  rows[132] = {spawn<I(1), F(2), F(3), F(4), F(5), FI(6)>, Keep::Word15};
  return rows;
}
constexpr std::array<PlayRow, 135> kPlayRows = make_rows();

// Local word 15 as an argument word.
constexpr int32_t kLocalWord15 = -29999985;

}  // namespace

// (play id, thirteen parameter words).
int32_t PlayEffect_impl(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  guest::Frame frame(rdram);
  Parameters p;
  p.out = frame.bytes(4);
  guest::store<uint32_t>(rdram, p.out, 0);
  for (int k = 1; k <= kParameters; ++k) {
    p.raw[k] = args.next_raw();
    p.i[k] = call::evt_resolve_int(rdram, script, p.raw[k]);
    p.f[k] = call::evt_resolve_float(rdram, script, p.raw[k]);
  }
  if (id < 0 || id >= static_cast<int32_t>(kPlayRows.size()) || kPlayRows[id].spawn == nullptr)
    return kScriptDoneGoOn;
  const PlayRow& row = kPlayRows[id];
  const guest::addr_t stub = effect_spawn_address(id == 0 ? 0x3E : id);
  const guest::addr_t instance = row.spawn(rdram, stub, p);
  if (row.keep == Keep::ToRaw)
    call::evt_store_int(rdram, script, p.raw[row.raw], guest::load<int32_t>(rdram, p.out));
  else if (row.keep == Keep::Word15 && instance != 0)
    call::evt_store_int(rdram, script, kLocalWord15, static_cast<int32_t>(instance));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D829C, PlayEffect_impl)

}  // namespace game
