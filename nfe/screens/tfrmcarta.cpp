/*
 * The pages are built in the base class initializer, so EmpresaOrcamento and NumeroOrcamento must
 * be set before construction; later changes do not reach them.
 */
#include "nfe/screens/tfrmcarta.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "nfe/screens/cartacorrecao.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/pagemodel.h"

using namespace Qt::StringLiterals;

Tfrmcarta::Tfrmcarta(QWidget* parent)
    : ReportPreview(PaginasDaCarta(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento), parent) {
    setObjectName(u"frmcarta"_s);
    setWindowTitle(u"Carta de Correção"_s);
}
