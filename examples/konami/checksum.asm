; checksum.bin -- example for the Konami runner: a 4 KB image for F000h-FFFFh.
; Fills a table with BSET2, sums it with a DECBJNZ loop, multiplies with LMUL,
; divides with DIVX, shifts D by a count, sends a byte through SETLINE, calls a
; subroutine, copies the table with BMOVE and ends on a branch to itself.
; Run: scripts/run konami examples/konami/checksum.bin --at 0xF000
; Results: 0200 = 18 (the sum), 0202 = 006A E9BC (1234 * 5678), 0206 = 1230,
; 0208 = 008E and 020A = 06 (1000 / 7), 020C = 0360, 0300-030F = the table;
; the line output receives 5Ah; 305 cycles up to the final BRA.
        org  $F000
start:  lds  #$0800        ; F000 48 08 00
        ldd  #$0102        ; F003 40 01 02
        ldx  #$0100        ; F006 42 01 00
        ldu  #8            ; F009 46 00 08
        bset2              ; F00C D0          8 words of D from X up
        ldx  #$0100        ; F00D 42 01 00
        clra               ; F010 80
        ldb  #16           ; F011 11 10
loop:   adda ,x+           ; F013 16 20
        decbjnz loop       ; F015 AC FC
        sta  $0200         ; F017 3A 07 02 00
        ldx  #1234         ; F01B 42 04 D2
        ldy  #5678         ; F01E 44 16 2E
        lmul               ; F021 B4          X:Y = X * Y
        stx  $0202         ; F022 59 07 02 02
        sty  $0204         ; F026 5A 07 02 04
        ldx  #1000         ; F02A 42 03 E8
        ldb  #7            ; F02D 11 07
        divx               ; F02F B5          X = X / B, B = X mod B
        stx  $0208         ; F030 59 07 02 08
        stb  $020A         ; F034 3B 07 02 0A
        setline #$5A       ; F038 38 5A
        ldd  #$0123        ; F03A 40 01 23
        asld #4            ; F03D BE 04
        std  $0206         ; F03F 58 07 02 06
        jsr  square        ; F043 A9 07 F0 80
        std  $020C         ; F047 58 07 02 0C
        ldy  #$0100        ; F04B 44 01 00
        ldx  #$0300        ; F04E 42 03 00
        ldu  #16           ; F051 46 00 10
        bmove              ; F054 B6          U bytes from Y up to X up
done:   bra  done          ; F055 60 FE
        org  $F080
square: mul                ; F080 B3          D = A * B
        rts                ; F081 8F
        org  $FFFE
        fdb  start         ; reset vector
