#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace pinfolk {

// Shows its mark exactly while another object is active: a tab's underline while its page is open, a
// text's backing while the text shows.
class ShownWith : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> page;
    engine::Ref<engine::GameObject> mark;

    void LateUpdate() override;
};

} // namespace pinfolk
