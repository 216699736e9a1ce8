; Sum of 1 to 100 on the TMS34010, stored as a 32-bit field.
; A 256-byte image that ends at the top of the address space (byte address
; 1FFFFF00h, bit address FFFFF800h); its last 128 bytes are the vectors, of
; which only the reset vector (the last long) is set.
;
; FFFFF800  09C0 0064        movi  100,a0
; FFFFF820  5621             xor   a1,a1
; FFFFF830  4001     loop:   add   a0,a1
; FFFFF840  3C40             dsjs  a0,loop
; FFFFF850  09E2 0000 0010   movi  00100000h,a2
; FFFFF880  8222             move  a1,*a2,1
; FFFFF890  C0FF     done:   jruc  done
;
; FFFFFFE0  FFFFF800         reset vector
