#pragma once
// A test's own state object, made fresh and bound for the holder's scope in place of the
// one start-up makes, so that no test resets what another left behind.
#include "platform/state_binding.h"

template <typename State>
class FreshState {
 public:
  FreshState() = default;
  FreshState(const FreshState&) = delete;
  FreshState& operator=(const FreshState&) = delete;

  State& operator*() { return state_; }
  State* operator->() { return &state_; }

 private:
  State state_;
  StateBinding<State> binding_{state_};
};
