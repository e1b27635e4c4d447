#pragma once
// An ordered list of listeners of an interface event (a click, a value change). Listeners run in
// the order they were added; each gets an id to remove it by. Listeners may be added or removed
// while the event is being raised: additions wait for the next raise, removals take effect at once.
#include <cstdint>
#include <functional>
#include <vector>

namespace eng::ui {

using ListenerId = std::uint64_t;

template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;

    ListenerId AddListener(Fn fn) {
        const ListenerId id = nextId_++;
        entries_.push_back({id, std::move(fn), true});
        return id;
    }
    // True when a listener with that id was present.
    bool RemoveListener(ListenerId id) {
        for (auto& e : entries_)
            if (e.id == id && e.live) {
                e.live = false;
                Compact();
                return true;
            }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e.live = false;
        Compact();
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : entries_) n += e.live ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        ++depth_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!entries_[i].live) continue;
            Fn fn = entries_[i].fn;  // the list may change while it runs
            fn(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        Fn fn;
        bool live;
    };
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
    }
    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace eng::ui
