#include "Statistics.h"

#include <algorithm>

namespace bench {

std::optional<TSummary> Summarize(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return TSummary{.Median = median, .Min = values.front(), .Max = values.back(), .Count = n};
}

}  // namespace bench
