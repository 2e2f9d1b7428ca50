#pragma once

namespace kit {

// Writes where every other thread of this process is, as text to `fd`: for each thread its id,
// its name and its stack, a frame a line ("#2  QThread::wait(QDeadlineTimer)+0x52
// (libQt6Core.so.6)"; a frame in a module that exports no name for it shows the module and
// the offset, for addr2line). Made for a process about to be ended because it hangs.
//
//   kit::writeThreadStacks(STDERR_FILENO);
//
// Each thread is asked for its stack with a signal whose handler records it; one that does not
// answer within `answerSeconds` (its signals blocked, or itself held in the kernel) is listed
// with what the kernel says of it instead. The handler stays installed afterwards, so that a
// late answer still finds it; the signal is a real-time one that nothing else in the process
// handles. Any thread; one call at a time. Linux only.
void writeThreadStacks(int fd, double answerSeconds = 0.5);

} // namespace kit
