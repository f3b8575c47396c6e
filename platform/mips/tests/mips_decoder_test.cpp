#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/mips_decoder.h"
#include "platform/mips_encoder.h"

namespace platform::mips {
void PrintTo(Op op, std::ostream* out) { *out << mnemonic(op); }
}  // namespace platform::mips

namespace {

using platform::mips::decode;
using platform::mips::Group;
using platform::mips::Instruction;
using platform::mips::Op;
using platform::mips::Pseudo;

constexpr Pseudo kAllPseudos[] = {Pseudo::b,    Pseudo::beqz, Pseudo::bnez, Pseudo::bal,
                                  Pseudo::move, Pseudo::not_, Pseudo::negu};

// Sets every pseudo form for the scope of a test and switches them all on again after.
class PseudoScope {
 public:
  explicit PseudoScope(bool enabled) {
    for (Pseudo p : kAllPseudos)
      platform::mips::set_pseudo(p, enabled);
  }
  ~PseudoScope() {
    for (Pseudo p : kAllPseudos)
      platform::mips::set_pseudo(p, true);
  }
};

std::string collapse_spaces(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t')
      c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' '))
      continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

std::string label_of(uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "L_%08X", address);
  return text;
}

TEST(MipsDecoder, EveryListedInstructionDecodesToItsOwnSourceText) {
  PseudoScope bases(false);
  std::ifstream source(VELT_MIPS_LISTING);
  std::ifstream binary(VELT_MIPS_LISTING_BIN, std::ios::binary);
  ASSERT_TRUE(source && binary);
  std::vector<std::string> expected;
  for (std::string line; std::getline(source, line);) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#' || line[first] == '.' || line.back() == ':')
      continue;
    const size_t expect = line.find("# expect:");
    expected.push_back(collapse_spaces(expect != std::string::npos ? line.substr(expect + 9) : line.substr(first)));
    if (!expected.back().empty() && expected.back().front() == ' ')
      expected.back().erase(0, 1);
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(binary)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), expected.size() * 4);
  ASSERT_GT(expected.size(), 200u);
  for (size_t i = 0; i < expected.size(); ++i) {
    const uint32_t word = (uint32_t{bytes[4 * i]} << 24) | (uint32_t{bytes[4 * i + 1]} << 16) |
                          (uint32_t{bytes[4 * i + 2]} << 8) | bytes[4 * i + 3];
    const Instruction in = decode(word, 0x80001000u + 4 * static_cast<uint32_t>(i));
    const bool names_target = in.is_branch() || in.op == Op::j || in.op == Op::jal;
    EXPECT_EQ(collapse_spaces(in.text(names_target ? label_of(in.target()) : "")), expected[i])
        << "word " << i << " 0x" << std::hex << word;
  }
}

TEST(MipsDecoder, EveryEncodedInstructionOfTheTableDecodesBackToItself) {
  PseudoScope bases(false);
  for (size_t i = 0; i < platform::mips::kOpCount; ++i) {
    const Op op = static_cast<Op>(i);
    const platform::mips::OpInfo& info = platform::mips::op_info(op);
    if (info.group == Group::pseudo || info.group == Group::none)
      continue;
    uint32_t word = platform::mips::encode::group_word(info.group, info.code);
    if (info.group == Group::special)
      word |= 0x00A52000u;  // rs, rt, rd not zero: no pseudo form applies
    else if (info.group == Group::regimm)
      word |= 5u << 21;
    EXPECT_EQ(decode(word, 0).op, op) << info.mnemonic;
  }
}

TEST(MipsDecoder, UnknownEncodingsAreInvalid) {
  struct Case {
    uint32_t word;
    const char* what;
  };
  const Case cases[] = {
      {28u << 26, "opcode 28"},
      {0x00000001u, "special function 1"},
      {0x0000003Du, "special function 61"},
      {(1u << 26) | (4u << 16), "regimm 4"},
      {(17u << 26) | (16u << 21) | 32u, "cvt.s.s"},
      {(17u << 26) | (17u << 21) | 33u, "cvt.d.d"},
      {(17u << 26) | (20u << 21) | 0u, "add.w"},
      {(17u << 26) | (3u << 21), "cop1 rs 3"},
      {(16u << 26) | (16u << 21) | 3u, "cop0 function 3"},
      {(18u << 26) | (16u << 21), "cop2 rs 16"},
  };
  for (const Case& c : cases) {
    const Instruction in = decode(c.word, 0x80000000u);
    EXPECT_EQ(in.op, Op::invalid) << c.what;
    EXPECT_EQ(in.text(), "invalid");
    EXPECT_FALSE(in.is_branch());
  }
}

TEST(MipsDecoder, FieldsAndTargetsComeFromTheWord) {
  // addiu $t9, $s2, -0x7ffe (rs 18, rt 25)
  const Instruction addiu = decode(0x26598002u, 0x80000000u);
  EXPECT_EQ(addiu.op, Op::addiu);
  EXPECT_EQ(addiu.rs(), 18u);
  EXPECT_EQ(addiu.rt(), 25u);
  EXPECT_EQ(addiu.immediate(), 0x8002u);
  EXPECT_EQ(addiu.signed_immediate(), -0x7FFE);
  EXPECT_TRUE(addiu.writes_rt());
  EXPECT_FALSE(addiu.writes_rd());
  // add.d $f6, $f8, $f10: fd in the sa field, fs in rd, ft in rt.
  const Instruction add_d = decode((17u << 26) | (17u << 21) | (10u << 16) | (8u << 11) | (6u << 6), 0);
  EXPECT_EQ(add_d.op, Op::add_d);
  EXPECT_EQ(add_d.fd(), 6u);
  EXPECT_EQ(add_d.fs(), 8u);
  EXPECT_EQ(add_d.ft(), 10u);
  // A backward branch and a jump across the top of a 256 MiB region.
  const Instruction bne = decode(0x1485FFFEu, 0x80000100u);
  EXPECT_EQ(bne.target(), 0x800000FCu);
  EXPECT_TRUE(bne.is_branch());
  EXPECT_FALSE(bne.is_likely());
  const Instruction jal = decode((3u << 26) | 0x40u, 0x8FFFFFFCu);
  EXPECT_EQ(jal.target(), 0x90000100u);
  EXPECT_TRUE(jal.is_jump());
  EXPECT_TRUE(jal.links());
  EXPECT_FALSE(jal.is_branch());
  EXPECT_EQ(jal.text("0x12345678"), "jal       0x12345678");
  EXPECT_EQ(decode(0x03E00008u, 0).target(), 0u);  // jr $ra names no target
  const Instruction beql = decode((20u << 26) | 0x0003u, 0x80000000u);
  EXPECT_TRUE(beql.is_likely());
  EXPECT_EQ(beql.target(), 0x80000010u);
}

TEST(MipsDecoder, PseudoFormsReplaceTheirInstructionWhileSwitchedOn) {
  struct Case {
    uint32_t word;
    Pseudo pseudo;
    Op form, base;
    const char* text;
  };
  const Case cases[] = {
      {0x10000004u, Pseudo::b, Op::b, Op::beqz, "b         0x80000014"},  // then beqz, which is on
      {0x10800004u, Pseudo::beqz, Op::beqz, Op::beq, "beqz      $a0, 0x80000014"},
      {0x14800004u, Pseudo::bnez, Op::bnez, Op::bne, "bnez      $a0, 0x80000014"},
      {0x04110004u, Pseudo::bal, Op::bal, Op::bgezal, "bal       0x80000014"},
      {0x00801025u, Pseudo::move, Op::move, Op::or_, "move      $v0, $a0"},
      {0x00801021u, Pseudo::move, Op::move, Op::addu, "move      $v0, $a0"},
      {0x0080102Du, Pseudo::move, Op::move, Op::daddu, "move      $v0, $a0"},
      {0x00801027u, Pseudo::not_, Op::not_, Op::nor, "not       $v0, $a0"},
      {0x00051023u, Pseudo::negu, Op::negu, Op::subu, "negu      $v0, $a1"},
  };
  PseudoScope all(true);
  for (const Case& c : cases) {
    const Instruction in = decode(c.word, 0x80000000u);
    EXPECT_EQ(in.op, c.form) << c.text;
    EXPECT_EQ(in.text(), c.text);
    platform::mips::set_pseudo(c.pseudo, false);
    EXPECT_FALSE(platform::mips::pseudo_enabled(c.pseudo));
    EXPECT_EQ(decode(c.word, 0x80000000u).op, c.base) << c.text;
    platform::mips::set_pseudo(c.pseudo, true);
  }
  // The word 0 is always nop, whatever is switched off; other shifts into $zero are not.
  PseudoScope none(false);
  EXPECT_EQ(decode(0, 0).op, Op::nop);
  EXPECT_EQ(decode(0, 0).text(), "nop");
  EXPECT_EQ(decode(0x00000040u, 0).op, Op::sll);
  // With b off but beqz on, beq $zero, $zero is a beqz.
  platform::mips::set_pseudo(Pseudo::beqz, true);
  EXPECT_EQ(decode(0x10000004u, 0).op, Op::beqz);
}

TEST(MipsDecoder, WrittenRegistersFollowTheInstructionKind) {
  PseudoScope bases(false);
  struct Case {
    uint32_t word;
    bool rd, rt;
  };
  const Case cases[] = {
      {0x00851021u, true, false},   // addu $v0, $a0, $a1
      {0x8FBF0014u, false, true},   // lw $ra, 0x14($sp)
      {0xAFBF0014u, false, false},  // sw $ra, 0x14($sp)
      {0x0320F809u, true, false},   // jalr $t9
      {0x44082000u, false, true},   // mfc1 $t0, $f4
      {0x44882000u, false, false},  // mtc1 $t0, $f4
      {0xC4800008u, false, false},  // lwc1 $f0, 8($a0): an FP register, not rt
      {0x00001012u, true, false},   // mflo $v0
      {0x00850018u, false, false},  // mult $a0, $a1
  };
  for (const Case& c : cases) {
    const Instruction in = decode(c.word, 0);
    EXPECT_EQ(in.writes_rd(), c.rd) << in.text();
    EXPECT_EQ(in.writes_rt(), c.rt) << in.text();
  }
}

}  // namespace
