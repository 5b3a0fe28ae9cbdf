#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace pinfolk {

// One setting kept in the key-value store: its key, the type it is stored as, the range a stored value must
// lie in to be used, and the value used when it is missing or bad.
struct StoredSetting {
    enum class Type { Int, Float };
    std::string_view key;
    Type type;
    float min, max;
    float defaultValue;
};

// The settings screen's stored keys, in the order they are written. Only these keys are ever written or
// deleted here, so progress and consent stay whatever the settings do.
class StoredSettings {
  public:
    StoredSettings() = delete;

    struct Keys {
        static constexpr std::string_view QualityLevel = "QualityLevel";
        static constexpr std::string_view AntiAliasing = "AntiAliasing";
        static constexpr std::string_view Vsync = "Vsync";
        static constexpr std::string_view TextureQuality = "textureQuality";
        static constexpr std::string_view AmbientLight = "ambientLight";
        static constexpr std::string_view Volume = "volume";
        static constexpr std::string_view ShadowDistance = "shadowDistance";
        static constexpr std::string_view ShadowCascades = "shadowCascades";
        static constexpr std::string_view CamMoveSpeed = "camMoveSpeed";
        static constexpr std::string_view CamZoomSpeed = "camZoomSpeed";
        static constexpr std::string_view CamMouseSensitivity = "camMouseSensitivity";
        static constexpr std::string_view CamClampAngle = "camClampAngle";
        static constexpr std::string_view BlendWeights = "blendWeights";
        static constexpr std::string_view AnisotropicFiltering = "anisotropicFiltering";
        static constexpr std::string_view ShadowProjection = "shadowProjection";
    };

    static const std::vector<StoredSetting>& All();
    // None for a key that is not a setting.
    static const StoredSetting* Find(std::string_view key);
    static const StoredSetting& Get(std::string_view key); // a key of Keys

    // The stored value when it is there, of its type and within its range; none otherwise. A value of the
    // wrong type or out of range logs one warning naming the key, the value and the range.
    static std::optional<float> Read(std::string_view key);
    // Read, or the setting's default.
    static float ReadOrDefault(std::string_view key);
    // Stores the value as the key's type (an int truncated toward zero); false when the store refused it.
    static bool Write(std::string_view key, float value);
    // Every setting key exists in the store.
    static bool AllStored();
    // Deletes the setting keys, and only those.
    static void DeleteAll();

    // The free camera's speeds and pitch limit from the store (or the defaults).
    static void ApplyCamera();
};

} // namespace pinfolk
