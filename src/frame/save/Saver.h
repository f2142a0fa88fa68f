// Writes and reads the save records, one record per file.
//
//   LevelModel level;
//   bool playedBefore = SaveSystem::Saver::Load("Level1", level);   // false: missing, `level` is new
//   level.SetProgress(0.5f);
//   SaveSystem::Saver::SaveAsync(*this, level, "Level1");           // fire and forget, by a component
//
// A file's full path is the data path string immediately followed by the file
// name (engine::DataPath() ends with its separator, so files land inside the
// game's directory). Saves go through the one background writer: the record is
// encoded on the calling thread, so the caller may change it at once; writes of
// one file keep their order, the newest wins, and in a game run the records a
// frame saves are committed together (BackgroundWriter.h). Loads see the newest
// save asked for, even before it reaches disk.
//
// A save name must be a plain file name of the data directory
// (engine::RecordFileNameProblem): Save and SaveAsync refuse any other with
// std::invalid_argument, Load and LoadAsync with LoadError, and touch no file.
//
// Owners that must survive a bad file use LoadForOwner (OwnerLoad.h).
#pragma once

#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include "frame/save/IData.h"

namespace engine {
class Component;
}

namespace SaveSystem {

// A save file that exists but cannot be read or decoded, or holds no save record.
class LoadError : public std::runtime_error {
public:
    LoadError(const std::string& path, const std::string& reason)
        : std::runtime_error(path + ": " + reason), reason_(reason) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

class Saver {
public:
    // Waits for the write, so what the frame saved before it lands with it. True
    // on success; raises std::system_error (or
    // std::invalid_argument for an IData that is not a save record).
    static bool Save(const IData& model, const std::string& savePath);
    // nullptr when the file does not exist; raises LoadError otherwise when it cannot be used.
    static std::unique_ptr<IData> Load(const std::string& savePath);
    // False and a new T when the file is missing; true and the record when it holds a T.
    // Raises LoadError for an unusable file or one holding another record class.
    template <class T>
    static bool Load(const std::string& savePath, T& resultModel);

    // Completes with true once written, or with the error (also logged).
    static std::future<bool> SaveAsync(const IData& model, const std::string& savePath);
    // The same, asked for by a component of a game: the save is written down
    // as a "save" line, with its file name, in the trace of that component's
    // engine (main thread), so that each engine's trace holds its own saves.
    static std::future<bool> SaveAsync(const engine::Component& owner, const IData& model, const std::string& savePath);
    // Load on the writer thread, after the saves asked for before it.
    static std::future<std::unique_ptr<IData>> LoadAsync(const std::string& savePath);

    static std::string FullPath(const std::string& savePath);
    // Why `savePath` cannot name a record file (quoting it, shortened), or empty.
    static std::string NameProblem(const std::string& savePath);
    // Waits until every save asked for so far is on disk (shutdown, tests).
    static void Flush();
};

template <class T>
bool Saver::Load(const std::string& savePath, T& resultModel) {
    std::unique_ptr<IData> loaded = Load(savePath);
    if (!loaded) {
        resultModel = T{};
        return false;
    }
    T* typed = dynamic_cast<T*>(loaded.get());
    if (!typed) throw LoadError(FullPath(savePath), "holds another record class than " + std::string(T::SerializedName));
    resultModel = std::move(*typed);
    return true;
}

}  // namespace SaveSystem
