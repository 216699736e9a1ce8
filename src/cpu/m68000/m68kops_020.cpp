// Instructions the 68010 and 68020 add: every one raises the illegal-
// instruction exception on every processor type, touching nothing first.
#include "m68kops.h"

M68K_DEFS_020(M68K_DEFINE_HANDLER)
