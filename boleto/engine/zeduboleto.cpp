/*
 * Guards and runs the two outputs of a set of titles, the printed boletos and the remittance file.
 * Both paths check the payee and the payers' CEPs first, so a bad run stops before a page or a
 * record is made. Printing then passes to the linked driver, which reads the titles back through
 * its pointer to this component, while the remittance gathers the bank's records in one list and
 * writes them at the end. Bank and payee have to be filled in before titles are added, since
 * titles take defaults and widths from them.
 */
#include "boleto/engine/zeduboleto.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/camposimpressos.h"
#include "boleto/engine/fieldformat.h"
#include "boleto/engine/remittancefile.h"
#include "boleto/engine/zeduboletofcclass.h"
#include "platform/text/cep.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Before anything is printed or written: the bank refuses a title without
// the payer's CEP, so every such payer is named at once.
void recusarSacadosSemCep(const TListadeBoletos& titulos) {
    QStringList semCep;
    for (qsizetype i = 0; i < titulos.Count(); ++i)
        if (bankCep(titulos[i].Sacado.CEP).isEmpty()) semCep << titulos[i].Sacado.NomeSacado;
    if (!semCep.isEmpty()) throw BoletoError(missingCepMessage(semCep));
}

}  // namespace

TZEDuBoleto::TZEDuBoleto() = default;

// The driver is not owned and may outlive this object, so its pointer back is cleared here.
TZEDuBoleto::~TZEDuBoleto() {
    if (boletoFC_) boletoFC_->boleto_ = nullptr;
}

void TZEDuBoleto::SetZEDuBoletoFC(TZEDuBoletoFCClass* driver) {
    if (driver == boletoFC_) return;
    if (boletoFC_) boletoFC_->boleto_ = nullptr;
    boletoFC_ = nullptr;
    if (!driver) return;
    // The driver may still belong to another component; that one must forget it first, or two
    // components would point at one driver.
    if (driver->boleto_) driver->boleto_->boletoFC_ = nullptr;
    driver->boleto_ = this;
    boletoFC_ = driver;
}

// The title copies its defaults from bank and payee at this moment; a payee changed later does not
// alter titles already added.
TZEDuTitulo& TZEDuBoleto::AdicionarTitulo() { return titulos_.Add(std::make_unique<TZEDuTitulo>(*this)); }

void TZEDuBoleto::VerificarDadosCedente() const {
    // Blank text counts as missing, and the first missing field throws, so the operator sees one
    // message at a time in the order below.
    auto exigir = [](const QString& valor, const char16_t* mensagem) {
        if (valor.trimmed().isEmpty()) throw BoletoError(QString::fromUtf16(mensagem));
    };
    exigir(cedente_.Nome, u"Nome do cedente não informado");
    exigir(cedente_.Conta(), u"Conta não informada");
    exigir(cedente_.ContaDigito, u"Dígito da conta não informado");
    exigir(cedente_.Agencia(), u"Agência não informada");
    exigir(cedente_.AgenciaDigito, u"Dígito da agência não informado");
}

void TZEDuBoleto::Imprimir() {
    if (!boletoFC_) throw BoletoError(u"Nenhum componente \"ZEDuBoletoFC\" associado"_s);
    verificarParaImprimir();
    boletoFC_->Imprimir();
}

void TZEDuBoleto::Verificar() {
    verificarParaImprimir();
    // The fields made are thrown away; only the exceptions matter. No driver is needed, and an
    // empty list passes here although the driver refuses it.
    for (qsizetype i = 0; i < titulos_.Count(); ++i) camposImpressos(*this, titulos_[i]);
}

void TZEDuBoleto::verificarParaImprimir() const {
    if (banco_.Numero() == 0) throw BoletoError(u"Banco não definido, impossível listar boleto"_s);
    VerificarDadosCedente();
    recusarSacadosSemCep(titulos_);
}

QString TZEDuBoleto::GerarRemessa(int numeroRemessa) {
    if (titulos_.isEmpty()) throw BoletoError(u"Lista de Boletos está vazia"_s);
    VerificarDadosCedente();
    recusarSacadosSemCep(titulos_);
    if (NomeArqRemessa.trimmed().isEmpty()) throw BoletoError(u"Nome do arquivo de remessa não informado"_s);
    // The folder is created when it does not exist, which is why the checks that need no disk come
    // before it.
    if (DirArqRemessa.isEmpty() || !QDir().mkpath(DirArqRemessa))
        throw BoletoError(u"Diretório inválido:\r\n%1"_s.arg(DirArqRemessa));
    const QString caminho = DirArqRemessa + u'/' + NomeArqRemessa;

    QStringList itens;
    // The 400 writers append to the shared list themselves, while the 240 writers return their
    // text for this loop to add.
    if (LayoutRemessa == TZEDuLayoutRemessa::c400) {
        banco_.GerarRegistroHeader400(numeroRemessa, itens);
        for (qsizetype i = 0; i < titulos_.Count(); ++i) banco_.GerarRegistroTransacao400(titulos_[i], itens);
        banco_.GerarRegistroTrailer400(itens);
    } else {
        itens << banco_.GerarRegistroHeader240(numeroRemessa);
        for (qsizetype i = 0; i < titulos_.Count(); ++i) itens << banco_.GerarRegistroTransacao240(titulos_[i]);
        const QString trailer = banco_.GerarRegistroTrailer240(itens);  // sees the records so far
        itens << trailer;
    }
    // Nothing has reached the disk yet: a title the bank refuses throws above and leaves no
    // half-written file.
    QStringList linhas = remittanceLines(itens);
    if (RemoveAcentosArqRemessa)
        for (QString& linha : linhas) linha = RemoverAcentos(linha);
    writeRemittanceFile(caminho, linhas, SufixoArqPendente);
    return caminho;
}
