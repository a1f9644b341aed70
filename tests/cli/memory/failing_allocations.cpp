/*
 * Replaces the program's global operator new and delete with forms over malloc, posix_memalign and
 * free that can be told to fail from a chosen allocation on. Every form of new ends in one of two
 * allocators, which first ask a countdown shared by all threads; the throwing forms turn the null
 * they get back into std::bad_alloc. Disarming lets requests through again but keeps the record of
 * a failure, so a caller can stop first and ask afterwards.
 */
#include "tests/cli/memory/failing_allocations.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace tarvilon::test {
namespace {

std::atomic<bool> armed{false};
// Signed, because it goes on falling below zero once failures begin; an unsigned count would wrap
// round and let requests succeed again.
std::atomic<std::ptrdiff_t> beforeFailing{0};
std::atomic<bool> failed{false};

bool MayAllocate() {
    if (!armed.load(std::memory_order_relaxed)) return true;
    // fetch_sub gives the value before the subtraction, so threads never share a place in the
    // count. Armed with 2, requests see 2, 1, 0: the third fails, and so do those that see -1 and
    // less.
    if (beforeFailing.fetch_sub(1) > 0) return true;
    failed = true;
    return false;
}

void* Allocate(std::size_t size) noexcept {
    if (!MayAllocate()) return nullptr;
    // malloc(0) may return null, which AllocateOrThrow would take for a failure.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    if (!MayAllocate()) return nullptr;
    void* block = nullptr;
    // posix_memalign refuses an alignment smaller than a pointer: with 8-byte pointers, 2 is
    // raised to 8.
    const auto align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    return posix_memalign(&block, align, size == 0 ? 1 : size) == 0 ? block : nullptr;
}

void* AllocateOrThrow(std::size_t size) {
    void* block = Allocate(size);
    if (!block) throw std::bad_alloc();
    return block;
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    void* block = AllocateAligned(size, alignment);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

void FailAllocationsFrom(std::size_t allocations) {
    // Arming comes last; the other way round, a request on another thread could be counted against
    // what the previous run left.
    failed = false;
    beforeFailing = static_cast<std::ptrdiff_t>(allocations);
    armed = true;
}

void StopFailingAllocations() { armed = false; }

bool AnAllocationFailed() { return failed; }

}  // namespace tarvilon::test

using tarvilon::test::Allocate;
using tarvilon::test::AllocateAligned;
using tarvilon::test::AllocateAlignedOrThrow;
using tarvilon::test::AllocateOrThrow;

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAlignedOrThrow(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAlignedOrThrow(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}

// free takes blocks from malloc and posix_memalign alike, so the forms below can ignore size and
// alignment.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
