// A document handed to a rich-edit control as it is, and its content taken back, with nothing of
// the program's between the file and the engine: how the experiments' bare engine (the engine
// probe's child and the campaign's engine host) reads a document.
#pragma once

#include <string>

#include <windows.h>

namespace experiments {

// Streams the file from its position to its end into the control (EM_STREAMIN in the format),
// each buffer that the engine asks for filled whole, as the engine tells RTF from other text by
// the first one alone. Gives the control's error (EDITSTREAM dwError); a read that fails ends
// the stream with ERROR_READ_FAULT.
[[nodiscard]] DWORD StreamFileIn(HWND richEdit, HANDLE file, UINT format);

// The control's content as it writes it out (EM_STREAMOUT in the format).
[[nodiscard]] std::string StreamOut(HWND richEdit, UINT format);

}  // namespace experiments
