# intptr_t stack_pointer_shift(void (*body)(void*), void* context)   (cdecl)
# Calls body(context) and returns how far ESP moved across the call: 0 when the
# caller's stack is whole.
        .text
        .globl  _stack_pointer_shift
        .def    _stack_pointer_shift; .scl 2; .type 32; .endef
_stack_pointer_shift:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %ebx
        movl    %esp, %ebx
        pushl   12(%ebp)
        call    *8(%ebp)
        addl    $4, %esp
        movl    %esp, %eax
        subl    %ebx, %eax
        leal    -4(%ebp), %esp
        popl    %ebx
        popl    %ebp
        ret
