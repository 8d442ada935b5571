// A list of lines, as a memo's Lines: loading goes through a stream.
#pragma once

#include <string>

#include "Streams.h"

namespace vcl {

class TStrings {
 public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;
  virtual ~TStrings() = default;

  // Opens the file for reading (shared with other readers, not with writers) and loads it.
  void LoadFromFile(const std::wstring& fileName);
  virtual void LoadFromStream(TStream& stream) = 0;
};

}  // namespace vcl
