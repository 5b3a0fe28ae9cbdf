/*
 * Builds the campaign map in code, from the painted pictures up to the finished scene.
 * RegisterMapScene loads the texts, fills the campaign table and registers a factory for each zone
 * panel and a builder for the scene. BuildMapScene then creates the camera, selection ring,
 * notification, controller and screen interface, and hands the controller pointers to the parts it
 * drives. Zone panels are separate world-space canvases whose road and buttons share one position
 * function. Button presses go to the controller, a popup or the location's own component, while
 * StateAlpha turns the state an animator plays into visible fades. The pictures use hashed noise
 * instead of random numbers, so they come out the same on every run.
 */
#include "content/MapScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "content/BattleControls.h"
#include "content/DataFile.h"
#include "content/GameGlobals.h"
#include "content/Pixels.h"
#include "content/ServiceScreens.h"
#include "content/SoundBank.h"
#include "content/TwoPlayerScene.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/CanvasScaler.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "game/LocationButton.h"
#include "game/LocationObjectivesUIOnMap.h"
#include "game/LocationObjectivesUIOnMapNew.h"
#include "game/MapScreenController.h"
#include "game/MapZoneButtons.h"
#include "game/MapZoneUI.h"
#include "game/NotificationWindow.h"
#include "model/CampaignTable.h"
#include "ui/UiBuilder.h"

namespace pinfolk {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using ui::Call;
using ui::Place;

// Every key the game translates; English must have them all.
constexpr std::array<const char*, 8> kTextKeys{
    "UNLOCKED_A",        "GET",   "MORE_STAR_IN", "MORE_STARS_IN",
    "GET_MORE_STARS_IN", "FIRST", "REVIEW_HELLO", "REVIEW_TEXT_STORE"};

// The zone panels: a world-space canvas of this many canvas units, shown at kPanelScale world units each.
constexpr Vector2 kPanelSize{1600, 900};
// At this scale the 1600 x 900 panel measures 16 x 9 world units. MapCameraFit computes its
// distance from the same two constants, so a change here moves the camera too.
constexpr float kPanelScale = 0.01f;
// Side of a location button in canvas units. The selection ring is sized from it, and the
// outermost positions in LocationPosition leave room for half of it.
constexpr float kButtonSize = 170;

constexpr Color kPanel{0.08f, 0.1f, 0.14f, 0.9f};
constexpr Color kGo = Color::Hex(0x3f9b3f);
constexpr Color kStop = Color::Hex(0xb03a2e);
constexpr Color kGold = Color::Hex(0xffd24a);

// ---- pictures drawn in code ----

Color Hsv(float h, float s, float v) {
    // The hue is counted in turns and wraps, so callers may pass values above 1. A hue of 1.25
    // becomes 0.25, then 1.5 on the six-part wheel: sector 1, halfway through.
    h = (h - std::floor(h)) * 6.0f;
    // The remainder matters for a tiny negative hue: adding 1 can round to exactly 1, which gives
    // 6 here and must land in sector 0.
    const int i = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

// Linear blend from a at t = 0 to b at t = 1, alpha included. t is not clamped, so callers keep it
// between 0 and 1.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Deterministic noise in [0, 1) from whole-number coordinates.
float Hash(int x, int y, int seed) {
    // The sum is done in unsigned arithmetic because it is meant to wrap. Signed overflow would be
    // undefined, and a negative coordinate converts to a well-defined value.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 16 bits and divides by 65536, so the largest result is 65535/65536 and 1 is never
    // returned.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65536.0f;
}

// Value noise with smooth steps between whole-number cells of `cell` pixels.
float SmoothNoise(int x, int y, int cell, int seed) {
    // Splits the position into a cell and a fraction inside it. With x = 30 and cells of 24
    // pixels, fx is 1.25: cell 1, a quarter of the way across, which ease turns into about 0.156.
    const float fx = static_cast<float>(x) / static_cast<float>(cell),
                fy = static_cast<float>(y) / static_cast<float>(cell);
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    // The curve is flat at 0 and 1, so neighbouring cells meet without a visible crease along
    // their border.
    auto ease = [](float t) { return t * t * (3 - 2 * t); };
    const float tx = ease(fx - static_cast<float>(ix)), ty = ease(fy - static_cast<float>(iy));
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed),
                d = Hash(ix + 1, iy + 1, seed);
    // Blends the two corners of one row, then those of the next row, then between the rows. The
    // result stays within the range of the four corner values.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Base colours of one zone, shared by its ground and its location pictures. The sky colour also
// tints the ground, and the accent frames each location picture.
struct Palette {
    Color sky, ground, accent;
};

// Any zone number outside 0 to 2 gets the last palette, so an unexpected number still yields
// usable colours.
Palette ZonePalette(int zone) {
    switch (zone) {
    case 0:
        return {Color::Hex(0x86b8e0), Color::Hex(0x4f8a3c), Color::Hex(0x2f5f8f)};
    case 1:
        return {Color::Hex(0xf2c98a), Color::Hex(0xd2ad6a), Color::Hex(0x9a5a2a)};
    case 2:
        return {Color::Hex(0x1b1640), Color::Hex(0x4a3a7a), Color::Hex(0x7fd4ff)};
    default:
        return {Color::Hex(0x5a0d08), Color::Hex(0x2a0d0a), Color::Hex(0xff7a1a)};
    }
}

// Where location `index` of a zone of `count` sits on its panel (canvas units from the centre). The first
// and last stay clear of the paging arrows, which reach 682 units out from the centre at any window shape.
Vector2 LocationPosition(int zone, int index, int count) {
    // Spreads the locations evenly from -575 to 575. A lone location goes to the middle, which
    // also avoids dividing by zero. With half a button added, the outermost edge lies at 575 + 85
    // = 660 units, short of the arrows.
    const float t = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.5f;
    const float x = -575.0f + 1150.0f * t;
    // Even locations sit in the lower half and odd ones mostly in the upper, with a sine offset of
    // up to 70 so the road does not zigzag evenly. Zone 0 gives -150 for location 0 and about 147
    // for location 1 after the final shift.
    const float y =
        (index % 2 == 0 ? -120.0f : 110.0f) + 70.0f * std::sin(static_cast<float>(index + zone) * 1.3f);
    return {x, y - 30.0f};
}

// The zone's ground: meadows, woods and lakes; dunes and an oasis; a cratered moon under the stars; lava
// through scorched rock. The road joins the locations in order.
std::shared_ptr<engine::Sprite> ZoneBackground(int zone) {
    const Palette p = ZonePalette(zone);
    // One pixel covers 5 x 5 canvas units of the panel. The sizes and distances below are in these
    // pixels.
    Pixels img(320, 180);
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x) {
            // Coarse shapes plus finer detail. The weights add up to 1, so n stays in [0, 1) and
            // the thresholds below can be read as parts of that range. The seed offsets keep the
            // noise layers from repeating one another.
            const float n = 0.65f * SmoothNoise(x, y, 24, zone) + 0.35f * SmoothNoise(x, y, 8, zone + 7);
            // A second, broader layer that places the large features: woods, the oasis, moon lines
            // and lava.
            const float m = SmoothNoise(x, y, 40, zone + 13);
            // Unsmoothed noise, different at each pixel, for speckles such as stars and embers.
            const float grain = Hash(x, y, zone + 21);
            Color c = Mix(p.ground, p.sky, 0.22f * n);
            switch (zone) {
            case 0:
                // Woods are tested first and so win where a lake would overlap them. About a
                // quarter of their pixels take mostly the darker green.
                if (m > 0.62f) {
                    c = Mix(Color::Hex(0x2f6a2a), Color::Hex(0x24521f), grain > 0.75f ? 0.8f : 0.2f);
                } else if (n < 0.2f) {
                    // Water lies below 0.16 and a pale shore between 0.16 and 0.2. The water
                    // lightens towards the shore: n = 0.08 mixes in 0.25 of the lighter blue, n
                    // just under 0.16 almost 0.5.
                    c = n < 0.16f ? Mix(p.accent, Color::Hex(0x5f9fd8), 0.5f * n / 0.16f)
                                  : Mix(p.ground, Color::Hex(0xc8d89a), 0.5f);
                }
                break;
            case 1: {
                // Slanted dune stripes, bent by the noise. The sign picks the light or dark sand
                // and the size sets the strength, so the two tones meet without a hard edge where
                // the sine crosses zero.
                const float band =
                    std::sin((static_cast<float>(x) * 0.5f + static_cast<float>(y)) / 7.0f + 6.0f * n);
                c = Mix(c, band > 0 ? Color::Hex(0xf0d49a) : Color::Hex(0xb8904f), 0.35f * std::fabs(band));
                // The oasis is water below 0.12 with a green rim up to 0.18. It is painted after
                // the dunes so that it covers them.
                if (m < 0.18f) c = m < 0.12f ? Color::Hex(0x3f8fa0) : Color::Hex(0x5f9a4a);
                break;
            }
            case 2:
                c = Mix(c, Color::Black(), 0.25f * m);
                // Roughly 8 pixels in 1000 become stars. This follows the darkening, which would
                // otherwise dim them.
                if (grain > 0.992f) c = Color::White();
                // The pixels where the broad noise passes through 0.5 form thin winding contour
                // lines.
                if (std::fabs(m - 0.5f) < 0.008f) c = Mix(c, p.accent, 0.35f);
                break;
            default:
                c = Mix(c, Color::Black(), 0.3f * grain);
                // Distance from the 0.5 contour makes the lava streams: a yellow core that turns
                // to the accent at 0.012, then a glow that fades from 0.45 to nothing at 0.03.
                // Embers appear only outside both.
                if (const float d = std::fabs(m - 0.5f); d < 0.012f)
                    c = Mix(Color::Hex(0xffd24a), p.accent, d / 0.012f);
                else if (d < 0.03f)
                    c = Mix(c, p.accent, 0.45f * (0.03f - d) / 0.018f);
                else if (grain > 0.995f)
                    c = p.accent;
                break;
            }
            img.Set(x, y, c);
        }
    // Craters come after the ground so they lie over its stars and lines, and before the road so
    // the road crosses them.
    if (zone == 2)
        for (int k = 0; k < 9; ++k) {
            const float cx = 320.0f * Hash(k, 1, 77), cy = 180.0f * Hash(k, 2, 77),
                        r = 6.0f + 12.0f * Hash(k, 3, 77);
            // The light disc is 1.5 pixels larger than the dark one, which is shifted right and
            // down. The rim left showing is therefore thicker at the upper left, as if lit from
            // there.
            img.Disc(cx, cy, r + 1.5f, Mix(p.ground, Color::White(), 0.25f));
            img.Disc(cx + 0.8f, cy - 0.8f, r, Mix(p.ground, Color::Black(), 0.35f));
        }

    const int count = CampaignTable::GetLocationCount(zone);
    // Turns panel units measured from the centre into picture pixels measured from a corner.
    // Location 0 of zone 0, with several locations, is at (-575, -150), which becomes pixel (45,
    // 60).
    auto toPixel = [&](Vector2 v) {
        return Vector2{(v.x / kPanelSize.x + 0.5f) * static_cast<float>(img.w()),
                       (v.y / kPanelSize.y + 0.5f) * static_cast<float>(img.h())};
    };
    // The two later grounds are dark, so their road is a lightened accent; the brighter zones use
    // cream.
    const Color road = zone >= 2 ? Mix(p.accent, Color::White(), 0.5f) : Color::Hex(0xf4ead0);
    const Color rim = Mix(p.ground, Color::Black(), 0.45f);
    // The first pass draws each dark rim and the second the road itself. In a single pass, the rim
    // of one stretch would cover the end of the stretch before it.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i + 1 < count; ++i) {
            const Vector2 a = toPixel(LocationPosition(zone, i, count)),
                          b = toPixel(LocationPosition(zone, i + 1, count));
            // Steps are about 7 pixels apart, wider than a rim's 5.2 pixel diameter, so the road
            // reads as separate dots. A 50 pixel stretch gets 7 steps. The minimum of 2 keeps the
            // division below valid and a short stretch visible.
            const int dots = std::max(2, static_cast<int>(glm::length(b - a) / 7.0f));
            for (int s = 0; s <= dots; ++s) {
                const Vector2 at = a + (b - a) * (static_cast<float>(s) / static_cast<float>(dots));
                img.Disc(at.x, at.y, pass == 0 ? 2.6f : 1.7f, pass == 0 ? rim : road);
            }
        }
    return img.Sprite("MapZone" + std::to_string(zone));
}

// The picture of a location: its zone's sky and ground and a castle of its own shape and banner.
std::shared_ptr<engine::Sprite> LocationPicture(int zone, int index) {
    const Palette p = ZonePalette(zone);
    Pixels img(64, 64);
    // The remainders here and below vary each castle by fixed rules, so a location keeps its look.
    // The horizon falls between rows 18 and 26.
    const int horizon = 18 + (index * 5 + zone * 3) % 9;
    // Ground is shaded in 4 x 4 pixel blocks, because the coordinates are divided before hashing.
    // The sky grows lighter towards the top.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            img.Set(x, y,
                    y < horizon ? Mix(p.ground, Color::Black(), 0.15f * Hash(x / 4, y / 4, index))
                                : Mix(p.sky, Color::White(), 0.3f * static_cast<float>(y) / 64.0f));
    const Color stone = Mix(Hsv(0.08f * static_cast<float>(zone) + 0.05f, 0.15f, 0.55f), Color::Black(),
                            0.1f * static_cast<float>(index % 3));
    // Neighbouring locations are 0.13 of a turn apart in hue. The sum may pass 1, as for location
    // 2 of zone 3 with 1.13, and Hsv wraps it to 0.13.
    const Color banner =
        Hsv(0.13f * static_cast<float>(index) + 0.29f * static_cast<float>(zone), 0.85f, 0.95f);
    const int towers = 1 + index % 3;
    // Always an even width from 16 to 24, so the keep centres exactly on column 32 and the last
    // battlement ends inside the wall.
    const int keepWidth = 16 + 2 * ((index * 7 + zone * 3) % 5);
    const int keepHeight = 14 + (index * 3 + zone) % 10;
    const int left = 32 - keepWidth / 2;
    img.Rect(left, horizon, left + keepWidth, horizon + keepHeight, stone);
    for (int bx = left; bx < left + keepWidth; bx += 4)
        img.Rect(bx, horizon + keepHeight, bx + 2, horizon + keepHeight + 3, stone);
    img.Rect(30, horizon, 34, horizon + 6, Color::Hex(0x2a1a10));
    for (int t = 0; t < towers; ++t) {
        // A single tower stands in the middle, which also avoids dividing by zero. Otherwise the
        // outer towers straddle the keep's edges: location 2 of zone 0 has a keep 24 wide starting
        // at column 20, and its three towers start at 16, 28 and 40.
        const int tx = towers == 1 ? 28 : left - 4 + t * (keepWidth + 8 - 8) / (towers - 1);
        // Towers rise 8, 11 or 14 pixels above the wall, and neighbouring towers differ because t
        // shifts the remainder.
        const int th = keepHeight + 8 + 3 * ((t + index) % 3);
        img.Rect(tx, horizon, tx + 8, horizon + th, Mix(stone, Color::White(), 0.1f));
        img.Rect(tx + 3, horizon + th, tx + 4, horizon + th + 8, Color::Hex(0x3a2a20));
        img.Rect(tx + 4, horizon + th + 4, tx + 10, horizon + th + 8, banner);
    }
    // The frame is painted last so that it lies over the scenery at the borders.
    for (int i = 0; i < 64; ++i) {
        for (int w = 0; w < 3; ++w) {
            img.Set(i, w, p.accent);
            img.Set(i, 63 - w, p.accent);
            img.Set(w, i, p.accent);
            img.Set(63 - w, i, p.accent);
        }
    }
    return img.Sprite("Location" + std::to_string(zone) + "_" + std::to_string(index));
}

// Paints a new sprite on each call, so BuildZonePanel makes its two once and shares them among its
// buttons.
std::shared_ptr<engine::Sprite> StarSprite(bool full) {
    Pixels img(64, 64);
    const Color fill = full ? kGold : Color::Hex(0x6a6a6a);
    const Color edge = full ? Color::Hex(0xb07a10) : Color::Hex(0x3a3a3a);
    auto inside = [](float x, float y, float scale) {
        // A five-pointed star: the radius allowed at this angle swings between the inner and outer points.
        const float r = std::hypot(x, y);
        // Angle from straight up (rows go up the picture), so one point stands at the top.
        const float a = std::atan2(x, y);
        // Folds the angle into one fifth of a turn. k is 1 at a point and 0 midway between two
        // points, so at scale 28 the allowed radius runs from 28 at a tip to 12.6 in a notch.
        const float sector = std::fmod(std::fabs(a), 2.0f * 3.14159265f / 5.0f);
        const float k = std::fabs(sector - 3.14159265f / 5.0f) / (3.14159265f / 5.0f);
        return r <= scale * (0.45f + 0.55f * k * k);
    };
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float fx = static_cast<float>(x) - 31.5f, fy = static_cast<float>(y) - 30.5f;
            // The larger star is painted first and the smaller one over it, which leaves the edge
            // colour as an outline.
            if (inside(fx, fy, 28.0f)) img.Set(x, y, edge);
            if (inside(fx, fy, 24.0f)) img.Set(x, y, fill);
        }
    return img.Sprite(full ? "StarFull" : "StarEmpty");
}

std::shared_ptr<engine::Sprite> RingSprite() {
    Pixels img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Measured from 31.5, the true middle of 64 columns, so the ring is symmetric and just
            // reaches the picture's sides.
            const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
            if (d <= 31.5f && d >= 26.0f) img.Set(x, y, kGold);
        }
    return img.Sprite("SelectCircle", 30.0f);
}

std::shared_ptr<engine::Sprite> CheckSprite(bool on) {
    Pixels img(32, 32);
    img.Rect(0, 0, 32, 32, Color::Hex(0xe8e8e8));
    img.Rect(3, 3, 29, 29, Color::Hex(0x303030));
    if (on)
        for (int i = 0; i < 14; ++i) {
            // The tick is two rows of overlapping discs. The short stroke falls from (7, 16) to
            // about (13.5, 8) and the long one climbs from (14, 8) to about (26, 25), so they join
            // at the bottom.
            img.Disc(7.0f + static_cast<float>(i) * 0.5f, 16.0f - static_cast<float>(i) * 0.6f, 2.0f, kGo);
            img.Disc(14.0f + static_cast<float>(i) * 0.9f, 8.0f + static_cast<float>(i) * 1.3f, 2.0f, kGo);
        }
    return img.Sprite(on ? "CheckOn" : "CheckOff");
}

// ---- fades ----

// The alpha of a canvas group or an image, following the state its animator plays: per state, alpha
// key frames over the state's seconds (held after the last). A group takes the pointer only in the state
// `liveState`.
class StateAlpha : public engine::Behaviour {
  public:
    // One point of a curve: seconds since the state began, and the alpha at that moment.
    struct Key {
        float time, alpha;
    };
    // The fade for one animator state, matched by name. Its keys must be in ascending time order,
    // because Sample takes the first key later than the current time.
    struct Curve {
        std::string state;
        std::vector<Key> keys;
        // The key frames scale the alpha the object had when the state began (a close from closed stays
        // closed).
        bool fromCurrent = false;
    };
    engine::Ref<engine::Animator> animator;
    // The group and the image are both optional. Whichever is set receives the alpha.
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::Image> image;
    std::vector<Curve> curves;
    // If left empty, the group takes the pointer in every state.
    std::string liveState;

    // Holds the first alpha before the first key and the last one after the final key, and
    // interpolates between. With FadeInBlack's keys, 0.3 seconds is halfway from alpha 1 at 0.2 to
    // 0 at 0.4, giving 0.5. An empty list means fully opaque.
    static float Sample(const std::vector<Key>& keys, float t) {
        if (keys.empty()) return 1.0f;
        if (t <= keys.front().time) return keys.front().alpha;
        for (size_t i = 1; i < keys.size(); ++i)
            if (t < keys[i].time) {
                const float f = (t - keys[i - 1].time) / (keys[i].time - keys[i - 1].time);
                return keys[i - 1].alpha + (keys[i].alpha - keys[i - 1].alpha) * f;
            }
        return keys.back().alpha;
    }

    void LateUpdate() override {
        const engine::Animator* a = animator.Get();
        if (!a) return;
        const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        // A new name or a clock that ran backwards marks a fresh start, so replaying the same
        // state counts too. lastAlpha_ still holds the previous frame's value here, which is the
        // alpha the object had on entry.
        if (info.name != state_ || info.normalizedTime < lastTime_) {
            state_ = std::string(info.name);
            entryAlpha_ = lastAlpha_;
        }
        lastTime_ = info.normalizedTime;
        // A state without a curve shows the object fully opaque.
        float alpha = 1.0f;
        // The curves work in seconds, so the normalized time is multiplied by the state's length.
        // If a popup is closed while half faded in, its entry alpha is 0.5, and midway through the
        // close it is 0.5 x 0.5 = 0.25 instead of jumping up to full first.
        for (const Curve& c : curves)
            if (info.IsName(c.state))
                alpha =
                    Sample(c.keys, info.normalizedTime * info.length) * (c.fromCurrent ? entryAlpha_ : 1.0f);
        lastAlpha_ = alpha;
        if (engine::CanvasGroup* g = group.Get()) {
            g->alpha = alpha;
            // Input follows the state and not the alpha: a popup accepts clicks from the start of
            // its appearing state and stops as soon as it begins to close.
            const bool live = liveState.empty() || info.IsName(liveState);
            g->interactable = live;
            g->blocksRaycasts = live;
        }
        if (engine::Image* i = image.Get()) {
            // Reads the colour back and replaces just the alpha, so the image keeps its tint.
            Color c = i->color();
            c.a = alpha;
            i->set_color(c);
        }
    }

  private:
    std::string state_;
    // Starting at zero means that a closing state played before anything else scales from 0 and
    // stays invisible.
    float lastTime_ = 0, lastAlpha_ = 0, entryAlpha_ = 0;
};

// Built on the first call and shared afterwards. The clip lengths matter because StateAlpha
// multiplies by them to get seconds: shortening one cuts off the later keys of its curve.
std::shared_ptr<const engine::AnimatorController> FadeController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("FadeToBlack");
        c->AddState("Black", engine::MakeClip("Black", 1.0f));
        c->AddState("FadeInBlack", engine::MakeClip("FadeInBlack", 0.4f));
        c->AddState("FadeBlack", engine::MakeClip("FadeBlack", 1.0f));
        return std::shared_ptr<const engine::AnimatorController>(c);
    }();
    return controller;
}

// One controller serves both location popups. Its state names must match those in the curves that
// Popup sets, since a state with no matching curve would show the popup at full alpha.
std::shared_ptr<const engine::AnimatorController> PopupController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("ObjectivesUI");
        c->AddState("Closed", engine::MakeClip("Closed", 1.0f));
        c->AddState("ObjectivesUIAppear", engine::MakeClip("ObjectivesUIAppear", 0.25f));
        c->AddState("ObjectivesUIClose", engine::MakeClip("ObjectivesUIClose", 0.2f));
        return std::shared_ptr<const engine::AnimatorController>(c);
    }();
    return controller;
}

// A full-stretch group that fades in and out with its animator; hidden (and not hit) until it appears.
engine::Animator* Popup(engine::GameObject* root) {
    auto* group = root->AddComponent<engine::CanvasGroup>();
    // Hidden by hand here because StateAlpha first writes to the group in its LateUpdate.
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
    auto* animator = root->AddComponent<engine::Animator>(PopupController());
    auto* fade = root->AddComponent<StateAlpha>();
    fade->animator = animator;
    fade->group = group;
    fade->liveState = "ObjectivesUIAppear";
    fade->curves = {{"Closed", {{0, 0}}},
                    {"ObjectivesUIAppear", {{0, 0}, {0.25f, 1}}},
                    {"ObjectivesUIClose", {{0, 1}, {0.2f, 0}}, true}};
    return animator;
}

// Keeps the whole zone panel in view of the map camera at any window shape.
class MapCameraFit : public engine::Behaviour {
  public:
    void Update() override {
        // The lower limit keeps the division by the aspect below from blowing up in an extremely
        // narrow window.
        const float aspect = std::max(0.1f, engine::Screen::aspect());
        // Half of a 60 degree vertical field of view, which the camera must have for these
        // distances to fit the panel.
        const float tanHalf = std::tan(glm::radians(30.0f));
        const float byHeight = 0.5f * kPanelSize.y * kPanelScale / tanHalf;
        const float byWidth = 0.5f * kPanelSize.x * kPanelScale / (tanHalf * aspect);
        // The larger distance wins, so neither side is cut off, and 2 percent is added as a
        // margin. At 16:9 both distances are about 7.79, putting the camera at -7.95; at 4:3 the
        // width needs 10.39, giving -10.6.
        transform().set_position({0, 0, -1.02f * std::max(byHeight, byWidth)});
    }
};

// The whole 1280 x 720 layout stays on screen whatever the window's shape: the scaler follows the width of
// a narrow window and the height of a wide one.
class ContainScaler : public engine::Behaviour {
  public:
    void Update() override {
        // 0 follows the width and 1 the height. A 4:3 window has aspect 1.33, below 1.78, so it
        // follows the width.
        if (auto* scaler = GetComponent<engine::CanvasScaler>())
            scaler->matchWidthOrHeight = engine::Screen::aspect() < 1280.0f / 720.0f ? 0.0f : 1.0f;
    }
};

// Screen canvas for this scene. The orders in use are 10 for the map interface, 50 for the
// notification and 100 for the fade, so each covers the ones before it.
engine::GameObject* MapCanvas(std::string name, int sortingOrder) {
    engine::GameObject* canvas = ui::ScreenCanvas(std::move(name), sortingOrder);
    // Runs the scaler's choice once now, so the canvas does not wait for its first update to get
    // the right match.
    canvas->AddComponent<ContainScaler>()->Update();
    return canvas;
}

// ---- the zone panels ----

engine::GameObject* BuildZonePanel(int zone) {
    // Comes first because the background and the button loop both ask the campaign table for the
    // zone's locations.
    CampaignTable::InitCampaign();
    engine::GameObject* root = engine::GameObject::Create("MapZone" + std::to_string(zone));
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->set_renderMode(engine::Canvas::RenderMode::WorldSpace);
    root->transform().set_localScale({kPanelScale, kPanelScale, kPanelScale});
    engine::EnsureRectTransform(*root).set_sizeDelta(kPanelSize);

    engine::Image* background =
        ui::Panel("Zone background", root->transform(), Place::Stretch(), Color::White());
    background->set_sprite(ZoneBackground(zone));

    engine::GameObject* buttons = ui::Group("Buttons", root->transform(), Place::Stretch());
    auto* list = buttons->AddComponent<MapZoneButtons>();
    const auto starFull = StarSprite(true), starEmpty = StarSprite(false);
    const int count = CampaignTable::GetLocationCount(zone);
    for (int i = 0; i < count; ++i) {
        // The same function placed the road's joints in the background, so each button sits on the
        // road. Moving locations anywhere else would separate the two.
        const Vector2 at = LocationPosition(zone, i, count);
        engine::Image* face =
            ui::Panel(LocationButtonName(zone, i), buttons->transform(),
                      Place::At({0.5f, 0.5f}, at, {kButtonSize, kButtonSize}), Color::White());
        face->set_sprite(LocationPicture(zone, i));
        auto* press = face->gameObject().AddComponent<engine::Button>();
        auto* location = face->gameObject().AddComponent<LocationButton>();
        // These two numbers tell the button which location it stands for, and must agree with the
        // picture and the object name above.
        location->_zoneIndex = zone;
        location->_locationIndex = i;
        location->_squareImage = face;
        location->_starFull = starFull;
        location->_starEmpty = starEmpty;
        press->onClick.AddListener(location, &LocationButton::OnPress);
        // Appended in location order, so a position in the list equals the location index.
        list->_locationButtons.emplace_back(location);
        ui::Label("Location number", face->transform(), Place::At({0.5f, 0}, {0, -22}, {120, 40}),
                  std::to_string(i + 1), 30, engine::TextAnchor::MiddleCenter, Color::White());
        // The arrow goes to the very first location of the campaign and to no other.
        if (zone == 0 && i == 0) BuildFirstMissionArrow(face->gameObject());
    }

    auto* zoneUi = root->AddComponent<MapZoneUI>();
    zoneUi->_canvas = canvas;
    zoneUi->_buttons = buttons;
    return root;
}

// ---- the scene ----

engine::Text* BuildTopBar(engine::Transform& canvas, MapScreenController& map) {
    engine::Image* bar = ui::Panel("Top bar", canvas, Place::At({0.5f, 1}, {0, 0}, {1280, 86}, {0.5f, 1}),
                                   Color{0, 0, 0, 0.45f});
    // The name takes the middle half of the bar. The quarter on the left, 320 units, leaves room
    // for the privacy button, which ends at 220.
    map._textZoneName =
        ui::Label("Zone name text", bar->transform(), Place::Stretch({0.25f, 0}, {0.75f, 1}), "", 44);
    engine::Image* star =
        ui::Panel("Star icon", bar->transform(), Place::At({1, 0.5f}, {-190, 0}, {56, 56}), Color::White());
    star->set_sprite(StarSprite(true));
    // A decoration must not catch presses. The same setting recurs below on other pictures that
    // are not buttons.
    star->set_raycastTarget(false);
    map._textCollectedStars =
        ui::Label("Collected stars text", bar->transform(), Place::At({1, 0.5f}, {-90, 0}, {140, 60}), "0/7",
                  40, engine::TextAnchor::MiddleLeft, kGold);
    return map._textZoneName.Get();
}

void BuildPaging(engine::Transform& canvas, MapScreenController& map) {
    // The arrows are anchored to the screen's sides and reach 60 + 45 = 105 units inward. In a
    // narrow window that is 535 units from the centre, and at 1.275 panel units each it gives the
    // 682 that LocationPosition must stay within.
    ui::TextButton("Previous zone button", canvas, Place::At({0, 0.5f}, {60, 60}, {90, 140}), "<",
                   Call(&map, &MapScreenController::OnButtonPreviousZone), Color{0, 0, 0, 0.55f});
    ui::TextButton("Next zone button", canvas, Place::At({1, 0.5f}, {-60, 60}, {90, 140}), ">",
                   Call(&map, &MapScreenController::OnButtonNextZone), Color{0, 0, 0, 0.55f});
    // Loads the other scene directly, without passing through the map controller.
    ui::TextButton(
        "Two players button", canvas, Place::At({0, 0}, {110, 50}, {180, 60}), "2 PLAYERS",
        [] { engine::SceneManager::LoadScene(kTwoPlayerScene); }, Color{0, 0, 0, 0.55f});
}

void BuildLockedBanner(engine::Transform& canvas, MapScreenController& map) {
    engine::Image* banner = ui::Panel("Zone locked", canvas, Place::At({0.5f, 0.5f}, {0, 150}, {820, 170}),
                                      Color{0.35f, 0.06f, 0.05f, 0.92f});
    // Lets presses through the banner's background to whatever lies behind it.
    banner->set_raycastTarget(false);
    ui::Label("Zone locked title", banner->transform(), Place::Stretch({0, 0.55f}, {1, 1}), "LOCKED", 40,
              engine::TextAnchor::MiddleCenter, kGold);
    map._textZoneLocked =
        ui::Label("Zone locked text", banner->transform(), Place::Stretch({0.03f, 0}, {0.97f, 0.6f}), "", 34);
    // The controller gets the whole banner object, so switching it takes the title and text along.
    // It is left active here.
    map._zoneLockedUI = &banner->gameObject();
}

// One root holds two alternative panels, the objectives and the request for more stars, and both
// fade together through the root's group. The popup component gets the references it needs to
// choose between them, and the buttons report to the map controller.
LocationObjectivesUIOnMap* BuildFirstPopup(engine::Transform& canvas, MapScreenController& map) {
    engine::GameObject* root = ui::Group("Location objectives", canvas, Place::Stretch());
    auto* popup = root->AddComponent<LocationObjectivesUIOnMap>();
    popup->_UIAnimator = Popup(root);
    popup->_starOn = StarSprite(true);
    popup->_starOff = StarSprite(false);

    engine::Image* panel =
        ui::Panel("Objectives", root->transform(), Place::At({0.5f, 0.5f}, {0, -40}, {680, 380}), kPanel);
    ui::Label("Objectives title", panel->transform(), Place::Stretch({0, 0.78f}, {1, 1}), "Objectives", 40,
              engine::TextAnchor::MiddleCenter, kGold);
    popup->_objectivesText =
        ui::Label("Objectives text", panel->transform(), Place::Stretch({0.05f, 0.35f}, {0.95f, 0.78f}),
                  "Defeat the enemy army to win this location's star.", 30);
    engine::Image* star = ui::Panel("Objectives star", panel->transform(),
                                    Place::At({0.5f, 0.3f}, {0, 0}, {64, 64}), Color::White());
    star->set_sprite(popup->_starOff);
    star->set_raycastTarget(false);
    // The popup keeps a list of stars, and this layout puts one in it.
    popup->_stars.emplace_back(star);
    ui::TextButton("Objectives start button", panel->transform(), Place::At({0.5f, 0}, {-120, 50}, {200, 70}),
                   "Start", Call(&map, &MapScreenController::OnButtonStartMission), kGo);
    ui::TextButton("Objectives close button", panel->transform(), Place::At({0.5f, 0}, {120, 50}, {200, 70}),
                   "Close", Call(&map, &MapScreenController::CloseObjectivesUI), kStop);
    popup->_objectivesUI = &panel->gameObject();

    engine::Image* need = ui::Panel("Need more stars", root->transform(),
                                    Place::At({0.5f, 0.5f}, {0, -40}, {680, 300}), kPanel);
    popup->_needMoreStarsText =
        ui::Label("Need more stars text", need->transform(), Place::Stretch({0.05f, 0.35f}, {0.95f, 0.95f}),
                  "Win more battles in this zone to open this location.", 32);
    ui::TextButton("Need more stars close button", need->transform(),
                   Place::At({0.5f, 0}, {0, 55}, {220, 70}), "OK",
                   Call(&map, &MapScreenController::CloseObjectivesUI), kStop);
    popup->_needMoreStarsUI = &need->gameObject();
    // Starts inactive because both panels share the same middle of the screen and would otherwise
    // overlap.
    need->gameObject().SetActive(false);
    return popup;
}

// Follows the same pattern as the first popup, but sits along the bottom edge and shows a picture,
// a title and a ticked goal.
LocationObjectivesUIOnMapNew* BuildSecondPopup(engine::Transform& canvas, MapScreenController& map) {
    engine::GameObject* root = ui::Group("Mission objectives", canvas, Place::Stretch());
    auto* popup = root->AddComponent<LocationObjectivesUIOnMapNew>();
    popup->_UIAnimator = Popup(root);
    popup->_checkmarkOnSprite = CheckSprite(true);
    popup->_checkmarkOffSprite = CheckSprite(false);

    engine::Image* panel = ui::Panel("Mission panel", root->transform(),
                                     Place::At({0.5f, 0}, {0, 16}, {1120, 320}, {0.5f, 0}), kPanel);
    popup->_objectiveIcon = ui::Panel("Mission icon", panel->transform(),
                                      Place::At({0, 0.5f}, {140, 0}, {230, 230}), Color::White());
    popup->_objectiveIcon->set_raycastTarget(false);
    // Two lines of the larger title size fit above the goal line, left of the close button.
    popup->_objectivesText =
        ui::Label("Mission title", panel->transform(), Place::At({0, 1}, {280, -18}, {750, 150}, {0, 1}), "",
                  LocationObjectivesUIOnMapNew::kShortTitleSize, engine::TextAnchor::MiddleLeft, kGold);
    popup->_checkbox = ui::Panel("Mission checkbox", panel->transform(),
                                 Place::At({0, 0.5f}, {300, -36}, {36, 36}), Color::White());
    popup->_checkbox->set_sprite(popup->_checkmarkOffSprite);
    popup->_checkbox->set_raycastTarget(false);
    ui::Label("Mission goal text", panel->transform(), Place::At({0, 0.5f}, {340, -36}, {500, 44}, {0, 0.5f}),
              "Defeat the enemy army", 30, engine::TextAnchor::MiddleLeft);
    ui::TextButton("Start mission button", panel->transform(), Place::At({1, 0}, {-150, 56}, {240, 80}),
                   "Start", Call(&map, &MapScreenController::OnButtonStartMission), kGo);
    // Unlike the first popup, whose close buttons call the map controller, this one calls the
    // popup itself.
    ui::TextButton("Close mission button", panel->transform(), Place::At({1, 1}, {-36, -36}, {56, 56}), "X",
                   Call(popup, &LocationObjectivesUIOnMapNew::CloseObjectives), kStop);
    popup->_objectivesUI = &panel->gameObject();

    engine::Image* need = ui::Panel("Mission need more stars", root->transform(),
                                    Place::At({0.5f, 0}, {0, 16}, {1120, 200}, {0.5f, 0}), kPanel);
    popup->_needMoreStarsText = ui::Label("Mission need more stars text", need->transform(), Place::Stretch(),
                                          "Win more battles in this zone to open this location.", 32);
    popup->_needMoreStarsUI = &need->gameObject();
    // Both panels are anchored to the same bottom edge, so this one starts inactive.
    need->gameObject().SetActive(false);
    return popup;
}

NotificationWindow* BuildNotification() {
    engine::GameObject* canvas = MapCanvas("Notification canvas", 50);
    auto* window = canvas->AddComponent<NotificationWindow>();
    engine::Image* shade =
        ui::Panel("Notification panel", canvas->transform(), Place::Stretch(), Color{0, 0, 0, 0.5f});
    engine::Image* box = ui::Panel("Notification box", shade->transform(),
                                   Place::At({0.5f, 0.5f}, {0, 0}, {760, 300}), kPanel);
    window->_notificationText =
        ui::Label("Notification text", box->transform(), Place::Stretch({0.05f, 0.35f}, {0.95f, 0.95f}), "",
                  38, engine::TextAnchor::MiddleCenter, kGold);
    ui::TextButton("Notification OK button", box->transform(), Place::At({0.5f, 0}, {0, 55}, {220, 70}), "OK",
                   Call(window, &NotificationWindow::OnButtonOk), kGo);
    // The component sits on the canvas while the window it controls is the shade below it.
    // Deactivating the shade leaves the component's own object active, so the window can be shown
    // again.
    window->_window = &shade->gameObject();
    return window;
}

// Covers the whole screen with one black image whose alpha follows the animator. The returned
// animator is what the controller uses to start a fade.
engine::Animator* BuildFadeToBlack() {
    engine::GameObject* canvas = MapCanvas("Fade canvas", 100);
    engine::Image* black = ui::Panel("Fade to black", canvas->transform(), Place::Stretch(), Color::Black());
    auto* animator = black->gameObject().AddComponent<engine::Animator>(FadeController());
    auto* fade = black->gameObject().AddComponent<StateAlpha>();
    fade->animator = animator;
    fade->image = black;
    // FadeInBlack is a blink: dark by 0.1 seconds, held until 0.2, clear again at 0.4. FadeBlack
    // is fully dark at 0.8 and holds that for the rest of its one-second clip.
    fade->curves = {{"Black", {{0, 1}}},
                    {"FadeInBlack", {{0, 0}, {0.1f, 1}, {0.2f, 1}, {0.4f, 0}}},
                    {"FadeBlack", {{0, 0}, {0.8f, 1}}}};
    return animator;
}

engine::AudioSource* Sound(engine::Transform& parent, std::string name, std::string_view clip) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), &parent);
    auto* source = go->AddComponent<engine::AudioSource>();
    // Without this the source could sound as soon as the scene starts, instead of when it is told
    // to play.
    source->set_playOnAwake(false);
    source->set_clip(SoundBank::Get(clip));
    return source;
}

} // namespace

// Gives code outside this file access to the star picture, whose painter is private to it. Each
// call paints the picture again, so keep the result if it is needed often.
std::shared_ptr<engine::Sprite> MapStarSprite(bool full) {
    return StarSprite(full);
}

std::shared_ptr<engine::Sprite> MapLocationPicture(int zone, int index) {
    return LocationPicture(zone, index);
}

// Button objects are named through this one function, for example "Location 0_3", so code that
// looks a button up by name should call it too.
std::string LocationButtonName(int zone, int index) {
    return "Location " + std::to_string(zone) + "_" + std::to_string(index);
}

bool LoadGameTexts(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = DataDir(dataDir) / "texts.toml";
    const std::string name = file.filename().string();
    std::vector<std::string> errors;
    // Texts wait here until the whole file has been checked. If anything is wrong none are
    // applied, and the localization keeps what it had.
    std::vector<std::tuple<std::string, std::string, std::string>> texts;
    if (const std::optional<std::string> text = ReadDataFile(file, errors))
        if (const std::optional<toml::table> root = ParseDataFile(*text, name, errors)) {
            for (const auto& [code, node] : *root) {
                const std::string where = name + ": [" + std::string(code.str()) + "]";
                const toml::table* table = node.as_table();
                if (!table) {
                    errors.push_back(where + ": expected a table of texts");
                    // Goes on to the next language, so one run reports as many mistakes as it can.
                    continue;
                }
                FieldReader in(*table, where, errors);
                for (const auto& [key, value] : *table)
                    texts.emplace_back(std::string(code.str()), std::string(key.str()),
                                       in.Text(key.str(), true));
            }
            // English is the one language checked for completeness. A missing EN entry and one
            // that is not a table both give a null pointer here and end in the else branch.
            if (const toml::table* english = (*root)["EN"].as_table()) {
                FieldReader in(*english, name + ": [EN]", errors);
                for (const char* key : kTextKeys)
                    if (!english->get(key)) in.Fail(key, "missing");
            } else {
                errors.push_back(name + ": [EN]: missing");
            }
        }
    LogErrors(errors);
    if (!errors.empty()) return false;
    for (const auto& [code, key, text] : texts)
        engine::Localization::SetText(code, key, text);
    return true;
}

bool RegisterMapScene(const std::filesystem::path& dataDir) {
    // A failure here does not stop the registration: the map remains available, and the caller
    // learns of the problem from the return value.
    const bool ok = LoadGameTexts(dataDir);
    CampaignTable::InitCampaign();
    // Registers factories and builds nothing yet. The lambda copies the zone number because it
    // outlives the loop variable.
    for (int zone = 0; zone < MapScreenController::kZoneCount; ++zone)
        engine::Resources::Register("MenuMap/ZonesNewUI/MapZone" + std::to_string(zone),
                                    [zone] { return BuildZonePanel(zone); });
    RegisterScene("Map", BuildMapScene);
    return ok;
}

void BuildMapScene() {
    engine::GameObject* cameraObject = engine::GameObject::Create("Map Camera");
    cameraObject->set_tag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::Hex(0x10141c);
    // Places the camera immediately, so it does not depend on the first update to stand at the
    // right distance.
    cameraObject->AddComponent<MapCameraFit>()->Update();

    // A panel of its own over the zone panel, so that it is drawn on top of the buttons.
    engine::GameObject* circle = engine::GameObject::Create("Select circle");
    auto* circleCanvas = circle->AddComponent<engine::Canvas>();
    circleCanvas->set_renderMode(engine::Canvas::RenderMode::WorldSpace);
    // Below the 10 of the map interface, so the ring lies over the zone panel but under the bars
    // and popups.
    circleCanvas->set_sortingOrder(5);
    circleCanvas->set_worldCamera(camera);
    circle->transform().set_localScale({kPanelScale, kPanelScale, kPanelScale});
    // 170 + 50 = 220 units, which is 25 beyond the button on each side.
    engine::EnsureRectTransform(*circle).set_sizeDelta({kButtonSize + 50, kButtonSize + 50});
    engine::Image* ring =
        ui::Panel("Select circle ring", circle->transform(), Place::Stretch(), Color::White());
    ring->set_sprite(RingSprite());
    // The ring lies over the selected button, so it must let presses through to it.
    ring->set_raycastTarget(false);
    // Parked away from the view until the controller moves it to a location.
    circle->transform().set_position(MapScreenController::kOutOfSight);

    // The window hides itself when it starts, so it must start before the controller that may show it.
    NotificationWindow* notification = BuildNotification();

    engine::GameObject* controllerObject = engine::GameObject::Create("MapScreenController");
    auto* map = controllerObject->AddComponent<MapScreenController>();
    map->_mapCamera = camera;
    map->SelectCircle = &circle->transform();
    map->_notificationWindow = notification;
    map->_selectZoneAudio = Sound(controllerObject->transform(), "Select zone audio", "SelectZone");
    map->_zoneUnlockedAudio = Sound(controllerObject->transform(), "Zone unlocked audio", "ZoneUnlocked");

    // The bar, banner, arrows and both popups share this canvas. The popups are added last, after
    // the controls they have to cover.
    engine::GameObject* canvas = MapCanvas("Map UI", 10);
    BuildTopBar(canvas->transform(), *map);
    BuildLockedBanner(canvas->transform(), *map);
    BuildPaging(canvas->transform(), *map);
    map->_locationObjectivesUIOnMapNew = BuildSecondPopup(canvas->transform(), *map);
    map->_locationObjectivesUIOnMap = BuildFirstPopup(canvas->transform(), *map);

    map->_fadeToBlack = BuildFadeToBlack();

    // In the top bar's free left end.
    PrivacyPolicy* privacy = BuildPrivacyScreens(true, Place::At({0, 1}, {20, -21}, {200, 44}, {0, 1}));
    // The controller receives the object and not the component, as it does for the locked banner.
    map->_privacyPolicy = &privacy->gameObject();
    BuildReview();
}

} // namespace pinfolk
