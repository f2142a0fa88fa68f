#include "platform/scene/SceneError.h"

#include "platform/core/Shortened.h"

namespace engine {

std::string SceneError::ToString() const {
    std::string text = file;
    for (const std::string* part : {&objectPath, &field}) {
        if (!part->empty()) text += ": " + *part;
    }
    text += ": " + message;
    if (!prefab.empty()) text += " (in prefab " + prefab + ")";
    return text;
}

namespace {

// Room for deep paths and long messages of real scenes; past it a part is
// surely an outside value echoed whole (a name or value megabytes long).
constexpr std::size_t MostPartBytes = 1024;

void Cut(std::string& part) {
    if (part.size() > MostPartBytes + 16) part = Shortened(part, MostPartBytes);
}

}  // namespace

void SceneErrors::Add(std::string file, std::string objectPath, std::string field, std::string message) {
    for (std::string* part : {&file, &objectPath, &field, &message}) Cut(*part);
    errors_.push_back({std::move(file), std::move(objectPath), std::move(field), std::move(message), {}});
}

void SceneErrors::PlaceInScene(const std::string& sceneFile) {
    for (SceneError& error : errors_) {
        if (error.file.empty() || error.file == sceneFile || !error.prefab.empty()) continue;
        error.prefab = std::move(error.file);
        error.file = sceneFile;
    }
}

void SceneErrors::Append(const SceneErrors& other) {
    errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
}

std::string SceneErrors::ToString() const {
    std::string text;
    for (const SceneError& e : errors_) text += e.ToString() + "\n";
    return text;
}

}  // namespace engine
