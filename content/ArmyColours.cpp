/*
 * Loads the army colours from colours.toml, keeps them in one list for the whole process and
 * builds the colour selection scene from it. RegisterArmyColours has to succeed first: it parses
 * the file, replaces the list and only then registers the scene. The scene builder and
 * AddMaterialsSettings both walk that list in file order, so an index means the same colour for a
 * swatch, a material and a sprite. A file with any error is rejected whole, with its errors logged
 * together.
 */
#include "content/ArmyColours.h"

#include <memory>

#include "battle/MaterialsSettings.h"
#include "battle/UnitColors.h"
#include "content/DataFile.h"
#include "content/UnitFigure.h"
#include "content/UnitLook.h"
#include "content/UnitTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "ui/ColorSelectController.h"
#include "ui/UiBuilder.h"

namespace pinfolk {

namespace {

using engine::Color;
using ui::Place;

constexpr size_t kMinColours = 2;
constexpr size_t kMaxColours = 16;
constexpr float kSwatchSize = 110.0f;
constexpr float kSwatchGap = 20.0f;

// The single owner of the colours, created empty on first use. Only RegisterArmyColours writes
// through this reference; other code reads through ArmyColours.
std::vector<ArmyColour>& TheColours() {
    static std::vector<ArmyColour> colours;
    return colours;
}

// Fills a 4x4 texture with one colour. Alpha is set to 255 whatever the input's alpha is, so the
// sprite is opaque.
std::shared_ptr<engine::Sprite> SolidSprite(const Color& c) {
    // Clamping comes first because converting a float outside the range of uint8_t is undefined.
    // Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    const auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::vector<uint8_t> rgba(4 * 4 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = byte(c.r);
        rgba[i + 1] = byte(c.g);
        rgba[i + 2] = byte(c.b);
        rgba[i + 3] = 255;
    }
    return engine::Sprite::Create(engine::Texture2D::Create(4, 4, rgba));
}

// The figure of a plain soldier in the player's colour, repainted at each choice.
void BuildPreview() {
    engine::GameObject* cameraObject = engine::GameObject::Create("Colour camera");
    cameraObject->set_tag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::Hex(0x1b2230);
    cameraObject->transform().set_position({0.0f, 1.2f, -5.0f});
    cameraObject->transform().LookAt({0.0f, 0.1f, 0.0f});
    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->transform().set_localEulerAngles({40.0f, 20.0f, 0.0f});
    sun->AddComponent<engine::Light>()->intensity = 1.1f;

    const UnitData* knight = UnitTemplates::Catalog().Find("Knight");
    // Without a Knight in the catalogue the scene still gets its camera and light and the swatches
    // still work, just with no figure.
    if (!knight) return;
    engine::GameObject* figure = engine::GameObject::Create("Colour preview");
    figure->transform().set_position({0.0f, 0.0f, 0.0f});
    figure->transform().set_eulerAngles({0.0f, 160.0f, 0.0f});
    // The look and the UnitColors component are put on the object before AttachUnitFigure is
    // called with it; keep that order.
    figure->AddComponent<UnitLook>()->figure = knight->look;
    figure->AddComponent<UnitColors>();
    AttachUnitFigure(*figure);
}

// The materials settings are created before the preview and the controller, so the palette is
// already there when those are added.
void BuildColorSelectScene() {
    engine::GameObject* settings = engine::GameObject::Create("MaterialsSettings");
    AddMaterialsSettings(*settings);
    BuildPreview();

    engine::GameObject* canvasObject = ui::ScreenCanvas("Canvas", 0);
    engine::Transform& canvas = canvasObject->transform();
    auto* controller = canvasObject->AddComponent<ColorSelectController>();
    ui::Label("Title", canvas, Place::At({0.5f, 1}, {0, -60}, {900, 70}), "Choose the colour of your army",
              44);

    const std::vector<ArmyColour>& colours = ArmyColours();
    // Width of the whole row, without a gap after the last swatch. Two colours give 2 * 130 - 20 =
    // 240, which puts the swatch centres at x = -65 and 65, even about the middle.
    const float row = static_cast<float>(colours.size()) * (kSwatchSize + kSwatchGap) - kSwatchGap;
    for (size_t i = 0; i < colours.size(); ++i) {
        const float x = -row * 0.5f + kSwatchSize * 0.5f + static_cast<float>(i) * (kSwatchSize + kSwatchGap);
        const std::string name = "Colour swatch " + std::to_string(i);
        engine::GameObject* swatch =
            ui::Group(name, canvas, Place::At({0.5f, 0}, {x, 230}, {kSwatchSize, kSwatchSize}));
        engine::Image* frame = ui::Panel("Selected frame", swatch->transform(),
                                         Place::Stretch({0, 0}, {1, 1}, {-8, -8}), Color::White());
        // Frame and face ignore the pointer, so a press goes to the clear image on the swatch
        // itself, the object that carries the button.
        frame->set_raycastTarget(false);
        engine::Image* face = ui::Panel("Face", swatch->transform(), Place::Stretch(), colours[i].body);
        face->set_raycastTarget(false);
        swatch->AddComponent<engine::Image>()->set_color(Color::Clear());
        ui::Label("Name", swatch->transform(), Place::At({0.5f, 0}, {0, -22}, {kSwatchSize + 20, 30}),
                  colours[i].name, 20);
        auto* select = swatch->AddComponent<ColorSelectButton>();
        // The position in the colour list, which is also the position in the lists that
        // AddMaterialsSettings fills.
        select->_index = static_cast<int32_t>(i);
        select->_selectGraphic = &frame->gameObject();
        auto* button = swatch->AddComponent<engine::Button>();
        button->onClick.AddListener(select, &ColorSelectButton::OnPress);
    }
    ui::TextButton(
        "Next button", canvas, Place::At({0.5f, 0}, {0, 80}, {260, 80}), "NEXT",
        [controller] {
            // The controller is looked up when the button is pressed, and a press while there is
            // none does nothing.
            if (ColorSelectController* c = ColorSelectController::Instance) c->OnButtonNext();
            (void)controller;
        },
        Color::Hex(0x3a9d4a));
    engine::Image* loading = ui::Panel("Loading UI", canvas, Place::Stretch(), Color::Black());
    ui::Label("Loading", loading->transform(), Place::Stretch(), "Loading...", 40);
    // The full-screen loading panel is handed to the controller, which reaches it through this
    // field.
    controller->_loadingUI = &loading->gameObject();
}

} // namespace

// Returns the colours only if this call added no error. Messages are appended to `errors`, and
// after a successful parse the checks carry on past a failure, so one run can report several
// mistakes.
std::optional<std::vector<ArmyColour>> ParseArmyColours(std::string_view text, std::string_view fileName,
                                                        std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so only growth beyond this size counts as a
    // failure here.
    const size_t startErrors = errors.size();
    const std::string prefix = std::string(fileName) + ": ";
    std::optional<toml::table> parsed = ParseDataFile(text, fileName, errors);
    if (!parsed) return std::nullopt;
    std::vector<ArmyColour> colours;
    const toml::array* list = (*parsed)["colour"].as_array();
    // The list is null both when the key is absent and when it is not an array: a single [colour]
    // table instead of [[colour]] ends up here too.
    if (!list || list->size() < kMinColours || list->size() > kMaxColours) {
        errors.push_back(prefix + "[[colour]]: expected " + std::to_string(kMinColours) + " to " +
                         std::to_string(kMaxColours) + " colours, so that the two armies can differ");
    } else {
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string at = prefix + "colour " + std::to_string(i);
            const toml::table* entry = (*list)[i].as_table();
            if (!entry) {
                errors.push_back(at + ": expected a table");
                // Goes on to the next entry so that later mistakes are reported too; the error
                // just added already rules out a result.
                continue;
            }
            FieldReader in(*entry, at, errors);
            ArmyColour colour;
            colour.name = in.Text("name");
            colour.body = in.Colour("body");
            colour.sword = in.Colour("sword");
            in.ReportUnknown();
            colours.push_back(colour);
        }
    }
    // Catches misspelt top-level keys. A file that says [[colours]] gets two messages: the missing
    // list above and the unknown key here.
    for (const auto& [key, node] : *parsed)
        if (key.str() != "colour")
            errors.push_back(prefix + std::string(key.str()) + ": not a table of this file");
    if (errors.size() > startErrors) return std::nullopt;
    return colours;
}

// On failure it logs the errors and returns false, leaving the earlier list as it was and
// registering no scene.
bool RegisterArmyColours(const std::filesystem::path& dataDir) {
    const std::filesystem::path dir = DataDir(dataDir);
    const std::filesystem::path file = dir / "colours.toml";
    std::vector<std::string> errors;
    std::optional<std::string> text = ReadDataFile(file, errors);
    std::optional<std::vector<ArmyColour>> colours;
    if (text) colours = ParseArmyColours(*text, file.filename().string(), errors);
    if (!colours) {
        LogErrors(errors);
        return false;
    }
    // Filled before the scene is registered, because the builder reads the list when it runs.
    // Replacing the contents invalidates references to single colours taken earlier.
    TheColours() = std::move(*colours);
    engine::SceneManager::Register("ColorSelect", BuildColorSelectScene);
    return true;
}

// Refers to the live list, not a copy; it is empty until RegisterArmyColours has succeeded.
const std::vector<ArmyColour>& ArmyColours() {
    return TheColours();
}

// Each colour adds one element to each of the four lists, so they stay parallel. An entry skipped
// in just one of them would shift every later index there.
void AddMaterialsSettings(engine::GameObject& owner) {
    auto* settings = owner.AddComponent<MaterialsSettings>();
    for (const ArmyColour& colour : ArmyColours()) {
        auto material = engine::Material::Create(colour.body);
        material->name = "Army " + colour.name;
        settings->Materials.push_back(std::move(material));
        settings->LightSaberSprites.push_back(SolidSprite(colour.sword));
        settings->ButtonCharacterMainColors.push_back(colour.body);
        settings->ButtonCharacterSwordColors.push_back(colour.sword);
    }
}

} // namespace pinfolk
