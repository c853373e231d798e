#pragma once
// Owner of one COM interface reference, so no call site calls Release by hand.
#include <windows.h>
#include <unknwn.h>

#include <utility>

template <typename Interface>
class ComPointer {
 public:
  ComPointer() = default;
  explicit ComPointer(Interface* raw) : raw_(raw) {}
  ComPointer(ComPointer&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
  ComPointer& operator=(ComPointer&& other) noexcept {
    if (this != &other) reset(std::exchange(other.raw_, nullptr));
    return *this;
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  ~ComPointer() { reset(); }

  Interface* get() const { return raw_; }
  Interface* operator->() const { return raw_; }
  explicit operator bool() const { return raw_ != nullptr; }
  // For the functions that hand out a reference through an out parameter.
  Interface** put() {
    reset();
    return &raw_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  void reset(Interface* raw = nullptr) {
    if (raw_ != nullptr) raw_->Release();
    raw_ = raw;
  }

 private:
  Interface* raw_ = nullptr;
};
