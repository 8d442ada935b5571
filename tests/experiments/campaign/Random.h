// A small random generator whose sequence is fixed by its seed alone, on every compiler and
// standard library (the standard distributions are not), so that a campaign's document N is the
// same document wherever and whenever it is made.
#pragma once

#include <cstddef>
#include <cstdint>

namespace campaign {

class TRandom {
 public:
  explicit TRandom(uint64_t seed) : state_(seed) {}

  // SplitMix64: every output a full-period mix of the counter.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, n); 0 when n is 0. The bias of the modulo is far below what a campaign can see.
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
  // In [low, high].
  size_t Between(size_t low, size_t high) { return low + Below(high - low + 1); }
  // True once in n.
  bool OneIn(size_t n) { return Below(n) == 0; }
  template <class T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(N)];
  }

 private:
  uint64_t state_;
};

// The generator of one document: the campaign's seed and the document's number mixed, so that
// documents do not depend on each other or on the order in which they are made.
[[nodiscard]] inline TRandom RandomFor(uint64_t seed, uint64_t index) {
  TRandom mix(seed ^ (index * 0xD1B54A32D192ED03ull));
  return TRandom(mix.Next());
}

}  // namespace campaign
