// The real program on one document: build/RtfView.exe started in a directory that holds the
// document as "RichText.RTF", any message box read and answered, the editor's text read from
// outside once the main window shows, then closed. Slower than a host (a process per document)
// and the last word on what the program does with a document.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace campaign {

struct TProgramOutcome {
  enum class TKind : uint8_t { Shown, Crashed, Hung, Broken };
  TKind Kind = TKind::Broken;
  uint32_t ExitCode = 0;
  std::wstring Text;  // the editor's text, as WM_GETTEXT gives it
  std::wstring Box;   // the text of a message box before the window
};

[[nodiscard]] TProgramOutcome RunProgramOn(const std::wstring& executable,
                                           const std::wstring& directory,
                                           const std::string& document,
                                           std::chrono::milliseconds deadline);

[[nodiscard]] std::string Describe(const TProgramOutcome& outcome);

}  // namespace campaign
