// Our save files against the platform-standard binary formatter (Mono's), both
// ways, field by field, and byte for byte where the formatter's list is built
// the way ours is.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <sstream>

#include "SaveTestSupport.h"

using namespace savetest;

namespace {

#if defined(BARNLOOP_MONO) && defined(BARNLOOP_INTEROP_EXE)
constexpr const char* Mono = BARNLOOP_MONO;
constexpr const char* InteropExe = BARNLOOP_INTEROP_EXE;
#else
// Null makes the fixture skip its tests, so a build without the formatter still compiles and runs
// this file.
constexpr const char* Mono = nullptr;
constexpr const char* InteropExe = nullptr;
#endif

// Visitor that renders a member's value the way the formatter program prints and parses it. Both
// sides have to agree on this text, so a change here needs the same change there.
struct ValueText {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int32_t n) const { return std::to_string(n); }
    std::string operator()(float f) const {
        char text[16];
        // The bit pattern is compared instead of a decimal, so nothing is lost to rounding and -0
        // stays apart from 0: 0.75 gives 0x3f400000, -0 gives 0x80000000. Ten characters and the
        // NUL fit in the 16 bytes.
        std::snprintf(text, sizeof text, "0x%08x", std::bit_cast<std::uint32_t>(f));
        return text;
    }
    std::string operator()(const engine::DateTime& d) const {
        return std::to_string(d.ticks) + ":" + std::to_string(static_cast<int>(d.kind));
    }
    std::string operator()(const engine::nrbf::Int32List& list) const {
        // A null list and an empty one are different states in the file, hence "null" against
        // "[]".
        if (!list) return "null";
        std::string out = "[";
        for (std::size_t i = 0; i < list->size(); ++i) out += (i ? "," : "") + std::to_string((*list)[i]);
        return out + "]";
    }
};

// "FILE CLASS _member=value ..." split into words.
std::vector<std::string> Describe(const std::string& file, const SaveSystem::IData& model) {
    const auto record = SaveSystem::ToClassRecord(model);
    std::vector<std::string> words = {file, record.className};
    for (const auto& m : record.members) words.push_back(m.name + "=" + std::visit(ValueText{}, m.value));
    return words;
}

// Splits at blanks, so file names and values must not contain any.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string Join(const std::vector<std::string>& words) {
    std::string line;
    for (const auto& w : words) line += (line.empty() ? "" : " ") + w;
    return line;
}

class Interop : public ::testing::Test {
protected:
    void SetUp() override {
        // The null test has to come first, since a path cannot be built from a null pointer.
        if (!Mono || !std::filesystem::exists(Mono) || !std::filesystem::exists(InteropExe))
            GTEST_SKIP() << "mono is not installed";
    }
    // The redirected streams land in scratch and the records in files, so the two never mix.
    CommandResult Formatter(const std::string& args, const std::string& input = "") {
        return RunCommand(std::string(Mono) + " " + InteropExe + " " + args, input, scratch);
    }

    TemporaryDirectory scratch;
    TemporaryDirectory files;
};

TEST_F(Interop, FormatterReadsEveryFileWeWrite) {
    const auto cases = AllRecordCases();
    std::string args = "read";
    for (const RecordCase& c : cases) {
        WriteFile(files.File(c.name), SaveSystem::Encode(*c.make()));
        // One start of the formatter reads the whole table. It answers with one line per file in
        // the order of the arguments, which the loop below relies on.
        args += " " + files.File(c.name);
    }
    const CommandResult r = Formatter(args);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream out(r.out);
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string line;
        ASSERT_TRUE(std::getline(out, line));
        const auto got = Words(line);
        const auto want = Describe(c.name, *c.make());
        // Asserted before the loop, which indexes both vectors by the size of one.
        ASSERT_EQ(got.size(), want.size()) << line;
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]);
    }
}

TEST_F(Interop, WeReadEveryFileTheFormatterWrites) {
    const auto cases = AllRecordCases();
    std::string input;
    for (const RecordCase& c : cases) input += Join(Describe(c.name, *c.make())) + "\n";
    // A list grown one Add at a time: spare capacity and a version count in the file.
    TutorialModel grown;
    grown.SetCurrentPartIndex(5);
    grown.SetRewardsIndexes(std::vector<std::int32_t>{0, 1, 2, 3, 4});
    auto grownLine = Describe("TutorialGrown", grown);
    // Words 0 and 1 are file and class, 2 and 3 the two members set above. The leading '+' asks
    // the formatter program to build the list by Add. Five Adds take the capacity from 4 to 8,
    // leaving three unused slots.
    grownLine[3] = "_rewardsIndexes=+[0,1,2,3,4]";
    input += Join(grownLine) + "\n";

    const CommandResult r = Formatter("write " + files.Path().string(), input);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = ReadFile(files.File(c.name));
        const auto model = SaveSystem::Decode(bytes);
        const auto got = Describe(c.name, *model);
        const auto want = Describe(c.name, *c.make());
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]);
        // Equal fields could still hide a different layout; equal bytes rule that out.
        EXPECT_EQ(bytes, SaveSystem::Encode(*c.make())) << "not byte for byte";
    }
    const Bytes grownBytes = ReadFile(files.File("TutorialGrown"));
    EXPECT_GT(grownBytes.size(), SaveSystem::Encode(grown).size());  // the spare capacity is in the file
    // Decoding has to drop the unused slots and give back five elements.
    EXPECT_EQ(Describe("TutorialGrown", *SaveSystem::Decode(grownBytes)), Describe("TutorialGrown", grown));
}

}  // namespace
