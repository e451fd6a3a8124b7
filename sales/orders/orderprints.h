#pragma once
// The print forms of a sales document, read from the data module's datasets
// as the caller leaves them: tblorca holding the documents to print (one
// report each), tblitensorca, tblpagamento and tblorcapg on the document,
// tblvendedor on its salesperson, tblformas open. The forms find the company
// and the cities themselves; Tfrmpedido and Tfrmpedidobob reopen tblcliente
// on the document's client, Tfrmpedido1 and Tfrmpedidocheio read its current
// row, Tfrmpedido2 and Tfrmimptransf do not read it.
//
// Each is a report form registered by its class name. Opened (openScreen), an
// A4 form previews its report and the receipt prints at once after the print
// dialog; no window of the form itself is shown. The preview's send action is
// the form's dynamic property "enviar" holding an OrderPrintForm::Send, set
// before it is opened; without it the preview has no send button.

#include "platform/report/report.h"
#include "platform/text/currency.h"
#include "platform/ui/reportform.h"

#include <functional>
#include <memory>

class DatasetData;
struct PageModel;

class OrderPrintForm : public ReportForm {
    Q_OBJECT
public:
    using Send = std::function<void(const PageModel&)>;

    ~OrderPrintForm() override;

    Report RLReport1;

    // The pages of every document of tblorca.
    PageModel pages();
    // The preview; `send` is its send action (the e-mail of the pages).
    void preview(const Send& send = {});
    // Straight to the printer, with the print dialog first when asked.
    bool print(bool printDialog);

protected:
    explicit OrderPrintForm(QWidget* parent);
    // Company and client of the current document, read before its bands.
    virtual void beforeDocument() {}
    // What opening the form does: the preview.
    void output() override;

    std::unique_ptr<DatasetData> documents_, items_, instalments_, payments_;
    // The preview's print button sends the pages in text mode, to the
    // printer or port of the text prints' dialog.
    bool draftPrint_ = false;
};

// What sets the A4 members apart.
struct A4OrderLayout {
    // Four company lines under a one-line document caption; five lines with
    // the company's city and a large title; the name and the payment form.
    enum class Header { Company, LargeTitle, NameAndPaymentForm };
    // The client's address block; the same with e-mail and contact; the
    // client and the salesperson as the responsible.
    enum class Client { Address, AddressAndContact, NameAndResponsible };
    // tblcliente reopened on the document's client, read as the caller left
    // it, or not read at all.
    enum class ClientRow { Reloaded, Current, Unread };
    enum class ServiceOrder { OrQuoteNumber, Only, None };
    // Code, description, quantity, unit, total; quantity without decimals with
    // size and pieces; the reference's columns with gross totals.
    enum class Items { Reference, SizeAndPieces, Gross };
    // A grid of four instalments a line; observations then three instalments
    // a line; the document's payment text; observations only; nothing.
    enum class Payments { Grid, ThreePerLine, Text, Notes, None };
    // The framed receipt lines with the document caption; those of orders
    // only, with the total; the framed lines with the order number; a page
    // footer with the order number.
    enum class Closing { Framed, OrdersWithTotal, FramedOrderNumber, PageFooter };

    Header header;
    Client client;
    ClientRow clientRow;
    bool cpfCnpj;
    ServiceOrder serviceOrder;
    bool wholesale;  // "Atacado" and "Tot.Varejo" for a client of CLI_TIPO "R"
    Items items;
    bool freightAndDiscount;
    Payments payments;
    Closing closing;
    bool salespersonCodeForAgro;  // TIPO_LOJA "AGRO" prints FUN_CODIGO
    bool gutterFitterForCalha;  // TIPO_LOJA "COMPA_CALHA" heads the salesperson "Calheiro"
    bool draftPrint;  // the preview prints in text mode (the draft filter)
};

class A4OrderForm : public OrderPrintForm {
    Q_OBJECT
protected:
    A4OrderForm(const A4OrderLayout& layout, QWidget* parent);

private:
    void beforeDocument() override;
    void addHeader();
    void addItems();
    void addPayments();
    void addClosing();

    A4OrderLayout layout_;
    Currency gross_;  // the gross item totals of the document so far
};

// The A4 order (quote, order or counter sale).
class Tfrmpedido : public A4OrderForm {
    Q_OBJECT
public:
    explicit Tfrmpedido(QWidget* parent = nullptr);
};

// The A4 order with a large title and the sizes of the items (furniture shops).
class Tfrmpedido1 : public A4OrderForm {
    Q_OBJECT
public:
    explicit Tfrmpedido1(QWidget* parent = nullptr);
};

// The A4 order with the document's payment text.
class Tfrmpedido2 : public A4OrderForm {
    Q_OBJECT
public:
    explicit Tfrmpedido2(QWidget* parent = nullptr);
};

// The A4 order showing the items' gross values.
class Tfrmpedidocheio : public A4OrderForm {
    Q_OBJECT
public:
    explicit Tfrmpedidocheio(QWidget* parent = nullptr);
};

// The A4 delivery note of a transfer: no address, freight, discount or payments.
class Tfrmimptransf : public A4OrderForm {
    Q_OBJECT
public:
    explicit Tfrmimptransf(QWidget* parent = nullptr);
};

// The 80 mm receipt: one continuous ticket.
class Tfrmpedidobob : public OrderPrintForm {
    Q_OBJECT
public:
    explicit Tfrmpedidobob(QWidget* parent = nullptr);

private:
    void beforeDocument() override;
    void output() override;
    Currency paid_;
    bool onAccount_ = false;
};

// Leaves the data module's datasets on one document as the forms read it:
// tblorca, its items and instalments, its client and salesperson.
void openDocumentForPrintForms(int empresa, int numero);

void registerOrderPrints();
