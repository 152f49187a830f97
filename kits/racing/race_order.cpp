/*
 * Sorts a list of indices and leaves the standings as they are, so the caller can use each result
 * to index its own racers.
 */
#include "kits/racing/race_order.h"

#include <algorithm>
#include <numeric>

namespace racing {

std::vector<int> RaceOrder(const std::vector<Standing>& s, bool byScore) {
  std::vector<int> order(s.size());
  std::iota(order.begin(), order.end(), 0);
  auto ahead = [&](int ia, int ib) {
    const Standing& a = s[ia];
    const Standing& b = s[ib];
    if (a.out != b.out) return !a.out;
    // Both are out here, since the test above settled any difference.
    if (a.out) {
      if (a.outTime != b.outTime) return a.outTime > b.outTime;
      return a.slot < b.slot;
    }
    if (byScore && a.score != b.score) return a.score > b.score;
    if (a.finished != b.finished) return a.finished;
    if (a.finished && a.finishTime != b.finishTime) return a.finishTime < b.finishTime;
    if (!a.finished && a.progress != b.progress) return a.progress > b.progress;
    return a.slot < b.slot;
  };
  // Distinct slots leave no ties, so an unstable sort will do.
  std::sort(order.begin(), order.end(), ahead);
  return order;
}

}  // namespace racing
