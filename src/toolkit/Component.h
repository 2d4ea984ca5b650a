#pragma once
#include <memory>
#include <string>
#include <vector>

namespace zelk {

// A named object owned by another; owners release what they own in reverse order.
class TComponent {
public:
    TComponent(TComponent* owner, std::string name);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }
    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return components_; }
    TComponent* FindComponent(const std::string& name) const;

    // Creates a component owned by this one and returns it.
    template <class T, class... Args> T& make(Args&&... args) {
        auto child = std::make_unique<T>(this, std::forward<Args>(args)...);
        T& ref = *child;
        owned_.push_back(std::move(child));
        return ref;
    }

private:
    friend class TComponentAccess;
    TComponent* owner_;
    std::string name_;
    std::vector<TComponent*> components_;
    std::vector<std::unique_ptr<TComponent>> owned_;
};

} // namespace zelk
