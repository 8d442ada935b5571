// Mutated documents: each one a seed document changed by one to three operations, drawn from
// the families that are switched on, with the document's own generator (Random.h), so that
// document N of a seed is always the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Seeds.h"

namespace campaign {

// Families of operations, as bits.
enum TFamily : uint32_t {
  kBytes = 1 << 0,    // bytes flipped or overwritten
  kTokens = 1 << 1,   // tokens inserted, deleted or repeated
  kGroups = 1 << 2,   // groups spliced from other documents, repeated, nested
  kWords = 1 << 3,    // long control words, parameters, runs of text, destinations
  kNames = 1 << 4,    // long font and style names, control symbols inside them
  kUnicode = 1 << 5,  // \ucN skips holding control symbols, hex escapes, braces
  kTables = 1 << 6,   // rows and cells out of step, nested tables, \itap
  kCut = 1 << 7,      // the document cut short
  // Every mutation family: "all", and the default, as before the generator came, so that
  // document N of a seed stays the same bytes.
  kAllFamilies = (1 << 8) - 1,
  // Not a mutation: documents built from the grammar (Grammar.h). Alone, every document is
  // generated; with mutation families, half the documents start from a generated one instead
  // of a seed, and are then mutated like the others.
  kGrammar = 1 << 8,
};

// "bytes,tokens,...,grammar" to bits; "all" for every mutation family. False for an unknown name.
[[nodiscard]] bool ParseFamilies(std::string_view list, uint32_t& families);
[[nodiscard]] std::string FamilyNames(uint32_t families);

struct TMutant {
  std::string Bytes;
  std::string How;  // the seed and each operation, for the finding's record
};

class TMutator {
 public:
  TMutator(std::vector<TSeed> seeds, uint32_t families);

  [[nodiscard]] TMutant Make(uint64_t seed, uint64_t index) const;
  [[nodiscard]] const std::vector<TSeed>& Seeds() const { return seeds_; }

 private:
  std::vector<TSeed> seeds_;
  uint32_t families_;
};

// Whether a control word builds tables: with the tables family off, the other operations leave
// such words alone, so that rows and cells get out of step only when that family is asked for.
[[nodiscard]] bool IsTableWord(std::string_view name);

}  // namespace campaign
