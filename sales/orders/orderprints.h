#pragma once
// The print forms of a sales document, read from the data module's datasets
// as the caller leaves them: tblorca holding the documents to print (one
// report each), tblitensorca, tblpagamento and tblorcapg on the document,
// tblvendedor on its salesperson, tblformas open. The forms find the company
// and the city themselves and reopen tblcliente on the document's client.

#include "platform/report/report.h"
#include "platform/text/currency.h"

#include <functional>
#include <memory>

class DatasetData;
struct PageModel;

class OrderPrintForm {
public:
    virtual ~OrderPrintForm();
    OrderPrintForm(const OrderPrintForm&) = delete;
    OrderPrintForm& operator=(const OrderPrintForm&) = delete;

    Report RLReport1;

    // The pages of every document of tblorca.
    PageModel pages();
    // The preview; `send` is its send action (the e-mail of the pages).
    void preview(const std::function<void(const PageModel&)>& send = {});
    // Straight to the printer, with the print dialog first when asked.
    bool print(bool printDialog);

protected:
    OrderPrintForm();
    // Company and client of the current document, read before its bands.
    virtual void beforeDocument() {}

    std::unique_ptr<DatasetData> documents_, items_, instalments_, payments_;
};

// The A4 order (quote, order or counter sale).
class Tfrmpedido : public OrderPrintForm {
public:
    Tfrmpedido();

private:
    void beforeDocument() override;
};

// The 80 mm receipt: one continuous ticket.
class Tfrmpedidobob : public OrderPrintForm {
public:
    Tfrmpedidobob();

private:
    void beforeDocument() override;
    Currency paid_;
    bool onAccount_ = false;
};
