/*
 * Keeps named properties in one list of pairs per value type, searched from the front, while
 * `_Color` and `_MainTex` go to their own fields so that named and direct access see the same
 * value. Setting a name overwrites its entry or appends one; reading an absent name returns a
 * default and adds nothing.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture2D.h"

namespace engine {
namespace {

template <class T> T* FindProperty(std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    // The pointer goes stale when the list grows, so it is used at once and not kept.
    for (auto& [n, v] : list)
        if (n == name) return &v;
    return nullptr;
}

template <class T>
const T* FindProperty(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    for (auto& [n, v] : list)
        if (n == name) return &v;
    return nullptr;
}

template <class T>
void SetProperty(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
    if (T* p = FindProperty(list, name))
        *p = std::move(value);
    else
        list.emplace_back(std::string(name), std::move(value));
}

} // namespace

uint32_t Material::NextId() {
    static uint32_t next = 1;
    return next++;
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>();
    // The assignment copies the source's id too, so the new one is saved first and put back after.
    // Textures stay shared with the source.
    uint32_t id = m->id_;
    *m = *this;
    m->id_ = id;
    return m;
}

void Material::SetColor(std::string_view property, const Color& c) {
    if (property == "_Color")
        color_ = c;
    else
        SetProperty(colors_, property, c);
}

Color Material::GetColor(std::string_view property) const {
    if (property == "_Color") return color_;
    const Color* c = FindProperty(colors_, property);
    return c ? *c : Color::Black();
}

bool Material::HasColor(std::string_view property) const {
    return property == "_Color" || FindProperty(colors_, property) != nullptr;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> t) {
    if (property == "_MainTex")
        mainTexture_ = std::move(t);
    else
        SetProperty(textures_, property, std::move(t));
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    if (property == "_MainTex") return mainTexture_;
    const auto* t = FindProperty(textures_, property);
    // A texture stored as null reads the same as one never set.
    return t ? *t : nullptr;
}

void Material::SetFloat(std::string_view property, float v) {
    SetProperty(floats_, property, v);
}

float Material::GetFloat(std::string_view property) const {
    const float* f = FindProperty(floats_, property);
    return f ? *f : 0.0f;
}

} // namespace engine
