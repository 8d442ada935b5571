// The campaign's own logic, without windows: the verdict table, the report lines that carry a
// host's answer, the tokens that mutations cut at, and the mutator's promises (the same document
// for the same number, families left out stay out).
#include <gtest/gtest.h>

#include <string>

#include "HostReport.h"
#include "Mutations.h"
#include "RtfTokens.h"
#include "Seeds.h"
#include "Verdict.h"

namespace {

using campaign::TFindingClass;
using campaign::THostReport;
using campaign::TShown;

THostReport Loaded(std::vector<campaign::TStreamCall> streams, bool heapValid = true) {
  THostReport r;
  r.Kind = THostReport::TKind::Loaded;
  r.Streams = std::move(streams);
  r.HeapValid = heapValid;
  return r;
}
THostReport Ended(THostReport::TKind kind) {
  THostReport r;
  r.Kind = kind;
  r.Code = 0xC0000005;
  return r;
}

// RtfView's side: shown as RTF, refused by its guard (then plain), or skipped as cut short.
const THostReport kViewRtf = Loaded({{true, 0}});
const THostReport kViewRefused = Loaded({{true, 13}, {false, 0}});
const THostReport kViewCutShort = Loaded({{false, 0}});
// The bare engine: shown as RTF, or rejected as not RTF.
const THostReport kEngineRtf = Loaded({{true, 0}});
const THostReport kEngineRejected = Loaded({{true, -16}});

struct TJudgeCase {
  const char* Name;
  TShown View;
  TShown Engine;
  TFindingClass Expected;
};

TEST(CampaignVerdict, Table) {
  const TJudgeCase cases[] = {
      // RtfView's own failures, whatever the engine did
      {"RtfView crashes", {Ended(THostReport::TKind::Crashed)}, {kEngineRtf}, TFindingClass::Crash},
      {"RtfView hangs", {Ended(THostReport::TKind::Hung)}, {kEngineRtf}, TFindingClass::Hang},
      {"RtfView's heap damaged", {Loaded({{true, 0}}, false)}, {kEngineRtf}, TFindingClass::Heap},
      {"RtfView's host broken",
       {Ended(THostReport::TKind::Broken)},
       {kEngineRtf},
       TFindingClass::Broken},
      // The engine did not survive
      {"engine crashes, RtfView gave it the RTF",
       {kViewRtf},
       {Ended(THostReport::TKind::Crashed)},
       TFindingClass::Mended},
      {"engine's heap damaged, RtfView gave it the RTF",
       {kViewRtf},
       {Loaded({{true, 0}}, false)},
       TFindingClass::Mended},
      {"engine crashes, RtfView refused",
       {kViewRefused},
       {Ended(THostReport::TKind::Crashed)},
       TFindingClass::None},
      {"engine's host broken",
       {kViewRtf},
       {Ended(THostReport::TKind::Broken)},
       TFindingClass::Broken},
      // Both survived
      {"both RTF, same text and RTF",
       {kViewRtf, L"a", "{r}"},
       {kEngineRtf, L"a", "{r}"},
       TFindingClass::None},
      {"both RTF, other text",
       {kViewRtf, L"a", "{r}"},
       {kEngineRtf, L"b", "{r}"},
       TFindingClass::Differs},
      {"both RTF, same text, other RTF",
       {kViewRtf, L"a", "{r}"},
       {kEngineRtf, L"a", "{s}"},
       TFindingClass::Format},
      {"other RTF, but a writer failed",
       {kViewRtf, L"a", ""},
       {kEngineRtf, L"a", "{s}", "crash"},
       TFindingClass::None},
      {"refused what the engine shows",
       {kViewRefused, L"{\\rtf1 a}"},
       {kEngineRtf, L"a"},
       TFindingClass::Refused},
      {"cut short what the engine shows",
       {kViewCutShort, L"{\\rtf1 a"},
       {kEngineRtf, L"a"},
       TFindingClass::Refused},
      {"refused, but the same text", {kViewRefused, L""}, {kEngineRtf, L""}, TFindingClass::None},
      {"RTF where the engine rejects",
       {kViewRtf, L"a"},
       {kEngineRejected, L""},
       TFindingClass::Accepted},
      {"plain where the engine rejects",
       {kViewRefused, L"x"},
       {kEngineRejected, L""},
       TFindingClass::None},
  };
  for (const TJudgeCase& c : cases) {
    const campaign::TVerdict got = campaign::Judge(c.View, c.Engine);
    EXPECT_EQ(got.Finding, c.Expected)
        << c.Name << ": got " << campaign::NameOf(got.Finding) << ", expected "
        << campaign::NameOf(c.Expected) << " (" << got.Reason << ")";
  }
}

TEST(CampaignReport, LinesReadBackAsWritten) {
  THostReport loaded = Loaded({{true, 13}, {false, 0}});
  loaded.Length = 42;
  loaded.Box = "ストリーム 100% failed";
  THostReport crash = Ended(THostReport::TKind::Crashed);
  crash.Address = 0x7AC2DAEA;
  crash.Access = "read";
  crash.Target = 0xD4;
  crash.Module = "riched20.dll";
  THostReport broken = Ended(THostReport::TKind::Broken);
  broken.Detail = "no window or no document";
  for (const THostReport& r : {loaded, crash, broken}) {
    THostReport back;
    const std::string line = campaign::FormatReport(r);
    ASSERT_TRUE(campaign::ParseReport(line, back)) << line;
    EXPECT_EQ(campaign::FormatReport(back), line);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
  THostReport none;
  EXPECT_FALSE(campaign::ParseReport("fault code=C0000005", none));
}

// Every byte in exactly one token, in order; every closed group's braces partners.
TEST(CampaignTokens, CoverTheDocumentAndPairTheBraces) {
  const std::string documents[] = {
      "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0\\fs-20 a\\'e9\\u8364? {\\b b}\\par}",
      "{{}",
      "}}{",
      "\\",
      "\\'4",
      "text only",
      "{\\*\\stylesheet{\\s1 A;}}x\\:\\{"};
  for (const std::string& doc : documents) {
    const campaign::TTokens tokens(doc);
    std::string joined;
    for (const campaign::TToken& t : tokens.All()) joined += tokens.BytesOf(t);
    EXPECT_EQ(joined, doc);
    for (size_t g : tokens.Groups()) EXPECT_EQ(tokens[tokens[g].Partner].Partner, g) << doc;
  }
  const campaign::TTokens table("{\\rtf1{\\fonttbl{\\f0 Arial;}}x}");
  size_t names = 0;
  for (const campaign::TToken& t : table.All())
    if (t.Kind == campaign::TTokenKind::Text && t.Table == campaign::TTable::Fonts) ++names;
  EXPECT_EQ(names, 1u) << "the font name, and not the body's x";
}

bool HasTableWord(const std::string& doc) {
  const campaign::TTokens tokens(doc);
  for (const campaign::TToken& t : tokens.All())
    if (t.Kind == campaign::TTokenKind::Word && campaign::IsTableWord(tokens.NameOf(t)))
      return true;
  return false;
}

TEST(CampaignMutator, SameNumberSameDocument) {
  const campaign::TMutator mutator(campaign::BuiltInSeeds(), campaign::kAllFamilies);
  for (uint64_t i = 0; i < 200; ++i) {
    const campaign::TMutant a = mutator.Make(7, i);
    const campaign::TMutant b = mutator.Make(7, i);
    ASSERT_EQ(a.Bytes, b.Bytes) << "document " << i;
    ASSERT_EQ(a.How, b.How) << "document " << i;
  }
  EXPECT_NE(mutator.Make(7, 1).Bytes, mutator.Make(8, 1).Bytes);
}

// The short pass relies on this: without the tables family, seeds without tables give no
// document with a table word.
TEST(CampaignMutator, TablesStayOutWhenTheirFamilyIsOff) {
  std::vector<campaign::TSeed> seeds = campaign::BuiltInSeeds();
  std::erase_if(seeds, [](const campaign::TSeed& s) { return HasTableWord(s.Bytes); });
  ASSERT_FALSE(seeds.empty());
  uint32_t families = 0;
  ASSERT_TRUE(campaign::ParseFamilies("bytes,tokens,groups,words,cut", families));
  const campaign::TMutator mutator(seeds, families);
  for (uint64_t i = 0; i < 2000; ++i) {
    const campaign::TMutant m = mutator.Make(1, i);
    // A flipped byte can still spell a table word by chance; none of the operations may.
    if (m.How.find("flip") != std::string::npos) continue;
    ASSERT_FALSE(HasTableWord(m.Bytes)) << "document " << i << ": " << m.How;
  }
}

TEST(CampaignMutator, FamilyNames) {
  uint32_t families = 0;
  EXPECT_TRUE(campaign::ParseFamilies("all", families));
  EXPECT_EQ(families, static_cast<uint32_t>(campaign::kAllFamilies));
  EXPECT_TRUE(campaign::ParseFamilies("names,unicode", families));
  EXPECT_EQ(campaign::FamilyNames(families), "names,unicode");
  EXPECT_FALSE(campaign::ParseFamilies("names,nonsense", families));
}

}  // namespace
