/*
 * Moves component fields between JSON and memory, with both directions driven by the component's
 * own Fields(). The reader keeps a stack of frames, one for each open object or array, and
 * Locate() finds the next field's value in the top one. A field missing from the JSON keeps its
 * value, while a wrong one is added to SceneErrors and reading goes on, so one pass gathers many
 * errors. The writer keeps a stack of unfinished containers and hangs each into its parent when it
 * closes.
 */
#include "platform/scene/JsonFields.h"

#include "platform/scene/JsonText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

using nlohmann::json;

namespace {

// Scalars are quoted with an excerpt, while arrays and objects are named by kind alone.
std::string Describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "the string " + JsonExcerpt(value);
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "the number " + JsonExcerpt(value);
        default: return "the integer " + JsonExcerpt(value);
    }
}

// Cuts a path at its first dot or bracket: "_stacks[0]._size" gives "_stacks". A path with neither
// comes back whole, since find_first_of then yields npos.
std::string TopKey(const std::string& path) {
    const auto end = path.find_first_of(".[");
    return path.substr(0, end);
}

}  // namespace

// ---- reader -------------------------------------------------------------------

JsonFieldReader::JsonFieldReader(const json& fields, OriginOf originOf, ReferenceResolver& resolver, SceneErrors& errors,
                                 std::string objectPath, std::string fieldPrefix)
    : originOf_(std::move(originOf)),
      resolver_(resolver),
      errors_(errors),
      objectPath_(std::move(objectPath)),
      prefix_(std::move(fieldPrefix)) {
    // The frame points into the caller's JSON, so that JSON must outlive the reader. The resolver
    // and the error list are held by reference as well.
    frames_.push_back({&fields, "", 0, {}});
}

void JsonFieldReader::Read(Component& component) {
    if (!frames_.front().node->is_object()) {
        Error("", "fields must be an object, got " + Describe(*frames_.front().node));
        return;
    }
    component.Fields(*this);
    // Must follow Fields(), which marks the known keys as visited; run earlier, it would report
    // them all as unknown.
    ReportUnknown(frames_.front());
}

// Origins are kept per top-level field, so a nested value shares the origin of the field that
// contains it.
const FieldOrigin& JsonFieldReader::Origin(const std::string& path) const { return originOf_(TopKey(path)); }

void JsonFieldReader::Error(const std::string& path, std::string message) {
    std::string field = prefix_ + path;
    // With an empty path, a prefix such as "a." would leave a dangling dot; the error is then
    // reported for "a".
    if (!field.empty() && field.back() == '.') field.pop_back();
    errors_.Add(Origin(path).file, objectPath_, std::move(field), std::move(message));
}

void JsonFieldReader::ReportUnknown(const Frame& frame) {
    for (const auto& [key, value] : frame.node->items()) {
        if (std::find(frame.visited.begin(), frame.visited.end(), key) != frame.visited.end()) continue;
        const std::string path = frame.path.empty() ? key : frame.path + "." + key;
        Error(path, "unknown field");
    }
}

// Finds the value for the next field, or returns a null value when there is none, which callers
// take as "keep the current value". In an array the name is ignored and elements are taken in
// order. The index moves on before the type is checked, so a bad element does not shift the ones
// after it.
JsonFieldReader::Located JsonFieldReader::Locate(std::string_view name) {
    Frame& frame = frames_.back();
    Located at;
    if (frame.node->is_array()) {
        if (frame.nextIndex >= frame.node->size()) return at;
        at.path = frame.path + "[" + std::to_string(frame.nextIndex) + "]";
        at.value = &(*frame.node)[frame.nextIndex++];
        return at;
    }
    const std::string key(name);
    auto it = frame.node->find(key);
    if (it == frame.node->end()) return at;
    // Marked as visited even if the value later proves to have the wrong type, so that a field
    // gets its type error without an "unknown field" as well.
    if (std::find(frame.visited.begin(), frame.visited.end(), key) == frame.visited.end()) frame.visited.push_back(key);
    at.path = frame.path.empty() ? key : frame.path + "." + key;
    at.value = &*it;
    return at;
}

void JsonFieldReader::Visit(std::string_view name, std::int32_t& v) {
    const Located at = Locate(name);
    if (!at.value) return;
    const json& value = *at.value;
    if (value.is_number_integer()) {
        // Unsigned values are tested as unsigned: 18446744073709551615 read as a signed 64-bit
        // number would turn into -1 and seem to fit.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                              : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                    value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (fits) {
            const auto wide = value.get<std::int64_t>();
            v = static_cast<std::int32_t>(wide);
            return;
        }
        Error(at.path, "integer out of the 32-bit range: " + JsonExcerpt(value));
        return;
    }
    Error(at.path, "expected an integer, got " + Describe(value));
}

void JsonFieldReader::Visit(std::string_view name, float& v) {
    const Located at = Locate(name);
    if (!at.value) return;
    if (!at.value->is_number()) {
        Error(at.path, "expected a number, got " + Describe(*at.value));
        return;
    }
    const double d = at.value->get<double>();
    // Checked after narrowing, since 1e39 is finite as a double but infinite as a float.
    if (!std::isfinite(static_cast<float>(d))) {
        Error(at.path, "number out of the float range: " + JsonExcerpt(*at.value));
        return;
    }
    v = static_cast<float>(d);
}

void JsonFieldReader::Visit(std::string_view name, bool& v) {
    const Located at = Locate(name);
    if (!at.value) return;
    if (!at.value->is_boolean()) {
        Error(at.path, "expected true or false, got " + Describe(*at.value));
        return;
    }
    v = at.value->get<bool>();
}

void JsonFieldReader::Visit(std::string_view name, std::string& v) {
    const Located at = Locate(name);
    if (!at.value) return;
    if (!at.value->is_string()) {
        Error(at.path, "expected a string, got " + Describe(*at.value));
        return;
    }
    v = at.value->get<std::string>();
}

// Needs a located value, so callers test at.value first. All elements are checked before the first
// is stored; on failure the output is untouched and the field keeps its old value.
bool JsonFieldReader::Floats(const Located& at, float* out, std::size_t minCount, std::size_t maxCount,
                             const char* what) {
    const json& value = *at.value;
    bool ok = value.is_array() && value.size() >= minCount && value.size() <= maxCount;
    for (std::size_t i = 0; ok && i < value.size(); ++i) ok = value[i].is_number() && std::isfinite(value[i].get<float>());
    if (!ok) {
        Error(at.path, std::string("expected ") + what + ", got " + (value.is_array() ? JsonExcerpt(value) : Describe(value)));
        return false;
    }
    for (std::size_t i = 0; i < value.size(); ++i) out[i] = value[i].get<float>();
    return true;
}

void JsonFieldReader::Visit(std::string_view name, Vector2& v) {
    const Located at = Locate(name);
    float f[2];
    if (at.value && Floats(at, f, 2, 2, "[x, y]")) v = {f[0], f[1]};
}

void JsonFieldReader::Visit(std::string_view name, Vector3& v) {
    const Located at = Locate(name);
    float f[3];
    if (at.value && Floats(at, f, 3, 3, "[x, y, z]")) v = {f[0], f[1], f[2]};
}

void JsonFieldReader::Visit(std::string_view name, Color& v) {
    const Located at = Locate(name);
    // Alpha starts at 1 because Floats writes just the elements present: [1, 0, 0] becomes opaque
    // red.
    float f[4] = {0.f, 0.f, 0.f, 1.f};
    if (at.value && Floats(at, f, 3, 4, "[r, g, b] or [r, g, b, a]")) v = {f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::Visit(std::string_view name, Quaternion& v) {
    const Located at = Locate(name);
    float f[4];
    if (!at.value || !Floats(at, f, 3, 4, "Euler degrees [x, y, z]")) return;
    // Three numbers are Euler degrees, as scene authors write them; four are raw x, y, z, w, the
    // form JsonFieldWriter produces.
    v = at.value->size() == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion{f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::VisitEnum(std::string_view name, std::int64_t& value, std::span<const EnumEntry> entries,
                                std::string_view typeName) {
    const Located at = Locate(name);
    if (!at.value) return;
    if (!at.value->is_string()) {
        Error(at.path, "expected a " + std::string(typeName) + " name, got " + Describe(*at.value));
        return;
    }
    const std::string text = at.value->get<std::string>();
    if (const EnumEntry* entry = FindEnumEntry(entries, text)) {
        value = entry->value;
        return;
    }
    Error(at.path, "\"" + text + "\" is no " + std::string(typeName));
}

void JsonFieldReader::VisitReference(std::string_view name, ReferenceSlot& slot) {
    const Located at = Locate(name);
    if (!at.value) return;
    std::string error;
    // Resolve works on a copy, so a failed attempt that has already changed some of it cannot
    // leave the field half updated.
    ReferenceSlot resolved = slot;
    if (resolver_.Resolve(*at.value, Origin(at.path), resolved, error)) {
        slot = resolved;
    } else {
        Error(at.path, error);
    }
}

// After a false result FieldVisitor calls neither the record's Fields() nor EndRecord(), so a
// frame may be pushed only on the path that returns true.
bool JsonFieldReader::BeginRecord(std::string_view name) {
    const Located at = Locate(name);
    if (!at.value) return false;
    if (!at.value->is_object()) {
        Error(at.path, "expected an object, got " + Describe(*at.value));
        return false;
    }
    frames_.push_back({at.value, at.path, 0, {}});
    return true;
}

void JsonFieldReader::EndRecord() {
    // The record's keys have to be checked while its frame is still on the stack, for the frame
    // holds the visited names and the path.
    ReportUnknown(frames_.back());
    frames_.pop_back();
}

bool JsonFieldReader::BeginList(std::string_view name, std::size_t& size, Range length) {
    const Located at = Locate(name);
    if (!at.value) return false;
    if (!at.value->is_array()) {
        Error(at.path, "expected a list, got " + Describe(*at.value));
        return false;
    }
    // Refused before the list is sized to it; the shortest length is checked with
    // the other limits, once every field is read.
    if (static_cast<double>(at.value->size()) > length.max) {
        Error(at.path, "a list of " + std::to_string(at.value->size()) + " entries; at most " +
                           std::to_string(static_cast<std::size_t>(length.max)) + " are allowed");
        return false;
    }
    // FieldVisitor resizes the list to this before visiting the elements, so the list in memory
    // ends up as long as the JSON array, shorter or longer than it was.
    size = at.value->size();
    frames_.push_back({at.value, at.path, 0, {}});
    return true;
}

// Array elements have no keys, so there is nothing unknown to report here.
void JsonFieldReader::EndList() { frames_.pop_back(); }

// ---- writer -------------------------------------------------------------------

json JsonFieldWriter::Write(Component& component) {
    // Starts from an empty object rather than null, so a component without fields still gives {},
    // which the reader accepts. Resetting both stacks lets one writer serve many components.
    stack_.assign(1, json::object());
    names_.clear();
    component.Fields(*this);
    return std::move(stack_.front());
}

// An array on top of the stack takes the value at its end and drops the name; an object stores it
// under the name, replacing an earlier value of the same name.
void JsonFieldWriter::Put(std::string_view name, json value) {
    json& top = stack_.back();
    if (top.is_array()) {
        top.push_back(std::move(value));
    } else {
        top[std::string(name)] = std::move(value);
    }
}

void JsonFieldWriter::Visit(std::string_view name, Quaternion& v) {
    // Exact components, so a copy keeps the very same rotation.
    Put(name, json::array({v.x, v.y, v.z, v.w}));
}

void JsonFieldWriter::VisitEnum(std::string_view name, std::int64_t& value, std::span<const EnumEntry> entries,
                                std::string_view) {
    const EnumEntry* entry = FindEnumEntry(entries, value);
    // Written by name because the reader looks enum values up by name.
    Put(name, entry ? json(entry->name) : json(value));
}

// The name waits in names_ until the container is complete and can be put into its parent.
bool JsonFieldWriter::BeginRecord(std::string_view name) {
    names_.emplace_back(name);
    stack_.push_back(json::object());
    return true;
}

void JsonFieldWriter::EndRecord() {
    // The finished container must leave the stack before Put, which writes into whatever is on
    // top. For a list "_inputs" holding one record, closing the record appends it to the array
    // under an empty name, and closing the list then stores that array as "_inputs" in the outer
    // object.
    json done = std::move(stack_.back());
    stack_.pop_back();
    Put(names_.back(), std::move(done));
    names_.pop_back();
}

bool JsonFieldWriter::BeginList(std::string_view name, std::size_t&, Range) {
    names_.emplace_back(name);
    stack_.push_back(json::array());
    return true;
}

// Closing is the same for both kinds, since Put looks at the parent and not at the container being
// closed.
void JsonFieldWriter::EndList() { EndRecord(); }

}  // namespace engine
