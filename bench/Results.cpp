#include "Results.h"

#include <sstream>
#include <stdexcept>

namespace bench {

namespace {

constexpr char kHeader[] =
    "document\tbytes\tprogram\tround\tmilliseconds\tpeak_private_bytes\tpeak_working_set_bytes\t"
    "idle_cpu_ms\ttext_length\tfailure\n";

// Failure texts are free text: tabs and line breaks would break the line apart.
[[nodiscard]] std::string OneField(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace

void WriteRecordHeader(FILE* file) {
  std::fputs(kHeader, file);
}

void WriteRecord(FILE* file, const TRecord& record) {
  const TRunResult& r = record.Result;
  std::fprintf(file, "%s\t%llu\t%s\t%d\t%.1f\t%llu\t%llu\t%.1f\t%lld\t%s\n",
               record.Document.c_str(), static_cast<unsigned long long>(record.Bytes),
               record.Program.c_str(), record.Round, r.Milliseconds,
               static_cast<unsigned long long>(r.PeakPrivateBytes),
               static_cast<unsigned long long>(r.PeakWorkingSetBytes), r.IdleCpuMilliseconds,
               static_cast<long long>(r.TextLength), OneField(r.Failure).c_str());
  std::fflush(file);
}

std::vector<TRecord> ReadRecords(const std::wstring& path) {
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) throw std::runtime_error("cannot open the results file");
  std::string content;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) content.append(buffer, n);
  std::fclose(file);

  std::vector<TRecord> records;
  std::istringstream lines(content);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
    if (fields.size() < 9) throw std::runtime_error("a results line has too few fields: " + line);
    fields.resize(10);
    TRecord record{.Document = fields[0],
                   .Bytes = std::stoull(fields[1]),
                   .Program = fields[2],
                   .Round = std::stoi(fields[3])};
    record.Result = {.Failure = fields[9],
                     .Milliseconds = std::stod(fields[4]),
                     .PeakPrivateBytes = std::stoull(fields[5]),
                     .PeakWorkingSetBytes = std::stoull(fields[6]),
                     .IdleCpuMilliseconds = std::stod(fields[7]),
                     .TextLength = std::stoll(fields[8])};
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace bench
