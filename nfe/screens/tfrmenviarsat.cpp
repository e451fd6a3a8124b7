/*
 * Runs the export of one typed month over the route the operator picks, and shows its status and
 * transfer rate while it works. The constructor lays out the route choice and the two progress
 * labels. The click builds a work object for a single run, whose callbacks write back into this
 * form.
 */
#include "nfe/screens/tfrmenviarsat.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "nfe/screens/satxmlexport.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/waitcursor.h"

#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmenviarsat::Tfrmenviarsat(QWidget* parent)
    : AccountantExportForm(parent), encerrarPrograma([] { QCoreApplication::quit(); }) {
    setObjectName(u"frmenviarsat"_s);
    rgenvio = make<RadioGroup>(fields_, u"rgenvio"_s, u"Enviar através de"_s,
                               QStringList{u"Transferência por FTP"_s, u"e-mail"_s});
    rgenvio->setColumns(2);
    // Index 1 is e-mail, so that route is preselected. btnenviarClick reads index 0 as FTP, which
    // ties it to the order of these captions.
    rgenvio->setItemIndex(1);
    rows_.row(QString(), rgenvio);

    auto* progress = new QWidget(this);
    lbltaxa = make<QLabel>(progress, u"lbltaxa"_s);
    lbltransferidos = make<QLabel>(progress, u"lbltransferidos"_s);
    auto* lines = new QVBoxLayout(progress);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(lbltaxa);
    lines->addWidget(lbltransferidos);
    finishLayout(rgenvio->button(1), progress);
    resize(560, 280);
}

void Tfrmenviarsat::showProgress(qint64 sent, qint64 total, double seconds) {
    lbltaxa->setText(satRateText(sent, seconds));
    lbltransferidos->setText(satTransferredText(sent, total));
}

void Tfrmenviarsat::btnenviarClick() {
    bool ended = false;
    {
        // The inner block ends the busy cursor and destroys the export before the status is
        // cleared and the program may quit; `ended` lives outside it to carry the result.
        WaitCursor busy;
        SatXmlExport work(company(), conf(), gPastaSistema, *dmvend->juxdados);
        work.caFile = smtpCaFile;
        work.ftpPort = ftpPort;
        work.OnStatus = [this](const QString& text) { showStatus(text); };
        work.OnProgress = [this](qint64 sent, qint64 total, double seconds) { showProgress(sent, total, seconds); };
        ended =
            work.run(edtmes->text(), rgenvio->itemIndex() == 0 ? SatXmlExport::Route::Ftp : SatXmlExport::Route::Mail);
    }
    showStatus({});
    if (ended) encerrarPrograma();
}
