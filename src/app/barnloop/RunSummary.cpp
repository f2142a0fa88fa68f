#include "RunSummary.h"

#include <nlohmann/json.hpp>

RunSummary::RunSummary(std::unique_ptr<std::ofstream> file) : file_(std::move(file)), stream_(this) {}

RunSummary::~RunSummary() { Flush(); }

void RunSummary::Flush() {
    if (file_) file_->flush();
}

RunSummary::int_type RunSummary::overflow(int_type ch) {
    if (ch == traits_type::eof()) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    xsputn(&c, 1);
    return ch;
}

std::streamsize RunSummary::xsputn(const char* s, std::streamsize n) {
    if (file_) file_->write(s, n);
    for (std::streamsize i = 0; i < n; ++i) {
        if (s[i] != '\n') {
            line_ += s[i];
            continue;
        }
        Line(line_);
        line_.clear();
    }
    return n;
}

void RunSummary::Line(const std::string& line) {
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object() || !json.contains("event") || !json["event"].is_string()) return;
    const std::string event = json["event"].get<std::string>();
    ++events_[event];
    if (json.contains("kind") && json["kind"].is_string()) ++kinds_[event][json["kind"].get<std::string>()];
    if (event == engine::trace::Money.name && json.contains("balance") && json["balance"].is_number_integer())
        lastBalance_ = json["balance"].get<std::int64_t>();
    if (event == engine::trace::SceneLoaded.name && json.contains("scene") && json["scene"].is_string()) {
        if (!scenes_.empty()) scenes_ += " -> ";
        scenes_ += json["scene"].get<std::string>();
    }
}

std::int64_t RunSummary::Count(const engine::TraceEvent& event) const {
    const auto it = events_.find(std::string(event.name));
    return it == events_.end() ? 0 : it->second;
}

const std::map<std::string, std::int64_t>& RunSummary::Kinds(const engine::TraceEvent& event) const {
    static const std::map<std::string, std::int64_t> none;
    const auto it = kinds_.find(std::string(event.name));
    return it == kinds_.end() ? none : it->second;
}
