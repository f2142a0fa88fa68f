// The first step of every owner of a save record:
//
//   std::optional<StorageModel> saved = SaveSystem::LoadForOwner<StorageModel>(fileName);
//   if (saved) _model = *saved; else { _model = StorageModel{}; ...starting values...; Saver::SaveAsync(_model, fileName); }
//
// nullopt means "start from defaults": the file is missing, holds another
// record class, or cannot be read. An unreadable file is moved aside as
// NAME.corrupt and logged in one line, so one bad file never stops the game
// and the owner's next save writes a good one.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "frame/save/Saver.h"
#include "platform/persistence/AtomicFile.h"

namespace SaveSystem {

template <class T>
std::optional<T> LoadForOwner(const std::string& savePath) {
    std::unique_ptr<IData> loaded;
    try {
        loaded = Saver::Load(savePath);
    } catch (const LoadError& e) {
        engine::MoveAsideAsCorrupt(Saver::FullPath(savePath), e.Reason());
        return std::nullopt;
    }
    if (T* typed = dynamic_cast<T*>(loaded.get())) return std::move(*typed);
    return std::nullopt;
}

}  // namespace SaveSystem
