#include "boleto/engine/zeduboletofcfortes.h"

#include "boleto/engine/zeduboletofcfortesfr.h"
#include "platform/report/reportprinter.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/dialogs.h"

#include <QPrinter>

using namespace Qt::StringLiterals;

void TZEDuBoletoFCFortes::Imprimir() {
    TZEDuBoletoFCClass::Imprimir();
    PageModel paginas;
    {
        TZEDuBoletoFCFortesFr form(*this);
        paginas = form.Preparar();
    }
    if (MostrarPreview) {
        ReportPreview preview(std::move(paginas));
        preview.showModal();
        return;
    }
    PrintOptions opcoes;
    if (NumCopias > 0) opcoes.copies = NumCopias;
    if (MostrarSetup) opcoes.dialog = [](QPrinter& printer) { return dialogs().choosePrinter(printer, u"Imprimir"_s); };
    printReport(paginas, opcoes);
}
