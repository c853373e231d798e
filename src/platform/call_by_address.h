#pragma once
// Calling a library's function by its address with arguments only known at run time.
#include "platform/call_arguments.h"

// Calls function with the present arguments in their order (the first present one is
// its first parameter) in the target's native convention: on x86 pushed right to
// left, the standard Windows convention (the callee removes them) unless c_convention
// is set; on x86_64 the one x64 convention, where the flag changes nothing. The
// caller's stack is whole afterwards whatever the callee removed. The function's
// result goes into result. False, without a call, for a null function.
[[nodiscard]] bool invoke_with_optional_args(const void* function, bool c_convention, CallArgument& result,
                               const OptionalCallArguments& arguments);
