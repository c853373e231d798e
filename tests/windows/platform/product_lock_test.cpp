// The per-product lock that keeps two installs or uninstalls of one product apart. A
// named mutex belongs to a thread, so threads of this process stand in for the runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/product_lock.h"

namespace product_lock_test {

const Text product = "\xe1\xb0\xd6\xdb \xca\xbe\xc0\xfd Tool";  // 岚舟 示例 Tool

// Answers on a thread of its own, as another run would.
bool free_elsewhere(const Text& name) {
  bool held = false;
  std::thread([&] { held = ProductLock(name, false).held(); }).join();
  return held;
}

TEST(ProductLock, OneRunOfAProductAtATime) {
  {
    const ProductLock first(product, false);
    ASSERT_TRUE(first.held());
    EXPECT_FALSE(free_elsewhere(product));
    EXPECT_FALSE(free_elsewhere("\xe1\xb0\xd6\xdb \xca\xbe\xc0\xfd TOOL")) << "the uninstall key's name ignores case";
    EXPECT_TRUE(free_elsewhere("another product"));
    EXPECT_TRUE(free_elsewhere("..\\" + product)) << "a backslash in the name is no namespace";
  }
  EXPECT_TRUE(free_elsewhere(product));
}

TEST(ProductLock, AWaitingRunGoesOnOnceTheOtherEnds) {
  std::atomic<bool> released{false};
  std::atomic<bool> first_holds{false};
  std::thread holder([&] {
    const ProductLock first(product, false);
    first_holds = first.held();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    released = true;
  });
  while (!first_holds) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const ProductLock second(product, true);
  EXPECT_TRUE(second.held());
  EXPECT_TRUE(released) << "both held the lock at once";
  holder.join();
}

TEST(ProductLock, ARunThatDiedLetsGo) {
  // The thread ends holding the lock, as a run that crashed or ended the process would.
  std::thread([] { new ProductLock(product, false); }).join();
  const ProductLock next(product, true);
  EXPECT_TRUE(next.held());
}

}  // namespace
