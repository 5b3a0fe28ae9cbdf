/*
 * Builds a unit's visible figure as a list of simple shapes hung on the bones of a stick figure.
 * AttachUnitFigure is the way in: it reads the unit's look, adds the renderer, lets ApplyLook fill
 * in proportions, weapon, shield, face and headgear, and then adds a horse or wolf where the look
 * asks for one. The Add functions share a Build, which holds the measures, and a Parts, which
 * appends to the renderer's list. MountGait later moves the mount's legs by their index in that
 * list, so its order must not change once the figure is attached.
 */
#include "content/UnitFigure.h"

#include <algorithm>
#include <cmath>

#include "battle/Character.h"
#include "battle/UnitColors.h"
#include "engine/animation/AnimationPose.h"
#include "engine/core/Math.h"
#include "engine/render/RendererComponent.h"

namespace pinfolk {

namespace {

using engine::Color;
using engine::FigureBone;
using engine::FigurePart;
using engine::FigureShape;
using engine::Vector3;

// Fixed colours for materials that look the same on each unit; the rest comes from the look's
// body, head and accent colours.
const Color kSteel = Color::Hex(0xc8ccd4);
const Color kWood = Color::Hex(0x7a5230);
const Color kDark = Color::Hex(0x1c1c1c);
const Color kIvory = Color::Hex(0xf0e6c8);
const Color kGold = Color::Hex(0xffd24a);

// The figure's proportions, as the renderer lays out its skeleton.
struct Build {
    // All in world units. neckY and hipY are heights above the feet, the others are lengths or
    // thicknesses.
    float h, hd, neckY, hipY, upperArm, forearm, limb, trunkLen;
    Build(float height, float headSize, float girth) {
        h = height;
        // The clamp keeps both the head and the rest of the body above zero height, whatever the
        // look says.
        hd = std::clamp(headSize, 0.01f, 0.99f) * h;
        neckY = h - hd;
        // A head of 0.18 puts the hips at 0.47 of the height, and a larger head lowers them in
        // proportion. Height 2 with that head gives hd 0.36, neckY 1.64, hipY 0.94 and a trunk of
        // 0.70. AttachUnitFigure repeats this formula for a rider, so the two must change
        // together.
        hipY = 0.47f * neckY / 0.82f;
        upperArm = 0.18f * h;
        forearm = 0.17f * h;
        limb = 0.045f * h * girth;
        trunkLen = neckY - hipY;
    }
};

// Appends shapes to a list it does not own. It holds a reference, so the list must outlive it, and
// parts go in strictly in the order of the calls.
class Parts {
  public:
    explicit Parts(std::vector<FigurePart>& out) : out_(out) {}
    // The returned reference is good only until the next part is added, because the vector may
    // then move its elements.
    FigurePart& Add(FigureBone bone, FigureShape shape, Vector3 at, Vector3 size, Color color,
                    Vector3 rotation = {0, 0, 0}) {
        out_.push_back({bone, shape, at, size, rotation, color, false});
        return out_.back();
    }
    // Sets useBodyColor on the new part, where Add leaves the colour to its caller. White is just
    // the part's own colour value.
    void Body(FigureBone bone, FigureShape shape, Vector3 at, Vector3 size, Vector3 rotation = {0, 0, 0}) {
        Add(bone, shape, at, size, Color::White(), rotation).useBodyColor = true;
    }
    // A cylinder (or other shape along its Y) from `a` to `b` in the bone's space.
    FigurePart& Between(FigureBone bone, FigureShape shape, Vector3 a, Vector3 b, float thickness,
                        Color color) {
        // Shapes have their length along their own Y, so the part sits at the midpoint, is as long
        // as the distance and is turned from Y towards b. From (0, 0, 0) to (0, 2, 0) it is
        // centred at height 1, 2 long and not turned.
        const Vector3 d = b - a;
        const float length = glm::length(d);
        return Add(bone, shape, (a + b) * 0.5f, {thickness, length, thickness}, color, EulerTowards(d));
    }
    // Finds the turn that takes the Y axis onto d. The cross product gives the axis and, by its
    // length, the sine of the angle; dir.y is the cosine. For d = (0, 0, 1) that is 90 degrees
    // about X.
    static Vector3 EulerTowards(const Vector3& d) {
        const float length = glm::length(d);
        // A vector this short has no usable direction, and dividing by its length could give nan.
        if (length < 1e-6f) return {0, 0, 0};
        const Vector3 dir = d / length;
        const Vector3 axis = glm::cross(Vector3(0, 1, 0), dir);
        const float s = glm::length(axis);
        // Along Y the cross product vanishes and gives no axis to divide by s. Straight up needs
        // no turn, straight down half a turn about X.
        if (s < 1e-6f) return dir.y > 0 ? Vector3(0, 0, 0) : Vector3(180, 0, 0);
        const float angle = std::atan2(s, dir.y) * engine::math::kRad2Deg;
        return engine::math::EulerAngles(engine::math::AngleAxis(angle, axis / s));
    }

  private:
    std::vector<FigurePart>& out_;
};

bool IsRanged(WeaponKind w) {
    return w == WeaponKind::Bow || w == WeaponKind::Rifle || w == WeaponKind::LaserRifle ||
           w == WeaponKind::Flamethrower;
}

// Picks how the attack clips move the body. Weapons not named here, bare hands included, swing.
engine::FigureMotion AttackMotion(WeaponKind w) {
    if (IsRanged(w)) return engine::FigureMotion::Shoot;
    if (w == WeaponKind::Spear) return engine::FigureMotion::Thrust;
    if (w == WeaponKind::Staff) return engine::FigureMotion::Cast;
    return engine::FigureMotion::Swing;
}

// Sizes are fractions of the figure's height. In the hand's space, melee weapons mostly reach
// forward along Z, while rifles and the flamethrower lie along Y, pointing down the arm.
void AddWeapon(const StickFigure& look, const Build& b, Parts& p) {
    // Weapons grow with the square root of their scale: a giant's club is longer, not a tree trunk.
    const float h = b.h, s = std::sqrt(look.weaponScale > 0 ? look.weaponScale : 1.0f);
    const Color accent = look.accentColor;
    constexpr auto R = FigureBone::HandR, L = FigureBone::HandL;
    // Lays a shape whose length is its Y size along Z. Boxes mostly do without it, since their
    // length can be given as the Z size directly.
    constexpr Vector3 kAlongZ{90, 0, 0};
    switch (look.weapon) {
    case WeaponKind::None:
        break;
    case WeaponKind::Fists:
        for (FigureBone hand : {R, L})
            p.Body(hand, FigureShape::Sphere, {0, -0.02f * h, 0}, Vector3(b.limb * 2.2f));
        break;
    case WeaponKind::Sword: {
        // The centre moves out by half the blade, so its near end stays at the guard for any
        // scale. With h = 2 and s = 1 the blade is 0.84 long and runs from z 0.12 to 0.96.
        const float blade = 0.42f * h * s;
        p.Add(R, FigureShape::Box, {0, -0.02f * h, 0.06f * h + blade * 0.5f}, {0.022f * h, 0.05f * h, blade},
              kSteel);
        p.Add(R, FigureShape::Box, {0, -0.02f * h, 0.05f * h}, {0.03f * h, 0.16f * h, 0.03f * h}, accent);
        break;
    }
    case WeaponKind::Katana: {
        const float blade = 0.55f * h * s;
        p.Add(R, FigureShape::Box, {0, -0.01f * h, 0.09f * h + blade * 0.5f}, {0.015f * h, 0.035f * h, blade},
              kSteel, {-6, 0, 0});
        // A cylinder this short is a disc; the turn makes it face along the blade as a guard.
        p.Add(R, FigureShape::Cylinder, {0, -0.02f * h, 0.08f * h}, {0.08f * h, 0.012f * h, 0.08f * h},
              accent, kAlongZ);
        p.Add(R, FigureShape::Box, {0, -0.02f * h, 0.03f * h}, {0.025f * h, 0.025f * h, 0.1f * h}, kDark);
        break;
    }
    case WeaponKind::LaserSword: {
        const float blade = 0.5f * h * s;
        p.Add(R, FigureShape::Capsule, {0, -0.02f * h, 0.08f * h + blade * 0.5f},
              {0.04f * h, blade, 0.04f * h}, accent, kAlongZ);
        p.Add(R, FigureShape::Cylinder, {0, -0.02f * h, 0.02f * h}, {0.035f * h, 0.12f * h, 0.035f * h},
              kDark, kAlongZ);
        break;
    }
    case WeaponKind::Axe: {
        // Centred at 0.4 of its length, the handle reaches a tenth of it behind the hand and nine
        // tenths in front. The head at 0.82 therefore sits just short of the far end.
        const float handle = 0.45f * h * s;
        p.Add(R, FigureShape::Box, {0, -0.02f * h, handle * 0.4f}, {0.025f * h, 0.025f * h, handle}, kWood);
        p.Add(R, FigureShape::Box, {0, 0.04f * h * s, handle * 0.82f},
              {0.02f * h, 0.16f * h * s, 0.13f * h * s}, accent);
        break;
    }
    case WeaponKind::Spear: {
        // The shaft runs from 0.35 behind the hand to 0.75 in front of it, in units of h times s,
        // and the tip sits on the front end.
        const float shaft = 1.1f * h * s;
        const float z = 0.2f * h * s;
        p.Add(R, FigureShape::Cylinder, {0, -0.02f * h, z}, {0.025f * h, shaft, 0.025f * h}, kWood, kAlongZ);
        p.Add(R, FigureShape::Cone, {0, -0.02f * h, z + shaft * 0.5f}, {0.05f * h, 0.14f * h, 0.05f * h},
              accent, kAlongZ);
        break;
    }
    case WeaponKind::Club:
        p.Add(R, FigureShape::Capsule, {0, -0.02f * h, 0.17f * h * s}, {0.07f * h, 0.36f * h * s, 0.07f * h},
              accent, {80, 0, 0});
        break;
    case WeaponKind::Hammer: {
        const float handle = 0.4f * h * s;
        p.Add(R, FigureShape::Cylinder, {0, -0.02f * h, handle * 0.4f}, {0.025f * h, handle, 0.025f * h},
              kWood, kAlongZ);
        p.Add(R, FigureShape::Box, {0, -0.02f * h, handle * 0.85f},
              {0.08f * h * s, 0.15f * h * s, 0.08f * h * s}, accent);
        break;
    }
    case WeaponKind::Pickaxe: {
        const float handle = 0.42f * h * s;
        p.Add(R, FigureShape::Cylinder, {0, -0.02f * h, handle * 0.4f}, {0.025f * h, handle, 0.025f * h},
              kWood, kAlongZ);
        p.Add(R, FigureShape::Box, {0, 0.0f, handle * 0.85f}, {0.025f * h, 0.3f * h * s, 0.035f * h}, kSteel,
              {12, 0, 0});
        break;
    }
    case WeaponKind::Bow: {
        // The bow is a grip and two tilted limbs, each one arm long. A limb centred at 0.95 arm
        // and tilted by 25 degrees ends near 1.4 arm, so a string of 2.8 arm spans both ends.
        const float arm = 0.24f * h * s;
        p.Add(L, FigureShape::Box, {0, -0.03f * h, 0}, {0.025f * h, 0.025f * h, arm}, accent);
        for (float side : {-1.0f, 1.0f})
            p.Add(L, FigureShape::Box, {0, -0.0f * h, side * arm * 0.95f}, {0.02f * h, 0.02f * h, arm},
                  accent, {side * 25.0f, 0, 0});
        p.Add(L, FigureShape::Box, {0, 0.03f * h, 0}, {0.006f * h, 0.006f * h, arm * 2.8f}, kIvory);
        break;
    }
    case WeaponKind::Rifle:
    case WeaponKind::LaserRifle: {
        const bool laser = look.weapon == WeaponKind::LaserRifle;
        // The barrel reaches from 0.2 of its length above the hand to 0.8 below it, which is why
        // the laser's bright tip sits at 0.82.
        const float length = 0.55f * h * s;
        p.Add(R, FigureShape::Box, {0, -length * 0.3f, 0.03f * h}, {0.035f * h, length, 0.055f * h},
              laser ? kDark : accent);
        p.Add(R, FigureShape::Box, {0, 0.08f * h, 0.02f * h}, {0.03f * h, 0.14f * h, 0.08f * h},
              laser ? accent : kWood);
        if (laser)
            p.Add(R, FigureShape::Cylinder, {0, -length * 0.82f, 0.04f * h},
                  {0.03f * h, 0.12f * h, 0.03f * h}, accent);
        break;
    }
    case WeaponKind::Flamethrower:
        p.Add(R, FigureShape::Cylinder, {0, -0.14f * h, 0.03f * h}, {0.06f * h, 0.45f * h * s, 0.06f * h},
              kDark);
        // The tube ends 0.225 h s below its centre, so the nozzle at 0.24 stays at its mouth for
        // any scale.
        p.Add(R, FigureShape::Cone, {0, -0.14f * h - 0.24f * h * s, 0.03f * h},
              {0.09f * h, 0.08f * h, 0.09f * h}, accent, {180, 0, 0});
        // Hangs on the chest, behind it, so it stays on the back while the arms move. Its height
        // follows the trunk and not the weapon's scale.
        p.Add(FigureBone::Chest, FigureShape::Capsule, {0, b.trunkLen * 0.6f, -0.09f * h},
              {0.13f * h, 0.32f * h, 0.13f * h}, accent);
        break;
    case WeaponKind::Staff:
        p.Add(R, FigureShape::Cylinder, {0, 0.07f * h, 0.02f * h}, {0.03f * h, 0.95f * h * s, 0.03f * h},
              kWood);
        // The shaft's upper half is 0.475 h s long, so the ball at 0.5 rests on its top.
        p.Add(R, FigureShape::Sphere, {0, 0.07f * h + 0.5f * h * s, 0.02f * h}, Vector3(0.1f * h), accent);
        break;
    case WeaponKind::Claws:
        // Three cones side by side on each hand, spread by the limb's thickness so that they stay
        // within a thick or thin arm.
        for (FigureBone hand : {R, L})
            for (float x : {-1.0f, 0.0f, 1.0f})
                p.Add(hand, FigureShape::Cone, {x * b.limb * 0.5f, -0.01f * h, 0.02f * h},
                      {0.03f * h, 0.12f * h * s, 0.03f * h}, kIvory, {150, 0, 0});
        break;
    case WeaponKind::Spikes: {
        // Each cone is centred inside the chest, so twice the limb's thickness is added to its
        // length to let it stick out.
        const float len = 0.12f * b.h * s;
        for (int i = 0; i < 6; ++i) {
            // The six directions are 30, 90, 150, 210, 270 and 330 degrees around the body,
            // alternately at 0.75 and 0.4 of the trunk's height.
            const float a = static_cast<float>(i) * 60.0f + 30.0f;
            const float y = b.trunkLen * (i % 2 == 0 ? 0.75f : 0.4f);
            p.Add(FigureBone::Chest, FigureShape::Cone, {0, y, 0},
                  {0.05f * h, len + b.limb * 2.0f, 0.05f * h}, accent, {90, a, 0});
        }
        for (FigureBone hand : {R, L})
            p.Add(hand, FigureShape::Sphere, {0, -0.02f * h, 0}, Vector3(b.limb * 2.0f), accent);
        break;
    }
    }
}

void AddShield(const StickFigure& look, const Build& b, Parts& p) {
    const float h = b.h;
    constexpr auto F = FigureBone::ForearmL;
    // A little past the middle of the left forearm and in front of it. The offset is in the bone's
    // space, so the shield follows the arm.
    const Vector3 at{-0.02f * h, -b.forearm * 0.55f, 0.06f * h};
    const Vector3 turn{0, -25, 0};
    switch (look.shield) {
    case ShieldKind::None:
        return;
    case ShieldKind::Round:
        // A cylinder's flat faces look along its Y, so it needs the extra 90 degrees that the box
        // shields do without.
        p.Body(F, FigureShape::Cylinder, at, {0.3f * h, 0.035f * h, 0.3f * h}, {90, -25, 0});
        p.Add(F, FigureShape::Box, at + Vector3(-0.01f * h, 0, 0.025f * h), Vector3(0.07f * h),
              look.accentColor, {0, -25, 0});
        break;
    case ShieldKind::Kite:
        p.Body(F, FigureShape::Box, at, {0.22f * h, 0.36f * h, 0.035f * h}, turn);
        // Moved forward so that the band shows: its front lies about 0.025 h from the shield's
        // centre, while the shield's own face is at 0.0175 h.
        p.Add(F, FigureShape::Box, at + Vector3(0, 0, 0.01f * h), {0.05f * h, 0.3f * h, 0.03f * h},
              look.accentColor, turn);
        break;
    case ShieldKind::Tower:
        p.Body(F, FigureShape::Box, at + Vector3(0, -0.04f * h, 0), {0.3f * h, 0.58f * h, 0.04f * h}, turn);
        p.Add(F, FigureShape::Box, at + Vector3(0, -0.04f * h, 0.012f * h), {0.32f * h, 0.05f * h, 0.03f * h},
              look.accentColor, turn);
        break;
    }
}

void AddHeadgear(const StickFigure& look, const Build& b, Parts& p) {
    // Everything here is measured in head diameters, so headgear fits any head size. The head bone
    // starts at the neck, which puts the head's centre half a diameter up.
    const float d = b.hd;
    const Vector3 c{0, d * 0.5f, 0};
    constexpr auto H = FigureBone::Head;
    const Color accent = look.accentColor;
    switch (look.headgear) {
    case HeadgearKind::None:
        break;
    case HeadgearKind::Helmet:
    case HeadgearKind::HornedHelmet:
        // Wider than the head, 1.14 against 1 diameter, so that the head does not poke through.
        p.Add(H, FigureShape::Sphere, c + Vector3(0, 0.18f * d, -0.03f * d),
              {1.14f * d, 0.85f * d, 1.14f * d}, accent);
        p.Add(H, FigureShape::Box, c + Vector3(0, 0.02f * d, 0.55f * d), {0.1f * d, 0.45f * d, 0.08f * d},
              accent);
        // Both helmets share the shell above, and the horns are the sole difference. The sign of x
        // leans each horn outwards.
        if (look.headgear == HeadgearKind::HornedHelmet)
            for (float x : {-1.0f, 1.0f})
                p.Add(H, FigureShape::Cone, c + Vector3(x * 0.45f * d, 0.25f * d, 0),
                      {0.2f * d, 0.6f * d, 0.2f * d}, kIvory, {0, 0, -x * 40.0f});
        break;
    case HeadgearKind::Hood:
        // Set back so that the face stays free: its front reaches 0.41 d from the head's centre,
        // just short of the eyes at 0.42 d.
        p.Add(H, FigureShape::Sphere, c + Vector3(0, 0.06f * d, -0.2f * d), {1.2f * d, 1.12f * d, 1.22f * d},
              accent);
        p.Add(H, FigureShape::Cone, c + Vector3(0, 0.25f * d, -0.4f * d), {0.5f * d, 0.6f * d, 0.5f * d},
              accent, {-60, 0, 0});
        break;
    case HeadgearKind::WizardHat:
        // Brim and cone take the body's colour; just the band below uses the accent.
        p.Body(H, FigureShape::Cylinder, c + Vector3(0, 0.36f * d, 0), {1.8f * d, 0.06f * d, 1.8f * d});
        p.Body(H, FigureShape::Cone, c + Vector3(0, 0.38f * d, 0), {1.0f * d, 1.4f * d, 1.0f * d},
               {-12, 0, 0});
        p.Add(H, FigureShape::Cylinder, c + Vector3(0, 0.45f * d, 0), {0.96f * d, 0.12f * d, 0.96f * d},
              accent);
        break;
    case HeadgearKind::Crown:
        p.Add(H, FigureShape::Cylinder, c + Vector3(0, 0.5f * d, 0), {0.85f * d, 0.25f * d, 0.85f * d},
              kGold);
        for (int i = 0; i < 4; ++i) {
            // Quarter turns in radians, which put four points evenly around the band. Their circle
            // of 0.36 d lies inside the band's radius of 0.425 d.
            const float a = static_cast<float>(i) * 1.5708f;
            p.Add(H, FigureShape::Cone,
                  c + Vector3(std::sin(a) * 0.36f * d, 0.6f * d, std::cos(a) * 0.36f * d),
                  {0.15f * d, 0.3f * d, 0.15f * d}, kGold);
        }
        break;
    case HeadgearKind::Cap:
        p.Add(H, FigureShape::Sphere, c + Vector3(0, 0.22f * d, 0), {1.07f * d, 0.66f * d, 1.07f * d},
              accent);
        p.Add(H, FigureShape::Box, c + Vector3(0, 0.2f * d, 0.55f * d), {0.75f * d, 0.06f * d, 0.45f * d},
              accent);
        break;
    case HeadgearKind::Bandana:
        p.Add(H, FigureShape::Cylinder, c + Vector3(0, 0.2f * d, 0), {1.06f * d, 0.2f * d, 1.06f * d},
              accent);
        for (float x : {-1.0f, 1.0f})
            p.Add(H, FigureShape::Box, c + Vector3(x * 0.08f * d, 0.1f * d, -0.68f * d),
                  {0.07f * d, 0.12f * d, 0.4f * d}, accent, {30, x * 15.0f, 0});
        break;
    case HeadgearKind::Visor:
        // Lies across the place of the eyes, and AddFace leaves out the plain eyes for it.
        p.Add(H, FigureShape::Box, c + Vector3(0, 0.06f * d, 0.36f * d), {0.95f * d, 0.24f * d, 0.35f * d},
              accent);
        break;
    case HeadgearKind::Antennae:
        for (float x : {-1.0f, 1.0f}) {
            // The stalk runs from the skull to the ball, both worked out from the same two points,
            // so they stay joined if the lean changes.
            const Vector3 base = c + Vector3(x * 0.18f * d, 0.4f * d, 0);
            const Vector3 tip = base + Vector3(x * 0.2f * d, 0.55f * d, 0);
            p.Between(H, FigureShape::Cylinder, base, tip, 0.05f * d, look.headColor);
            p.Add(H, FigureShape::Sphere, tip, Vector3(0.16f * d), accent);
        }
        break;
    }
}

// The face: eyes for a round head, or the features of the head sprite it stands for.
void AddFace(const StickFigure& look, const Build& b, Parts& p, bool& drawHead) {
    const float d = b.hd;
    const Vector3 c{0, d * 0.5f, 0};
    constexpr auto H = FigureBone::Head;
    const std::string& sprite = look.headSprite;
    // Little blocks: at a figure's size they read as eyes, at a tenth of a sphere's triangles.
    auto eyes = [&](float size, Color color, float y = 0.06f) {
        // Eyes sit at 0.42 d in front of the centre, close under the head's surface at 0.5 d, so a
        // block has to be big enough to show.
        for (float x : {-1.0f, 1.0f})
            p.Add(H, FigureShape::Box, c + Vector3(x * 0.19f * d, y * d, 0.42f * d), Vector3(size * d),
                  color);
    };
    // The sprite's name selects shapes; no picture is drawn here. An empty or unknown name reaches
    // the last branch and gets plain dark eyes, unless a visor covers them.
    if (sprite == "skull") {
        eyes(0.26f, kDark, 0.08f);
        p.Add(H, FigureShape::Box, c + Vector3(0, -0.28f * d, 0.36f * d), {0.4f * d, 0.08f * d, 0.1f * d},
              kDark);
    } else if (sprite == "zombie" || sprite == "zombie_b") {
        eyes(0.16f, Color::Hex(0xff3020));
        // The mouth is set off centre and tilted; the two zombie faces differ only in which way it
        // slants.
        p.Add(H, FigureShape::Box, c + Vector3(0.05f * d, -0.26f * d, 0.4f * d),
              {0.36f * d, 0.06f * d, 0.08f * d}, kDark, {0, 0, sprite == "zombie" ? 12.0f : -12.0f});
    } else if (sprite == "alien") {
        for (float x : {-1.0f, 1.0f})
            p.Add(H, FigureShape::Sphere, c + Vector3(x * 0.2f * d, 0.04f * d, 0.4f * d),
                  {0.24f * d, 0.36f * d, 0.14f * d}, kDark, {0, 0, x * 25.0f});
    } else if (sprite == "goblin") {
        eyes(0.16f, Color::Hex(0xffe040));
        // Ears leaning 75 degrees outwards, so nearly level, in the head's own colour.
        for (float x : {-1.0f, 1.0f})
            p.Add(H, FigureShape::Cone, c + Vector3(x * 0.42f * d, 0.05f * d, 0),
                  {0.2f * d, 0.5f * d, 0.12f * d}, look.headColor, {0, 0, -x * 75.0f});
        p.Add(H, FigureShape::Cone, c + Vector3(0, -0.02f * d, 0.45f * d), {0.14f * d, 0.3f * d, 0.14f * d},
              look.headColor, {90, 0, 0});
    } else if (sprite == "rock") {
        // A tilted box takes the place of the round head, so the caller is told not to draw it.
        // Headgear is still added, as ApplyLook has made that choice before this call.
        drawHead = false;
        p.Add(H, FigureShape::Box, c, Vector3(0.95f * d), look.headColor, {8, 20, 5});
        eyes(0.14f, Color::Hex(0xffa020));
    } else if (look.headgear != HeadgearKind::Visor) {
        eyes(0.13f, kDark);
    }
}

void AddBodyShape(const StickFigure& look, const Build& b, Parts& p) {
    const float h = b.h;
    // The square root tames wide figures: girth 4 makes the body twice as wide. The floor keeps a
    // very thin one from vanishing.
    const float g = std::sqrt(std::max(look.girth, 0.1f));
    switch (look.body) {
    case BodyKind::Stick:
        break;
    case BodyKind::Bulky:
        p.Body(FigureBone::Chest, FigureShape::Capsule, {0, b.trunkLen * 0.6f, 0},
               {0.14f * h * g, b.trunkLen * 0.85f, 0.1f * h * g});
        break;
    case BodyKind::Ball:
        // AddShark brings its own body, which a ball would stick out of. The cap of 1.6 trunk
        // lengths keeps the ball in proportion: at height 2, head 0.18 and girth 1 it is 1.12
        // instead of 1.2.
        if (look.mount != MountKind::Shark)
            p.Body(FigureBone::Chest, FigureShape::Sphere, {0, b.trunkLen * 0.45f, 0},
                   Vector3(std::min(0.6f * h * g, b.trunkLen * 1.6f)));
        break;
    }
}

// A four-legged mount under a rider whose hips sit on its back, `back` above the ground.
void AddQuadruped(const StickFigure& look, float back, Parts& p, std::vector<MountGait::Leg>& legs) {
    // Measures are in units of `back`, with the origin at the rider's hips, so the ground lies at
    // -back. Any mount other than a horse is drawn as a wolf.
    const bool horse = look.mount == MountKind::Horse;
    const Color coat = horse ? Color::Hex(0x6e4a2c) : Color::Hex(0x707478);
    const Color dark = horse ? Color::Hex(0x2e1e12) : Color::Hex(0x3c3e42);
    const float k = back;
    const float bodyH = (horse ? 0.36f : 0.34f) * k, length = (horse ? 1.1f : 1.15f) * k, width = 0.34f * k;
    constexpr auto Hp = FigureBone::Hips;
    const Vector3 body{0, -bodyH * 0.45f, 0.08f * k};
    p.Add(Hp, FigureShape::Capsule, body, {width, length, bodyH}, coat, {90, 0, 0});
    // The saddle: slightly wider than the body, and in the rider's body colour.
    p.Body(Hp, FigureShape::Box, {0, 0.01f * k, 0.0f}, {width * 1.12f, 0.06f * k, 0.36f * k});
    const Vector3 neckBase = body + Vector3(0, 0.05f * k, length * 0.42f);
    const Vector3 headAt =
        neckBase + (horse ? Vector3(0, 0.42f * k, 0.22f * k) : Vector3(0, 0.2f * k, 0.26f * k));
    p.Between(Hp, FigureShape::Capsule, neckBase, headAt, 0.17f * k, coat);
    p.Add(Hp, FigureShape::Box, headAt + Vector3(0, 0, 0.1f * k), {0.14f * k, 0.15f * k, 0.34f * k}, coat,
          {horse ? 25.0f : 8.0f, 0, 0});
    for (float x : {-1.0f, 1.0f}) {
        p.Add(Hp, FigureShape::Cone, headAt + Vector3(x * 0.05f * k, 0.07f * k, -0.02f * k),
              {0.05f * k, 0.12f * k, 0.05f * k}, dark);
        p.Add(Hp, FigureShape::Sphere, headAt + Vector3(x * 0.072f * k, 0.02f * k, 0.08f * k),
              Vector3(0.035f * k), kDark);
    }
    const Vector3 tailBase = body + Vector3(0, 0.05f * k, -length * 0.48f);
    p.Between(Hp, FigureShape::Cylinder, tailBase,
              tailBase + (horse ? Vector3(0, -0.45f * k, -0.12f * k) : Vector3(0, 0.2f * k, -0.3f * k)),
              0.06f * k, dark);
    // The legs start inside the body and must reach the ground. For a horse with back = 1, the
    // body's centre is at -0.162 and hipY at -0.27, which leaves legs of 0.73.
    const float hipY = body.y - bodyH * 0.3f;
    const float legLength = back + hipY;
    int index = 0;
    // Front pair first, then the hind pair; the phases below depend on this order.
    for (float z : {0.36f, -0.3f})
        for (float x : {-1.0f, 1.0f}) {
            const Vector3 hip{x * width * 0.32f, hipY, body.z + z * length};
            MountGait::Leg leg;
            // Not known here; AttachUnitFigure fills it in once all parts are in the list.
            leg.part = -1;
            leg.hip = hip;
            leg.length = legLength;
            // Legs 0 and 3 are a diagonal pair, as are 1 and 2. Half a cycle between the pairs
            // gives a trot.
            leg.phase = (index == 0 || index == 3) ? 0.0f : 0.5f;
            leg.swing = horse ? 32.0f : 38.0f;
            // One part for each leg, and nothing after the legs: AttachUnitFigure counts back from
            // the end of the list to find them.
            p.Add(Hp, FigureShape::Cylinder, hip - Vector3(0, legLength * 0.5f, 0),
                  {0.08f * k, legLength, 0.08f * k}, coat);
            legs.push_back(leg);
            ++index;
        }
}

void AddSpiderLegs(const StickFigure& look, const Build& b, Parts& p) {
    const float h = b.h;
    for (float x : {-1.0f, 1.0f})
        for (int i = 0; i < 4; ++i) {
            // Spaces four legs evenly about the middle, at -0.18, -0.06, 0.06 and 0.18 of the
            // height. Knee and foot widen that spread so that the legs fan out.
            const float z = (static_cast<float>(i) - 1.5f) * 0.12f * h;
            const Vector3 root{x * 0.12f * h, b.trunkLen * 0.4f, z};
            const Vector3 knee{x * 0.45f * h, b.trunkLen * 0.4f + 0.22f * h, z * 1.6f};
            // The chest's space starts at the hips, so going down by hipY puts the foot on the
            // ground.
            const Vector3 foot{x * 0.7f * h, -b.hipY, z * 2.4f};
            p.Between(FigureBone::Chest, FigureShape::Cylinder, root, knee, 0.04f * h, look.headColor);
            p.Between(FigureBone::Chest, FigureShape::Cylinder, knee, foot, 0.035f * h, look.headColor);
        }
}

void AddShark(const StickFigure& look, const Build& b, Parts& p, bool& drawHead) {
    // The shark's front takes the place of the head. ApplyLook then also skips face and headgear,
    // which would hang in the air.
    drawHead = false;
    const float h = b.h;
    constexpr auto C = FigureBone::Chest;
    const Vector3 centre{0, b.trunkLen * 0.5f, 0.05f * h};
    const float length = 1.25f * h, thick = 0.42f * h;
    p.Add(C, FigureShape::Capsule, centre, {thick, length, thick * 0.9f}, look.bodyColor, {90, 0, 0});
    // A paler, smaller capsule set lower, so that it shows along the belly and is hidden inside
    // the body elsewhere.
    p.Add(C, FigureShape::Capsule, centre + Vector3(0, -0.1f * h, 0.05f * h),
          {thick * 0.8f, length * 0.8f, thick * 0.5f}, Color::Hex(0xe8e8e8), {90, 0, 0});
    p.Add(C, FigureShape::Cone, centre + Vector3(0, thick * 0.35f, -0.05f * h),
          {0.05f * h, 0.32f * h, 0.24f * h}, look.bodyColor, {-20, 0, 0});
    p.Add(C, FigureShape::Cone, centre + Vector3(0, 0, -length * 0.48f), {0.05f * h, 0.36f * h, 0.22f * h},
          look.bodyColor, {-120, 0, 0});
    for (float x : {-1.0f, 1.0f})
        p.Add(C, FigureShape::Sphere, centre + Vector3(x * thick * 0.36f, 0.08f * h, length * 0.36f),
              Vector3(0.06f * h), kDark);
    p.Add(C, FigureShape::Box, centre + Vector3(0, -0.06f * h, length * 0.44f),
          {thick * 0.55f, 0.03f * h, 0.08f * h}, Color::White());
    // Headgear on a shark is armour: plates along its back.
    if (look.headgear != HeadgearKind::None)
        for (float z : {-0.3f, 0.0f, 0.3f})
            p.Add(C, FigureShape::Box, centre + Vector3(0, thick * 0.4f, z * length),
                  {thick * 0.8f, 0.06f * h, 0.26f * length}, look.accentColor, {-8, 0, 0});
}

void AddWheels(const Build& b, Parts& p) {
    // The radius is 0.18 of the height and the centre lies as far above the ground, so the wheels
    // just touch it. The quarter turn about Z points the axle sideways.
    for (float x : {-1.0f, 1.0f})
        p.Add(FigureBone::Hips, FigureShape::Cylinder, {x * 0.22f * b.h, -b.hipY + 0.18f * b.h, 0},
              {0.36f * b.h, 0.06f * b.h, 0.36f * b.h}, kDark, {0, 0, 90});
}

} // namespace

// Gives the height at which a rider's hips sit, or 0 when nobody is lifted; callers use 0 as the
// sign for that. The other mounts are built onto the figure itself.
float MountBackHeight(const StickFigure& look) {
    if (look.mount != MountKind::Horse && look.mount != MountKind::Wolf) return 0.0f;
    const float rider = 0.72f * look.height;
    // Chosen so that mount and rider together are as tall as the look says. For height 2 the rider
    // is 1.44, of which 0.53 or 0.763 is above the hips, so the back is at 1.237.
    return std::max(0.1f, look.height - 0.53f * rider);
}

// Fills the renderer afresh from a look. It clears the parts first, so anything added earlier is
// lost and a horse or wolf has to be added after this call.
void ApplyLook(const StickFigure& look, const FigureClips& clips, engine::StickFigureRenderer& figure) {
    const bool carried = MountBackHeight(look) > 0.0f;
    const float height = carried ? 0.72f * look.height : look.height;
    figure.height = std::max(height, 0.05f);
    figure.girth = look.girth > 0 ? look.girth : 1.0f;
    figure.headSize = look.headSize;
    figure.bodyColor = look.bodyColor;
    figure.headColor = look.headColor;
    figure.parts.clear();
    figure.motions.clear();
    const engine::FigureMotion attack = AttackMotion(look.weapon);
    // Each attack clip's name is tied to the weapon's motion, so all attacks of a unit move alike.
    for (const std::string& name : clips.attacks)
        figure.motions.emplace_back(name, attack);

    // Built from the renderer's values and not from the look's, since height and girth may have
    // been corrected above and the parts must fit the skeleton that is drawn.
    const Build b(figure.height, figure.headSize, figure.girth);
    Parts parts(figure.parts);
    bool drawHead = true;
    AddBodyShape(look, b, parts);
    AddWeapon(look, b, parts);
    AddShield(look, b, parts);
    // Must run before the test below, because it clears drawHead.
    if (look.mount == MountKind::Shark) AddShark(look, b, parts, drawHead);
    if (drawHead) {
        AddFace(look, b, parts, drawHead);
        AddHeadgear(look, b, parts);
    }
    if (look.mount == MountKind::SpiderLegs) AddSpiderLegs(look, b, parts);
    if (look.mount == MountKind::Wheels) AddWheels(b, parts);
    figure.drawHead = drawHead;
}

// Swings the mount's legs while the unit's current clip maps to the run motion, and stands them
// straight otherwise.
void MountGait::LateUpdate() {
    engine::StickFigureRenderer* f = figure.Get();
    if (!f) return;
    const engine::AnimationPose pose = engine::CurrentPose(gameObject());
    const bool running = pose.clip && f->MotionFor(pose.clip->name()) == engine::FigureMotion::Run;
    const float stride = running ? pose.normalizedTime : 0.0f;
    for (const Leg& leg : legs) {
        // Passes over a leg that was never given a part, or whose index lies beyond a list that
        // has since become shorter.
        if (leg.part < 0 || leg.part >= static_cast<int>(f->parts.size())) continue;
        // One full swing for each pass of the clip. At a quarter of it a horse's leg with phase 0
        // is at 32 degrees, and one with phase 0.5 at -32.
        const float angle = running ? leg.swing * std::sin(6.2831853f * (stride + leg.phase)) : 0.0f;
        const engine::Quaternion q = engine::math::AngleAxis(-angle, {1, 0, 0});
        FigurePart& part = f->parts[static_cast<size_t>(leg.part)];
        // A part is placed by its centre, so turning it alone would spin it about its middle. The
        // centre is carried around the hip instead, half a leg's length away.
        part.position = leg.hip + q * Vector3(0, -leg.length * 0.5f, 0);
        part.rotation = {-angle, 0, 0};
    }
}

// Returns null and adds nothing if the unit has no UnitLook, so that component must be there
// first. A Character is optional: without one the figure gets no attack motions.
engine::StickFigureRenderer* AttachUnitFigure(engine::GameObject& unit) {
    const UnitLook* lookComponent = unit.GetComponent<UnitLook>();
    if (!lookComponent) return nullptr;
    const StickFigure& look = lookComponent->figure;
    Character* character = unit.GetComponent<Character>();
    FigureClips clips;
    if (character) {
        clips.attacks = character->_attackingAnimNames;
        // The single attack name is added beside the list, so it gets the weapon's motion even
        // when the list is empty.
        clips.attacks.push_back(character->ATTACKING);
    }

    const float back = MountBackHeight(look);
    engine::GameObject* holder = &unit;
    if (back > 0.0f) {
        // The rider becomes a child so that it can be raised while the unit's own origin stays on
        // the ground.
        holder = engine::GameObject::Create("Rider", &unit.transform());
        // The hip height that Build works out for a rider of 0.72 of the height. For height 2 and
        // head 0.18 it is 0.677, so with the back at 1.237 the rider is raised by 0.56.
        const float riderHips = 0.47f * (0.72f * look.height) * (1.0f - look.headSize) / 0.82f;
        holder->transform().set_localPosition({0.0f, back - riderHips, 0.0f});
    }
    auto* figure = holder->AddComponent<engine::StickFigureRenderer>();
    ApplyLook(look, clips, *figure);
    if (back > 0.0f) {
        Parts parts(figure->parts);
        std::vector<MountGait::Leg> legs;
        AddQuadruped(look, back, parts, legs);
        // The legs are the last parts added, one each, in order.
        const size_t legCount = legs.size();
        // With 40 parts and four legs, the legs get the indices 36 to 39.
        for (size_t i = 0; i < legCount; ++i)
            legs[i].part = static_cast<int>(figure->parts.size() - legCount + i);
        // Goes on the unit and not on the rider, because LateUpdate reads the pose from its own
        // object.
        auto* gait = unit.AddComponent<MountGait>();
        gait->figure = figure;
        gait->legs = std::move(legs);
    }

    // Hands the renderer to the unit's other components through their lists. UnitColors gets it
    // only if the look asks for the army's colour, so other figures are left out of that list.
    if (character) character->_renderers.emplace_back(figure);
    if (look.useArmyColour)
        if (UnitColors* colors = unit.GetComponent<UnitColors>()) colors->_renderers.emplace_back(figure);
    return figure;
}

} // namespace pinfolk
