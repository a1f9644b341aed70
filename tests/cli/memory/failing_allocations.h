#pragma once
// Allocations made to fail on purpose, as they do where memory runs out:
// this file replaces operator new and delete for the test program that
// links it. Disarmed, they are malloc and free.
//
// Its own test program links it, so that the other tests keep the
// sanitizers' checks of new against delete, which a replaced operator new
// takes away.

#include <cstddef>

namespace tarvilon::test {

// The allocation `allocations` from now (0: the next) and every one after
// it, on any thread, fail: std::bad_alloc, or null for the nothrow forms.
void FailAllocationsFrom(std::size_t allocations);
void StopFailingAllocations();
// Whether one failed since FailAllocationsFrom.
bool AnAllocationFailed();

}  // namespace tarvilon::test
