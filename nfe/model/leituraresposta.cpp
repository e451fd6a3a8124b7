/*
 * Guards the reading of an answer and turns its fields into typed values. LerResposta puts the
 * prepared text back into the reader and then runs the caller's callback, which walks repeated
 * groups with ParaCadaGrupo and takes single fields with the other functions. Those read from the
 * reader's current group, so the extraction comes before them. A value of the wrong kind raises,
 * and LerResposta turns that into false plus a message.
 */
#include "nfe/model/leituraresposta.h"

#include "nfe/model/conversionerror.h"
#include "nfe/model/dfexception.h"
#include "nfe/model/leitor.h"
#include "nfe/model/xmlentrada.h"
#include "platform/text/currency.h"

#include <climits>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void conteudoInvalido(const QString& tag, const QString& valor) {
    throw ConversionError(u"Tag <%1> com conteúdo inválido. %2"_s.arg(tag, valor));
}

}  // namespace

QString ErroDeFormacaoXml(const QString& xml) { return PrepararXmlDeEntrada(xml).erro; }

QString ExigirXmlBemFormado(const QString& xml) {
    XmlDeEntrada entrada = PrepararXmlDeEntrada(xml);
    if (!entrada.erro.isEmpty()) throw EZEDuDFeException(u"Resposta XML inválida: "_s + entrada.erro);
    return std::move(entrada.texto);
}

bool LerResposta(TLeitor& leitor, QString& erro, const std::function<bool()>& ler) {
    erro.clear();
    try {
        // A refusal throws before the assignment, so Arquivo then keeps the text it had.
        leitor.Arquivo = ExigirXmlBemFormado(leitor.Arquivo);
        return ler();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
        return false;
    }
}

qint64 LerInteiroLongoResposta(TLeitor& leitor, const QString& tag) {
    const QString texto = leitor.LerTexto(tag);
    if (texto.isEmpty()) return 0;
    bool ok = false;
    const qint64 valor = texto.toLongLong(&ok);
    if (!ok) conteudoInvalido(tag, texto);
    return valor;
}

int LerInteiroResposta(TLeitor& leitor, const QString& tag) {
    const qint64 valor = LerInteiroLongoResposta(leitor, tag);
    // Tested before the narrowing cast, which would turn 3000000000 into a different number.
    if (valor < INT_MIN || valor > INT_MAX) conteudoInvalido(tag, QString::number(valor));
    return int(valor);
}

Currency LerValorResposta(TLeitor& leitor, const QString& tag) {
    const QString texto = leitor.LerTexto(tag);
    if (texto.isEmpty()) return Currency();
    const auto numero = Decimal10::parse(texto);
    const auto valor = numero ? numero->toCurrency() : std::nullopt;
    // A text such as "1,50" is refused whatever the parse made of it.
    if (!valor || texto.contains(u',')) conteudoInvalido(tag, texto);
    return *valor;
}

QDateTime LerDataHoraResposta(TLeitor& leitor, const QString& tag) {
    return leitor.LerDataHora(TdfTipoCampo::tcDataHora, tag);
}

QDateTime LerDataResposta(TLeitor& leitor, const QString& tag) { return leitor.LerDataHora(TdfTipoCampo::tcData, tag); }

TdfTipoAmbiente LerTpAmbResposta(TLeitor& leitor, const QString& tag) {
    bool ok = false;
    return StrToTpAmb(ok, leitor.LerTexto(tag));
}

void ParaCadaGrupo(TLeitor& leitor, int nivel, const QString& tag, const std::function<void(int)>& ler) {
    const QString& externo = nivel > 1 ? leitor.Niveis[nivel - 1] : leitor.Arquivo;
    // Counts a prefix, so "<det" also matches "<detPag". The result is an upper bound, and the
    // first empty extraction ends the loop.
    const qsizetype maximo = externo.count(u'<' + tag);
    for (int item = 1; item <= maximo; ++item) {
        if (leitor.ExtrairGrupo(nivel, tag, {}, item).isEmpty()) return;
        ler(item);
    }
}
