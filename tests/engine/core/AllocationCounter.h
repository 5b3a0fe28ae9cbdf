#pragma once
// Replaces every form of new and delete of the test program whose one source file includes this: blocks
// come from malloc and go back to free (so that none is made by one allocator and freed by another), and
// each allocation is counted while `allocation_counter::counting` is on.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace allocation_counter {
inline std::atomic<bool> counting{false};
inline std::atomic<uint64_t> allocations{0};
// Each counted allocation calls this: a place for a debugger's breakpoint to name the caller.
[[gnu::noinline]] inline void Counted() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    asm volatile("");
}
} // namespace allocation_counter

// The compiler sees the replaced pair inlined and cannot tell that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (allocation_counter::counting.load(std::memory_order_relaxed)) allocation_counter::Counted();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (allocation_counter::counting.load(std::memory_order_relaxed)) allocation_counter::Counted();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
