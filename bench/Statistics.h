// Medians and ranges of a handful of measurements.
#pragma once

#include <optional>
#include <vector>

namespace bench {

struct TSummary {
  double median = 0;
  double min = 0;
  double max = 0;
  size_t count = 0;
};

// Nothing for no values; the median of an even count is the mean of the middle two.
[[nodiscard]] std::optional<TSummary> Summarize(std::vector<double> values);

}  // namespace bench
