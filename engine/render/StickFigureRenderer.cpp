/*
 * Draws a person made of simple meshes and moves it without any keyframes: the name and time of
 * the clip being played pick a procedural motion and the point reached in it. ComputeBones finds
 * an Animator or Animation, has PoseAt fill joint rotations, blends two poses during a cross-fade
 * and chains the joints into world matrices. CollectPrimitives hangs limbs, head and extra parts
 * on those matrices, with meshes chosen by size on screen. Nothing computed is kept between calls
 * except the animation source, so each query poses the figure afresh.
 */
#include "engine/render/StickFigureRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ComponentList.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int B(FigureBone b) {
    return static_cast<int>(b);
}

// Built on first use, so it exists whenever the first figure is enabled.
ComponentList<StickFigureRenderer>& Figures() {
    static ComponentList<StickFigureRenderer> list;
    return list;
}

// Low on triangles: the software rasteriser pays for each one, and limbs are thin enough that open
// tubes read as solid. Figures far from the camera take the coarser set.
enum class Detail { Fine, Coarse, Tiny };

// One set of meshes at a given level of detail. All but the box lose sides and rings as the level
// drops: a limb has 6 sides when fine, 4 when coarse and 3 when tiny.
struct Shapes {
    std::shared_ptr<Mesh> sphere, limb, box, cylinder, cone, capsule;
    explicit Shapes(Detail d) {
        const bool fine = d == Detail::Fine, tiny = d == Detail::Tiny;
        const int round = fine ? 8 : tiny ? 4 : 5;
        sphere = Mesh::Sphere(0.5f, round, fine ? 6 : tiny ? 3 : 4);
        limb = Mesh::Cylinder(0.5f, 1.0f, fine ? 6 : tiny ? 3 : 4, false);
        box = Mesh::Box();
        cylinder = Mesh::Cylinder(0.5f, 1.0f, fine ? 10 : tiny ? 4 : 6, true);
        cone = Mesh::Cone(0.5f, 1.0f, round);
        capsule = Mesh::Capsule(0.5f, 2.0f, round, fine ? 3 : tiny ? 1 : 2);
    }
};

// The first call builds all three sets, whichever is asked for. They are static, so the raw mesh
// pointers handed out in primitives stay valid after the call.
const Shapes& TheShapes(Detail d = Detail::Fine) {
    static const Shapes fine(Detail::Fine), rough(Detail::Coarse), tiny(Detail::Tiny);
    return d == Detail::Fine ? fine : d == Detail::Coarse ? rough : tiny;
}

// Figures shorter than these on screen take the coarse and the tiny shapes; parts whose longest side
// spans fewer pixels than kMinPartPixels are left out.
constexpr float kCoarsePixels = 90.0f, kTinyPixels = 36.0f, kMinPartPixels = 1.5f;

const Mesh* MeshOf(const Shapes& m, FigureShape s) {
    switch (s) {
    case FigureShape::Box:
        return m.box.get();
    case FigureShape::Sphere:
        return m.sphere.get();
    case FigureShape::Cylinder:
        return m.cylinder.get();
    case FigureShape::Cone:
        return m.cone.get();
    case FigureShape::Capsule:
        return m.capsule.get();
    }
    // Reached only by a value outside the listed shapes, which is drawn as a box.
    return m.box.get();
}

// A limb hanging along -Y turned forward (towards +Z) by `deg`.
Quaternion Forward(float deg) {
    // The sign suits limbs that hang down. On a bone that points up, such as the chest, a positive
    // angle tilts it backwards, so forward leans are written as negative degrees.
    return glm::angleAxis(-deg * math::kDeg2Rad, Vector3(1, 0, 0));
}
// A limb hanging along -Y turned out to the figure's right (+X) by `deg`.
Quaternion Rightward(float deg) {
    return glm::angleAxis(deg * math::kDeg2Rad, Vector3(0, 0, 1));
}
Quaternion Twist(float deg) {
    return glm::angleAxis(deg * math::kDeg2Rad, Vector3(0, 1, 0));
}

float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Whether `text` holds `word` (lower case) in any case; without a lower-case copy, which would allocate for
// every figure every frame.
bool Contains(const std::string& text, const char* word) {
    const size_t n = std::strlen(word);
    if (n > text.size()) return false;
    for (size_t i = 0; i + n <= text.size(); ++i) {
        size_t k = 0;
        // The cast matters: tolower is undefined for negative values, which a plain char can hold
        // for non-ASCII bytes.
        while (k < n && std::tolower(static_cast<unsigned char>(text[i + k])) == word[k])
            ++k;
        if (k == n) return true;
    }
    return false;
}

// Proportions of a figure `h` tall, in world units.
struct Skeleton {
    float h, head, neckY, hipY, shoulderX, hipX, upperArm, forearm, thigh, shin, limb, trunk;
    Skeleton(float height, float headSize, float girth) {
        h = height;
        // The clamp leaves some height for both head and body, so neither collapses to zero.
        head = std::clamp(headSize, 0.01f, 0.99f) * h;
        neckY = h - head;
        // The hip height follows what is left under the head. At height 1 with a head of 0.18,
        // neckY is 0.82 and hipY 0.47; a larger head shortens the legs in proportion.
        hipY = 0.47f * neckY / 0.82f;
        // The square root makes the body widen more slowly than its limbs thicken: girth 4 doubles
        // the shoulder offset but makes the limbs four times as thick.
        shoulderX = 0.085f * h * std::sqrt(girth);
        hipX = 0.05f * h * std::sqrt(girth);
        upperArm = 0.18f * h;
        forearm = 0.17f * h;
        thigh = hipY * 0.5f;
        shin = hipY * 0.46f;
        limb = 0.045f * h * girth;
        trunk = 0.06f * h * girth;
    }
};

} // namespace

// Joint rotations relative to the parent bone, plus a turn and shift of the whole figure.
// Everything starts as identity (w comes first), so bones that a motion does not mention stay
// straight and still blend properly.
struct StickFigureRenderer::Pose {
    Vector3 rootOffset{0, 0, 0};
    Quaternion root{1, 0, 0, 0};
    std::array<Quaternion, kFigureBoneCount> local;
    Pose() { local.fill(Quaternion(1, 0, 0, 0)); }
};

const std::vector<StickFigureRenderer*>& StickFigureRenderer::all() {
    return Figures().items();
}

void StickFigureRenderer::OnEnable() {
    Figures().Add(this, slot_);
    // This sets nextSourceSearch_ ahead, so the reset to 0 has to come after it.
    FindAnimationSource();
    // An animator added just after this component is found at the first draw.
    nextSourceSearch_ = 0;
}

void StickFigureRenderer::OnDisable() {
    Figures().Remove(slot_);
}

// Looks on the object itself, then its children, then its parents. An Animator found anywhere wins
// over an Animation, so at most one of the two cached sources is set.
void StickFigureRenderer::FindAnimationSource() const {
    GameObject& go = gameObject();
    Animator* a = go.GetComponent<Animator>();
    if (!a) a = go.GetComponentInChildren<Animator>(true);
    if (!a) a = go.GetComponentInParent<Animator>();
    Animation* legacy = nullptr;
    if (!a) {
        legacy = go.GetComponent<Animation>();
        if (!legacy) legacy = go.GetComponentInChildren<Animation>(true);
        if (!legacy) legacy = go.GetComponentInParent<Animation>();
    }
    animator_ = a;
    animation_ = legacy;
    // Without a source, look again about once a second: one may be added later.
    nextSourceSearch_ = Time::frameCount() + 60;
}

// Entries in `motions` come first and need the exact name, case included. After that the first
// word found anywhere in the name decides, so the order of the tests matters: "Walk_Attack" walks,
// because "walk" is tested before "attack". Names that match nothing idle.
FigureMotion StickFigureRenderer::MotionFor(const std::string& clipName) const {
    for (const auto& [name, motion] : motions)
        if (name == clipName) return motion;
    if (Contains(clipName, "die") || Contains(clipName, "dead") || Contains(clipName, "death"))
        return FigureMotion::Fall;
    if (Contains(clipName, "run")) return FigureMotion::Run;
    if (Contains(clipName, "walk")) return FigureMotion::Walk;
    if (Contains(clipName, "shoot") || Contains(clipName, "fire") || Contains(clipName, "aim"))
        return FigureMotion::Shoot;
    if (Contains(clipName, "cast") || Contains(clipName, "spawn") || Contains(clipName, "summon"))
        return FigureMotion::Cast;
    if (Contains(clipName, "thrust") || Contains(clipName, "stab")) return FigureMotion::Thrust;
    if (Contains(clipName, "attack") || Contains(clipName, "hit") || Contains(clipName, "swing"))
        return FigureMotion::Swing;
    return FigureMotion::Idle;
}

// Writes only the bones its motion uses, so it expects a fresh Pose. `phase` is the fraction of
// the clip played; `looping` matters only to the swing and the thrust, which otherwise stop at
// their end pose once the phase passes 1.
void StickFigureRenderer::PoseAt(FigureMotion motion, float phase, bool looping, Pose& p) const {
    const float s = std::sin(2 * kPi * phase), c = std::cos(2 * kPi * phase);
    auto& L = p.local;
    switch (motion) {
    case FigureMotion::Idle:
        L[B(FigureBone::Chest)] = Forward(1.5f * s);
        L[B(FigureBone::UpperArmL)] = Rightward(-8);
        L[B(FigureBone::UpperArmR)] = Rightward(8);
        L[B(FigureBone::ForearmL)] = Forward(10);
        L[B(FigureBone::ForearmR)] = Forward(10);
        break;
    case FigureMotion::Walk:
    case FigureMotion::Run: {
        const bool run = motion == FigureMotion::Run;
        const float legs = run ? 45.0f : 25.0f, arms = run ? 50.0f : 22.0f;
        L[B(FigureBone::ThighL)] = Forward(legs * s);
        L[B(FigureBone::ThighR)] = Forward(-legs * s);
        // The knee bends most while its own thigh swings back (s below 0 for the left leg).
        // Running, it goes from 20 degrees at s = 1 to 90 at s = -1; the negative sign takes the
        // foot backwards.
        L[B(FigureBone::ShinL)] = Forward(-(run ? 20.0f : 8.0f) - (run ? 70.0f : 30.0f) * std::max(0.0f, -s));
        L[B(FigureBone::ShinR)] = Forward(-(run ? 20.0f : 8.0f) - (run ? 70.0f : 30.0f) * std::max(0.0f, s));
        // Each arm swings against the leg on its own side.
        L[B(FigureBone::UpperArmL)] = Forward(-arms * s) * Rightward(-6);
        L[B(FigureBone::UpperArmR)] = Forward(arms * s) * Rightward(6);
        L[B(FigureBone::ForearmL)] = Forward(run ? 75.0f : 20.0f);
        L[B(FigureBone::ForearmR)] = Forward(run ? 75.0f : 20.0f);
        L[B(FigureBone::Chest)] = Forward(-(run ? 12.0f : 3.0f)); // lean into the stride
        // The body is highest when the legs pass each other and lowest at full stride, twice a
        // cycle. A running figure 2 units tall rises by up to 0.08.
        p.rootOffset.y = (run ? 0.04f : 0.015f) * height * std::fabs(c);
        break;
    }
    case FigureMotion::Swing: {
        // Raised behind the head, then brought down in front, then back up for the next blow.
        float t = looping ? phase : std::min(phase, 1.0f);
        // 1 at the bottom of the blow, reached at 60% of the clip, and 0 at both ends, so a loop
        // joins smoothly. At phase 0.3 it is 0.5 and the arm is at 100 degrees, on its way from
        // 170 to 30.
        float down = t < 0.6f ? Ease(t / 0.6f) : 1.0f - Ease((t - 0.6f) / 0.4f);
        L[B(FigureBone::UpperArmR)] = Forward(170 - 140 * down) * Rightward(10);
        L[B(FigureBone::ForearmR)] = Forward(20 * (1 - down));
        L[B(FigureBone::UpperArmL)] = Forward(35) * Rightward(-10);
        L[B(FigureBone::ForearmL)] = Forward(60);
        L[B(FigureBone::Chest)] = Twist(-15 + 30 * down) * Forward(-8 * down);
        L[B(FigureBone::ThighL)] = Forward(20);
        L[B(FigureBone::ThighR)] = Forward(-15);
        L[B(FigureBone::ShinR)] = Forward(-10);
        break;
    }
    case FigureMotion::Thrust: {
        float t = looping ? phase : std::min(phase, 1.0f);
        // Full reach comes at 40% of the clip, with the elbow straightened from 90 degrees to 0;
        // the slower return takes the rest.
        float out = t < 0.4f ? Ease(t / 0.4f) : 1.0f - Ease((t - 0.4f) / 0.6f);
        L[B(FigureBone::UpperArmR)] = Forward(55 + 30 * out);
        L[B(FigureBone::ForearmR)] = Forward(90 * (1 - out));
        L[B(FigureBone::UpperArmL)] = Forward(30) * Rightward(-10);
        L[B(FigureBone::ForearmL)] = Forward(50);
        L[B(FigureBone::Chest)] = Forward(-10 * out);
        L[B(FigureBone::ThighL)] = Forward(25 * out);
        L[B(FigureBone::ThighR)] = Forward(-15 * out);
        break;
    }
    case FigureMotion::Shoot: {
        // Recoil is strongest at the start of the clip and gone by 15% of it. At phase 0.075 it is
        // 0.5, which lifts the right arm from 85 to 90 degrees; afterwards the aim is simply held.
        float kick = phase < 0.15f ? 1.0f - phase / 0.15f : 0.0f;
        L[B(FigureBone::UpperArmR)] = Forward(85 + 10 * kick);
        L[B(FigureBone::ForearmR)] = Forward(5);
        L[B(FigureBone::UpperArmL)] = Forward(80 + 10 * kick) * Rightward(20);
        L[B(FigureBone::ForearmL)] = Forward(10) * Rightward(25);
        L[B(FigureBone::Chest)] = Forward(-4 * kick);
        break;
    }
    case FigureMotion::Cast:
        L[B(FigureBone::UpperArmL)] = Forward(150 + 10 * s) * Rightward(-20);
        L[B(FigureBone::UpperArmR)] = Forward(150 - 10 * s) * Rightward(20);
        L[B(FigureBone::ForearmL)] = Forward(10);
        L[B(FigureBone::ForearmR)] = Forward(10);
        L[B(FigureBone::Chest)] = Forward(4 * s);
        break;
    case FigureMotion::Fall: {
        // The fall takes the first third of the clip; from then on the figure stays down.
        float t = Ease(std::min(phase * 3.0f, 1.0f));
        // Topples backwards about the feet and ends lying on its back.
        p.root = glm::angleAxis(-85.0f * t * math::kDeg2Rad, Vector3(1, 0, 0));
        // The lift makes up for limb thickness, half of which would otherwise dip below ground
        // level near the feet.
        p.rootOffset = {0, 0.05f * height * t, 0};
        L[B(FigureBone::UpperArmL)] = Rightward(-(8 + 60 * t));
        L[B(FigureBone::UpperArmR)] = Rightward(8 + 60 * t);
        L[B(FigureBone::ThighL)] = Rightward(-10 * t);
        L[B(FigureBone::ThighR)] = Rightward(10 * t);
        break;
    }
    }
}

// Fills every bone's world matrix from the current animation state. Parents must be placed before
// their children, since each matrix builds on the one above it.
void StickFigureRenderer::ComputeBones(std::array<Matrix4, kFigureBoneCount>& bones) const {
    // The frame check keeps a figure without a source from searching its hierarchy at every call.
    if (!animator_ && !animation_ && Time::frameCount() >= nextSourceSearch_) FindAnimationSource();
    AnimationPose ap;
    if (Animator* a = animator_.Get(); a && a->enabled())
        ap = a->pose();
    else if (Animation* l = animation_.Get(); l && l->enabled())
        ap = l->pose();

    Pose pose;
    if (ap.clip) {
        auto phaseOf = [](const AnimationClip* clip, float t) {
            // A clip of zero length stays at its first pose instead of dividing by zero.
            return clip->length() > 0 ? t / clip->length() : 0.0f;
        };
        PoseAt(MotionFor(ap.clip->name()), phaseOf(ap.clip, ap.clipTime), ap.clip->isLooping(), pose);
        // During a cross-fade the old clip is posed separately and mixed in. The weight belongs to
        // the new clip: at 0.25 each joint has turned a quarter of the way from the old pose to
        // the new.
        if (ap.previousClip && ap.weight < 1.0f) {
            Pose before;
            PoseAt(MotionFor(ap.previousClip->name()), phaseOf(ap.previousClip, ap.previousClipTime),
                   ap.previousClip->isLooping(), before);
            const float w = std::clamp(ap.weight, 0.0f, 1.0f);
            for (int i = 0; i < kFigureBoneCount; ++i)
                pose.local[i] = glm::slerp(before.local[i], pose.local[i], w);
            pose.root = glm::slerp(before.root, pose.root, w);
            pose.rootOffset = before.rootOffset + (pose.rootOffset - before.rootOffset) * w;
        }
    } else {
        // With no clip to follow, the rest motion runs on game time, one cycle every two seconds:
        // time 3 gives phase 0.5.
        PoseAt(restMotion, std::fmod(Time::time() * 0.5f, 1.0f), true, pose);
    }

    // The lower limits keep zero or negative sizes from producing flat or mirrored shapes.
    // CollectPrimitives and headCentre build their Skeleton from the same values, and must, or
    // limbs would not meet their joints.
    const Skeleton k(std::max(height, 1e-3f), headSize, std::max(girth, 1e-3f));
    // Moves to the joint in the parent's space, then turns about it, so a child follows all the
    // turns above it.
    auto place = [](const Matrix4& parent, const Vector3& joint, const Quaternion& q) {
        return glm::translate(parent, joint) * glm::mat4_cast(q);
    };
    // The shift is applied outside the turn, so a falling figure is lifted along the object's own
    // up axis and not along its tilted body.
    const Matrix4 root = transform().localToWorldMatrix() * glm::translate(Matrix4(1.0f), pose.rootOffset) *
                         glm::mat4_cast(pose.root);
    auto& L = pose.local;
    Matrix4& hips = bones[B(FigureBone::Hips)];
    hips = place(root, {0, k.hipY, 0}, L[B(FigureBone::Hips)]);
    Matrix4& chest = bones[B(FigureBone::Chest)];
    // The chest turns about the hip joint itself, so the trunk, head and arms lean while the legs,
    // which hang from the hips, stay put.
    chest = place(hips, {0, 0, 0}, L[B(FigureBone::Chest)]);
    bones[B(FigureBone::Head)] = place(chest, {0, k.neckY - k.hipY, 0}, L[B(FigureBone::Head)]);
    const float shoulderY = k.neckY - k.hipY - 0.03f * k.h;
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -1.0f : 1.0f;
        // The + 1 and + 2 below rely on FigureBone listing each arm and each leg as three
        // consecutive bones, from the body outwards.
        const int upper = side == 0 ? B(FigureBone::UpperArmL) : B(FigureBone::UpperArmR);
        bones[upper] = place(chest, {x * k.shoulderX, shoulderY, 0}, L[upper]);
        bones[upper + 1] = place(bones[upper], {0, -k.upperArm, 0}, L[upper + 1]);
        bones[upper + 2] = place(bones[upper + 1], {0, -k.forearm, 0}, L[upper + 2]);
        const int thigh = side == 0 ? B(FigureBone::ThighL) : B(FigureBone::ThighR);
        bones[thigh] = place(hips, {x * k.hipX, 0, 0}, L[thigh]);
        bones[thigh + 1] = place(bones[thigh], {0, -k.thigh, 0}, L[thigh + 1]);
        bones[thigh + 2] = place(bones[thigh + 1], {0, -k.shin, 0}, L[thigh + 2]);
    }
}

// Appends to `out` without clearing it, so several figures can share one list. Without `eye` the
// fine shapes are used and no part is skipped.
void StickFigureRenderer::CollectPrimitives(std::vector<Primitive>& out, const Vector3* eye,
                                            float pixelsPerUnit) const {
    std::array<Matrix4, kFigureBoneCount> bones;
    ComputeBones(bones);
    const Skeleton k(std::max(height, 1e-3f), headSize, std::max(girth, 1e-3f));
    // A shared material's colour takes the place of bodyColor.
    const Color body = sharedMaterial() ? sharedMaterial()->color() : bodyColor;
    // Past 20 heights away a figure is a few dozen pixels tall: the coarse shapes look the same there.
    const float scale = glm::length(Vector3(transform().localToWorldMatrix()[1]));
    const float distance = eye ? glm::distance(*eye, transform().position()) : 0.0f;
    // This choice by distance also stands when the size on screen is known but large enough to
    // pass both limits below.
    Detail detail = eye && distance > 20.0f * height * scale ? Detail::Coarse : Detail::Fine;
    // Screen pixels a world unit of the figure covers; 0 when its size on screen is unknown.
    float unitPixels = 0.0f;
    if (eye && pixelsPerUnit > 0.0f) {
        // `pixelsPerUnit` counts at distance 1 and shrinks with distance. With 900 at distance 30
        // and scale 1, a unit covers 30 pixels, so a figure 2 units tall spans 60 and takes the
        // coarse shapes. The lower limit avoids dividing by zero with the eye at the figure's
        // origin.
        unitPixels = pixelsPerUnit * scale / std::max(distance, 1e-3f);
        const float figurePixels = unitPixels * height;
        if (figurePixels < kTinyPixels)
            detail = Detail::Tiny;
        else if (figurePixels < kCoarsePixels)
            detail = Detail::Coarse;
    }
    const Shapes& shapes = TheShapes(detail);
    const Mesh* limb = shapes.limb.get();
    // A unit cylinder stretched along the bone from its joint, down (-Y) or up (+Y).
    auto segment = [&](const Matrix4& bone, float length, float thickness, float dir) {
        // The cylinder is centred on its origin, so it moves half its length along the bone to
        // start at the joint.
        Matrix4 m = glm::translate(bone, Vector3(0, dir * length * 0.5f, 0));
        out.push_back({limb, glm::scale(m, Vector3(thickness, length, thickness)), body});
    };
    segment(bones[B(FigureBone::Chest)], k.neckY - k.hipY, k.trunk, 1);
    for (FigureBone b : {FigureBone::UpperArmL, FigureBone::UpperArmR}) {
        segment(bones[B(b)], k.upperArm, k.limb, -1);
        segment(bones[B(b) + 1], k.forearm, k.limb, -1);
    }
    for (FigureBone b : {FigureBone::ThighL, FigureBone::ThighR}) {
        segment(bones[B(b)], k.thigh, k.limb * 1.15f, -1);
        segment(bones[B(b) + 1], k.shin, k.limb, -1);
    }
    if (drawHead) {
        // The sphere has diameter 1, so scaling by k.head and raising it by half of that rests it
        // on the neck joint.
        Matrix4 m = glm::translate(bones[B(FigureBone::Head)], Vector3(0, k.head * 0.5f, 0));
        out.push_back({shapes.sphere.get(), glm::scale(m, Vector3(k.head)), headColor});
    }
    for (const FigurePart& part : parts) {
        const float longest = std::max({part.size.x, part.size.y, part.size.z});
        // At 30 pixels a unit, a part 0.04 long covers 1.2 pixels and is dropped, while one of
        // 0.06 covers 1.8 and stays. Limbs and head are not subject to this test.
        if (unitPixels > 0.0f && longest * unitPixels < kMinPartPixels) continue;
        Matrix4 m =
            glm::translate(bones[B(part.bone)], part.position) * glm::mat4_cast(math::Euler(part.rotation));
        Vector3 size = part.size;
        // The capsule mesh is built 2 tall where the cylinder and cone are 1, so halving makes
        // size.y mean the full height for it too.
        if (part.shape == FigureShape::Capsule) size.y *= 0.5f;
        out.push_back(
            {MeshOf(shapes, part.shape), glm::scale(m, size), part.useBodyColor ? body : part.color});
    }
}

// Poses the whole skeleton to return one matrix, so asking for many bones this way repeats the
// work.
Matrix4 StickFigureRenderer::BoneToWorld(FigureBone bone) const {
    std::array<Matrix4, kFigureBoneCount> bones;
    ComputeBones(bones);
    return bones[B(bone)];
}

// The same point at which CollectPrimitives centres the head sphere, and available even when
// drawHead is off.
Vector3 StickFigureRenderer::headCentre() const {
    const Skeleton k(std::max(height, 1e-3f), headSize, std::max(girth, 1e-3f));
    return Vector3(BoneToWorld(FigureBone::Head) * Vector4(0, k.head * 0.5f, 0, 1));
}

float StickFigureRenderer::boundingRadius() const {
    float r = height;
    for (const FigurePart& part : parts)
        r = std::max(r, glm::length(part.position) + glm::length(part.size) + height * 0.6f);
    return r;
}

} // namespace engine
