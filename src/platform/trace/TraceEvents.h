// Every event the run trace writes, with its fields in the order a line
// carries them, in one list. Emit takes one of these, never a bare name, so a
// tool or test reading the trace finds each name and key here:
//
//   engine.Trace().Emit(engine::trace::Put, {{"gatherer", path}, {"storage", other}, {"kind", "Wheat"}});
//
// Builds with assertions (the sanitizer preset) stop at an Emit whose keys
// differ from the declared ones. docs/trace-events.md documents the same
// list; a test keeps the two equal. A new event: declare it below, add it to
// kAll, add its row to the table.
//
// The engine's own events sit here too, beside the game's: the trace is one
// file and its names one namespace.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace engine {

struct TraceEvent {
    std::string_view name;
    std::span<const std::string_view> fields;
};

namespace trace {

namespace fields {
inline constexpr std::string_view pref[] = {"key", "value"};
inline constexpr std::string_view scene_loaded[] = {"scene", "index"};
inline constexpr std::string_view scene_refused[] = {"index", "problems"};
inline constexpr std::string_view save[] = {"file"};
inline constexpr std::string_view repaired[] = {"record", "field", "old", "new"};
inline constexpr std::string_view gather[] = {"gatherer", "kind", "from", "source", "taken"};
inline constexpr std::string_view put[] = {"gatherer", "storage", "kind"};
inline constexpr std::string_view produce[] = {"fabric", "kind"};
inline constexpr std::string_view collect[] = {"storage", "gatherer", "count"};
inline constexpr std::string_view money[] = {"gatherer", "reason", "amount", "balance"};
inline constexpr std::string_view money_flow[] = {"object", "reason", "amount"};
inline constexpr std::string_view customer[] = {"customer", "generator"};
inline constexpr std::string_view order[] = {"customer", "kind", "count"};
inline constexpr std::string_view pay[] = {"customer", "storage", "amount"};
inline constexpr std::string_view leave[] = {"customer"};
inline constexpr std::string_view seat[] = {"customer", "table"};
inline constexpr std::string_view serve[] = {"table", "kind", "carrier"};
inline constexpr std::string_view table_done[] = {"table"};
inline constexpr std::string_view buy_piece[] = {"place", "amount", "left"};
inline constexpr std::string_view bought[] = {"place"};
inline constexpr std::string_view hired[] = {"place", "worker"};
inline constexpr std::string_view upgrade[] = {"object", "track", "level", "price"};
inline constexpr std::string_view refused[] = {"place", "reason"};
inline constexpr std::string_view reward[] = {"source", "amount", "modifier"};
inline constexpr std::string_view progress[] = {"level", "value"};
inline constexpr std::string_view level_complete[] = {"level"};
inline constexpr std::string_view offline_income[] = {"level", "amount"};
inline constexpr std::string_view quest_start[] = {"step", "index"};
inline constexpr std::string_view quest_finish[] = {"step", "index"};
inline constexpr std::string_view analytics[] = {"service", "name", "params"};
inline constexpr std::string_view car_arrive[] = {"car", "order", "price"};
inline constexpr std::string_view car_load[] = {"car", "kind"};
inline constexpr std::string_view car_leave[] = {"car", "paid", "reward"};
inline constexpr std::string_view raid[] = {"pile", "bills"};
inline constexpr std::string_view thief_caught[] = {"bills"};
inline constexpr std::string_view thief_escaped[] = {"bills"};
}  // namespace fields

// ---- engine
inline constexpr TraceEvent Pref{"pref", fields::pref};
inline constexpr TraceEvent SceneLoaded{"scene_loaded", fields::scene_loaded};
inline constexpr TraceEvent SceneRefused{"scene_refused", fields::scene_refused};
// ---- records
inline constexpr TraceEvent Save{"save", fields::save};
inline constexpr TraceEvent Repaired{"repaired", fields::repaired};
// ---- items
inline constexpr TraceEvent Gather{"gather", fields::gather};
inline constexpr TraceEvent Put{"put", fields::put};
inline constexpr TraceEvent Produce{"produce", fields::produce};
// ---- money
inline constexpr TraceEvent Collect{"collect", fields::collect};
inline constexpr TraceEvent Money{"money", fields::money};
inline constexpr TraceEvent MoneyFlow{"money_flow", fields::money_flow};
// ---- customers
inline constexpr TraceEvent Customer{"customer", fields::customer};
inline constexpr TraceEvent Order{"order", fields::order};
inline constexpr TraceEvent Pay{"pay", fields::pay};
inline constexpr TraceEvent Leave{"leave", fields::leave};
inline constexpr TraceEvent Seat{"seat", fields::seat};
inline constexpr TraceEvent Serve{"serve", fields::serve};
inline constexpr TraceEvent TableDone{"table_done", fields::table_done};
// ---- the delivery car and the thief
inline constexpr TraceEvent CarArrive{"car_arrive", fields::car_arrive};
inline constexpr TraceEvent CarLoad{"car_load", fields::car_load};
inline constexpr TraceEvent CarLeave{"car_leave", fields::car_leave};
inline constexpr TraceEvent Raid{"raid", fields::raid};
inline constexpr TraceEvent ThiefCaught{"thief_caught", fields::thief_caught};
inline constexpr TraceEvent ThiefEscaped{"thief_escaped", fields::thief_escaped};
// ---- purchases and upgrades
inline constexpr TraceEvent BuyPiece{"buy_piece", fields::buy_piece};
inline constexpr TraceEvent Bought{"bought", fields::bought};
inline constexpr TraceEvent Hired{"hired", fields::hired};
inline constexpr TraceEvent Upgrade{"upgrade", fields::upgrade};
inline constexpr TraceEvent Refused{"refused", fields::refused};
// ---- rewards and the level map
inline constexpr TraceEvent Reward{"reward", fields::reward};
inline constexpr TraceEvent Progress{"progress", fields::progress};
inline constexpr TraceEvent LevelComplete{"level_complete", fields::level_complete};
inline constexpr TraceEvent OfflineIncome{"offline_income", fields::offline_income};
// ---- progression
inline constexpr TraceEvent QuestStart{"quest_start", fields::quest_start};
inline constexpr TraceEvent QuestFinish{"quest_finish", fields::quest_finish};
// ---- analytics
inline constexpr TraceEvent Analytics{"analytics", fields::analytics};

inline constexpr std::array kAll{&Pref,    &SceneLoaded, &SceneRefused, &Save, &Repaired, &Gather,   &Put,
                                 &Produce, &Collect,     &Money,        &MoneyFlow, &Customer, &Order,
                                 &Pay,     &Leave,       &Seat,  &Serve,  &TableDone, &CarArrive, &CarLoad, &CarLeave,
                                 &Raid, &ThiefCaught, &ThiefEscaped, &BuyPiece,     &Bought, &Hired,    &Upgrade,
                                 &Refused, &Reward, &Progress, &LevelComplete, &OfflineIncome, &QuestStart,
                                 &QuestFinish, &Analytics};

// The declared event of that name; nullptr for a name nobody declared.
constexpr const TraceEvent* Find(std::string_view name) {
    for (const TraceEvent* event : kAll) {
        if (event->name == name) return event;
    }
    return nullptr;
}

}  // namespace trace
}  // namespace engine
