// The client libraries of the two analytics services, as the reporters see
// them, and the local stand-ins this build uses: no real service is reachable,
// so what a client would send goes to AnalyticsOutput instead.
//
// Service A (Statora's): activated once with a configuration; sessions paused
// and resumed; events are buffered until SendEventsBuffer; errors reported with
// their stack trace. Service B (VexilManager's): initialised with an API key;
// events sent on Upload.
//
// Neither stand-in ever writes a key: they keep it only to know they were
// given one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/EventParameters.h"

struct StatoraConfig {
    std::string apiKey;
    std::uint32_t sessionTimeoutSec = 10;
    bool logs = false;
    bool handleFirstActivationAsUpdate = false;
    bool statisticsSending = true;
    bool locationTracking = false;
};

class IStatoraClient {
public:
    virtual ~IStatoraClient() = default;
    virtual void Activate(const StatoraConfig& config) = 0;
    virtual void ResumeSession() = 0;
    virtual void PauseSession() = 0;
    virtual void ReportEvent(std::string_view name, const EventParameters& parameters) = 0;
    virtual void SendEventsBuffer() = 0;
    virtual void ReportError(std::string_view message, std::string_view stackTrace) = 0;
};

class LocalStatoraClient final : public IStatoraClient {
public:
    void Activate(const StatoraConfig& config) override;
    void ResumeSession() override { _sessionActive = true; }
    void PauseSession() override { _sessionActive = false; }
    void ReportEvent(std::string_view name, const EventParameters& parameters) override;
    void SendEventsBuffer() override;
    void ReportError(std::string_view message, std::string_view stackTrace) override;

    bool IsActivated() const { return _activated; }
    bool IsSessionActive() const { return _sessionActive; }
    const StatoraConfig& Config() const { return _config; }
    std::size_t Buffered() const { return _buffer.size(); }

private:
    StatoraConfig _config;
    bool _activated = false;
    bool _sessionActive = false;
    std::vector<std::pair<std::string, EventParameters>> _buffer;
};

class IVexilClient {
public:
    virtual ~IVexilClient() = default;
    virtual void SetLogging(bool on) = 0;
    virtual void Initialize(std::string_view apiKey) = 0;
    virtual void ReportEvent(std::string_view name, const EventParameters& parameters) = 0;
    virtual void Upload() = 0;
};

class LocalVexilClient final : public IVexilClient {
public:
    void SetLogging(bool on) override { _logging = on; }
    void Initialize(std::string_view apiKey) override { _hasKey = !apiKey.empty(); _initialized = true; }
    void ReportEvent(std::string_view name, const EventParameters& parameters) override;
    void Upload() override;

    bool IsInitialized() const { return _initialized; }
    bool HasKey() const { return _hasKey; }
    bool Logging() const { return _logging; }

private:
    bool _logging = false;
    bool _initialized = false;
    bool _hasKey = false;
    std::vector<std::pair<std::string, EventParameters>> _pending;
};
