#pragma once
// The application's own commands (files, windows, help, options, the clipboard window),
// declared in the context's registry.
namespace quill {

class TProgramContext;

// Idempotent per context.
void InstallApp(TProgramContext& context);

}  // namespace quill
