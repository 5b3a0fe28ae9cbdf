/*
 * Reads and writes the settings in the key-value store, guided by one table that gives each key
 * its type, range and default. Read checks a stored value against that table and yields nothing
 * when it cannot be used; ReadOrDefault then fills in the default. ApplyCamera copies four of the
 * results into CamController's static fields, so it has to run again after those settings change.
 */
#include "ui/StoredSettings.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "ui/CamController.h"

namespace pinfolk {
namespace {

using K = StoredSettings::Keys;
using T = StoredSetting::Type;

std::string Number(float v) {
    // std::to_string writes six decimals, so 0.45 arrives as 0.450000 and leaves as 0.45. Zeros go
    // first, then a bare point: 100.000000 becomes "100." and then 100, its own zeros protected by
    // the point.
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

} // namespace

const std::vector<StoredSetting>& StoredSettings::All() {
    // Columns are key, type, minimum, maximum and default. Defaults are returned without a range
    // check, so keep each one inside its own range. The list is built once and lives until the
    // program ends, so pointers and references into it stay valid.
    static const std::vector<StoredSetting> all{
        {K::QualityLevel, T::Int, 0, 5, 3},
        {K::AntiAliasing, T::Int, 0, 8, 0},
        {K::Vsync, T::Int, 0, 4, 1},
        {K::TextureQuality, T::Int, 0, 3, 0},
        {K::AmbientLight, T::Float, 0, 1, 0.45f},
        {K::Volume, T::Float, 0, 1, 1},
        {K::ShadowDistance, T::Int, 0, 300, 150},
        {K::ShadowCascades, T::Int, 0, 2, 2},
        {K::CamMoveSpeed, T::Float, 1, 100, 20},
        {K::CamZoomSpeed, T::Float, 10, 1000, 300},
        {K::CamMouseSensitivity, T::Float, 10, 500, 100},
        {K::CamClampAngle, T::Float, 10, 89, 80},
        {K::BlendWeights, T::Int, 0, 2, 2},
        {K::AnisotropicFiltering, T::Int, 0, 2, 1},
        {K::ShadowProjection, T::Int, 0, 1, 1},
    };
    return all;
}

const StoredSetting* StoredSettings::Find(std::string_view key) {
    for (const StoredSetting& s : All())
        if (s.key == key) return &s;
    return nullptr;
}

// Needs a key that is in the table; for a key that may be unknown, call Find and test for null.
const StoredSetting& StoredSettings::Get(std::string_view key) {
    const StoredSetting* s = Find(key);
    assert(s && "not a setting key");
    return *s;
}

std::optional<float> StoredSettings::Read(std::string_view key) {
    const StoredSetting& s = Get(key);
    // A key that was never stored is normal and logs nothing, unlike the bad values below.
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    float v = 0.0f;
    if (s.type == T::Int) {
        // The smallest int serves as the fallback that marks a value GetInt could not supply; it
        // lies outside every range in the table, so no valid setting is lost.
        constexpr int kNone = std::numeric_limits<int>::min();
        const int i = engine::PlayerPrefs::GetInt(key, kNone);
        if (i == kNone) {
            engine::Log::Warning("Settings: stored " + std::string(key) + " is not a whole number; using " +
                                 Number(s.defaultValue));
            return std::nullopt;
        }
        v = static_cast<float>(i);
    } else {
        v = engine::PlayerPrefs::GetFloat(key, std::nanf(""));
        // NaN has to be caught before the range test, because it compares false with both bounds
        // and would pass.
        if (std::isnan(v)) {
            engine::Log::Warning("Settings: stored " + std::string(key) + " is not a number; using " +
                                 Number(s.defaultValue));
            return std::nullopt;
        }
    }
    // Both bounds are allowed. A stored volume of 1.5 logs "1.5 is outside 0 to 1; using 1" and
    // yields nothing; the stored value itself is left as it is.
    if (v < s.min || v > s.max) {
        engine::Log::Warning("Settings: stored " + std::string(key) + " = " + Number(v) + " is outside " +
                             Number(s.min) + " to " + Number(s.max) + "; using " + Number(s.defaultValue));
        return std::nullopt;
    }
    return v;
}

float StoredSettings::ReadOrDefault(std::string_view key) {
    return Read(key).value_or(Get(key).defaultValue);
}

bool StoredSettings::Write(std::string_view key, float value) {
    const StoredSetting& s = Get(key);
    // Truncation turns 2.9 into 2. The range is not checked on this side but on reading.
    if (s.type == T::Int) return engine::PlayerPrefs::SetInt(key, static_cast<int>(std::trunc(value)));
    return engine::PlayerPrefs::SetFloat(key, value);
}

bool StoredSettings::AllStored() {
    for (const StoredSetting& s : All())
        if (!engine::PlayerPrefs::HasKey(s.key)) return false;
    return true;
}

void StoredSettings::DeleteAll() {
    for (const StoredSetting& s : All())
        engine::PlayerPrefs::DeleteKey(s.key);
}

void StoredSettings::ApplyCamera() {
    CamController::movespeed = ReadOrDefault(K::CamMoveSpeed);
    CamController::zoomSpeed = ReadOrDefault(K::CamZoomSpeed);
    CamController::mouseSensitivity = ReadOrDefault(K::CamMouseSensitivity);
    CamController::clampAngle = ReadOrDefault(K::CamClampAngle);
}

} // namespace pinfolk
