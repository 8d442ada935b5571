// Streaming documents into a real rich-edit control: the RTF pass, the plain-text pass with each
// encoding, chunk boundaries, read errors part-way, the RTF filter and the memory budget.
#include "RichEditStreamIn.h"

#include <gtest/gtest.h>
#include <richedit.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Bytes.h"
#include "RichEditEngine.h"
#include "RichEditFixture.h"
#include "RtfGuard.h"

namespace {

using tests::Bytes;
using tests::BytesOf;
using tests::Concat;
using tests::NewRichEdit;
using tests::TextOf;
using tests::TFailingStream;
using vcl::TStreamInResult;
using vcl::TTextEncoding;

constexpr TStreamInResult kLoaded = TStreamInResult::Loaded;
constexpr TStreamInResult kFailed = TStreamInResult::Failed;
constexpr TStreamInResult kOverBudget = TStreamInResult::OverBudget;

std::string Shown(const std::wstring& text) {
  std::string shown;
  for (const wchar_t unit : text) {
    if (unit >= 0x20 && unit < 0x7F) {
      shown += static_cast<char>(unit);
    } else {
      char escape[12];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
      shown += escape;
    }
  }
  return shown;
}

const size_t kChunkSizes[] = {1, 2, 3, 5, 7, 4096, vcl::kStreamInChunkSize};

// --- The RTF pass ----------------------------------------------------------------------------

TEST(RichEditStreamIn, RtfReadsBackFormatted) {
  const Bytes document = BytesOf("{\\rtf1\\ansi plain {\\b bold} plain}");
  struct RunCase {
    LONG from, To;
    bool Bold;
  };
  const RunCase runs[] = {{0, 5, false}, {6, 10, true}, {11, 16, false}};
  for (const size_t chunkSize : kChunkSizes) {
    const auto richEdit = NewRichEdit();
    SetWindowTextW(richEdit.get(), L"old content");
    vcl::TBytesStream stream(document.data(), document.size());
    ASSERT_EQ(vcl::StreamInRtf(richEdit.get(), stream, {}, {.ChunkSize = chunkSize}), kLoaded)
        << "chunk size " << chunkSize;
    EXPECT_EQ(Shown(TextOf(richEdit.get())), "plain bold plain") << "chunk size " << chunkSize;
    for (const auto& run : runs) {
      CHARRANGE range{run.from, run.To};
      SendMessageW(richEdit.get(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
      CHARFORMAT2W format{};
      format.cbSize = sizeof format;
      SendMessageW(richEdit.get(), EM_GETCHARFORMAT, SCF_SELECTION,
                   reinterpret_cast<LPARAM>(&format));
      EXPECT_TRUE(format.dwMask & CFM_BOLD) << "characters " << run.from << ".." << run.To;
      EXPECT_EQ((format.dwEffects & CFE_BOLD) != 0, run.Bold)
          << "chunk size " << chunkSize << ", characters " << run.from << ".." << run.To;
    }
  }
}

TEST(RichEditStreamIn, RtfPassFailsForOtherText) {
  struct OtherCase {
    const char* Name;
    Bytes Bytes;
  };
  const OtherCase cases[] = {
      {"plain text", BytesOf("Hello, world\r\n")},
      {"UTF-8 mark before RTF", Concat({{0xEF, 0xBB, 0xBF}, BytesOf("{\\rtf1 x}")})},
      {"space before RTF", BytesOf(" {\\rtf1 x}")},
      {"UTF-16 RTF", {0xFF, 0xFE, '{', 0, '\\', 0, 'r', 0, 't', 0, 'f', 0, '1', 0, '}', 0}},
      {"brace only", BytesOf("{x}")},
  };
  for (const auto& c : cases) {
    const auto richEdit = NewRichEdit();
    vcl::TBytesStream stream(c.Bytes.data(), c.Bytes.size());
    EXPECT_EQ(vcl::StreamInRtf(richEdit.get(), stream), kFailed) << c.Name;
  }
}

// Windows cuts RTF at the control's text limit (32767 characters by default) unless raised.
TEST(RichEditStreamIn, RtfLongerThanTheDefaultLimitLoadsWhole) {
  const std::string letters(40000, 'a');
  const Bytes document = BytesOf("{\\rtf1\\ansi " + letters + "}");
  const auto richEdit = NewRichEdit();
  vcl::TBytesStream stream(document.data(), document.size());
  ASSERT_EQ(vcl::StreamInRtf(richEdit.get(), stream), kLoaded);
  EXPECT_EQ(TextOf(richEdit.get()).size(), letters.size());
}

// The pass streams with the control's limit raised to kRichEditTextLimit, whatever it was: Windows
// cuts RTF at the limit, Wine's engine never does, so only the limit as the filter reads it from
// inside the pass tells.
TEST(RichEditStreamIn, RtfPassStreamsWithTheLimitRaised) {
  const Bytes document = BytesOf("{\\rtf1\\ansi text}");
  const struct {
    const char* Name;
    LPARAM Before;  // 0: the control's own
  } cases[] = {
      {"the control's own limit", 0},
      {"a limit of 50", 50},
      {"a limit above 64K", 100'000},
      {"the highest limit already", vcl::kRichEditTextLimit},
  };
  for (const auto& c : cases) {
    const auto richEdit = NewRichEdit();
    if (c.Before != 0) SendMessageW(richEdit.get(), EM_EXLIMITTEXT, 0, c.Before);
    LRESULT during = -1;
    const auto readLimit = [&](std::span<const uint8_t> chunk, std::string& out,
                               vcl::TContentCounts&) {
      during = SendMessageW(richEdit.get(), EM_GETLIMITTEXT, 0, 0);
      out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
      return true;
    };
    vcl::TBytesStream stream(document.data(), document.size());
    EXPECT_EQ(vcl::StreamInRtf(richEdit.get(), stream, readLimit), kLoaded) << c.Name;
    EXPECT_EQ(during, vcl::kRichEditTextLimit) << c.Name;
  }
}

// The filter sees every byte, in order, before the control, and then the end of the document (an
// empty chunk); rejecting any chunk fails the pass.
TEST(RichEditStreamIn, RtfFilterSeesEveryChunkAndCanReject) {
  std::string body;
  for (int line = 0; line < 1000; ++line) body += "line " + std::to_string(line) + "\\par\r\n";
  const Bytes document = BytesOf("{\\rtf1\\ansi " + body + "}");

  Bytes seen;
  size_t chunks = 0;
  size_t ends = 0;
  {
    const auto richEdit = NewRichEdit();
    vcl::TBytesStream stream(document.data(), document.size());
    const auto record = [&](std::span<const uint8_t> chunk, std::string& out,
                            vcl::TContentCounts&) {
      seen.insert(seen.end(), chunk.begin(), chunk.end());
      out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
      ++(chunk.empty() ? ends : chunks);
      return true;
    };
    ASSERT_EQ(vcl::StreamInRtf(richEdit.get(), stream, record, {.ChunkSize = 4096}), kLoaded);
    EXPECT_EQ(tests::DifferenceOf(seen, document), "the same") << "what the filter saw";
    ASSERT_GE(chunks, 3u) << "the document should take several chunks";
    EXPECT_EQ(ends, 1u) << "the end of the document, once";
    EXPECT_NE(TextOf(richEdit.get()).find(L"line 999"), std::wstring::npos);
  }
  for (size_t rejected = 0; rejected < chunks; ++rejected) {
    const auto richEdit = NewRichEdit();
    vcl::TBytesStream stream(document.data(), document.size());
    size_t call = 0;
    const auto reject = [&](std::span<const uint8_t> chunk, std::string& out,
                            vcl::TContentCounts&) {
      out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
      return call++ != rejected;
    };
    EXPECT_EQ(vcl::StreamInRtf(richEdit.get(), stream, reject, {.ChunkSize = 4096}), kFailed)
        << "chunk " << rejected << " of " << chunks << " rejected";
  }
}

// The control is given what the filter writes, not the stream's bytes: here more than the stream
// held for each chunk (a chunk's output larger than the control's buffer), or nothing for some.
TEST(RichEditStreamIn, ControlReadsWhatTheFilterWrites) {
  const Bytes document = BytesOf("{\\rtf1\\ansi x}");
  struct TCase {
    const char* Name;
    size_t ChunkSize;
    std::function<void(std::span<const uint8_t>, std::string&)> Write;
    std::wstring Text;
  };
  const std::string longText(100000, 'y');
  const std::vector<TCase> cases = {
      {"each x written as a long run of y", 4096,
       [&](std::span<const uint8_t> chunk, std::string& out) {
         for (const uint8_t c : chunk)
           if (c == 'x')
             out += longText;
           else
             out += static_cast<char>(c);
       },
       std::wstring(longText.begin(), longText.end())},
      {"every byte held back to the end", 1,
       [held = std::make_shared<std::string>()](std::span<const uint8_t> chunk, std::string& out) {
         held->append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
         if (chunk.empty()) out = *held;
       },
       L"x"},
      {"the document's text replaced at its end", 3,
       [](std::span<const uint8_t> chunk, std::string& out) {
         if (chunk.empty()) out = "{\\rtf1 written at the end}";
       },
       L"written at the end"},
  };
  for (const TCase& c : cases) {
    const auto richEdit = NewRichEdit();
    vcl::TBytesStream stream(document.data(), document.size());
    const vcl::TRtfChunkFilter filter = [&](std::span<const uint8_t> chunk, std::string& out,
                                            vcl::TContentCounts&) {
      c.Write(chunk, out);
      return true;
    };
    ASSERT_EQ(vcl::StreamInRtf(richEdit.get(), stream, filter, {.ChunkSize = c.ChunkSize}), kLoaded)
        << c.Name;
    EXPECT_EQ(TextOf(richEdit.get()), c.Text) << c.Name;
  }
}

// --- The plain-text pass ---------------------------------------------------------------------

struct PlainCase {
  const char* Name;
  Bytes Bytes;
  UINT CodePage;
  std::wstring Text;  // as the control holds it: one CR per paragraph
};

const std::vector<PlainCase>& PlainCases() {
  static const Bytes kShiftJis = {0x83, 0x5C, 0x95, 0x5C, 0x93, 0xFA, 0x96, 0x7B,
                                  0x8C, 0xEA, 0x82, 0xA0, 0x83, 0x41, 0xB1};
  static const std::vector<PlainCase> cases = {
      {"UTF-8 with mark",
       Concat({{0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9, 0xE3, 0x81, 0x82, 0xF0, 0x9D, 0x84, 0x9E},
               BytesOf("\r\nx")}),
       CP_ACP, L"h\u00E9\u3042\U0001D11E\rx"},
      {"UTF-16LE with mark",
       {0xFF, 0xFE, 'h', 0, 0xE9, 0, 0x42, 0x30, 0x34, 0xD8, 0x1E, 0xDD, '\n', 0, 'x', 0},
       CP_ACP,
       L"h\u00E9\u3042\U0001D11E\rx"},
      {"UTF-16BE with mark",
       {0xFE, 0xFF, 0, 'h', 0, 0xE9, 0x30, 0x42, 0xD8, 0x34, 0xDD, 0x1E, 0, '\r', 0, 'x'},
       CP_ACP,
       L"h\u00E9\u3042\U0001D11E\rx"},
      {"UTF-16LE odd last byte", {0xFF, 0xFE, 'h', 0, 'i', 0, '!'}, CP_ACP, L"hi\uFFFD"},
      {"Shift-JIS", Concat({kShiftJis, BytesOf("\r\n"), kShiftJis}), 932,
       L"\u30BD\u8868\u65E5\u672C\u8A9E\u3042\u30A2\uFF71\r\u30BD\u8868\u65E5\u672C\u8A9E\u3042"
       L"\u30A2\uFF71"},
      {"Western", {'c', 'a', 'f', 0xE9, ' ', 0x80}, 1252, L"caf\u00E9 \u20AC"},
      {"mark only", {0xFF, 0xFE}, CP_ACP, L""},
      {"empty", {}, CP_ACP, L""},
  };
  return cases;
}

// The encoding comes from the probe, as the editor does it; every chunk size, down to a byte.
TEST(RichEditStreamIn, PlainTextDecodesEachEncodingWithoutTheMark) {
  for (const auto& c : PlainCases()) {
    const TTextEncoding encoding = vcl::ProbeByteOrderMark(c.Bytes).Encoding;
    for (const size_t chunkSize : kChunkSizes) {
      const auto richEdit = NewRichEdit();
      SetWindowTextW(richEdit.get(), L"old content");
      vcl::TBytesStream stream(c.Bytes.data(), c.Bytes.size());
      ASSERT_EQ(vcl::StreamInPlainText(richEdit.get(), stream, encoding,
                                       {.ChunkSize = chunkSize, .CodePage = c.CodePage}),
                kLoaded)
          << c.Name << ", chunk size " << chunkSize;
      EXPECT_EQ(Shown(TextOf(richEdit.get())), Shown(c.Text))
          << c.Name << ", chunk size " << chunkSize;
    }
  }
}

// The control takes 2048 characters at a time: line breaks at and around that seam, and in
// chunks of a byte, stay one paragraph break each.
TEST(RichEditStreamIn, LineBreaksSurviveChunkSeams) {
  struct BreakCase {
    const char* Name;
    size_t Before;  // letters before the break
    const char* LineBreak;
    LRESULT Lines;
  };
  const BreakCase cases[] = {
      {"CR LF early", 10, "\r\n", 2},
      {"CR LF ending at the seam", 2046, "\r\n", 2},
      {"CR LF across the seam", 2047, "\r\n", 2},
      {"CR LF after the seam", 2048, "\r\n", 2},
      {"CR at the seam", 2047, "\r", 2},
      {"LF at the seam", 2047, "\n", 2},
      {"CR CR LF across the seam", 2046, "\r\r\n", 3},
  };
  for (const auto& c : cases) {
    const Bytes document = BytesOf(std::string(c.Before, 'x') + c.LineBreak + "y");
    for (const size_t chunkSize : {size_t{1}, vcl::kStreamInChunkSize}) {
      const auto richEdit = NewRichEdit();
      vcl::TBytesStream stream(document.data(), document.size());
      ASSERT_EQ(vcl::StreamInPlainText(richEdit.get(), stream, TTextEncoding::Ansi,
                                       {.ChunkSize = chunkSize, .CodePage = 1252}),
                kLoaded)
          << c.Name;
      EXPECT_EQ(SendMessageW(richEdit.get(), EM_GETLINECOUNT, 0, 0), c.Lines)
          << c.Name << ", chunk size " << chunkSize;
    }
  }
}

// --- Failures part-way -----------------------------------------------------------------------

// A stream that fails after any number of bytes fails the pass: never a partly loaded document
// reported as loaded. Whatever the stream throws stays inside the callback.
TEST(RichEditStreamIn, ReadErrorAnywhereFailsEitherPass) {
  struct PassCase {
    const char* Name;
    Bytes Document;
    bool Rtf;
  };
  const PassCase passes[] = {
      {"RTF", BytesOf("{\\rtf1\\ansi one\\par two {\\b three}\\par}"), true},
      {"plain UTF-8", Concat({{0xEF, 0xBB, 0xBF}, BytesOf("one\r\ntwo \xE3\x81\x82 three")}),
       false},
  };
  const struct {
    const char* Name;
    TFailingStream::TFailure Failure;
  } failures[] = {
      {"EReadError", TFailingStream::TFailure::ReadError},
      {"another exception", TFailingStream::TFailure::OtherException},
      {"a thrown int", TFailingStream::TFailure::NotAnException},
  };
  for (const auto& pass : passes) {
    for (const auto& [failureName, failure] : failures) {
      for (size_t failAt = 0; failAt < pass.Document.size(); ++failAt) {
        for (const size_t chunkSize : {size_t{1}, vcl::kStreamInChunkSize}) {
          const auto richEdit = NewRichEdit();
          TFailingStream stream(pass.Document, failAt, failure);
          const vcl::TStreamInOptions options{.ChunkSize = chunkSize};
          const TStreamInResult result =
              pass.Rtf
                  ? vcl::StreamInRtf(richEdit.get(), stream, {}, options)
                  : vcl::StreamInPlainText(richEdit.get(), stream, TTextEncoding::Utf8, options);
          EXPECT_EQ(result, kFailed) << pass.Name << " failing after " << failAt << " bytes with "
                                     << failureName << ", chunk size " << chunkSize;
        }
      }
    }
  }
}

// A real device whose reads fail part-way: a pipe whose writer closes its end after half of the
// document. ReadFile then reports ERROR_BROKEN_PIPE, which must never pass for the document's end.
TEST(RichEditStreamIn, PipeClosedPartWayFailsEitherPass) {
  std::string rtf = "{\\rtf1\\ansi ";
  while (rtf.size() < 200'000) rtf += "a line of the document\\par\r\n";
  rtf += "}";
  std::string text;
  while (text.size() < 200'000) text += "a line of the document\r\n";
  struct PipeCase {
    const char* Name;
    std::string Document;
    bool Rtf;
  };
  const PipeCase cases[] = {{"RTF", rtf, true}, {"plain text", text, false}};
  for (const auto& c : cases) {
    for (const size_t sent : {size_t{0}, c.Document.size() / 2, c.Document.size() - 1}) {
      const auto richEdit = NewRichEdit();
      tests::TBrokenPipe pipe(Bytes(c.Document.begin(), c.Document.begin() + sent));
      vcl::TFileStream stream(pipe.Name());
      const TStreamInResult result =
          c.Rtf ? vcl::StreamInRtf(richEdit.get(), stream)
                : vcl::StreamInPlainText(richEdit.get(), stream, TTextEncoding::Ansi);
      EXPECT_EQ(result, kFailed) << c.Name << ", the pipe closed after " << sent << " of "
                                 << c.Document.size() << " bytes";
    }
  }
}

// --- The memory budget -----------------------------------------------------------------------

// Costs that tell the things apart in the sum.
const vcl::TContentCosts kCosts{.PerCharacter = 1,
                                .PerParagraph = 100,
                                .PerRun = 10'000,
                                .PerControlWord = 1'000'000,
                                .PerGroup = 100'000'000};

// A document whose estimated cost passes the budget fails the pass with OverBudget; one that
// meets it loads. Each pass counts what the engine builds: characters (not line breaks),
// paragraphs, runs (a tab is one, a change of script starts one), and in RTF control words and
// groups, as the guard counts them.
TEST(RichEditStreamIn, DocumentOverTheBudgetFailsThePass) {
  struct BudgetCase {
    const char* Name;
    Bytes Document;
    bool Rtf;
    vcl::TContentCounts Counts;
  };
  const BudgetCase cases[] = {
      {"plain, CR LF one paragraph", BytesOf("ab\r\ncd"), false, {4, 1, 2, 0, 0}},
      {"plain, lone CR, CR and LF three", BytesOf("ab\r\rcd\n"), false, {4, 3, 2, 0, 0}},
      {"plain, a tab is a run", BytesOf("a\tb"), false, {3, 0, 3, 0, 0}},
      {"plain, punctuation among letters", BytesOf("ab,c d"), false, {6, 0, 3, 0, 0}},
      {"plain, empty lines", BytesOf("\n\n\n"), false, {0, 3, 0, 0, 0}},
      {"RTF", BytesOf("{\\rtf1 a\\par b}"), true, {2, 1, 2, 2, 1}},
      {"RTF, bytes after the end", BytesOf("{\\rtf1 a}{{{{\\b more}"), true, {1, 0, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    const uint64_t cost = kCosts.Of(c.Counts);
    for (const uint64_t budget : {cost, cost - 1}) {
      const auto richEdit = NewRichEdit();
      vcl::TBytesStream stream(c.Document.data(), c.Document.size());
      vcl::TContentCounts counted;
      const vcl::TStreamInOptions options{
          .MemoryBudget = budget, .Costs = &kCosts, .CodePage = 1252, .Counted = &counted};
      const TStreamInResult result =
          c.Rtf ? vcl::StreamInRtf(richEdit.get(), stream,
                                   vcl::RtfGuardFilter(vcl::WineRichEditLimits()), options)
                : vcl::StreamInPlainText(richEdit.get(), stream, TTextEncoding::Ansi, options);
      EXPECT_EQ(result, budget >= cost ? kLoaded : kOverBudget)
          << c.Name << " with budget " << budget << " for cost " << cost;
      if (budget >= cost) {
        EXPECT_EQ(counted.Characters, c.Counts.Characters) << c.Name << ": characters";
        EXPECT_EQ(counted.Paragraphs, c.Counts.Paragraphs) << c.Name << ": paragraphs";
        EXPECT_EQ(counted.Runs, c.Counts.Runs) << c.Name << ": runs";
        EXPECT_EQ(counted.ControlWords, c.Counts.ControlWords) << c.Name << ": control words";
        EXPECT_EQ(counted.Groups, c.Counts.Groups) << c.Name << ": groups";
      }
    }
  }
}

// No budget where nothing prices the document: an engine whose costs were never measured, or RTF
// without a filter to count it. Only the engine itself refuses then.
TEST(RichEditStreamIn, WithoutCostsOrCountsThereIsNoBudget) {
  const vcl::TContentCosts unmeasured;
  const Bytes rtf = BytesOf("{\\rtf1 a\\par b}");
  const Bytes text = BytesOf("a\r\nb");
  struct NoBudgetCase {
    const char* Name;
    const Bytes& Document;
    bool Rtf;
    bool Filtered;
    const vcl::TContentCosts* Costs;
  };
  const NoBudgetCase cases[] = {
      {"RTF, costs never measured", rtf, true, true, &unmeasured},
      {"RTF without a filter", rtf, true, false, &kCosts},
      {"plain text, costs never measured", text, false, false, &unmeasured},
  };
  for (const auto& c : cases) {
    const auto richEdit = NewRichEdit();
    vcl::TBytesStream stream(c.Document.data(), c.Document.size());
    const vcl::TStreamInOptions options{.MemoryBudget = 1, .Costs = c.Costs, .CodePage = 1252};
    const TStreamInResult result =
        c.Rtf ? vcl::StreamInRtf(richEdit.get(), stream,
                                 c.Filtered ? vcl::RtfGuardFilter(vcl::WineRichEditLimits())
                                            : vcl::TRtfChunkFilter{},
                                 options)
              : vcl::StreamInPlainText(richEdit.get(), stream, TTextEncoding::Ansi, options);
    EXPECT_EQ(result, kLoaded) << c.Name;
  }
}

}  // namespace
