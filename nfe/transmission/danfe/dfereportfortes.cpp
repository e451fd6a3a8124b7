/*
 * Turns a report printer's settings into what printing and PDF output need: print options,
 * margins, a usable file name, a logo image and the PDF on disk. ConfigurarPDF has to run before
 * GravarPDF, because the temporary file is created beside the target and so needs the target's
 * folder to exist. A printer or logo that cannot be found is tolerated, while an unusable PDF
 * target raises EZEDuNFeException.
 */
#include "nfe/transmission/danfe/dfereportfortes.h"

#include "nfe/transmission/danfe/nfeexception.h"
#include "nfe/transmission/dfereport.h"
#include "nfe/transmission/pastaprograma.h"

#include "platform/report/pagemodel.h"
#include "platform/report/pdfexport.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace TDFeReportFortes {

PrintOptions ConfigurarImpressao(const TZEDuDFeReport& impressora) {
    PrintOptions opcoes;
    if (!impressora.Impressora.isEmpty() && QPrinterInfo::availablePrinterNames().contains(impressora.Impressora))
        opcoes.printerName = impressora.Impressora;
    opcoes.oneSided = true;
    // Zero or a negative count keeps the default number of copies in PrintOptions.
    if (impressora.NumCopias() > 0) opcoes.copies = impressora.NumCopias();
    if (impressora.MostraSetup && !impressora.MostraPreview)
        opcoes.dialog = [](QPrinter& printer) { return dialogs().choosePrinter(printer, u"Imprimir"_s); };
    return opcoes;
}

void AplicarMargens(Report& relatorio, const TZEDuDFeReport& impressora) {
    // A margin of 0.8 cm becomes 8 mm.
    relatorio.marginTop = impressora.MargemSuperior * 10;
    relatorio.marginBottom = impressora.MargemInferior * 10;
    relatorio.marginLeft = impressora.MargemEsquerda * 10;
    relatorio.marginRight = impressora.MargemDireita * 10;
}

QString ConfigurarPDF(const QString& arquivo) {
    QString nome = arquivo.trimmed();
    if (nome.isEmpty()) throw EZEDuNFeException(u"Erro ao gerar PDF. Arquivo não informado"_s);
    // A bare "nota.pdf" goes to the program folder. Either kind of slash counts as naming a
    // folder, so "pasta/nota.pdf" stays relative to the current directory.
    if (!nome.contains(u'/') && !nome.contains(u'\\')) nome = PastaPrograma() + nome;
    const QString pasta = QFileInfo(nome).path();
    if (!QDir(pasta).exists() && !QDir().mkpath(pasta))
        throw EZEDuNFeException(u"Erro ao gerar PDF. Diretório: "_s + pasta + u" não pode ser criado"_s);
    return nome;
}

bool CarregarLogo(QImage& imagem, const QString& logo) {
    // Cleared first, so the early return for an empty logo does not leave the caller's former
    // image in place.
    imagem = QImage();
    if (logo.isEmpty()) return false;
    // An existing file wins over embedded bytes. Latin-1 turns each character up to U+00FF into
    // one byte, so the text must hold the bitmap as one character per byte.
    if (QFileInfo(logo).isFile()) imagem.load(logo);
    else imagem.loadFromData(logo.toLatin1(), "BMP");
    return !imagem.isNull();
}

void GravarPDF(const PageModel& paginas, const QString& arquivo, const PdfInfo& info) {
    // Written beside the final name, checked whole, then moved over it.
    QTemporaryFile temporario(arquivo + u".XXXXXX"_s);
    if (!temporario.open())
        throw EZEDuNFeException(u"Não foi possível gravar %1: %2"_s.arg(arquivo, temporario.errorString()));
    // Closing keeps the file and its name, so the writer can open it by name. The object still
    // deletes it when a later step throws.
    temporario.close();
    try {
        writePdf(paginas, temporario.fileName(), info);
    } catch (const std::runtime_error& erro) {
        throw EZEDuNFeException(QString::fromStdString(erro.what()));
    }
    // The PDF writer does not report a failed write: a whole file ends with its trailer.
    QFile gravado(temporario.fileName());
    // The marker is five characters long; reading six leaves room for one line end after it.
    if (!gravado.open(QIODevice::ReadOnly) || gravado.size() < 6 || !gravado.seek(gravado.size() - 6) ||
        !gravado.read(6).contains("%%EOF"))
        throw EZEDuNFeException(u"Não foi possível gravar %1"_s.arg(arquivo));
    gravado.close();
    // A temporary file is private to its owner; the PDF is an ordinary document.
    QFile::setPermissions(temporario.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(temporario.fileName()).constData(), QFile::encodeName(arquivo).constData()) != 0)
        throw EZEDuNFeException(u"Não foi possível gravar %1"_s.arg(arquivo));
    // Reached only after the rename succeeded; until here the destructor has to remove the
    // temporary file on every throw.
    temporario.setAutoRemove(false);
}

}  // namespace TDFeReportFortes
