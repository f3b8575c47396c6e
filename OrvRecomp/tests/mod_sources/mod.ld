/* One section for the tests' compiled mod: code, read-only data and data in order, the
   zero-filled data after them. */
ENTRY(sum_table)
/* The game's functions the mod imports stand at absolute addresses of their own. */
host_scale = 0x8F000000;
SECTIONS {
  . = 0x80400000;
  .text : { *(.text .text.*) }
  .rodata : { *(.rodata .rodata.* .rodata1) }
  .data : { *(.data .data.*) }
  .bss : { *(.bss .bss.* .sbss .scommon) *(COMMON) }
  /DISCARD/ : { *(.reginfo) *(.MIPS.abiflags) *(.pdr) *(.comment) *(.gnu.attributes) *(.mdebug.*) *(.note.*) }
}
