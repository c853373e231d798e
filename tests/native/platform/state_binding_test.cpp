/*
 * Tests StateBinding<T>: a binding object makes one T current for as long as it lives, a nested
 * binding hands the outer one back when it ends, each T has a binding of its own, and current()
 * with nothing bound kills the process.
 */
#include <gtest/gtest.h>

#include "platform/state_binding.h"

namespace state_binding_test {

struct Counter {
  int value = 0;
};
using CounterBinding = StateBinding<Counter>;

// Never bound anywhere, so it shows that a live Counter binding does not make another type count
// as bound.
struct Unbound {};

TEST(StateBinding, TheBoundObjectIsCurrentForTheBindingsScope) {
  EXPECT_FALSE(CounterBinding::is_bound());
  Counter counter;
  {
    const CounterBinding binding(counter);
    EXPECT_TRUE(CounterBinding::is_bound());
    CounterBinding::current().value = 7;
  }
  EXPECT_EQ(counter.value, 7);
  EXPECT_FALSE(CounterBinding::is_bound());
}

TEST(StateBinding, BindingsNestAndTheOuterOneComesBack) {
  Counter outer;
  Counter inner;
  const CounterBinding outer_binding(outer);
  {
    const CounterBinding inner_binding(inner);
    EXPECT_EQ(&CounterBinding::current(), &inner);
  }
  EXPECT_EQ(&CounterBinding::current(), &outer);
}

TEST(StateBinding, EachStateTypeHasABindingOfItsOwn) {
  Counter counter;
  const CounterBinding binding(counter);
  EXPECT_FALSE(StateBinding<Unbound>::is_bound());
}

TEST(StateBindingDeathTest, ACallWithNothingBoundEndsTheProcess) {
  // The empty pattern accepts any output, so only the termination itself is checked.
  EXPECT_DEATH(StateBinding<Unbound>::current(), "");
}

}  // namespace
