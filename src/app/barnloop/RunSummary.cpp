/*
 * Serves as the buffer behind an ostream: text written to it is copied unchanged to the optional
 * file and gathered into lines, and each finished line is parsed as a JSON trace event and added
 * to running tallies. Orders wait per customer until a payment turns them into sales. The queries
 * only read the tallies, so text after the last newline is not counted.
 */
#include "RunSummary.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "GoodsWords.h"

namespace {

std::string Text(const nlohmann::json& line, const char* key) {
    const auto it = line.find(key);
    return it != line.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

std::int64_t Integer(const nlohmann::json& line, const char* key) {
    const auto it = line.find(key);
    return it != line.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// "16 wheat, 4 eggs", largest count first; "nothing" when empty.
std::string GoodsList(const std::map<std::string, std::int64_t>& goods) {
    std::vector<std::pair<std::string, std::int64_t>> sorted(goods.begin(), goods.end());
    // Stable, so equal counts keep the map's order by kind name: 4 eggs before 4 wheat.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text;
    for (const auto& [kind, count] : sorted) {
        if (!text.empty()) text += ", ";
        const std::string words = GoodsWords(kind, count);
        text += std::to_string(count) + " " + (words.empty() ? kind : words);
    }
    return text.empty() ? "nothing" : text;
}

}  // namespace

RunSummary::RunSummary(std::unique_ptr<std::ofstream> file) : file_(std::move(file)), stream_(this) {}

RunSummary::~RunSummary() { Flush(); }

void RunSummary::Flush() {
    if (file_) file_->flush();
}

// No put area is set, so single characters arrive here and join the same path as blocks;
// end-of-file carries no character and is answered with a success value.
RunSummary::int_type RunSummary::overflow(int_type ch) {
    if (ch == traits_type::eof()) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    xsputn(&c, 1);
    return ch;
}

std::streamsize RunSummary::xsputn(const char* s, std::streamsize n) {
    if (file_) file_->write(s, n);
    // One call may hold several lines or part of one; line_ keeps the unfinished tail until its
    // newline comes.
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
    // Parses without exceptions: bad text gives a discarded value, which is no object, so the line
    // is skipped in the tallies.
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object() || !json.contains("event") || !json["event"].is_string()) return;
    const std::string event = json["event"].get<std::string>();
    ++events_[event];
    const std::string kind = Text(json, "kind");
    if (event == engine::trace::Gather.name && Text(json, "source") == "crop" && json.value("taken", false)) {
        ++harvested_[kind];
    } else if (event == engine::trace::Produce.name) {
        ++produced_[kind];
    } else if (event == engine::trace::Customer.name || event == engine::trace::Leave.name) {
        // Either event drops the unpaid order under that id, so a later payment cannot count its
        // goods as sold.
        ordered_.erase(Text(json, "customer"));
    } else if (event == engine::trace::Order.name) {
        ordered_[Text(json, "customer")][kind] += Integer(json, "count");
    } else if (event == engine::trace::Pay.name) {
        takings_ += Integer(json, "amount");
        // The amount counts even with no known order; a known one is erased once sold, so a second
        // payment adds no goods.
        const auto it = ordered_.find(Text(json, "customer"));
        if (it != ordered_.end()) {
            for (const auto& [what, count] : it->second) sold_[what] += count;
            ordered_.erase(it);
        }
    } else if (event == engine::trace::Money.name) {
        if (json.contains("balance") && json["balance"].is_number_integer())
            lastBalance_ = json["balance"].get<std::int64_t>();
        const std::int64_t amount = Integer(json, "amount");
        // A bank line counts as collected whatever its sign; of the others only negative amounts
        // count, so -30 raises spent_ by 30.
        if (Text(json, "reason") == "bank") banked_ += amount;
        else if (amount < 0) spent_ -= amount;
    }
    if (event == engine::trace::SceneLoaded.name && json.contains("scene") && json["scene"].is_string()) {
        if (!scenes_.empty()) scenes_ += " -> ";
        scenes_ += json["scene"].get<std::string>();
    }
}

std::int64_t RunSummary::Count(const engine::TraceEvent& event) const {
    const auto it = events_.find(std::string(event.name));
    return it == events_.end() ? 0 : it->second;
}

std::vector<std::string> RunSummary::PlayerLines(std::int64_t money) const {
    // Takings without recorded order lines read as "goods for 50 money" rather than "nothing for
    // 50 money".
    std::string sold = sold_.empty() && takings_ > 0 ? "goods" : GoodsList(sold_);
    if (takings_ > 0) sold += " for " + std::to_string(takings_) + " money";
    return {
        "harvested: " + GoodsList(harvested_),
        "produced:  " + GoodsList(produced_),
        "sold:      " + sold,
        "money:     " + std::to_string(money) + " in the wallet (" + std::to_string(banked_) + " collected, " +
            std::to_string(spent_) + " spent)",
    };
}
