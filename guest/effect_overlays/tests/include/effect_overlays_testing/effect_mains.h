/*
 * Holds a compile-time table that pairs effect ids with the guest addresses of their main
 * functions, and a lookup that searches it. The addresses come from the declarations in
 * calls/effect_overlays.h, so no number is written out a second time here. Code that needs the
 * whole set can walk the table, while code that has a single id can go through the lookup, which
 * scans the same rows and turns a missing id into 0. Nothing here changes at run time, so there is
 * no set-up and no order of calls to keep.
 */
#pragma once

// Each effect's main function, as its overlay registers it, by the effect's id: the
// function an effect catalogue's entry names for that id. Tests that lay out a
// catalogue and tests that spawn every overlay take it from here.

#include <cstdint>

#include "calls/effect_overlays.h"

namespace game::test_data {

// One row of the table. It is a plain aggregate filled by position, so the order of the two fields
// must match the order inside the braces of each row below.
struct EffectMain {
  // The key of the row. It is stored because the ids have gaps, so a row's position can't stand in
  // for it.
  int32_t id;
  // An address in the guest, not a host function pointer. It must not be 0, since the lookup
  // returns 0 to mean that there is no such row.
  guest::addr_t main;
};
// Rows run in ascending id order from 0x01 to 0x86, but 0x02 to 0x05, 0x2A, 0x6A and 0x76 have
// none. Never index by id: row 1 is 0x06, and the row after 0x29 is 0x2B. The array's length comes
// from its initialiser, so a new row needs no count changed. Being inline, it is one shared object
// however many sources include the header.
inline constexpr EffectMain kEffectMains[] = {
    {0x01, call::effect_01_main.address},          {0x06, call::landing_dust_main.address},
    {0x07, call::effect_07_main.address},          {0x08, call::effect_08_main.address},
    {0x09, call::effect_09_main.address},          {0x0A, call::effect_0a_main.address},
    {0x0B, call::effect_0b_main.address},          {0x0C, call::effect_0c_main.address},
    {0x0D, call::effect_0d_main.address},          {0x0E, call::effect_0e_main.address},
    {0x0F, call::effect_0f_main.address},          {0x10, call::effect_10_main.address},
    {0x11, call::sparkles_main.address},           {0x12, call::effect_12_main.address},
    {0x13, call::effect_13_main.address},          {0x14, call::effect_14_main.address},
    {0x15, call::effect_15_main.address},          {0x16, call::effect_16_main.address},
    {0x17, call::effect_17_main.address},          {0x18, call::damage_stars_main.address},
    {0x19, call::effect_19_main.address},          {0x1A, call::effect_1a_main.address},
    {0x1B, call::effect_1b_main.address},          {0x1C, call::effect_1c_main.address},
    {0x1D, call::effect_1d_main.address},          {0x1E, call::effect_1e_main.address},
    {0x1F, call::effect_1f_main.address},          {0x20, call::effect_20_main.address},
    {0x21, call::effect_21_main.address},          {0x22, call::stars_shimmer_main.address},
    {0x23, call::effect_23_main.address},          {0x24, call::effect_24_main.address},
    {0x25, call::shockwave_main.address},          {0x26, call::effect_26_main.address},
    {0x27, call::effect_27_main.address},          {0x28, call::effect_28_main.address},
    {0x29, call::effect_29_main.address},          {0x2B, call::effect_2b_main.address},
    {0x2C, call::effect_2c_main.address},          {0x2D, call::effect_2d_main.address},
    {0x2E, call::effect_2e_main.address},          {0x2F, call::effect_2f_main.address},
    {0x30, call::effect_30_main.address},          {0x31, call::effect_31_main.address},
    {0x32, call::effect_32_main.address},          {0x33, call::radial_shimmer_main.address},
    {0x34, call::effect_34_main.address},          {0x35, call::effect_35_main.address},
    {0x36, call::effect_36_main.address},          {0x37, call::effect_37_main.address},
    {0x38, call::effect_38_main.address},          {0x39, call::effect_39_main.address},
    {0x3A, call::effect_3a_main.address},          {0x3B, call::effect_3b_main.address},
    {0x3C, call::effect_3c_main.address},          {0x3D, call::effect_3d_main.address},
    {0x3E, call::effect_3e_main.address},          {0x3F, call::fire_flower_main.address},
    {0x40, call::effect_40_main.address},          {0x41, call::effect_41_main.address},
    {0x42, call::effect_42_main.address},          {0x43, call::effect_43_main.address},
    {0x44, call::confetti_main.address},           {0x45, call::effect_45_main.address},
    {0x46, call::effect_46_main.address},          {0x47, call::effect_47_main.address},
    {0x48, call::effect_48_main.address},          {0x49, call::effect_49_main.address},
    {0x4A, call::effect_4a_main.address},          {0x4B, call::effect_4b_main.address},
    {0x4C, call::effect_4c_main.address},          {0x4D, call::gnasher_drop_main.address},
    {0x4E, call::effect_4e_main.address},          {0x4F, call::effect_4f_main.address},
    {0x50, call::effect_50_main.address},          {0x51, call::effect_51_main.address},
    {0x52, call::energy_orb_wave_main.address},    {0x53, call::effect_53_main.address},
    {0x54, call::effect_54_main.address},          {0x55, call::effect_55_main.address},
    {0x56, call::effect_56_main.address},          {0x57, call::effect_57_main.address},
    {0x58, call::effect_58_main.address},          {0x59, call::effect_59_main.address},
    {0x5A, call::effect_5a_main.address},          {0x5B, call::effect_5b_main.address},
    {0x5C, call::effect_5c_main.address},          {0x5D, call::effect_5d_main.address},
    {0x5E, call::effect_5e_main.address},          {0x5F, call::effect_5f_main.address},
    {0x60, call::snowman_doll_main.address},       {0x61, call::fright_jar_main.address},
    {0x62, call::effect_62_main.address},          {0x63, call::effect_63_main.address},
    {0x64, call::effect_64_main.address},          {0x65, call::effect_65_main.address},
    {0x66, call::brute_heart_attack_main.address}, {0x67, call::effect_67_main.address},
    {0x68, call::effect_68_main.address},          {0x69, call::effect_69_main.address},
    {0x6B, call::energy_in_out_main.address},      {0x6C, call::effect_6c_main.address},
    {0x6D, call::effect_6d_main.address},          {0x6E, call::effect_6e_main.address},
    {0x6F, call::effect_6f_main.address},          {0x70, call::effect_70_main.address},
    {0x71, call::effect_71_main.address},          {0x72, call::effect_72_main.address},
    {0x73, call::effect_73_main.address},          {0x74, call::effect_74_main.address},
    {0x75, call::effect_75_main.address},          {0x77, call::effect_77_main.address},
    {0x78, call::effect_78_main.address},          {0x79, call::chapter_change_main.address},
    {0x7A, call::effect_7a_main.address},          {0x7B, call::effect_7b_main.address},
    {0x7C, call::lil_piglet_main.address},         {0x7D, call::something_rotating_main.address},
    {0x7E, call::effect_7e_main.address},          {0x7F, call::partner_buff_main.address},
    {0x80, call::effect_80_main.address},          {0x81, call::effect_81_main.address},
    {0x82, call::effect_82_main.address},          {0x83, call::effect_83_main.address},
    {0x84, call::effect_84_main.address},          {0x85, call::effect_85_main.address},
    {0x86, call::effect_86_main.address},
};

// The main function of the effect with `id`, or 0 for an id no overlay serves.
constexpr guest::addr_t effect_main(int32_t id) {
  // A linear scan, which relies neither on the order of the rows nor on the ids being contiguous,
  // so a row can be added anywhere. The function is constexpr, so a constant id can be resolved at
  // compile time.
  for (const EffectMain& row : kEffectMains) {
    // The first match wins, so a second row with the same id would never be returned here, though
    // a walk over the table would still meet it. For example, 0x06 misses on row 0 and returns
    // landing_dust_main's address from row 1.
    if (row.id == id)
      return row.main;
  }
  // Reached for the gaps, such as 0x2A, and equally for 0, negative ids and ids above 0x86. No
  // range check is needed first, but a caller must test for 0 before using the result as a
  // function's address.
  return 0;
}

}  // namespace game::test_data
