#include "deletion_watch.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <dlfcn.h>

namespace {

// A few watches at a time are plenty; operator delete runs on every thread,
// so the table is read without a lock.
constexpr int kSlots = 16;
std::atomic<const void *> watched[kSlots];
std::atomic<bool> freed[kSlots];
std::atomic<int> watching{0};

void noteFreed(const void *object)
{
    if (!object || watching.load(std::memory_order_acquire) == 0)
        return;
    for (int i = 0; i < kSlots; ++i)
        if (watched[i].load(std::memory_order_acquire) == object)
            freed[i].store(true, std::memory_order_release);
}

// The operator delete that would have run without the harness's: the C++
// library's, or the sanitizer runtime's when the build has one.
template <typename Function>
Function nextDefinition(const char *symbol)
{
    void *found = dlsym(RTLD_NEXT, symbol);
    if (!found)
        std::abort();
    return reinterpret_cast<Function>(found);
}

} // namespace

// The two forms that `delete` of an ordinary (not over-aligned) object calls:
// the second, with the object's size, when its type is complete.
void operator delete(void *object) noexcept
{
    noteFreed(object);
    static const auto next = nextDefinition<void (*)(void *)>("_ZdlPv");
    next(object);
}

void operator delete(void *object, std::size_t size) noexcept
{
    static_assert(sizeof(std::size_t) == sizeof(unsigned long), "the mangled name below takes size_t as unsigned long");
    noteFreed(object);
    static const auto next = nextDefinition<void (*)(void *, std::size_t)>("_ZdlPvm");
    next(object, size);
}

namespace testkit {

DeletionWatch::DeletionWatch(const void *object)
{
    for (int i = 0; i < kSlots; ++i) {
        const void *none = nullptr;
        if (watched[i].compare_exchange_strong(none, object, std::memory_order_acq_rel)) {
            // The object is alive: nothing can free it before this line.
            freed[i].store(false, std::memory_order_release);
            slot = i;
            watching.fetch_add(1, std::memory_order_acq_rel);
            return;
        }
    }
    std::abort(); // more watches at once than the table holds
}

DeletionWatch::~DeletionWatch()
{
    watched[slot].store(nullptr, std::memory_order_release);
    watching.fetch_sub(1, std::memory_order_acq_rel);
}

bool DeletionWatch::deleted() const
{
    return freed[slot].load(std::memory_order_acquire);
}

} // namespace testkit
