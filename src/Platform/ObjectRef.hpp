#pragma once

#include <memory>

namespace Vellum::Platform {

// Every scene object and component carries a life token; it expires when the
// engine destroys its owner. A Ref reads as null from then on, so code that
// keeps a reference across frames never touches a destroyed object.
class LifeToken {
public:
    LifeToken() : alive_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : LifeToken() {}  // a copy is a new life
    LifeToken& operator=(const LifeToken&) { return *this; }

    void expire() { alive_.reset(); }
    bool alive() const { return static_cast<bool>(alive_); }
    std::weak_ptr<char> watch() const { return alive_; }

private:
    std::shared_ptr<char> alive_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { reset(object); }

    template <class U>
    Ref(const Ref<U>& other) : object_(other.object_), life_(other.life_) {}

    void reset(T* object = nullptr) {
        object_ = object;
        life_ = object ? object->lifeToken().watch() : std::weak_ptr<char>{};
    }

    T* get() const { return (object_ && !life_.expired()) ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    template <class U>
    friend class Ref;
    T* object_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace Vellum::Platform
