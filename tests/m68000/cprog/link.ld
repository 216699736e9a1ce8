/* Flat image of a compiled test program: vectors at 0, code and data after
 * them, loaded whole into memory at 0. */
ENTRY(_start)
SECTIONS
{
	. = 0;
	.vectors : { KEEP(*(.vectors)) }
	.text : { *(.text .text.*) }
	.rodata : { *(.rodata .rodata.*) }
	.data : { *(.data .data.*) *(.sdata .sdata.*) }
	. = ALIGN(4);
	__bss_start = .;
	.bss : { *(.bss .bss.*) *(.sbss .sbss.*) *(COMMON) }
	. = ALIGN(4);
	__bss_end = .;
	/DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
