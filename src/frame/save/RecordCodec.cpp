/*
 * Turns a record object into a named member list and then bytes, and back again. Encoding asks the
 * object for its class name and members; decoding looks the class name up in a table built at
 * compile time, makes an empty record of that class and lets it fill itself. A new record class
 * must be added to AllKinds, or its files can be written but not decoded.
 */
#include "frame/save/RecordCodec.h"

#include <array>
#include <stdexcept>
#include <string>

#include "frame/save/BuyPlaceModel.h"
#include "frame/save/LevelModel.h"
#include "frame/save/PlayerGathererModel.h"
#include "frame/save/StorageModel.h"
#include "frame/save/TutorialModel.h"
#include "frame/save/TutorialPartModel.h"
#include "frame/save/UpgraderModel.h"
#include "platform/persistence/NrbfReader.h"
#include "platform/persistence/NrbfWriter.h"

namespace SaveSystem {

namespace {

template <class T>
std::unique_ptr<IData> Make() {
    return std::make_unique<T>();
}

struct Kind {
    std::string_view name;
    std::unique_ptr<IData> (*make)();
};

template <class... T>
constexpr std::array<Kind, sizeof...(T)> Kinds() {
    return {Kind{T::SerializedName, &Make<T>}...};
}

constexpr auto AllKinds = Kinds<LevelModel, PlayerGathererModel, StorageModel, BuyPlaceModel, UpgraderModel,
                                TutorialModel, TutorialPartModel>();

constexpr auto AllNames = [] {
    std::array<std::string_view, AllKinds.size()> names{};
    for (std::size_t i = 0; i < AllKinds.size(); ++i) names[i] = AllKinds[i].name;
    return names;
}();

}  // namespace

engine::nrbf::ClassRecord ToClassRecord(const IData& model) {
    // IData and Serializable are unrelated bases joined in Record, so this casts across the object
    // and gives null for an IData without Record.
    const auto* serializable = dynamic_cast<const Serializable*>(&model);
    if (!serializable) throw std::invalid_argument("not a save record");
    engine::nrbf::ClassRecord record{std::string(serializable->ClassName()), std::string(LibraryName), {}};
    // LevelModel, the longest record, has eight members, so the list does not reallocate while it
    // fills.
    record.members.reserve(8);
    serializable->WriteMembers(record.members);
    return record;
}

std::vector<std::uint8_t> Encode(const IData& model) { return engine::nrbf::Write(ToClassRecord(model)); }

void Encode(const IData& model, std::vector<std::uint8_t>& out) {
    const auto* serializable = dynamic_cast<const Serializable*>(&model);
    if (!serializable) throw std::invalid_argument("not a save record");
    // Built in the record of the last encode: its strings and member list keep their storage.
    thread_local engine::nrbf::ClassRecord record;
    record.className.assign(serializable->ClassName());
    record.libraryName.assign(LibraryName);
    // WriteMembers only appends; without this, the previous record's members would be written
    // again ahead of the new ones.
    record.members.clear();
    serializable->WriteMembers(record.members);
    out.clear();
    engine::nrbf::Write(record, out);
}

std::unique_ptr<IData> FromClassRecord(const engine::nrbf::ClassRecord& record) {
    std::unique_ptr<IData> model = NewRecord(record.className);
    if (!model) throw engine::nrbf::FormatError("holds a " + record.className + ", which is not a save record");
    dynamic_cast<Serializable&>(*model).ReadMembers(record);
    return model;
}

std::unique_ptr<IData> Decode(std::span<const std::uint8_t> bytes) { return FromClassRecord(engine::nrbf::Read(bytes)); }

std::unique_ptr<IData> NewRecord(std::string_view className) {
    // Names must match exactly, including case.
    for (const Kind& k : AllKinds)
        if (k.name == className) return k.make();
    return nullptr;
}

std::span<const std::string_view> RecordClassNames() { return AllNames; }

}  // namespace SaveSystem
