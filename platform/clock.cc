#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace quill {
namespace {

std::function<uint32_t()>& TickSource() {
  static std::function<uint32_t()> source;
  return source;
}
std::function<uint64_t()>& MsSource() {
  static std::function<uint64_t()> source;
  return source;
}

uint32_t RealTicks() {
  using namespace std::chrono;
  static const uint64_t startMs =
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  static const uint32_t startTicks = [] {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    return static_cast<uint32_t>(seconds * kTicksPerSecond);
  }();
  uint64_t nowMs = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return startTicks + static_cast<uint32_t>((nowMs - startMs) * kTicksPerSecond / 1000.0);
}

}  // namespace

uint32_t TickCount() {
  return TickSource() ? TickSource()() : RealTicks();
}

uint64_t MonotonicMs() {
  if (MsSource()) return MsSource()();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetTickSource(std::function<uint32_t()> source) {
  TickSource() = std::move(source);
}
void SetMsSource(std::function<uint64_t()> source) {
  MsSource() = std::move(source);
}

TManualClock::TManualClock() {
  SetTickSource([this] { return ticks_; });
  SetMsSource([this] { return ms_; });
}

TManualClock::~TManualClock() {
  SetTickSource(nullptr);
  SetMsSource(nullptr);
}

void TManualClock::AdvanceMs(uint64_t ms) {
  ms_ += ms;
  fraction_ += ms * kTicksPerSecond / 1000.0;
  auto whole = static_cast<uint32_t>(fraction_);
  ticks_ += whole;
  fraction_ -= whole;
}

void TManualClock::AdvanceTicks(uint32_t ticks) {
  ticks_ += ticks;
  ms_ += static_cast<uint64_t>(ticks * 1000.0 / kTicksPerSecond);
}

}  // namespace quill
