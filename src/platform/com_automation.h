#pragma once
// Late-bound automation objects, called by member name as a script would. A call on an
// empty object, or one that fails, gives an empty result, so a chain of calls after a
// failure does nothing and reports nothing.
#include <cstdint>
#include <variant>
#include <vector>

#include "platform/bytes.h"

// One argument of a call: a whole number or a text (passed as a string).
using ComArgument = std::variant<std::int64_t, Text>;
using ComArguments = std::vector<ComArgument>;

// Owns one reference to an automation object; empty when a call failed.
class ComObject {
 public:
  ComObject() = default;
  explicit ComObject(void* dispatch) : dispatch_(dispatch) {}
  ComObject(ComObject&& other) noexcept : dispatch_(other.dispatch_) { other.dispatch_ = nullptr; }
  ComObject& operator=(ComObject&& other) noexcept;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;
  ~ComObject();

  bool is_empty() const { return dispatch_ == nullptr; }
  void* dispatch() const { return dispatch_; }
  // Hands the reference to the caller; the object is empty afterwards.
  void* release() {
    void* dispatch = dispatch_;
    dispatch_ = nullptr;
    return dispatch;
  }

 private:
  void* dispatch_ = nullptr;
};

// The object of that programmatic id (for example "Shell.Application").
[[nodiscard]] ComObject create_com_object(const Text& prog_id);

// The member called with the arguments (as a method or a property read, whichever the
// object offers), its result as an object, a text or a number.
ComObject com_call_object(const ComObject& object, const Text& member, const ComArguments& arguments = {});
Text com_call_text(const ComObject& object, const Text& member, const ComArguments& arguments = {});
double com_call_number(const ComObject& object, const Text& member, const ComArguments& arguments = {});
// The member called for its effect; false when the call failed.
[[nodiscard]] bool com_call_method(const ComObject& object, const Text& member, const ComArguments& arguments = {});

// Drops the reference now; the object is empty afterwards.
void clear_com_object(ComObject& object);
