#pragma once
// What both counters say of the documents they hold: another terminal's
// document in use, and a sale of this terminal cut off before its closing,
// offered back as the counter opens.

#include <QList>

class Connection;
class DocumentHold;
class DocumentSnapshot;
class RecalledOrder;

// Takes document `number` of `company` for the counter; false, having told
// the operator that another terminal holds it, when it does.
bool holdOrTell(DocumentHold& hold, Connection& db, int company, int number, int terminal);

// Before a counter writes the payment of sale `number`: whether it is still
// held as the counter took it and not closed elsewhere; the operator is told
// otherwise. `reopening`: the closed order recalled, if any.
bool stillTheCountersOrTell(Connection& db, int number, const DocumentHold& hold,
                            const DocumentSnapshot* reopening);

// Whether the document a counter has is still held as the counter took it.
// One another terminal took while this one was cut off from the server is no
// longer the counter's: nothing of it is written or put back (the recalled
// order `recalled` is forgotten, not restored), and false is answered.
bool holdStands(DocumentHold& hold, RecalledOrder& recalled, Connection& db);

// The payment lines a counter recorded for its sale since the payment
// opened: what it takes back, and only that, when the sale turns out to be
// another terminal's.
class RecordedLines {
public:
    void clear() { orders_.clear(); }
    // A line recorded, by its order (none for NoPaymentLine).
    void add(int order);
    // Deletes them from sale `number`.
    void takeBack(Connection& db, int number);

private:
    QList<int> orders_;
};

// The newest sale `terminal` left cut off, when the operator answers that he
// takes it up; 0 when there is none or he does not.
int cutOffSaleTakenUp(Connection& db, int terminal);
