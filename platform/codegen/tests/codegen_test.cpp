#include <csignal>
#include <cstdint>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/codegen.h"
#include "platform/testing/child_process.h"

namespace {

using platform::codegen::Assembly;
using platform::codegen::CodeBlock;
using platform::codegen::ExecutableArena;
namespace x86 = asmjit::x86;

using BinaryFn = int64_t (*)(int64_t, int64_t);

int64_t triple(int64_t value) { return value * 3; }
int64_t negate(int64_t value) { return -value; }

TEST(CodeBlock, PlacedCodeRunsAndLabelsResolveBothWays) {
  // max(a, b) - min(a, b) with a forward and a backward jump.
  Assembly assembly;
  x86::Assembler& a = assembly.as();
  asmjit::Label ordered = assembly.new_label(), done = assembly.new_label(), back = assembly.new_label();
  a.mov(x86::rax, x86::rdi);
  a.cmp(x86::rdi, x86::rsi);
  a.jge(ordered);
  a.xchg(x86::rdi, x86::rsi);
  a.jmp(back);
  assembly.bind(ordered);
  a.mov(x86::rax, x86::rdi);
  a.sub(x86::rax, x86::rsi);
  a.jmp(done);
  assembly.bind(back);
  a.jmp(ordered);
  assembly.bind(done);
  a.ret();
  CodeBlock block = CodeBlock::place(assembly);
  ASSERT_TRUE(block);
  const auto fn = reinterpret_cast<BinaryFn>(const_cast<uint8_t*>(block.code()));
  EXPECT_EQ(fn(10, 3), 7);
  EXPECT_EQ(fn(3, 10), 7);
  EXPECT_EQ(fn(-5, -5), 0);
  EXPECT_EQ(block.at(assembly.label_offset(done)), block.code() + assembly.label_offset(done));
}

TEST(CodeBlock, HostCallsAndJumpsReachAnyAddress) {
  Assembly assembly;
  x86::Assembler& a = assembly.as();
  asmjit::Label second = assembly.new_label();
  a.sub(x86::rsp, 8);
  assembly.call_host(reinterpret_cast<const void*>(&triple));
  a.add(x86::rsp, 8);
  a.ret();
  assembly.bind(second);
  a.mov(x86::rdi, 21);
  assembly.jump_host(reinterpret_cast<const void*>(&negate), x86::rcx);
  CodeBlock block = CodeBlock::place(assembly);
  ASSERT_TRUE(block);
  const auto first_fn = reinterpret_cast<int64_t (*)(int64_t)>(const_cast<uint8_t*>(block.code()));
  const auto second_fn = reinterpret_cast<int64_t (*)()>(const_cast<void*>(block.at(assembly.label_offset(second))));
  EXPECT_EQ(first_fn(14), 42);
  EXPECT_EQ(second_fn(), -21);
}

TEST(CodeBlock, CallSlotsStartAtTheirInitialTargetAndCanBeRewritten) {
  Assembly assembly;
  x86::Assembler& a = assembly.as();
  a.push(x86::rbx);
  a.mov(x86::rbx, x86::rdi);
  platform::codegen::CallSlot first = assembly.call_through_slot(reinterpret_cast<uint64_t>(&triple));
  a.mov(x86::rdi, x86::rax);
  platform::codegen::CallSlot second = assembly.call_through_slot(reinterpret_cast<uint64_t>(&triple));
  a.pop(x86::rbx);
  a.ret();
  CodeBlock block = CodeBlock::place(assembly);
  ASSERT_TRUE(block);
  const auto fn = reinterpret_cast<int64_t (*)(int64_t)>(const_cast<uint8_t*>(block.code()));
  EXPECT_EQ(fn(2), 18);
  const uint64_t second_offset = assembly.label_offset(second.label);
  EXPECT_EQ(block.slot(second_offset), reinterpret_cast<uint64_t>(&triple));
  block.set_slot(second_offset, reinterpret_cast<uint64_t>(&negate));
  EXPECT_EQ(fn(2), -6);
  block.set_slot(assembly.label_offset(first.label), reinterpret_cast<uint64_t>(&negate));
  EXPECT_EQ(fn(2), 2);
  // An offset inside the code is not a slot: nothing is written there.
  block.set_slot(0, 0);
  EXPECT_EQ(fn(2), 2);
}

TEST(CodeBlock, CodePagesAreNotWritable) {
  Assembly assembly;
  assembly.as().ret();
  CodeBlock block = CodeBlock::place(assembly);
  ASSERT_TRUE(block);
  const platform::testing::ChildResult child = platform::testing::run_in_child([&] {
    // Our own handler, so that a sanitizer's does not turn the fault into a report.
    struct sigaction action {};
    action.sa_handler = [](int) { _exit(42); };
    sigaction(SIGSEGV, &action, nullptr);
    *const_cast<volatile uint8_t*>(block.code()) = 0xC3;
  });
  EXPECT_EQ(child.exit_code, 42);
}

TEST(Assembly, EmissionErrorsAreRecordedAndNothingIsPlaced) {
  {
    Assembly assembly;
    asmjit::Label label = assembly.new_label();
    assembly.bind(label);
    assembly.bind(label);
    assembly.as().ret();
    EXPECT_TRUE(assembly.failed());
    EXPECT_FALSE(CodeBlock::place(assembly));
  }
  {
    Assembly assembly;
    asmjit::Label never = assembly.new_label();
    assembly.as().jmp(never);
    EXPECT_FALSE(assembly.failed());
    EXPECT_FALSE(CodeBlock::place(assembly));
    EXPECT_TRUE(assembly.failed());
  }
  {
    Assembly assembly;
    assembly.fail();
    assembly.as().ret();
    EXPECT_EQ(assembly.layout(), 0u);
  }
}

TEST(CodeBlock, MovedBlocksKeepTheirCodeAndReleaseItOnce) {
  Assembly assembly;
  assembly.as().mov(x86::eax, 77);
  assembly.as().ret();
  CodeBlock first = CodeBlock::place(assembly);
  ASSERT_TRUE(first);
  const uint8_t* code = first.code();
  CodeBlock second(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(second.code(), code);
  CodeBlock third;
  third = std::move(second);
  EXPECT_EQ(reinterpret_cast<int (*)()>(const_cast<uint8_t*>(third.code()))(), 77);
}

TEST(ExecutableArena, HandsOutWholePagesUntilFullAndStartsAgainAfterReset) {
  ExecutableArena arena(3 * 4096 + 1);
  EXPECT_EQ(arena.capacity(), 4u * 4096);
  uint8_t* first = arena.allocate(10);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(arena.used(), 4096u);
  uint8_t* second = arena.allocate(4097);
  EXPECT_EQ(second, first + 4096);
  EXPECT_EQ(arena.allocate(8193), nullptr);
  EXPECT_NE(arena.allocate(4096), nullptr);
  EXPECT_EQ(arena.allocate(1), nullptr);
  arena.reset();
  EXPECT_EQ(arena.used(), 0u);
  EXPECT_EQ(arena.allocate(1), first);
}

TEST(ExecutableArena, PlacesAnAssemblyThatThenRuns) {
  ExecutableArena arena(1 << 20);
  Assembly assembly;
  assembly.as().lea(x86::rax, x86::ptr(x86::rdi, x86::rsi));
  assembly.as().ret();
  size_t size = 0;
  uint8_t* code = arena.place(assembly, size);
  ASSERT_NE(code, nullptr);
  EXPECT_GT(size, 0u);
  EXPECT_EQ(reinterpret_cast<BinaryFn>(code)(40, 2), 42);

  Assembly broken;
  broken.fail();
  EXPECT_EQ(arena.place(broken, size), nullptr);
}

}  // namespace
