/*
 * Converts save records to JSON text and back, strict about value types and member names when
 * reading. Writing visits each member's value and formats it by its type. Reading takes the class
 * name, makes a new record of that class as a template, and parses each JSON member by the type
 * its template value has, so plain members need no type tags in the text. Missing or extra
 * members, wrong types and out-of-range numbers end in a std::runtime_error that names the
 * problem, and no partial record is returned.
 */
#include "app/saves/SaveJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "frame/save/Record.h"
#include "frame/save/RecordCodec.h"

namespace saves {

namespace {

using engine::nrbf::Int32List;
using nlohmann::json;

// Invalid UTF-8 is replaced with U+FFFD, where the default handler would throw.
std::string Quoted(std::string_view s) { return json(s).dump(-1, ' ', false, json::error_handler_t::replace); }

// JSON has no NaN or infinities, so they become the strings that Single reads back; to_chars gives
// the shortest digits that restore the same float, such as 0.1.
std::string FloatText(float f) {
    if (std::isnan(f)) return "\"NaN\"";
    if (std::isinf(f)) return f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
    std::string text(buffer, end);
    // "-0" would read back as the integer 0 and lose its sign.
    if (text == "-0") text = "-0.0";
    return text;
}

struct ValueText {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int32_t n) const { return std::to_string(n); }
    std::string operator()(float f) const { return FloatText(f); }
    std::string operator()(const engine::DateTime& d) const {
        return "{\"ticks\":" + std::to_string(d.ticks) + ",\"kind\":" + std::to_string(static_cast<int>(d.kind)) + "}";
    }
    std::string operator()(const Int32List& list) const {
        // An absent list is null and an empty one is []; List keeps the two apart when reading.
        if (!list) return "null";
        std::string out = "[";
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i) out += ',';
            out += std::to_string((*list)[i]);
        }
        return out + "]";
    }
};

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

std::int64_t Integer(const json& j, const std::string& what, std::int64_t low, std::int64_t high) {
    if (!j.is_number_integer()) Fail(what + " must be an integer");
    // Checked before the signed read, which would wrap a value above the int64 maximum:
    // 18446744073709551615 would come out as -1 and pass as an int32.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
        Fail(what + " is out of range");
    const auto n = j.get<std::int64_t>();
    if (n < low || n > high) Fail(what + " is out of range");
    return n;
}

constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

float Single(const json& j, const std::string& what) {
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    } else if (j.is_number()) {
        // Beyond FLT_MAX plus half its step, a decimal would round to infinity.
        const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
        const double d = j.get<double>();
        // Strictly below the limit, since the halfway value itself rounds to infinity; 1e39 falls
        // through to Fail, as does a string not listed above.
        if (std::fabs(d) < limit) return static_cast<float>(d);
    }
    Fail(what + " must be a number within the range of a float, \"NaN\", \"Infinity\" or \"-Infinity\"");
}

engine::DateTime Date(const json& j, const std::string& what) {
    // With both keys required, the size check refuses any third one.
    if (!j.is_object() || j.size() != 2 || !j.contains("ticks") || !j.contains("kind"))
        Fail(what + " must be {\"ticks\":N,\"kind\":K}");
    const auto ticks = Integer(j["ticks"], what + ".ticks", 0, engine::DateTime::MaxTicks);
    const auto kind = Integer(j["kind"], what + ".kind", 0, 2);
    return engine::DateTime{ticks, static_cast<engine::DateTimeKind>(kind)};
}

Int32List List(const json& j, const std::string& what) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_array()) Fail(what + " must be an array of integers or null");
    std::vector<std::int32_t> items;
    items.reserve(j.size());
    for (const json& e : j) items.push_back(static_cast<std::int32_t>(Integer(e, what + " element", Int32Min, Int32Max)));
    return items;
}

// Parses `j` as a value of the same kind as `like`.
engine::nrbf::Value Parse(const json& j, const engine::nrbf::Value& like, const std::string& what) {
    // The case numbers are positions in the variant behind Value, so they must follow its order of
    // types; in_place_type names the alternative outright, leaving no conversion to choose it.
    switch (like.index()) {
        case 0:
            if (!j.is_boolean()) Fail(what + " must be true or false");
            return engine::nrbf::Value(std::in_place_type<bool>, j.get<bool>());
        case 1:
            return engine::nrbf::Value(std::in_place_type<std::int32_t>,
                                       static_cast<std::int32_t>(Integer(j, what, Int32Min, Int32Max)));
        case 2: return engine::nrbf::Value(std::in_place_type<float>, Single(j, what));
        case 3: return engine::nrbf::Value(std::in_place_type<engine::DateTime>, Date(j, what));
        default: return engine::nrbf::Value(std::in_place_type<Int32List>, List(j, what));
    }
}

}  // namespace

// Members are written in the record's order, which a json object would sort by name; FromJson
// looks them up by name, so it accepts any order.
std::string ToJson(const engine::nrbf::ClassRecord& record) {
    std::string out = "{\"class\":" + Quoted(record.className) + ",\"members\":{";
    for (std::size_t i = 0; i < record.members.size(); ++i) {
        if (i) out += ',';
        out += Quoted(record.members[i].name) + ":" + std::visit(ValueText{}, record.members[i].value);
    }
    return out + "}}";
}

engine::nrbf::ClassRecord FromJson(std::string_view text) {
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) Fail("not valid JSON");
    if (!j.is_object() || j.size() != 2 || !j.contains("class") || !j.contains("members") || !j["class"].is_string() ||
        !j["members"].is_object())
        Fail("expected {\"class\":NAME,\"members\":{...}}");
    const auto className = j["class"].get<std::string>();
    const auto model = SaveSystem::NewRecord(className);
    if (!model) Fail(className + " is not a save record");
    // The new record supplies the expected member names and, through its values, their types; each
    // value is then replaced, and the record's order stands whatever the JSON's was.
    engine::nrbf::ClassRecord record = SaveSystem::ToClassRecord(*model);
    const json& members = j["members"];
    for (engine::nrbf::Member& m : record.members) {
        const auto found = members.find(m.name);
        if (found == members.end()) Fail(className + " needs member " + m.name);
        m.value = Parse(*found, m.value, m.name);
    }
    // Every record member has been found by now, so a differing count means extra names in the
    // JSON; the loop finds one to report.
    if (members.size() != record.members.size()) {
        for (const auto& [name, value] : members.items())
            if (!record.Find(name)) Fail(className + " has no member " + name);
    }
    return record;
}

}  // namespace saves
