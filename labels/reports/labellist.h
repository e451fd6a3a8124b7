#pragma once
// The selection list and the print list of the bar-code sheet screen: rows of
// one product each, a current row, and a new row always inserted before the
// current one (becoming current), as the screen's in-memory lists do. The
// print list holds one row per label.

#include "platform/text/currency.h"

#include <QString>
#include <vector>

struct LabelRow {
    int codigo = 0;
    QString referencia;  // the product's bar code
    QString descricao;
    int etiquetas = 0;
    Currency preco;
    QString ref;  // the product's reference
    Currency custo;
    // On the print list, the description as the selection holds it: the
    // shelf card cuts its start at a word.
    QString fullDescription{};
};

class LabelList {
public:
    const std::vector<LabelRow>& rows() const { return rows_; }
    bool isEmpty() const { return rows_.empty(); }
    int size() const { return int(rows_.size()); }
    // -1 when empty.
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    const LabelRow& current() const { return rows_.at(size_t(current_)); }

    // Before the current row (at the front of an empty list); the new row becomes current.
    void insert(LabelRow row);
    // The row after it becomes current, or the one before when it was the last.
    void removeCurrent();
    void clear();

private:
    std::vector<LabelRow> rows_;
    int current_ = -1;
};

// Descriptions on the print list keep this many characters.
inline constexpr int PrintedDescriptionLength = 20;

// The print list of a selection: `etiquetas` copies of each row (none for 0
// or less), each inserted before the one before it, so a selection built by
// adding products one after another prints them in the order of adding.
LabelList expandLabels(const LabelList& selection);

// Labels per sheet of the layouts that show the leftover of the last sheet
// (3, 12, 13, 14); 0 for the others.
int labelsPerSheet(int layout);

// The places the last sheet leaves empty for a running count of labels, at
// least two digits ("05", "79", "125"); "00" when the count fills it.
QString leftoverText(int count, int perSheet);
