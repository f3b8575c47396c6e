/* The test section: game_add at +0x00, game_scale at +0x40, game_twice at +0x80. */
SECTIONS {
  . = 0x80400000;
  .text : { *(.text.add) . = 0x40; *(.text.scale) . = 0x80; *(.text.twice) . = 0x100; }
  /DISCARD/ : { *(.reginfo) *(.MIPS.abiflags) *(.pdr) *(.comment) *(.gnu.attributes) *(.mdebug.*) *(.note.*) *(.data) *(.bss) }
}
