/*
 * Turns a JSON scene file into a built scene, a small piece of work per Step. The stage machine in
 * SceneBuild::Impl first parses the file, then lets Build create the objects and their components
 * while their field values are only collected as JSON. The values are applied once the whole
 * object tree exists, so a reference may point to an object written later in the file. Rules,
 * limits and save names are checked next, then installers fill a container and the components are
 * injected from it. Problems gather in one SceneErrors shared by the stages, and if there are some
 * the scene is unloaded instead of handed out.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/persistence/AtomicFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/container/Container.h"
#include "platform/container/Installer.h"
#include "platform/core/Engine.h"
#include "platform/core/Shortened.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldLimits.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/JsonText.h"

namespace engine {

using nlohmann::json;

namespace {

// ---- parsing and prefab expansion ---------------------------------------------

std::string ReadFile(const std::string& path, std::string& error) {
    // A failed read gives an empty string, and so does an empty file; callers therefore look at
    // `error`, not at the text.
    return ReadBoundedFile(path, MaxSceneFileBytes, error).value_or(std::string());
}

// Parses without exceptions escaping; a message on failure.
bool ParseJson(const std::string& text, json& out, std::string& error) { return ParseJsonText(text, out, error); }

// Prefabs inside prefabs: each file is bounded in depth by the parser, a chain of
// them by this, so that expanding a scene never recurses without end.
constexpr std::size_t kDeepestPrefabChain = 8;

// Appends to `unknown` without clearing it, and the result only says whether the list is empty.
// The answer is about this node alone only if the caller passes a fresh list.
bool CheckKeys(const json& node, std::initializer_list<const char*> allowed, std::vector<std::string>& unknown) {
    for (const auto& [key, value] : node.items()) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) unknown.push_back(key);
    }
    return unknown.empty();
}

// All or nothing: `out` is written after the three numbers have passed, so a refused value leaves
// it as it was.
bool ReadVector3(const json& value, Vector3& out) {
    if (!value.is_array() || value.size() != 3) return false;
    float f[3];
    for (std::size_t i = 0; i < 3; ++i) {
        // The range is tested on the double, before narrowing to float. Written as !(x <= limit)
        // rather than x > limit, the test also refuses NaN, for which every ordered comparison is
        // false.
        if (!value[i].is_number() || !(std::fabs(value[i].get<double>()) <= kLargestSceneNumber)) return false;
        f[i] = value[i].get<float>();
    }
    out = {f[0], f[1], f[2]};
    return true;
}

// Names are path segments of references and go into record file names.
constexpr std::size_t MaxObjectNameBytes = 128;

// Why `name` cannot name an object, or empty when it can.
std::string ObjectNameProblem(const json& name) {
    // get_ref throws on another type, so is_string must be tested first.
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) return "a name must be a non-empty string";
    const std::string& text = name.get_ref<const std::string&>();
    if (text.size() > MaxObjectNameBytes)
        return "a name may have at most " + std::to_string(MaxObjectNameBytes) + " bytes; \"" + Shortened(text) +
               "\" has " + std::to_string(text.size());
    if (text == "." || text == "..") return "\"" + text + "\" is no name: references use it as a path step";
    for (const char c : text) {
        if (c == '/') return "a name cannot hold '/', which separates the steps of a path: \"" + Shortened(text) + "\"";
        // Without the cast, bytes of non-ASCII UTF-8 letters would be refused where char is
        // signed: 0xC3 would read as -61, which is below 0x20.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a name cannot hold a NUL or other control byte";
    }
    return {};
}

// The non-live scene where prefab templates referenced by fields live.
struct PrefabAssets : Scene::Extension {
    // Attached to the target scene as an extension when a field first refers to a prefab, so the
    // target scene owns the templates.
    explicit PrefabAssets(Engine& engine) : scene(engine, "prefabs", -1) {}
    Scene scene;
};

// A component already attached to its object whose field values are still being collected. The
// prefab's values, the instance's and the overrides are merged into `fields` before the component
// sees them. Both pointers are borrowed; the scene's objects own what they point to.
struct PendingComponent {
    Component* component;
    GameObject* object;
    std::string typeName;
    json fields = json::object();
    std::map<std::string, FieldOrigin> origins;  // who wrote each top-level field
    FieldOrigin declared;                         // who wrote the component entry
};

// Where an entry being expanded was written. It is passed by const reference and copied before a
// change, so a change made for one subtree never reaches its siblings. `prefabStack` lists the
// files being expanded, outermost first, and begins with the scene file, or with the prefab itself
// when a template is built.
struct Ctx {
    std::string file;
    GameObject* base = nullptr;  // relative reference paths start here; nullptr: scene roots
    std::vector<std::string> prefabStack;
    bool prefabRoot = false;  // the object made next is a prefab's root: base becomes it
};

// A non-empty `error` means that `object` was not filled and must not be expanded.
struct PrefabDoc {
    std::string file;
    json object;
    std::string error;
};

// State common to the scene's Build and to the further Builds that Asset makes for templates: a
// prefab file is read once, a template is built once, and errors land in one list. `target` must
// be set before a field can refer to a prefab, since Asset hangs the template scene on it.
struct Shared {
    Shared(const ComponentRegistry& r, SceneErrors& e) : registry(r), errors(e) {}
    const ComponentRegistry& registry;
    std::string prefabDirectory;
    SceneErrors& errors;
    Scene* target = nullptr;
    std::map<std::string, PrefabDoc> docs;
    std::map<std::string, GameObject*> assetRoots;
    std::set<std::string> failedAssets;
    Scene* assets = nullptr;
};

// Fills one scene. The calls have an order: Expand for the root entries, then ReadFields for each
// pending component, then the checks. Reading fields earlier would make references fail to objects
// not yet created.
class Build final : public ReferenceResolver {
public:
    Build(Shared& shared, Scene& scene) : shared_(shared), scene_(scene) {}

    // A push_back may move the elements, so a pointer from AddPending or FindPending holds only
    // until the next component is added. None is added to this list while fields are read: Asset
    // collects into a Build of its own.
    std::vector<PendingComponent> pending;
    std::vector<std::pair<GameObject*, std::string>> objectFiles;  // creation order
    std::set<const GameObject*> misnamed;  // refused names, already reported: their records are not checked

    GameObject* Expand(const json& node, const Ctx& ctx, Transform* parent, const std::string& where);
    void ReadFields(PendingComponent& p);
    bool Resolve(const json& value, const FieldOrigin& origin, ReferenceSlot& slot, std::string& error) override;
    void RunRules();
    void CheckLimits();
    void CheckSavableNames();

private:
    void Error(const std::string& file, const std::string& path, const std::string& field, std::string message) {
        shared_.errors.Add(file, path, field, std::move(message));
    }
    GameObject* ExpandInstance(const json& node, const Ctx& ctx, Transform* parent, const std::string& where);
    void ApplyActive(GameObject& o, const json& node, const Ctx& ctx, const std::string& where);
    void ApplyTransform(GameObject& o, const json& node, const Ctx& ctx, const std::string& where);
    void AddComponents(GameObject& o, const json& node, const Ctx& ctx, const std::string& where);
    void AddChildren(GameObject& o, const json& node, const Ctx& ctx, const std::string& where);
    PendingComponent* AddPending(GameObject& o, const std::string& type, const json* fields, const Ctx& ctx,
                                 const std::string& where);
    PendingComponent* FindPending(GameObject& o, const std::string& type);
    void Merge(PendingComponent& p, const json& fields, const Ctx& ctx, const std::string& where);
    void ApplyOverrides(GameObject& root, const json& overrides, const Ctx& ctx, const std::string& prefab);
    const PrefabDoc& Doc(const std::string& name);
    GameObject* Asset(const std::string& name, std::string& error);

    Shared& shared_;
    Scene& scene_;
};

// Failures are cached like successes, so a broken prefab is read once however often it is placed.
// The returned reference stays valid while nested prefabs add more entries, because a std::map
// does not move its nodes; ExpandInstance relies on this.
const PrefabDoc& Build::Doc(const std::string& name) {
    auto it = shared_.docs.find(name);
    if (it != shared_.docs.end()) return it->second;
    PrefabDoc doc;
    // The normal form gives one spelling to one path, which the cycle check needs as it compares
    // file strings: in "scenes/prefabs", both "Mill" and "./Mill" become
    // "scenes/prefabs/Mill.json".
    doc.file = (std::filesystem::path(shared_.prefabDirectory) / (name + ".json")).lexically_normal().string();
    std::string error;
    const std::string text = ReadFile(doc.file, error);
    json parsed;
    if (error.empty() && ParseJson(text, parsed, error)) {
        std::vector<std::string> unknown;
        // is_object and contains come first, so that CheckKeys and the lookup below only meet an
        // object that has the key.
        if (!parsed.is_object() || !parsed.contains("object") || !CheckKeys(parsed, {"object"}, unknown)) {
            error = "a prefab file holds one object: {\"object\": {...}}";
        } else {
            doc.object = parsed["object"];
        }
    }
    if (!error.empty()) doc.error = doc.file + ": " + error;
    return shared_.docs.emplace(name, std::move(doc)).first->second;
}

// Makes one object with everything below it, parent before children, so `pending` and
// `objectFiles` follow the order of the document. Returns nullptr, with the error already
// recorded, when no object could be made.
GameObject* Build::Expand(const json& node, const Ctx& ctx, Transform* parent, const std::string& where) {
    const std::string parentPath = parent ? parent->gameObject().Path() : "";
    if (!node.is_object()) {
        Error(ctx.file, parentPath, where, "an object entry must be a JSON object");
        return nullptr;
    }
    if (node.contains("prefab")) return ExpandInstance(node, ctx, parent, where);

    std::vector<std::string> unknown;
    CheckKeys(node, {"name", "active", "transform", "renderer", "components", "children"}, unknown);
    // An object whose name is refused is still made under this default, so problems in its
    // components and children are reported in the same run.
    std::string name = "GameObject";
    bool named = true;
    if (auto it = node.find("name"); it != node.end()) {
        if (std::string problem = ObjectNameProblem(*it); problem.empty()) {
            name = it->get<std::string>();
        } else {
            Error(ctx.file, parentPath, where + ".name", std::move(problem));
            named = false;
        }
    }
    GameObject& o = scene_.CreateObject(name, parent);
    if (!named) misnamed.insert(&o);
    objectFiles.emplace_back(&o, ctx.file);
    for (const std::string& key : unknown) Error(ctx.file, o.Path(), key, "unknown object entry");

    Ctx inner = ctx;
    // The first plain object made from a prefab file becomes the start of relative paths for its
    // own fields and everything below. Clearing the flag keeps its children from becoming bases in
    // turn.
    if (ctx.prefabRoot) {
        inner.base = &o;
        inner.prefabRoot = false;
    }
    ApplyActive(o, node, inner, "active");
    ApplyTransform(o, node, inner, "transform");
    // The "renderer" entry is a short form for a component of type "Renderer"; from here on it is
    // handled like an entry of the component list.
    if (auto it = node.find("renderer"); it != node.end()) AddPending(o, "Renderer", &*it, inner, "renderer");
    AddComponents(o, node, inner, "components");
    AddChildren(o, node, inner, "children");
    return &o;
}

// Builds the prefab's object from its own file first, then lays the instance's entries over it.
// The second half uses the caller's `ctx`, so errors and relative references in those entries
// belong to the file that places the prefab.
GameObject* Build::ExpandInstance(const json& node, const Ctx& ctx, Transform* parent, const std::string& where) {
    const std::string parentPath = parent ? parent->gameObject().Path() : "";
    const json& prefab = node["prefab"];
    if (!prefab.is_string()) {
        Error(ctx.file, parentPath, where + ".prefab", "a prefab is named by a string");
        return nullptr;
    }
    const std::string name = prefab.get<std::string>();
    const PrefabDoc& doc = Doc(name);
    const auto given = node.find("name");
    // The path the instance would have, for errors raised before its root exists: prefab "Mill"
    // placed without a name under "Farm" is reported as "Farm/Mill".
    const std::string shownName =
        given != node.end() && ObjectNameProblem(*given).empty() ? given->get<std::string>() : name;
    const std::string instancePath = (parentPath.empty() ? "" : parentPath + "/") + shownName;
    if (!doc.error.empty()) {
        Error(ctx.file, instancePath, "prefab", "prefab \"" + name + "\" cannot be used: " + doc.error);
        return nullptr;
    }
    // Only files still being expanded count, so placing one prefab many times side by side is no
    // cycle. If A places B and B places A, the message reads scene -> A -> B -> A.
    if (std::find(ctx.prefabStack.begin(), ctx.prefabStack.end(), doc.file) != ctx.prefabStack.end()) {
        std::string chain;
        for (const std::string& file : ctx.prefabStack) chain += file + " -> ";
        Error(ctx.file, instancePath, "prefab", "prefab cycle: " + chain + doc.file);
        return nullptr;
    }
    // The stack also holds the file it started from. In a scene file the first prefab level sees a
    // size of 1 and the eighth a size of 8, which passes; the ninth sees 9 and is refused.
    if (ctx.prefabStack.size() > kDeepestPrefabChain) {
        Error(ctx.file, instancePath, "prefab",
              "prefabs nested more than " + std::to_string(kDeepestPrefabChain) + " deep");
        return nullptr;
    }

    // `base` starts as nullptr and is set by Expand once the root exists. The stack is a copy, so
    // there is nothing to pop afterwards.
    Ctx prefabCtx{doc.file, nullptr, ctx.prefabStack, true};
    prefabCtx.prefabStack.push_back(doc.file);
    GameObject* root = Expand(doc.object, prefabCtx, parent, "object");
    if (!root) return nullptr;

    std::vector<std::string> unknown;
    CheckKeys(node, {"prefab", "name", "active", "transform", "renderer", "components", "children", "overrides"},
              unknown);
    for (const std::string& key : unknown) Error(ctx.file, root->Path(), key, "unknown prefab instance entry");
    // Done before the other entries are applied, so that their errors show the instance's own
    // name. With a refused name the root keeps the one from the prefab.
    if (auto it = node.find("name"); it != node.end()) {
        if (std::string problem = ObjectNameProblem(*it); problem.empty()) {
            root->SetName(it->get<std::string>());
        } else {
            Error(ctx.file, root->Path(), "name", std::move(problem));
            misnamed.insert(root);
        }
    }
    ApplyActive(*root, node, ctx, "active");
    ApplyTransform(*root, node, ctx, "transform");
    if (auto it = node.find("renderer"); it != node.end()) {
        // Merging keeps what the instance does not mention: {"color": [1, 0, 0]} changes the
        // colour and leaves the prefab's shape and size.
        if (PendingComponent* existing = FindPending(*root, "Renderer")) {
            Merge(*existing, *it, ctx, "renderer");
        } else {
            AddPending(*root, "Renderer", &*it, ctx, "renderer");
        }
    }
    // Runs before the instance's own component and child lists are added, so overrides cannot
    // reach those; what they address has to come from the prefab.
    if (auto it = node.find("overrides"); it != node.end()) ApplyOverrides(*root, *it, ctx, name);
    AddComponents(*root, node, ctx, "components");
    AddChildren(*root, node, ctx, "children");
    return root;
}

// Changes objects inside the prefab by their path from its root. A bad entry is reported and
// skipped while the others still apply. Listed components can only be changed, not added; the
// renderer alone is added when the object has none.
void Build::ApplyOverrides(GameObject& root, const json& overrides, const Ctx& ctx, const std::string& prefab) {
    if (!overrides.is_object()) {
        Error(ctx.file, root.Path(), "overrides", "overrides map paths inside the prefab to changes");
        return;
    }
    for (const auto& [path, change] : overrides.items()) {
        const std::string where = "overrides." + path;
        GameObject* target = &root;
        // An empty path and "." both mean the prefab's root itself.
        if (!path.empty() && path != ".") {
            Transform* found = root.transform().Find(path);
            target = found ? &found->gameObject() : nullptr;
        }
        if (!target) {
            Error(ctx.file, root.Path(), where, "prefab \"" + prefab + "\" has no object \"" + path + "\"");
            continue;
        }
        std::vector<std::string> unknown;
        if (!change.is_object()) {
            Error(ctx.file, target->Path(), where, "an override must be a JSON object");
            continue;
        }
        CheckKeys(change, {"active", "transform", "renderer", "components"}, unknown);
        for (const std::string& key : unknown) Error(ctx.file, target->Path(), where + "." + key, "unknown override entry");
        ApplyActive(*target, change, ctx, where + ".active");
        ApplyTransform(*target, change, ctx, where + ".transform");
        if (auto it = change.find("renderer"); it != change.end()) {
            if (PendingComponent* existing = FindPending(*target, "Renderer")) {
                Merge(*existing, *it, ctx, where + ".renderer");
            } else {
                AddPending(*target, "Renderer", &*it, ctx, where + ".renderer");
            }
        }
        auto components = change.find("components");
        if (components == change.end()) continue;
        if (!components->is_object()) {
            Error(ctx.file, target->Path(), where + ".components", "expected {\"Type\": {fields}}");
            continue;
        }
        for (const auto& [type, fields] : components->items()) {
            // For {"Sails": {"components": {"Spinner": {"speed": 2}}}}, `target` is the child
            // "Sails", `type` is "Spinner" and `fields` is {"speed": 2}, which Merge lays over the
            // values already collected for that component.
            PendingComponent* p = FindPending(*target, type);
            if (!p) {
                Error(ctx.file, target->Path(), where + ".components." + type, "the prefab object has no " + type);
                continue;
            }
            Merge(*p, fields, ctx, where + ".components." + type);
        }
    }
}

// Without the key the state stays as it is, so an instance or override that says nothing keeps
// what the prefab set.
void Build::ApplyActive(GameObject& o, const json& node, const Ctx& ctx, const std::string& where) {
    auto it = node.find("active");
    if (it == node.end()) return;
    if (!it->is_boolean()) {
        Error(ctx.file, o.Path(), where, "expected true or false");
        return;
    }
    o.SetActive(it->get<bool>());
}

// Each given key is applied on its own: an instance with only "position" keeps the prefab's
// rotation and scale, and one bad vector does not hold back the others.
void Build::ApplyTransform(GameObject& o, const json& node, const Ctx& ctx, const std::string& where) {
    auto it = node.find("transform");
    if (it == node.end()) return;
    if (!it->is_object()) {
        Error(ctx.file, o.Path(), where, "expected {\"position\", \"rotation\", \"scale\"}");
        return;
    }
    for (const auto& [key, value] : it->items()) {
        Vector3 v;
        // The key is tested before the value, so a misspelt key is reported as unknown and not as
        // a bad vector.
        if (key != "position" && key != "rotation" && key != "scale") {
            Error(ctx.file, o.Path(), where + "." + key, "unknown transform entry");
        } else if (!ReadVector3(value, v)) {
            Error(ctx.file, o.Path(), where + "." + key,
                  "expected [x, y, z] of numbers within " + std::to_string(static_cast<long>(kLargestSceneNumber)) +
                      ", got " + JsonExcerpt(value));
        } else if (key == "position") {
            o.transform().SetLocalPosition(v);
        } else if (key == "rotation") {
            o.transform().SetLocalEulerAngles(v);
        } else {
            o.transform().SetLocalScale(v);
        }
    }
}

// A malformed entry is skipped with its index in the message, and the rest of the list is still
// added. Unknown keys are reported, but the component is made all the same, so its fields are
// checked too.
void Build::AddComponents(GameObject& o, const json& node, const Ctx& ctx, const std::string& where) {
    auto it = node.find("components");
    if (it == node.end()) return;
    if (!it->is_array()) {
        Error(ctx.file, o.Path(), where, "components are a list");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& entry = (*it)[i];
        const std::string at = where + "[" + std::to_string(i) + "]";
        std::vector<std::string> unknown;
        // The order of the tests matters: on a const json, operator[] with a missing key is
        // undefined behaviour, so contains has to come first.
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Error(ctx.file, o.Path(), at, "a component entry is {\"type\": NAME, \"fields\": {...}}");
            continue;
        }
        CheckKeys(entry, {"type", "fields"}, unknown);
        for (const std::string& key : unknown) Error(ctx.file, o.Path(), at + "." + key, "unknown component entry");
        auto fields = entry.find("fields");
        // A null pointer stands for an entry without "fields"; the component then keeps its
        // defaults unless an override adds values later.
        AddPending(o, entry["type"].get<std::string>(), fields == entry.end() ? nullptr : &*fields, ctx, at);
    }
}

void Build::AddChildren(GameObject& o, const json& node, const Ctx& ctx, const std::string& where) {
    auto it = node.find("children");
    if (it == node.end()) return;
    if (!it->is_array()) {
        Error(ctx.file, o.Path(), where, "children are a list");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        // The result can be ignored: when a child could not be made, Expand has recorded why, and
        // its siblings go on.
        Expand((*it)[i], ctx, &o.transform(), where + "[" + std::to_string(i) + "]");
    }
}

// Attaches the component at once, with its defaults, and only stores the field values. References
// can thus find a component before its own fields are read. Returns nullptr for an unknown type.
PendingComponent* Build::AddPending(GameObject& o, const std::string& type, const json* fields, const Ctx& ctx,
                                    const std::string& where) {
    std::unique_ptr<Component> made = shared_.registry.Create(type);
    if (!made) {
        // A list entry is named by an index, so the message points to its type, as in
        // "components[2].type"; for "renderer" there is no such key to name.
        Error(ctx.file, o.Path(), where + (where.ends_with("]") ? ".type" : ""), "unknown component type \"" + type + "\"");
        return nullptr;
    }
    PendingComponent p{o.AddComponent(std::move(made)), &o, type, json::object(), {}, {ctx.file, ctx.base}};
    pending.push_back(std::move(p));
    if (fields) Merge(pending.back(), *fields, ctx, where);
    return &pending.back();
}

// Searches from the oldest entry, so when an object has two components of one type, overrides
// reach the first one listed.
PendingComponent* Build::FindPending(GameObject& o, const std::string& type) {
    for (PendingComponent& p : pending) {
        if (p.object == &o && p.typeName == type) return &p;
    }
    return nullptr;
}

// Replaces whole top-level values; nested records and lists are not combined. With {"speed": 1,
// "path": [1, 2]} collected, merging {"path": [3]} leaves {"speed": 1, "path": [3]}, and only
// "path" changes its origin. The origin matters later: references inside the value start from the
// base of whoever wrote it.
void Build::Merge(PendingComponent& p, const json& fields, const Ctx& ctx, const std::string& where) {
    if (!fields.is_object()) {
        Error(ctx.file, p.object->Path(), where, "fields must be a JSON object");
        return;
    }
    for (const auto& [key, value] : fields.items()) {
        p.fields[key] = value;
        p.origins[key] = FieldOrigin{ctx.file, ctx.base};
    }
}

// ---- reading fields and resolving references ------------------------------------

void Build::ReadFields(PendingComponent& p) {
    // Looks up the writer of each top-level field, so that its references and errors are tied to
    // the right file. This Build is also the resolver, which means that reading a field can call
    // Resolve and, through it, build a prefab template. The object's path is taken now, after
    // instance names have been set.
    JsonFieldReader reader(
        p.fields,
        [&p](const std::string& key) -> const FieldOrigin& {
            auto it = p.origins.find(key);
            return it == p.origins.end() ? p.declared : it->second;
        },
        *this, shared_.errors, p.object->Path(), p.typeName + ".");
    reader.Read(*p.component);
}

// Accepts null, which clears the slot, an object path, or {"prefab": NAME}, which gives the
// prefab's template. Returns false with a message for other values and for targets that are not
// there.
bool Build::Resolve(const json& value, const FieldOrigin& origin, ReferenceSlot& slot, std::string& error) {
    GameObject* target = nullptr;
    if (value.is_null()) {
        slot.object = nullptr;
        slot.component = nullptr;
        return true;
    }
    if (value.is_string()) {
        const std::string path = value.get<std::string>();
        // Inside a prefab the search starts at that instance's base. With two mills placed,
        // "Sails" written in the prefab finds each mill's own child, not the first one in the
        // scene.
        if (origin.base) {
            if (path.empty() || path == ".") {
                target = origin.base;
            } else if (Transform* t = origin.base->transform().Find(path)) {
                target = &t->gameObject();
            }
        } else {
            target = scene_.Find(path);
        }
        if (!target) {
            error = "reference to nothing: no object \"" + path + "\"" + (origin.base ? " in the prefab" : "");
            return false;
        }
    } else if (value.is_object() && value.size() == 1 && value.contains("prefab") && value["prefab"].is_string()) {
        // Gives the one template kept for this name, so all fields that refer to the prefab share
        // the same object.
        target = Asset(value["prefab"].get<std::string>(), error);
        if (!target) return false;
    } else {
        error = "a reference is an object path, null or {\"prefab\": NAME}; got " + JsonExcerpt(value);
        return false;
    }

    slot.object = target;
    slot.component = nullptr;
    if (slot.kind != ReferenceSlot::Kind::Component) return true;
    // The first component the slot accepts wins, so on an object with several matching ones their
    // order decides.
    for (const auto& c : target->Components()) {
        if (slot.accepts(*c)) {
            slot.component = c.get();
            return true;
        }
    }
    error = "reference to nothing: object \"" + target->Path() + "\" has no " + std::string(slot.typeName);
    return false;
}

// Returns the root of the template for `name`, building it on first use. Names that failed are
// remembered too: later references get a short message instead of another build that repeats the
// prefab's own errors.
GameObject* Build::Asset(const std::string& name, std::string& error) {
    if (auto it = shared_.assetRoots.find(name); it != shared_.assetRoots.end()) return it->second;
    if (shared_.failedAssets.contains(name)) {
        error = "prefab \"" + name + "\" cannot be built";
        return nullptr;
    }
    const PrefabDoc& doc = Doc(name);
    if (!doc.error.empty()) {
        shared_.failedAssets.insert(name);
        error = "prefab \"" + name + "\" cannot be used: " + doc.error;
        return nullptr;
    }
    if (!shared_.assets) shared_.assets = &shared_.target->AddExtension(std::make_unique<PrefabAssets>(shared_.target->engine())).scene;
    // A separate Build keeps the template's components out of the scene's list, which is being
    // walked when this is called.
    Build asset(shared_, *shared_.assets);
    // The stack starts with the prefab's own file, so a prefab that places itself is caught here
    // as well.
    GameObject* root = asset.Expand(doc.object, Ctx{doc.file, nullptr, {doc.file}, true}, nullptr, "object");
    if (!root) {
        shared_.failedAssets.insert(name);
        error = "prefab \"" + name + "\" cannot be built";
        return nullptr;
    }
    // Known before its fields are read, so templates may refer to themselves.
    shared_.assetRoots.emplace(name, root);
    // With templates that refer to each other, reading A's field builds B, and B's reference back
    // finds A's root in `assetRoots` although A's fields are only partly read. Without the early
    // entry the two would build each other without end.
    for (PendingComponent& p : asset.pending) asset.ReadFields(p);
    // Templates are checked here because the checks of the scene's Build only see its own pending
    // components.
    asset.RunRules();
    asset.CheckLimits();
    return root;
}

// ---- checks ---------------------------------------------------------------------

void Build::RunRules() {
    // A rule that throws costs only its own component an error; the remaining components are still
    // checked.
    for (PendingComponent& p : pending) {
        AuthoringContext context(scene_, *p.object, p.declared.file, p.typeName, shared_.errors);
        try {
            shared_.registry.RunRules(*p.component, context);
        } catch (const std::exception& e) {
            Error(p.declared.file, p.object->Path(), p.typeName, std::string("authoring rule failed: ") + e.what());
        }
    }
}

void Build::CheckLimits() {
    for (PendingComponent& p : pending) {
        FieldLimitChecker checker([&](const std::string& field, std::string message) {
            // Origins are kept per top-level field, so the path is cut at its first "." or "[":
            // "_stages[2]._cost" is looked up as "_stages". A path with neither is used whole. A
            // field nobody wrote has its default, and the blame goes to the file that declared the
            // component.
            auto it = p.origins.find(field.substr(0, field.find_first_of(".[")));
            const std::string& file = it == p.origins.end() ? p.declared.file : it->second.file;
            Error(file, p.object->Path(), p.typeName + "." + field, std::move(message));
        });
        checker.Check(*p.component);
    }
}

// Has to run after expansion, when instances carry their final names. It reports record file names
// that cannot be used and those that two components would share.
void Build::CheckSavableNames() {
    std::map<std::string, const Component*> ownerByFile;  // record file name -> the first component keeping it
    for (const auto& [object, file] : objectFiles) {
        // A refused name was replaced by a default or the prefab's name; checking it would report
        // clashes that the scene's author never wrote.
        if (misnamed.contains(object)) continue;
        for (const auto& component : object->Components()) {
            for (const std::string& record : component->RecordFileNames()) {
                if (std::string problem = RecordFileNameProblem(record); !problem.empty()) {
                    Error(file, object->Path(), "name",
                          "its record file would be \"" + Shortened(record) + "\", which " + problem);
                    continue;
                }
                auto [it, fresh] = ownerByFile.emplace(record, component.get());
                // emplace keeps the first owner, so the later component gets the error and the
                // message names the earlier one. One component listing the same file twice is no
                // clash.
                if (!fresh && it->second != component.get()) {
                    Error(file, object->Path(), "name",
                          "\"" + object->Name() + "\" keeps its record in the save file \"" + record + "\", as \"" +
                              it->second->gameObject().Path() + "\" does; they would share one save file");
                }
            }
        }
    }
}

}  // namespace

// ---- the step machine -----------------------------------------------------------

class SceneBuild::Impl {
public:
    // Stages run in this order, one unit of work per Step. Failed can follow from any stage that
    // is still working, and neither Done nor Failed is left again.
    enum class Stage { Parse, Expand, Fields, Checks, Install, Inject, Done, Failed };

    Impl(Engine& engine, const ComponentRegistry& registry, SceneLoadRequest request)
        : engine_(engine), registry_(registry), request_(std::move(request)), shared_(registry, errors_) {
        const std::filesystem::path file(request_.file);
        // Defaults follow from the file's path: "scenes/Farm.json" gives the name "Farm" and the
        // prefab directory "scenes/prefabs".
        if (request_.name.empty()) request_.name = file.stem().string();
        shared_.prefabDirectory =
            request_.prefabDirectory.empty() ? (file.parent_path() / "prefabs").string() : request_.prefabDirectory;
    }

    // Unloads a scene that was never taken, so a load given up halfway leaves none behind in the
    // engine.
    ~Impl() { Drop(); }

    // Returns true while there is more to do. An exception that a stage lets through becomes an
    // error and ends the load. Calls after the end change nothing and return false.
    bool Step() {
        try {
            StepOnce();
        } catch (const std::exception& e) {
            errors_.Add(request_.file, "", "", std::string("loading stopped: ") + e.what());
            Fail();
        }
        return stage_ != Stage::Done && stage_ != Stage::Failed;
    }

    // Each stage has a fixed share of the bar, and the stages that work item by item fill theirs
    // by count: 5 of 10 roots expanded gives 0.1 + 0.3 * 0.5 = 0.25. Done reports 0.9, not 1. An
    // empty list counts as complete, which also avoids dividing by zero.
    float Progress() const {
        auto share = [](std::size_t done, std::size_t total) {
            return total == 0 ? 1.f : static_cast<float>(done) / static_cast<float>(total);
        };
        switch (stage_) {
            case Stage::Parse: return 0.f;
            case Stage::Expand: return 0.1f + 0.3f * share(next_, roots_ ? roots_->size() : 0);
            case Stage::Fields: return 0.4f + 0.3f * share(next_, build_->pending.size());
            case Stage::Checks: return 0.7f;
            case Stage::Install: return 0.75f;
            case Stage::Inject: return 0.8f + 0.1f * share(next_, build_->pending.size());
            case Stage::Done: return 0.9f;
            case Stage::Failed: return 0.f;
        }
        return 0.f;
    }

    Stage stage_ = Stage::Parse;
    SceneErrors errors_;
    Scene* scene_ = nullptr;

private:
    void StepOnce() {
        switch (stage_) {
            case Stage::Parse: return DoParse();
            case Stage::Expand: return DoExpand();
            case Stage::Fields: return DoFields();
            case Stage::Checks: return DoChecks();
            case Stage::Install: return DoInstall();
            case Stage::Inject: return DoInject();
            case Stage::Done:
            case Stage::Failed: return;
        }
    }

    void DoParse() {
        std::string error;
        const std::string text = ReadFile(request_.file, error);
        if (error.empty()) ParseJson(text, document_, error);
        std::vector<std::string> unknown;
        // is_object and contains guard the lookup: operator[] on a non-const document throws for
        // most other types and would insert a missing key.
        if (error.empty() && (!document_.is_object() || !document_.contains("objects") ||
                              !document_["objects"].is_array())) {
            error = "a scene file is {\"objects\": [...]}";
        }
        if (!error.empty()) {
            errors_.Add(request_.file, "", "", error);
            return Fail();
        }
        CheckKeys(document_, {"objects"}, unknown);
        // An unknown key does not stop the load here; DoChecks fails it later, together with
        // whatever else is found by then.
        for (const std::string& key : unknown) errors_.Add(request_.file, "", key, "unknown scene entry");
        // Points into `document_`, which must stay unchanged until the roots are expanded.
        roots_ = &document_["objects"];
        // The scene is created only once the file has the right shape, so before this point a
        // failure has nothing to unload.
        scene_ = &engine_.CreateScene(request_.name, request_.buildIndex);
        shared_.target = scene_;
        build_ = std::make_unique<Build>(shared_, *scene_);
        Next(Stage::Expand);
    }

    // One root entry per step, with its whole subtree. The end is tested after the work, so the
    // last root's step also moves on, and an empty list passes straight through.
    void DoExpand() {
        if (next_ < roots_->size()) {
            build_->Expand((*roots_)[next_], Ctx{request_.file, nullptr, {request_.file}, false}, nullptr,
                           "objects[" + std::to_string(next_) + "]");
            ++next_;
        }
        if (next_ >= roots_->size()) Next(Stage::Fields);
    }

    // One component per step. By now every root has been expanded, so paths can be looked up
    // across the whole scene.
    void DoFields() {
        if (next_ < build_->pending.size()) build_->ReadFields(build_->pending[next_++]);
        if (next_ >= build_->pending.size()) Next(Stage::Checks);
    }

    void DoChecks() {
        build_->RunRules();
        build_->CheckLimits();
        build_->CheckSavableNames();
        // Errors from expansion and field reading were only collected until now. Failing here
        // keeps installers and injection from running on a scene with known problems.
        if (!errors_.Empty()) return Fail();
        Next(Stage::Install);
    }

    // A failing base binding or installer does not stop the following installers, so their
    // problems are reported in one run. Installers run in the order their components were created.
    void DoInstall() {
        Container& container = scene_->AddExtension(std::make_unique<Container>(*scene_, registry_));
        try {
            if (request_.baseBindings) request_.baseBindings(container);
        } catch (const std::exception& e) {
            errors_.Add(request_.file, "", "", std::string("base bindings: ") + e.what());
        }
        for (PendingComponent& p : build_->pending) {
            auto* installer = dynamic_cast<Installer*>(p.component);
            if (!installer) continue;
            try {
                installer->InstallBindings(container);
            } catch (const SceneFieldError& e) {
                // SceneFieldError derives from std::runtime_error, so its handler must stand
                // before the general one, or the field's name would be lost.
                errors_.Add(p.declared.file, p.object->Path(), p.typeName + "." + e.Field(), e.what());
            } catch (const std::exception& e) {
                errors_.Add(p.declared.file, p.object->Path(), p.typeName, e.what());
            }
        }
        // With a failed installer, bindings may be missing; filling the container then would only
        // add errors that follow from the first.
        if (errors_.Empty()) {
            try {
                container.CreateNonLazy();
            } catch (const std::exception& e) {
                errors_.Add(request_.file, "", "", std::string("filling the container: ") + e.what());
            }
        }
        if (!errors_.Empty()) return Fail();
        Next(Stage::Inject);
    }

    void DoInject() {
        if (next_ < build_->pending.size()) {
            // The counter moves on before the call, so a component that throws is not tried again
            // in the next step.
            PendingComponent& p = build_->pending[next_++];
            try {
                // The container was added to the scene in DoInstall, which has to be complete
                // before this stage.
                p.component->Inject(*Container::Of(*scene_));
            } catch (const SceneFieldError& e) {
                errors_.Add(p.declared.file, p.object->Path(), p.typeName + "." + e.Field(), e.what());
            } catch (const std::exception& e) {
                errors_.Add(p.declared.file, p.object->Path(), p.typeName, e.what());
            }
        }
        if (next_ < build_->pending.size()) return;
        // Decided only after the last component, so one run reports the injection errors of all of
        // them.
        if (!errors_.Empty()) return Fail();
        Next(Stage::Done);
    }

    // `next_` is shared by the stages that work item by item, so it must go back to zero with each
    // change of stage.
    void Next(Stage stage) {
        stage_ = stage;
        next_ = 0;
    }

    // Errors found in prefab files are rewritten to name the scene file, with the prefab kept
    // beside it. They hold only strings, so they outlive the scene dropped next.
    void Fail() {
        errors_.PlaceInScene(request_.file);
        Drop();
        stage_ = Stage::Failed;
    }

    // The Build goes first because it holds a reference to the scene and pointers to its objects.
    // Clearing `scene_` makes a second call harmless, as when the destructor runs after Fail.
    void Drop() {
        build_.reset();
        if (scene_) engine_.UnloadScene(*scene_);
        scene_ = nullptr;
    }

    Engine& engine_;
    const ComponentRegistry& registry_;
    SceneLoadRequest request_;
    Shared shared_;
    json document_;
    const json* roots_ = nullptr;
    std::unique_ptr<Build> build_;
    std::size_t next_ = 0;
};

SceneBuild::SceneBuild(Engine& engine, const ComponentRegistry& registry, SceneLoadRequest request)
    : impl_(std::make_unique<Impl>(engine, registry, std::move(request))) {}

SceneBuild::~SceneBuild() = default;

bool SceneBuild::Step() { return impl_->Step(); }

// Blocks until the load has succeeded or failed; Failed and Errors tell which.
void SceneBuild::RunToEnd() {
    while (Step()) {
    }
}

float SceneBuild::Progress() const { return impl_->Progress(); }
bool SceneBuild::Finished() const { return impl_->stage_ == Impl::Stage::Done || impl_->stage_ == Impl::Stage::Failed; }
bool SceneBuild::Failed() const { return impl_->stage_ == Impl::Stage::Failed; }
const SceneErrors& SceneBuild::Errors() const { return impl_->errors_; }

// Hands the scene over once: clearing the pointer keeps the destructor from unloading it, and a
// second call returns nullptr, as does a call before the load is done. The scene has not been
// awakened yet; that is up to the caller.
Scene* SceneBuild::TakeScene() {
    if (impl_->stage_ != Impl::Stage::Done) return nullptr;
    Scene* scene = impl_->scene_;
    impl_->scene_ = nullptr;
    return scene;
}

// Loads in one go and awakens the scene. On failure it returns nullptr; the problems found are
// appended to `errors`, which keeps what it held before.
Scene* LoadScene(Engine& engine, const ComponentRegistry& registry, SceneLoadRequest request, SceneErrors& errors) {
    SceneBuild build(engine, registry, std::move(request));
    build.RunToEnd();
    errors.Append(build.Errors());
    Scene* scene = build.TakeScene();
    if (scene) scene->Awaken();
    return scene;
}

SceneErrors ValidateSceneFile(const ComponentRegistry& registry, const std::string& file,
                              const std::string& prefabDirectory, std::function<void(Container&)> baseBindings) {
    // Declared before the build so that it is destroyed after it: the scene is never taken, and
    // the build's destructor unloads it from this engine. Installers and injection do run during
    // validation, but Awaken is not called.
    Engine scratch;
    SceneBuild build(scratch, registry, SceneLoadRequest{file, {}, 0, prefabDirectory, std::move(baseBindings)});
    build.RunToEnd();
    return build.Errors();
}

}  // namespace engine
