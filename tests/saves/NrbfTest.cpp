/*
 * Tests the binary save format from both ends. Models are encoded to bytes, changed or cut, and
 * decoded again; where a test needs a file no model would give, it passes a ClassRecord to
 * nrbf::Write instead. Damaged input is made by editing a good file at offsets found from known
 * names and record starts, so the edits depend on the exact layout the writer produces. Bad input
 * must surface as FormatError, misuse by the caller as std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "SaveTestSupport.h"
#include "platform/persistence/NrbfReader.h"
#include "platform/persistence/NrbfWriter.h"

using namespace savetest;
using engine::nrbf::FormatError;

namespace {

Bytes Encode(const RecordCase& c) { return SaveSystem::Encode(*c.make()); }

// Gives the offset of the first match. A missing pattern throws logic_error, not FormatError, so
// an edit that no longer fits the layout breaks the test instead of passing as a rejected file.
std::size_t Find(const Bytes& bytes, const Bytes& pattern) {
    const auto it = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    if (it == bytes.end()) throw std::logic_error("pattern not found");
    return static_cast<std::size_t>(it - bytes.begin());
}

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Little-endian whatever the host; the cast to unsigned keeps the sign out of the shift. -2 gives
// FE FF FF FF.
Bytes Le32(std::int32_t v) {
    Bytes b(4);
    for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    return b;
}

// Overwrites without inserting, so later offsets stay valid. The value must fit between at and the
// end.
void Put(Bytes& bytes, std::size_t at, const Bytes& value) { std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at)); }

RecordCase Named(const std::string& name) {
    for (auto& c : AllRecordCases())
        if (c.name == name) return c;
    throw std::logic_error("no case " + name);
}

TEST(Nrbf, EveryRecordRoundTripsWithEveryField) {
    for (const RecordCase& c : AllRecordCases()) {
        SCOPED_TRACE(c.name);
        const auto original = c.make();
        const Bytes bytes = SaveSystem::Encode(*original);
        const auto decoded = SaveSystem::Decode(bytes);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(typeid(*decoded), typeid(*original));
        // Member by member, bit for bit (a -0.0 or a NaN payload would slip through ==).
        const auto want = SaveSystem::ToClassRecord(*original);
        const auto got = SaveSystem::ToClassRecord(*decoded);
        ASSERT_EQ(got.members.size(), want.members.size());
        for (std::size_t i = 0; i < want.members.size(); ++i) {
            SCOPED_TRACE(want.members[i].name);
            EXPECT_EQ(got.members[i].name, want.members[i].name);
            // get_if gives null for another type. If just one side is a float, the plain
            // comparison below runs and fails, because variants holding different types are
            // unequal.
            const auto* wf = std::get_if<float>(&want.members[i].value);
            const auto* gf = std::get_if<float>(&got.members[i].value);
            if (wf && gf) {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(*gf), std::bit_cast<std::uint32_t>(*wf));
            } else {
                EXPECT_EQ(got.members[i].value, want.members[i].value);
            }
        }
    }
}

TEST(Nrbf, LevelModelKeepsNegativeTimeAndLocalExitTime) {
    LevelModel m;
    m.SetTimeToReward(-5);
    const engine::DateTime exit = Local(2023, 12, 31, 23, 59, 59, 9999999);
    m.SetExitTime(exit);
    // The model is copied out, because the pointer returned by Decode is a temporary that ends
    // with this statement. A wrong class would throw bad_cast from the reference cast.
    LevelModel back = dynamic_cast<LevelModel&>(*SaveSystem::Decode(SaveSystem::Encode(m)));
    EXPECT_EQ(back.TimeToReward(), -5);
    EXPECT_EQ(back.ExitTime(), exit);
    EXPECT_EQ(back.ExitTime().kind, engine::DateTimeKind::Local);
}

TEST(Nrbf, ListMemberKeepsAbsentEmptyAndFull) {
    struct Row {
        const char* name;
        std::optional<std::vector<std::int32_t>> list;
    };
    for (const Row& row : {Row{"absent", std::nullopt}, Row{"empty", std::vector<std::int32_t>{}},
                           Row{"three", std::vector<std::int32_t>{4, -2, 9}}}) {
        SCOPED_TRACE(row.name);
        TutorialModel m;
        m.SetRewardsIndexes(row.list);
        const auto back = SaveSystem::Decode(SaveSystem::Encode(m));
        const auto* list = dynamic_cast<TutorialModel&>(*back).RewardsIndexes();
        // Null stands for an absent list, a pointer to an empty vector for an empty one; the two
        // must not merge on the way through the file.
        ASSERT_EQ(list != nullptr, row.list.has_value());
        if (list) {
            EXPECT_EQ(*list, *row.list);
        }
    }
}

TEST(Nrbf, HeaderAndLibraryRecordsAreLaidOutAsTheFormatSays) {
    const Bytes bytes = Encode(Named("Player"));
    // The header is one type byte 0 and four Int32: root id 1, header id -1, version 1 and 0. That
    // is 1 + 4 * 4 = 17 bytes, the offset where the library record begins.
    Bytes header = {0};
    for (std::int32_t v : {1, -1, 1, 0}) {
        const Bytes le = Le32(v);
        header.insert(header.end(), le.begin(), le.end());
    }
    Bytes library = {12};
    const Bytes id = Le32(2);
    library.insert(library.end(), id.begin(), id.end());
    // The length prefix carries 7 bits per byte, so a single byte is right only while the name
    // stays below 128 bytes.
    library.push_back(static_cast<std::uint8_t>(SaveSystem::LibraryName.size()));
    const Bytes name = Text(SaveSystem::LibraryName);
    library.insert(library.end(), name.begin(), name.end());
    ASSERT_GE(bytes.size(), header.size() + library.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 17), header);
    EXPECT_EQ(Bytes(bytes.begin() + 17, bytes.begin() + 17 + static_cast<std::ptrdiff_t>(library.size())), library);
    EXPECT_EQ(bytes.back(), 11);  // message end
}

TEST(Nrbf, ReaderAcceptsAnyLibraryNameAndIgnoresBytesAfterMessageEnd) {
    auto record = SaveSystem::ToClassRecord(*Named("Level1").make());
    const Bytes ours = engine::nrbf::Write(record);
    record.libraryName = "Assembly-CSharp, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
    Bytes foreign = engine::nrbf::Write(record);
    const Bytes tail = Encode(Named("TutorialLong"));
    foreign.insert(foreign.end(), tail.begin(), tail.end());
    const auto read = engine::nrbf::Read(foreign);
    EXPECT_EQ(read.libraryName, record.libraryName);
    // Going through the model drops the foreign library name, so encoding gives our own bytes
    // again.
    EXPECT_EQ(SaveSystem::Encode(*SaveSystem::FromClassRecord(read)), ours);
}

struct Malformed {
    const char* name;
    const char* base;
    // Edits the good bytes in place. It runs outside the try block, so a logic_error from Find is
    // not taken for a rejection.
    std::function<void(Bytes&)> mutate;
    const char* error;  // part of the message
};

TEST(Nrbf, MalformedInputIsAnErrorThatSaysWhy) {
    // From this start the object id is at +1, the length at +5 and the element type at +9.
    const auto listItems = [](const Bytes& b) { return Find(b, {15, 4, 0, 0, 0}); };  // ArraySinglePrimitive id 4
    // The referenced id is at +1 and the value of _size at +5.
    const auto listValues = [](const Bytes& b) { return Find(b, {9, 4, 0, 0, 0}); };  // _items -> 4, then _size
    // Offsets used below: 1 is the root id, 9 the major version, 17 the library record and 22 its
    // name length (17 + 1 + 4). PlayerGathererModel has 19 letters, so +19 is its member count.
    // After the six letters of _money come the binary type at +6, the primitive type at +7 and the
    // library id at +8, which holds while _money is the only member. The length FF FF FF 07 is
    // 16,777,215, valid but beyond the input; FF FF FF FF 7F needs more than 31 bits.
    const std::vector<Malformed> rows = {
        {"empty", "Player", [](Bytes& b) { b.clear(); }, "truncated"},
        {"no header", "Player", [](Bytes& b) { b[0] = 12; }, "not a serialization header"},
        {"version 2.0", "Player", [](Bytes& b) { Put(b, 9, Le32(2)); }, "format version 2.0"},
        {"unknown record", "Player", [](Bytes& b) { b[17] = 0x33; }, "unsupported record type 51"},
        {"no message end", "Player", [](Bytes& b) { b.pop_back(); }, "truncated"},
        {"library unknown", "Player", [](Bytes& b) { Put(b, Find(b, Text("_money")) + 8, Le32(7)); }, "unknown library id 7"},
        {"duplicate library", "Player",
         [](Bytes& b) {
             // 6 is the type byte, the four id bytes and the one-byte name length. Copied out
             // first, since a vector must not insert a range of itself.
             const Bytes lib(b.begin() + 17, b.begin() + 17 + 6 + static_cast<std::ptrdiff_t>(SaveSystem::LibraryName.size()));
             b.insert(b.begin() + 17, lib.begin(), lib.end());
         },
         "duplicate library id 2"},
        {"huge member count", "Player", [](Bytes& b) { Put(b, Find(b, Text("PlayerGathererModel")) + 19, Le32(0x7FFFFFFF)); }, "member count"},
        {"member count beyond input", "Player", [](Bytes& b) { Put(b, Find(b, Text("PlayerGathererModel")) + 19, Le32(1000)); }, "truncated"},
        {"negative member count", "Player", [](Bytes& b) { Put(b, Find(b, Text("PlayerGathererModel")) + 19, Le32(-1)); }, "member count"},
        {"string length overflow", "Player",
         [](Bytes& b) { Put(b, 22, {0xFF, 0xFF, 0xFF, 0xFF, 0x7F}); }, "string length out of range"},
        {"string beyond input", "Player", [](Bytes& b) { Put(b, 22, {0xFF, 0xFF, 0xFF, 0x07}); }, "truncated"},
        {"binary type out of range", "Player", [](Bytes& b) { b[Find(b, Text("_money")) + 6] = 9; }, "binary type 9"},
        {"unsupported primitive", "Player", [](Bytes& b) { b[Find(b, Text("_money")) + 7] = 9; }, "unsupported primitive type 9"},
        {"boolean 2", "Upgrader", [](Bytes& b) { b[b.size() - 2] = 2; }, "neither 0 nor 1"},
        {"date beyond year 9999", "Level1",
         [](Bytes& b) {
             const auto raw = SaveSystem::ToClassRecord(*Named("Level1").make());
             const std::uint64_t v = std::get<engine::DateTime>(raw.Find("_exitTime")->value).ToBinaryRaw();
             Bytes le(8);
             std::memcpy(le.data(), &v, 8);
             const std::size_t at = Find(b, le);
             // Reads as 0x3FFFFFFFFFFFFFFF: kind bits 0 and all 62 tick bits set, about 4.6e18
             // against a maximum of about 3.16e18.
             Put(b, at, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F});
         },
         "out of range"},
        {"negative array length", "Tutorial", [=](Bytes& b) { Put(b, listItems(b) + 5, Le32(-1)); }, "negative array length"},
        {"array length beyond input", "Tutorial", [=](Bytes& b) { Put(b, listItems(b) + 5, Le32(0x7FFFFFFF)); }, "truncated"},
        {"array of Int64", "Tutorial", [=](Bytes& b) { b[listItems(b) + 9] = 9; }, "unsupported array element type 9"},
        {"size beyond array", "Tutorial", [=](Bytes& b) { Put(b, listValues(b) + 5, Le32(3)); }, "beyond its array"},
        {"negative size", "Tutorial", [=](Bytes& b) { Put(b, listValues(b) + 5, Le32(-2)); }, "negative _size"},
        {"dangling items", "Tutorial", [=](Bytes& b) { Put(b, listValues(b) + 1, Le32(40)); }, "refers to no Int32 array"},
        {"list refers to root", "Tutorial", [](Bytes& b) { Put(b, Find(b, {9, 3, 0, 0, 0}) + 1, Le32(1)); }, "not a List<Int32>"},
        {"duplicate id", "Tutorial", [=](Bytes& b) { Put(b, listItems(b) + 1, Le32(3)); }, "duplicate object id 3"},
        {"object id 0", "Tutorial", [=](Bytes& b) { Put(b, listItems(b) + 1, Le32(0)); }, "object id 0"},
        {"root missing", "Player", [](Bytes& b) { Put(b, 1, Le32(5)); }, "root object 5"},
        {"root is the list", "Tutorial", [](Bytes& b) { Put(b, 1, Le32(3)); }, "root object 3"},
        {"inline value", "Tutorial", [](Bytes& b) { b[Find(b, {9, 3, 0, 0, 0})] = 6; }, "unsupported value record 6"},
        {"other system class", "Tutorial", [](Bytes& b) { b[Find(b, {4, 3, 0, 0, 0}) + 32] = 'X'; }, "not a List<Int32>"},
        {"unknown class", "Player", [](Bytes& b) { b[Find(b, Text("PlayerGathererModel"))] = 'Q'; }, "not a save record"},
        {"renamed member", "Player", [](Bytes& b) { b[Find(b, Text("_money")) + 1] = 'n'; }, "has no member _money"},
        {"member of another type", "Player", [](Bytes& b) { b[Find(b, Text("_money")) + 7] = 11; }, "wrong type"},
    };
    for (const Malformed& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes bytes = Encode(Named(row.base));
        row.mutate(bytes);
        try {
            SaveSystem::Decode(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            // The message part matters: a damaged file could be refused for another reason, and
            // this shows the intended check did it. Primitive type 11, for example, is one the
            // reader supports, so that row must fail on the member's type instead.
            EXPECT_NE(std::string(e.what()).find(row.error), std::string::npos) << e.what();
        }
    }
}

TEST(Nrbf, ExtraMemberIsRejected) {
    auto record = SaveSystem::ToClassRecord(*Named("Player").make());
    // The record is well formed but has a member the model lacks. It must be refused rather than
    // dropped, since saving again would lose the value.
    record.members.push_back({"_bonus", engine::nrbf::Value(std::in_place_type<std::int32_t>, 1)});
    EXPECT_THROW(SaveSystem::Decode(engine::nrbf::Write(record)), FormatError);
}

// Every cut of a file and every single flipped byte: an error or a record, never a crash.
TEST(Nrbf, EveryTruncationFailsAndNoByteFlipCrashes) {
    for (const char* name : {"Level1", "Tutorial"}) {
        SCOPED_TRACE(name);
        const Bytes bytes = Encode(Named(name));
        for (std::size_t n = 0; n < bytes.size(); ++n)
            EXPECT_THROW(SaveSystem::Decode(std::span(bytes.data(), n)), FormatError) << "cut at " << n;
        std::size_t accepted = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
                Bytes changed = bytes;
                changed[i] ^= flip;
                // FormatError is the one exception allowed here; a bad_alloc or bad_cast would
                // escape and fail the test.
                try {
                    SaveSystem::Decode(changed);
                    ++accepted;
                } catch (const FormatError&) {
                }
            }
        }
        // Flips inside member values are still valid records; most others are not.
        EXPECT_GT(accepted, 0u);
        // Three flips per byte make bytes.size() * 3 attempts, so this asks for at least one
        // refusal.
        EXPECT_LT(accepted, bytes.size() * 3);
    }
}

TEST(Nrbf, WriterRefusesTwoListMembers) {
    engine::nrbf::ClassRecord record{"Twice", "x", {}};
    // Both lists are absent and the record is still refused, so the member type counts and not the
    // content.
    record.members.push_back({"_a", engine::nrbf::Value(std::in_place_type<engine::nrbf::Int32List>, std::nullopt)});
    record.members.push_back({"_b", engine::nrbf::Value(std::in_place_type<engine::nrbf::Int32List>, std::nullopt)});
    EXPECT_THROW(engine::nrbf::Write(record), std::invalid_argument);
}

TEST(Nrbf, EncodeRefusesAnIDataThatIsNoRecord) {
    struct Stranger : SaveSystem::IData {};
    EXPECT_THROW(SaveSystem::Encode(Stranger{}), std::invalid_argument);
}

}  // namespace
