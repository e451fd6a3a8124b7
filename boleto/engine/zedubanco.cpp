/*
 * Keeps one layout object for the selected bank and passes the operations on to it. A registry
 * maps each bank type to a factory; SetTipoCobranca looks the type up, builds the new layout and
 * swaps it in. The sizes, names and record builders read or called afterwards are those of that
 * object, so callers select the bank first. The payment place is the exception: its text is held
 * in the selector and filled from the layout on first read.
 */
#include "boleto/engine/zedubanco.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/zedubancobrasil.h"
#include "boleto/engine/zedubancoclass.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {

// The map is a local static, built on the first call, so a registration made during start-up finds
// it ready whatever the order in which source files are initialised.
std::map<TZEDuTipoCobranca, TZEDuBanco::Fabrica>& fabricas() {
    static std::map<TZEDuTipoCobranca, TZEDuBanco::Fabrica> registry{
        {TZEDuTipoCobranca::cobNenhum, [](TZEDuBanco& b) { return std::make_unique<TZEDuBancoClass>(b); }},
        {TZEDuTipoCobranca::cobBancoDoBrasil, [](TZEDuBanco& b) { return std::make_unique<TZEDuBancoBrasil>(b); }},
    };
    return registry;
}

}  // namespace

// Registering a type again replaces its factory. A layout already in use is not rebuilt; the new
// factory serves the next selection.
void TZEDuBanco::RegistrarBanco(TZEDuTipoCobranca tipo, Fabrica fabrica) { fabricas()[tipo] = std::move(fabrica); }

// Runs inside the constructor's initialiser list, because owner_ is a reference and the null check
// must come before it is bound.
TZEDuBoleto& TZEDuBanco::checkedOwner(TZEDuBoleto* owner) {
    if (!owner) throw BoletoError(u"Aowner deve ser do tipo TZEDuBoleto"_s);
    return *owner;
}

// The layout receives this selector while bancoClass_ is still null. Its constructor may use
// ZEDuBoleto(), as owner_ is declared and bound earlier, but must not call a forwarding method.
TZEDuBanco::TZEDuBanco(TZEDuBoleto* owner)
    : owner_(checkedOwner(owner)), bancoClass_(std::make_unique<TZEDuBancoClass>(*this)) {}

// Defined here and not in the header, where TZEDuBancoClass is incomplete and unique_ptr could not
// delete it.
TZEDuBanco::~TZEDuBanco() = default;

void TZEDuBanco::SetTipoCobranca(TZEDuTipoCobranca tipo) {
    // Selecting the current bank again is not a reset: sizes and layout versions written into the
    // object stay.
    if (tipo == tipoCobranca_) return;
    const auto fabrica = fabricas().find(tipo);
    // A bank whose layout is not part of this build is refused before the
    // current one is dropped, so the selector never stands on nothing.
    if (fabrica == fabricas().end()) throw BoletoError(u"Layout do banco não disponível nesta instalação."_s);
    // Built before anything is changed, so a factory that throws leaves the old bank fully in
    // place.
    auto novo = fabrica->second(*this);
    // A payment place still at the old bank's default follows the new bank.
    if (localPagamento_ == bancoClass_->LocalPagamentoPadrao()) localPagamento_.clear();
    // The swap must follow the comparison above, which needs the old bank's default. It also ends
    // the life of the old object, and with it references obtained from BancoClass() or
    // OrientacoesBanco().
    bancoClass_ = std::move(novo);
    tipoCobranca_ = tipo;
}

int TZEDuBanco::Numero() const { return bancoClass_->Numero; }
int TZEDuBanco::Digito() const { return bancoClass_->Digito; }
QString TZEDuBanco::Nome() const { return bancoClass_->Nome; }
int TZEDuBanco::TamanhoMaximoNossoNum() const { return bancoClass_->TamanhoMaximoNossoNum; }
void TZEDuBanco::SetTamanhoMaximoNossoNum(int tamanho) { bancoClass_->TamanhoMaximoNossoNum = tamanho; }
int TZEDuBanco::LayoutVersaoArquivo() const { return bancoClass_->LayoutVersaoArquivo; }
void TZEDuBanco::SetLayoutVersaoArquivo(int versao) { bancoClass_->LayoutVersaoArquivo = versao; }
int TZEDuBanco::LayoutVersaoLote() const { return bancoClass_->LayoutVersaoLote; }
void TZEDuBanco::SetLayoutVersaoLote(int versao) { bancoClass_->LayoutVersaoLote = versao; }
int TZEDuBanco::CasasDecimaisMoraJuros() const { return bancoClass_->CasasDecimaisMoraJuros; }
void TZEDuBanco::SetCasasDecimaisMoraJuros(int casas) { bancoClass_->CasasDecimaisMoraJuros = casas; }
const QStringList& TZEDuBanco::OrientacoesBanco() const { return bancoClass_->OrientacoesBanco; }

QString TZEDuBanco::LocalPagamento() {
    // Reading stores the default, which is why a bank change has to clear it. After a read under
    // bank A, the text equals A's default, is cleared on the switch, and the next read takes B's.
    if (localPagamento_.isEmpty()) localPagamento_ = bancoClass_->LocalPagamentoPadrao();
    return localPagamento_;
}

int TZEDuBanco::GetTamanhoAgencia() const { return bancoClass_->TamanhoAgencia; }
int TZEDuBanco::GetTamanhoCarteira() const { return bancoClass_->TamanhoCarteira; }
int TZEDuBanco::GetTamanhoConta() const { return bancoClass_->TamanhoConta; }
QString TZEDuBanco::CodigosMoraAceitos() const { return bancoClass_->CodigosMoraAceitos; }

int TZEDuBanco::CalcularTamanhoMaximoNossoNum(const QString& carteira, const QString& nossoNumero,
                                              const QString& convenio) {
    return bancoClass_->CalcularTamanhoMaximoNossoNum(carteira, nossoNumero, convenio);
}
QString TZEDuBanco::MontarCodigoBarras(const TZEDuTitulo& titulo) { return bancoClass_->MontarCodigoBarras(titulo); }
QString TZEDuBanco::MontarLinhaDigitavel(const QString& codigoBarras, const TZEDuTitulo& titulo) {
    return bancoClass_->MontarLinhaDigitavel(codigoBarras, titulo);
}
QString TZEDuBanco::MontarCampoNossoNumero(const TZEDuTitulo& titulo) {
    return bancoClass_->MontarCampoNossoNumero(titulo);
}
QString TZEDuBanco::MontarCampoCodigoCedente(const TZEDuTitulo& titulo) {
    return bancoClass_->MontarCampoCodigoCedente(titulo);
}
QString TZEDuBanco::MontarCampoCarteira(const TZEDuTitulo& titulo) { return bancoClass_->MontarCampoCarteira(titulo); }
void TZEDuBanco::GerarRegistroHeader400(int numeroRemessa, QStringList& linhas) {
    bancoClass_->GerarRegistroHeader400(numeroRemessa, linhas);
}
QString TZEDuBanco::GerarRegistroHeader240(int numeroRemessa) {
    return bancoClass_->GerarRegistroHeader240(numeroRemessa);
}
void TZEDuBanco::GerarRegistroTransacao400(const TZEDuTitulo& titulo, QStringList& linhas) {
    bancoClass_->GerarRegistroTransacao400(titulo, linhas);
}
QString TZEDuBanco::GerarRegistroTransacao240(TZEDuTitulo& titulo) {
    return bancoClass_->GerarRegistroTransacao240(titulo);
}
void TZEDuBanco::GerarRegistroTrailer400(QStringList& linhas) { bancoClass_->GerarRegistroTrailer400(linhas); }
QString TZEDuBanco::GerarRegistroTrailer240(QStringList& linhas) {
    return bancoClass_->GerarRegistroTrailer240(linhas);
}
