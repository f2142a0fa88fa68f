// Reads one object back from MS-NRBF bytes written by the standard .NET binary
// formatter (or by NrbfWriter) for a class whose members are Boolean, Int32,
// Single, DateTime or List<Int32>.
//
// Accepts any library name and any object ids, forward references, and
// ignores every byte after the MessageEnd record (files once written in place
// without truncation carry the tail of an older, longer record). Anything else
// raises FormatError: truncated or malformed input, unsupported record or
// value kinds, dangling or duplicate ids. Every length is checked against the
// bytes left before anything is read or allocated.
#pragma once

#include <cstdint>
#include <span>

#include "platform/persistence/NrbfRecord.h"

namespace engine::nrbf {

ClassRecord Read(std::span<const std::uint8_t> bytes);

}  // namespace engine::nrbf
