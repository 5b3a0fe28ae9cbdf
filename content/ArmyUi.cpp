/*
 * Builds the player's army interface in code: the unit bar with its tabs and troop buttons, the
 * order buttons, the gold messages and the placement grid. RegisterArmyContent reads the troop
 * list into one shared catalogue and registers two templates; BuildArmyUi then creates the
 * CharacterManager and passes its troop slots to the builders, which fill in buttons and sliders.
 * A troop's position in the catalogue is its identity throughout: the same index picks its face,
 * its manager slot and its button. Registration has to come first, or the bar is built without
 * troops.
 */
#include "content/ArmyUi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "battle/CharacterManager.h"
#include "battle/DestroyAfterTime.h"
#include "battle/buttonStats.h"
#include "content/DataFile.h"
#include "content/Pixels.h"
#include "content/TroopData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "game/BattleScreenNames.h"
#include "game/EnableTabOnLevel.h"
#include "ui/ButtonSelectCharacter.h"
#include "ui/CharacterBuildSliderProgress.h"
#include "ui/FormationButtonsVisuals.h"
#include "ui/ShownWith.h"
#include "ui/UnitActionsButtons.h"
#include "ui/UnitsSelectUI.h"

namespace pinfolk {

namespace {

using engine::Color;
using engine::Vector2;

// Registering and loading the effect both use this constant, so the two names cannot drift apart.
constexpr const char* kNewUnitEffect = "Game/NewUnitEffect";

// The loaded troop list; none when troops.toml could not be read.
std::optional<TroopCatalog>& Catalog() {
    // A local static is created on first use, so it does not depend on the order in which other
    // source files initialise their statics. RegisterArmyContent fills it and BuildArmyUi reads
    // it.
    static std::optional<TroopCatalog> catalog;
    return catalog;
}

// ---- pictures drawn in code ----

Color Darker(const Color& c, float f) {
    // Alpha is passed through unscaled, so an opaque colour stays opaque; a factor of 0.55 turns a
    // channel of 0.8 into 0.44.
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// A stick figure on the troop's colour.
std::shared_ptr<engine::Sprite> TroopFace(const TroopEntry& troop) {
    constexpr int kSize = 64;
    // Rows count from the top, so a larger y is lower in the picture: the head is at 22 and the
    // feet are at 47.
    Pixels p(kSize, kSize, troop.colour, Pixels::Rows::FromTop);
    p.Frame(3, Darker(troop.colour, 0.55f));
    const Color ink{0.97f, 0.97f, 0.95f, 1};
    // Between the caption at the top and the price at the bottom.
    p.Disc(32, 22, 5, ink);
    // The body runs from 26 to 38, the arms leave it at 30 and the legs at its lower end. To move
    // the figure, shift all these points and the head alike.
    p.Line(32, 26, 32, 38, 3.5f, ink);
    p.Line(32, 30, 23, 35, 3, ink);
    p.Line(32, 30, 41, 35, 3, ink);
    p.Line(32, 38, 26, 47, 3, ink);
    p.Line(32, 38, 38, 47, 3, ink);
    return p.Sprite("Troop " + std::string(UnitTypeName(troop.unit)));
}

std::shared_ptr<engine::Sprite> LockedFace() {
    constexpr int kSize = 64;
    Pixels p(kSize, kSize, Color{0.32f, 0.32f, 0.34f, 1}, Pixels::Rows::FromTop);
    p.Frame(3, Color{0.2f, 0.2f, 0.22f, 1});
    const Color metal{0.85f, 0.8f, 0.55f, 1};
    // The ring is drawn before the body, which covers its lower part and leaves the upper arc as
    // the shackle. The keyhole comes last because the body would paint over it.
    p.Ring(32, 26, 11, 4, metal);
    p.Rect(18, 28, 46, 50, metal);
    p.Disc(32, 37, 3.5f, Color{0.25f, 0.22f, 0.15f, 1});
    p.Rect(31, 38, 34, 45, Color{0.25f, 0.22f, 0.15f, 1});
    return p.Sprite("Locked troop");
}

// Only the border is painted and the inside stays clear, so the square can lie over a troop's face
// without hiding it. LooksFor makes two of them that differ in thickness and colour, 2 pixels of
// faint black and 6 of yellow.
std::shared_ptr<engine::Sprite> SquareFace(int thickness, Color c, const std::string& name) {
    Pixels p(64, 64, Color::Clear(), Pixels::Rows::FromTop);
    p.Frame(thickness, c);
    return p.Sprite(name);
}

// The middle stays clear so that the order picture inside the ring remains visible.
std::shared_ptr<engine::Sprite> RingFace() {
    Pixels p(64, 64, Color::Clear(), Pixels::Rows::FromTop);
    p.Ring(32, 32, 31, 5, Color{1.0f, 0.85f, 0.2f, 1});
    return p.Sprite("Order ring");
}

// Both orders share the disc and the ink and differ in back colour and symbol, red for attack and
// blue for defence. The disc's radius of 27 around the centre at 32 leaves a clear margin of 5
// pixels on each side.
std::shared_ptr<engine::Sprite> OrderFace(bool attack) {
    const Color back = attack ? Color::Hex(0xb23a2e) : Color::Hex(0x2e5fb2);
    Pixels p(64, 64, Color::Clear(), Pixels::Rows::FromTop);
    p.Disc(32, 32, 27, back);
    const Color ink{0.97f, 0.97f, 0.95f, 1};
    if (attack) {
        // A sword pointing up and forward.
        p.Line(20, 46, 44, 18, 5, ink);
        p.Line(18, 36, 30, 48, 4, ink);
    } else {
        // A shield.
        p.Rect(21, 17, 43, 34, ink);
        // The two lines meet at (32, 48) to form the shield's point, and the disc fills the gap
        // between them and the rectangle above.
        p.Line(21, 34, 32, 48, 4, ink);
        p.Line(43, 34, 32, 48, 4, ink);
        p.Disc(32, 36, 8, ink);
    }
    return p.Sprite(attack ? "Attack order" : "Defend order");
}

// An arrow with its tip at the top-left corner; `colour` fills it.
std::shared_ptr<engine::Texture2D> CursorArrow(Color colour, const std::string& name) {
    constexpr int kSize = 32;
    Pixels p(kSize, kSize, Color::Clear(), Pixels::Rows::FromTop);
    const Color outline{0.05f, 0.05f, 0.05f, 1};
    for (int y = 0; y < 22; ++y) {
        // Integer division makes the right edge move 11 pixels in 16 rows: width is 1 in row 0, 12
        // in row 16 and 15 in row 21. The largest x, 15, stays well inside the 32-pixel picture.
        const int width = y * 11 / 16 + 1;
        for (int x = 0; x <= width; ++x)
            p.Set(x, y, (x == 0 || x == width || y == 21) ? outline : colour);
    }
    // The tail is drawn twice along the same line. The dark stroke leaves a rim of 1.25 pixels on
    // each side of the thin one, and the thin one also paints over part of the head's dark bottom
    // row, which joins tail and head.
    p.Line(7.5f, 18, 13.5f, 29, 4.5f, outline);
    p.Line(7.5f, 18, 13.5f, 29, 2.0f, colour);
    return p.Texture(name);
}

// The pictures of the army's interface, drawn once for the run.
struct Looks {
    std::vector<std::shared_ptr<engine::Sprite>> troopFaces; // by troop index
    std::shared_ptr<engine::Sprite> locked, squareNormal, squareSelected, ring, attack, defend;
    std::shared_ptr<engine::Texture2D> cursor, selectionCursor;
};

// The first call alone draws the pictures; the catalogue of a later call is ignored. This relies
// on RegisterArmyContent reading the list just once, because with a changed list troopFaces would
// no longer match the troops by index.
const Looks& LooksFor(const TroopCatalog& catalog) {
    static const Looks looks = [&catalog] {
        Looks l;
        for (const TroopEntry& t : catalog.troops)
            l.troopFaces.push_back(TroopFace(t));
        l.locked = LockedFace();
        l.squareNormal = SquareFace(2, Color{0, 0, 0, 0.45f}, "Unit square");
        l.squareSelected = SquareFace(6, Color::Hex(0xffd23f), "Unit square selected");
        l.ring = RingFace();
        l.attack = OrderFace(true);
        l.defend = OrderFace(false);
        l.cursor = CursorArrow(Color::White(), "Cursor");
        l.selectionCursor = CursorArrow(Color::Hex(0xff4a3a), "Cursor selection");
        return l;
    }();
    return looks;
}

// ---- user-interface elements ----

struct Box {
    // Equal anchors pin the element to one point of its parent, and size is then its real size.
    // With anchors apart, size is added to the stretched extent, so {0, 0} means exactly as large
    // as the parent.
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vector2 position{0, 0}, size{100, 100};

    // One anchor serves for both corners, and position is the way from that anchor to the
    // element's pivot.
    static Box At(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
        return {anchor, anchor, pivot, position, size};
    }
    // The inset is taken off both sides, hence the factor of -2: an inset of {-3, -3} gives a size
    // of {6, 6}, so the element reaches 3 units beyond its parent all round.
    static Box Fill(Vector2 inset = {0, 0}) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, -2.0f * inset}; }
};

// The parent is given at creation because the anchors set next are relative to it.
engine::GameObject* Element(std::string name, engine::Transform& parent, const Box& box) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), &parent);
    engine::EnsureRectTransform(*go).Set(box.anchorMin, box.anchorMax, box.pivot, box.position, box.size);
    return go;
}

// The colour tints the sprite, so the pictures drawn above are passed with white to keep their own
// colours. Without a sprite the element is a plain rectangle of the given colour.
engine::Image* ImageElement(std::string name, engine::Transform& parent, const Box& box, Color color,
                            std::shared_ptr<engine::Sprite> sprite = nullptr) {
    auto* image = Element(std::move(name), parent, box)->AddComponent<engine::Image>();
    image->set_color(color);
    image->set_sprite(std::move(sprite));
    return image;
}

engine::Text* Label(std::string name, engine::Transform& parent, const Box& box, const std::string& text,
                    int size, Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* label = Element(std::move(name), parent, box)->AddComponent<engine::Text>();
    label->set_text(text);
    label->set_fontSize(size);
    label->set_color(color);
    label->set_alignment(alignment);
    // Text takes no pointer hits, so a press on a caption reaches the button under it.
    label->set_raycastTarget(false);
    return label;
}

// ---- the pieces of the scene ----

constexpr float kBarHeight = 150.0f;
// The pages get what the tabs leave of the bar: 150 - (34 + 4) = 112, which is one 96-unit button
// with a gap of 8 above and below. Changing one of these sizes means checking that sum again.
constexpr float kTabHeight = 34.0f;
constexpr float kTabWidth = 120.0f;
constexpr float kUnitButtonSize = 96.0f;
constexpr float kGap = 8.0f;
// UnitButton creates the slider under this name and BuildUnitBar finds it again by the same
// constant.
constexpr const char* kBuildSliderName = "Build slider";

// Up to this tab's level its button is greyed out and locked: the lowest unlock level of its troops.
int32_t TabLevel(const TroopCatalog& catalog, TroopTab tab) {
    // -1 stands for no troop seen yet, so the first match is taken whatever its level. Unlock
    // levels of 4, 2 and 6 give 2; a tab without troops stays at -1 and is returned as 0, for
    // which BuildUnitBar adds no lock.
    int32_t level = -1;
    for (const TroopEntry& t : catalog.troops)
        if (t.tab == tab && (level < 0 || t.unlockLevel < level)) level = t.unlockLevel;
    return std::max(level, 0);
}

// Here index is the troop's place in the whole catalogue and slot its place on this page, and they
// must not be mixed up: the third troop of the list can be the first of its tab, with index 2 and
// slot 0. The button is returned so that the caller can enter it in the troop's manager slot.
engine::Button* UnitButton(size_t index, const TroopEntry& troop, engine::Transform& page, int slot,
                           const Looks& looks) {
    // Buttons run from the left edge in steps of 96 + 8 = 104, so slot 0 starts at 8, slot 1 at
    // 112 and slot 2 at 216.
    const Box box = Box::At({0, 0}, {kGap + static_cast<float>(slot) * (kUnitButtonSize + kGap), kGap},
                            {kUnitButtonSize, kUnitButtonSize}, {0, 0});
    // BuildTutorial finds "Unit button 0" and "Unit button 1" by name, so this naming has to stay
    // in step with it.
    engine::Image* face = ImageElement("Unit button " + std::to_string(index), page, box, Color::White(),
                                       looks.troopFaces[index]);
    engine::GameObject& go = face->gameObject();
    engine::Image* square =
        ImageElement("Select square", go.transform(), Box::Fill(), Color::White(), looks.squareNormal);
    square->set_raycastTarget(false);
    Label("Label", go.transform(), Box::At({0.5f, 1}, {0, -4}, {kUnitButtonSize, 22}, {0.5f, 1}), troop.label,
          15, Color::White());
    engine::Text* cost =
        Label("Cost", go.transform(), Box::At({0.5f, 0}, {0, 4}, {kUnitButtonSize, 22}, {0.5f, 0}),
              std::to_string(troop.cost), 17, Color{1.0f, 0.86f, 0.3f, 1});

    auto* select = go.AddComponent<ButtonSelectCharacter>();
    // The manager's troop slots have the same order as the catalogue, so this number identifies
    // the troop there too.
    select->index = static_cast<int32_t>(index);
    select->_costText = cost;
    select->_unitSelectSquare = square;
    select->_squareNormal = looks.squareNormal;
    select->_squareSelected = looks.squareSelected;
    select->_neededLevel = troop.unlockLevel;
    go.AddComponent<ButtonCharacterColors>();
    auto* button = go.AddComponent<engine::Button>();
    button->onClick.AddListener(select, &ButtonSelectCharacter::OnPress);

    // The build queue's pieces: the outline of the last troop queued, the slider of the one in build, the
    // badge with the queued count, and the hidden stats panel.
    engine::Image* outline = ImageElement(CharacterManager::kHighlightChild, go.transform(),
                                          Box::Fill({-3, -3}), Color{1.0f, 0.86f, 0.3f, 0.9f});
    outline->set_raycastTarget(false);
    // The outline, the build slider and the queue badge start hidden, as nothing is queued when
    // the scene is built. They exist from the start and need only be switched on.
    outline->gameObject().SetActive(false);
    engine::GameObject* build = Element(kBuildSliderName, go.transform(),
                                        Box::At({0.5f, 0}, {0, 28}, {kUnitButtonSize - 12, 10}, {0.5f, 0}));
    ImageElement("Background", build->transform(), Box::Fill(), Color{0.1f, 0.1f, 0.1f, 0.8f})
        ->set_raycastTarget(false);
    engine::Image* buildFill = ImageElement("Fill", build->transform(), Box::Fill(), Color::Hex(0x4ad36a));
    buildFill->set_raycastTarget(false);
    auto* slider = build->AddComponent<engine::Slider>();
    // The slider just displays progress; left interactable, it could be dragged by the player.
    slider->set_interactable(false);
    slider->set_fillRect(&buildFill->rectTransform());
    build->AddComponent<CharacterBuildSliderProgress>()->_slider = slider;
    build->SetActive(false);
    // Anchor and pivot are both the top-right corner, and the offset of 6 lets the badge stick out
    // of the button by that much in both directions.
    engine::Image* badge = ImageElement("Build queue badge", go.transform(),
                                        Box::At({1, 1}, {6, 6}, {30, 30}, {1, 1}), Color::Hex(0xd53a3a));
    badge->set_raycastTarget(false);
    engine::Text* queued = Label("Count", badge->transform(), Box::Fill(), "0", 17, Color::White());
    badge->gameObject().SetActive(false);
    // The anchor is the button's top edge and the pivot the panel's lower edge, so the panel
    // stands 8 units above the button.
    engine::GameObject* stats = Element(buttonStats::kStatsChild, go.transform(),
                                        Box::At({0.5f, 1}, {0, 8}, {kUnitButtonSize, 40}, {0.5f, 0}));
    Label("Text", stats->transform(), Box::Fill(), troop.label, 15, Color::White());
    auto* badgeHolder = go.AddComponent<buttonStats>();
    badgeHolder->BuildQueueVisuals = &badge->gameObject();
    badgeHolder->BuildQueueText = queued;
    return button;
}

// The unit bar, its tabs and pages; fills the troops' buttons.
void BuildUnitBar(engine::Transform& parent, const TroopCatalog& catalog, const Looks& looks,
                  std::vector<Troop>& troops, std::vector<engine::Ref<engine::Slider>>& buildSliders) {
    // The anchors span the parent's width and the extra width is 0, so the bar fits any window
    // width; its height alone is fixed.
    engine::Image* bar =
        ImageElement(std::string(BattleScreenNames::CharacterPanel), parent,
                     {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBarHeight}}, Color{0.08f, 0.09f, 0.11f, 0.82f});
    engine::Transform& barT = bar->transform();
    auto* tabs = bar->gameObject().AddComponent<UnitsSelectTabs>();
    auto* lock = bar->gameObject().AddComponent<UnitsSelectUI>();
    lock->_lockedSprite = looks.locked;

    using SetTab = void (UnitsSelectTabs::*)();
    // The order must be that of the TroopTab values, because the loop turns i into a tab and takes
    // setters[i] for it. The page assignments after the loop rest on the same numbering, so a new
    // or moved tab changes both places.
    const std::array<SetTab, kTroopTabCount> setters = {
        &UnitsSelectTabs::SetTabMelee, &UnitsSelectTabs::SetTabPistol, &UnitsSelectTabs::SetTabProjectile,
        &UnitsSelectTabs::SetTabRifle, &UnitsSelectTabs::SetTabMisc};
    std::array<engine::GameObject*, kTroopTabCount> pages{};
    for (int i = 0; i < kTroopTabCount; ++i) {
        const auto tab = static_cast<TroopTab>(i);
        const std::string name(TroopTabName(tab));
        engine::Image* face =
            ImageElement("Tab " + name, barT,
                         Box::At({0, 1}, {kGap + static_cast<float>(i) * (kTabWidth + kGap), -4},
                                 {kTabWidth, kTabHeight}, {0, 1}),
                         Color::Hex(0x3b4a5e));
        Label("Text", face->transform(), Box::Fill(), name, 17, Color::White());
        auto* button = face->gameObject().AddComponent<engine::Button>();
        button->onClick.AddListener(tabs, setters[static_cast<size_t>(i)]);
        // A level of 0 means there is nothing to unlock, so such a tab gets no lock component.
        if (const int32_t level = TabLevel(catalog, tab); level > 0)
            face->gameObject().AddComponent<EnableTabOnLevel>()->_neededLevel = level;
        // Three of the tabs get a small mark in their top-right corner. The reference below
        // selects the field that belongs to the tab, so a single assignment serves all three.
        if (tab == TroopTab::Pistol || tab == TroopTab::Projectile || tab == TroopTab::Rifle) {
            engine::Image* mark =
                ImageElement("New " + name, face->transform(), Box::At({1, 1}, {4, 4}, {16, 16}, {1, 1}),
                             Color::Hex(0xffd23f));
            mark->set_raycastTarget(false);
            engine::Ref<engine::GameObject>& slot = tab == TroopTab::Pistol ? tabs->_squareNewTabPistol
                                                    : tab == TroopTab::Projectile
                                                        ? tabs->_squareNewTabProjectile
                                                        : tabs->_squareNewTabRifle;
            slot = &mark->gameObject();
        }
        // The page fills the bar below the tabs. Taking 38 off the height alone would shrink it by
        // 19 at each end, so it is also moved down by 19, which puts its lower edge back on the
        // bar's.
        pages[static_cast<size_t>(i)] =
            Element("Units " + name, barT,
                    {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -(kTabHeight + 4) / 2}, {0, -(kTabHeight + 4)}});
        // The open page's tab is underlined and lighter.
        engine::Image* open = ImageElement("Open " + name, face->transform(), Box::Fill(), {1, 1, 1, 0.22f});
        open->set_raycastTarget(false);
        engine::Image* line =
            ImageElement("Underline", open->transform(), Box::At({0, 0}, {0, 0}, {kTabWidth, 4}, {0, 0}),
                         Color::Hex(0xffd23f));
        line->set_raycastTarget(false);
        // The component is on the tab's face and not on the mark it refers to, so it stays active
        // while the mark is hidden.
        auto* highlight = face->gameObject().AddComponent<ShownWith>();
        highlight->page = pages[static_cast<size_t>(i)];
        highlight->mark = &open->gameObject();
    }
    tabs->_unitsMelee = pages[0];
    tabs->_unitsPistol = pages[1];
    tabs->_unitsProjectile = pages[2];
    tabs->_unitsRifle = pages[3];
    tabs->_unitsMisc = pages[4];

    // Counts the troops already placed on each page. The list may mix tabs: troops of the tabs 0,
    // 1 and 0 get the slots 0, 0 and 1.
    std::array<int, kTroopTabCount> used{};
    for (size_t i = 0; i < catalog.troops.size(); ++i) {
        const TroopEntry& entry = catalog.troops[i];
        const auto tab = static_cast<size_t>(entry.tab);
        engine::Button* button = UnitButton(i, entry, pages[tab]->transform(), used[tab]++, looks);
        // The vector is indexed and not grown here, so it must already hold one entry per
        // catalogue troop; BuildArmyUi sees to that.
        troops[i].button = button;
        // Sliders are appended in catalogue order, so their positions match those of the troops.
        if (engine::Transform* build = button->transform().Find(kBuildSliderName))
            buildSliders.emplace_back(build->gameObject().GetComponent<engine::Slider>());
        troops[i].buttonImage = button->GetComponent<engine::Image>()->sprite();
        // These two lists are parallel, entry n of one belonging to entry n of the other, so they
        // are always extended together.
        lock->_unitsButtons.emplace_back(&button->gameObject());
        lock->_unitUnlockLevel.push_back(entry.unlockLevel);
    }
}

void BuildOrderButtons(engine::Transform& canvas, const Looks& looks) {
    // Bottom left, above the unit bar: clear of the play button and of the battle's premium buttons.
    engine::GameObject* holder =
        Element("Unit actions", canvas, Box::At({0, 0}, {16, kBarHeight + 12}, {220, 104}, {0, 0}));
    // The script is on the holder and the background is its child, so the background can be
    // switched off with both buttons on it while the script's object stays active.
    auto* orders = holder->AddComponent<UnitActionsButtons>();
    engine::Image* back = ImageElement("Unit actions background", holder->transform(), Box::Fill(),
                                       Color{0.08f, 0.09f, 0.11f, 0.7f});
    orders->_showUnitActionsBackground = &back->gameObject();
    // The centres lie at a quarter and three quarters of the 220 width, at 55 and 165. The rings
    // are 72 + 2 * 6 = 84 wide, so they span 13 to 97 and 123 to 207 and do not touch.
    for (bool attack : {true, false}) {
        // BuildTutorial finds "Attack button" by name to hang an arrow on it, so renaming it here
        // would lose that arrow.
        const std::string name = attack ? "Attack" : "Defend";
        engine::Image* face =
            ImageElement(name + " button", back->transform(),
                         Box::At({attack ? 0.25f : 0.75f, 0.5f}, {0, 8}, {72, 72}, {0.5f, 0.5f}),
                         Color::White(), attack ? looks.attack : looks.defend);
        engine::Image* circle = ImageElement(name + " circle", face->transform(), Box::Fill({-6, -6}),
                                             Color::White(), looks.ring);
        circle->set_raycastTarget(false);
        Label("Text", face->transform(), Box::At({0.5f, 0}, {0, -4}, {100, 20}, {0.5f, 1}), name, 15,
              Color::White());
        auto* button = face->gameObject().AddComponent<engine::Button>();
        if (attack) {
            button->onClick.AddListener(orders, &UnitActionsButtons::OnSelectAttack);
            orders->_imageAttack = face;
            orders->_buttonAttack = button;
            orders->_circleAttack = &circle->gameObject();
        } else {
            button->onClick.AddListener(orders, &UnitActionsButtons::OnSelectDefense);
            orders->_imageDefense = face;
            orders->_buttonDefnse = button;
            orders->_circleDefense = &circle->gameObject();
        }
    }
}

void BuildGoldTexts(engine::Transform& canvas) {
    // Right above the play and clear buttons, on its own dark backing, so that it covers no button in any
    // window shape and reads over the battlefield; the added gold beside the gold balance in the top-left
    // corner.
    engine::Image* warning =
        ImageElement("gold warning", canvas, Box::At({1, 0}, {-20, kBarHeight + 140}, {360, 48}, {1, 0}),
                     Color{0.08f, 0.09f, 0.11f, 0.8f});
    // The warning takes no pointer hits, so presses go through to whatever lies behind it.
    warning->set_raycastTarget(false);
    Label("Text", warning->transform(), Box::Fill(), "Not enough gold!", 30, Color::Hex(0xff6a5a));
    Label("added gold text", canvas, Box::At({0, 1}, {250, -28}, {120, 40}, {0, 1}), "", 28,
          Color{1.0f, 0.86f, 0.3f, 1}, engine::TextAnchor::MiddleLeft);
}

engine::GameObject* BuildCell() {
    // Mesh and material are made on the first call and used again for later cells, so further
    // calls create neither.
    static const auto mesh = engine::Mesh::Box({3.2f, 0.12f, 3.2f});
    static const auto material = [] {
        auto m = engine::Material::Create(Color{0.35f, 0.85f, 1.0f, 0.45f}, false);
        // The colour's alpha of 0.45 takes effect as see-through only in a transparent render
        // mode.
        m->set_renderMode(engine::RenderMode::Transparent);
        return m;
    }();
    engine::GameObject* go = engine::GameObject::Create("FormationButton");
    go->AddComponent<engine::MeshFilter>(mesh);
    go->AddComponent<engine::MeshRenderer>(material);
    // Taller than the marker, so that a tap from the tilted camera meets it before the ground.
    go->AddComponent<engine::BoxCollider>(engine::Vector3{0, 0.5f, 0}, engine::Vector3{3.6f, 1.0f, 3.6f});
    go->AddComponent<FormationButton>();
    return go;
}

// A short puff of light where a unit is placed.
engine::GameObject* BuildNewUnitEffect() {
    engine::GameObject* go = engine::GameObject::Create("NewUnitEffect");
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    particles->duration = 0.5f;
    particles->looping = false;
    particles->startLifetime = {0.4f, 0.7f};
    particles->startSpeed = {2.0f, 4.0f};
    particles->startSize = {0.4f, 0.8f};
    particles->startColor = Color{0.75f, 0.95f, 1.0f, 0.9f};
    // Negative gravity makes the particles drift upwards.
    particles->gravityModifier = -0.2f;
    // There is no steady flow; the particles come from the one burst at time 0.
    particles->emission.rateOverTime = 0;
    particles->emission.bursts = {engine::ParticleBurst{0.0f, 24, 1, 0.01f}};
    particles->shape = engine::ParticleSystemShape::Hemisphere;
    particles->shapeRadius = 1.0f;
    particles->fadeOut = true;
    particles->endSizeMultiplier = 0.3f;
    // The longest-lived particle ends 0.7 seconds after the burst, so 1.5 seconds lets the puff
    // fade out before its object is removed.
    go->AddComponent<DestroyAfterTime>()->TimerMax = 1.5f;
    return go;
}

} // namespace

bool RegisterArmyContent() {
    // Runs once per process and keeps its result, failure included: after a bad file, later calls
    // return false without reading it or logging again.
    static const bool loaded = [] {
        std::vector<std::string> errors;
        Catalog() = LoadTroopData(std::filesystem::path(PINFOLK_CONTENT_DIR) / "troops.toml", errors);
        LogErrors(errors);
        return Catalog().has_value();
    }();
    // The registrations stand outside the static initialiser, so they are made on each call and
    // also when the troop list could not be read.
    engine::Resources::Register(FormationButtonsVisuals::kCellTemplate, BuildCell);
    if (!engine::Resources::Has(kNewUnitEffect))
        engine::Resources::Register(kNewUnitEffect, BuildNewUnitEffect);
    return loaded;
}

void BuildArmyUi(engine::Transform& panel) {
    static const TroopCatalog empty;
    // Both choices are objects that outlive this call, so the reference binds to one of them
    // without copying the list.
    const TroopCatalog& catalog = Catalog() ? *Catalog() : empty;
    if (!Catalog()) engine::Log::Error("BuildArmyUi: no troop list loaded; the unit bar is empty");

    // The panel itself is the fallback when no canvas or no root canvas is found above it.
    engine::Transform* canvas = &panel;
    if (auto* c = panel.GetComponentInParent<engine::Canvas>())
        if (engine::Canvas* root = c->rootCanvas()) canvas = &root->transform();

    engine::GameObject* managerObject = engine::GameObject::Create("CharacterManager");
    auto* manager = managerObject->AddComponent<CharacterManager>();
    // The slots must exist before BuildUnitBar runs, because it writes each button into its slot
    // by index. Resizing the vector after that point could move the slots.
    manager->troops.resize(catalog.troops.size());
    for (size_t i = 0; i < catalog.troops.size(); ++i) {
        // The template's name is made from the unit type, so the name under "Units/" has to match
        // UnitTypeName exactly.
        const std::string path = "Units/" + std::string(UnitTypeName(catalog.troops[i].unit));
        manager->troops[i].deployableTroops = engine::Resources::Load(path);
        manager->troops[i].troopCosts = catalog.troops[i].cost;
        manager->troops[i].buildTime = catalog.troops[i].buildTime;
    }
    // If nothing is registered under the name, the load is skipped and the field keeps its initial
    // value.
    if (engine::Resources::Has(kNewUnitEffect))
        manager->newUnitEffect = engine::Resources::Load(kNewUnitEffect);
    const Looks& looks = LooksFor(catalog);
    manager->cursorTexture = looks.cursor;
    manager->cursorTexture1 = looks.selectionCursor;

    // Hiding the panel hides the bar with it, while the gold texts, like the orders, go on the
    // root canvas and do not depend on the panel's state.
    BuildUnitBar(panel, catalog, looks, manager->troops, manager->buildSliders);
    BuildOrderButtons(*canvas, looks);
    BuildGoldTexts(*canvas);

    engine::GameObject* grid = engine::GameObject::Create("FormationButtons");
    // The grid stands in the world, so its place comes from the troop catalogue and not from the
    // interface layout.
    grid->transform().set_position(catalog.gridPosition);
    grid->AddComponent<FormationButtonsVisuals>()->_characterManager = manager;
}

} // namespace pinfolk
