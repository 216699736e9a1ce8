; Sums a table of ten bytes, shows the sum on ports 10h and 11h, rotates it
; a nibble with the NEC-only ROL4, and halts.  A 256-byte image that ends at
; the top of memory (FFF0:0000); the processor starts at FFFF:0000, the
; image's last 16 bytes.  Build: nasm -f bin -o checksum.bin checksum.asm
bits 16
org 0
start:
	mov ax, cs
	mov ds, ax
	mov si, table
	mov cx, 10
	xor ax, ax
	xor bx, bx
.next:	lodsb
	add bx, ax
	loop .next
	mov ax, bx
	out 0x10, al
	mov al, ah
	out 0x11, al
	db 0x0F, 0x28, 0xC3		; rol4 bl
	hlt
table:	db 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
	times 0xF0 - ($ - $$) db 0x90
	jmp 0xFFF0:start
	times 0x100 - ($ - $$) db 0
