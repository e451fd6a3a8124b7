/*
 * Normalises a title's values against its owner's bank and payee, and keeps the protest date and
 * the protest days consistent with the due date. The setters depend on order: carteira and
 * Convenio come before the nosso número, and the protest fields before the due date.
 */
#include "boleto/engine/zedutitulo.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/fieldformat.h"
#include "boleto/engine/zeduboleto.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

bool diaUtil(const QDate& d) { return d.dayOfWeek() <= 5; }

// Monday-to-Friday days d with inicio < d <= fim (no holiday calendar).
int diasUteisEntre(const QDate& inicio, const QDate& fim) {
    // From a Friday to the next Tuesday this counts Monday and Tuesday, 2 days; an end on or
    // before the start gives 0.
    int dias = 0;
    for (QDate d = inicio.addDays(1); d <= fim; d = d.addDays(1))
        if (diaUtil(d)) ++dias;
    return dias;
}

// Inverse of the count above: 2 days after a Friday is the next Tuesday, and n of 0 returns the
// start itself.
QDate enesimoDiaUtilApos(const QDate& inicio, int n) {
    QDate d = inicio;
    while (n > 0) {
        d = d.addDays(1);
        if (diaUtil(d)) --n;
    }
    return d;
}

}  // namespace

// The initialisers read the parameter because owner_ is declared after these members and is not
// yet bound when they are built.
TZEDuTitulo::TZEDuTitulo(TZEDuBoleto& owner)
    : LocalPagamento(owner.Banco().LocalPagamento()),
      CarteiraEnvio(owner.Cedente().ResponEmissao == TZEDuResponEmissao::tbCliEmite ? TZEDuCarteiraEnvio::tceCedente
                                                                                    : TZEDuCarteiraEnvio::tceBanco),
      CaracTitulo(owner.Cedente().CaracTitulo), owner_(owner) {}

void TZEDuTitulo::SetVencimento(const QDate& data) {
    if (data == vencimento_) return;
    vencimento_ = data;
    if (!vencimento_.isValid()) return;
    const bool uteis = TipoDiasProtesto == TZEDuTipoDiasProtesto::diUteis;
    // A protest date already present wins and the days are recounted. With 5 calendar days and due
    // day 10, the first call sets protest on day 15; moving the due date to day 12 then keeps day
    // 15 and leaves 3 days.
    if (DataProtesto.isValid()) {
        DiasDeProtesto =
            uteis ? diasUteisEntre(vencimento_, DataProtesto) : int(std::abs(vencimento_.daysTo(DataProtesto)));
    } else if (DiasDeProtesto > 0) {
        DataProtesto = uteis ? enesimoDiaUtilApos(vencimento_, DiasDeProtesto) : vencimento_.addDays(DiasDeProtesto);
    }
}

void TZEDuTitulo::SetNossoNumero(const QString& texto) {
    const QString digitos = SomenteNumeros(texto);
    // The maximum can depend on carteira and Convenio; changing either later does not refit a
    // number already stored.
    const int maximo = owner_.Banco().CalcularTamanhoMaximoNossoNum(carteira_, digitos, owner_.Cedente().Convenio);
    if (digitos.size() > maximo) throw BoletoError(u"Tamanho Máximo do Nosso Número é: %1"_s.arg(maximo));
    nossoNumero_ = CompletarEsquerda(digitos, maximo, u'0');
}

void TZEDuTitulo::SetCarteira(const QString& texto) {
    if (texto == carteira_) return;
    std::int64_t numero = 0;
    if (!LerInteiro(texto, numero) || numero == 0) {
        carteira_ = texto;
        return;
    }
    const int largura = owner_.Banco().GetTamanhoCarteira();
    // Width 0 (no bank selected) empties a numeric carteira; a real width
    // never cuts digits off.
    if (largura > 0 && QString::number(numero).size() > largura)
        throw BoletoError(u"Tamanho Máximo da Carteira é: %1"_s.arg(largura));
    carteira_ = ZerosAEsquerda(numero, largura);
}

void TZEDuTitulo::SetValorDocumento(Currency valor) { valorDocumento_ = ArredondarABNT(valor, 2); }

void TZEDuTitulo::SetCodigoMora(const QString& texto) {
    if (texto == codigoMora_) return;
    // An empty code is never among the accepted ones.
    if (texto.isEmpty() || !owner_.Banco().CodigosMoraAceitos().contains(texto))
        throw BoletoError(u"Código de Mora/Juros informado não é permitido para este banco!"_s);
    codigoMora_ = texto;
}
