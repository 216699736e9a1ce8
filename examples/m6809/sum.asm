; sum.bin -- example for the 6809 runner: a 4 KB image for F000h-FFFFh.
; Adds 100 + 99 + ... + 1 into D, stores it at 2000h and waits in SYNC.
; Run: scripts/run m6809 examples/m6809/sum.bin --at 0xF000   (D ends as 13BAh = 5050)
        org  $F000
start:  lds  #$8000        ; F000 10 CE 80 00
        ldd  #0            ; F004 CC 00 00
        ldx  #100          ; F007 8E 00 64
loop:   pshs x             ; F00A 34 10
        addd ,s++          ; F00C E3 E1
        leax -1,x          ; F00E 30 1F
        bne  loop          ; F010 26 F8
        std  $2000         ; F012 FD 20 00
        sync               ; F015 13
        org  $FFFE
        fdb  start         ; reset vector
