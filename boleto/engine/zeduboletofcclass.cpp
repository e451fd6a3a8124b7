/*
 * Keeps a print driver tied to its boleto component and works out the paths of the bank logo and
 * the proposed PDF. The link is changed only by the component's setter or by either destructor, so
 * both pointers stay in step. Paths are completed when first asked for and the result is kept.
 */
#include "boleto/engine/zeduboletofcclass.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/fieldformat.h"
#include "boleto/engine/zeduboleto.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>

using namespace Qt::StringLiterals;

namespace {

QString pastaDoPrograma() { return CaminhoComBarra(QCoreApplication::applicationDirPath()); }

}  // namespace

TZEDuBoletoFCClass::~TZEDuBoletoFCClass() {
    if (boleto_) boleto_->boletoFC_ = nullptr;
}

// Linking is left to the component, which updates both sides; null unlinks, and does nothing when
// there is no link.
void TZEDuBoletoFCClass::SetZEDuBoleto(TZEDuBoleto* boleto) {
    if (boleto) boleto->SetZEDuBoletoFC(this);
    else if (boleto_) boleto_->SetZEDuBoletoFC(nullptr);
}

QString TZEDuBoletoFCClass::DirLogo() {
    if (dirLogo_.isEmpty()) dirLogo_ = pastaDoPrograma() + u"Logos"_s;
    return dirLogo_;
}

void TZEDuBoletoFCClass::SetDirLogo(const QString& pasta) { dirLogo_ = CaminhoSemBarra(pasta); }

QString TZEDuBoletoFCClass::NomeArquivo() {
    // Folder and file part are completed separately: "fatura" gets the program folder, and
    // "C:\docs\" becomes "C:/docs/boleto". The result is stored, so a second call finds a full
    // path and keeps it.
    QString nome = nomeArquivo_.trimmed();
    nome.replace(u'\\', u'/');
    const qsizetype barra = nome.lastIndexOf(u'/');
    const QString pasta = barra >= 0 ? nome.left(barra + 1) : pastaDoPrograma();
    const QString arquivo = nome.mid(barra + 1).isEmpty() ? u"boleto"_s : nome.mid(barra + 1);
    nomeArquivo_ = (CaminhoComBarra(pasta) + arquivo).trimmed();
    return nomeArquivo_;
}

void TZEDuBoletoFCClass::SetNomeArquivo(const QString& nome) { nomeArquivo_ = nome; }

QString TZEDuBoletoFCClass::ArquivoLogo() {
    // An unlinked driver counts as bank 0 and looks for 000.bmp.
    const int numero = boleto_ ? boleto_->Banco().Numero() : 0;
    return CaminhoComBarra(DirLogo()) + ZerosAEsquerda(numero, 3) + u".bmp"_s;
}

void TZEDuBoletoFCClass::CarregarLogo(QImage& figura) {
    const QString arquivo = ArquivoLogo();
    // Loaded into a local image first, so an unreadable file leaves the caller's picture as it
    // was.
    QImage logo;
    if (QFile::exists(arquivo) && logo.load(arquivo)) figura = logo;
}

void TZEDuBoletoFCClass::Imprimir() {
    if (!boleto_) throw BoletoError(u"Componente não está associado a ZEDuBoleto"_s);
    if (boleto_->ListadeBoletos().isEmpty()) throw BoletoError(u"Lista de Boletos está vazia"_s);
}
