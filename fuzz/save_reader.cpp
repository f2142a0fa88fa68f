// libFuzzer target: the save-file reader on arbitrary bytes.
//
// Any input must give a record or a FormatError: no crash, no hang, no read
// out of bounds, no allocation sized by an unchecked length (the test run sets
// a malloc limit). A record that reads must also write back to bytes that read
// as the same record.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "frame/save/Record.h"
#include "frame/save/RecordCodec.h"
#include "platform/persistence/NrbfReader.h"
#include "platform/persistence/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::nrbf::ClassRecord record;
    try {
        record = engine::nrbf::Read(std::span(data, size));
    } catch (const engine::nrbf::FormatError&) {
        return 0;
    }
    std::unique_ptr<SaveSystem::IData> model;
    try {
        model = SaveSystem::FromClassRecord(record);
    } catch (const engine::nrbf::FormatError&) {
        return 0;
    }
    const std::vector<std::uint8_t> once = SaveSystem::Encode(*model);
    const std::vector<std::uint8_t> twice = SaveSystem::Encode(*SaveSystem::Decode(once));
    if (once != twice) std::abort();
    return 0;
}
