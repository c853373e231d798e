#pragma once
// The one binding of a layer's state object. Start-up makes each layer's state and hands
// it down where a signature can take it; the calls that reach a layer from outside our
// code (a window procedure, the archiver's callback, the exit routine) find it here. A
// test binds a fresh object of its own for its scope.
#include <cstdlib>
#include <utility>

template <typename State>
class StateBinding {
 public:
  explicit StateBinding(State& state) : previous_(std::exchange(bound_, &state)) {}
  // The binding before this one comes back: bindings nest, the innermost wins.
  ~StateBinding() { bound_ = previous_; }
  StateBinding(const StateBinding&) = delete;
  StateBinding& operator=(const StateBinding&) = delete;

  // A call with nothing bound is a fault of the program's own order, in every build:
  // it ends the process rather than write through a null reference.
  static State& current() {
    if (bound_ == nullptr) std::abort();
    return *bound_;
  }
  static bool is_bound() { return bound_ != nullptr; }

 private:
  inline static State* bound_ = nullptr;
  State* previous_;
};
