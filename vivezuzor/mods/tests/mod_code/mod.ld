/* One section for a test mod: code, read-only data, data, then the zero-filled data.
   Functions a mod calls but does not define stand at absolute addresses of their own
   (PROVIDE: only where the mod does not define them); the packer makes them imports,
   events or game calls. */
PROVIDE(recomphook_get_return_s32 = 0x8F000000);
PROVIDE(recomp_get_config_u32 = 0x8F000010);
PROVIDE(main_event = 0x8F000020);
PROVIDE(native_twice = 0x8F000030);
PROVIDE(game_twice = 0x8F000040);
PROVIDE(mod_scale = 0x8F000050);
PROVIDE(absent_func = 0x8F000060);
SECTIONS {
  . = 0x80A00000;
  .text : { *(.text .text.*) }
  .rodata : { *(.rodata .rodata.* .rodata1) }
  .data : { *(.data .data.*) }
  .bss : { *(.bss .bss.* .sbss .scommon) *(COMMON) }
  /DISCARD/ : { *(.reginfo) *(.MIPS.abiflags) *(.pdr) *(.comment) *(.gnu.attributes) *(.mdebug.*) *(.note.*) }
}
