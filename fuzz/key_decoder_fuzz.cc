// Arbitrary terminal input must never crash the key decoder, in one piece or split anywhere.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the settings and how the rest is cut into reads.
  const uint8_t control = data[0];
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  quill::TKeyDecoder decoder;
  decoder.SetKittyProtocol(control & 1);
  decoder.SetEscWaitMs(control & 2 ? 0 : 30);
  std::vector<quill::TInputEvent> out;
  uint64_t now = 1000;
  const size_t step = 1 + (control >> 3);
  for (size_t i = 0; i < input.size(); i += step) {
    decoder.Feed(input.substr(i, step), now, out);
    now += (control & 4) ? 50 : 1;
    if (decoder.WaitMs(now) == 0) decoder.Poll(now, out);
  }
  decoder.Poll(now + 5000, out);
  decoder.Poll(now + 10000, out);
  // Nothing may be left waiting after every wait ran out.
  if (decoder.Pending()) __builtin_trap();
  for (const quill::TInputEvent& e : out)
    if (e.kind == quill::TInputKind::Mouse && (e.mouse.x < 0 || e.mouse.y < 0)) __builtin_trap();
  return 0;
}
