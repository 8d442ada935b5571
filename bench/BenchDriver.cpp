// Measures how fast RtfView starts and loads documents, against the floor (BareRichEditView: the
// window system alone) and a peer (the word processor that comes with the system).
//
//   BenchDriver run --docs DIR --rtfview EXE --floor EXE --results FILE [--peer EXE]
//                   [--rounds N] [--warmup N] [--idle SECONDS] [--idle-rounds N]
//                   [--only NAME,NAME...]
//       generates the documents under DIR, then per document runs the programs in turn,
//       warm-up rounds first, and appends every run to the results file
//   BenchDriver report --results FILE --markdown FILE [--plot-data FILE] [--preamble FILE]
//                      [--idle SECONDS]
//       the table of medians, ranges, ratios and targets
//   BenchDriver smoke --docs DIR --rtfview EXE --floor EXE [--peer EXE] [--rounds N] [--warmup N]
//       one quick round (unless told otherwise) on tiny documents; fails unless every run completes
//       with figures
//
// The peer is wordpad.exe in the Wine prefix unless --peer names another program.
// Paths may be given as Unix paths ("/a/b"), which Wine's drive Z: reaches.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Documents.h"
#include "ProgramRun.h"
#include "Report.h"
#include "Results.h"
#include "Unicode.h"

namespace {

using namespace bench;

// "/a/b" -> "Z:\a\b"; a Windows path stays as it is.
[[nodiscard]] std::wstring WindowsPath(std::wstring path) {
  if (!path.empty() && path[0] == L'/') path = L"Z:" + path;
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

// "--name value" pairs.
class TOptions {
 public:
  TOptions(int argc, wchar_t** argv) {
    for (int i = 2; i + 1 < argc; i += 2) values_[vcl::ToUtf8(argv[i])] = argv[i + 1];
  }
  [[nodiscard]] std::wstring Path(const std::string& name) const {
    return WindowsPath(Required(name));
  }
  [[nodiscard]] std::wstring Text(const std::string& name, std::wstring fallback = L"") const {
    const auto it = values_.find("--" + name);
    return it == values_.end() ? fallback : it->second;
  }
  [[nodiscard]] double Number(const std::string& name, double fallback) const {
    const std::wstring text = Text(name);
    return text.empty() ? fallback : std::wcstod(text.c_str(), nullptr);
  }

 private:
  [[nodiscard]] std::wstring Required(const std::string& name) const {
    const std::wstring value = Text(name);
    if (value.empty()) throw std::runtime_error("missing option --" + name);
    return value;
  }
  std::map<std::string, std::wstring> values_;
};

// The word processor that comes with Wine.
[[nodiscard]] std::wstring DefaultPeer() {
  wchar_t path[MAX_PATH] = L"";
  ExpandEnvironmentStringsW(L"%ProgramFiles%\\Windows NT\\Accessories\\wordpad.exe", path,
                            MAX_PATH);
  return path;
}

[[nodiscard]] std::vector<TProgram> Programs(const TOptions& options) {
  const std::wstring peer = options.Text("peer");
  return {
      {.Name = "RtfView", .Executable = options.Path("rtfview")},
      {.Name = "floor", .Executable = options.Path("floor"), .Arguments = TArguments::FloorFormat},
      {.Name = "peer",
       .Executable = peer.empty() ? DefaultPeer() : WindowsPath(peer),
       .Arguments = TArguments::DocumentPath,
       .ExactText = false,
       .SlowWarmup = std::chrono::milliseconds(8'000),
       .RoundsWhenSlow = 3,
       .IdleRounds = 1,
       // Beyond this the peer is only slower; waiting longer would not change a verdict.
       .Deadline = std::chrono::milliseconds(30'000)}};
}

void PrintRun(const TRecord& record) {
  const TRunResult& r = record.Result;
  std::printf(
      "  %-8s round %d: %8.0f ms  private %7.1f MB  working set %7.1f MB  idle %4.0f ms%s%s\n",
      record.Program.c_str(), record.Round, r.Milliseconds,
      static_cast<double>(r.PeakPrivateBytes) / (1024.0 * 1024.0),
      static_cast<double>(r.PeakWorkingSetBytes) / (1024.0 * 1024.0), r.IdleCpuMilliseconds,
      r.Completed() ? "" : "  FAILED: ", r.Failure.c_str());
  std::fflush(stdout);
}

struct TSchedule {
  int Warmup = 1;
  int Rounds = 7;
  // The first measured rounds that end in an idle period: 5 idle seconds in every run would
  // take most of the bench's time.
  int IdleRounds = 3;
};

// Runs every program on every document: per document, warm-up rounds and then the measured
// rounds, the programs in turn within each round (A B C A B C ...). A program that fails its
// warm-up on a document is not run on it again: it would only fail again, slowly. One that is
// slow in its warm-up may be measured in fewer rounds (TProgram::roundsWhenSlow).
[[nodiscard]] std::vector<TRecord> RunAll(const std::vector<TProgram>& programs,
                                          const std::vector<TDocument>& documents,
                                          const TSchedule& schedule, const TRunSettings& settings,
                                          FILE* results) {
  std::vector<TRecord> records;
  for (const TDocument& document : documents) {
    std::printf("%s (%llu bytes)\n", document.Recipe.Name.c_str(),
                static_cast<unsigned long long>(document.Bytes));
    std::map<std::string, bool> givenUp;
    std::map<std::string, int> lastRound;  // for a program measured in fewer rounds
    for (int round = 1 - schedule.Warmup; round <= schedule.Rounds; ++round) {
      for (const TProgram& program : programs) {
        TRunSettings roundSettings = settings;
        const int idleRounds = program.IdleRounds >= 0 ? program.IdleRounds : schedule.IdleRounds;
        if (round < 1 || round > idleRounds) roundSettings.Idle = {};
        if (givenUp[program.Name]) continue;
        if (lastRound.contains(program.Name) && round > lastRound[program.Name]) continue;
        TRecord record{.Document = document.Recipe.Name,
                       .Bytes = document.Bytes,
                       .Program = program.Name,
                       .Round = std::max(round, 0),
                       .Result = MeasureRun(program, document, roundSettings)};
        if (round <= 0 && !record.Result.Completed()) givenUp[program.Name] = true;
        if (round <= 0 && program.RoundsWhenSlow > 0 &&
            record.Result.Milliseconds > static_cast<double>(program.SlowWarmup.count())) {
          lastRound[program.Name] = program.RoundsWhenSlow;
        }
        PrintRun(record);
        if (results) WriteRecord(results, record);
        records.push_back(std::move(record));
      }
    }
  }
  return records;
}

[[nodiscard]] std::vector<TDocument> MakeDocuments(const std::wstring& root,
                                                   const std::vector<TDocumentRecipe>& recipes,
                                                   const std::wstring& only) {
  std::vector<TDocument> documents;
  for (const TDocumentRecipe& recipe : recipes) {
    const std::wstring name = vcl::FromUtf8(recipe.Name);
    if (!only.empty() && (L"," + only + L",").find(L"," + name + L",") == std::wstring::npos)
      continue;
    documents.push_back(MakeDocument(root, recipe));
  }
  return documents;
}

int Run(const TOptions& options) {
  const auto documents =
      MakeDocuments(options.Path("docs"), StandardDocuments(), options.Text("only"));
  const TRunSettings settings{
      .Idle = std::chrono::milliseconds(static_cast<int>(options.Number("idle", 5) * 1000))};
  const std::wstring resultsPath = options.Path("results");
  FILE* results = _wfopen(resultsPath.c_str(), L"wb");
  if (!results) throw std::runtime_error("cannot create the results file");
  WriteRecordHeader(results);
  const TSchedule schedule{.Warmup = static_cast<int>(options.Number("warmup", 1)),
                           .Rounds = static_cast<int>(options.Number("rounds", 7)),
                           .IdleRounds = static_cast<int>(options.Number("idle-rounds", 3))};
  const auto records = RunAll(Programs(options), documents, schedule, settings, results);
  std::fclose(results);
  return 0;
}

[[nodiscard]] std::string ReadText(const std::wstring& path) {
  std::string text;
  if (FILE* file = _wfopen(path.c_str(), L"rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
  }
  return text;
}

int Report(const TOptions& options) {
  const auto records = ReadRecords(options.Path("results"));
  TReportSetup setup;
  if (!options.Text("preamble").empty()) setup.Preamble = ReadText(options.Path("preamble"));
  setup.IdleSeconds = vcl::ToUtf8(options.Text("idle", L"5"));
  FILE* markdown = _wfopen(options.Path("markdown").c_str(), L"wb");
  if (!markdown) throw std::runtime_error("cannot create the report");
  FILE* plot = nullptr;
  if (!options.Text("plot-data").empty()) plot = _wfopen(options.Path("plot-data").c_str(), L"wb");
  WriteReport(records, setup, markdown, plot);
  std::fclose(markdown);
  if (plot) std::fclose(plot);
  return 0;
}

// One round on tiny documents, with a short idle period. Only checks that every run completes
// and gives figures; it asserts nothing about speed.
int Smoke(const TOptions& options) {
  std::vector<TDocument> documents;
  for (const TDocumentRecipe& recipe : SmokeDocuments())
    documents.push_back(MakeDocument(options.Path("docs"), recipe));
  const TRunSettings settings{.Deadline = std::chrono::milliseconds(60'000),
                              .Idle = std::chrono::milliseconds(300)};
  const int rounds = static_cast<int>(options.Number("rounds", 1));
  const TSchedule schedule{.Warmup = static_cast<int>(options.Number("warmup", 0)),
                           .Rounds = rounds,
                           .IdleRounds = rounds};
  const auto records = RunAll(Programs(options), documents, schedule, settings, nullptr);
  int failures = 0;
  for (const TRecord& record : records) {
    const TRunResult& r = record.Result;
    if (!r.Completed() || r.Milliseconds <= 0 || r.PeakPrivateBytes == 0 ||
        r.PeakWorkingSetBytes == 0) {
      std::printf("FAILED: %s on %s: %s\n", record.Program.c_str(), record.Document.c_str(),
                  r.Completed() ? "no figures" : r.Failure.c_str());
      ++failures;
    }
  }
  WriteReport(records, TReportSetup{}, stdout, nullptr);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  try {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    const TOptions options(argc, argv);
    if (command == L"run") return Run(options);
    if (command == L"report") return Report(options);
    if (command == L"smoke") return Smoke(options);
    std::fputs("usage: BenchDriver run|report|smoke --option value ...\n", stderr);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "BenchDriver: %s\n", e.what());
    return 1;
  }
}
