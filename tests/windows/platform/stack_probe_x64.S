# intptr_t stack_pointer_shift(void (*body)(void*), void* context)   (x64 convention)
# Calls body(context) and returns how far RSP moved across the call: 0 when the
# caller's stack is whole.
        .text
        .globl  stack_pointer_shift
        .def    stack_pointer_shift; .scl 2; .type 32; .endef
        .seh_proc stack_pointer_shift
stack_pointer_shift:
        pushq   %rbp
        .seh_pushreg %rbp
        pushq   %rbx
        .seh_pushreg %rbx
        subq    $40, %rsp
        .seh_stackalloc 40
        leaq    32(%rsp), %rbp
        .seh_setframe %rbp, 32
        .seh_endprologue
        movq    %rsp, %rbx
        movq    %rcx, %rax
        movq    %rdx, %rcx
        callq   *%rax
        movq    %rsp, %rax
        subq    %rbx, %rax
        leaq    8(%rbp), %rsp
        popq    %rbx
        popq    %rbp
        retq
        .seh_endproc
