// The RTF campaign: mutated documents through RtfView's loading and through the bare rich-edit
// engine, each in a host process with a deadline, every crash, hang or difference recorded as
// a document and a reason. See README.md beside this file for the design and the figures.
//
//   RtfCampaign run [--seed S] [--first N] [--count N] [--jobs J] [--out DIR]
//                   [--corpus DIR]... [--no-builtin] [--no-table-seeds] [--families LIST]
//                   [--deadline MS] [--program EXE | --no-program] [--program-every N]
//                   [--fail-on LIST]
//   RtfCampaign differ DIR|FILE... [--out DIR] [--jobs J] [--program-every N]
//                                        each document unmutated through both sides, classified
//   RtfCampaign check FILE...            each document through both sides and the program
//   RtfCampaign make N --to FILE         document N of a run (same seed, corpus, families)
//   RtfCampaign reduce FILE --to FILE [--tries N]   the smallest document with its finding
//   RtfCampaign seeds                    the seed documents
//
// Families: bytes, tokens, groups, words, names, unicode, tables, cut, or all of them (the
// default); grammar (documents built from a grammar of RTF) alone or beside them.
// --fail-on takes finding classes (crash, hang, heap, carried, mended, refused, differs, format,
// accepted); a broken tool always fails the run.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Campaign.h"
#include "Differ.h"
#include "Findings.h"
#include "Folders.h"
#include "HostProcess.h"
#include "Lane.h"
#include "Mutations.h"
#include "Reducer.h"
#include "RtfTokens.h"
#include "Seeds.h"

namespace {

using namespace campaign;

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// The document in one line: bytes outside printable ASCII as <XX>, runs of a byte as b*n.
std::string Printable(const std::string& doc, size_t most = 600) {
  std::string out;
  for (size_t i = 0; i < doc.size() && out.size() < most;) {
    size_t j = i;
    while (j < doc.size() && doc[j] == doc[i]) ++j;
    const auto c = static_cast<unsigned char>(doc[i]);
    std::string one(1, static_cast<char>(c));
    if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      one = hex;
    }
    if (j - i > 4) {
      out += one + "*" + std::to_string(j - i);
    } else {
      for (size_t k = i; k < j; ++k) out += one;
    }
    i = j;
  }
  return out;
}

struct TArguments {
  std::vector<std::wstring> Positional;
  TRunOptions Run;
  TLaneSettings Lane;
  std::vector<std::wstring> Corpus;
  bool BuiltIn = true;
  bool TableSeeds = true;
  uint32_t Families = kAllFamilies;
  std::wstring To;
  size_t Tries = 400;
  std::string Error;
};

bool ParseClasses(const std::string& list, std::set<TFindingClass>& classes) {
  size_t start = 0;
  while (start <= list.size()) {
    const size_t comma = list.find(',', start);
    const std::string name = list.substr(start, comma - start);
    bool found = false;
    for (int c = 1; c < kFindingClassCount; ++c)
      if (name == NameOf(static_cast<TFindingClass>(c))) {
        classes.insert(static_cast<TFindingClass>(c));
        found = true;
      }
    if (!found) return false;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

TArguments Parse(int argc, wchar_t** argv) {
  TArguments a;
  a.Run.Out = ExecutableDirectory() + L"\\campaign";
  a.Lane.ProgramHost = ExecutableDirectory() + L"\\RtfCampaignProgramHost.exe";
  a.Lane.EngineHost = ExecutableDirectory() + L"\\RtfCampaignEngineHost.exe";
  a.Lane.Program = WindowsPathOf(L"" RTFVIEW_EXE);
  for (int i = 2; i < argc; ++i) {
    const std::wstring arg = argv[i];
    const bool hasValue = i + 1 < argc;
    const std::wstring value = hasValue ? argv[i + 1] : L"";
    const auto number = [&] { return std::wcstoull(value.c_str(), nullptr, 10); };
    bool used = true;
    if (arg == L"--seed" && hasValue)
      a.Run.Seed = number();
    else if (arg == L"--first" && hasValue)
      a.Run.First = number();
    else if (arg == L"--count" && hasValue)
      a.Run.Count = number();
    else if (arg == L"--jobs" && hasValue)
      a.Run.Jobs = static_cast<unsigned>(number());
    else if (arg == L"--out" && hasValue)
      a.Run.Out = WindowsPathOf(value);
    else if (arg == L"--corpus" && hasValue)
      a.Corpus.push_back(WindowsPathOf(value));
    else if (arg == L"--deadline" && hasValue)
      a.Lane.Deadline = std::chrono::milliseconds(number());
    else if (arg == L"--program" && hasValue)
      a.Lane.Program = WindowsPathOf(value);
    else if (arg == L"--program-every" && hasValue)
      a.Run.ProgramEvery = number();
    else if (arg == L"--to" && hasValue)
      a.To = WindowsPathOf(value);
    else if (arg == L"--tries" && hasValue)
      a.Tries = number();
    else if (arg == L"--families" && hasValue) {
      if (!ParseFamilies(Narrow(value), a.Families)) a.Error = "unknown family in " + Narrow(value);
    } else if (arg == L"--fail-on" && hasValue) {
      if (!ParseClasses(Narrow(value), a.Run.FailOn)) a.Error = "unknown class in " + Narrow(value);
    } else {
      used = false;
      if (arg == L"--no-builtin")
        a.BuiltIn = false;
      else if (arg == L"--no-table-seeds")
        a.TableSeeds = false;
      else if (arg == L"--no-program")
        a.Lane.Program.clear();
      else if (!arg.empty() && arg[0] == L'-')
        a.Error = "unknown option " + Narrow(arg);
      else
        a.Positional.push_back(WindowsPathOf(arg));
    }
    if (used) ++i;
  }
  return a;
}

std::vector<TSeed> SeedsOf(const TArguments& a) {
  std::vector<TSeed> seeds = a.BuiltIn ? BuiltInSeeds() : std::vector<TSeed>{};
  for (const std::wstring& folder : a.Corpus) {
    std::vector<TSeed> more = SeedsInFolder(folder);
    if (more.empty())
      std::printf("no documents in %s; going on without them\n", Narrow(folder).c_str());
    seeds.insert(seeds.end(), more.begin(), more.end());
  }
  if (!a.TableSeeds)
    std::erase_if(seeds, [](const TSeed& seed) {
      const TTokens tokens(seed.Bytes);
      for (const TToken& t : tokens.All())
        if (t.Kind == TTokenKind::Word && IsTableWord(tokens.NameOf(t))) return true;
      return false;
    });
  return seeds;
}

std::string ReadWhole(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? ReadFileIn(L".", path.c_str())
                                     : ReadFileIn(path.substr(0, slash), path.c_str() + slash + 1);
}

bool WriteWhole(const std::wstring& path, const std::string& bytes) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos
             ? WriteFileIn(L".", path.c_str(), bytes)
             : WriteFileIn(path.substr(0, slash), path.c_str() + slash + 1, bytes);
}

void PrintCheck(const std::string& label, const std::string& document, const TCheck& check) {
  std::printf("%s: %s\n  document (%zu bytes): %s\n", label.c_str(),
              ReasonLine(check, "given").c_str(), document.size(), Printable(document).c_str());
  std::fflush(stdout);
}

int Run(const TArguments& a) {
  const std::vector<TSeed> seeds = SeedsOf(a);
  if (seeds.empty() && !(a.Families & kGrammar)) {
    std::printf("no seed documents\n");
    return 2;
  }
  const TMutator mutator(seeds, a.Families);
  MakeDirectories(a.Run.Out);
  std::printf("families %s; output in %s\n", FamilyNames(a.Families).c_str(),
              Narrow(a.Run.Out).c_str());
  std::fflush(stdout);
  const TRunTotals totals = RunCampaign(a.Run, a.Lane, mutator);
  const std::string summary = Summarise(a.Run, mutator, totals);
  (void)WriteFileIn(a.Run.Out, L"summary.txt", summary);
  std::printf("%s", summary.c_str());
  const bool failed = Failed(a.Run, totals);
  std::printf("%s\n", failed ? "FAILED" : "passed");
  return failed ? 1 : 0;
}

// "{\rtf", white space allowed after the brace (some writers indent their documents).
bool LooksLikeRtf(const std::string& bytes) {
  if (bytes.empty() || bytes[0] != '{') return false;
  const size_t word = bytes.find_first_not_of(" \t\r\n", 1);
  return word != std::string::npos && bytes.compare(word, 4, "\\rtf") == 0;
}

// The RTF documents of each folder (or the file itself, whatever it holds), in the order given:
// a folder's other files (its notes, its plain-text documents) are no documents of the run.
std::vector<TSeed> Collection(const TArguments& a) {
  std::vector<TSeed> documents;
  for (const std::wstring& path : a.Positional) {
    std::vector<TSeed> inFolder = SeedsInFolder(path);
    if (inFolder.empty()) {
      documents.push_back({Narrow(path), ReadWhole(path)});
      continue;
    }
    for (TSeed& seed : inFolder)
      if (LooksLikeRtf(seed.Bytes)) documents.push_back(std::move(seed));
  }
  return documents;
}

int Differ(const TArguments& a) {
  const std::vector<TSeed> documents = Collection(a);
  MakeDirectories(a.Run.Out);
  std::printf("%zu documents; output in %s\n", documents.size(), Narrow(a.Run.Out).c_str());
  std::fflush(stdout);
  const TDifferTotals totals = RunDiffer(documents, a.Run, a.Lane);
  const std::string summary = SummariseDiffer(totals);
  (void)WriteFileIn(a.Run.Out, L"differential.txt", summary);
  std::printf("%s", summary.c_str());
  const bool failed = DifferFailed(totals);
  std::printf("%s\n", failed ? "FAILED" : "passed");
  return failed ? 1 : 0;
}

int Check(const TArguments& a) {
  TLane lane(a.Lane, Made(a.Run.Out + L"\\lanes\\check"));
  for (const std::wstring& file : a.Positional) {
    const std::string document = ReadWhole(file);
    PrintCheck(Narrow(file), document, lane.Check(document, true));
  }
  return 0;
}

int Make(const TArguments& a) {
  if (a.Positional.size() != 1 || a.To.empty()) return 2;
  const TMutator mutator(SeedsOf(a), a.Families);
  const TMutant mutant =
      mutator.Make(a.Run.Seed, std::wcstoull(a.Positional[0].c_str(), nullptr, 10));
  if (!WriteWhole(a.To, mutant.Bytes)) return 1;
  std::printf("%s\n", mutant.How.c_str());
  return 0;
}

int ReduceFile(const TArguments& a) {
  if (a.Positional.size() != 1 || a.To.empty()) return 2;
  TLane lane(a.Lane, Made(a.Run.Out + L"\\lanes\\reduce"));
  const std::string document = ReadWhole(a.Positional[0]);
  const TCheck original = lane.Check(document, false);
  PrintCheck("original", document, original);
  if (original.Verdict.Finding == TFindingClass::None) return 1;
  TLaneSettings quiet = a.Lane;
  quiet.Program.clear();  // the candidates need no program runs
  TLane candidates(quiet, Made(a.Run.Out + L"\\lanes\\reduce-candidates"));
  const TReduction reduced = Reduce(candidates, document, a.Tries, SameFinding(original));
  if (!WriteWhole(a.To, reduced.Document)) return 1;
  std::printf("after %zu tries:\n", reduced.Tries);
  PrintCheck("reduced", reduced.Document, lane.Check(reduced.Document, true));
  return 0;
}

int ListSeeds(const TArguments& a) {
  for (const TSeed& s : SeedsOf(a))
    std::printf("%-40s %zu bytes\n", s.Name.c_str(), s.Bytes.size());
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::printf(
        "usage: RtfCampaign run|differ|check|make|reduce|seeds [options] (see the source)\n");
    return 2;
  }
  const TArguments a = Parse(argc, argv);
  if (!a.Error.empty()) {
    std::printf("%s\n", a.Error.c_str());
    return 2;
  }
  const std::wstring mode = argv[1];
  if (mode == L"run") return Run(a);
  if (mode == L"differ") return Differ(a);
  if (mode == L"check") return Check(a);
  if (mode == L"make") return Make(a);
  if (mode == L"reduce") return ReduceFile(a);
  if (mode == L"seeds") return ListSeeds(a);
  std::printf("unknown mode\n");
  return 2;
}
