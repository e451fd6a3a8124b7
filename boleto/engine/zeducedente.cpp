/*
 * Normalises the payee's agency, account and document as they are set, and throws on a value that
 * does not fit, leaving the stored one unchanged. Widths come from the bank selected at that
 * moment, so the bank must be chosen first.
 */
#include "boleto/engine/zeducedente.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/fieldformat.h"
#include "boleto/engine/zeduboleto.h"
#include "platform/text/cpfcnpj.h"

using namespace Qt::StringLiterals;

namespace {

// A number other than 0 is zero-filled to the bank's width; anything else
// (0, letters, a dash) is kept as typed.
QString numeroNaLargura(const QString& texto, int largura, const QString& campo) {
    std::int64_t numero = 0;
    if (!LerInteiro(texto, numero) || numero == 0) return texto;
    // The width is compared with the parsed number, so leading zeros typed in do not count: at
    // width 4, 123 becomes "0123".
    if (QString::number(numero).size() > largura)
        throw BoletoError(u"Tamanho Máximo da %1 é: %2"_s.arg(campo).arg(largura));
    return ZerosAEsquerda(numero, largura);
}

QString formatarCNPJ(const QString& d) {
    return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
}

QString formatarCPF(const QString& d) {
    return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

}  // namespace

void TZEDuCedente::SetAgencia(const QString& texto) {
    if (texto == agencia_) return;
    agencia_ = numeroNaLargura(texto, owner_.Banco().GetTamanhoAgencia(), u"Agência"_s);
}

void TZEDuCedente::SetConta(const QString& texto) {
    if (texto == conta_) return;
    conta_ = numeroNaLargura(texto, owner_.Banco().GetTamanhoConta(), u"Conta"_s);
}

void TZEDuCedente::SetCNPJCPF(const QString& texto) {
    if (texto == cnpjcpf_) return;
    const QString digitos = SomenteNumeros(texto);
    if (digitos.isEmpty()) {
        cnpjcpf_.clear();
        return;
    }
    // TipoInscricao decides the rule, so it must be set before the document.
    if (TipoInscricao == TZEDuPessoaCedente::pJuridica) {
        if (digitos.size() < 14) throw BoletoError(u"CNPJ deve ter 14 dígitos. (Apenas números)"_s);
        // Surplus digits are dropped from the left: of 16 digits the last 14 are checked and kept.
        const QString cnpj = digitos.right(14);
        if (!ValidaCNPJ(cnpj)) throw BoletoError(u"CNPJ inválido."_s);
        cnpjcpf_ = formatarCNPJ(cnpj);
    } else {
        if (digitos.size() < 11) throw BoletoError(u"CPF deve ter 11 dígitos. (Apenas números)"_s);
        const QString cpf = digitos.right(11);
        // Eleven equal digits satisfy the CPF check-digit arithmetic, so they need a refusal of
        // their own.
        if (cpf.count(cpf.front()) == cpf.size()) throw BoletoError(u"CPF inválido !"_s);
        if (!ValidaCPF(cpf)) throw BoletoError(u"CPF inválido."_s);
        cnpjcpf_ = formatarCPF(cpf);
    }
}
