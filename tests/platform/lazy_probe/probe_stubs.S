/* The probe library's entry points, made as the runner makes those of its libraries. Each
   function is a library of its own, so that each one's first call goes through a resolver. */

#include "platform/lazy/lazy_stub_macros.inc"

        LAZY_LIBRARY probe_mixed
        LAZY_FUNCTION probe_mixed, hearth_probe_mixed
        LAZY_LIBRARY probe_half
        LAZY_FUNCTION probe_half, hearth_probe_half
        LAZY_LIBRARY probe_format
        LAZY_FUNCTION probe_format, hearth_probe_format

        .section .note.GNU-stack, "", @progbits
