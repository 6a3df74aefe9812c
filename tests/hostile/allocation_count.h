// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace hostile {

// Counts the heap allocations of this thread while it lives: a measure of the work a handler
// does that does not depend on the speed of the machine.
class AllocationCount {
  public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    std::size_t allocations() const;
    std::size_t bytes() const;

  private:
    AllocationCount* outer_;
    std::size_t allocations_ = 0;
    std::size_t bytes_ = 0;

    friend void Count(std::size_t size);
};

}  // namespace hostile
