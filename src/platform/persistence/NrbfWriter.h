// Serialises one ClassRecord as the standard .NET binary formatter does:
//
//   SerializationHeader (root id 1, header id -1, version 1.0)
//   BinaryLibrary (id 2, the record's library name)
//   ClassWithMembersAndTypes (id 1): names, binary types, primitive types, library 2
//   member values; a list member is a reference to id 3 (or ObjectNull)
//   SystemClassWithMembersAndTypes (id 3) List`1[[System.Int32, ...]]: _items -> id 4, _size, _version
//   ArraySinglePrimitive (id 4) of Int32
//   MessageEnd
//
// The list is written as a list built from a collection would be: the backing
// array exactly as long as the list, and _version 0.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/persistence/NrbfRecord.h"

namespace engine::nrbf {

// Appends to `out`. A record may hold at most one list member (ours hold one at
// most); more raise std::invalid_argument.
void Write(const ClassRecord& record, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> Write(const ClassRecord& record);

}  // namespace engine::nrbf
