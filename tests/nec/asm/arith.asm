; Fibonacci numbers, a sum with LOOP, a block copy and compare, a frame with
; ENTER and LEAVE, and the NEC instructions (as bytes): SET1 over every bit,
; ADD4S and SUB4S on eight-digit numbers, ROL4.  Loaded at 0000:0100 with
; SS:SP = 0000:8000; results from 0000:1000 on.  Ends with HLT.
bits 16
org 0x100
	xor ax, ax
	mov ds, ax
	mov es, ax
	cld
	; F(0) .. F(15) as words at 1000h
	mov di, 0x1000
	xor ax, ax
	mov bx, 1
	mov cx, 16
fib:	stosw
	xchg ax, bx
	add bx, ax
	loop fib
	; their sum into DX through a subroutine that keeps its registers
	call sum
	; copy the table to 1100h and compare it back
	mov si, 0x1000
	mov di, 0x1100
	mov cx, 16
	rep movsw
	mov si, 0x1000
	mov di, 0x1100
	mov cx, 16
	repe cmpsw
	mov [0x1200], cx	; 0: all equal
	; a frame of 4 bytes at level 0, a local, and back
	mov bp, 0x7777
	enter 4, 0
	mov word [bp-2], 0x1234
	mov ax, [bp-2]
	mov [0x1202], ax
	leave
	mov [0x1204], bp	; 7777h again
	; SET1 word [1206h], CL for CL = 0 .. 15
	xor cx, cx
set:	db 0x0F, 0x15, 0x06
	dw 0x1206		; set1 word [1206h], cl
	inc cx
	cmp cx, 16
	jne set
	; ADD4S: 12345678 + 87654321 at 1210h, then SUB4S 00000001 from it
	mov si, num_a
	mov di, 0x1210
	mov cx, 4
	rep movsb
	mov si, num_b
	mov di, 0x1210
	mov cl, 8
	db 0x0F, 0x20		; add4s
	mov si, num_one
	db 0x0F, 0x22		; sub4s
	; ROL4 of the byte at 1220h through AL
	mov byte [0x1220], 0x3C
	mov al, 0x5A
	db 0x0F, 0x28, 0x06
	dw 0x1220		; rol4 [1220h]
	mov [0x1222], al
	hlt

sum:	pusha
	mov si, 0x1000
	mov cx, 16
	xor dx, dx
.next:	lodsw
	add dx, ax
	loop .next
	mov [0x1208], dx
	popa
	ret

num_a:	db 0x78, 0x56, 0x34, 0x12	; 12345678, low digits first
num_b:	db 0x21, 0x43, 0x65, 0x87	; 87654321
num_one: db 0x01, 0x00, 0x00, 0x00
