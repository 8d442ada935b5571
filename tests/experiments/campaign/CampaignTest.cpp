// The campaign's own logic, without windows: the verdict table, the report lines that carry a
// host's answer, the tokens that mutations cut at, the mutator's promises (the same document
// for the same number, families left out stay out), the grammar's (the same document for the
// same number, every shape it is meant to make made), and the differential run's classes.
#include <gtest/gtest.h>

#include <string>

#include "Differential.h"
#include "Grammar.h"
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
  EXPECT_TRUE(campaign::ParseFamilies("all,grammar", families));
  EXPECT_EQ(families, static_cast<uint32_t>(campaign::kAllFamilies | campaign::kGrammar));
}

TEST(CampaignGrammar, SameNumberSameDocument) {
  for (uint64_t i = 0; i < 300; ++i) {
    const campaign::TGrammarDocument a = campaign::GrammarDocument(5, i);
    const campaign::TGrammarDocument b = campaign::GrammarDocument(5, i);
    ASSERT_EQ(a.Bytes, b.Bytes) << "document " << i;
    ASSERT_EQ(a.Shapes, b.Shapes) << "document " << i;
  }
  EXPECT_NE(campaign::GrammarDocument(5, 1).Bytes, campaign::GrammarDocument(5, 2).Bytes);
  EXPECT_NE(campaign::GrammarDocument(5, 1).Bytes, campaign::GrammarDocument(6, 1).Bytes);
}

// Each shape the grammar is meant to make, and a word that a document of that shape must hold,
// counted in the first 400 documents of a seed with the campaign's own tokens.
TEST(CampaignGrammar, MakesEveryShape) {
  struct TShapeCase {
    const char* Shape;
    const char* Word;  // a control word that such a document holds
  };
  const TShapeCase cases[] = {
      // header
      {"fonttbl", "fonttbl"},
      {"colortbl", "colortbl"},
      {"colortbl:open-last", "colortbl"},
      {"stylesheet", "stylesheet"},
      {"info", "info"},
      {"uc2", "uc"},
      // body
      {"unicode", "u"},
      {"unicode:short-fallback", "u"},
      {"hex", ""},
      {"hex:broken", ""},
      {"group", ""},
      {"long-run", ""},
      {"bin", "bin"},
      {"dest:field", "fldinst"},
      {"dest:object", "objdata"},
      {"dest:footnote", "footnote"},
      {"dest:shppict", "shppict"},
      {"dest:known-word-starred", ""},
      {"pict:dibitmap0", "dibitmap"},
      {"pict:wmetafile8", "wmetafile"},
      {"stray-table-word", ""},
      // tables in step
      {"tables:in-step", "trowd"},
      {"nested:2", "itap"},
      {"nested:3", "itap"},
      {"nested:4", "nestcell"},
      // tables out of step
      {"tables:out-of-step", ""},
      {"tables:no-row-end", ""},
      {"tables:extra-cells", "cell"},
      {"tables:fewer-cells", ""},
      {"tables:no-definitions", "cell"},
      {"tables:late-definitions", "cellx"},
      {"tables:unsorted", ""},
      {"tables:itap-jump", "itap"},
      {"tables:no-intbl", "cell"},
      {"tables:foreign-end", ""},
  };
  std::vector<std::pair<std::string, std::string>> documents;  // shapes, bytes
  for (uint64_t i = 0; i < 400; ++i) {
    campaign::TGrammarDocument d = campaign::GrammarDocument(1, i);
    documents.emplace_back(" " + d.Shapes + " ", std::move(d.Bytes));
  }
  for (const TShapeCase& c : cases) {
    std::string shape = " ";
    shape += c.Shape;
    shape += ' ';
    size_t made = 0, withWord = 0;
    for (const auto& [shapes, bytes] : documents) {
      if (shapes.find(shape) == std::string::npos) continue;
      ++made;
      const campaign::TTokens tokens(bytes);
      for (const campaign::TToken& t : tokens.All())
        if (*c.Word == 0 || (t.Kind == campaign::TTokenKind::Word && tokens.NameOf(t) == c.Word)) {
          ++withWord;
          break;
        }
    }
    EXPECT_GT(made, 0u) << c.Shape << ": no document of 400 has it";
    EXPECT_EQ(withWord, made) << c.Shape << ": documents without \\" << c.Word;
  }
}

TEST(CampaignGrammar, AFamilyOfTheMutator) {
  uint32_t grammar = 0, mixed = 0;
  ASSERT_TRUE(campaign::ParseFamilies("grammar", grammar));
  ASSERT_TRUE(campaign::ParseFamilies("all,grammar", mixed));
  const campaign::TMutator alone({}, grammar);
  const campaign::TMutator both(campaign::BuiltInSeeds(), mixed);
  const campaign::TMutator without(campaign::BuiltInSeeds(), campaign::kAllFamilies);
  size_t generated = 0;
  for (uint64_t i = 0; i < 200; ++i) {
    const campaign::TMutant a = alone.Make(3, i);
    ASSERT_EQ(a.Bytes, campaign::GrammarDocument(3, i).Bytes) << "document " << i;
    ASSERT_EQ(a.How.rfind("grammar", 0), 0u) << "document " << i << ": " << a.How;
    generated += both.Make(3, i).How.rfind("grammar", 0) == 0;
    ASSERT_NE(without.Make(3, i).How.rfind("grammar", 0), 0u) << "document " << i;
  }
  EXPECT_GT(generated, 60u) << "about half of 200 start from the grammar";
  EXPECT_LT(generated, 140u) << "about half of 200 start from the grammar";
}

// The differential run's classes, from what each host reported.
TEST(CampaignDifferential, Classes) {
  const auto shown = [](THostReport r, const wchar_t* text) {
    TShown s;
    s.Report = std::move(r);
    s.Text = text;
    return s;
  };
  const THostReport crashed = Ended(THostReport::TKind::Crashed);
  const THostReport hung = Ended(THostReport::TKind::Hung);
  const THostReport broken = Ended(THostReport::TKind::Broken);
  const THostReport damaged = Loaded({{true, 0}}, false);
  struct TCase {
    const char* Name;
    TShown View;
    TShown Engine;
    campaign::TDifference Expected;
    const char* Side;
  };
  using campaign::TDifference;
  const TCase cases[] = {
      // both survived
      {"same RTF", shown(kViewRtf, L"a"), shown(kEngineRtf, L"a"), TDifference::Same, ""},
      {"both plain", shown(kViewRefused, L"{\\rtf x"), shown(kEngineRejected, L""),
       TDifference::Same, ""},
      {"other text", shown(kViewRtf, L"a\tb"), shown(kEngineRtf, L"a"), TDifference::OtherText, ""},
      {"RTF where the engine rejects", shown(kViewRtf, L"a"), shown(kEngineRejected, L""),
       TDifference::OtherText, ""},
      {"refused", shown(kViewRefused, L"{\\rtf1 a}"), shown(kEngineRtf, L"a"), TDifference::Refused,
       ""},
      // crashes and hangs, and whose
      {"RtfView crashes", shown(crashed, L""), shown(kEngineRtf, L"a"), TDifference::Crash,
       "RtfView"},
      {"RtfView's heap damaged", shown(damaged, L"a"), shown(kEngineRtf, L"a"), TDifference::Crash,
       "RtfView"},
      {"engine crashes", shown(kViewRtf, L"a"), shown(crashed, L""), TDifference::Crash, "engine"},
      {"both crash", shown(crashed, L""), shown(crashed, L""), TDifference::Crash, "both"},
      {"RtfView hangs", shown(hung, L""), shown(kEngineRtf, L"a"), TDifference::Hang, "RtfView"},
      {"engine hangs, RtfView refuses", shown(kViewRefused, L"x"), shown(hung, L""),
       TDifference::Hang, "engine"},
      {"RtfView hangs, engine crashes", shown(hung, L""), shown(crashed, L""), TDifference::Crash,
       "engine"},
      // the tool
      {"a host broke", shown(kViewRtf, L"a"), shown(broken, L""), TDifference::Broken, ""},
  };
  for (const TCase& c : cases) {
    const campaign::TDifferenceRow got = campaign::Classify(c.View, c.Engine);
    EXPECT_EQ(campaign::NameOf(got.Class), std::string(campaign::NameOf(c.Expected))) << c.Name;
    EXPECT_EQ(got.Side, c.Side) << c.Name;
  }
}

TEST(CampaignDifferential, WhereTheTextsPart) {
  struct TCase {
    const wchar_t* View;
    const wchar_t* Engine;
    const char* Expected;
  };
  const TCase cases[] = {
      {L"same", L"same", ""},
      {L"abc", L"abd", "at 2: 'ab|c' / 'ab|d'"},
      {L"a\tb", L"a", "at 1: 'a|\\tb' / 'a|'"},
      {L"", L"x\r", "at 0: '|' / '|x\\r'"},
      {L"0123456789abcdefghijXYZ", L"0123456789abcdefghij",
       "at 20: '...89abcdefghij|XYZ' / "
       "'...89abcdefghij|'"},
      {L"caf\u00e9", L"cafe", "at 3: 'caf|\\u00E9' / 'caf|e'"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(campaign::DifferenceExcerpt(c.View, c.Engine), c.Expected)
        << "view '" << std::string(c.View, c.View + wcslen(c.View)) << "'";
}

}  // namespace
