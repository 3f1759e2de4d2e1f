/* Entry points of the libraries opened on first use (lazy_loader.cpp tells why).

   Each function of such a library is defined here under its own name, so that every call
   site links against it unchanged:

       SDL_Init:  lea  hearth_lazy_slot_SDL_Init(%rip), %r11
                  jmp  *(%r11)

   A slot starts at its library's resolver. The resolver keeps every register a call may
   pass an argument in (rdi rsi rdx rcx r8 r9, al for a variadic call, xmm0-7), has the
   loader open the library and fill all its slots, then jumps through the slot the stub
   named: the real function runs with the caller's arguments and returns to the caller.
   r11 carries the slot because the calling convention leaves it free at a call.

   The functions are listed once, in NAME_functions.inc, which lazy_loader.cpp reads too
   for the names it looks up; the slots are laid out in the same order. */

#if defined(__x86_64__) && defined(__ELF__)

        .macro LAZY_LIBRARY lib
        .pushsection .text.hearth_lazy_\lib, "ax", @progbits
        .p2align 4
        .type hearth_lazy_resolve_\lib, @function
hearth_lazy_resolve_\lib:
        .cfi_startproc
        push    %rbp
        .cfi_def_cfa_offset 16
        .cfi_offset %rbp, -16
        mov     %rsp, %rbp
        .cfi_def_cfa_register %rbp
        /* Entered by a jump from a called stub: rsp+8 is 16-byte aligned, and so is rsp
           after these eight pushes and the vector area, as the call below needs. */
        push    %r11
        push    %rax
        push    %rdi
        push    %rsi
        push    %rdx
        push    %rcx
        push    %r8
        push    %r9
        sub     $128, %rsp
        movaps  %xmm0, 0(%rsp)
        movaps  %xmm1, 16(%rsp)
        movaps  %xmm2, 32(%rsp)
        movaps  %xmm3, 48(%rsp)
        movaps  %xmm4, 64(%rsp)
        movaps  %xmm5, 80(%rsp)
        movaps  %xmm6, 96(%rsp)
        movaps  %xmm7, 112(%rsp)
        call    hearth_lazy_load_\lib@PLT
        movaps  0(%rsp), %xmm0
        movaps  16(%rsp), %xmm1
        movaps  32(%rsp), %xmm2
        movaps  48(%rsp), %xmm3
        movaps  64(%rsp), %xmm4
        movaps  80(%rsp), %xmm5
        movaps  96(%rsp), %xmm6
        movaps  112(%rsp), %xmm7
        add     $128, %rsp
        pop     %r9
        pop     %r8
        pop     %rcx
        pop     %rdx
        pop     %rsi
        pop     %rdi
        pop     %rax
        pop     %r11
        pop     %rbp
        .cfi_def_cfa %rsp, 8
        jmp     *(%r11)
        .cfi_endproc
        .size hearth_lazy_resolve_\lib, . - hearth_lazy_resolve_\lib
        .popsection

        .pushsection .data.hearth_lazy_\lib, "aw", @progbits
        .p2align 3
        .globl hearth_lazy_slots_\lib
        .hidden hearth_lazy_slots_\lib
hearth_lazy_slots_\lib:
        .popsection
        .endm

        /* A function whose slot starts at the resolver, or at `first`: a stand-in that
           answers for the library while it is not loaded. */
        .macro LAZY_FUNCTION lib, name, first
        .pushsection .data.hearth_lazy_\lib, "aw", @progbits
hearth_lazy_slot_\name:
        .ifb \first
        .quad   hearth_lazy_resolve_\lib
        .else
        .quad   \first
        .endif
        .popsection

        .pushsection .text.hearth_lazy_\lib, "ax", @progbits
        .globl \name
        .type \name, @function
        .p2align 4
\name:
        .cfi_startproc
        lea     hearth_lazy_slot_\name(%rip), %r11
        jmp     *(%r11)
        .cfi_endproc
        .size \name, . - \name
        .popsection
        .endm

#define HEARTH_LAZY_FUNCTION(name) LAZY_FUNCTION HEARTH_LAZY_CURRENT, name
#define HEARTH_LAZY_FUNCTION_UNTIL_LOADED(name, stand_in) LAZY_FUNCTION HEARTH_LAZY_CURRENT, name, stand_in

#define HEARTH_LAZY_CURRENT sdl2
        LAZY_LIBRARY sdl2
#include "sdl2_functions.inc"
#undef HEARTH_LAZY_CURRENT

#define HEARTH_LAZY_CURRENT sndfile
        LAZY_LIBRARY sndfile
#include "sndfile_functions.inc"
#undef HEARTH_LAZY_CURRENT

#define HEARTH_LAZY_CURRENT freetype
        LAZY_LIBRARY freetype
#include "freetype_functions.inc"
#undef HEARTH_LAZY_CURRENT

#define HEARTH_LAZY_CURRENT fontconfig
        LAZY_LIBRARY fontconfig
#include "fontconfig_functions.inc"
#undef HEARTH_LAZY_CURRENT

#endif

        .section .note.GNU-stack, "", @progbits
