/*
 * Links components to their owners through two lists: components_ refers to everything constructed
 * with that owner, while owned_ holds the lifetime of what make created.
 */
#include "toolkit/Component.h"

#include <algorithm>

namespace zelk {

TComponent::TComponent(TComponent* owner, std::string name)
    : owner_(owner), name_(std::move(name)) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    // Emptied while components_ still exists, since each child's destructor erases itself from
    // that list.
    while (!owned_.empty())
        owned_.pop_back();
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    for (auto* c : components_)
        if (c->Name() == name) return c;
    return nullptr;
}

} // namespace zelk
