// Problems found in scene data, each naming the file, the object path and the field.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct SceneError {
    std::string file;
    std::string objectPath;  // empty: the problem is not about one object
    std::string field;       // "Component._field[2]._storage", "components[1].type", ...; may be empty
    std::string message;
    // The prefab file the problem was found in, when it is inside a prefab
    // instance of the scene `file`; empty otherwise.
    std::string prefab;

    // "FILE: OBJECT PATH: FIELD: MESSAGE (in prefab PREFAB)", leaving out the empty parts.
    std::string ToString() const;
};

// Thrown by game code that runs during a load (installers, injection) to put
// the blame on one of its component's fields; the loader names that field.
class SceneFieldError : public std::runtime_error {
public:
    SceneFieldError(std::string field, const std::string& message)
        : std::runtime_error(message), field_(std::move(field)) {}
    const std::string& Field() const { return field_; }

private:
    std::string field_;
};

class SceneErrors {
public:
    void Add(std::string file, std::string objectPath, std::string field, std::string message);
    void Append(const SceneErrors& other);
    // The problems found in the prefabs that the scene `sceneFile` places are
    // the scene's: each names the scene file and the object path in the scene,
    // and the prefab file it came from.
    void PlaceInScene(const std::string& sceneFile);
    bool Empty() const { return errors_.empty(); }
    std::size_t Count() const { return errors_.size(); }
    const std::vector<SceneError>& All() const { return errors_; }
    // One problem per line.
    std::string ToString() const;

private:
    std::vector<SceneError> errors_;
};

}  // namespace engine
