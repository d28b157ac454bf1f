/*
 * Keeps one process-wide handler that gets a run-time error code first; the fallback prints it and
 * exits with it.
 */
#include "textui/run_error.h"

#include <cstdio>
#include <cstdlib>

namespace quill {
namespace {

TRunErrorHandler g_handler = nullptr;

}  // namespace

void SetRunErrorHandler(TRunErrorHandler handler) {
  g_handler = handler;
}

void RunError(int code) {
  if (g_handler) g_handler(code);
  std::fprintf(stderr, "Laufzeitfehler %d\n", code);
  std::fflush(stderr);
  std::exit(code);
}

}  // namespace quill
