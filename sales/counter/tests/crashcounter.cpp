// The counter that the crash test cuts off: the program's data module on the
// folder given, the default counter open on it (offscreen) and the product
// scanned into a new sale. Once the item is stored it says "no meio <the
// document's number>" and waits, until the test kills it as a crash or a
// pulled plug ends a program: no clean-up runs.
//
//   crashcounter <program folder> <product code>

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/counter/frmbalcao0.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// What the counter would show is said on the output and answered No.
class SaidDialogs : public DialogService {
public:
    Answer showMessage(const MessageRequest& request) override {
        std::printf("MENSAGEM: %s\n", qPrintable(request.text));
        std::fflush(stdout);
        return Answer::No;
    }
    std::optional<QString> promptText(const TextPrompt&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const FileRequest&) override { return std::nullopt; }
    bool choosePrinter(QPrinter&, const QString&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SaidDialogs said;
    setDialogService(&said);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) return 2;
    Tdmvend module(arguments[1]);
    dmvend = &module;
    module.start();
    gTerminal = 0;
    gTipoLoja = u"LOJA"_s;
    gQtdVenda = u"AUTO"_s;
    gTela = u"TELA"_s;
    ClienteBalcao = 1;
    auto* counter = new Tfrmbalcao0;
    showScreen(*counter);
    counter->activateWindow();
    if (!QTest::qWaitForWindowActive(counter)) return 3;  // the parent test reports what was said
    counter->editbar->setFocus();
    counter->editbar->setText(arguments[2]);
    counter->dbeqtd->setFocus();
    counter->editbar->setFocus();
    const QDeadlineTimer patience(10000);
    auto stored = [&module] {
        return module.juxdados->value(u"select count(*) from itensorca where orc_numero = :orc"_s,
                                      {{u"orc"_s, NumeroOrcamento}})
                   .toInt() > 0;
    };
    while (!stored() && !patience.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("%s %d\n", stored() ? "no meio" : "sem item", NumeroOrcamento);
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
