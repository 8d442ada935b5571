// A test that is stuck says where before the test runner's timeout ends it without a word: past
// a deadline it prints the step it was in and the windows of the program under test, then ends
// that program so that the test's own waits return and it fails with its normal report.
#pragma once

#include <windows.h>

namespace e2e {

// What the test is doing now; a string that lives as long as the program (a literal).
void NoteStep(const char* step);

// The program whose windows a report lists, and which a stuck test ends; null for none.
void WatchProgram(HANDLE process, DWORD processId);

}  // namespace e2e
