/*
 * Creates elements, links them to their parents or the root list, and finds them by name.
 */
#include "platform/Scene.h"

namespace zorblent {

Element& Scene::Add(std::string name, Element* parent) {
    auto element = std::make_unique<Element>();
    element->name = std::move(name);
    element->parent = parent;
    Element& ref = *element;
    if (parent != nullptr) {
        parent->children.push_back(&ref);
    } else {
        m_roots.push_back(&ref);
    }
    // With a duplicate name the first element stays the one found.
    m_byName.emplace(ref.name, &ref);
    // Moves the owning pointer, not the element, so the pointers stored above stay valid.
    m_elements.push_back(std::move(element));
    return ref;
}

Element* Scene::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

}  // namespace zorblent
