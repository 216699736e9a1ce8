; sum.bin -- example for the 68000 runner: a 1048-byte image for 000000h-000417h.
; Adds 1 + 2 + ... + 100 into D0 with a DBF loop, stores it at 2000h and stops.
; Run: scripts/run m68000 examples/m68000/sum.bin   (D0 ends as 000013BAh = 5050, 2232 cycles)
        org     $0
        dc.l    $00008000       ; 0000 00 00 80 00  initial supervisor stack pointer
        dc.l    start           ; 0004 00 00 04 00  initial program counter
        org     $400
start:  moveq   #0,d0           ; 0400 70 00            4
        moveq   #99,d1          ; 0402 72 63            4   100 passes
        moveq   #1,d2           ; 0404 74 01            4
loop:   add.w   d2,d0           ; 0406 D0 42            4
        addq.w  #1,d2           ; 0408 52 42            4
        dbf     d1,loop         ; 040A 51 C9 FF FA     14
        move.w  d0,$2000        ; 040E 33 C0 00 00 20 00  16
        stop    #$2700          ; 0414 4E 72 27 00      4
