/*
 * Drives the sales report screens as an operator would and checks what comes out: dialogs, receipt
 * rolls, previews, workbooks, PDFs and mail. SalesScreens registers the screens and points the
 * output paths into the test database's folder, so that a roll can be read back as a file. Globals
 * that preset a screen are set before it is opened. Dialog answers and preview steps are scripted
 * before the click that needs them, because a modal window holds up the click until it closes.
 * Page models are then examined for overlapping texts and misplaced headings by the helpers at the
 * top.
 */
#include "app/globals.h"
#include "app/menucatalog.h"
#include "app/settings.h"
#include "app/testing/loggedinowner.h"
#include "app/testing/reportsheet.h"
#include "platform/mail/tests/smtpsinkthread.h"
#include "platform/db/dataset.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/report/xlsxexport.h"
#include "platform/net/ziparchive.h"
#include "platform/testing/sheetcells.h"
#include "platform/report/textmeasure.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screens.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "reportkit/filterboxes.h"
#include "sales/reports/frmrelven.h"
#include "sales/reports/frmrprv.h"
#include "sales/reports/frmrprvdia.h"
#include "sales/reports/registration.h"
#include "salesfixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTime>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Searches depth first, testing an entry before its children, and returns the first match or null.
// The pointer leads into the given list and is valid only as long as that list is.
const MenuEntry* entryCaptioned(const QList<MenuEntry>& entries, const QString& caption) {
    for (const MenuEntry& entry : entries) {
        if (entry.caption == caption) return &entry;
        if (const MenuEntry* child = entryCaptioned(entry.children, caption)) return child;
    }
    return nullptr;
}

// A file that cannot be opened gives the same empty result as an empty one, so a check on the
// contents also fails when nothing was written.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The texts of the page header and detail rows that do not fit their box,
// and those whose boxes meet on one line.
QStringList overruns(const PageModel& model) {
    // An empty list means the layout is sound. Texts are compared only with others of their own
    // page.
    QStringList found;
    for (const Page& page : model.pages) {
        std::vector<const PageItem*> texts;
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text && !item.text.isEmpty() &&
                (item.band == BandType::Detail || item.band == BandType::PageHeader))
                texts.push_back(&item);
        for (const PageItem* item : texts) {
            // The hundredth of tolerance keeps rounding in the measured width from counting as an
            // overrun.
            if (textWidth(item->text, item->font) > item->rect.width() + 0.01)
                found << u"\"%1\" wider than its box"_s.arg(item->text);
        }
        // Starting b after a compares each pair once and never a text with itself.
        for (size_t a = 0; a < texts.size(); ++a)
            for (size_t b = a + 1; b < texts.size(); ++b)
                if (texts[a]->rect.intersects(texts[b]->rect))
                    found << u"\"%1\" meets \"%2\""_s.arg(texts[a]->text, texts[b]->text);
    }
    return found;
}

// The report saved as a spreadsheet: under each heading of the row of
// column headings, the first document's cell as a spreadsheet holds it ("d"
// a date, "n" a number, else the text).
QMap<QString, QString> underHeadings(const PageModel& model) {
    // The workbook is written to a temporary folder and read back from its zipped XML, so the
    // check sees the cell types a spreadsheet program would see, not those of the page model.
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(u"vendas.xlsx"_s);
    writeXlsx(model, xlsx);
    const QMap<QString, StoredCell> cells =
        storedCells(readZipEntry(xlsx, u"xl/worksheets/sheet1.xml"_s), readZipEntry(xlsx, u"xl/sharedStrings.xml"_s),
                    readZipEntry(xlsx, u"xl/styles.xml"_s));
    // Splits a cell reference into column and row, "C5" into "C" and "5".
    static const QRegularExpression reference(u"^([A-Z]+)(\\d+)$"_s);
    // The row is found by its "Data" heading. Without one it stays 0, which no cell has as its
    // row, and the result is empty.
    int headingRow = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (it->text == u"Data"_s) headingRow = reference.match(it.key()).captured(2).toInt();
    QMap<QString, QString> under;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const auto m = reference.match(it.key());
        if (m.captured(2).toInt() != headingRow) continue;
        // Same column, next row: for a heading in C4 this is C5. A cell that is not there gives a
        // default StoredCell rather than an error.
        const StoredCell below = cells.value(m.captured(1) + QString::number(headingRow + 1));
        under[it->text] = below.isDate() ? u"d"_s : below.isNumber() ? u"n"_s : below.text;
    }
    return under;
}

// A click on the box of a check box, as the operator ticks it.
void tick(QCheckBox* option) {
    // The style is asked where it draws the box, and the click goes to the centre of that. The
    // middle of the widget would not do: a check box wider than its caption ignores clicks on the
    // space beyond it.
    QStyleOptionButton box;
    box.initFrom(option);
    QTest::mouseClick(option, Qt::LeftButton, {},
                      option->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option).center());
}

// Clicks 8 pixels from the left edge at mid-height, on the button's indicator, for the same reason
// as in tick().
void choose(RadioGroup* group, int index) {
    QRadioButton* option = group->button(index);
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

// Selecting everything first makes the typed digits replace the old date. They go in without
// separators: 5 March 2024 is typed as 05032024.
void typeDate(MaskEdit* date, const QDate& day) {
    date->setFocus();
    date->selectAll();
    QTest::keyClicks(date, day.toString(u"ddMMyyyy"_s));
}

// Base of the screen tests: the fixture's sales plus registered screens and output paths of its
// own.
class SalesScreens : public SalesFixture {
protected:
    void SetUp() override {
        // The base goes first, as it starts the database whose folder is used below.
        SalesFixture::SetUp();
        registerSalesReports();
        // The slash at the end matters: the tests append file names directly to this folder.
        gPastaSistema = database.folder() + u'/';
        gBobina = QDir(database.folder()).filePath(u"bobina.txt"_s);
    }
    QString rollFile() const { return gBobina; }
};

TEST_F(SalesScreens, TheMenuEntriesOpenTheirScreens) {
    for (const auto& [caption, screen] :
         {std::pair{"Relação das Vendas", "Tfrmrelven"}, std::pair{"Produtos Vendidos", "Tfrmrprv"}}) {
        const MenuEntry* entry = nullptr;
        // The first entry found is kept, and the remaining groups are not searched.
        for (const MenuGroup& group : menuPrincipal())
            if (!entry) entry = entryCaptioned(group.entries, QString::fromUtf8(caption));
        ASSERT_TRUE(entry) << caption;
        EXPECT_EQ(entry->screen(), QString::fromLatin1(screen));
        EXPECT_TRUE(isScreenRegistered(entry->screen())) << caption;
    }
    // This screen is checked by its registered name alone, not through a menu caption.
    EXPECT_TRUE(isScreenRegistered(u"Tfrmrprvdia"_s));
}

TEST_F(SalesScreens, TheQuoteScreensRunPrintsOneDayOnTheReceiptPrinter) {
    // As the quote screen prepares it, by name only.
    FormHandle<Form> form(createScreen(u"Tfrmrelven"_s));
    ASSERT_TRUE(form);
    // The second date is disabled before the screen is shown; leaving the first one must then copy
    // its date there, which is what the check after JvDateEdit1Exit() looks at.
    form->findChild<QWidget*>(u"JvDateEdit2"_s)->setEnabled(false);
    form->findChild<QCheckBox*>(u"CheckBox2"_s)->setChecked(true);
    showScreen(*form);
    auto& relven = dynamic_cast<Tfrmrelven&>(*form);
    setTypedDate(relven.JvDateEdit1, day);
    // Setting the date from code does not move the focus, so the exit handler is called by hand.
    relven.JvDateEdit1Exit();
    EXPECT_EQ(typedDate(relven.JvDateEdit2), day);
    saveScreenshot(relven, u"tfrmrelven"_s);
    relven.btnimprimirClick();
    const QByteArray roll = fileBytes(rollFile());
    EXPECT_TRUE(roll.startsWith("\x12\x1bM\x0f\r\n")) << roll.left(20).toHex().toStdString();
    EXPECT_TRUE(roll.contains("Vendas de 05/03/2024 a 05/03/2024"));
    // This is the fixture's receipt 3, the instalment of 35 paid by client 10.
    EXPECT_TRUE(roll.contains("Rec.                  35,00 ANA PAULA"));
    // Client 1 occurs both in receipt 1 and in document 9, and neither may reach this roll.
    EXPECT_FALSE(roll.contains("CONSUMIDOR"));  // GRAVA_VENDAS_AVULSAS "S"
}

TEST_F(SalesScreens, SalesReportChecksItsFiltersAndForgetsItsCallerOnClose) {
    FormHandle<Tfrmrelven> form = openScreen<Tfrmrelven>();
    setTypedDate(form->JvDateEdit1, day);
    // Two different dates together with a shift number in Edit2 are the combination the screen
    // refuses.
    setTypedDate(form->JvDateEdit2, day.addDays(1));
    form->Edit2->setText(u"1"_s);
    {
        // Each script lives in its own block, so its answers serve only the action inside it.
        ScriptedDialogs answers{Answer::Ok};
        form->Edit2Exit();
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, u"Para emitir apenas um turno as datas devem ser iguais!!"_s);
        EXPECT_EQ(answers.shown()[0].title, u"Atenção"_s);
    }
    form->CheckBox3->setChecked(true);
    // click() emits the clicked signal, which setChecked() does not, and the test is about what
    // the click does to CheckBox3.
    form->CheckBox4->click();
    EXPECT_FALSE(form->CheckBox3->isChecked());
    form->Edit1->setText(u"999"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->Edit1Exit();
        EXPECT_EQ(answers.shown().at(0).text, u"Cliente Inválido!"_s);
    }
    form->Edit1->setText(u"10"_s);
    form->Edit1Exit();
    EXPECT_EQ(form->Label10->text(), u"ANA PAULA"_s);
    // Stands for a caller that left its name in the global; closing the screen has to empty it.
    OrigemChamada = u"RELVEN"_s;
    form->close();
    EXPECT_TRUE(OrigemChamada.isEmpty());
}

TEST_F(SalesScreens, SalesReportOfATouchScreenInARestaurant) {
    // Both globals are set ahead of openScreen because the presets checked below are made while
    // the screen opens.
    gTipoTela = u"TOUCH"_s;
    gTipoLoja = u"REST"_s;
    FormHandle<Tfrmrelven> form = openScreen<Tfrmrelven>();
    EXPECT_TRUE(form->CheckBox2->isChecked());
    // isVisibleTo asks whether the box itself was hidden, whatever the state of the window around
    // it.
    EXPECT_FALSE(form->CheckBox3->isVisibleTo(form.get()));
    EXPECT_FALSE(form->CheckBox4->isVisibleTo(form.get()));
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_EQ(form->radio1->itemIndex(), int(Situacao::Todas));
}

// No owner is logged in here. The operator may still choose Analítico and sees lucroabaixo appear,
// but printing puts the choice back to Sintético.
TEST_F(SalesScreens, ProductsSoldWithoutThePrivilegeIsOnlySintetico) {
    FormHandle<Tfrmrprv> form = openScreen<Tfrmrprv>();
    EXPECT_FALSE(form->lucroabaixo->isVisibleTo(form.get()));
    form->radio1->setItemIndex(Tfrmrprv::Analitico);
    // The click handler is called directly after the index is set from code, so that the
    // visibility of lucroabaixo follows the new choice.
    form->radio1Click();
    EXPECT_TRUE(form->lucroabaixo->isVisibleTo(form.get()));
    setTypedDate(form->maskdatain, day);
    setTypedDate(form->maskdatafin, day);
    {
        // Cancelling the set-up ends the run without a printout.
        ScriptedDialogs answers{Answer::Cancel};  // the printer set-up
        form->btnimprimirClick();
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].kind, DialogKind::Printer);
    }
    // The fallback to Sintético stays in place although the printing was cancelled.
    EXPECT_EQ(form->radio1->itemIndex(), Tfrmrprv::Sintetico);
    EXPECT_FALSE(form->lucroabaixo->isVisibleTo(form.get()));
}

TEST_F(SalesScreens, ProductsSoldPresetsHintsAndActivation) {
    // The two globals are needed before opening: the ticked boxes and the Extrato choice checked
    // next are presets.
    gTipoTela = u"TOUCH"_s;
    gMovf = u"S"_s;
    FormHandle<Tfrmrprv> form = openScreen<Tfrmrprv>();
    EXPECT_TRUE(form->CheckBox8->isChecked());
    EXPECT_TRUE(form->CheckBox3->isChecked());
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_EQ(form->radio1->itemIndex(), Tfrmrprv::Extrato);
    EXPECT_EQ(form->Panel2->text(),
              u"Ao colocar uma forma de pagamento, o  relatório  ficará\nimpreciso, pois, caso a venda tenha sido "
              u"feita com mais\nde uma forma, os valores dos  produtos não serão  divi-\ndidos proporcionalmente, de "
              u"acordo com a venda."_s);
    // One entry for each brand of the fixture's products, ACME and COR.
    EXPECT_EQ(form->dblmarca->count(), 2);
    // CheckBox8 is already ticked by the preset, so it takes two clicks to tick it anew; that
    // second click must bring CheckBox3 back.
    form->CheckBox3->setChecked(false);
    form->CheckBox8->click();  // unticked
    form->CheckBox8->click();
    EXPECT_TRUE(form->CheckBox3->isChecked());

    setTypedDate(form->maskdatain, day);
    form->Edit1->setText(u"10"_s);
    form->Edit2->setText(u"100"_s);
    form->Edit2Exit();
    EXPECT_EQ(form->Label14->text(), u"PARAFUSO"_s);
    // Activating the screen again clears the dates and the client but keeps the product code, as
    // the next three checks show.
    form->FormActivate();
    EXPECT_FALSE(typedDate(form->maskdatain).isValid());
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_EQ(form->Edit2->text(), u"100"_s);
    form->Edit2->setText(u"999"_s);
    ScriptedDialogs answers{Answer::Ok};
    form->Edit2Exit();
    EXPECT_EQ(answers.shown().at(0).text, u"Produto não encontrado!"_s);
    EXPECT_EQ(answers.shown().at(0).title, u"Atenção!"_s);
    saveScreenshot(*form, u"tfrmrprv"_s);
}

TEST_F(SalesScreens, ProductsSoldOnTheReceiptPrinterAsksFirst) {
    // Selects the start sequence ESC ! 0x09 that the roll is expected to begin with.
    gCompacta = 3;
    FormHandle<Tfrmrprv> form = openScreen<Tfrmrprv>();
    setTypedDate(form->maskdatain, day);
    setTypedDate(form->maskdatafin, day);
    {
        // With the answer No nothing may be written, so the roll file must not exist yet; this is
        // checked before the second run creates it.
        ScriptedDialogs answers{Answer::No};
        form->BitBtn3Click();
        EXPECT_EQ(answers.shown().at(0).text, u"Deseja emitir o relatório em bobina?"_s);
        EXPECT_EQ(answers.shown().at(0).title, u"Impressão"_s);
    }
    EXPECT_FALSE(QFile::exists(rollFile()));
    ScriptedDialogs answers{Answer::Yes};
    form->BitBtn3Click();
    const QByteArray roll = fileBytes(rollFile());
    // The name is padded to the roll's 40 columns: 7 characters of "LOJA UM" and 33 blanks.
    EXPECT_TRUE(roll.startsWith("\x1b!\x09\r\nLOJA UM" + QByteArray(33, ' ') + "\r\n"));
}

// "Extrato" with "Enviar e-mail em Excel" for a company that mails through
// the program: the workbook reaches the company's SMTP server, to the
// address of destvendas.txt, and stays in its folder; a second mail in the
// same minute keeps a workbook of its own beside the first; without an
// address the operator is told where to write it and where the workbook is.
TEST_F(SalesScreens, ProductsWorkbookGoesThroughTheCompanysMailServer) {
    const LoggedInOwner owner;
    SinkOnThread sink(SmtpSink::Mode::Plain, {}, {});  // no login
    // The company's mail settings point at the local sink, on whatever port it was given.
    module->zsqlite->execute(
        "insert into confnfe (emp_codigo, cfg_smtp, cfg_porta, cfg_ssl) values (1, '127.0.0.1', :p, 'N')",
        {{"p", QString::number(sink.port())}});
    db->execute("update empresa set emp_email = 'loja@exemplo.com.br', emp_lotes = 'N' where emp_empresa = 1");
    // The company row was read before the update, so the open list has to be refreshed to show the
    // new address and settings.
    dmvend->tblempresa->refresh();
    QFile destinations(gPastaSistema + u"destvendas.txt"_s);
    ASSERT_TRUE(destinations.open(QIODevice::WriteOnly));
    destinations.write("gerente@loja.com.br\r\n");
    destinations.close();
    gTipoTela = u"TOUCH"_s;  // "Extrato" and the mail preset
    // Both mails in one minute: the workbooks are named to the minute.
    if (const int second = QTime::currentTime().second(); second > 40) QTest::qWait((61 - second) * 1000);
    // Past second 40 the wait above runs into the next minute: at second 45 it lasts 16 seconds,
    // to second 1. Both mails then have at least some 19 seconds to fall within one minute.
    FormHandle<Tfrmrprv> form = openScreen<Tfrmrprv>();
    setTypedDate(form->maskdatain, day);
    setTypedDate(form->maskdatafin, day);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->btnimprimir, Qt::LeftButton);
        // Joining the texts means that one unexpected extra dialog would also fail the check.
        EXPECT_EQ(answers.texts().join(u'|').toStdString(), "O e-mail foi enviado com sucesso!");
    }
    const QList<QByteArray> mails = sink.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].contains("To: gerente@loja.com.br")) << mails[0].left(400).toStdString();
    const QStringList kept = QDir(gPastaSistema + u"exporta"_s).entryList({u"PROD*"_s}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].endsWith(u".xlsx"_s));
    EXPECT_TRUE(mails[0].contains(("filename=\"" + kept[0] + "\"").toUtf8()));
    // Kept to prove later that the second mail did not overwrite the first workbook.
    const QByteArray first = fileBytes(gPastaSistema + u"exporta/"_s + kept[0]);

    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->btnimprimir, Qt::LeftButton);
        EXPECT_EQ(answers.texts().join(u'|').toStdString(), "O e-mail foi enviado com sucesso!");
    }
    const QStringList both = QDir(gPastaSistema + u"exporta"_s).entryList({u"PROD*"_s}, QDir::Files);
    ASSERT_EQ(both.size(), 2) << both.join(u' ').toStdString();
    EXPECT_EQ(fileBytes(gPastaSistema + u"exporta/"_s + kept[0]), first);
    // The folder is listed by name and not by age, so the new workbook is whichever of the two was
    // not there before.
    const QString second = both[0] == kept[0] ? both[1] : both[0];
    // The sink keeps the earlier messages, so the second mail is at index 1.
    ASSERT_EQ(sink.messages().size(), 2);
    EXPECT_TRUE(sink.messages()[1].contains(("filename=\"" + second + "\"").toUtf8()));

    // Without destvendas.txt there is no address: the third click must end in a message that names
    // the folder, and the sink must still hold two mails.
    QFile::remove(destinations.fileName());
    ScriptedDialogs answers{Answer::Ok};
    QTest::mouseClick(form->btnimprimir, Qt::LeftButton);
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts()[0].startsWith(u"O e-mail não foi enviado!\nFalta o destinatário: "_s))
        << answers.texts()[0].toStdString();
    EXPECT_TRUE(answers.texts()[0].contains(u"A planilha está em "_s + QDir::toNativeSeparators(gPastaSistema)));
    EXPECT_EQ(sink.messages().size(), 2);
}

TEST_F(SalesScreens, DailyTotalsScreenSelectsAndCloses) {
    // Held by a plain pointer because the screen deletes itself once closed. The QPointer turns
    // null when that happens, where an owning handle would delete the form a second time.
    auto* form = new Tfrmrprvdia;
    QPointer<Tfrmrprvdia> alive(form);
    showScreen(*form);
    saveScreenshot(*form, u"tfrmrprvdia"_s);
    setTypedDate(form->maskdatain, day);
    setTypedDate(form->maskdatafin, day);
    form->btnimprimirClick();
    EXPECT_FALSE(form->isVisible());
    // Between closing and deletion the form still exists, which is when its query can be
    // inspected.
    EXPECT_TRUE(form->Query1->isActive());
    // A deferred deletion waits for the event loop, and none is running here, so the event is
    // delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

// A sale paid in two forms is one visit; a row's columns stay apart, a long
// name cut to its column.
TEST_F(SalesScreens, SalesReportCountsEachSaleOnceInColumnsThatDoNotMeet) {
    // All documents get the same full hour, with seconds, so that the column is tested at its full
    // width.
    db->execute("update orcamento set orc_hora = '09:48:14'");
    db->execute(
        "update orcamento set orc_nome = 'COMERCIAL DE FERRAGENS E MATERIAIS DE CONSTRUCAO SAO JOSE LTDA' "
        "where orc_numero = 2");
    db->execute(
        "update itensorca set pro_descricao = 'TINTA ACRILICA PREMIUM BRANCO NEVE FOSCO LAVAVEL ANTIMOFO SEM CHEIRO "
        "RENDIMENTO DE 380 METROS QUADRADOS' where orc_numero = 2");
    FormHandle<Tfrmrelven> form = openScreen<Tfrmrelven>();
    // Typed keys need an active window for the focus to work.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (MaskEdit* date : {form->JvDateEdit1, form->JvDateEdit2}) {
        date->setFocus();
        date->selectAll();
        QTest::keyClicks(date, day.toString(u"ddMMyyyy"_s));
    }
    QString title;
    // Prints once and returns the page model shown. The click does not return until the preview is
    // closed, so the scripted step must copy the model and the title before it closes the window.
    const auto print = [&](const QString& picture) {
        PageModel model;
        ScriptedModals preview{modalStep<ReportPreview>([&](ReportPreview& shown) {
            model = shown.model();
            title = shown.windowTitle();
            shown.resize(1280, 800);
            saveScreenshot(shown, picture);
            shown.close();
        })};
        QTest::mouseClick(form->btnimprimir, Qt::LeftButton);
        return model;
    };
    const PageModel plain = print(u"relacao_das_vendas"_s);
    EXPECT_EQ(title, u"Relação das Vendas"_s);
    QStringList texts;
    for (const Page& page : plain.pages) texts << page.texts();
    // Texts are joined with a bar so that neighbouring cells can be matched as one piece, such as
    // the heading followed by its count.
    const QString all = texts.join(u'|');
    // Documents 1, 2 (two forms), 7 (two instalments) and 10.
    EXPECT_TRUE(all.contains(u"Atendimentos|004|"_s)) << all.toStdString();
    // The row of document 2: hour, salesperson 01 and order number 2.
    EXPECT_TRUE(all.contains(u"|09:48:14|01|2|"_s)) << all.toStdString();
    QStringList overrun = overruns(plain);
    EXPECT_TRUE(overrun.isEmpty()) << overrun.join(u'\n').toStdString();
    // Document 1 is the first row under the headings. Date and amounts are checked only by their
    // cell type, the other columns by their text.
    const QMap<QString, QString> expectedUnder{{u"Data"_s, u"d"_s},      {u"Hora"_s, u"09:48:14"_s},
                                               {u"Ven"_s, u"01"_s},      {u"Pedido"_s, u"1"_s},
                                               {u"Cliente"_s, u"0010  ANA PAULA"_s},
                                               {u"Forma de Pagto"_s, u"DINHEIRO"_s},
                                               {u"Total"_s, u"n"_s},     {u"Desc."_s, u"n"_s}};
    QMap<QString, QString> under = underHeadings(plain);
    // Only the listed headings are compared, so the report may have further columns.
    for (auto it = expectedUnder.cbegin(); it != expectedUnder.cend(); ++it)
        EXPECT_EQ(under.value(it.key()), it.value()) << it.key().toStdString();

    // With the products and the costs, every column the report has.
    for (QCheckBox* option : {form->CheckBox3, form->CheckBox8}) {
        QStyleOptionButton box;
        box.initFrom(option);
        QTest::mouseClick(option, Qt::LeftButton, {},
                          option->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option).center());
        ASSERT_TRUE(option->isChecked()) << option->text().toStdString();
    }
    const PageModel withCost = print(u"relacao_das_vendas_com_custo"_s);
    overrun = overruns(withCost);
    EXPECT_TRUE(overrun.isEmpty()) << overrun.join(u'\n').toStdString();
    // The items under each document have columns of their own; the
    // documents' headings stay over the documents' figures.
    under = underHeadings(withCost);
    for (auto it = expectedUnder.cbegin(); it != expectedUnder.cend(); ++it)
        EXPECT_EQ(under.value(it.key()), it.value()) << it.key().toStdString();
    // The cost columns must hold real numbers, which a spreadsheet can add up, and not formatted
    // text.
    for (const QString& figure : {u"Custo"_s, u"Diferença"_s, u"Margem"_s})
        EXPECT_EQ(under.value(figure), u"n"_s) << figure.toStdString();
}

// Every report of the sales screens saved from its preview as a workbook:
// each heading stands over the column of the figures the page prints under
// it (the same report's PDF as the reference), and no text covers another.
// Over the fixture's day of every kind of sale, and over the next day, whose
// one sale of thousands has no note and no coupon (columns printed empty)
// and a product whose name is longer than its column.
TEST_F(SalesScreens, EveryReportSavedAsAWorkbookKeepsEachHeadingOverItsFigures) {
    // The analytic report below needs the owner's privilege; without it printing falls back to
    // Sintético.
    const LoggedInOwner owner;
    const QString longName =
        u"BISCOITO RECHEADO SABOR CHOCOLATE COM AVELA PACOTE FAMILIA 500 GRAMAS CAIXA"_s;  // 75 characters
    db->execute("update produtos set descricao = :d where pro_codigo = 200", {{"d", longName}});
    const QDate quietDay = day.addDays(1);
    addDocument(11, quietDay, "S", "5102", 1, "4999,95", 1);
    addItem(11, 1, 200, "3", "12,5", "37,5", "20");
    // The two item totals, 37,5 and 4962,45, add up to the document's 4999,95, a figure large
    // enough to need a thousands separator.
    addItem(11, 2, 100, "495,245", "10", "4962,45", "3100,5");
    addPayment(11, 1, 1, "4999,95");
    struct Case {
        const char* name;
        std::function<void(const QDate&)> print;
    };
    // The handles are declared outside the printing functions so that the screen outlives the call
    // that opened it. A later run opens its own screen first and then replaces the handle.
    std::unique_ptr<FormHandle<Tfrmrelven>> sales;
    std::unique_ptr<FormHandle<Tfrmrprv>> products;
    // Builds a printing function for one set of options, given as pointers to members because the
    // screen they belong to is opened only when the function runs.
    const auto salesReport = [&](std::initializer_list<QCheckBox* Tfrmrelven::*> options) {
        return [&, options](const QDate& from) {
            sales = std::make_unique<FormHandle<Tfrmrelven>>(openScreen<Tfrmrelven>());
            Tfrmrelven& form = **sales;
            typeDate(form.JvDateEdit1, from);
            typeDate(form.JvDateEdit2, from);
            for (QCheckBox* Tfrmrelven::*option : options) tick(form.*option);
            QTest::mouseClick(form.btnimprimir, Qt::LeftButton);
        };
    };
    const Case cases[] = {
        {"Relação das Vendas", salesReport({})},
        {"Relação das Vendas, produtos e custo",
         salesReport({&Tfrmrelven::CheckBox3, &Tfrmrelven::CheckBox8})},
        {"Total dia-a-dia", salesReport({&Tfrmrelven::CheckBox6})},
        {"Relação das Vendas de uma loja MADE",
         [&](const QDate& from) {
             // The shop type is a global read by the screen, so it is set just for this run and
             // cleared again; otherwise the cases after it would print as this kind of shop.
             gTipoLoja = u"MADE"_s;
             salesReport({})(from);
             gTipoLoja.clear();
         }},
        {"Produtos Vendidos, Analítico",
         [&](const QDate& from) {
             products = std::make_unique<FormHandle<Tfrmrprv>>(openScreen<Tfrmrprv>());
             Tfrmrprv& form = **products;
             typeDate(form.maskdatain, from);
             typeDate(form.maskdatafin, from);
             choose(form.radio1, Tfrmrprv::Analitico);
             QTest::mouseClick(form.btnimprimir, Qt::LeftButton);
         }},
    };
    // Five reports over two days make ten runs, each with a screen, a script and a temporary
    // folder of its own.
    for (const QDate& from : {day, quietDay})
    for (const Case& c : cases) {
        // Adds the report's name and the date to any failure inside the loop, as the checks are
        // the same for all runs.
        SCOPED_TRACE((QString::fromUtf8(c.name) + u' ' + from.toString(u"dd/MM"_s)).toStdString());
        HeadingCheck check;
        PageModel shown;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"relatorio.pdf"_s);
        {
            // The step runs while the preview is open: it copies the model, checks the headings
            // and saves the PDF, all of which is evaluated after the print call returns.
            ScriptedModals preview{modalStep<ReportPreview>([&](ReportPreview& p) {
                shown = p.model();
                check = checkHeadingsOverFigures(p);
                saveFromPreview(p, pdf);
            })};
            c.print(from);
        }
        EXPECT_TRUE(check.faults.isEmpty()) << check.faults.join(u'\n').toStdString();
        // Guards against an empty success: a report in which no heading was compared would have no
        // faults either.
        EXPECT_GT(check.checked, 0);
        const QStringList overrun = overruns(shown);
        EXPECT_TRUE(overrun.isEmpty()) << overrun.join(u'\n').toStdString();
        // Rows in the totals' style: 4.999,95, never 4999,95.
        static const QRegularExpression unseparated(u"\\d{4},\\d{2}"_s);
        // The pattern wants four digits right before the comma: it finds 4999,95 but not 4.999,95,
        // where the point leaves only three.
        const QString printed = pdfText(pdf);
        EXPECT_FALSE(printed.contains(unseparated)) << printed.toStdString();
    }
}

// "Produtos Vendidos", Analítico: a product's name longer than its column is
// cut to it; the PDF shows the line's figures each apart, as printed.
TEST_F(SalesScreens, AProductsLongNameNeverCoversItsFigures) {
    // Needed for Analítico to stay selected when the report is printed.
    const LoggedInOwner owner;
    db->execute("update produtos set descricao = :d where pro_codigo = 200",
                {{"d", u"BISCOITO RECHEADO SABOR CHOCOLATE COM AVELA PACOTE FAMILIA 500 GRAMAS CAIXA"_s}});
    // A document of 3 units at 12,5, which makes 37,5, with a cost of 20; client 1 is CONSUMIDOR,
    // the last word of the printed line.
    addDocument(11, day, "S", "5102", 1, "37,5", 1);
    addItem(11, 1, 200, "3", "12,5", "37,5", "20");
    addPayment(11, 1, 1, "37,5");
    FormHandle<Tfrmrprv> form = openScreen<Tfrmrprv>();
    typeDate(form->maskdatain, day);
    typeDate(form->maskdatafin, day);
    choose(form->radio1, Tfrmrprv::Analitico);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"analitico.pdf"_s);
    // Must exist before the click, which opens the preview and waits for it.
    ScriptedModals preview{modalStep<ReportPreview>([&](ReportPreview& p) { saveFromPreview(p, pdf); })};
    QTest::mouseClick(form->btnimprimir, Qt::LeftButton);
    const QStringList lines = pdfText(pdf).split(u'\n');
    // Looks for the beginning of the name only, since the end of it is cut off.
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [](const QString& l) { return l.contains(u"BISCOITO RECHEADO"_s); });
    // Stops the test here if the line is missing, because the iterator is dereferenced next.
    ASSERT_NE(line, lines.end());
    // The name itself contains blanks, so the figures are counted from the end of the line: the
    // last eight words. The gross profit is 37,50 - 20,00 = 17,50, and the margin is taken on the
    // cost: 17,50 / 20,00 = 87,50 %. A name running into the figures would change these words.
    const QStringList words = line->split(u' ', Qt::SkipEmptyParts);
    // Quantity, unit price, total, discount, cost, gross profit, margin, client.
    EXPECT_EQ(words.mid(words.size() - 8),
              (QStringList{u"3,000"_s, u"12,50"_s, u"37,50"_s, u"0,00"_s, u"20,00"_s, u"17,50"_s, u"87,50"_s,
                           u"CONSUMIDOR"_s}))
        << line->toStdString();
}

}  // namespace
