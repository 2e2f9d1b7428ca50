#pragma once

namespace kit {

// Lowers the calling thread's share of the processor, for work that nobody waits for (files
// that are disposable, caches): its nice value goes up by kBackgroundNiceIncrement, so the
// app's other threads come first on a busy processor, while the thread itself still gets its
// turn. Not the idle scheduling policy: a busy machine may never run an idle thread, so
// whoever waits for it (the exit, for one) would wait without end, and an unprivileged
// process cannot take a thread out of that policy again.
//
//   worker.post([] { kit::lowerCurrentThreadPriority(); });
//
// The lowering lasts for the thread's life (raising a thread again needs a privilege). On the
// thread itself; false when the system refused (nothing changed).
bool lowerCurrentThreadPriority();

inline constexpr int kBackgroundNiceIncrement = 10;

} // namespace kit
