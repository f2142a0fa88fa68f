// Save costs: what one SaveAsync costs the calling (main) thread, what one full
// atomic write costs the writer thread, what a frame's commit of N records
// (journal and all) costs it beside N atomic writes one by one, and how a
// burst of saves of one file coalesces into few writes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchData.h"
#include "frame/save/LevelModel.h"
#include "frame/save/RecordCodec.h"
#include "frame/save/Saver.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/CommitJournal.h"
#include "platform/persistence/Clock.h"

namespace {

// The benchmarks and main must pass the same prefix: the first call to DataPath fixes the
// directory, and main removes what that call made.
constexpr const char* kDataPrefix = "barnloop-bench";

const std::string& BenchDataPath() { return bench::DataPath(kDataPrefix); }

LevelModel SampleLevel() {
    LevelModel m;
    m.SetLevel(2);
    m.SetProgress(0.5f);
    m.SetTimeToReward(-30);
    m.SetExitTime(engine::Clock::SystemNow());
    m.SetMaxTimeToReward(3600);
    m.SetReward(100);
    m.SetIsUnlcok(true);
    return m;
}

void BM_SaveAsyncCallingThread(benchmark::State& state) {
    // Called for its effect: it points the data path at the temporary directory before anything is
    // saved.
    BenchDataPath();
    LevelModel m = SampleLevel();
    std::int32_t reward = 0;
    for (auto _ : state) {
        // A new reward each pass keeps successive records different.
        m.SetReward(++reward);
        benchmark::DoNotOptimize(SaveSystem::Saver::SaveAsync(m, "Level1"));
    }
    // Outside the loop, so waiting for pending writes is not charged to the calling thread's cost.
    SaveSystem::Saver::Flush();
}
BENCHMARK(BM_SaveAsyncCallingThread);

void BM_AtomicWriteOneRecord(benchmark::State& state) {
    const std::string path = BenchDataPath() + "AtomicLevel";
    // Encoded once up front, which leaves only the file write in the timed loop.
    const auto bytes = SaveSystem::Encode(SampleLevel());
    for (auto _ : state) engine::WriteFileAtomically(path, bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_AtomicWriteOneRecord)->Unit(benchmark::kMicrosecond);

// A frame's records, each replaced atomically by itself: what the journal adds to.
void BM_RecordsOneByOne(benchmark::State& state) {
    const auto bytes = SaveSystem::Encode(SampleLevel());
    std::vector<std::string> paths;
    for (int i = 0; i < state.range(0); ++i) paths.push_back(BenchDataPath() + "Alone" + std::to_string(i));
    for (auto _ : state)
        for (const std::string& path : paths) engine::WriteFileAtomically(path, bytes);
}
BENCHMARK(BM_RecordsOneByOne)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMicrosecond);

// The same records as one commit of a frame: temporary files, journal, renames.
void BM_FrameCommitWithJournal(benchmark::State& state) {
    const auto bytes = SaveSystem::Encode(SampleLevel());
    std::vector<std::string> paths;
    for (int i = 0; i < state.range(0); ++i) paths.push_back(BenchDataPath() + "Framed" + std::to_string(i));
    std::vector<engine::FileToCommit> files;
    for (const std::string& path : paths) files.push_back({path, bytes});
    std::uint64_t frame = 0;
    for (auto _ : state) engine::CommitFiles(files, ++frame);
}
BENCHMARK(BM_FrameCommitWithJournal)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_BurstOf1000SavesOfOneFile(benchmark::State& state) {
    BenchDataPath();
    LevelModel m = SampleLevel();
    std::uint64_t writes = 0;
    for (auto _ : state) {
        // The writer's count keeps running across bursts, so each burst adds only its own
        // difference.
        const std::uint64_t before = engine::SharedWriter().WritesDone();
        for (std::int32_t i = 1; i <= 1000; ++i) {
            m.SetReward(i);
            SaveSystem::Saver::SaveAsync(m, "Burst");
        }
        // Has to come before the count and the load below, since saves may still be pending; its
        // wait is part of the burst's time.
        SaveSystem::Saver::Flush();
        writes += engine::SharedWriter().WritesDone() - before;
        LevelModel onDisk;
        // Coalescing may drop earlier records but not the newest, so the file must hold reward
        // 1000 after the burst.
        if (!SaveSystem::Saver::Load("Burst", onDisk) || onDisk.Reward() != 1000) {
            state.SkipWithError("the last record is not on disk");
            break;
        }
    }
    // An average over the bursts: 30 writes in 10 bursts would report 3, against 1000 saves
    // requested in each.
    state.counters["writes_per_burst"] =
        benchmark::Counter(static_cast<double>(writes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BurstOf1000SavesOfOneFile)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndClean(argc, argv, kDataPrefix); }
