// Its own program: it replaces the allocator for the whole process, to make one fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/action/Action.h"

namespace {

// While armed, counts the allocations and fails the one numbered `failAt` (0 first); every
// block made while armed is marked, so that only those are counted out when freed.
struct Allocations {
    bool armed = false;
    int made = 0;
    int failAt = -1;
    int live = 0;
};
Allocations allocations;

constexpr size_t kHeader = 16;  // keeps the block aligned as new must
constexpr unsigned char kCounted = 1;

void* allocate(size_t bytes) {
    const bool counted = allocations.armed;
    if (counted && allocations.made++ == allocations.failAt) throw std::bad_alloc();
    auto* block = static_cast<unsigned char*>(std::malloc(bytes + kHeader));
    if (!block) throw std::bad_alloc();
    block[0] = counted ? kCounted : 0;
    allocations.live += counted;
    return block + kHeader;
}

void release(void* p) noexcept {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    if (block[0] == kCounted) --allocations.live;
    std::free(block);
}

// Counts the allocations of `build`, failing the failAt-th; true once it ran through.
template <class F>
bool runFailing(int failAt, F build) {
    allocations = {.armed = true, .failAt = failAt};
    bool finished = false;
    try {
        build();
        finished = true;
    } catch (const std::bad_alloc&) {
    }
    allocations.armed = false;
    return finished;
}

}  // namespace

void* operator new(size_t bytes) {
    return allocate(bytes);
}
void* operator new[](size_t bytes) {
    return allocate(bytes);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, size_t) noexcept {
    release(p);
}
void operator delete[](void* p, size_t) noexcept {
    release(p);
}

using namespace engine;

// Whichever allocation fails while a tree is put together, what was made of it goes.
TEST(ActionAllocation, AFailedAllocationWhileATreeIsMadeLeaksNothing) {
    const auto tree = [] {
        ActionPtr a = repeat(sequence(easeBackOut(moveTo(0.2f, {1, 2})),
                                      spawn(fadeIn(0.1f), callFunc([] {}), easeBackIn(delay(1))),
                                      animate({"a.png", "b.png"}, 0.1f)),
                             3);
        a = repeatForever(std::move(a));
    };
    int failAt = 0;
    for (; !runFailing(failAt, tree); ++failAt)
        EXPECT_EQ(allocations.live, 0) << "allocation " << failAt << " failed";
    EXPECT_EQ(allocations.live, 0) << "the whole tree made and let go";
    EXPECT_GT(failAt, 10) << "every step should allocate";
}
