#include "content/OutroScenes.h"

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "game/OutroScene.h"
#include "ui/UiBuilder.h"

namespace pinfolk {
namespace {

using engine::Color;
using ui::Place;

// Brings its image from clear to its colour over `seconds` each time it is shown.
class FadeInOnEnable : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> image;
    float seconds = 1.5f;

    void OnEnable() override {
        shownAt_ = engine::Time::time();
        Apply(0.0f);
    }
    void Update() override { Apply(seconds > 0 ? (engine::Time::time() - shownAt_) / seconds : 1.0f); }

  private:
    void Apply(float t) {
        if (engine::Image* i = image.Get()) {
            Color c = i->color();
            c.a = t < 0 ? 0 : (t > 1 ? 1 : t);
            i->set_color(c);
        }
    }
    float shownAt_ = 0;
};

void BuildOutro(std::string_view title, std::string_view line, const Color& backdrop, std::string next) {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->set_tag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = backdrop;

    engine::GameObject* canvas = ui::ScreenCanvas("Outro UI", 10);
    ui::Panel("Outro backdrop", canvas->transform(), Place::Stretch(), backdrop);
    ui::Label("Outro title", canvas->transform(), Place::Stretch({0, 0.5f}, {1, 0.85f}), title, 72,
              engine::TextAnchor::MiddleCenter, Color::Hex(0xffd24a));
    ui::Label("Outro text", canvas->transform(), Place::Stretch({0.1f, 0.2f}, {0.9f, 0.5f}), line, 36);

    engine::Image* fade = ui::Panel("Fade", canvas->transform(), Place::Stretch(), Color::Black());
    auto* fader = fade->gameObject().AddComponent<FadeInOnEnable>();
    fader->image = fade;
    fader->seconds = 2.0f;

    engine::GameObject* outro = engine::GameObject::Create("OutroScene");
    auto* scene = outro->AddComponent<OutroScene>();
    scene->_fade = &fade->gameObject();
    scene->_nextSceneName = std::move(next);
}

} // namespace

void RegisterOutroScenes() {
    engine::SceneManager::Register("Outro0", [] {
        BuildOutro("Victory!", "The last castle of Hell has fallen. All four zones are yours.",
                   Color::Hex(0x3a0c08), "Outro1");
    });
    engine::SceneManager::Register("Outro1", [] {
        BuildOutro("The End", "Thank you for playing Pinfolk.", Color::Hex(0x10141c), "Map");
    });
}

} // namespace pinfolk
