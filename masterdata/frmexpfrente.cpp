/*
 * Shows a small dialog whose Continuar button writes the front-end product file and whose Desistir
 * button just closes it. The work is done by writeFrontEndFile, on the data module's connection; a
 * refusal arrives as a FrontEndExportError and keeps the dialog open, while success is announced
 * and closes it.
 */
#include "masterdata/frmexpfrente.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "masterdata/frontendexport.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/waitcursor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmexpfrente::Tfrmexpfrente(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Exporta Dados para Frente de Caixa"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    resize(508, 181);
    auto* layout = new QVBoxLayout(this);
    RadioGroup1 = make<RadioGroup>(this, u"RadioGroup1"_s, u"Tipo de Serviço"_s,
                                   QStringList{u"Importação das vendas"_s, u"Exportação do produtos"_s});
    RadioGroup1->setColumns(2);
    layout->addWidget(RadioGroup1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btncontinuar = make<QPushButton>(this, u"btncontinuar"_s, u"Continuar"_s);
    btndesistir = make<QPushButton>(this, u"btndesistir"_s, u"Desistir"_s);
    buttons->addWidget(btncontinuar);
    buttons->addWidget(btndesistir);
    connectHandler(btncontinuar, &QPushButton::clicked, this, &Tfrmexpfrente::btncontinuarClick);
    connectHandler(btndesistir, &QPushButton::clicked, this, &Tfrmexpfrente::btndesistirClick);
}

void Tfrmexpfrente::btncontinuarClick() {
    try {
        // The wait cursor lives only as long as the try block, so it is gone before either message
        // box opens, on the error path too.
        WaitCursor busy;
        // Folder and file name are joined as they stand, so gPastaSistema has to end with a path
        // separator.
        writeFrontEndFile(*dmvend->zcon, gPastaSistema + u"produto.txt"_s);
    } catch (const FrontEndExportError& refused) {
        dialogs().error(refused.message());
        return;
    }
    dialogs().info(u"Exportação concluida!"_s, u"Exportação"_s);
    close();
}

void Tfrmexpfrente::btndesistirClick() { close(); }
