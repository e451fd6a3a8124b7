#pragma once
// Tfrmedos1: the stockroom's supply list ("Suprimento para O.S."): the parts
// of the open orders still to be handed over to the technicians, each marked
// handed over, or the mark taken back, with Space.

#include "platform/ui/form.h"

class DataSource;
class Dataset;
class DBGrid;
class DBText;

class Tfrmedos1 : public Form {
    Q_OBJECT
public:
    explicit Tfrmedos1(QWidget* parent = nullptr);
    ~Tfrmedos1() override;

    Dataset* tblitos;
    DBGrid* DBGrid1;
    DBText* DBText1;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void handOver();

private:
    DataSource* dtsitos;
};
