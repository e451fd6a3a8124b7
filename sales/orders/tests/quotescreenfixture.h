#pragma once
// The quote screens opened on the quote fixture, with the operator's moves:
// focus changes that run the leave and enter handlers, a new document
// through the company field, a product typed and its line posted.

#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/screens.h"
#include "sales/orders/frmorcares.h"
#include "sales/orders/frmorcares3.h"
#include "sales/orders/registration.h"
#include "sales/orders/tests/quotefixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

inline constexpr QuoteVariant variants[] = {QuoteVariant::Reseller, QuoteVariant::Furniture};

class QuoteScreenFixture : public QuoteFixture {
protected:
    void SetUp() override {
        QuoteFixture::SetUp();
        registerSalesOrders();
        gTerminal = 50;
    }
    void open(QuoteVariant variant) {
        reseller.reset();
        furniture.reset();
        if (variant == QuoteVariant::Reseller) {
            reseller = openScreen<Tfrmorcares>();
            form = reseller.get();
        } else {
            furniture = openScreen<Tfrmorcares3>();
            form = furniture.get();
        }
    }
    // Focus moves as the operator's Tab would: the leave and enter handlers run.
    void moveTo(QWidget* control) {
        control->setFocus();
        QApplication::processEvents();
    }
    // A new document through the company field, for the walk-in client.
    int newDocument() {
        moveTo(form->BitBtn3);
        moveTo(form->dblempresa);
        moveTo(form->dbecliente);
        typeClient(1);
        moveTo(form->dbenome);
        return NumeroOrcamento;
    }
    void typeClient(int code) {
        dmvend->tblorca->fieldByName(QStringLiteral("CLI_CODIGO")).setValue(code);
        form->dbecliente->setText(QString::number(code));
    }
    QWidget* lineTrigger() const {
        return form->policy().hasResellerKeys ? static_cast<QWidget*>(form->descricao) : form->dbeqtd;
    }
    // Types a code in the product field and leaves it for the line.
    void enterProduct(const QString& code) {
        moveTo(form->editbar);
        form->editbar->setText(code);
        moveTo(lineTrigger());
    }
    void postLine(Currency quantity, Currency price) {
        static_cast<AmountEdit*>(form->dbeqtd)->setValue(quantity);
        dmvend->tblitensorca->fieldByName(QStringLiteral("ITE_QUANTIDADE")).setValue(quantity);
        static_cast<AmountEdit*>(form->dbeunit)->setValue(price);
        form->dbeunitExit();
    }
    // A new document with one line of product 10, 2 at 10,00; its number.
    int documentWithALine() {
        const int number = newDocument();
        enterProduct(QStringLiteral("10"));
        postLine(Currency(2), Currency(10));
        return number;
    }
    // "&Procurar" clicked, the documents browser handing back `number`.
    void recall(int number) {
        StandInScreen browser(QStringLiteral("Tfrmedorca"));
        browser.onShow([number](Form&) {
            NumeroOrcamento = number;
            EmpresaOrcamento = 1;
        });
        QTest::mouseClick(form->btnprocurar, Qt::LeftButton);
    }
    Currency column(const QString& sql, int number) {
        return valueconversion::toCurrency(db->value(sql, {{QStringLiteral("orca"), number}}));
    }

    FormHandle<Tfrmorcares> reseller;
    FormHandle<Tfrmorcares3> furniture;
    QuoteScreen* form = nullptr;
};
