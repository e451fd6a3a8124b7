#pragma once
// Tfrminvent ("Inventário "): the products in stock by description, a banded
// report over the data module's tblproduto, which nothing shows by itself;
// and Tfrminvent1, which inherits it as the products without stock (below
// 0.001) with their references, and gives tblproduto back holding every
// product. Both are report forms: opening one previews its report.

#include "platform/report/report.h"
#include "platform/ui/reportform.h"

#include <memory>

class DatasetData;
struct PageModel;

class Tfrminvent : public ReportForm {
    Q_OBJECT
public:
    explicit Tfrminvent(QWidget* parent = nullptr);
    ~Tfrminvent() override;

    Report RLReport1;

    // Prepares the data, lays the report out and puts the data back.
    PageModel pages();

protected:
    void output() override;
    virtual void RLReport1BeforePrint();
    virtual void RLReport1AfterPrint() {}
    // tblproduto on the products of `condition` (a where clause or nothing),
    // by description, on its first row.
    static void selectProducts(const QString& condition);

private:
    std::unique_ptr<DatasetData> products_;
};

class Tfrminvent1 : public Tfrminvent {
    Q_OBJECT
public:
    explicit Tfrminvent1(QWidget* parent = nullptr);

protected:
    void RLReport1BeforePrint() override;
    void RLReport1AfterPrint() override;
};
