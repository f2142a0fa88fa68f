// A scene fixture with a small edit, for the cases that differ from a shared
// fixture in a field or two: the file is read, the edit applied to its
// objects, and the result written into a scratch directory to be loaded from
// there.
//
//   testsupport::TemporaryDirectory scratch{"barnloop-tables"};
//   std::string file = testsupport::EditedFixture(scratch, "customers", "restaurant.json", [](nlohmann::json& doc) {
//       testsupport::FieldsOf(doc, "Orders", "OrderGenerator")["_startConsumables"] = nlohmann::json::array();
//   });
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "support/TemporaryDataDirectory.h"

namespace testsupport {

// The component of type `type` on the object at `path` ("Templates/Customer")
// of a scene file's objects; throws, naming them, if the file has none.
inline nlohmann::json& ComponentOf(nlohmann::json& doc, const std::string& path, const std::string& type) {
    nlohmann::json* objects = &doc["objects"];
    nlohmann::json* object = nullptr;
    for (std::size_t begin = 0; begin <= path.size();) {
        const std::size_t slash = std::min(path.find('/', begin), path.size());
        const std::string name = path.substr(begin, slash - begin);
        object = nullptr;
        for (nlohmann::json& candidate : *objects)
            if (candidate.value("name", "") == name) object = &candidate;
        if (!object) throw std::runtime_error("no object at " + path);
        begin = slash + 1;
        if (begin <= path.size()) objects = &(*object)["children"];
    }
    for (nlohmann::json& component : (*object)["components"])
        if (component.value("type", "") == type) return component;
    throw std::runtime_error("no " + type + " on " + path);
}

inline nlohmann::json& FieldsOf(nlohmann::json& doc, const std::string& path, const std::string& type) {
    return ComponentOf(doc, path, type)["fields"];
}

// tests/<folder>/fixtures/<file> edited by `edit`, written into `scratch`
// under the same name; its path.
inline std::string EditedFixture(const TemporaryDirectory& scratch, const std::string& folder,
                                 const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
    std::ifstream in(std::string(BARNLOOP_SOURCE_DIR) + "/tests/" + folder + "/fixtures/" + file);
    nlohmann::json doc = nlohmann::json::parse(in);
    edit(doc);
    const std::string path = scratch.File(file);
    std::ofstream(path) << doc.dump(1);
    return path;
}

}  // namespace testsupport
