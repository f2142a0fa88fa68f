/*
 * Turns a ClassRecord into MS-NRBF bytes in one forward pass. Write first checks the list members,
 * then emits the header, library and class records through Bytes, which appends little-endian
 * values to the caller's vector. The class record holds names, then types, then values, so the
 * member vector is walked repeatedly in the same order. A non-null list appears among the values
 * only as an id, and WriteList supplies the object behind it afterwards.
 */
#include "platform/persistence/NrbfWriter.h"

#include <bit>
#include <cstring>

#include "platform/persistence/NrbfFormat.h"

namespace engine::nrbf {

namespace {

constexpr std::int32_t RootId = 1;
constexpr std::int32_t LibraryId = 2;
constexpr std::int32_t ListId = 3;
constexpr std::int32_t ItemsId = 4;

class Bytes {
public:
    explicit Bytes(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t v) { out_.push_back(v); }
    void Record(RecordType t) { U8(static_cast<std::uint8_t>(t)); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // The byte length goes first, seven bits per byte with the lowest group leading and the high
    // bit set while more follow. A length of 200 becomes C8 01. The do-while makes an empty string
    // still write its single 0 byte.
    void String(std::string_view s) {
        auto length = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            U8(b);
        } while (length);
        out_.insert(out_.end(), s.begin(), s.end());
    }

private:
    std::vector<std::uint8_t>& out_;
};

struct TypeOf {
    BinaryType binary;
    PrimitiveType primitive;
};

TypeOf TypeOfValue(const Value& v) {
    // The indices follow the order of the alternatives in Value, so reordering that variant means
    // renumbering these cases. The default is Int32List, null or not: the declared type stays the
    // same and only the value differs.
    switch (v.index()) {
        case 0: return {BinaryType::Primitive, PrimitiveType::Boolean};
        case 1: return {BinaryType::Primitive, PrimitiveType::Int32};
        case 2: return {BinaryType::Primitive, PrimitiveType::Single};
        case 3: return {BinaryType::Primitive, PrimitiveType::DateTime};
        default: return {BinaryType::SystemClass, PrimitiveType::Int32};
    }
}

void WriteValue(Bytes& b, const Value& v) {
    if (const bool* x = std::get_if<bool>(&v)) b.U8(*x ? 1 : 0);
    else if (const std::int32_t* i = std::get_if<std::int32_t>(&v)) b.I32(*i);
    else if (const float* f = std::get_if<float>(&v)) b.U32(std::bit_cast<std::uint32_t>(*f));
    else if (const DateTime* d = std::get_if<DateTime>(&v)) b.U64(d->ToBinaryRaw());
    else if (std::get<Int32List>(v)) {
        // Only the id is written here; the list object itself must follow the class record, or
        // this reference would dangle.
        b.Record(RecordType::MemberReference);
        b.I32(ListId);
    } else {
        b.Record(RecordType::ObjectNull);
    }
}

void WriteList(Bytes& b, const std::vector<std::int32_t>& items) {
    b.Record(RecordType::SystemClassWithMembersAndTypes);
    b.I32(ListId);
    b.String(Int32ListClassName);
    b.I32(3);
    b.String("_items");
    b.String("_size");
    b.String("_version");
    b.U8(static_cast<std::uint8_t>(BinaryType::PrimitiveArray));
    b.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
    b.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
    for (int i = 0; i < 3; ++i) b.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    // From here come the values of the three members declared above, in that order: a reference to
    // the backing array, the element count, and the version.
    b.Record(RecordType::MemberReference);
    b.I32(ItemsId);
    b.I32(static_cast<std::int32_t>(items.size()));
    b.I32(0);

    b.Record(RecordType::ArraySinglePrimitive);
    b.I32(ItemsId);
    b.I32(static_cast<std::int32_t>(items.size()));
    b.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    for (std::int32_t v : items) b.I32(v);
}

}  // namespace

void Write(const ClassRecord& record, std::vector<std::uint8_t>& out) {
    const std::vector<std::int32_t>* list = nullptr;
    int lists = 0;
    // Null lists count too, so two list members are refused even if both are null. The check runs
    // before anything is appended, so a refused record leaves `out` as it was.
    for (const Member& m : record.members) {
        if (const auto* l = std::get_if<Int32List>(&m.value)) {
            ++lists;
            if (*l) list = &**l;
        }
    }
    if (lists > 1) throw std::invalid_argument(record.className + " has more than one list member");

    Bytes b(out);
    b.Record(RecordType::SerializedStreamHeader);
    b.I32(RootId);
    b.I32(-1);
    b.I32(1);
    b.I32(0);

    b.Record(RecordType::BinaryLibrary);
    b.I32(LibraryId);
    b.String(record.libraryName);

    b.Record(RecordType::ClassWithMembersAndTypes);
    b.I32(RootId);
    b.String(record.className);
    b.I32(static_cast<std::int32_t>(record.members.size()));
    for (const Member& m : record.members) b.String(m.name);
    for (const Member& m : record.members) b.U8(static_cast<std::uint8_t>(TypeOfValue(m.value).binary));
    // Extra type information comes in a second pass, after every binary type byte: a primitive
    // code for plain values, the full class name for a list.
    for (const Member& m : record.members) {
        const TypeOf t = TypeOfValue(m.value);
        if (t.binary == BinaryType::Primitive) b.U8(static_cast<std::uint8_t>(t.primitive));
        else b.String(Int32ListClassName);
    }
    b.I32(LibraryId);
    for (const Member& m : record.members) WriteValue(b, m.value);

    if (list) WriteList(b, *list);
    b.Record(RecordType::MessageEnd);
}

std::vector<std::uint8_t> Write(const ClassRecord& record) {
    std::vector<std::uint8_t> out;
    out.reserve(256);
    Write(record, out);
    return out;
}

}  // namespace engine::nrbf
