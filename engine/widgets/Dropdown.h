#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Signal.h"

namespace engine {

class GameObject;
class Text;

// A choice among options: a click opens a list of them below the control, a click on an item picks it
// and closes the list, a click anywhere else closes it.
class Dropdown final : public Selectable, public IPointerClickHandler {
  public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Signal<int> onValueChanged;

    const std::vector<OptionData>& options() const { return options_; }
    void set_options(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // The index of the chosen option, kept within the options (0 without any).
    int value() const { return value_; }
    // Raises onValueChanged when the index changes.
    void set_value(int index);
    void SetValueWithoutNotify(int index);
    // Shows the chosen option's text in captionText.
    void RefreshShownValue();
    Text* captionText() const;
    void set_captionText(Text* t);

    // The list's look: item height in canvas units (0 = the control's height), colours, text size.
    float itemHeight = 0;
    Color listColor{0.95f, 0.95f, 0.95f, 1};
    Color itemTextColor{0.1f, 0.1f, 0.1f, 1};
    int itemFontSize = 14;

    void Show();
    void Hide();
    bool IsExpanded() const;
    // The item objects of the open list, in option order; empty while closed.
    std::vector<GameObject*> ListItems() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;

  private:
    void Set(int index, bool notify);
    int ClampIndex(int index) const;

    std::vector<OptionData> options_;
    int value_ = 0;
    Text* caption_ = nullptr;
    HandleId captionId_;
    HandleId list_;
    HandleId blocker_;
    std::vector<HandleId> items_;
};

} // namespace engine
