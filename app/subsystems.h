#pragma once
// The subsystems of the program, installed into the context at start.
namespace quill {

class TProgramContext;

// Installs every subsystem the program has, in its order (idempotent).
void InstallSubsystems(TProgramContext& context);

}  // namespace quill
