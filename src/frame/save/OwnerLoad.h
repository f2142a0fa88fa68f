// The first step of every owner of a save record:
//
//   std::optional<StorageModel> saved = SaveSystem::LoadForOwner<StorageModel>(fileName);
//   if (saved) _model = *saved; else { _model = StorageModel{}; ...starting values...; Saver::SaveAsync(*this, _model, fileName); }
//
// nullopt means "start from defaults": the file is missing, holds another
// record class, or cannot be read. A file that cannot be read, or holds
// another class's record, is moved aside as NAME.corrupt and logged in one
// line, so one bad file never stops the game, and the owner's next save
// writes a good one without losing what the file held. A name that cannot be
// a record file touches no file: it is logged, and the owner's saves fail.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "frame/save/Record.h"
#include "frame/save/Saver.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/PersistenceLog.h"

namespace SaveSystem {

template <class T>
std::optional<T> LoadForOwner(const std::string& savePath) {
    if (std::string problem = Saver::NameProblem(savePath); !problem.empty()) {
        engine::LogPersistence(problem + "; nothing of it is loaded or saved");
        return std::nullopt;
    }
    std::unique_ptr<IData> loaded;
    try {
        loaded = Saver::Load(savePath);
    } catch (const LoadError& e) {
        engine::MoveAsideAsCorrupt(Saver::FullPath(savePath), e.Reason());
        return std::nullopt;
    }
    if (!loaded) return std::nullopt;
    if (T* typed = dynamic_cast<T*>(loaded.get())) return std::move(*typed);
    const auto* found = dynamic_cast<const Serializable*>(loaded.get());
    engine::MoveAsideAsCorrupt(Saver::FullPath(savePath),
                               "it holds a " + std::string(found ? found->ClassName() : "different") + " record, not a " +
                                   std::string(T::SerializedName));
    return std::nullopt;
}

}  // namespace SaveSystem
