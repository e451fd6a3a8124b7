/*
 * Keeps the UTC offset setting as a detection mode and a text that is filled only in tzManual.
 * Both setters hold that pairing, so the mode has to be set before the text: an offset given in
 * any other mode is dropped without an error. Every caller of TimeZoneConf() shares one instance.
 */
#include "nfe/model/timezoneconf.h"

#include "nfe/model/datetimeutils.h"
#include "nfe/model/textfilters.h"

#include <stdexcept>

void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao modo) {
    if (modo == modo_) return;
    modo_ = modo;
    if (modo_ != TTimeZoneModoDeteccao::tzManual) texto_.clear();
    else if (texto_.isEmpty()) texto_ = GetUTCSistema();
}

void TTimeZoneConf::SetTimeZoneStr(const QString& valor) {
    if (valor == texto_) return;
    if (modo_ != TTimeZoneModoDeteccao::tzManual) {
        texto_.clear();
        return;
    }
    if (valor.trimmed().isEmpty()) {
        texto_ = GetUTCSistema();
        return;
    }
    auto falha = [](const char* mensagem) { throw std::invalid_argument(mensagem); };
    // The length is tested first because the checks below index fixed positions.
    if (valor.size() != 6) falha("Tamanho de TimeZone deve ser 6. Ex: -03:00");
    if (valor[0] != u'+' && valor[0] != u'-') falha("Primeiro caractere deve ser \"+,-\". Ex: -03:00");
    if (valor[3] != u':') falha("Quarto caractere deve ser \":\". Ex: -03:00");
    bool ok = false;
    const int horas = valor.mid(1, 2).toInt(&ok);
    // The sign is applied before the range test, since the limits differ: "+12:00" passes and
    // "-12:00" is refused.
    const int hora = valor[0] == u'-' ? -horas : horas;
    if (!ok || !EhNumero(valor.mid(1, 2)) || hora < -11 || hora > 14)
        falha("Hora deve estar entre -11 a +14. Ex: -03:00");
    const int minuto = valor.mid(4, 2).toInt(&ok);
    if (!ok || !EhNumero(valor.mid(4, 2)) || minuto < 0 || minuto > 59)
        falha("Minuto deve estar entre 0 a 59. Ex: -03:00");
    texto_ = valor;
}

void TTimeZoneConf::Assign(const TTimeZoneConf& origem) {
    modo_ = origem.modo_;
    texto_ = origem.texto_;
}

TTimeZoneConf& TimeZoneConf() {
    static TTimeZoneConf instancia;
    return instancia;
}
