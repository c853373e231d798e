# CallArgument call_with_stack_arguments(const void* function, const CallArgument* arguments,
#                                        size_t count)   (cdecl, 32-bit)
# Pushes count arguments (the first lowest), calls function, returns its EAX. The stack
# pointer comes back from the frame pointer, so the caller's stack is whole whether the
# callee removed its arguments (stdcall), left them (cdecl) or removed more or fewer.
        .text
        .globl  _call_with_stack_arguments
        .def    _call_with_stack_arguments; .scl 2; .type 32; .endef
_call_with_stack_arguments:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %esi
        pushl   %edi
        pushl   %ebx
        movl    8(%ebp), %eax           # function
        movl    12(%ebp), %esi          # arguments
        movl    16(%ebp), %ecx          # count
        # A callee that removes more than it was given moves the stack pointer up into
        # this gap rather than above the saved registers.
        subl    $256, %esp
        leal    0(,%ecx,4), %edx
        subl    %edx, %esp
        andl    $-16, %esp
        xorl    %edx, %edx
1:      cmpl    %ecx, %edx
        jae     2f
        movl    (%esi,%edx,4), %edi
        movl    %edi, (%esp,%edx,4)
        incl    %edx
        jmp     1b
2:      call    *%eax
        leal    -12(%ebp), %esp
        popl    %ebx
        popl    %edi
        popl    %esi
        popl    %ebp
        ret
