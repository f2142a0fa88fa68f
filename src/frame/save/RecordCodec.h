// Save records to and from the bytes of a save file.
//
// Every file names the same code module in its library record (LibraryName),
// so files stay readable whatever wrote them; on reading, any library name is
// accepted, since the class name alone tells which record a file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "frame/save/IData.h"
#include "platform/persistence/NrbfRecord.h"

namespace SaveSystem {

inline constexpr std::string_view LibraryName = "barnloop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Records are a few hundred bytes; a file this large is not one, and is not read whole.
inline constexpr std::size_t MaxSaveFileBytes = 1024 * 1024;

// Raises std::invalid_argument for an IData that is not one of the save records.
engine::nrbf::ClassRecord ToClassRecord(const IData& model);
std::vector<std::uint8_t> Encode(const IData& model);
// The same bytes in `out` (replaced), reusing its storage.
void Encode(const IData& model, std::vector<std::uint8_t>& out);

// Raises engine::nrbf::FormatError for malformed bytes, a class that is not a
// save record, or members that do not match the record's.
std::unique_ptr<IData> FromClassRecord(const engine::nrbf::ClassRecord& record);
std::unique_ptr<IData> Decode(std::span<const std::uint8_t> bytes);

// A new record with every field zero/false/empty; nullptr for an unknown name.
std::unique_ptr<IData> NewRecord(std::string_view className);
std::span<const std::string_view> RecordClassNames();

}  // namespace SaveSystem
