// Documents built from a grammar of RTF instead of mutated from a seed: a header (font table,
// colour table, style sheet, information) and a body of paragraphs, groups, formatting words,
// text runs, \uN under \ucN, hex escapes, destinations (\*\word groups, fields, footnotes,
// objects, pictures with small data, \bin) and tables, flat and nested, written either in step
// (every row defined before its cells, as many cells as definitions, each row ended) or out of
// step (omissions, extra cells, definitions after the cells, \itap jumps), all mixed. The
// generator draws from the document's own TRandom (Random.h), so that document N of a seed is
// always the same bytes.
#pragma once

#include <cstdint>
#include <string>

#include "Random.h"

namespace campaign {

struct TGrammarDocument {
  std::string Bytes;
  // The shapes it was built with, space-separated ("tables:in-step nested:2 pict:dib ..."),
  // for the finding's record and the tests.
  std::string Shapes;
};

[[nodiscard]] TGrammarDocument GrammarDocument(TRandom& random);

// Document index of the seed, from its own generator (RandomFor, salted so that a grammar
// document and a mutation of the same number draw different numbers).
[[nodiscard]] TGrammarDocument GrammarDocument(uint64_t seed, uint64_t index);

}  // namespace campaign
