#pragma once
// One install or uninstall of a product at a time on the machine: a named mutex per
// product (Global\ namespace, so runs of other users and sessions count as well), which
// the install routine and the uninstall run take before they change anything.
#include <cstdint>

#include "platform/bytes.h"

class ProductLock {
 public:
  // Takes the product's lock. With wait, blocks until the run that holds it ends (a run
  // that died lets go as well); without, takes it only when it is free. Product names
  // that differ only in the case of ASCII letters share a lock, as they share the
  // uninstall key.
  ProductLock(const Text& product_name, bool wait);
  ~ProductLock();
  ProductLock(const ProductLock&) = delete;
  ProductLock& operator=(const ProductLock&) = delete;

  // False when another run holds it. Where the system gives no named mutex at all, the
  // run goes on as held.
  bool held() const { return held_; }

 private:
  std::intptr_t handle_ = 0;
  bool held_ = false;
  bool owned_ = false;  // this thread owns the mutex and releases it
};
