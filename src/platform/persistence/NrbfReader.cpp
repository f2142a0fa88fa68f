/*
 * Decodes a binary serialization stream into one ClassRecord, in two passes. ReadRecords walks the
 * bytes through a Cursor and files libraries, classes and arrays by id in a Stream, leaving
 * references as bare ids. Resolve then starts at the root id and ResolveList follows the
 * references, which works even when the object referred to comes later in the bytes. Input that
 * either pass rejects ends in a FormatError, never in a partial record.
 */
#include "platform/persistence/NrbfReader.h"

#include <bit>
#include <map>
#include <string>

#include "platform/persistence/NrbfFormat.h"

namespace engine::nrbf {

namespace {

// Far above anything a save record holds; keeps a hostile count from turning
// a few input bytes into a large allocation.
constexpr std::int32_t MaxMembers = 1024;
constexpr std::size_t MaxObjects = 4096;

// Stops after the element type's comma, so whatever assembly details follow it in the class name
// do not matter.
constexpr std::string_view ListPrefix = "System.Collections.Generic.List`1[[System.Int32,";

bool IsInt32List(std::string_view className) { return className.starts_with(ListPrefix); }

// Bounds-checked reader. pos_ never passes the end, because every read calls Need before it moves;
// Remaining() relies on that to not wrap around.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    [[noreturn]] void Fail(const std::string& what) const { FailAt(pos_, what); }
    [[noreturn]] static void FailAt(std::size_t offset, const std::string& what) {
        throw FormatError("byte " + std::to_string(offset) + ": " + what);
    }

    void Need(std::size_t n) const {
        // Compares with what is left instead of computing pos_ + n, which could overflow for a
        // large n.
        if (Remaining() < n) Fail("truncated (" + std::to_string(n) + " bytes needed, " +
                                  std::to_string(Remaining()) + " left)");
    }
    std::uint8_t U8() {
        Need(1);
        return bytes_[pos_++];
    }
    // Puts the bytes together low byte first, whatever the machine's own order: 2C 01 00 00 gives
    // 300.
    std::uint32_t U32() {
        Need(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[pos_++]) << (8 * i);
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint64_t U64() {
        Need(8);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_++]) << (8 * i);
        return v;
    }
    // The length comes first, seven bits per byte with the low group in front and the top bit set
    // when another byte follows: AC 02 is 44 + 2 * 128 = 300.
    std::string String() {
        const std::size_t start = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = U8();
            // The fifth byte supplies bits 28 and up. Capping it at 7 keeps the length within 31
            // bits and also rules out a continuation bit, so the loop ends here at the latest.
            if (i == 4 && b > 0x07) FailAt(start, "string length out of range");
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        // Checked before the string is built, so a huge length fails without allocating.
        Need(length);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// `primitive` is filled only for Primitive and PrimitiveArray members, `className` only for
// SystemClass and Class members.
struct MemberInfo {
    std::string name;
    BinaryType type = BinaryType::Primitive;
    std::uint8_t primitive = 0;
    std::string className;
};

// Values as the first pass reads them: a Ref holds an id that may not have been seen yet.
struct Null {};
struct Ref {
    std::int32_t id;
};
using RawValue = std::variant<Null, Ref, bool, std::int32_t, float, DateTime>;

// values[i] belongs to members[i]. libraryName stays empty for a system class, and `offset` is
// where the record starts, for error messages.
struct ClassObject {
    std::size_t offset = 0;
    std::string name;
    bool system = false;
    std::string libraryName;
    std::vector<MemberInfo> members;
    std::vector<RawValue> values;
};

struct ArrayObject {
    std::size_t offset = 0;
    std::vector<std::int32_t> items;
};

// Classes and arrays share one id space, which Known() checks across both maps; library ids are
// kept apart from it.
struct Stream {
    std::int32_t rootId = 0;
    std::map<std::int32_t, std::string> libraries;
    std::map<std::int32_t, ClassObject> classes;
    std::map<std::int32_t, ArrayObject> arrays;

    bool Known(std::int32_t id) const { return classes.count(id) || arrays.count(id); }
};

// Errors about a value point at its first byte, hence the steps back by 1 or 8 after it has been
// read.
RawValue ReadPrimitive(Cursor& c, std::uint8_t type, const std::string& member) {
    switch (static_cast<PrimitiveType>(type)) {
        case PrimitiveType::Boolean: {
            const std::uint8_t b = c.U8();
            if (b > 1) Cursor::FailAt(c.Position() - 1, "Boolean " + member + " is neither 0 nor 1");
            return b == 1;
        }
        case PrimitiveType::Int32: return c.I32();
        case PrimitiveType::Single: return std::bit_cast<float>(c.U32());
        case PrimitiveType::DateTime: {
            const auto d = DateTime::FromBinaryRaw(c.U64());
            if (!d) Cursor::FailAt(c.Position() - 8, "DateTime " + member + " out of range");
            return *d;
        }
    }
    c.Fail("unsupported primitive type " + std::to_string(type) + " of " + member);
}

// Only checks the id; the caller stores the object once its body is read. Nothing can take the id
// in between, because class values are limited to primitives, references and nulls and so records
// do not nest.
void Register(Stream& s, std::int32_t id, std::size_t offset) {
    if (id == 0) Cursor::FailAt(offset, "object id 0");
    if (s.Known(id)) Cursor::FailAt(offset, "duplicate object id " + std::to_string(id));
    if (s.classes.size() + s.arrays.size() >= MaxObjects) Cursor::FailAt(offset, "too many objects");
}

// Reads the fields in stream order: id, name, member count, then all names, all types, all extra
// type details, the library id of a non-system class, and last the values. Each group covers every
// member before the next begins, so the loops cannot be merged.
void ReadClass(Cursor& c, Stream& s, bool system, std::size_t offset) {
    ClassObject obj;
    obj.offset = offset;
    obj.system = system;
    const std::int32_t id = c.I32();
    Register(s, id, offset);
    obj.name = c.String();
    const std::int32_t count = c.I32();
    if (count < 0 || count > MaxMembers)
        Cursor::FailAt(c.Position() - 4, "member count " + std::to_string(count) + " of " + obj.name);
    // Each member needs at least a name length byte and a type byte.
    c.Need(2 * static_cast<std::size_t>(count));
    obj.members.resize(static_cast<std::size_t>(count));
    for (MemberInfo& m : obj.members) m.name = c.String();
    for (MemberInfo& m : obj.members) {
        const std::uint8_t t = c.U8();
        if (t > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            Cursor::FailAt(c.Position() - 1, "binary type " + std::to_string(t) + " of " + m.name);
        m.type = static_cast<BinaryType>(t);
    }
    for (MemberInfo& m : obj.members) {
        switch (m.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: m.primitive = c.U8(); break;
            case BinaryType::SystemClass: m.className = c.String(); break;
            case BinaryType::Class:
                m.className = c.String();
                // The class's library id is not used, but its four bytes must be consumed or
                // everything after them would be misread.
                c.I32();
                break;
            default: break;
        }
    }
    if (!system) {
        const std::int32_t libraryId = c.I32();
        // Looked up at once, so a library record must come before the classes that name it, unlike
        // object references.
        const auto lib = s.libraries.find(libraryId);
        if (lib == s.libraries.end())
            Cursor::FailAt(c.Position() - 4, "unknown library id " + std::to_string(libraryId));
        obj.libraryName = lib->second;
    }
    obj.values.reserve(obj.members.size());
    for (const MemberInfo& m : obj.members) {
        if (m.type == BinaryType::Primitive) {
            obj.values.push_back(ReadPrimitive(c, m.primitive, m.name));
            continue;
        }
        // A member that is not primitive holds a record of its own. Only a reference or a single
        // null is accepted; an object written inline is refused.
        const std::size_t at = c.Position();
        const auto record = static_cast<RecordType>(c.U8());
        if (record == RecordType::MemberReference) obj.values.push_back(Ref{c.I32()});
        else if (record == RecordType::ObjectNull) obj.values.push_back(Null{});
        else Cursor::FailAt(at, "unsupported value record " + std::to_string(static_cast<int>(record)) + " of " + m.name);
    }
    s.classes.emplace(id, std::move(obj));
}

void ReadArray(Cursor& c, Stream& s, std::size_t offset) {
    const std::int32_t id = c.I32();
    Register(s, id, offset);
    const std::int32_t length = c.I32();
    if (length < 0) Cursor::FailAt(c.Position() - 4, "negative array length");
    const std::uint8_t type = c.U8();
    if (static_cast<PrimitiveType>(type) != PrimitiveType::Int32)
        Cursor::FailAt(c.Position() - 1, "unsupported array element type " + std::to_string(type));
    // Makes the input prove the length before memory is reserved: a claimed 1,000,000 items needs
    // 4,000,000 bytes still unread.
    c.Need(4 * static_cast<std::size_t>(length));
    ArrayObject array;
    array.offset = offset;
    array.items.resize(static_cast<std::size_t>(length));
    for (std::int32_t& v : array.items) v = c.I32();
    s.arrays.emplace(id, std::move(array));
}

Stream ReadRecords(Cursor& c) {
    Stream s;
    if (static_cast<RecordType>(c.U8()) != RecordType::SerializedStreamHeader)
        Cursor::FailAt(0, "not a serialization header");
    s.rootId = c.I32();
    c.I32();  // header id: -1 from the formatter, unused
    const std::int32_t major = c.I32();
    const std::int32_t minor = c.I32();
    // Offset 9 is where the version starts, after the type byte and two four-byte ids.
    if (major != 1 || minor != 0)
        Cursor::FailAt(9, "format version " + std::to_string(major) + "." + std::to_string(minor));
    for (;;) {
        const std::size_t offset = c.Position();
        const std::uint8_t type = c.U8();
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary: {
                // Read in a statement of its own: as two arguments of emplace, the id and the name
                // could be read in either order.
                const std::int32_t id = c.I32();
                if (!s.libraries.emplace(id, c.String()).second)
                    Cursor::FailAt(offset, "duplicate library id " + std::to_string(id));
                break;
            }
            case RecordType::ClassWithMembersAndTypes: ReadClass(c, s, false, offset); break;
            case RecordType::SystemClassWithMembersAndTypes: ReadClass(c, s, true, offset); break;
            case RecordType::ArraySinglePrimitive: ReadArray(c, s, offset); break;
            // The only normal way out; a stream that stops without this record fails as truncated
            // at the next type byte.
            case RecordType::MessageEnd: return s;
            default: Cursor::FailAt(offset, "unsupported record type " + std::to_string(type));
        }
    }
}

// Copies the list out of its array, so two members that refer to the same list get separate
// vectors.
std::vector<std::int32_t> ResolveList(const Stream& s, std::int32_t id, const std::string& member) {
    const auto found = s.classes.find(id);
    if (found == s.classes.end() || !found->second.system || !IsInt32List(found->second.name))
        throw FormatError(member + " refers to object " + std::to_string(id) + ", which is not a List<Int32>");
    const ClassObject& list = found->second;
    const std::string where = "byte " + std::to_string(list.offset) + ": list of " + member;
    const ArrayObject* items = nullptr;
    // -1 means not seen yet. With the `size < 0` and `!version` tests below, a second _size or
    // _version falls through to the unexpected-member error.
    std::int32_t size = -1;
    bool version = false;
    for (std::size_t i = 0; i < list.members.size(); ++i) {
        const MemberInfo& m = list.members[i];
        const RawValue& v = list.values[i];
        const bool int32 = m.type == BinaryType::Primitive && m.primitive == static_cast<std::uint8_t>(PrimitiveType::Int32);
        if (m.name == "_items" && m.type == BinaryType::PrimitiveArray && std::holds_alternative<Ref>(v)) {
            const auto a = s.arrays.find(std::get<Ref>(v).id);
            if (a == s.arrays.end()) throw FormatError(where + ": _items refers to no Int32 array");
            items = &a->second;
        } else if (m.name == "_size" && int32 && size < 0) {
            size = std::get<std::int32_t>(v);
            if (size < 0) throw FormatError(where + ": negative _size");
        } else if (m.name == "_version" && int32 && !version) {
            version = true;
        } else {
            throw FormatError(where + ": unexpected member " + m.name);
        }
    }
    if (!items || size < 0 || !version) throw FormatError(where + ": needs _items, _size and _version");
    // The array may be longer than the list, never shorter. With four items and a _size of 3, the
    // first three are returned and the spare one is dropped.
    if (static_cast<std::size_t>(size) > items->items.size())
        throw FormatError(where + ": _size " + std::to_string(size) + " beyond its array of " +
                          std::to_string(items->items.size()));
    return {items->items.begin(), items->items.begin() + size};
}

ClassRecord Resolve(const Stream& s) {
    const auto root = s.classes.find(s.rootId);
    // The root must be a class with a library; a system class such as a bare list is refused.
    if (root == s.classes.end() || root->second.system)
        throw FormatError("root object " + std::to_string(s.rootId) + " is not a class record");
    const ClassObject& obj = root->second;
    ClassRecord out{obj.name, obj.libraryName, {}};
    out.members.reserve(obj.members.size());
    for (std::size_t i = 0; i < obj.members.size(); ++i) {
        const MemberInfo& m = obj.members[i];
        const RawValue& v = obj.values[i];
        Value value;
        // Primitives are told apart by the type the value holds. What remains is a Ref or a Null,
        // so the declared class is checked next, and even a null is refused unless the member is a
        // List<Int32>. A null list becomes nullopt, which keeps it distinct from an empty one.
        if (const bool* b = std::get_if<bool>(&v)) value.emplace<bool>(*b);
        else if (const std::int32_t* n = std::get_if<std::int32_t>(&v)) value.emplace<std::int32_t>(*n);
        else if (const float* f = std::get_if<float>(&v)) value.emplace<float>(*f);
        else if (const DateTime* d = std::get_if<DateTime>(&v)) value.emplace<DateTime>(*d);
        else if (m.type != BinaryType::SystemClass || !IsInt32List(m.className))
            throw FormatError("member " + m.name + " of " + obj.name + " has an unsupported type");
        else if (const Ref* r = std::get_if<Ref>(&v)) value.emplace<Int32List>(ResolveList(s, r->id, m.name));
        else value.emplace<Int32List>(std::nullopt);
        out.members.push_back(Member{m.name, std::move(value)});
    }
    return out;
}

}  // namespace

ClassRecord Read(std::span<const std::uint8_t> bytes) {
    Cursor c(bytes);
    // The Stream lives only until Resolve returns, which is long enough for the pointers and
    // references Resolve takes into it.
    return Resolve(ReadRecords(c));
}

}  // namespace engine::nrbf
