/*
 * Moves records between callers and their files through the one shared background writer. Saves
 * and loads check the name first; a save then encodes on the calling thread and queues the bytes,
 * while a load prefers bytes still queued over the file on disk. Save and Load throw their errors,
 * whereas the async calls deliver a refused name or a failed encoding or decoding through the
 * future.
 */
#include "frame/save/Saver.h"

#include <exception>
#include <stdexcept>

#include "frame/save/RecordCodec.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/trace/TraceLog.h"

namespace SaveSystem {

namespace {

std::unique_ptr<IData> LoadFile(const std::string& fullPath) {
    try {
        // Queued bytes are newer than the file, so they are asked for first; going straight to
        // disk could bring back the record from before the last save.
        auto bytes = engine::SharedWriter().Pending(fullPath);
        if (!bytes) bytes = engine::ReadWholeFile(fullPath, MaxSaveFileBytes);
        // Neither queued nor on disk means a missing file, which callers treat as a fresh start
        // and not as an error.
        if (!bytes) return nullptr;
        return Decode(*bytes);
    } catch (const std::exception& e) {
        throw LoadError(fullPath, e.what());
    }
}

}  // namespace

std::string Saver::FullPath(const std::string& savePath) { return engine::DataPath() + savePath; }

std::string Saver::NameProblem(const std::string& savePath) {
    std::string problem = engine::RecordFileNameProblem(savePath);
    if (!problem.empty()) problem = "record file name \"" + engine::Shortened(savePath) + "\" " + problem;
    return problem;
}

bool Saver::Save(const IData& model, const std::string& savePath) {
    if (std::string problem = NameProblem(savePath); !problem.empty()) throw std::invalid_argument(problem);
    std::future<bool> written = engine::SharedWriter().Write(FullPath(savePath), Encode(model));
    // Waited for at once, so it cannot wait for the end of the frame: what the frame saved so far lands with it.
    engine::SharedWriter().Commit();
    return written.get();
}

std::unique_ptr<IData> Saver::Load(const std::string& savePath) {
    if (std::string problem = NameProblem(savePath); !problem.empty()) throw LoadError(engine::DataPath(), problem);
    return LoadFile(FullPath(savePath));
}

std::future<bool> Saver::SaveAsync(const IData& model, const std::string& savePath) {
    if (std::string problem = NameProblem(savePath); !problem.empty()) {
        // The refusal is placed in an already completed future, so a caller that drops the result
        // carries on undisturbed.
        std::promise<bool> refused;
        refused.set_exception(std::make_exception_ptr(std::invalid_argument(problem)));
        return refused.get_future();
    }
    // Kept between saves: the path and the encoded bytes are built in storage of
    // the last save, and the writer copies them into storage of a finished one.
    thread_local std::string path;
    // Each thread has its own path and buffer, so saves made on different threads cannot overwrite
    // each other's bytes.
    thread_local std::vector<std::uint8_t> bytes;
    path.assign(engine::DataPath());
    path += savePath;
    try {
        Encode(model, bytes);
    } catch (...) {
        // Encoding failed before the writer was called, so nothing of this save is queued.
        std::promise<bool> failed;
        failed.set_exception(std::current_exception());
        return failed.get_future();
    }
    return engine::SharedWriter().WriteCopy(path, bytes);
}

std::future<bool> Saver::SaveAsync(const engine::Component& owner, const IData& model, const std::string& savePath) {
    // A name refused is no save asked for: it gets no line.
    if (NameProblem(savePath).empty()) owner.engine().Trace().Emit(engine::trace::Save, {{"file", savePath}});
    // The trace line marks a save asked for, not one finished: encoding or writing can still fail,
    // and the future carries that result.
    return SaveAsync(model, savePath);
}

std::future<std::unique_ptr<IData>> Saver::LoadAsync(const std::string& savePath) {
    // Shared between this call and the queued task, because the task may fulfil the promise after
    // LoadAsync has returned.
    auto promise = std::make_shared<std::promise<std::unique_ptr<IData>>>();
    auto future = promise->get_future();
    if (std::string problem = NameProblem(savePath); !problem.empty()) {
        promise->set_exception(std::make_exception_ptr(LoadError(engine::DataPath(), problem)));
        return future;
    }
    engine::SharedWriter().Run([promise, path = FullPath(savePath)] {
        try {
            promise->set_value(LoadFile(path));
        } catch (...) {
            // Stored for whoever calls get(), since an exception leaving the task would surface on
            // the writer thread and the caller's future would never receive it.
            promise->set_exception(std::current_exception());
        }
    });
    return future;
}

void Saver::Flush() { engine::SharedWriter().Flush(); }

}  // namespace SaveSystem
