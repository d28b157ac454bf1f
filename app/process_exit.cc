/*
 * The restore hooks come first, because no code runs after _exit.
 */
#include "app/process_exit.h"

#include <unistd.h>

#include "app/runtime_error.h"

namespace quill {

void ExitImmediately(int code) {
  RunEmergencyRestore();
  ::_exit(code);
}

}  // namespace quill
