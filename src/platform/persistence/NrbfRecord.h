// One object as the .NET binary formatter (MS-NRBF) stores it in a save file:
// a class name, the name of the code module defining the class, and its member
// values in file order. Only the value kinds our records use are modelled:
// Boolean, Int32, Single, DateTime, and a generic list of Int32 (or null).
//
// NrbfWriter turns one into bytes laid out exactly as the standard formatter
// lays them out; NrbfReader turns such bytes back into one.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/persistence/DateTime.h"

namespace engine::nrbf {

// Raised by the reader for any input it cannot accept; the message says where and why.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// nullopt is the null object (a list member that was never assigned).
using Int32List = std::optional<std::vector<std::int32_t>>;
using Value = std::variant<bool, std::int32_t, float, DateTime, Int32List>;

struct Member {
    std::string name;
    Value value;
};

struct ClassRecord {
    std::string className;
    std::string libraryName;
    std::vector<Member> members;

    const Member* Find(std::string_view name) const {
        for (const Member& m : members)
            if (m.name == name) return &m;
        return nullptr;
    }
};

// The standard identity of List<Int32>; written for every list member.
inline constexpr std::string_view Int32ListClassName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

}  // namespace engine::nrbf
