#pragma once

namespace pinfolk {

// Registers the gold pile that gold fields scatter (GoldResource::kTemplatePath): a heap of ore whose
// container shrinks as it is dug.
void RegisterGoldTemplate();

} // namespace pinfolk
