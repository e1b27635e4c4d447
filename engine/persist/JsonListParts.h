#pragma once
// Reading a long list of records in parts, on the worker pool, with exactly the result of
// reading it from start to end: the same records in the same order, the same first bad record,
// the same syntax error.
//
// The list is cut where a record seems to begin: a ',' followed by the bytes every record of
// the list starts with (`{"key":` for a keyed list). Each part is read from its cut as if a
// record began there, until it stands right after a record at a later cut, or the list ends.
// Only parts that the reading of the part before ended at are kept: a cut that was no record
// start (those bytes inside a string, say) is read past by the part before it, and its own
// reading is dropped. A text laid out with whitespace, or with no such bytes, reads in one part.
#include <string.h>

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorkerPool.h"
#include "engine/persist/JsonRecord.h"

namespace eng::json {

// Parts are at least this long: shorter ones cost more in handing over than they save.
inline constexpr std::size_t kMinListPartBytes = 16 * 1024;

// The elements of the array the reader has just begun, read with readItem(reader, items,
// firstBad), which reads or skips exactly one element, appends what it keeps to items and sets
// firstBad (when empty) for an element it drops. On return the reader stands as it would after
// reading the elements one by one: after the array's ']', or stopped at a syntax error. Returns
// how many parts were joined.
template <class Item, class ReadItem>
std::size_t ReadArrayInParts(Reader& r, std::string_view text, std::string_view recordStart, ReadItem&& readItem,
                      std::vector<Item>& items, std::string& firstBad, int maxDepth,
                      WorkerPool& pool = WorkerPool::Shared(), std::size_t minPartBytes = kMinListPartBytes) {
    const std::size_t start = r.offset();
    const std::size_t rest = text.size() - start;
    // The cuts: part 0 starts where the array's elements do, part k at the first separator at or
    // after its even share of the text. Each part finds its own cut, and the part before it finds
    // it too when it gets there first (both find the same place).
    constexpr std::size_t kUnknown = static_cast<std::size_t>(-2), kNone = std::string_view::npos;
    std::size_t count = std::min(4 * (pool.workers() + 1), rest / std::max<std::size_t>(minPartBytes, 1));
    if (count < 2 || recordStart.empty()) count = 1;
    std::string separator = ",";
    separator.append(recordStart);
    std::vector<std::atomic<std::size_t>> starts(count);
    starts[0].store(start, std::memory_order_relaxed);
    for (std::size_t k = 1; k < count; ++k) starts[k].store(kUnknown, std::memory_order_relaxed);
    // Where part k starts: just after the ',' of a separator, or kNone when none follows.
    const auto cut = [&](std::size_t k) {
        std::size_t at = starts[k].load(std::memory_order_relaxed);
        if (at != kUnknown) return at;
        const std::size_t from = start + rest / count * k;
        const void* found = ::memmem(text.data() + from, text.size() - from, separator.data(), separator.size());
        at = found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) + 1 : kNone;
        starts[k].store(at, std::memory_order_relaxed);
        return at;
    };
    struct Part {
        std::optional<Reader> reader;
        std::vector<Item> items;
        std::string firstBad;
        std::size_t endsAtCut = 0;  // the cut this part's reading ended at; 0: it did not
    };
    std::vector<Part> parts(count);
    const auto readPart = [&](std::size_t k) {
        Part& part = parts[k];
        const std::size_t from = cut(k);
        if (from == kNone) return;
        Reader& pr = k == 0 ? part.reader.emplace(r) : part.reader.emplace(text, from, r.depth(), maxDepth);
        std::vector<Item>& out = k == 0 ? items : part.items;
        std::string& bad = k == 0 ? firstBad : part.firstBad;
        bool first = true;
        std::size_t next = k + 1;
        while (pr.NextElement(first)) {
            readItem(pr, out, bad);
            if (pr.stopped()) break;
            // Right after a record, at a later cut's ','? Cuts come in text order, the ones that
            // found no separator last.
            const std::size_t at = pr.offset();
            while (next < count && cut(next) != kNone && cut(next) - 1 < at) ++next;
            if (next < count && cut(next) != kNone && cut(next) - 1 == at) {
                part.endsAtCut = next;
                break;
            }
        }
    };
    if (count == 1) readPart(0);
    else pool.Run(count, readPart);
    // Join along the parts whose start the reading before them reached.
    std::size_t total = items.size();
    for (std::size_t k = 0;; k = parts[k].endsAtCut) {
        if (k) total += parts[k].items.size();
        if (!parts[k].endsAtCut) break;
    }
    items.reserve(total);
    std::size_t joined = 0;
    for (std::size_t k = 0;; k = parts[k].endsAtCut, ++joined) {
        Part& part = parts[k];
        if (k) {
            for (Item& item : part.items) items.push_back(std::move(item));
            if (firstBad.empty()) firstBad = std::move(part.firstBad);
        }
        if (!part.endsAtCut) {
            r = std::move(*part.reader);
            return joined + 1;
        }
    }
}

// ReadListField for a list of records: the array under listField of the top object read with
// ReadArrayInParts into items (a second array under the key makes the shape wrong). partsJoined,
// when given, gets how many parts the last array was read in.
template <class Item, class ReadItem>
ListRead ReadListFieldInParts(std::string_view text, std::string_view listField, std::string_view recordStart,
                              ReadItem&& readItem, std::vector<Item>& items, std::string& firstBad,
                              std::string* error, ParseLimits limits = kSaveLimits,
                              WorkerPool& pool = WorkerPool::Shared(), std::size_t minPartBytes = kMinListPartBytes,
                              std::size_t* partsJoined = nullptr) {
    return ReadListArray(
        text, listField,
        [&] {
            items.clear();
            firstBad.clear();
        },
        [&](Reader& r) {
            const std::size_t n =
                ReadArrayInParts(r, text, recordStart, readItem, items, firstBad, limits.maxDepth, pool, minPartBytes);
            if (partsJoined) *partsJoined = n;
        },
        error, limits);
}

}  // namespace eng::json
