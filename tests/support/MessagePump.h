// The messages that a test's own windows have waiting, handled before the test looks at them.
#pragma once

namespace tests {

// Translates and dispatches every message waiting in the thread's queue, for at most a second:
// a window that keeps posting itself messages must not hold the test for ever.
void PumpMessages();

}  // namespace tests
