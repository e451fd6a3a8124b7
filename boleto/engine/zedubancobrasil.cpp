/*
 * Builds the nosso número, the bar code's free field and the printed fields for Banco do Brasil.
 * The length of the payee's convênio, together with the carteira, decides how many digits the
 * title's own number may have. MontarNossoNumeroCompleto joins convênio and number into 11 or 17
 * digits, and the bar code, check digit and printed number start from that result. The payee is
 * read anew on each call, so convênio and carteira must be set before a number is sized.
 */
#include "boleto/engine/zedubancobrasil.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/fieldformat.h"
#include "boleto/engine/zeducedente.h"
#include "boleto/engine/zedutitulo.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString tamanhoMaximoNossoNumero(int tamanho) { return u"Tamanho Máximo do Nosso Número é: %1"_s.arg(tamanho); }

// Left-fills with zeros to `width`; digits that would be cut off are refused
// unless they are leading zeros.
QString preencherSemCortar(const QString& digitos, int width, const QString& mensagem) {
    if (digitos.size() <= width) return CompletarEsquerda(digitos, width, u'0');
    const QString excesso = digitos.left(digitos.size() - width);
    // With width 5, 0012345 has the excess 00 and becomes 12345, while 1012345 has the excess 10
    // and is refused.
    if (excesso.count(u'0') != excesso.size()) throw BoletoError(mensagem);
    return digitos.right(width);
}

bool umaDe(const QString& carteira, std::initializer_list<QString> lista) {
    return std::find(lista.begin(), lista.end(), carteira) != lista.end();
}

}  // namespace

TZEDuBancoBrasil::TZEDuBancoBrasil(TZEDuBanco& owner) : TZEDuBancoClass(owner) {
    Digito = 9;
    Nome = u"Banco do Brasil"_s;
    Numero = 1;
    TamanhoMaximoNossoNum = 0;  // the size comes from CalcularTamanhoMaximoNossoNum
    TamanhoConta = 12;
    TamanhoAgencia = 4;
    TamanhoCarteira = 2;
    CodigosMoraAceitos = u"123"_s;
}

// Callers rely on getting 1 to 7 characters without outer blanks: their length branches end with 7
// as the remaining case.
QString TZEDuBancoBrasil::convenio() const {
    const QString c = Cedente().Convenio.trimmed();
    if (c.isEmpty()) throw BoletoError(u"Banco do Brasil requer que o Convênio do Cedente seja informado."_s);
    // No composition of the bank fits a longer convênio.
    if (c.size() > 7) throw BoletoError(u"Convênio do Banco do Brasil deve ter no máximo 7 dígitos."_s);
    return c;
}

// The convênio argument is ignored; the length comes from the payee, as it does when the number is
// later composed.
int TZEDuBancoBrasil::CalcularTamanhoMaximoNossoNum(const QString& carteira, const QString& nossoNumero,
                                                    const QString&) {
    return tamanhoNossoNumero(carteira, nossoNumero);
}

// Returns the size of the title's own part: 7 for convênio 1234, 5 for 123456 and 10 for 1234567.
// The free form of 17 is chosen by the number itself, once it has more than 10 characters and the
// carteira permits it.
int TZEDuBancoBrasil::tamanhoNossoNumero(const QString& carteira, const QString& nossoNumero) const {
    const QString c = convenio();
    const QString k = carteira.trimmed();
    if (k.isEmpty())
        throw BoletoError(u"Banco do Brasil requer que a carteira seja informada antes do Nosso Número."_s);
    const qsizetype n = nossoNumero.trimmed().size();
    if (n > 10 && ((c.size() == 6 && umaDe(k, {u"16"_s, u"18"_s})) || (c.size() == 7 && k == u"18"_s))) {
        // With a 7-digit convênio the free form is the convênio and 10 digits:
        // a number that does not start with it would lose digits.
        if (c.size() == 7) {
            // Filling to 17 first lines up shorter numbers. With convênio 1234567, the 11-digit
            // 12345678901 gets the prefix 0000001 and is refused, while 01234567890 gets seven
            // zeros and passes, as its last 10 digits hold the whole value.
            const QString prefixo = CompletarEsquerda(nossoNumero.trimmed(), 17, u'0').left(7);
            if (prefixo != c && prefixo != u"0000000"_s)
                throw BoletoError(u"Nosso Número de 17 dígitos deve começar pelo Convênio %1."_s.arg(c));
        }
        return 17;
    }
    if (c.size() <= 4) return 7;
    // Convênio of 5 or 6 digits: its own 6 digits and a 5-digit sequence.
    if (c.size() <= 6) return 5;
    return 10;
}

// True for the 6-digit convênio alone. A 7-digit one can also reach 17 digits, but its number
// contains the convênio and its free field is laid out differently.
bool TZEDuBancoBrasil::nossoNumeroLivre(const TZEDuTitulo& titulo) const {
    const QString k = titulo.Carteira().trimmed();
    return umaDe(k, {u"16"_s, u"18"_s}) && convenio().size() == 6 &&
           tamanhoNossoNumero(titulo.Carteira(), titulo.NossoNumero()) == 17;
}

// The width is worked out again because convênio or carteira may have changed since the number was
// stored. For example, 0000000042 under a convênio that is now 123456 drops five zeros and gives
// 12345600042.
QString TZEDuBancoBrasil::MontarNossoNumeroCompleto(const TZEDuTitulo& titulo) const {
    const QString c = convenio();
    const int tamanho = tamanhoNossoNumero(titulo.Carteira(), titulo.NossoNumero());
    const QString n = titulo.NossoNumero();
    const QString excede = tamanhoMaximoNossoNumero(tamanho);
    if (nossoNumeroLivre(titulo)) return preencherSemCortar(n, 17, excede);
    if (c.size() <= 4) return CompletarEsquerda(c, 4, u'0') + preencherSemCortar(n, 7, excede);
    if (c.size() <= 6) return CompletarEsquerda(c, 6, u'0') + preencherSemCortar(n, 5, excede);
    // A 17-digit number of a 7-digit convênio already starts with it.
    if (n.size() == 17 && n.startsWith(c)) return c + n.right(10);
    // Also takes 17-digit numbers that begin with seven zeros: those zeros are dropped and the
    // convênio takes their place.
    return c + preencherSemCortar(n, 10, excede);
}

QString TZEDuBancoBrasil::CalcularDigitoNossoNumero(const TZEDuTitulo& titulo) {
    // Weights 9 down to 2 from the right; the remainder itself is the digit.
    CalcDigito.Formula = TZEDuFormulaDigito::Modulo11;
    CalcDigito.PesoInicial = 9;
    CalcDigito.PesoFinal = 2;
    CalcDigito.PesoAtual = 0;
    CalcDigito.Documento = MontarNossoNumeroCompleto(titulo);
    CalcDigito.CalcularDigito();
    // A remainder modulo 11 runs from 0 to 10, and 10 does not fit in one digit, hence the X.
    return CalcDigito.Resto == 10 ? u"X"_s : QString::number(CalcDigito.Resto);
}

// Each branch yields 25 digits when the carteira has two: 6 + 17 + 2 for the free form, 6 + 17 + 2
// for a 7-digit convênio, and 11 + 4 + 8 + 2 for the shorter ones. A change to one part must keep
// that sum.
QString TZEDuBancoBrasil::MontarCodigoBarras(const TZEDuTitulo& titulo) {
    const QString c = convenio();
    const QString nossoNumero = MontarNossoNumeroCompleto(titulo);
    const QString carteira = titulo.Carteira().trimmed();
    QString campoLivre;
    if (nossoNumeroLivre(titulo)) {
        campoLivre = c + nossoNumero + u"21"_s;
    } else if (c.size() == 7) {
        campoLivre = u"000000"_s + nossoNumero + carteira;
    } else {
        const QString agencia = SomenteNumeros(Cedente().Agencia());
        if (agencia.size() > 4) throw BoletoError(u"Agência deve ter no máximo 4 dígitos."_s);
        std::int64_t conta = 0;
        const QString digitosConta = SomenteNumeros(Cedente().Conta());
        // The account is limited by value, not by length, since it may be stored with leading
        // zeros: 000000123456 is accepted and written as 00123456. An account without digits stays
        // 0.
        if (!digitosConta.isEmpty() && (!LerInteiro(digitosConta, conta) || conta > 99'999'999))
            throw BoletoError(u"Conta deve ter no máximo 8 dígitos."_s);
        campoLivre = nossoNumero + CompletarEsquerda(agencia, 4, u'0') + ZerosAEsquerda(conta, 8) + carteira;
    }
    return MontarCodigoBarrasComCampoLivre(titulo, campoLivre);
}

QString TZEDuBancoBrasil::MontarCampoNossoNumero(const TZEDuTitulo& titulo) {
    const QString nossoNumero = MontarNossoNumeroCompleto(titulo);
    // The 17-digit forms carry no check digit.
    if (convenio().size() == 7 || nossoNumeroLivre(titulo)) return nossoNumero;
    return nossoNumero + u'-' + CalcularDigitoNossoNumero(titulo);
}

QString TZEDuBancoBrasil::MontarCampoCodigoCedente(const TZEDuTitulo&) {
    const TZEDuCedente& cedente = Cedente();
    std::int64_t conta = 0;
    // An account that cannot be read as a number is printed as 0 here instead of being refused.
    // Leading zeros disappear, so 000000123456 prints as 123456.
    if (!LerInteiro(cedente.Conta(), conta)) conta = 0;
    return cedente.Agencia() + u'-' + cedente.AgenciaDigito + u'/' + QString::number(conta) + u'-' +
           cedente.ContaDigito;
}

QString TZEDuBancoBrasil::MontarCampoCarteira(const TZEDuTitulo& titulo) {
    const QString modalidade = Cedente().Modalidade;
    // A blank modalidade leaves out the slash as well: carteira 17 prints as 17, and with
    // modalidade 019 as 17/019.
    if (modalidade.trimmed().isEmpty()) return titulo.Carteira();
    return titulo.Carteira() + u'/' + modalidade;
}
