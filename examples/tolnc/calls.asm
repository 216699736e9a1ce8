; calls.bin -- example for the fast 68000 core's runner: a 1568-byte image for 000000h-00061Fh.
; A trap with its RTE, a conditional branch and a subroutine call; stops.
; Run: scripts/run tolnc examples/tolnc/calls.bin   (D0 ends as 000000E0h, D1 as 00010000h, 148 cycles)
        org     $0
        dc.l    $00008000       ; 0000 00 00 80 00  initial supervisor stack pointer
        dc.l    start           ; 0004 00 00 04 00  initial program counter
        org     $80
        dc.l    trap0           ; 0080 00 00 05 00  TRAP #0
        org     $400
start:  ori.w   #$0013,d0       ; 0400 00 40 00 13      8
        trap    #0              ; 0404 4E 40           38
        eori.w  #$00FF,d0       ; 0406 0A 40 00 FF      8   D0 = 00ECh
        bne.s   over            ; 040A 66 04           10
        ori.w   #$8000,d2       ; 040C 00 42 80 00          skipped
over:   jsr     sub.l           ; 0410 4E B9 00 00 06 00  20
        stop    #$2700          ; 0416 4E 72 27 00      4
        org     $500
trap0:  ori.l   #$00010000,d1   ; 0500 00 81 00 01 00 00 16
        rte                     ; 0506 4E 73           20
        org     $600
sub:    andi.w  #$00F0,d0       ; 0600 02 40 00 F0      8
        rts                     ; 0604 4E 75           16
