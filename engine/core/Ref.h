#pragma once
// A weak handle to a scene object or component: tells whether it still exists.
#include <memory>

namespace eng {

// Shared "still alive" flag; the owner clears it when it is destroyed.
using AliveToken = std::shared_ptr<bool>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    Ref(U* p) {  // NOLINT: implicit from a live pointer, like assigning an object reference
        if (p) {
            ptr_ = p;
            alive_ = p->AliveFlag();
        }
    }
    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.Raw()), alive_(o.Token()) {}

    T* Get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

    T* Raw() const { return ptr_; }
    const AliveToken& Token() const { return alive_; }

private:
    T* ptr_ = nullptr;
    AliveToken alive_;
};

}  // namespace eng
