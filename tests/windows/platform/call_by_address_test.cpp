// The call by address in the target's own convention, with callees of this executable.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>
#include "platform/call_by_address.h"


// Runs body with context; every test here requires a result of 0, the caller's stack pointer
// unchanged across the call by address.
extern "C" std::intptr_t stack_pointer_shift(void (*body)(void*), void* context);

namespace call_by_address_test {

using Word = CallArgument;

// Each callee stores the arguments it got here, for comparison with what was passed.
std::vector<Word> received;
Word first_stack_argument = 0;  // the address of the first argument passed on the stack
// A value no callee receives as an argument, so a matching result shows that it came back from the
// callee.
constexpr Word callee_result = 0x5A5A;

#if defined(__x86_64__)
// On x86-64 the first four arguments travel in registers, so the fifth is the first passed on the
// stack; on x86 all are on the stack, starting with the first.
#define NOTE_STACK_ARGUMENTS(first_four, fifth) (first_stack_argument = reinterpret_cast<Word>(&(fifth)))
#else
#define NOTE_STACK_ARGUMENTS(first_four, fifth) (first_stack_argument = reinterpret_cast<Word>(&(first_four)))
#endif

// WINAPI callee: on x86 it removes its own 60 bytes of arguments on return.
Word WINAPI fifteen_standard(Word a1, Word a2, Word a3, Word a4, Word a5, Word a6, Word a7, Word a8, Word a9,
                             Word a10, Word a11, Word a12, Word a13, Word a14, Word a15) {
  received = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
  NOTE_STACK_ARGUMENTS(a1, a5);
  return callee_result;
}

// C convention: the caller removes the arguments, so the call must work whichever side cleans up.
Word __cdecl fifteen_c(Word a1, Word a2, Word a3, Word a4, Word a5, Word a6, Word a7, Word a8, Word a9, Word a10,
                       Word a11, Word a12, Word a13, Word a14, Word a15) {
  received = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
  NOTE_STACK_ARGUMENTS(a1, a5);
  return callee_result;
}

Word WINAPI none_standard() {
  // Clearing also proves the call happened, since each case starts received with three zeros.
  received.clear();
  return callee_result;
}

Word WINAPI two_standard(Word a1, Word a2) {
  received = {a1, a2};
  return callee_result;
}

// Removes 80 bytes on x86 where fifteen arguments are 60.
Word WINAPI twenty_standard(Word a1, Word a2, Word a3, Word a4, Word a5, Word a6, Word a7, Word a8, Word a9,
                            Word a10, Word a11, Word a12, Word a13, Word a14, Word a15, Word, Word, Word, Word,
                            Word) {
  received = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
  return callee_result;
}

// Distinct values with the top and the bottom byte set, so a cut or a swap shows.
Word argument_value(std::size_t k) { return (Word{0xA0} + k) << (8 * (sizeof(Word) - 1)) | (k + 1); }

// Every slot is filled and marked present.
OptionalCallArguments all_fifteen() {
  OptionalCallArguments arguments;
  for (std::size_t k = 0; k < arguments.size(); ++k) arguments[k] = {argument_value(k), true};
  return arguments;
}

std::vector<Word> all_fifteen_values() {
  std::vector<Word> values;
  for (std::size_t k = 0; k < max_call_arguments; ++k) values.push_back(argument_value(k));
  return values;
}

// Inputs and outputs of one call, carried through the void* context of stack_pointer_shift.
struct Invocation {
  const void* function;
  bool c_convention;
  OptionalCallArguments arguments;
  Word result = 0;
  bool returned = false;
};

void invoke(void* context) {
  auto* call = static_cast<Invocation*>(context);
  // returned records whether invoke_with_optional_args reported a call.
  call->returned = invoke_with_optional_args(call->function, call->c_convention, call->result, call->arguments);
}

struct CalleeCase {
  const char* what;
  const void* function;
  bool c_convention;
  std::size_t received_count;
};

TEST(InvokeWithOptionalArgs, CallerStackIsWholeWhateverTheCalleeRemoves) {
  // Between them, the callees remove their own arguments, leave them to the caller, remove none,
  // or remove more than were passed; each is given all fifteen.
  const CalleeCase cases[] = {
      {"fifteen, standard convention", reinterpret_cast<const void*>(&fifteen_standard), false, 15},
      {"fifteen, C convention", reinterpret_cast<const void*>(&fifteen_c), true, 15},
      {"a C-convention callee called as standard", reinterpret_cast<const void*>(&fifteen_c), false, 15},
      {"no parameters", reinterpret_cast<const void*>(&none_standard), false, 0},
      {"twenty parameters", reinterpret_cast<const void*>(&twenty_standard), false, 15},
  };
  for (const CalleeCase& c : cases) {
    received.assign(3, 0);
    Invocation call{c.function, c.c_convention, all_fifteen()};
    EXPECT_EQ(stack_pointer_shift(&invoke, &call), 0) << c.what;
    EXPECT_TRUE(call.returned) << c.what;
    EXPECT_EQ(call.result, callee_result) << c.what;
    const std::vector<Word> values = all_fifteen_values();
    // A callee sees the first received_count values in order: all fifteen, none for none_standard,
    // and the first fifteen for twenty_standard.
    EXPECT_EQ(received, std::vector<Word>(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(c.received_count)))
        << c.what;
  }
}

TEST(InvokeWithOptionalArgs, FifteenStandardArgumentsArriveInOrderOnAnAlignedStack) {
  Invocation call{reinterpret_cast<const void*>(&fifteen_standard), false, all_fifteen()};
  EXPECT_EQ(stack_pointer_shift(&invoke, &call), 0);
  EXPECT_EQ(received, all_fifteen_values());
  // The first stack argument must sit on a 16-byte boundary.
  EXPECT_EQ(first_stack_argument % 16, 0u) << "stack arguments at " << std::hex << first_stack_argument;
}

TEST(InvokeWithOptionalArgs, PresentArgumentsAreTheCalleesFirstParameters) {
  OptionalCallArguments arguments;
  // Only flagged slots are passed, packed from the first parameter: slots 1 and 4 arrive as a1 and
  // a2.
  arguments[1] = {argument_value(1), true};
  arguments[4] = {argument_value(4), true};
  arguments[7] = {argument_value(7), false};  // a value without its flag is not passed
  Invocation call{reinterpret_cast<const void*>(&two_standard), false, arguments};
  EXPECT_EQ(stack_pointer_shift(&invoke, &call), 0);
  EXPECT_EQ(received, (std::vector<Word>{argument_value(1), argument_value(4)}));
}

TEST(InvokeWithOptionalArgs, NullFunctionIsNotCalled) {
  Word result = 7;
  EXPECT_FALSE(invoke_with_optional_args(nullptr, false, result, all_fifteen()));
  // A null function is refused, and result keeps its old value.
  EXPECT_EQ(result, 7u);
}

}  // namespace
