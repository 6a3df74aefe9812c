// SPDX-License-Identifier: GPL-3.0-or-later
#include "allocation_count.h"

#include <cstdlib>
#include <new>

namespace hostile {
namespace {

// Replaces the global allocation functions so that the innermost living counter of the current
// thread tallies each request; null means no counting.
thread_local AllocationCount* active = nullptr;

}  // namespace

void Count(std::size_t size) {
    if (active != nullptr) {
        ++active->allocations_;
        active->bytes_ += size;
    }
}

AllocationCount::AllocationCount() : outer_(active) {
    active = this;
}

// Hands counting back to the enclosing counter, which missed the allocations made meanwhile.
// Nested counters must therefore end in reverse order.
AllocationCount::~AllocationCount() {
    active = outer_;
}

std::size_t AllocationCount::allocations() const {
    return allocations_;
}

std::size_t AllocationCount::bytes() const {
    return bytes_;
}

}  // namespace hostile

// The program's allocations all pass through here; the sanitizers still see them in malloc.
void* operator new(std::size_t size) {
    hostile::Count(size);
    // `malloc(0)` may return null, which would be mistaken for exhaustion here.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
