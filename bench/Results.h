// The runs of a bench, one line each in a tab-separated file, so that a long bench keeps what it
// has measured and the report can be made again from it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace bench {

struct TRecord {
  std::string Document;
  uint64_t Bytes = 0;
  std::string Program;
  int Round = 0;  // 0 for a warm-up run
  TRunResult Result;
};

void WriteRecordHeader(FILE* file);
void WriteRecord(FILE* file, const TRecord& record);
// Every record of the file; throws std::runtime_error if it cannot be read.
[[nodiscard]] std::vector<TRecord> ReadRecords(const std::wstring& path);

}  // namespace bench
