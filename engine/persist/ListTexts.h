#pragma once
// The JSON text of a long list that is saved again and again while only a few of its elements
// change between saves (the stock lists, written within seconds of each change).
//
// The thread that owns the list takes a Snapshot: the list is compared, element by element, with
// the copy kept from the snapshot before (SameText), and only the new order and the elements that
// changed are handed on. The snapshot's build (run where the text is written, a writer thread)
// builds the text of the changed elements alone and takes every other element's text from the
// build before, so the owning thread copies a few elements instead of the list, and the writer
// serialises a few elements instead of all of them. The text is exactly the one of the whole list
// written at once.
//
// The owner may also say which elements it changed (Snapshot with `marked`): an element not
// marked is then taken as unchanged when it is the same one (`sameOne`, its key) as the one kept,
// and is not compared, so a save after a few changes costs the changed elements, not the list.
// With checkMarkedSnapshots on (the tests) every element not marked is compared as well, and one
// that changed stops the program: a change made without its mark would be lost.
//
// The builds of one ListTexts must run once each, in the order their snapshots were taken (the
// data folder's writes do, DataFolder::GroupFile). A build that finds the build before it missing
// throws, and the next snapshot starts again from the whole list.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/persist/JsonRecord.h"

namespace eng::json {

// True when the two values write the same JSON text: records field by field, lists element by
// element, numbers by their bits (so 0 and -0, which write differently, differ). A type with its
// own JsonWrite counts as the same only when it compares equal.
template <class T>
bool SameText(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, std::vector<bool>>) {
        return a == b;
    } else if constexpr (IsVector<T>::value) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) { return SameText(x, y); });
    } else if constexpr (JsonRecordType<T>) {
        constexpr auto members = T::GmJsonMembers();
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return (SameText(a.*std::get<I>(members), b.*std::get<I>(members)) && ...);
        }(std::make_index_sequence<std::tuple_size_v<decltype(members)>>{});
    } else if constexpr (requires { bool(a == b); }) {
        return bool(a == b);
    } else {
        return false;
    }
}

// Compare the elements not marked as well, and stop on one changed without its mark.
inline std::atomic<bool> checkMarkedSnapshots{false};

template <class E>
class ListTexts {
public:
    using Same = bool (*)(const E&, const E&);
    using WriteElement = void (*)(std::string& out, const E&);
    using Marked = std::function<bool(const E&)>;

    // The file is `prefix` + the elements' texts separated by commas + `suffix`.
    ListTexts(std::string prefix, std::string suffix, Same same, WriteElement write, Same sameOne = nullptr)
        : same_(same), sameOne_(sameOne), built_(NewBuilt(std::move(prefix), std::move(suffix), write)) {}

    // The text of the list as it is now, to be built by the returned call (which owns all it
    // reads, so it can run on another thread). With `marked` (and a `sameOne`), only the marked
    // elements are compared; without, every element is.
    std::function<std::string()> Snapshot(const std::vector<E>& list, const Marked& marked = {}) {
        const bool trust = marked && sameOne_;
        const bool check = trust && checkMarkedSnapshots.load(std::memory_order_relaxed);
        if (built_->outOfStep.load(std::memory_order_acquire)) {
            built_ = NewBuilt(built_->prefix, built_->suffix, built_->write);
            mirror_.clear();
            generation_ = 0;
        }
        Change change;
        change.base = generation_;
        change.generation = ++generation_;
        change.from.resize(list.size());
        // Unchanged elements keep their order; an element that is not the next one kept is
        // looked for a few places on (the ones before it were removed), else it changed.
        const std::size_t kept = mirror_.size();
        std::size_t next = 0;
        bool inPlace = list.size() == kept;
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::int32_t from = -1;
            const bool unmarked = trust && !marked(list[i]);
            for (std::size_t k = next; k < std::min(kept, next + kLookAhead); ++k) {
                const bool same = unmarked ? sameOne_(list[i], mirror_[k]) : same_(list[i], mirror_[k]);
                if (!same) continue;
                if (check && unmarked && !same_(list[i], mirror_[k])) {
                    std::fputs("ListTexts: an element changed without its mark\n", stderr);
                    std::abort();
                }
                from = static_cast<std::int32_t>(k);
                break;
            }
            change.from[i] = from;
            if (from < 0) {
                change.changed.push_back(list[i]);
                continue;
            }
            next = static_cast<std::size_t>(from) + 1;
            inPlace = inPlace && static_cast<std::size_t>(from) == i;
        }
        if (inPlace) {
            for (std::size_t i = 0, c = 0; i < list.size(); ++i)
                if (change.from[i] < 0) mirror_[i] = change.changed[c++];
        } else {
            spare_.clear();
            spare_.reserve(list.size());
            for (std::size_t i = 0; i < list.size(); ++i)
                spare_.push_back(change.from[i] >= 0 ? std::move(mirror_[static_cast<std::size_t>(change.from[i])])
                                                     : list[i]);
            mirror_.swap(spare_);
        }
        return [built = built_, change = std::move(change)] { return Build(*built, change); };
    }

private:
    static constexpr std::size_t kLookAhead = 8;

    // What a build hands to the next: each element's text, in the order of the last snapshot built.
    struct Built {
        std::string prefix, suffix;
        WriteElement write;
        std::vector<std::string> texts;
        std::uint64_t generation = 0;
        std::atomic<bool> outOfStep{false};
    };
    struct Change {
        std::uint64_t base = 0, generation = 0;
        std::vector<std::int32_t> from;  // per element: its place in the snapshot before, or -1: the next changed
        std::vector<E> changed;
    };

    static std::shared_ptr<Built> NewBuilt(std::string prefix, std::string suffix, WriteElement write) {
        auto b = std::make_shared<Built>();
        b->prefix = std::move(prefix);
        b->suffix = std::move(suffix);
        b->write = write;
        return b;
    }

    static std::string Build(Built& b, const Change& change) {
        if (b.generation != change.base) {
            b.outOfStep.store(true, std::memory_order_release);
            throw std::runtime_error("the list's kept texts are out of step (a build was skipped)");
        }
        std::vector<std::string> texts(change.from.size());
        std::size_t size = b.prefix.size() + b.suffix.size() + texts.size();
        for (std::size_t i = 0, c = 0; i < texts.size(); ++i) {
            if (change.from[i] >= 0) texts[i] = std::move(b.texts[static_cast<std::size_t>(change.from[i])]);
            else b.write(texts[i], change.changed[c++]);
            size += texts[i].size();
        }
        b.texts.swap(texts);
        b.generation = change.generation;
        std::string out;
        out.reserve(size);
        out += b.prefix;
        for (std::size_t i = 0; i < b.texts.size(); ++i) {
            if (i) out += ',';
            out += b.texts[i];
        }
        out += b.suffix;
        return out;
    }

    Same same_, sameOne_;
    std::shared_ptr<Built> built_;
    std::vector<E> mirror_, spare_;  // the list as of the last snapshot; the spare's storage is reused
    std::uint64_t generation_ = 0;
};

}  // namespace eng::json
