// The pharmacy counter's receipt of a closed sale as the screen prints it:
// the receipt printer with its second copy, or the text report's pages.

#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "platform/device/tests/pseudoterminal.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "sales/counter/frmbalcao5.h"
#include "sales/counter/tests/counterfixture.h"
#include "sales/counter/tests/counterscreensteps.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What only the pharmacy's 40-column receipt prints: its signature line.
const QByteArray Signature = "            Assinatura";

class PharmacyReceiptPrint : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        db->execute(u"insert into cfo (cfo_codigo, cfo_receber, cfo_imposto) values ('5102', 'S', 'S')"_s);
        dmvend->tblcfo->refresh();
        addProduct({.code = 10, .description = u"DIPIRONA 500MG"_s, .preco = 5});
        gBobina = u"LPT1"_s;
        gCompacta = 0;
        gViasBobina = 2;
        gTroca = 0;
    }

    void setCompany(int tipoPedido) {
        db->execute(u"update empresa set sonota = 'N', emp_tipopedido = :k"_s, {{u"k"_s, tipoPedido}});
        dmvend->tblempresa->refresh();
    }

    FormHandle<Tfrmbalcao5> open() { return showCounter(new Tfrmbalcao5); }

    // `items` units sold one by one and paid in cash; the print question is
    // answered from the dialog script in force.
    void sellAndClose(Tfrmbalcao5& form, int items = 1) {
        for (int i = 0; i < items; ++i) scan(form, u"10"_s);
        press(form, form.editbar, Qt::Key_F11);
        ASSERT_TRUE(form.Panel5->isVisible());
        chooseForm(form, 1);
        receive(form, Currency(5) * items);
    }

    QString file(const QString& name) { return QDir(database.folder()).filePath(name); }
    QByteArray contents(const QString& name) {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(PharmacyReceiptPrint, TheReceiptPrinterOffersASecondCopyUnlessTheSaleIsAQuote) {
    setCompany(3);
    PseudoTerminal printer;
    writeSettings(u"[PORTAS]\nLPT1="_s + printer.slaveName() + u'\n');
    auto form = open();
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Yes};
        sellAndClose(*form);
        EXPECT_EQ(answers.texts(), (QStringList{u"Deseja imprimir o pedido?"_s, u"Deseja emitir a segunda via?"_s}));
        EXPECT_EQ(answers.shown().back().title, u"Impressão"_s);
    }
    QByteArray bytes = printer.readAvailable();
    EXPECT_EQ(bytes.count(Signature), 2);
    EXPECT_EQ(bytes.count("000010 DIPIRONA 500MG"), 2);
    EXPECT_EQ(form->Tag, 0);

    // A quote: one copy, unsigned, and no question for another.
    form->CheckBox1->setChecked(true);
    {
        ScriptedDialogs answers{Answer::Yes};
        sellAndClose(*form);
    }
    bytes = printer.readAvailable();
    EXPECT_EQ(bytes.count("000010 DIPIRONA 500MG"), 1);
    EXPECT_EQ(bytes.count(Signature), 0);
}

TEST_F(PharmacyReceiptPrint, FortyColumnsGoOnSixtySixLinePagesWhenTheCompanyHasNoReceiptPrinter) {
    setCompany(1);
    writeSettings(u"[PORTAS]\nLPT1="_s + file(u"lpt1.prn"_s) + u'\n');
    auto form = open();
    {
        // The print dialog of the text report, and no question for a second copy.
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        sellAndClose(*form, 20);
    }
    const QByteArray printed = contents(u"lpt1.prn"_s);
    const QList<QByteArray> pages = printed.split('\x0c');
    ASSERT_EQ(pages.size(), 3);  // two pages and what follows the last feed
    EXPECT_EQ(pages[0].count("\r\n"), 66);
    EXPECT_EQ(printed.count(Signature), 1);
    EXPECT_TRUE(printed.contains("000010 DIPIRONA 500MG"));

    // Fifty-five columns always go to the receipt printer.
    gCompacta = 7;
    QFile::remove(file(u"lpt1.prn"_s));
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};
        sellAndClose(*form);
        EXPECT_EQ(answers.texts().last(), u"Deseja emitir a segunda via?"_s);
    }
    EXPECT_TRUE(contents(u"lpt1.prn"_s).startsWith("\x12\x1bM\x0f\r\n"));
}

}  // namespace
