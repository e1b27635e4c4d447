#pragma once
// Events that components subscribe to (usually at enable) and unsubscribe from (at disable).
// A subscriber is keyed by an owner pointer, so `Unsubscribe(this)` removes what `this` added.
// Handlers may subscribe or unsubscribe while the event is being raised.
#include <algorithm>
#include <functional>
#include <vector>

namespace eng {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(const void* owner, Handler fn) { handlers_.push_back({owner, std::move(fn), true}); }
    // Removes every handler the owner added.
    void Unsubscribe(const void* owner) {
        for (auto& h : handlers_)
            if (h.owner == owner) h.live = false;
        if (depth_ == 0) Compact();
    }
    bool HasSubscriber(const void* owner) const {
        return std::any_of(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.live && e.owner == owner; });
    }
    std::size_t Count() const {
        return static_cast<std::size_t>(std::count_if(handlers_.begin(), handlers_.end(), [](const Entry& e) { return e.live; }));
    }
    void Clear() {
        for (auto& h : handlers_) h.live = false;
        if (depth_ == 0) Compact();
    }

    void Invoke(Args... args) {
        ++depth_;
        const std::size_t n = handlers_.size();  // handlers added while raising wait for the next raise
        for (std::size_t i = 0; i < n; ++i) {
            if (!handlers_[i].live) continue;
            Handler fn = handlers_[i].fn;  // copy: the vector may grow while it runs
            fn(args...);
        }
        if (--depth_ == 0) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        const void* owner;
        Handler fn;
        bool live;
    };
    void Compact() {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Entry& e) { return !e.live; }),
                        handlers_.end());
    }
    std::vector<Entry> handlers_;
    int depth_ = 0;
};

}  // namespace eng
