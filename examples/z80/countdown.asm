; countdown.com -- CP/M console example for the Z80 runner, loaded at 0100h.
; Prints a greeting, the digits 9 down to 0, a new line, and warm-boots.
        org 0100h
        ld   de,msg         ; 0100 11 22 01
        ld   c,9            ; 0103 0E 09      print string
        call 5              ; 0105 CD 05 00
        ld   a,'9'          ; 0108 3E 39
loop:   push af             ; 010A F5
        ld   e,a            ; 010B 5F
        ld   c,2            ; 010C 0E 02      print character
        call 5              ; 010E CD 05 00
        pop  af             ; 0111 F1
        dec  a              ; 0112 3D
        cp   '0'-1          ; 0113 FE 2F
        jr   nz,loop        ; 0115 20 F3
        ld   de,nl          ; 0117 11 4B 01
        ld   c,9            ; 011A 0E 09
        call 5              ; 011C CD 05 00
        jp   0              ; 011F C3 00 00   warm boot ends the run
msg:    db   'Hello from the Z80 core, counting down: $'
nl:     db   13,10,'$'
