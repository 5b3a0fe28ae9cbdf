#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RendererComponent.h"

namespace engine {

class Animator;
class Animation;
class Mesh;

// The joints of a stick figure. Each limb bone starts at its joint and runs down its own -Y.
enum class FigureBone : uint8_t {
    Hips,
    Chest,
    Head,
    UpperArmL,
    ForearmL,
    HandL,
    UpperArmR,
    ForearmR,
    HandR,
    ThighL,
    ShinL,
    FootL,
    ThighR,
    ShinR,
    FootR,
};
constexpr int kFigureBoneCount = 15;

enum class FigureShape : uint8_t { Box, Sphere, Cylinder, Cone, Capsule };

// How the figure moves while a clip plays.
enum class FigureMotion : uint8_t {
    Idle, // stands, breathing
    Walk,
    Run,
    Swing,  // a blow with the right hand from above
    Thrust, // the right hand jabs forward
    Shoot,  // both hands held forward, a small kick
    Cast,   // both arms raised
    Fall,   // topples backwards and lies
};

// An extra primitive that follows a bone: weapons, shields, hats, mounts. Sizes in world units before the
// object's scale; position and rotation in the bone's space (hands: +Z forward, -Y along the forearm).
struct FigurePart {
    FigureBone bone = FigureBone::HandR;
    FigureShape shape = FigureShape::Box;
    Vector3 position{0, 0, 0};
    Vector3 size{0.1f, 0.1f, 0.1f}; // full extents of the shape (a sphere of size s has diameter s)
    Vector3 rotation{0, 0, 0};      // degrees
    Color color = Color::White();
    bool useBodyColor = false; // take the body's colour (the army colour) instead of `color`
};

// Draws a stick figure at the object, posed every frame from the clip that the object's Animator or
// legacy Animation plays (found on the object, its children or its parents). The figure stands on the
// object's origin, faces its +Z and is `height` tall. The body takes the shared material's colour (the army
// colour) or, without a material, `bodyColor`. Each figure is a handful of primitives drawn in the shared
// batches, so a thousand of them stay cheap.
class StickFigureRenderer : public RendererComponent {
  public:
    float height = 2.0f;    // world units from the feet to the top of the head, > 0
    float girth = 1.0f;     // limb and trunk thickness as a multiple of the usual, > 0
    float headSize = 0.18f; // head diameter as a fraction of the height, in (0, 1)
    Color bodyColor = Color::White();
    Color headColor = Color::White();
    bool drawHead = true; // off for figures whose head is a sprite
    std::vector<FigurePart> parts;
    // Clip names mapped to motions; a name not listed maps by the words in it ("run", "walk", "attack",
    // "shoot", "cast", "spawn", "die", "dead"), and otherwise to Idle.
    std::vector<std::pair<std::string, FigureMotion>> motions;
    // The motion when nothing plays.
    FigureMotion restMotion = FigureMotion::Idle;

    FigureMotion MotionFor(const std::string& clipName) const;
    // The world matrix of each bone this frame; limbs are unscaled (lengths come from the proportions).
    void ComputeBones(std::array<Matrix4, kFigureBoneCount>& bones) const;
    // One bone's world matrix this frame, and the centre of the head: for objects that follow the figure
    // (a head sprite, a carried prop), placed from LateUpdate.
    Matrix4 BoneToWorld(FigureBone bone) const;
    Vector3 headCentre() const;
    // Appends every primitive: mesh, world matrix of the unit shape, colour. Seen from `eye` far away, the
    // primitives are coarser meshes. With `pixelsPerUnit` (screen pixels a world unit covers at distance 1)
    // the detail follows the figure's size on screen: small figures take coarser meshes still, and parts
    // too small to cover a couple of pixels are left out.
    struct Primitive {
        const Mesh* mesh;
        Matrix4 model;
        Color color;
    };
    void CollectPrimitives(std::vector<Primitive>& out, const Vector3* eye = nullptr,
                           float pixelsPerUnit = 0.0f) const;
    // Radius about the object's position that holds the whole figure, for culling.
    float boundingRadius() const;

    static const std::vector<StickFigureRenderer*>& all();

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Pose;
    void FindAnimationSource() const;
    void PoseAt(FigureMotion motion, float phase, bool looping, Pose& pose) const;

    mutable Ref<Animator> animator_;
    mutable Ref<Animation> animation_;
    mutable uint64_t nextSourceSearch_ = 0;
    int slot_ = -1;
};

} // namespace engine
