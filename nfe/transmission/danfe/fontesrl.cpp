/*
 * Overwrites the font family of a form's controls in place, leaving bold and alignment as
 * designed.
 */
#include "nfe/transmission/danfe/fontesrl.h"

#include "nfe/transmission/danfe/formulariorl.h"

using namespace Qt::StringLiterals;

void AplicarFonte(TFormularioRL& formulario, const TFonte& fonte) {
    formulario.ParaCadaElemento([&fonte](ReportElement& e) {
        switch (fonte.Nome) {
        case TNomeFonte::nfTimesNewRoman:
            e.font.setFamily(u"Times New Roman"_s);
            break;
        case TNomeFonte::nfCourierNew:
            e.font.setFamily(u"Courier New"_s);
            // Relative to the current size, so a second call on the same form shrinks again: 9
            // becomes 8, then 7.
            e.font.setPointSizeF(e.font.pointSizeF() - 1);
            break;
        case TNomeFonte::nfArial:
            e.font.setFamily(u"Arial"_s);
            break;
        }
    });
}
