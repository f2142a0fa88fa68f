/*
 * Stores the call stacks of counted allocations in a fixed array as raw addresses, and turns them
 * into text only when a report is asked for. Keep hooks Note into the counting allocator, Note
 * stores a stack with the current tag, and Report names, groups and sorts what was stored. Stop
 * leaves the stored stacks in place, so a report can follow it; Clear makes room for a new
 * collection.
 */
#include "AllocationSites.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "support/CountingAllocatorWindow.h"

namespace {

constexpr std::size_t kDepth = 24;
constexpr std::size_t kMaxSites = 4096;

struct Site {
    std::array<void*, kDepth> frames{};
    int depth = 0;
    long tag = 0;
};

// Set while Note runs, so an allocation made by backtrace itself does not lead back into Note on
// the same thread.
thread_local bool inside = false;
bool keeping = false;
long keptTag = 0;
std::array<Site, kMaxSites> sites;
std::size_t siteCount = 0;

void Note() {
    if (!keeping || inside || siteCount >= kMaxSites) return;
    inside = true;
    Site& s = sites[siteCount++];
    s.depth = backtrace(s.frames.data(), static_cast<int>(kDepth));
    s.tag = keptTag;
    inside = false;
}

// Given "game(_ZN3Foo3RunEv+0x12) [0x1]" this returns "Foo::Run()". With nothing between '(' and
// '+', as in "game(+0x12)", the whole text is kept.
std::string Symbol(void* address) {
    char** names = backtrace_symbols(&address, 1);
    std::string text = names ? names[0] : "?";
    std::free(names);
    // "binary(mangled+0x12) [0x...]": demangle the part between '(' and '+'.
    const auto open = text.find('(');
    const auto plus = text.find('+', open);
    if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
        const std::string mangled = text.substr(open + 1, plus - open - 1);
        int status = 0;
        char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
        if (status == 0 && plain) {
            text = plain;
            std::free(plain);
        } else {
            text = mangled;
        }
    }
    // Template arguments say little here and make the lines unreadable.
    std::string shortened;
    // Nesting depth of angle brackets: "Pool<List<int>>::Get" becomes "Pool<...>::Get", as only
    // the outermost '<' writes the dots.
    int angle = 0;
    for (const char c : text) {
        if (c == '<' && angle++ == 0) shortened += "<...>";
        else if (c == '>' && angle > 0) --angle;
        else if (angle == 0) shortened += c;
    }
    text = shortened.size() > 140 ? shortened.substr(0, 137) + "..." : shortened;
    return text;
}

bool Uninteresting(const std::string& symbol) {
    return symbol.find("operator new") != std::string::npos || symbol.find("(anonymous namespace)::Note") == 0 ||
           symbol.find("Allocate") != std::string::npos || symbol.find("std::") == 0 ||
           symbol.find("__gnu_cxx::") == 0 || symbol.find("?") == 0;
}

}  // namespace

namespace allocsites {

void Keep(long tag) {
    if (!keeping) {
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder now, not inside a counted window
    }
    counting_allocator::onCounted = &Note;
    keeping = true;
    keptTag = tag;
}
void Stop() {
    keeping = false;
    counting_allocator::onCounted = nullptr;
}
// Old entries need no wiping: Note overwrites them, and frames past a site's depth are not read.
void Clear() { siteCount = 0; }

std::string Report(std::size_t maxSites, std::size_t depth) {
    struct Group {
        long count = 0;
        long firstTag = 0;
        long lastTag = 0;
    };
    // Grouped by the first frames of the stack that are not the allocator's or the
    // standard library's: the game code that allocated, and who called it.
    std::map<void*, std::string> names;
    // Each address is resolved once. The returned reference stays valid while more names are
    // added, because map insertion does not move its nodes.
    const auto name = [&](void* address) -> const std::string& {
        auto found = names.find(address);
        if (found == names.end()) found = names.emplace(address, Symbol(address)).first;
        return found->second;
    };
    std::map<std::string, Group> groups;
    for (std::size_t i = 0; i < siteCount; ++i) {
        const Site& s = sites[i];
        std::string key;
        std::size_t shown = 0;
        // Frame 0 is Note itself. Uninteresting frames are skipped only until the first one is
        // shown; later ones stay, so the caller chain has no gaps. Stacks with nothing to show
        // share the empty key.
        for (int f = 1; f < s.depth && shown < depth; ++f) {
            const std::string& symbol = name(s.frames[static_cast<std::size_t>(f)]);
            if (shown == 0 && Uninteresting(symbol)) continue;
            key += (shown ? "\n      <- " : "    ") + symbol;
            ++shown;
        }
        Group& g = groups[key];
        if (g.count++ == 0) g.firstTag = s.tag;
        g.lastTag = s.tag;
    }
    // Points into groups, which must not change from here on. Groups with equal counts stay in key
    // order.
    std::vector<std::pair<const std::string*, const Group*>> order;
    for (const auto& [key, g] : groups) order.emplace_back(&key, &g);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second->count > b.second->count; });
    std::string out;
    for (std::size_t i = 0; i < order.size() && i < maxSites; ++i) {
        const Group& g = *order[i].second;
        out += std::to_string(g.count) + " allocation(s), frames " + std::to_string(g.firstTag) + ".." +
               std::to_string(g.lastTag) + ":\n" + *order[i].first + "\n";
    }
    // With 15 groups and maxSites 12, this reports 3 more.
    if (order.size() > maxSites) out += "... and " + std::to_string(order.size() - maxSites) + " more sites\n";
    if (siteCount == kMaxSites) out += "(only the first " + std::to_string(kMaxSites) + " allocations were kept)\n";
    return out;
}

}  // namespace allocsites
