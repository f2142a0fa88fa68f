/*
 * Keeps integer settings in a map and carries them to and from a JSON file. The file is read once,
 * at construction; after that SetInt and DeleteKey pass real changes to Changed, which marks the
 * map dirty and, with an engine attached, queues one end-of-frame flush. Flush serialises the
 * whole map for the background writer. Without an engine, changes wait for an explicit Flush, a
 * later attachment or the destructor.
 */
#include "platform/persistence/PreferenceStore.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/DataDirectory.h"

namespace engine {

PreferenceStore::PreferenceStore(std::string path, BackgroundWriter& writer)
    : path_(std::move(path)), writer_(writer), self_(std::make_shared<PreferenceStore*>(this)) {
    Load();
}

PreferenceStore::~PreferenceStore() {
    // Expires the weak pointer held by a queued end-of-frame action, which then does nothing.
    self_.reset();
    Flush();
}

void PreferenceStore::Load() {
    std::string problem;
    try {
        // A flush of an earlier store of this file may still be on its way to disk.
        auto bytes = writer_.Pending(path_);
        if (!bytes) bytes = ReadWholeFile(path_, MaxFileBytes);
        if (!bytes) return;
        const auto json = nlohmann::json::parse(bytes->begin(), bytes->end());
        // An array must be refused here: items() would offer its indices as keys.
        if (!json.is_object()) throw std::runtime_error("not a JSON object");
        std::map<std::string, std::int32_t, std::less<>> values;
        for (const auto& [key, value] : json.items()) {
            if (!value.is_number_integer()) throw std::runtime_error("value of " + key + " is not an integer");
            // The parser stores non-negative integers as unsigned, so each signedness gets its own
            // check: 3000000000 fails against 2147483647 before any narrowing.
            const bool fits = value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                                  : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                        value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (!fits) throw std::runtime_error("value of " + key + " is out of range");
            const auto n = value.get<std::int64_t>();
            values.emplace(key, static_cast<std::int32_t>(n));
        }
        // Assigned only once every entry has passed, so a bad entry leaves the store empty rather
        // than half loaded.
        values_ = std::move(values);
        return;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    MoveAsideAsCorrupt(path_, problem);
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    if (engine_) engine_->Trace().Emit(trace::Pref, {{"key", key}, {"value", value}});
    const auto found = values_.find(key);
    if (found != values_.end()) {
        // Storing an equal value is traced but causes no write.
        if (found->second == value) return;
        found->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    Changed();
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    Changed();
}

void PreferenceStore::Changed() {
    dirty_ = true;
    if (!engine_ || flushScheduled_) return;
    flushScheduled_ = true;
    engine_->AtEndOfFrame([weak = std::weak_ptr<PreferenceStore*>(self_)] {
        if (const auto self = weak.lock()) {
            (*self)->flushScheduled_ = false;
            (*self)->Flush();
        }
    });
}

void PreferenceStore::FlushAtEndOfFrames(Engine* engine) {
    // Replacing the token also disarms an action still queued on the old engine; unflushed changes
    // are queued again below.
    engine_ = engine;
    // An action scheduled on the previous engine may never run; let the next change schedule anew.
    self_ = std::make_shared<PreferenceStore*>(this);
    flushScheduled_ = false;
    if (engine_ && dirty_) Changed();
}

void PreferenceStore::Flush() {
    if (!dirty_) return;
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_) json[key] = value;
    // Invalid UTF-8 in a key is replaced because the default handler would throw, and a throw from
    // the destructor's flush would end the process.
    const std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    writer_.Write(path_, std::vector<std::uint8_t>(text.begin(), text.end()));
    // Cleared last, so a throw above keeps the changes pending.
    dirty_ = false;
}

PreferenceStore& Preferences() {
    // The writer first, so that it outlives the store and takes its last flush at exit.
    static BackgroundWriter& writer = SharedWriter();
    static std::unique_ptr<PreferenceStore> store;
    static std::string openedFor;
    // Reopening destroys the old store, so a reference from an earlier call must not outlive a
    // path change. The new store starts with no engine attached.
    if (!store || openedFor != DataPath()) {
        store.reset();
        openedFor = DataPath();
        store = std::make_unique<PreferenceStore>(openedFor + std::string(PreferenceStore::FileName), writer);
    }
    return *store;
}

}  // namespace engine
