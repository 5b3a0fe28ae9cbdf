/*
 * Holds shared ownership of one mesh; both pairs of accessors use the same pointer, so editing the
 * mesh through either one changes it for every other holder, while setting replaces it here alone.
 */
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh that the object's MeshRenderer draws.
class MeshFilter : public Component {
  public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void set_sharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void set_mesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

  private:
    std::shared_ptr<Mesh> mesh_;
};

} // namespace engine
