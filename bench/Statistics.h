// Medians and ranges of a handful of measurements.
#pragma once

#include <optional>
#include <vector>

namespace bench {

struct TSummary {
  double Median = 0;
  double Min = 0;
  double Max = 0;
  size_t Count = 0;
};

// Nothing for no values; the median of an even count is the mean of the middle two.
[[nodiscard]] std::optional<TSummary> Summarize(std::vector<double> values);

}  // namespace bench
