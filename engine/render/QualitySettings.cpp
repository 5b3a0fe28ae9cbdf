/*
 * Keeps the graphics quality values in one state shared by all callers, filled from a table of
 * levels. Choosing a level copies its row over the values; a setter then changes a single value
 * and leaves the reported level as it was. Level changes, Reset and real changes of anti-aliasing
 * or vertical sync call the renderer at once, while the other setters only store.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// The rows of kLevels fill these fields by position, so a change of order here must be made there
// too.
struct Level {
    int antiAliasing, vSyncCount, masterTextureLimit;
    ShadowQuality shadows;
    float shadowDistance;
    int shadowCascades;
};

// Shadow distances cover a battlefield seen whole from its camera, about 100 world units away. The first
// level is the one the map screen sets, so it keeps hard shadows.
constexpr Level kLevels[] = {
    {0, 0, 1, ShadowQuality::HardOnly, 150, 1}, {0, 0, 0, ShadowQuality::HardOnly, 150, 1},
    {0, 1, 0, ShadowQuality::HardOnly, 200, 1}, {2, 1, 0, ShadowQuality::All, 250, 2},
    {4, 1, 0, ShadowQuality::All, 300, 2},      {8, 1, 0, ShadowQuality::All, 400, 4},
};
constexpr int kDefaultLevel = 2;

// The last three values are outside Level, so a level change leaves them alone and only Reset
// restores them.
struct State {
    int level = kDefaultLevel;
    Level values = kLevels[kDefaultLevel];
    ShadowProjection projection = ShadowProjection::StableFit;
    BlendWeights blendWeights = BlendWeights::TwoBones;
    AnisotropicFiltering anisotropic = AnisotropicFiltering::Enable;
};

State& S() {
    static State s;
    return s;
}

void ApplyToRenderer() {
    // Without a render system the values are still stored.
    if (RenderSystem* rs = RenderSystem::Get()) rs->renderer().ApplyQuality();
}

} // namespace

const std::vector<std::string>& QualitySettings::names() {
    // Must match kLevels in count and order, since a level number indexes both.
    static const std::vector<std::string> n{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return n;
}

int QualitySettings::GetQualityLevel() {
    return S().level;
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    level = std::clamp(level, 0, static_cast<int>(std::size(kLevels)) - 1);
    S().level = level;
    // Read before the row overwrites it: going from level 5 to level 2 without leave keeps 8
    // samples instead of 0.
    int aa = S().values.antiAliasing;
    S().values = kLevels[level];
    // Anti-aliasing is the expensive change: without leave to apply it, the old sample count stays.
    if (!applyExpensiveChanges) S().values.antiAliasing = aa;
    ApplyToRenderer();
}

int QualitySettings::antiAliasing() {
    return S().values.antiAliasing;
}

void QualitySettings::set_antiAliasing(int samples) {
    // 6 becomes 4, and 1 or a negative count becomes 0. Comparing after rounding spares the
    // renderer a call when nothing changes.
    int v = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
    if (v == S().values.antiAliasing) return;
    S().values.antiAliasing = v;
    ApplyToRenderer();
}

int QualitySettings::vSyncCount() {
    return S().values.vSyncCount;
}

void QualitySettings::set_vSyncCount(int count) {
    int v = std::clamp(count, 0, 4);
    if (v == S().values.vSyncCount) return;
    S().values.vSyncCount = v;
    ApplyToRenderer();
}

int QualitySettings::masterTextureLimit() {
    return S().values.masterTextureLimit;
}
void QualitySettings::set_masterTextureLimit(int limit) {
    S().values.masterTextureLimit = std::max(limit, 0);
}

ShadowQuality QualitySettings::shadows() {
    return S().values.shadows;
}
void QualitySettings::set_shadows(ShadowQuality q) {
    S().values.shadows = q;
}

float QualitySettings::shadowDistance() {
    return S().values.shadowDistance;
}
void QualitySettings::set_shadowDistance(float d) {
    S().values.shadowDistance = std::max(d, 0.0f);
}

int QualitySettings::shadowCascades() {
    return S().values.shadowCascades;
}
void QualitySettings::set_shadowCascades(int c) {
    // 3 becomes 2, and anything below 2 becomes 1.
    S().values.shadowCascades = c >= 4 ? 4 : c >= 2 ? 2 : 1;
}

ShadowProjection QualitySettings::shadowProjection() {
    return S().projection;
}
void QualitySettings::set_shadowProjection(ShadowProjection p) {
    S().projection = p;
}

BlendWeights QualitySettings::blendWeights() {
    return S().blendWeights;
}
void QualitySettings::set_blendWeights(BlendWeights w) {
    S().blendWeights = w;
}

AnisotropicFiltering QualitySettings::anisotropicFiltering() {
    return S().anisotropic;
}
void QualitySettings::set_anisotropicFiltering(AnisotropicFiltering a) {
    S().anisotropic = a;
}

void QualitySettings::Reset() {
    S() = State{};
    ApplyToRenderer();
}

} // namespace engine
