#pragma once
// Tfrmcfopest: the interstate tax rates of one CFOP, one row per federal
// unit, on the data module's tblcfoestado.

#include "platform/ui/form.h"

class DBGrid;

class Tfrmcfopest : public Form {
    Q_OBJECT
public:
    explicit Tfrmcfopest(QWidget* parent = nullptr);

    QString cfop;  // set by the opener
    DBGrid* DBGrid1;

    void FormShow() override;
    bool FormCloseQuery() override;
    // Enter in the grid; false leaves the key to the grid.
    bool gridEnter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appendRow();
};
