/*
 * Answers memory checks by arithmetic on two process-wide numbers, a budget and a count of bytes
 * used: ConvReserve and ConvRelease move the count, while ConvSetBudget changes the limit alone.
 */
#include "platform/memory.h"

#include <cstdlib>
#include <cstring>

namespace quill {
namespace {

constexpr size_t kDefaultBudget = size_t{65536} * 1024;
size_t g_budget = kDefaultBudget;
size_t g_used = 0;

}  // namespace

void ConvInitFromEnvironment() {
  const char* kb = std::getenv("QUILL_CONV_KB");
  if (kb && *kb) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(kb, &end, 10);
    if (end && *end == '\0') {
      ConvSetBudget(static_cast<size_t>(v) * 1024);
      return;
    }
  }
  ConvSetBudget(kDefaultBudget);
}

void ConvSetBudget(size_t bytes) {
  g_budget = bytes;
}
size_t ConvBudget() {
  return g_budget;
}
size_t MemAvail() {
  // The budget may be set below what is already used; the unsigned difference would then wrap, so
  // 0 is returned.
  return g_used >= g_budget ? 0 : g_budget - g_used;
}
size_t MaxAvail() {
  return MemAvail();
}

bool ConvReserve(size_t bytes) {
  if (bytes > MemAvail()) return false;
  g_used += bytes;
  return true;
}

void ConvRelease(size_t bytes) {
  g_used = bytes > g_used ? 0 : g_used - bytes;
}

}  // namespace quill
