// Calls into the host's plain internal functions, whose calling convention is not documented:
// the callee may pop its argument (callee-pops) or leave it (caller-pops). Each thunk keeps the
// caller's stack pointer in EBP, which every convention preserves, and restores it after the
// call, so the stack is right either way.
#include "host_traffic.h"

// void* __cdecl callHostFunction0(HostFunction function)
// void* __cdecl callHostFunction1(HostFunction function, uint32_t argument)
__asm__(
    ".text\n"
    ".globl _callHostFunction0\n"
    "_callHostFunction0:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    call *8(%ebp)\n"
    "    movl %ebp, %esp\n"
    "    popl %ebp\n"
    "    ret\n"
    ".globl _callHostFunction1\n"
    "_callHostFunction1:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    pushl 12(%ebp)\n"
    "    call *8(%ebp)\n"
    "    movl %ebp, %esp\n"
    "    popl %ebp\n"
    "    ret\n");
