// The integer key-value preference store: the flags the game keeps across
// scenes and runs (the level to open, tutorial parts done, counters).
//
//   engine::PreferenceStore& prefs = engine::Preferences();
//   int level = prefs.GetInt("PlayerLevel", 1);
//   prefs.SetInt("IsTransition", 1);
//
// Changes live in memory and are handed to the background writer by Flush(),
// which writes the whole store atomically to one file in the data directory.
// Attached to an engine, the store flushes at the end of every frame in which
// something changed, so a crash loses at most the last frame's changes; the
// destructor flushes too. While attached, every SetInt is also written to the
// engine's run trace as a "pref" line (key, value). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class BackgroundWriter;
class Engine;

class PreferenceStore {
public:
    static constexpr std::string_view FileName = "preferences.json";
    // A store of flags is a few hundred bytes; one beyond this is moved aside unread.
    static constexpr std::size_t MaxFileBytes = 16 * 1024 * 1024;

    // Reads `path`. A missing file is an empty store; an unreadable one (no
    // regular file, beyond MaxFileBytes, not the store's JSON) is moved aside as
    // PATH.corrupt, logged, and the store starts empty.
    PreferenceStore(std::string path, BackgroundWriter& writer);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore();

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, std::int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Hands the store to the writer if anything changed since the last flush.
    void Flush();
    bool HasUnflushedChanges() const { return dirty_; }
    // nullptr detaches. The engine must outlive the attachment.
    void FlushAtEndOfFrames(Engine* engine);

    const std::string& Path() const { return path_; }

private:
    void Changed();
    void Load();

    std::string path_;
    BackgroundWriter& writer_;
    std::map<std::string, std::int32_t, std::less<>> values_;
    bool dirty_ = false;
    Engine* engine_ = nullptr;
    bool flushScheduled_ = false;
    // Lets an end-of-frame action scheduled earlier notice the store is gone.
    std::shared_ptr<PreferenceStore*> self_;
};

// The game's store, DataPath() + FileName, written by SharedWriter(). Opened on
// first use, and opened again (after flushing) when the data path has changed.
PreferenceStore& Preferences();

}  // namespace engine
