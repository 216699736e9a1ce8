/* Start-up code of the compiled test programs: the vector table at 0, the
 * entry that clears .bss and calls prog_main, and a catcher that reports
 * any exception the program did not expect as its exit status. */
#include "cprog_abi.h"

	.section .vectors, "a"
	.long	CPROG_STACK_TOP
	.long	_start
	.rept	254
	.long	unexpected
	.endr

	.text
	.globl	_start
_start:
	lea	__bss_start, %a0
	lea	__bss_end, %a1
1:	cmp.l	%a1, %a0
	jcc	2f
	clr.b	(%a0)+
	jra	1b
2:	jsr	prog_main
	move.l	%d0, CPROG_EXIT_ADDR
3:	stop	#0x2700
	jra	3b

/* Every vector after the first two lands here, so the vector number is lost;
 * the stacked PC (above the SR word) tells where the program went wrong. */
unexpected:
	move.l	2(%sp), %d0
	and.l	#0xFFFF, %d0
	or.l	#CPROG_EXCEPTION_STATUS, %d0
	move.l	%d0, CPROG_EXIT_ADDR
4:	stop	#0x2700
	jra	4b
