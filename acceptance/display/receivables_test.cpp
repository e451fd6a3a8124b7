// The receivables screens on a real display: the statement F11 opens from
// "Pagamento de Clientes" comes in front of it and takes keys while the
// chooser waits behind; a text report written while its preview shows (the
// "Relação de Contas a Receber") shows it every time, and once it is closed
// the screen behind takes keys again.

#include "acceptance/display/lanefixture.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/subsystems.h"
#include "app/testing/datamodulefixture.h"
#include "finance/frmpgto.h"
#include "finance/statements/frmextratocli.h"
#include "platform/device/portmap.h"
#include "platform/device/printerport.h"
#include "platform/textprint/textpreview.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/screens.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

class ReceivablesOnDisplay : public StartedDataModule {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        ASSERT_TRUE(x.connected()) << "no XTest on the lane's display";
        registerSubsystems();
        gTerminal = 50;
        db->execute(u"insert into cliente (cli_codigo, cli_nome) values (10, 'ANA PAULA')"_s);
    }
    XInput x;
};

TEST_F(ReceivablesOnDisplay, TheStatementOfF11ComesInFrontOfTheChooserAndTakesKeys) {
    Walkthrough steps;
    QTimer::singleShot(0, [] { openScreen(u"Tfrmpgto"_s); });
    const auto statement = [] { return screen::active<Tfrmextratocli>(); };
    steps
        .then(
            u"the chooser with the keys"_s,
            [] { return screen::active<Tfrmpgto>() && screen::hasKeys(screen::active<Tfrmpgto>()->Edit1); },
            [this] { x.key(XK_F11); })
        .then(
            u"the statement in front"_s, [statement] { return statement() && statement()->edtcodigo->isVisible(); },
            [this, statement] { x.click(statement()->edtcodigo); })
        .then(
            u"its client box with the keys"_s,
            [statement] { return statement() && screen::hasKeys(statement()->edtcodigo); },
            [this] { x.typeOver(u"1"_s); })  // the walk-in client
        .then(
            u"the key typed there"_s, [statement] { return statement() && statement()->edtcodigo->text() == u"1"; },
            [this, statement] { x.click(statement()->btnsair); })
        .then(
            u"the chooser in front again"_s, [] { return screen::active<Tfrmpgto>() != nullptr; },
            [this] { x.key(XK_Escape); })
        .then(u"the chooser closed"_s, [] { return QApplication::activeModalWidget() == nullptr; });
    walk(steps);
}

// A screen with a box to type into, behind the preview.
class Behind : public Form {
public:
    Behind() {
        setWindowTitle(u"Tela"_s);
        box = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(box);
        resize(400, 100);
    }
    QLineEdit* box;
};

// Pages written one by one while the preview shows them, as the listing
// does; closed, the report goes nowhere.
void previewWhileWriting() {
    TextReportSettings settings;
    settings.preview = true;
    settings.pageLines = 10;
    TextReport report(settings);
    report.setWriter([](TextReport& out) {
        for (int page = 1; page <= 4; ++page) {
            if (page > 1) out.newPage();
            for (int line = 1; line <= 10; ++line) out.print(line, 1, u"Conta %1"_s.arg(10 * page + line));
        }
    });
    report.setPrintDialog([](TextPrintChoice&) { return true; });
    PrinterPort port(PortMap{});
    report.close(port);
}

TEST_F(ReceivablesOnDisplay, APreviewWrittenWhileShownShowsEveryTimeAndGivesTheScreenBack) {
    Behind behind;
    showScreen(behind);
    for (int print = 1; print <= 8; ++print) {
        SCOPED_TRACE(print);
        behind.box->clear();
        Walkthrough steps;
        steps
            .then(
                u"the screen with the keys"_s, [&] { return screen::hasKeys(behind.box); },
                [] { QTimer::singleShot(0, previewWhileWriting); })
            .then(
                u"the preview in front, written whole"_s,
                [] {
                    auto* preview = screen::active<TextPreview>();
                    return preview && preview->isShowingModal();
                },
                [this] { x.click(buttonOf(screen::active<TextPreview>(), u"Fechar"_s)); })
            .then(
                u"the screen with the keys again"_s, [&] { return screen::hasKeys(behind.box); },
                [this] { x.type(u"12"_s); })
            .then(u"the typed text in its box"_s, [&] { return behind.box->text() == u"12"; });
        walk(steps);
    }
}

}  // namespace
