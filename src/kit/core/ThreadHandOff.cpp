#include "kit/core/ThreadHandOff.h"

#include "kit/core/Sanitizers.h"

#if KIT_THREAD_SANITIZER
// The sanitizer's own interface (its runtime defines them).
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
extern "C" void AnnotateIgnoreWritesBegin(const char *file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char *file, int line);
#endif

namespace kit {

#if KIT_THREAD_SANITIZER

// The token's address is the sanitizer's synchronisation object; it lives while any copy of
// the hand-off does (a moved-from copy has none and tells nothing).
ThreadHandOff::ThreadHandOff() : token_(std::make_shared<char>()) {}

void ThreadHandOff::acquire() const
{
    if (token_) __tsan_acquire(token_.get());
}

void ThreadHandOff::release() const
{
    if (token_) __tsan_release(token_.get());
}

ThreadHandOff::Posting::Posting(const ThreadHandOff &handOff)
{
    handOff.release();
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
}

ThreadHandOff::Posting::~Posting() { AnnotateIgnoreWritesEnd(__FILE__, __LINE__); }

#else

ThreadHandOff::ThreadHandOff() = default;
void ThreadHandOff::acquire() const {}
void ThreadHandOff::release() const {}
ThreadHandOff::Posting::Posting(const ThreadHandOff &) {}
ThreadHandOff::Posting::~Posting() = default;

#endif

} // namespace kit
