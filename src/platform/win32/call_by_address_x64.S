# CallArgument call_with_stack_arguments(const void* function, const CallArgument* arguments,
#                                        size_t count)   (x64 convention)
# The first four arguments in RCX, RDX, R8, R9 and also in their home slots, the rest
# on the stack above the 32-byte home area, RSP 16-byte aligned at the call. The stack
# pointer comes back from the frame pointer.
        .text
        .globl  call_with_stack_arguments
        .def    call_with_stack_arguments; .scl 2; .type 32; .endef
        .seh_proc call_with_stack_arguments
call_with_stack_arguments:
        pushq   %rbp
        .seh_pushreg %rbp
        pushq   %rsi
        .seh_pushreg %rsi
        pushq   %rdi
        .seh_pushreg %rdi
        movq    %rsp, %rbp
        .seh_setframe %rbp, 0
        .seh_endprologue
        movq    %rcx, %rax              # function
        movq    %rdx, %rsi              # arguments
        movq    %r8, %rcx               # count
        movq    %rcx, %rdx              # the home area holds four slots at least
        cmpq    $4, %rdx
        jae     1f
        movq    $4, %rdx
1:      leaq    15(,%rdx,8), %rdx
        andq    $-16, %rdx
        subq    %rdx, %rsp
        xorl    %r10d, %r10d
2:      cmpq    %rcx, %r10
        jae     3f
        movq    (%rsi,%r10,8), %r11
        movq    %r11, (%rsp,%r10,8)
        incq    %r10
        jmp     2b
3:      movq    0(%rsp), %rcx
        movq    8(%rsp), %rdx
        movq    16(%rsp), %r8
        movq    24(%rsp), %r9
        callq   *%rax
        leaq    0(%rbp), %rsp
        popq    %rdi
        popq    %rsi
        popq    %rbp
        retq
        .seh_endproc
