// The base of the seven save records: their one member list, in file order,
// drives writing, reading and the barnloop-saves tool alike.
//
//   class StorageModel final : public SaveSystem::Record<StorageModel> {
//   public:
//       static constexpr std::string_view SerializedName = "StorageModel";
//       ...
//   private:
//       friend class SaveSystem::Record<StorageModel>;
//       template <class Self, class Visitor> static void Members(Self& self, Visitor& v) { v("_count", self._count); }
//       std::int32_t _count = 0;
//   };
//
// Member types are those of engine::nrbf::Value: bool, std::int32_t, float,
// engine::DateTime, and engine::nrbf::Int32List (a list of Int32 or null).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/save/IData.h"
#include "platform/persistence/NrbfRecord.h"

namespace SaveSystem {

// What makes an IData writable: its class name and members as the file holds them.
class Serializable {
public:
    virtual ~Serializable() = default;
    virtual std::string_view ClassName() const = 0;
    virtual void WriteMembers(std::vector<engine::nrbf::Member>& out) const = 0;
    // Every member must be there, once, with its type; otherwise raises engine::nrbf::FormatError.
    virtual void ReadMembers(const engine::nrbf::ClassRecord& in) = 0;
};

class MemberWriter {
public:
    explicit MemberWriter(std::vector<engine::nrbf::Member>& out) : out_(out) {}
    template <class T>
    void operator()(const char* name, const T& field) {
        out_.push_back(engine::nrbf::Member{name, engine::nrbf::Value(std::in_place_type<T>, field)});
    }

private:
    std::vector<engine::nrbf::Member>& out_;
};

class MemberReader {
public:
    explicit MemberReader(const engine::nrbf::ClassRecord& in) : in_(in) {}
    template <class T>
    void operator()(const char* name, T& field) {
        const engine::nrbf::Member* m = in_.Find(name);
        if (!m) Fail(std::string("has no member ") + name);
        const T* value = std::get_if<T>(&m->value);
        if (!value) Fail(std::string("member ") + name + " has the wrong type");
        field = *value;
        ++read_;
    }
    void Finish() const {
        if (read_ != in_.members.size()) Fail("has unexpected members");
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw engine::nrbf::FormatError(in_.className + " " + what); }

    const engine::nrbf::ClassRecord& in_;
    std::size_t read_ = 0;
};

template <class Derived>
class Record : public IData, public Serializable {
public:
    std::string_view ClassName() const final { return Derived::SerializedName; }
    void WriteMembers(std::vector<engine::nrbf::Member>& out) const final {
        MemberWriter writer(out);
        Derived::Members(static_cast<const Derived&>(*this), writer);
    }
    void ReadMembers(const engine::nrbf::ClassRecord& in) final {
        MemberReader reader(in);
        Derived::Members(static_cast<Derived&>(*this), reader);
        reader.Finish();
    }
};

}  // namespace SaveSystem
