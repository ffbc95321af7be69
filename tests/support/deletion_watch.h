#ifndef KALOVAN_DELETION_WATCH_H
#define KALOVAN_DELETION_WATCH_H

// Whether an object that gives no sign of its end (a plain form struct made
// by uic: no destructor to hook, no destroyed signal) has been freed. A test
// watches the object's address, destroys what should free it, and asks.
//
// The harness puts its own operator delete in front of the C++ library's (or
// the sanitizer's), which notes a watched address and then frees as usual. A
// watched address cannot be handed out again before it is freed, so deleted()
// never answers true for an object still alive.

namespace testkit {

class DeletionWatch
{
public:
    // Watches `object`, which must be alive now.
    explicit DeletionWatch(const void *object);
    ~DeletionWatch();
    DeletionWatch(const DeletionWatch &) = delete;
    DeletionWatch &operator=(const DeletionWatch &) = delete;

    // Whether operator delete was called on the object since the watch began.
    bool deleted() const;

private:
    int slot = -1;
};

} // namespace testkit

#endif
