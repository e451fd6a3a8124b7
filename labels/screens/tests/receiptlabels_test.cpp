// "Etiquetas pelas entradas" and its shelf labels on a database of two
// companies with receipts inside and outside a period: the list, the two-up
// PPLA jobs (read over a pseudo-terminal where a run sends several), the
// dot-matrix pages byte for byte, and the shelf sheet through its page model.

#include "labelscreenfixture.h"
#include "labels/tests/pseudoterminal.h"

#include "app/menucatalog.h"
#include "app/menuopen.h"
#include "app/testing/standinscreen.h"
#include "labels/screens/frmetqentr.h"
#include "labels/component/zeduetq.h"
#include "labels/screens/frmetqgondola.h"
#include "labels/screens/productlabelscreen.h"
#include "labels/screens/receiptlabelprints.h"
#include "labels/screens/registration.h"
#include "platform/db/dataset.h"
#include "platform/device/portmap.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/textprint/textpreview.h"
#include "platform/textprint/textreport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The text must be a valid amount, written with a decimal comma as in "2,5": the parsed result is
// used without checking that there is one.
Currency money(const char* text) { return *Currency::parse(QString::fromUtf8(text)); }

// Reduces the list to its descriptions in row order, which checks selection and sorting in a
// single comparison.
QStringList descriptions(const std::vector<ReceiptLabelItem>& items) {
    QStringList out;
    for (const ReceiptLabelItem& item : items) out << item.PRO_DESCRICAO;
    return out;
}

// The PPLA job of one row of two labels; the component's own heat 10 and D11.
// `type` is PPLA's bar-code letter for the code ("F" EAN-13, "G" EAN-8, "E"
// Code 128); no type: no bar code.
QByteArray twoUpJob(const QByteArray& fantasia, const QByteArray& codeAndPrice, const QByteArray& description,
                    const QByteArray& type, const QByteArray& barcode, int copies = 1) {
    QByteArray fields;
    // Texts and bars have columns of their own, 0065 and 0055 on the left label, 0605 and 0585 on
    // the right, so one label cannot be derived from the other by one fixed shift.
    for (const auto& [text, bars] : {std::pair{"0065", "0055"}, std::pair{"0605", "0585"}}) {
        fields += "12110000240" + QByteArray(text) + fantasia + "\r";
        fields += "12110000200" + QByteArray(text) + codeAndPrice + "\r";
        fields += "12110000165" + QByteArray(text) + description + "\r";
        // Without a type the record is left out entirely, as for a product that has no code.
        if (!type.isEmpty()) fields += "1" + type + "231000020" + QByteArray(bars) + barcode + "\r";
    }
    // The count fills four digits, so 2 copies read Q0002. The feed is the file's Avanco plus 220:
    // the default 600 gives f820. The literal is broken before "f820" because f is a hex digit,
    // and "\x02f8" would be read as one longer escape.
    return "\x02L\r\x02m\r\x02Q\rH10\rD11\r" + fields + "Q" + QByteArray::number(copies).rightJustified(4, '0') +
           "\rE\r\x02"
           "f820\r\x02Q\r";
}

// Lays out the receipts so that each rule of the list has a row that would break it: another
// company, a date just outside March, a late hour on the last day, a product that is no longer
// registered and one product in two receipts.
class ReceiptLabels : public LabelScreens {
protected:
    void SetUp() override {
        LabelScreens::SetUp();
        // The two names differ on purpose: the thermal labels and the list carry the trade name,
        // LOJA UM, and the dot-matrix labels the company's, EMPRESA UM.
        db->execute("update empresa set emp_descricao = 'EMPRESA UM', emp_fantasia = 'LOJA UM' where emp_empresa = 1");
        db->execute(
            "insert into empresa (emp_empresa, emp_descricao, emp_fantasia) values (2, 'EMPRESA DOIS', 'LOJA DOIS')");
        db->execute("insert into fornecedor (for_codigo, for_nome) values (7, 'DISTRIBUIDORA')");
        // Product 10 has an instalment price, a wholesale price and a minimum quantity; product
        // 123 gets only the cash price, so both ways of choosing the label price are covered.
        db->execute("update produtos set prprazo = 10.5, tab2preco = 5, acimade = 12 where pro_codigo = 10");
        addProduct(123, "CAFE TORRADO 500G", "789100", "12.5");
        receipt(1, "100", "2026-03-01 09:00:00");
        item(1, "100", 10, "PRODUTO DEZ", "2.5");
        item(1, "100", 123, "CAFE TORRADO 500G", "3");
        // 999 is nowhere in the register, so its row can take its description only from the
        // receipt item.
        item(1, "100", 999, "PRODUTO APAGADO", "1");
        receipt(1, "101", "2026-03-31 18:30:00");  // the last day counts at any hour
        item(1, "101", 10, "PRODUTO DEZ", "4");
        receipt(1, "102", "2026-04-01 00:00:00");  // outside
        item(1, "102", 11, "PRODUTO ONZE", "1");
        receipt(2, "100", "2026-03-10 10:00:00");  // the other company
        item(2, "100", 12, "ARROZ DOZE", "1");
        // The dataset is reopened because it would otherwise keep the rows read before the names
        // were changed and the second company was added.
        dmvend->tblempresa->close();
        dmvend->tblempresa->open();
    }
    void receipt(int emp, const char* nota, const char* date) {
        db->execute(
            "insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_data) "
            "values (:e, 7, :n, '1', cast(:d as timestamp))",
            {{"e", emp}, {"n", nota}, {"d", date}});
    }
    // The item stores a description of its own, independent of the register's. Tests change one
    // without the other to see which one is printed.
    void item(int emp, const char* nota, int product, const char* description, const char* quantity) {
        db->execute(
            "insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, "
            "pro_descricao, ico_quantidade) values (:e, 7, :n, '1', :p, :d, cast(:q as numeric(16,3)))",
            {{"e", emp}, {"n", nota}, {"p", product}, {"d", description}, {"q", quantity}});
    }

    // The screen with the March list of company 1 built.
    FormHandle<Tfrmetqentr> generated(int emp = 1) {
        auto form = openScreen<Tfrmetqentr>();
        form->JvDateEdit1->setDate({2026, 3, 1});
        form->JvDateEdit2->setDate({2026, 3, 31});
        // The box and the company dataset are both put on the wanted company, so that list and
        // label names belong together.
        form->dblempresa->setCurrentIndex(form->dblempresa->findData(emp));
        dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, emp);
        form->BitBtn1Click();
        return form;
    }
    // Returns the first match, which matters for product 10: it has two rows, and this one is the
    // earlier receipt with 2,5. -1 means the product is not in the list.
    int rowOf(const Tfrmetqentr& form, int product) {
        for (size_t row = 0; row < form.memtb1().size(); ++row)
            if (form.memtb1()[row].PRO_CODIGO == product) return int(row);
        return -1;
    }
    // Gives the grid the focus and hands the key straight to the form's handler, without depending
    // on an active window.
    void press(Tfrmetqentr& form, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        form.JvDBGrid1->setFocus();
        form.FormKeyDown(event);
    }
    QString printedText() const { return QString::fromLatin1(printed()); }
};

}  // namespace

TEST_F(ReceiptLabels, GerarListsTheCompanysItemsOfThePeriodInDescriptionOrder) {
    auto form = generated();
    // The label appears once a list has been built; the last test of this file sees it hidden
    // again after the shelf labels.
    EXPECT_TRUE(form->Label4->isVisibleTo(form.get()));
    // Four rows of six items: the one from 1 April at midnight is outside and the one of company 2
    // does not count, while the one from 31 March at 18:30 does. The two rows of product 10 are
    // not merged.
    EXPECT_EQ(descriptions(form->memtb1()),
              QStringList({u"CAFE TORRADO 500G"_s, u"PRODUTO APAGADO"_s, u"PRODUTO DEZ"_s, u"PRODUTO DEZ"_s}));
    // The item of the deleted product stays in the list, with zero prices and no bar code in place
    // of the register's values.
    const ReceiptLabelItem& gone = form->memtb1()[1];
    EXPECT_EQ(gone.PRECO, Currency());
    EXPECT_EQ(gone.PRPRAZO, Currency());
    EXPECT_EQ(gone.ATACADO, Currency());
    EXPECT_EQ(gone.ACIMADE, 0);
    EXPECT_TRUE(gone.PRO_CODBARRAS.isEmpty());
    const ReceiptLabelItem& dez = form->memtb1()[2];
    EXPECT_EQ(dez.ICO_QUANTIDADE, money("2,5"));  // the earlier receipt first
    EXPECT_EQ(dez.FOR_NOME, u"DISTRIBUIDORA"_s);
    // The instalment price wins when there is one: 10,5 here and not the cash price.
    EXPECT_EQ(dez.labelPrice(), money("10,5"));
    EXPECT_EQ(form->memtb1()[0].labelPrice(), money("12,5"));  // no instalment price: the cash price
    // Saves pictures of the screen and its panel only when SCREENSHOT_DIR is set. It marks a row
    // and opens the panel, which does no harm to the checks below because they start with a new
    // form.
    if (const QString folder = qEnvironmentVariable("SCREENSHOT_DIR"); !folder.isEmpty()) {
        form->setCurrentRow(0);
        press(*form, Qt::Key_Space);
        form->setCurrentRow(2);
        form->grab().save(folder + u"/frmetqentr.png"_s);
        form->BitBtn4Click();
        form->grab().save(folder + u"/frmetqentr_panel.png"_s);
    }

    form = generated(2);
    EXPECT_EQ(descriptions(form->memtb1()), QStringList({u"ARROZ DOZE"_s}));

    // A period whose end lies before its start matches nothing, and the rows from the run before
    // must be gone as well.
    form->JvDateEdit1->setDate({2026, 4, 1});
    form->JvDateEdit2->setDate({2026, 3, 1});
    form->BitBtn1Click();
    EXPECT_TRUE(form->memtb1().empty());
}

// The box is empty on opening. Leaving it, or leaving the second date, chooses the company that
// tblempresa stands on: 1 at first, then 2 once the dataset has been moved.
TEST_F(ReceiptLabels, LeavingTheDatesAndTheCompanyChoosesTheCompany) {
    auto form = openScreen<Tfrmetqentr>();
    EXPECT_FALSE(form->dblempresa->currentData().isValid());
    form->dblempresaExit();
    EXPECT_EQ(form->dblempresa->currentData().toInt(), 1);
    dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, 2);
    form->JvDateEdit2Exit();
    EXPECT_EQ(form->dblempresa->currentData().toInt(), 2);
    EXPECT_EQ(dmvend->tblempresa->fieldByName(u"EMP_EMPRESA"_s).asInteger(), 2);
}

TEST_F(ReceiptLabels, SpaceMarksForTheShelfLabelAndGerarStartsAgain) {
    auto form = generated();
    const int row = rowOf(*form, 123);
    form->setCurrentRow(row);
    // Marking also sets the quantity to 1, in place of the 3 received. A second press takes the
    // mark away but does not bring the 3 back; only building the list again reads it from the
    // receipt.
    press(*form, Qt::Key_Space);
    EXPECT_EQ(form->memtb1()[size_t(row)].VAI, u"S"_s);
    EXPECT_EQ(form->memtb1()[size_t(row)].ICO_QUANTIDADE, Currency(1));
    press(*form, Qt::Key_Space);
    EXPECT_TRUE(form->memtb1()[size_t(row)].VAI.isEmpty());
    EXPECT_EQ(form->memtb1()[size_t(row)].ICO_QUANTIDADE, Currency(1));
    form->BitBtn1Click();
    EXPECT_EQ(form->memtb1()[size_t(rowOf(*form, 123))].ICO_QUANTIDADE, Currency(3));
}

TEST_F(ReceiptLabels, EmitirPrintsTheTwoUpPplaJobOfThePanel) {
    // DPI=5 is no entry of the settings list, yet it does not stop the print.
    writeLabelSettings("Modelo=1\r\nDPI=5\r\n");
    auto form = generated();
    form->setCurrentRow(rowOf(*form, 123));
    // F2 opens the panel filled from the current row, quantity and label price. Both can be
    // edited, and the job uses the panel's values: 2 copies here, where the row says 3.
    press(*form, Qt::Key_F2);
    EXPECT_TRUE(form->Panel1->isVisibleTo(form.get()));
    EXPECT_EQ(form->edqtd->text(), u"3"_s);
    EXPECT_EQ(form->edprc->text(), u"12,5"_s);
    form->edqtd->setText(u"2"_s);
    {
        ScriptedDialogs none;
        form->BitBtn2->click();
    }
    // 789100 is no EAN: Code 128 carrying it as stored, not padded with zeros.
    EXPECT_EQ(printed(), twoUpJob("LOJA UM", "Cod:00123  R$ 12,50", "CAFE TORRADO 500G", "E", "789100", 2));
    // After a print the panel closes and is emptied, so the next row starts with its own values.
    EXPECT_FALSE(form->Panel1->isVisibleTo(form.get()));
    EXPECT_TRUE(form->edqtd->text().isEmpty());

    // 2,5 rows is no whole number: one copy.
    form->setCurrentRow(rowOf(*form, 10));
    // The button does the same as F2. The fraction is shown as it is and only turned into a count
    // when printing.
    form->BitBtn4Click();
    EXPECT_EQ(form->edqtd->text(), u"2,5"_s);
    form->BitBtn2->click();
    EXPECT_TRUE(printed().contains("Q0001\r")) << printed().toStdString();
}

// A printer set for another language would print PPLA's commands as text:
// both thermal buttons refuse, naming it, and send nothing; a file without a
// model prints PPLA.
TEST_F(ReceiptLabels, APrinterOfAnotherLanguageIsRefusedByName) {
    auto form = generated();
    form->setCurrentRow(rowOf(*form, 123));
    // One turn for each model other than PPLA, with the language name the message must give for
    // it.
    for (const auto& [modelo, language] : {std::pair{"2", u"PPLB"_s}, {"3", u"ZPL II"_s}, {"4", u"EPL2"_s}}) {
        writeLabelSettings("Modelo=" + QByteArray(modelo) + "\r\n");
        const QString refusal = u"Estas etiquetas são impressas na linguagem PPLA (Argox), e a impressora está "
                                u"configurada para %1: escolha o modelo etqPpla na configuração da impressora (F6)."_s
                                    .arg(language);
        press(*form, Qt::Key_F2);
        // Two answers for two buttons: the single print and the run of the whole list must refuse
        // separately, with the same text.
        ScriptedDialogs answers{Answer::Ok, Answer::Ok};
        form->BitBtn2->click();
        form->BitBtn5->click();
        EXPECT_EQ(answers.texts(), (QStringList{refusal, refusal}));
        EXPECT_TRUE(printed().isEmpty()) << modelo;
        // The component must not stay active after a refusal, or the port would still be held at
        // the next attempt.
        EXPECT_FALSE(form->ZEDuETQ->Ativo());
    }
    // Model 0, the settings screen's "etqNenhuma", names no other language and so prints. The
    // panel is still open from the refused attempt, which is why one click is enough.
    writeLabelSettings("Modelo=0\r\n");
    ScriptedDialogs none;
    form->BitBtn2->click();
    EXPECT_TRUE(printed().startsWith("\x02L\r")) << printed().toStdString();
}

// The bar code carries the stored code exactly, in the symbology the code
// calls for; a product without a code gets none.
TEST(ReceiptLabelJob, BarcodeCodeAndDescriptionAsTheLabelPrintsThem) {
    // The record is written once with %1 for the column, since both labels of a row must carry the
    // same bars and differ only in where they start.
    const struct {
        const char* barcode;
        QByteArray record;  // from the type letter on; empty: no bar code
    } barcodes[] = {{"7891000100103",
                     "F2310000200%1"
                     "7891000100103"},
                    {"96385074",
                     "G2310000200%1"
                     "96385074"},
                    {"7891000100104",
                     "E2310000200%1"
                     "7891000100104"},
                    {"123456",
                     "E2310000200%1"
                     "123456"},
                    {"17891000100103",
                     "E2310000200%1"
                     "17891000100103"},
                    {" ABC-12 ",
                     "E2310000200%1"
                     "ABC-12"},
                    {"", ""}};
    // 7891000100103 is an EAN-13 because its check digit fits: 17 plus three times 10 is 47, and 3
    // more make 50. Ending in 4 it is only a text of digits and goes out as Code 128, unchanged.
    // The blanks around ABC-12 are cut off, those inside a code are not tested.
    for (const auto& [barcode, record] : barcodes) {
        ReceiptLabelItem item;
        item.PRO_CODIGO = 123456;
        item.PRO_DESCRICAO = u"DESCRICAO DE QUARENTA CARACTERES EXATOS!"_s;
        item.PRO_CODBARRAS = QString::fromLatin1(barcode);
        QTemporaryDir folder;
        const QString file = folder.filePath(u"lpt1.prn"_s);
        // Each code gets a port map and a file of its own, so a count below cannot pick up records
        // from the code before.
        TZEDuETQ etq{PortMap({{u"LPT1"_s, u"file:"_s + file}})};
        etq.SetPorta(u"LPT1"_s);
        etq.SetModelo(TZEDuETQModelo::etqPpla);
        printWhileActive(etq, [&] {
            queueReceiptLabelPpla(etq, item, u"LOJA"_s, money("1234,5"));
            // One copy with a feed of 600; the records queued just before are sent by this call.
            etq.Imprimir(1, 600);
        });
        QFile sent(file);
        ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
        const QByteArray job = sent.readAll();
        if (record.isEmpty()) {
            // Every field record starts with 1 after the carriage return of the one before, so
            // this counts fields: three texts on each of two labels and no bars.
            EXPECT_EQ(job.count("\r1"), 6) << job.toStdString();  // the six texts only
        } else {
            EXPECT_EQ(job.count("\r1" + QByteArray(record).replace("%1", "055") + "\r"), 1)
                << barcode << job.toStdString();
            EXPECT_EQ(job.count("\r1" + QByteArray(record).replace("%1", "585") + "\r"), 1) << barcode;
        }
        // The code is padded to five digits but never cut, so 123456 keeps all six. The price has
        // no thousands point.
        EXPECT_EQ(job.count("0065Cod:123456  R$ 1234,50\r"), 1) << job.toStdString();
        // Of the 40 characters the label takes the first 30, which end inside the word CARACTERES.
        EXPECT_EQ(job.count("0605DESCRICAO DE QUARENTA CARACTER\r"), 1) << job.toStdString();
    }
}

TEST_F(ReceiptLabels, TodasSendsOneJobPerItemInListOrder) {
    // Each item is a separate print, and the file mapped to LPT1 would show only the last one. The
    // terminal keeps the whole stream, so number and order of the jobs can be compared too.
    PseudoTerminal printer;
    ASSERT_FALSE(printer.slaveName().isEmpty());
    writeSettings(u"[PORTAS]\nLPT1="_s + printer.slaveName() + u'\n');
    // No Modelo line, which counts as PPLA, and a feed of 100.
    writeLabelSettings("Avanco=100\r\n");
    auto form = generated();
    form->setCurrentRow(rowOf(*form, 123));
    press(*form, Qt::Key_Space);  // marked: one row
    {
        ScriptedDialogs none;
        form->BitBtn5->click();
    }
    const auto job = [](const QByteArray& codeAndPrice, const QByteArray& description, const QByteArray& type,
                        const QByteArray& barcode, int copies) {
        // With Avanco=100 the feed is 100 plus 220, hence f320 in place of the helper's f820.
        return twoUpJob("LOJA UM", codeAndPrice, description, type, barcode, copies).replace("f820", "f320");
    };
    // No code for the product gone from the register: no bar code. The
    // others are no EAN (7891000000107's check digit is wrong): Code 128.
    const QByteArray expected = job("Cod:00123  R$ 12,50", "CAFE TORRADO 500G", "E", "789100", 1) +
                                job("Cod:00999  R$ 0,00", "PRODUTO APAGADO", "", "", 1) +
                                job("Cod:00010  R$ 10,50", "PRODUTO DEZ", "E", "7891000000107", 1) +  // 2,5: one row
                                job("Cod:00010  R$ 10,50", "PRODUTO DEZ", "E", "7891000000107", 4);
    // Compares all four jobs in a single read. The last one has Q0004, from the second receipt of
    // product 10, and the deleted product still gets its label, at 0,00.
    EXPECT_EQ(printer.read(expected.size()), expected);
    EXPECT_FALSE(form->Panel1->isVisibleTo(form.get()));
    EXPECT_TRUE(form->edprc->text().isEmpty());
}

// A code with a character no Code 128 carries: that item is refused naming
// it and sends nothing; a run of every item goes on past it.
TEST_F(ReceiptLabels, AnItemWhoseCodeNoBarCodeCarriesIsRefusedAndTheRunGoesOn) {
    // Ç lies outside the characters Code 128 can carry. By description this product comes first,
    // so the run meets the refusal before it has printed anything and must still go on.
    addProduct(70, "ACO INOX", "AÇO-12345", "5");
    item(1, "100", 70, "ACO INOX", "1");
    writeLabelSettings("");
    auto form = generated();
    const QString refusal =
        u"O código de barras AÇO-12345 do produto 70 - ACO INOX tem caracteres que um código de barras não representa "
        u"(Ç): use só letras sem acento, algarismos e sinais comuns. A etiqueta deste produto não foi impressa."_s;
    form->setCurrentRow(rowOf(*form, 70));
    press(*form, Qt::Key_F2);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->BitBtn2->click();
        EXPECT_EQ(answers.texts(), QStringList{refusal});
    }
    EXPECT_TRUE(printed().isEmpty()) << printed().toStdString();
    // The queue must be empty too: records left in it would be sent ahead of the next label.
    EXPECT_EQ(form->ZEDuETQ->ListaCmd().Count(), 0);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->BitBtn5->click();
        // One message for one refused item; the others pass without a dialog.
        EXPECT_EQ(answers.texts(), QStringList{refusal});
    }
    EXPECT_TRUE(printed().contains("PRODUTO DEZ")) << printed().toStdString();  // the last item's job
    EXPECT_FALSE(printed().contains("ACO INOX"));
}

TEST_F(ReceiptLabels, AFailedThermalPrintIsShownAndLoggedAndLeavesNothingQueued) {
    auto form = generated();
    const QString previous = QDir::currentPath();
    // The log is written to the current folder, so the test moves there to find it and to keep it
    // out of the build folder.
    QDir::setCurrent(database.folder());  // where LogMenu.log goes
    ScriptedDialogs answers{Answer::Ok};
    form->BitBtn5->click();  // no settings file
    EXPECT_EQ(answers.texts(), QStringList({u"Falta configuração da impressora!"_s}));
    EXPECT_TRUE(printed().isEmpty());

    writeLabelSettings("Fonte=2a\r\n");
    // The panel supplies quantity and price; the settings are read only when the button is
    // pressed, and there "2a" fails as a number.
    form->BitBtn4Click();
    answers.add(Answer::Ok);
    form->BitBtn2->click();
    EXPECT_TRUE(answers.texts().last().contains(u"'2a'"_s)) << answers.texts().join(u'|').toStdString();
    // The folder is restored before the next ASSERT, which could end the test early and leave the
    // process in a folder that is about to vanish.
    QDir::setCurrent(previous);
    QFile log(QDir(database.folder()).filePath(u"LogMenu.log"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(u"'2a'"_s));
    EXPECT_TRUE(form->Panel1->isVisibleTo(form.get()));  // the panel keeps its values
    EXPECT_FALSE(form->edqtd->text().isEmpty());
    EXPECT_FALSE(form->ZEDuETQ->Ativo());
    EXPECT_TRUE(printed().isEmpty());

    // A count of copies the printer refuses stops the run at its item, the
    // items before it printed.
    writeLabelSettings("");
    // The job states its count in four digits, which 100000 does not fit. The quantity belongs to
    // the later receipt of product 10, the last row, so the run has printed the others when it
    // stops.
    db->execute("update itenscompra set ico_quantidade = 100000 where pro_codigo = 10 and com_nota = '101'");
    // The list keeps the quantities it was built with, so it has to be built again to see the new
    // one.
    form->BitBtn1Click();
    answers.add(Answer::Ok);
    form->BitBtn5->click();
    EXPECT_TRUE(answers.texts().last().startsWith(u"Etiquetas interrompidas no produto 00010 - PRODUTO DEZ: "_s))
        << answers.texts().last().toStdString();
    EXPECT_FALSE(form->ZEDuETQ->Ativo());
}

namespace {

// The dot-matrix prints answer the printer-setup dialog; the pages go to LPT1.
class TextLabels : public ReceiptLabels {
protected:
    // The setup codes stand once at the very start, and each page closes with a line end and a
    // form feed, the last one included.
    QByteArray expectedPages(const QList<QStringList>& pages, const QByteArray& start) {
        QByteArray out = start;
        for (const QStringList& page : pages) {
            out += page.join(u"\r\n"_s).toLatin1();
            out += "\r\n\x0c";
        }
        return out;
    }
};

// The length is given because the last byte is zero: without it the constructor would stop there
// and lose that byte. The literal is broken after "\x1b" wherever a hex digit follows, since
// "\x1b2" or "\x1bC" would be read as one longer escape.
const QByteArray condensed6Lines(
    "\x1b@\x1b"
    "2\x1b"
    "C\x06\x1bP\x0f\x1bW\x00",
    13);
// The same setup for the printed list: a page length of one line in place of six, and normal in
// place of condensed print.
const QByteArray pica1Line(
    "\x1b@\x1b"
    "2\x1b"
    "C\x01\x1bP\x12\x1bW\x00",
    13);

}  // namespace

// Each unit gets a page of its own, and halves go to the even neighbour: 3,5 becomes 4 but 2,5
// becomes 2. A quantity that rounds to zero, like 0,4, leaves the product out.
TEST_F(TextLabels, ImprimirPrintsOneLabelPerUnitRoundedToEvenAndResetsTheScreen) {
    db->execute("update itenscompra set ico_quantidade = 0.4 where pro_codigo = 999");
    db->execute("update itenscompra set ico_quantidade = 3.5 where pro_codigo = 123");
    auto form = generated();
    // The preview is modal, so what happens in it must be scripted before the click that opens it.
    // Printing starts from within the preview, and only then comes the setup dialog.
    ScriptedModals preview{modalStep<TextPreview>([](TextPreview& p) {
        EXPECT_TRUE(p.shownText().startsWith(u"EMPRESA UM\nProduto: 000123 - CAFE TORRADO 500G"_s));
        p.printClick();
    })};
    ScriptedDialogs answers{Answer::Ok};
    form->btnimprimir->click();
    const QStringList cafe{u"EMPRESA UM"_s, u"Produto: 000123 - CAFE TORRADO 500G"_s, u"Preco  : 12,50"_s};
    const QStringList dez{u"EMPRESA UM"_s, u"Produto: 000010 - PRODUTO DEZ"_s, u"Preco  : 10,50"_s};
    // 3,5 gives 4, 0,4 none, 2,5 gives 2 and 4 gives 4.
    QList<QStringList> pages;
    for (int i = 0; i < 4; ++i) pages << cafe;
    for (int i = 0; i < 6; ++i) pages << dez;
    EXPECT_EQ(printed(), expectedPages(pages, condensed6Lines));
    // After the print the screen is as if newly opened: no rows, no dates, no company.
    EXPECT_TRUE(form->memtb1().empty());
    EXPECT_EQ(form->JvDateEdit1->text().trimmed(), QString());
    EXPECT_FALSE(form->dblempresa->currentData().isValid());
}

TEST_F(TextLabels, RelacaoPrintsTheListAndTurnsThePreviewOff) {
    // The register's description becomes X while the receipt item keeps PRODUTO DEZ, so the line
    // checked below shows that the list prints the item's text.
    db->execute("update produtos set descricao = 'X' where pro_codigo = 10");
    db->execute(
        "update itenscompra set pro_descricao = 'DESCRICAO COM MAIS DE VINTE E CINCO LETRAS' "
        "where pro_codigo = 123");
    auto form = generated();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->BitBtn6->click();
    }
    // With a page length of one line every line ends in a form feed, so splitting there gives the
    // lines. The setup codes are cut off first.
    const QStringList lines = QString::fromLatin1(printed().mid(pica1Line.size())).split(u"\r\n\x0c"_s);
    // Six heading lines and four items; fewer would make the indexes below run past the end.
    ASSERT_GE(lines.size(), 10);
    // The start column is 20 less half the length, rounded down: 7 characters start at column 17,
    // the 31 of the next line at 5, and the 26 of the period at 7.
    EXPECT_EQ(lines[0], u"                LOJA UM"_s);  // centred on column 20
    EXPECT_TRUE(lines[1].startsWith(u"    Emitido em "_s)) << lines[1].toStdString();  // 31 characters
    EXPECT_EQ(lines[2], u"      De 01/03/2026 a 31/03/2026"_s);
    EXPECT_EQ(lines[3], QString(40, u'-'));
    EXPECT_EQ(lines[4], u"Cod.  Descricao                   Quant."_s);
    EXPECT_EQ(lines[5], QString(40, u'-'));
    // The code, 25 characters of the description, the quantity right-aligned in 7 from column 34.
    EXPECT_EQ(lines[6], u"00123 DESCRICAO COM MAIS DE VIN     3,00"_s);
    EXPECT_EQ(lines[8], u"00010 PRODUTO DEZ                   2,50"_s);
    EXPECT_TRUE(printed().startsWith(pica1Line));

    // No preview from now on; a cancelled dialog prints nothing and still resets.
    clearPrinted();
    {
        ScriptedDialogs answers{Answer::Ok};
        // Printing the list did not reset the screen, so its rows are still there to print. No
        // modal is scripted, because the preview is off by now.
        form->btnimprimir->click();
    }
    EXPECT_FALSE(printed().isEmpty());
    clearPrinted();
    // The print above emptied the list, so a new one is built before the cancelled attempt.
    form = generated();
    {
        ScriptedDialogs answers{Answer::Cancel};
        ScriptedModals none;
        form->btnimprimir->click();
    }
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_TRUE(form->memtb1().empty());
}

TEST_F(TextLabels, PrintsOfAnEmptyListPrintNothing) {
    auto form = openScreen<Tfrmetqentr>();
    ScriptedDialogs answers{Answer::Ok, Answer::Ok};
    // The settings are checked before the rows: an empty list still brings up the message about
    // the configuration.
    form->BitBtn5->click();  // no settings: the message
    form->btnimprimir->click();  // the setup dialog, then nothing
    EXPECT_TRUE(printed().isEmpty());
    // With no current row there is nothing to fill the panel from, so it stays closed.
    form->BitBtn4Click();
    EXPECT_FALSE(form->Panel1->isVisibleTo(form.get()));
}

namespace {

// The cash and the instalment price differ, so that the sheet shows which one it uses: 7,90 is the
// cash price, unlike on the thermal labels.
ReceiptLabelItem shelfItem(const QString& description, int acimade, const char* atacado, bool marked = true) {
    ReceiptLabelItem item;
    item.PRO_DESCRICAO = description;
    item.PRECO = money("7,9");
    item.PRPRAZO = money("8,5");
    item.ACIMADE = acimade;
    item.ATACADO = money(atacado);
    item.VAI = marked ? u"S"_s : QString();
    return item;
}

}  // namespace

TEST(ShelfLabels, OnlyMarkedItemsNineAPageWithTheWholesaleField) {
    std::vector<ReceiptLabelItem> items{shelfItem(u"ARROZ"_s, 12, "5"), shelfItem(u"FEIJAO"_s, 0, "0"),
                                        shelfItem(u"NAO MARCADO"_s, 1, "1", false)};
    // The layout is computed without opening a window or a printer, and the texts come back in the
    // order they were placed.
    PageModel pages = Tfrmetqgondola(items).layout();
    ASSERT_EQ(pages.pages.size(), 1u);
    const QStringList texts = pages.pages[0].texts();
    // The wholesale total is minimum quantity times wholesale price, 12 times 5,00, or 60,00. A
    // product without wholesale terms still gets these fields, with zeros, and the unmarked item
    // leaves no trace.
    EXPECT_EQ(texts, QStringList({u"ARROZ"_s, u"R$ 7,90"_s, u"A PARTIR DE   12  UN."_s, u"R$ 5,00"_s,
                                  u"TOTAL ATACADO   R$60,00"_s, u"FEIJAO"_s, u"R$ 7,90"_s, u"A PARTIR DE   0  UN."_s,
                                  u"R$ 0,00"_s, u"TOTAL ATACADO   R$0,00"_s}));
    for (const PageItem& item : pages.pages[0].items)
        if (item.text.startsWith(u"TOTAL"_s)) EXPECT_EQ(item.color, QColor(Qt::white));

    // Ten labels at nine to a page: a full first page and a second one with a single label.
    items.assign(10, shelfItem(u"MARCADO"_s, 1, "1"));
    pages = Tfrmetqgondola(items).layout();
    ASSERT_EQ(pages.pages.size(), 2u);
    EXPECT_EQ(pages.pages[0].bandsNamed(u"RLDetailGrid1"_s).size(), 9u);
    EXPECT_EQ(pages.pages[1].bandsNamed(u"RLDetailGrid1"_s).size(), 1u);
}

TEST_F(ReceiptLabels, MenuF6AndThreeByTwelveOpenTheirScreens) {
    registerLabelScreens();
    {
        StandInScreen entries(u"Tfrmetqentr"_s);
        const MenuEntry* entry = nullptr;
        // Menu entries nest, so the search calls itself for the children. It is a std::function
        // because a lambda stored in auto could not name itself.
        const std::function<void(const QList<MenuEntry>&)> find = [&](const QList<MenuEntry>& entries) {
            for (const MenuEntry& e : entries) {
                if (e.caption == u"Etiquetas pelas Entradas"_s) entry = &e;
                find(e.children);
            }
        };
        for (const MenuGroup& group : menuPrincipal()) find(group.entries);
        ASSERT_TRUE(entry);
        ScriptedDialogs none;
        openMenuScreen(*entry);
        EXPECT_EQ(entries.timesOpened(), 1);
    }
    StandInScreen settings(u"Tfrmconfig"_s);
    auto form = generated();
    QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    // On this screen F6 opens the printer settings, where the product label screens use F11.
    EXPECT_TRUE(form->FormKeyDown(f6));
    EXPECT_EQ(settings.timesOpened(), 1);

    form->setCurrentRow(0);
    press(*form, Qt::Key_Space);
    // Starts at -1, so that a preview that never opened is told apart from one with an empty page.
    int labels = -1;
    ScriptedModals preview{modalStep<ReportPreview>(
        [&](ReportPreview& p) { labels = int(p.model().pages.at(0).bandsNamed(u"RLDetailGrid1"_s).size()); })};
    // One row was marked with the space bar above, so one label is expected on the sheet even
    // though the list has four rows.
    form->BitBtn7->click();
    EXPECT_EQ(labels, 1);
    EXPECT_FALSE(form->Label4->isVisibleTo(form.get()));
}
