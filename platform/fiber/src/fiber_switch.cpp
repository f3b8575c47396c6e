#include "fiber_switch.h"

// x86-64, System V: rbx, rbp and r12 to r15 are callee-saved, and so are the control
// bits of MXCSR and the x87 control word; everything else the caller of velt_fiber_swap
// has already given up.
asm(R"(
  .text
  .globl velt_fiber_swap
  .type velt_fiber_swap, @function
  .p2align 4
velt_fiber_swap:
  pushq %rbp
  pushq %rbx
  pushq %r12
  pushq %r13
  pushq %r14
  pushq %r15
  subq $8, %rsp
  stmxcsr (%rsp)
  fnstcw 4(%rsp)
  movq %rsp, (%rdi)
  movq %rsi, %rsp
  ldmxcsr (%rsp)
  fldcw 4(%rsp)
  addq $8, %rsp
  popq %r15
  popq %r14
  popq %r13
  popq %r12
  popq %rbx
  popq %rbp
  ret
  .size velt_fiber_swap, .-velt_fiber_swap

  .globl velt_fiber_entry
  .type velt_fiber_entry, @function
  .p2align 4
velt_fiber_entry:
  .cfi_startproc
  .cfi_undefined rip
  movq %r12, %rdi
  call velt_fiber_main@PLT
  ud2
  .cfi_endproc
  .size velt_fiber_entry, .-velt_fiber_entry
)");
