; Z8002: the sum of 1 to 10 into R2 and memory word 0200h, then HALT.
; Hand-assembled; corerun z8000 takes FCW and PC from the reset words at
; 0002h and 0004h.
;
; 0000  0000            dw   0          ; reserved
; 0002  4000            dw   4000h      ; FCW: system mode
; 0004  0100            dw   start      ; PC
;
; 0100  BD1A   start:   ldk  r1,#10
; 0102  BD20            ldk  r2,#0
; 0104  8112   loop:    add  r2,r1
; 0106  F182            djnz r1,loop
; 0108  6F02 0200       ld   0200h,r2
; 010C  7A00            halt
;
; cycles: 5 + 5 + 10 * (4 + 11) + 11 + 8 = 179
