; Software interrupts and a hardware one: INT 21h counts calls and returns
; AX + 1, INTO and CHKIND take theirs, an IRQ from the host (vector 40h)
; lands in a wait loop of HLT.  Loaded at 0000:0100; SS:SP = 0000:8000.
bits 16
org 0x100
	xor ax, ax
	mov ds, ax
	mov ss, ax
	mov sp, 0x8000
	mov word [0x21*4], int21
	mov word [0x21*4+2], 0
	mov word [4*4], overflow
	mov word [4*4+2], 0
	mov word [5*4], bounds
	mov word [5*4+2], 0
	mov word [0x40*4], irq
	mov word [0x40*4+2], 0
	mov ax, 41
	int 0x21
	int 0x21
	mov [0x1000], ax	; 43
	mov al, 0x7F
	add al, 1		; OF set
	into
	mov word [0x1010], 5	; bounds 5 .. 9
	mov word [0x1012], 9
	mov bx, 10
	db 0x62, 0x1E
	dw 0x1010		; chkind bx, [1010h]
	sti
idle:	hlt
	cmp byte [0x1006], 0
	je idle
	hlt

int21:	inc ax
	inc word [0x1002]
	iret
overflow:
	mov byte [0x1004], 0x4F
	iret
bounds:	mov byte [0x1005], 0x42	; the return address is after CHKIND
	iret
irq:	mov byte [0x1006], 0x99
	iret
