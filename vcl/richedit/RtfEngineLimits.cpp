#include "RtfEngineLimits.h"

#include "RichEditEngine.h"

namespace vcl {

TRtfLimits NoRtfLimits() {
  return {};
}

// Figures measured under Wine 8.0 with tests/experiments/RtfEngineProbe.cpp, each document
// streamed into a RICHEDIT20W window in a child process:
// - Group depth, the document's own group counting 1: 32 loads, 33 crashes (read fault in
//   ME_ReleaseStyle: the engine's group stack has 32 entries). The same wherever the groups are:
//   body, font table, unknown or skipped destinations, pictures, the info group.
// - A group that opens right after \uN, where the engine is still skipping the \ucN fallback
//   characters, is counted twice and its closing brace once: 30 groups of "\u1234{x}" in a row
//   load, 31 crash, and a single one leaves the document unfinished (the RTF pass fails). What
//   the engine skips: text bytes (a NUL is a space), \'hh other than \'0d, \'0a, \'00, and the
//   four control symbols that it reads as text, \: \\ \{ \}. CR and LF are not characters for the
//   skip; a control word (a tab byte is \tab) or any other control symbol ends it, and is read
//   as usual; so does a closing brace, with no double count. The guard writes a control word
//   that no reader knows before a group that would open inside the skip.
// - Control symbols: the engine reads \: as the text ":" (in the body, in names, in the skip),
//   \~ as U+00A0, \_ as U+2011; the other 199 it ignores, and each ends a name run and the skip.
//   A NUL byte is a space to it (text, a name byte, a control word's delimiter).
// - \' that two hex digits do not follow: the engine stops there, and mostly fails the pass
//   (-14), though some documents it shows as RTF up to that point; inside a nested row left open
//   ("{\*\nesttableprops\trowd\cellx1000\'{x") it exhausts its stack. The guard refuses the
//   document there, so it shows as text: what the engine reads after the escape is not measured.
// - Font and style names: 1035 bytes load, 1036 overwrite the reader's return address with
//   bytes of the document (execute fault at 0x41414141 for a name of "A"s). The engine copies
//   a run of name text into a stack buffer without a bound; a control word, a tab, a control
//   symbol other than the four text ones, or a group ends the run, CR/LF do not. We cut a run
//   at 512 bytes: half the distance to the overflow, and far more than any face name (GDI keeps
//   31 characters) or style name with its aliases.
// - The engine's readers of the font table and the style sheet leave the table's group when an
//   entry lacks its semicolon, when a style sheet holds anything but entry groups (a space,
//   a control word, an entry without braces), or when a font entry ends in a control word: they
//   then read the body as entries, and a long run of body text overflows the same buffer. The
//   guard writes the tables well formed (RtfHeaderTables.cpp).
// - \binN: the engine does not skip the payload, it tokenizes it: \bin40 followed by 40 opening
//   braces crashes like groups 41 deep.
// - \itapN (table nesting): 1000 loads in 0.2 s, 4000 in 2 s, 8000 in 11 s, the time growing
//   with the square of N; from about 1 million the engine crashes. We write a level above 64 as
//   64.
// - A control word and its parameter share one token buffer of about 1032 bytes: a word of 1034
//   letters loads and one of 1035 hangs the engine (heap overflow), as do \fs with 1030 digits,
//   or 500 letters with 532 digits. We allow 256 letters and 256 digits, a token of at most 514
//   bytes: half the distance, and far more than any real word (a few dozen letters) or
//   parameter (11 characters). The engine knows no word of more than a few dozen letters, so a
//   longer one is cut to 256 letters and stays unknown; it takes a parameter modulo 2^32
//   ("\fs4294967297" is \fs1), so a longer one is written as that value.
// - Table rows: with N \cellx definitions (N >= 1) a row's cell N + 1 loads with its text
//   dropped, and cell N + 2 crashes; a row without definitions takes any number. A row end
//   followed by a paragraph end before anything goes into the new paragraph crashes the engine
//   when it lays the text out.
// - A row keeps at most 63 \cellx definitions: 64 cells load, 65 crash, whatever the
//   definitions (70 \cellx and 70 cells crash too).
// - Nested rows out of step with their levels crash the engine: "\itap1 nn\nestcell \itap2
//   n\nestrow\cell\cellx3000\row" exhausts its stack, "\itap2\nestcell\itap3{\nestrow}{}
//   \nestcell\cell\cellx\cellx" writes to address 40. The guard writes every row in a form of its
//   own (RtfTableWriter.h).
// - A paragraph in a table cell takes the engine a time that grows with the square of its length:
//   20,000 characters 4 s, 40,000 16 s (outside a table 0.25 s), 50 paragraphs of 4096 in one cell
//   11.6 s: each paragraph costs the square of its length, and the paragraphs of a document add
//   up. On this machine under load, 20,000 took 7.8 s and 40,000 26.8 s. We allow the cells a sum
//   of squares of 1.5e9 (one paragraph of 38,700 characters): at most 25 s on a machine as busy,
//   under the 30 s that a window may stay unanswering.
// - The engine stops at the closing brace of the document's outermost group: groups nested 100
//   deep, a control word of 5000 letters or a font table with a name of 5000 bytes after it
//   load, and nothing after it changes what is shown, so the guard hands over nothing after it.
TRtfLimits WineRichEditLimits() {
  TRtfLimits limits;
  limits.MaxControlWordLetters = 256;
  limits.MaxParameterDigits = 256;
  limits.MaxGroupDepth = 32;
  limits.MaxNameBytes = 512;
  limits.MaxTableNesting = 64;
  limits.MaxCellLayout = 1'500'000'000;
  limits.BinaryPayloadIsRtf = true;
  limits.RejectsCutShortAfterParsing = true;
  limits.CanonicalForm = true;
  return limits;
}

TRtfLimits RtfLimitsForThisEngine() {
  return RunsOnWine() ? WineRichEditLimits() : NoRtfLimits();
}

}  // namespace vcl
