/*
 * Puts the clean mesh on a filter at start and the bloody one when SetBloody is called; nothing
 * here changes it back.
 */
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace pinfolk {

// A weapon mesh with a clean and a bloody version.
class BloodyMesh : public engine::Behaviour {
  public:
    engine::Ref<engine::MeshFilter> _meshFilter;
    std::shared_ptr<engine::Mesh> _mesh;
    std::shared_ptr<engine::Mesh> _meshBloody;

    void Start() override { Show(_mesh); }
    void SetBloody() { Show(_meshBloody); }

  private:
    // Without a filter, or after it is destroyed, the call does nothing.
    void Show(const std::shared_ptr<engine::Mesh>& mesh) {
        if (engine::MeshFilter* filter = _meshFilter.Get()) filter->set_sharedMesh(mesh);
    }
};

} // namespace pinfolk
