// Shared bits of the save tests: a temporary directory, a record table, byte helpers.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frame/save/BuyPlaceModel.h"
#include "frame/save/LevelModel.h"
#include "frame/save/PlayerGathererModel.h"
#include "frame/save/RecordCodec.h"
#include "frame/save/StorageModel.h"
#include "frame/save/TutorialModel.h"
#include "frame/save/TutorialPartModel.h"
#include "frame/save/UpgraderModel.h"
#include "platform/persistence/PersistenceLog.h"
#include "support/TemporaryDataDirectory.h"

namespace savetest {

using Bytes = std::vector<std::uint8_t>;

using testsupport::TemporaryDirectory;

// A file that cannot be opened gives an empty result, the same as an empty file. Tests that need
// to tell the two apart check for existence separately.
inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    // Truncation drops the old content, so a shorter file leaves no tail of a longer one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Local time from its parts. The parts have to form a real date, because the result of FromParts
// is dereferenced unchecked. extraTicks adds the fraction of a second that the parts cannot
// express.
inline engine::DateTime Local(int y, int mo, int d, int h, int mi, int s, std::int64_t extraTicks = 0) {
    return *engine::DateTime::FromParts(y, mo, d, h, mi, s, engine::DateTimeKind::Local) +
           engine::TimeSpan{extraTicks};
}

struct CommandResult {
    int status = -1;  // exit status, -1 if it did not exit normally
    std::string out, err;
};

// Runs a shell command with `input` on stdin; `scratch` holds the redirections.
inline CommandResult RunCommand(const std::string& command, const std::string& input, const TemporaryDirectory& scratch) {
    WriteFile(scratch.File("stdin"), Bytes(input.begin(), input.end()));
    // The paths go into the shell line unquoted, so the scratch directory must not contain blanks
    // or shell characters.
    const std::string line = command + " <" + scratch.File("stdin") + " >" + scratch.File("stdout") + " 2>" +
                             scratch.File("stderr");
    const int raw = std::system(line.c_str());
    const Bytes out = ReadFile(scratch.File("stdout")), err = ReadFile(scratch.File("stderr"));
    // system returns a wait status, not the exit code: on Linux an exit with 3 arrives as 768,
    // which WEXITSTATUS turns back into 3.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(out.begin(), out.end()), std::string(err.begin(), err.end())};
}

// Holds a factory instead of a model, so that a test can ask for the same record several times and
// get a fresh, equal one each time, even after changing or handing over an earlier one.
struct RecordCase {
    std::string name;  // also the file name
    std::function<std::unique_ptr<SaveSystem::IData>()> make;
};

// T is named by the caller and F is deduced from the lambda, so a row states just its model type,
// its name and its setters.
template <class T, class F>
RecordCase Case(std::string name, F fill) {
    // fill is captured by value because make is called long after this function has returned.
    return {std::move(name), [fill] {
                auto model = std::make_unique<T>();
                fill(*model);
                // The explicit conversion to the base pointer gives the lambda the return type
                // that make is declared with.
                return std::unique_ptr<SaveSystem::IData>(std::move(model));
            }};
}

// Every record with every field set, and the values that break careless code.
inline std::vector<RecordCase> AllRecordCases() {
    constexpr auto maxInt = std::numeric_limits<std::int32_t>::max();
    constexpr auto minInt = std::numeric_limits<std::int32_t>::min();
    std::vector<std::int32_t> longList(1000);
    // Produces 1000 distinct values between -500 and 512 in a scrambled but repeatable order:
    // -500, 328, 143 and so on. For i = 1, 7919 % 1013 is 828, and 828 - 500 is 328. The cast
    // comes before the subtraction, because the unsigned remainder could not go below zero.
    for (std::size_t i = 0; i < longList.size(); ++i) longList[i] = static_cast<std::int32_t>(i * 7919 % 1013) - 500;
    // The order is part of the contract: SaverTest picks rows 0, 8 and 11 by index, so new rows
    // belong at the end. Level2 sets nothing and stands for a record full of defaults. In
    // BuyPlaceTiny, 1e-45f becomes the smallest positive float, bits 0x00000001, which is lost if
    // subnormal numbers are flushed to zero.
    return {
        Case<LevelModel>("Level1",
                         [](LevelModel& m) {
                             m.SetLevel(1);
                             m.SetProgress(0.75f);
                             m.SetTimeToReward(-37);
                             m.SetExitTime(Local(2024, 5, 6, 7, 8, 9, 1234567));
                             m.SetMaxTimeToReward(3600);
                             m.SetReward(250);
                             m.SetIsUnlcok(true);
                             m.SetIsFirstTimeVisited(true);
                         }),
        Case<LevelModel>("Level2", [](LevelModel&) {}),
        Case<LevelModel>("Level3",
                         [=](LevelModel& m) {
                             // This row collects the extremes: both ends of the 32-bit range and
                             // the largest tick count, with a kind other than Local.
                             m.SetLevel(maxInt);
                             // Compares equal to 0 but has its sign bit set, so only a comparison
                             // of bits or bytes notices when the sign is lost.
                             m.SetProgress(-0.f);
                             m.SetTimeToReward(minInt);
                             m.SetExitTime({engine::DateTime::MaxTicks, engine::DateTimeKind::Utc});
                             m.SetMaxTimeToReward(-1);
                             m.SetReward(minInt);
                             m.SetIsFirstTimeVisited(true);
                         }),
        Case<PlayerGathererModel>("Player", [](PlayerGathererModel& m) { m.SetMoney(123456); }),
        Case<StorageModel>("ShelfCarriedBreadLevel1", [](StorageModel& m) { m.SetCount(17); }),
        Case<BuyPlaceModel>("BuyPlaceBakeryLevel1",
                            [](BuyPlaceModel& m) {
                                m.SetStartCost(1234.5f);
                                m.SetCost(99);
                                m.SetIsUnlocked(true);
                            }),
        Case<BuyPlaceModel>("BuyPlaceTiny", [](BuyPlaceModel& m) { m.SetStartCost(1e-45f); }),
        Case<UpgraderModel>("Upgrader",
                            [](UpgraderModel& m) {
                                m.SetCurrentSpeedLevel(3);
                                m.SetCurrentCapacityLevel(5);
                                m.SetWithAssistant(true);
                            }),
        Case<TutorialModel>("Tutorial",
                            [](TutorialModel& m) {
                                m.SetCurrentPartIndex(2);
                                // The tutorial rows differ mainly in this list: two elements here,
                                // none in TutorialEmpty, never set in Quest, and 1000 in
                                // TutorialLong.
                                m.SetRewardsIndexes(std::vector<std::int32_t>{0, 1});
                            }),
        Case<TutorialModel>("TutorialEmpty", [](TutorialModel& m) { m.SetRewardsIndexes(std::vector<std::int32_t>{}); }),
        Case<TutorialModel>("Quest", [](TutorialModel& m) { m.SetIsComplete(true); }),
        Case<TutorialModel>("TutorialLong",
                            [=](TutorialModel& m) {
                                m.SetCurrentPartIndex(999);
                                m.SetRewardsIndexes(longList);
                            }),
        Case<TutorialPartModel>("StepTutorialPartLevel1",
                                [](TutorialPartModel& m) {
                                    // 1.1 has no exact binary form, so a detour through short
                                    // decimal text could change its bits.
                                    m.SetComplitePart(1.1f);
                                    m.SetRewardGathered(true);
                                }),
        Case<TutorialPartModel>("StepRunning",
                                [](TutorialPartModel& m) {
                                    m.SetComplitePart(std::numeric_limits<float>::max());
                                    m.SetInProgress(true);
                                }),
    };
}

// Collects persistence log lines for the life of the object.
class LogCapture {
public:
    LogCapture() {
        // Installed in the body, when the mutex and the vector already exist, since a line may
        // arrive at once. The sink keeps a pointer to this object, which therefore has to stay
        // where it is; the mutex member already rules out copying.
        previous_ = engine::SetPersistenceLogSink([this](std::string_view line) {
            // Lines may come from the background writer's thread while the test reads them.
            std::lock_guard lock(mutex_);
            // Makes a string of its own, as the view need not outlive the call.
            lines_.emplace_back(line);
        });
    }
    // Puts back the sink found at construction, so nested captures have to end in reverse order,
    // as locals do.
    ~LogCapture() { engine::SetPersistenceLogSink(previous_); }
    std::vector<std::string> Lines() const {
        // The caller gets a copy made under the lock, a snapshot that later lines do not change.
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    engine::PersistenceLogSink previous_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace savetest
