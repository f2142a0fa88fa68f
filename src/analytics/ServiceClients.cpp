/*
 * Holds reported events in memory until SendEventsBuffer or Upload writes them to AnalyticsOutput
 * in the order they came, marked "A" or "B", and empties the queue. Each queue keeps its own copy
 * of the parameters, so the caller may change theirs afterwards.
 */
#include "analytics/ServiceClients.h"

#include "analytics/AnalyticsOutput.h"

void LocalStatoraClient::Activate(const StatoraConfig& config) {
    _config = config;
    _activated = true;
}

void LocalStatoraClient::ReportEvent(std::string_view name, const EventParameters& parameters) {
    _buffer.emplace_back(std::string(name), parameters);
}

void LocalStatoraClient::SendEventsBuffer() {
    for (const auto& [name, parameters] : _buffer) AnalyticsOutput::Write("A", name, parameters);
    _buffer.clear();
}

void LocalStatoraClient::ReportError(std::string_view message, std::string_view stackTrace) {
    // Errors skip the buffer, so one can be written ahead of events that were reported earlier but
    // not yet sent.
    AnalyticsOutput::Write("A", "error", EventParameters().Add("message", message).Add("stack_trace", stackTrace));
}

void LocalVexilClient::ReportEvent(std::string_view name, const EventParameters& parameters) {
    _pending.emplace_back(std::string(name), parameters);
}

void LocalVexilClient::Upload() {
    for (const auto& [name, parameters] : _pending) AnalyticsOutput::Write("B", name, parameters);
    _pending.clear();
}
