// The restaurant's hired worker: a gathering cashier whose targets are the
// table tops. Its work list is every unfinished line of the seated groups'
// whole orders, tables in _tables order. It takes the first line whose path
// exists and whose table still lacks the kind, fetches dishes from the line's
// source, carries them to the table, lets the table take what it needs and
// plans again with what is left in its hands: on to another table that needs
// it without going back, or to the trashcan with what no table needs. After
// its last delivery it heads for its wait point, listening to the tables (a
// group seated, a dish served, a table freed) and to its sources' fabrics.
#pragma once

#include <vector>

#include "customers/IWaiter.h"
#include "staff/Cashier.h"

class TableOrderLoader;

class Waiter final : public Cashier, public IWaiter {
public:
    void Fields(engine::FieldVisitor& v) override;

    HumanGatherer* WaiterHands() const override { return Hands(); }
    void ChangeTable() override;

    const std::vector<TableOrderLoader*>& Tables() const { return _tables; }
    TableOrderLoader* CurrentTable() const { return _currentTable; }
    // The unfinished lines of the seated groups, tables in order.
    std::vector<Order*> FormOrders() const;
    // The path serving that line: its table's top and its kind.
    const ConsumableWithPath* PathOf(const Order& line) const;

    void SelectStorage() override;
    void GoToTrashcan() override;
    void OnPutLastItem() override;
    void OnPutNotLastItem() override;
    void GoToWaitPoint() override;

protected:
    void SubscribeEvents() override;
    void FindResource(ConsumableWithPath& path) override;
    void OnArrivedAtLoadPoint() override { OnPutNotLastItem(); }

private:
    TableOrderLoader* TableOf(const Order& line) const;
    ConsumableWithPath* MutablePathOf(const Order& line);
    void OnArrivedAtWaitPoint();

    std::vector<TableOrderLoader*> _tables;
    TableOrderLoader* _currentTable = nullptr;
    bool _selectOnArrival = false;
};
