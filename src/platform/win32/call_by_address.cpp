#include "platform/call_by_address.h"

#include <array>

// In call_by_address_x86.S or call_by_address_x64.S: the argument layout is the
// target's calling convention, which C++ cannot express for a callee whose parameter
// list it does not know.
extern "C" CallArgument call_with_stack_arguments(const void* function, const CallArgument* arguments,
                                                  std::size_t count);

bool invoke_with_optional_args(const void* function, bool c_convention, CallArgument& result,
                               const OptionalCallArguments& arguments) {
  if (function == nullptr) return false;
  std::array<CallArgument, max_call_arguments> passed{};
  std::size_t count = 0;
  for (const OptionalCallArgument& argument : arguments) {
    if (argument.present) passed[count++] = argument.value;
  }
  // Both conventions end alike: the stack pointer is restored from the call's frame,
  // which removes whatever a C-convention callee left behind.
  static_cast<void>(c_convention);
  result = call_with_stack_arguments(function, passed.data(), count);
  return true;
}
