#pragma once
// The accessories in a program: the calculator, the ASCII table and the key-code window.
namespace quill {

class TProgramContext;
void InstallAccessories(TProgramContext& context);

}  // namespace quill
