#pragma once
// Flags of the program's long operations that every layer above may look at.
namespace quill {

// True while OpenMatchingFiles runs; the out-of-memory question sets AbortLoading.
extern bool LoadingFiles;
extern bool AbortLoading;
// Keeps the idle tasks quiet during start-up, loading and their own messages.
extern bool IdleBusy;

}  // namespace quill
