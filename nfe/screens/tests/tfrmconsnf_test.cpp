/*
 * Checks the printed list of invoices, the window that asks for its company and dates, and the
 * menu entries that open these screens. One set of eight documents around a single day serves both
 * the report built directly and the one reached through the window's preview, and four of them
 * belong in the list. The window works on the shared dmvend->tblempresa, so company rows changed
 * by SQL are followed by a refresh.
 */
#include "nfe/screens/tfrmconsnf.h"

#include "app/menuopen.h"
#include "app/settings.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/menuentries.h"
#include "app/testing/standinscreen.h"
#include "nfe/screens/registration.h"
#include "nfe/screens/tfrmqnf.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/screens.h"
#include "reportkit/filterboxes.h"

#include <QDir>
#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

const QDate Day(2024, 3, 15);

class InvoiceList : public StartedDataModule {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        db->execute(u"update empresa set emp_ramo = 'COMERCIO DE CAFE' where emp_empresa = 1"_s);
        dmvend->tblempresa->refresh();
        // The type of the CFOP decides the total an invoice goes to: S counts as Saídas and D as
        // Entradas.
        db->execute(u"insert into cfo (cfo_codigo, cfo_tipo) values ('5102', 'S')"_s);
        db->execute(u"insert into cfo (cfo_codigo, cfo_tipo) values ('1202', 'D')"_s);
    }
    // A document with invoice `nota`, a protocol unless `protocolo` is empty.
    void invoice(int numero, int nota, const QString& cfop, const char* total, const QDateTime& when,
                 const QDateTime& cancelled = {}, const QString& protocolo = u"135240000012345"_s, int company = 1) {
        // orc_vfinan is fixed at 999, unlike any onf_total used here, so a printed 999,00 would
        // show that the report took the wrong column.
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, onf_nota, cfo_codigo, orc_nome, onf_icms, "
            "onf_total, orc_vfinan, orc_data, orc_datacancel) values (:e, :n, :nota, :cfo, :nome, 1.5, "
            ":total, 999, :data, :canc)"_s,
            {{u"e"_s, company},
             {u"n"_s, numero},
             {u"nome"_s, u"CLIENTE %1"_s.arg(numero)},
             {u"nota"_s, nota},
             {u"cfo"_s, cfop},
             {u"total"_s, QString::fromLatin1(total).toDouble()},
             {u"data"_s, when},
             {u"canc"_s, cancelled.isValid() ? QVariant(cancelled) : QVariant()}});
        // The nfe row is inserted even without a protocol, so document 5 tests a null protocol and
        // not a missing row.
        db->execute(u"insert into nfe (emp_codigo, orc_numero, nfe_protocolo) values (:e, :n, :p)"_s,
                    {{u"e"_s, company}, {u"n"_s, numero}, {u"p"_s, protocolo.isEmpty() ? QVariant() : protocolo}});
    }
    // Documents 1 to 4 belong in the list for company 1 on Day; 5 to 8 each break one condition.
    // The hours test the edges: midnight of Day and 17:45 are inside, midnight of the next day is
    // outside.
    void month() {
        invoice(1, 101, u"5102"_s, "100", QDateTime(Day, QTime(0, 0)));
        invoice(2, 102, u"1202"_s, "30", QDateTime(Day, QTime(17, 45)));
        invoice(3, 103, u"5102"_s, "50", QDateTime(Day, QTime(9, 0)), QDateTime(Day.addDays(2), QTime(0, 0)));
        invoice(4, 104, u"5949"_s, "7", QDateTime(Day, QTime(10, 0)));  // CFOP not registered
        invoice(5, 105, u"5102"_s, "1000", QDateTime(Day, QTime(11, 0)), {}, QString());  // no protocol
        invoice(6, 0, u"5102"_s, "2000", QDateTime(Day, QTime(11, 0)));  // no invoice number
        invoice(7, 107, u"5102"_s, "3000", QDateTime(Day.addDays(1), QTime(0, 0)));  // the day after
        invoice(8, 108, u"5102"_s, "4000", QDateTime(Day, QTime(12, 0)), {}, u"1"_s, 2);  // another company
    }
};

TEST_F(InvoiceList, ListsTheDaysAuthorisedInvoicesWithTheirTotals) {
    month();
    Tfrmqnf report(*db, {1, Day, Day}, u"EMPRESA"_s, u"COMERCIO DE CAFE"_s);
    EXPECT_EQ(report.invoiceCount(), 4);
    // Of the four listed, only document 1 counts as Saídas: document 3 (50) is cancelled and
    // document 4 (7) has a CFOP without a registered type. Document 2 alone makes up Entradas.
    EXPECT_EQ(report.totals().saidas, Currency(100));
    EXPECT_EQ(report.totals().entradas, Currency(30));
    const PageModel pages = report.pages();
    ASSERT_EQ(pages.pages.size(), 1u);
    const QStringList texts = pages.pages[0].texts();
    // The 187,00 is the sum of all four lines, 100 + 30 + 50 + 7, so unlike the two totals by type
    // it includes the cancelled invoice and the one with the unregistered CFOP. CLIENTE 4 shows
    // that a CFOP missing from cfo does not drop the line.
    for (const QString& expected : {u"NOTAS FISCAIS"_s,
                                    u"EMPRESA"_s,
                                    u"COMERCIO DE CAFE"_s,
                                    u"Pag: 1"_s,
                                    u"DATA"_s,
                                    u"NUMERO"_s,
                                    u"CFOP"_s,
                                    u"Destinatário"_s,
                                    u"ICMS"_s,
                                    u"Total"_s,
                                    u"Cancelamento"_s,
                                    u"Total das Saídas"_s,
                                    u"Total das Entradas"_s,
                                    u"15/03/2024"_s,
                                    u"17/03/2024"_s,
                                    u"CLIENTE 4"_s,
                                    u"100,00"_s,
                                    u"30,00"_s,
                                    u"50,00"_s,
                                    u"7,00"_s,
                                    u"187,00"_s})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << "\n" << texts.join(u'|').toStdString();
    // These stand for the document without protocol, the one of the next day, the other company's,
    // and the orc_vfinan value.
    for (const QString& absent : {u"105"_s, u"107"_s, u"108"_s, u"999,00"_s})
        EXPECT_FALSE(texts.contains(absent)) << absent.toStdString();
    // The cancelled invoice prints its date; the totals print on their own.
    EXPECT_EQ(texts.filter(u"100,00"_s).size(), 2) << texts.join(u'|').toStdString();
}

TEST_F(InvoiceList, EachActivationStartsAgainAndABadDateShowsNothing) {
    // A second company is needed so that the list has an index 1 to move to.
    db->execute(u"insert into empresa (emp_empresa, emp_descricao) values (2, 'FILIAL')"_s);
    dmvend->tblempresa->refresh();
    month();
    const QString current = QDir::currentPath();
    // The log read further down is looked for in this folder, so the current directory is moved
    // here and restored at the end.
    QDir::setCurrent(database.folder());
    const auto back = qScopeGuard([&] { QDir::setCurrent(current); });

    auto* form = new Tfrmconsnf;
    // Declared after the guard for the directory, so it runs first: the form is deleted while the
    // test's folder is still current.
    const auto free = qScopeGuard([&] { delete form; });
    form->show();
    // Called directly, so the test does not depend on the window system to activate the form.
    form->FormActivate();
    EXPECT_EQ(typedDate(form->MaskEdit2), shopToday());
    form->dblempresa->setCurrentIndex(1);
    // Choosing in the list also moves the current record of the shared dataset, so the next
    // activation has to bring back both the list and the record.
    EXPECT_EQ(dmvend->tblempresa->fieldByName(u"EMP_EMPRESA"_s).asInteger(), 2);
    setTypedDate(form->MaskEdit2, Day);
    form->FormActivate();
    EXPECT_EQ(form->dblempresa->currentIndex(), 0);
    EXPECT_EQ(dmvend->tblempresa->fieldByName(u"EMP_EMPRESA"_s).asInteger(), 1);
    EXPECT_EQ(typedDate(form->MaskEdit2), shopToday());

    // February has no day 31, so the click must end without a report and leave the typed text in
    // the log.
    form->MaskEdit1->setText(u"31/02/2024"_s);
    form->btnrelatorio->click();  // no preview: the script would fail the test
    QFile log(database.folder() + u"/LogMenu.log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("31/02/2024"));

    setTypedDate(form->MaskEdit1, Day);
    setTypedDate(form->MaskEdit2, Day);
    int lines = 0;
    {
        ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& preview) {
            // RLBand3 prints once per invoice, so its count must equal the four that the report
            // test finds. It is read here because the preview is gone once the click returns.
            lines = int(preview.model().pages[0].bandsNamed(u"RLBand3"_s).size());
            if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
                preview.resize(1000, 780);
                saveScreenshot(preview, u"tfrmqnf"_s);
            }
            // Setting a result ends the modal preview; without it the click below would not
            // return.
            preview.setModalResult(mrOk);
        })};
        form->btnrelatorio->click();
    }
    EXPECT_EQ(lines, 4);
    saveScreenshot(*form, u"tfrmconsnf"_s);
}

TEST_F(InvoiceList, MenuEntriesOpenTheirScreens) {
    registerNFeScreens();
    for (const char* name : {"Tfrmenviarcont", "Tfrmenviarsat", "Tfrmconsnf", "Tfrmatualiza"})
        EXPECT_TRUE(isScreenRegistered(QString::fromLatin1(name))) << name;
    // The same caption can lead to two screens, depending on gTipoTela. The comparison is case
    // sensitive: "TOUCH" opens Tfrmenviarsat, while "touch" opens Tfrmenviarcont just as an empty
    // value does.
    const struct {
        const char* caption;
        const char* tipoTela;
        const char* screen;
    } cases[] = {
        {"Enviar Arquivos XMLs para Contabilidade", "", "Tfrmenviarcont"},
        {"Enviar Arquivos XMLs para Contabilidade", "touch", "Tfrmenviarcont"},
        {"Enviar Arquivos XMLs para Contabilidade", "TOUCH", "Tfrmenviarsat"},
        {"Relação de &Notas Fiscais", "", "Tfrmconsnf"},
    };
    for (const auto& c : cases) {
        // Set before the entry is opened, because the screen is chosen from this global. The last
        // case sets it back to empty.
        gTipoTela = QString::fromLatin1(c.tipoTela);
        // Takes the place of the real screen under this name and counts its openings. A new one
        // for each case starts from zero, so exactly one opening is expected.
        StandInScreen standIn(QString::fromLatin1(c.screen));
        const MenuEntry* entry = menuEntry(QString::fromUtf8(c.caption));
        ASSERT_TRUE(entry) << c.caption;
        openMenuScreen(*entry);
        EXPECT_EQ(standIn.timesOpened(), 1) << c.caption << " " << c.tipoTela;
    }
    // The list of invoices may stay open beside other windows, while sending the files holds the
    // operator until it is closed.
    EXPECT_EQ(menuEntry(u"Relação de &Notas Fiscais"_s)->opening, Opening::Modeless);
    EXPECT_EQ(menuEntry(u"Enviar Arquivos XMLs para Contabilidade"_s)->opening, Opening::Modal);
}

}  // namespace
