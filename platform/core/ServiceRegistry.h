// A set of services keyed by their type, owned by the engine or by a scene: made on first use,
// or installed from outside, and visited in the order they were added.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace bd {

template <class Base>
class ServiceRegistry {
public:
    // The service of kind S, or null.
    template <class S>
    S* find() const {
        for (auto& [type, s] : services_)
            if (type == std::type_index(typeid(S))) return static_cast<S*>(s.get());
        return nullptr;
    }
    // The service of kind S, made from `owner` on first use.
    template <class S, class Owner>
    S& getOrMake(Owner& owner) {
        if (S* s = find<S>()) return *s;
        return add(std::make_unique<S>(owner));
    }
    // Installs a service made elsewhere; when one of that kind exists already, it stays and is
    // returned, since others may hold references to it.
    template <class S>
    S& install(std::unique_ptr<S> service) {
        if (S* s = find<S>()) return *s;
        return add(std::move(service));
    }
    // Calls `visit` on every service in the order added; services added meanwhile are visited too.
    template <class Visit>
    void forEach(Visit&& visit) {
        for (std::size_t i = 0; i < services_.size(); ++i) visit(*services_[i].second);
    }
    // Destroys every service, newest first.
    void clear() {
        while (!services_.empty()) services_.pop_back();
    }

private:
    template <class S>
    S& add(std::unique_ptr<S> service) {
        S& ref = *service;
        services_.emplace_back(std::type_index(typeid(S)), std::move(service));
        return ref;
    }
    std::vector<std::pair<std::type_index, std::unique_ptr<Base>>> services_;
};

}  // namespace bd
