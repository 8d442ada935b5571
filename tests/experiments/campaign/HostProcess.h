// One host process as the campaign drives it: started on first use in its own working
// directory, given "load" lines through a pipe, its report line awaited against a deadline, and
// ended after a crash or a hang (the next load starts a fresh one).
#pragma once

#include <chrono>
#include <string>

#include <windows.h>

#include "HostReport.h"

namespace campaign {

class THostProcess {
 public:
  THostProcess(std::wstring executable, std::wstring workDirectory);
  THostProcess(const THostProcess&) = delete;
  THostProcess& operator=(const THostProcess&) = delete;
  ~THostProcess();

  [[nodiscard]] const std::wstring& WorkDirectory() const { return directory_; }
  // Writes the document where the host reads it (name in the working directory). False when
  // the file cannot be written.
  [[nodiscard]] bool PlaceDocument(const std::wstring& name, const std::string& bytes);
  // Loads the placed document; the report of a host that died or missed the deadline says so.
  [[nodiscard]] THostReport Load(std::chrono::milliseconds deadline) {
    return Send("load", deadline);
  }
  // Writes the loaded control's RTF to its file; the report's length is its size.
  [[nodiscard]] THostReport StreamOut(std::chrono::milliseconds deadline) {
    return Send("rtf", deadline);
  }
  // Destroys the loaded window; the report says whether the heap survived it.
  [[nodiscard]] THostReport Close(std::chrono::milliseconds deadline) {
    return Send("close", deadline);
  }
  // Makes the host fault inside its control's stream-in (HostSide.h): the report must be a crash
  // that writes to address 0.
  [[nodiscard]] THostReport SelfTest(std::chrono::milliseconds deadline) {
    return Send("selftest", deadline);
  }
  // Ends the process now; the next load starts a fresh one.
  void Restart();
  // Whether the next load is the first of a fresh process.
  [[nodiscard]] bool Fresh() const { return process_ == nullptr || loads_ == 0; }
  [[nodiscard]] unsigned Starts() const { return starts_; }

 private:
  THostReport Send(const std::string& command, std::chrono::milliseconds deadline);
  bool Start();
  void End(bool terminate);
  bool Drain();
  bool TakeLine(std::string& line);

  std::wstring executable_;
  std::wstring directory_;
  HANDLE process_ = nullptr;
  HANDLE toHost_ = nullptr;
  HANDLE fromHost_ = nullptr;
  std::string pending_;    // bytes of the host's output after the last full line
  std::string lastFault_;  // the last "fault" line since the load began
  unsigned starts_ = 0;
  unsigned loads_ = 0;
};

// Writes the file in the directory, waiting a while for a process that still holds it open.
[[nodiscard]] bool WriteFileIn(const std::wstring& directory, const wchar_t* name,
                               const std::string& bytes);
// The content of a file in the directory, or empty.
[[nodiscard]] std::string ReadFileIn(const std::wstring& directory, const wchar_t* name);

}  // namespace campaign
