/*
 * Turns the shared print options into printer settings, a PDF folder and formatted numbers.
 * Derived reports change the results by overriding MontarPathPDF and the two formatting methods;
 * printSettings works from the public fields and the copy count at the moment it is called.
 */
#include "nfe/transmission/dfereport.h"

#include "nfe/transmission/pastaprograma.h"
#include "platform/report/reportprinter.h"

#include <QLocale>
#include <cmath>

using namespace Qt::StringLiterals;

TZEDuDFeReport::TZEDuDFeReport() : Sistema(u"Projeto ZEDu"_s) {}

TZEDuDFeReport::~TZEDuDFeReport() = default;

void TZEDuDFeReport::SetNumCopias(int valor) {
    if (valor >= 0) numCopias_ = valor;
}

void TZEDuDFeReport::SetPathPDF(const QString& valor) { pathPDF_ = ComBarraFinal(valor); }

QString TZEDuDFeReport::PathPDF() {
    QString pasta = pathPDF_.trimmed();
    if (pasta.isEmpty()) pasta = PastaPrograma() + u"pdf/"_s;
    // The slash is added again because an override of MontarPathPDF may return a folder without
    // one. The base version returns the folder unchanged.
    if (UsaSeparadorPathPDF) pasta = ComBarraFinal(MontarPathPDF(pasta));
    return pasta;
}

PrintSettings TZEDuDFeReport::printSettings() const {
    PrintSettings settings;
    if (printerInstalled(Impressora)) settings.printerName = Impressora;
    settings.documentName = NomeDocumento;
    settings.copies = numCopias_;
    settings.showSetup = MostraSetup && !MostraPreview;
    settings.showProgress = MostraStatus;
    settings.preview = MostraPreview;
    return settings;
}

QString TZEDuDFeReport::MontarPathPDF(const QString& pasta) { return pasta; }

QString TZEDuDFeReport::FormatarQuantidade(double valor, bool forcarDecimais) const {
    double inteira = 0;
    // modf returns the fraction: 2.5 gives 0.5 and takes the configured decimals, while 3 gives 0
    // and is written below as "3" unless decimals are forced.
    if (std::modf(valor, &inteira) > 0 || forcarDecimais)
        return FormatarComMascara(valor, CasasDecimais.Formato == TDetFormato::tdetInteger
                                             ? MascaraDeCasas(CasasDecimais.qCom())
                                             : CasasDecimais.MaskqCom);
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // Without this the Brazilian locale would group thousands, writing 1500 as "1.500".
    brasil.setNumberOptions(QLocale::OmitGroupSeparator);
    return brasil.toString(valor, 'f', QLocale::FloatingPointShortest);
}

// Unlike a quantity, a whole price also goes through the mask. With tdetInteger the mask is built
// from a number of places; otherwise the configured mask is taken as it is.
QString TZEDuDFeReport::FormatarValorUnitario(double valor) const {
    return FormatarComMascara(valor, CasasDecimais.Formato == TDetFormato::tdetInteger
                                         ? MascaraDeCasas(CasasDecimais.vUnCom())
                                         : CasasDecimais.MaskvUnCom);
}
