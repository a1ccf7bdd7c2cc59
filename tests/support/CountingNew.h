#pragma once

// A counting allocator for the tests that show a step allocates nothing: the program's global operator
// new and delete replaced, allocations counted while gCounting is set. Replacements are one per
// program: include this from exactly one source of a test program, and give that program no other.
// The replacement pair is malloc and free, which the compiler cannot see match.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace countingnew
{
inline std::atomic<bool> gCounting{false};
inline std::atomic<long> gAllocations{0};
} // namespace countingnew

void* operator new(std::size_t size)
{
	if (countingnew::gCounting)
		++countingnew::gAllocations;
	void* p = std::malloc(size == 0 ? 1 : size);
	if (p == nullptr)
		std::abort();
	return p;
}
void operator delete(void* p) noexcept
{
	std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
	std::free(p);
}
