#include "platform/scene/SceneError.h"

namespace engine {

std::string SceneError::ToString() const {
    std::string text = file;
    for (const std::string* part : {&objectPath, &field}) {
        if (!part->empty()) text += ": " + *part;
    }
    return text + ": " + message;
}

void SceneErrors::Add(std::string file, std::string objectPath, std::string field, std::string message) {
    errors_.push_back({std::move(file), std::move(objectPath), std::move(field), std::move(message)});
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
