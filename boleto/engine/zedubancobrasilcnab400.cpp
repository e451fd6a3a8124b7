// Banco do Brasil CNAB 400 remittance: header, per title a detail (type "7"
// for a convênio of 7 digits, "1" for shorter ones) and a fine record, and
// the trailer. Every record reaches the file in capitals.

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/cnabcampos.h"
#include "boleto/engine/fieldformat.h"
#include "boleto/engine/zedubancobrasil.h"
#include "boleto/engine/zeducedente.h"
#include "boleto/engine/zedutitulo.h"
#include "platform/clock/shopclock.h"

#include <QDate>
#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// Takes the number of lines already in the file, so the first record, with 0 before it, becomes
// "000001".
QString sequencia(qsizetype linhasAntes) { return ZerosAEsquerda(linhasAntes + 1, 6); }

// Works on the enum's numeric values. Values 11 and 12 share "10", and a value without a case,
// such as 5, goes out as "01".
QString codigoMovimento400(TZEDuTipoOcorrencia tipo) {
    switch (int(tipo)) {
    case 1:
        return u"02"_s;
    case 3:
        return u"04"_s;
    case 4:
        return u"05"_s;
    case 6:
        return u"32"_s;
    case 7:
        return u"06"_s;
    case 9:
        return u"09"_s;
    case 11:
    case 12:
        return u"10"_s;
    case 13:
        return u"11"_s;
    case 14:
        return u"12"_s;
    case 15:
        return u"08"_s;
    case 16:
        return u"31"_s;
    case 17:
        return u"07"_s;
    case 34:
        return u"40"_s;
    default:
        return u"01"_s;
    }
}

// A kind outside the table gives an empty string, whereas codigoEspecie240 passes unknown kinds
// through.
QString codigoEspecie400(const QString& especie) {
    static const QHash<QString, QString> codigos{{u"DM"_s, u"01"_s}, {u"NP"_s, u"02"_s}, {u"NS"_s, u"03"_s},
                                                 {u"RC"_s, u"05"_s}, {u"LC"_s, u"08"_s}, {u"DS"_s, u"12"_s},
                                                 {u"ND"_s, u"13"_s}};
    return codigos.value(especie);
}

// Refuses a carteira that is not a number by throwing, where CNAB 240 would go on with 0. In
// detalhe400 this happens before the title has added a line.
int carteiraNumerica(const QString& carteira) {
    std::int64_t n = 0;
    if (!LerInteiro(carteira, n)) throw BoletoError(u"'%1' is not a valid integer value"_s.arg(carteira));
    return int(n);
}

// Every path returns five characters, blanks included, because the caller appends the result
// without a width; a shorter text would shift all later columns.
QString tipoCobranca(int carteira, TZEDuCaracTitulo carac) {
    if (carteira != 11 && carteira != 17) return u"     "_s;
    switch (carac) {
    case TZEDuCaracTitulo::tcVinculada:
        return u"02VIN"_s;
    case TZEDuCaracTitulo::tcDescontada:
        return u"04DSC"_s;
    case TZEDuCaracTitulo::tcVendor:
        return u"08VDR"_s;
    default:
        return u"     "_s;
    }
}

QString tipoSacado(TZEDuPessoa pessoa) {
    switch (pessoa) {
    case TZEDuPessoa::pFisica:
        return u"01"_s;
    case TZEDuPessoa::pJuridica:
        return u"02"_s;
    default:
        return u"00"_s;
    }
}

// The two parts are kept separate because they land far apart in the detail: the instructions in
// columns 157 to 160, the days in 392 and 393.
struct InstrucoesProtesto {
    QString instrucoes;  // 4 characters
    QString diasProtesto;  // 2 characters
};

// The two instruction codes and the protest days. Without a protest date
// after the due date the title asks the bank not to protest ("07").
InstrucoesProtesto instrucoesProtesto(const TZEDuTitulo& t) {
    const QString i1 = t.Instrucao1.trimmed();
    const auto doisDigitos = [](const QString& v, const QString& campo) {
        return numeroNoCampo(v.trimmed(), 2, campo);
    };
    const QString codigo2 = doisDigitos(t.Instrucao2, u"Instrução 2"_s);
    const auto dias = [](std::int64_t d) { return numeroNoCampo(QString::number(d), 2, u"Dias de protesto"_s); };

    // An "88" in either instruction takes precedence over the protest date: both codes go out as
    // given and the days come from DiasDeProtesto.
    if (t.Instrucao1 == u"88"_s || t.Instrucao2 == u"88"_s)
        return {doisDigitos(t.Instrucao1, u"Instrução 1"_s) + codigo2, dias(t.DiasDeProtesto)};
    if (!t.DataProtesto.isValid() || !(t.DataProtesto > t.Vencimento())) return {u"07"_s + codigo2, u"  "_s};

    InstrucoesProtesto r{doisDigitos(t.Instrucao1, u"Instrução 1"_s) + codigo2, u"  "_s};
    const std::int64_t d = t.Vencimento().daysTo(t.DataProtesto);
    // The test above leaves d at 1 or more. Due on 10 March with protest on 14 March, d is 4: code
    // "04" already tells the days, so their columns stay blank. With protest on 20 March the
    // result is "06" and "10"; 1 or 2 days also go that way. A different first instruction given
    // by the title is kept.
    if (d >= 3 && d <= 5) {
        const QString codigo = u"0"_s + QString::number(d);
        if (i1.isEmpty() || i1 == codigo) r.instrucoes = codigo + codigo2;
    } else {
        if (i1.isEmpty() || i1 == u"06"_s) r.instrucoes = u"06"_s + codigo2;
        r.diasProtesto = dias(d);
    }
    return r;
}

// The amount is tested first, so a leftover date without a discount is not sent. A discount whose
// date is missing or not after 1 January 2000 gives "777777"; 5 March 2025 gives "050325".
QString dataDesconto(const TZEDuTitulo& t) {
    if (t.ValorDesconto <= Currency()) return u"000000"_s;
    if (!t.DataDesconto.isValid() || t.DataDesconto <= QDate(2000, 1, 1)) return u"777777"_s;
    return t.DataDesconto.toString(u"ddMMyy"_s);
}

// A title without a fine gets this record too, with code "9" and zeros, so each title takes
// exactly two lines. The columns are 3 + 1 + 6 + 12 + 372 + 6 = 400.
QString registroMulta(const TZEDuTitulo& t, qsizetype linhasAntes) {
    const bool multa = t.PercentualMulta > Currency();
    FixedWidthRecord r = registroRemessa(400);
    r.append(u"599"_s).append(multa ? (t.MultaValorFixo ? u"1"_s : u"2"_s) : u"9"_s);
    if (multa) r.append(dataNoCampo(t.DataMoraJuros, 6));
    else r.zeros(6);
    r.append(centavosNoCampo(multa ? t.PercentualMulta : Currency(), 12, u"Multa"_s))
        .blanks(372)
        .append(sequencia(linhasAntes));
    return r.finished();
}

}  // namespace

void TZEDuBancoBrasil::GerarRegistroHeader400(int numeroRemessa, QStringList& linhas) {
    const TZEDuCedente& cedente = Cedente();
    const QString c = cedente.Convenio.trimmed();
    const bool convenioDeSete = c.size() >= 7;
    FixedWidthRecord r = registroRemessa(400);
    r.append(u"01REMESSA01"_s)
        .text(u"COBRANCA"_s, 15, {})
        .append(numeroNoCampo(cedente.Agencia(), 4, u"Agência"_s))
        .text(cedente.AgenciaDigito, 1, u"Dígito da agência"_s)
        .append(numeroNoCampo(cedente.Conta(), 8, u"Conta"_s))
        .text(cedente.ContaDigito, 1, u"Dígito da conta"_s)
        .append(numeroNoCampo(convenioDeSete ? u"000000"_s : c, 6, u"Convênio"_s))
        .text(cedente.Nome, 30, u"Nome do cedente"_s)
        .append(numeroNoCampo(Numero, 3, u"Banco"_s))
        .text(u"BANCO DO BRASIL"_s, 15, {})
        .append(dataNoCampo(shopToday(), 6))
        .append(numeroNoCampo(numeroRemessa, 7, u"Número da remessa"_s));
    // A longer convênio does not fit the six columns further up, which then hold zeros, and goes
    // to columns 130 to 136 instead. Both forms fill 287 columns: 22 + 7 + 258, or blanks alone.
    if (convenioDeSete) r.blanks(22).append(numeroNoCampo(c, 7, u"Convênio"_s)).blanks(258);
    else r.blanks(287);
    // Fixed at 1, so the header must be the first line of linhas: the later records number
    // themselves from the size of that list.
    r.append(u"000001"_s);
    linhas << asciiUpper(r.finished());
}

void TZEDuBancoBrasil::GerarRegistroTransacao400(const TZEDuTitulo& titulo, QStringList& linhas) {
    // Both records are built before either is added: a refused title adds nothing.
    const QString detalhe = detalhe400(titulo, int(linhas.size()));
    // The detail is not in the list yet, hence the + 1. With only the header present, the detail
    // gets "000002" and the fine record "000003".
    const QString multa = registroMulta(titulo, linhas.size() + 1);
    linhas << asciiUpper(detalhe) << asciiUpper(multa);
}

QString TZEDuBancoBrasil::detalhe400(const TZEDuTitulo& t, int linhasAntes) {
    const TZEDuCedente& cedente = Cedente();
    const QString c = convenio();
    const bool tipo7 = c.size() >= 7;

    const int carteira = carteiraNumerica(t.Carteira());
    // Carteiras 11, 31 and 51 leave the numbering to the bank whoever issues the slip; 12, 15 and
    // 17 do so only when the payee does not issue it. The number then goes out as zeros and the
    // digit as a blank.
    const bool bancoNumera = carteira == 11 || carteira == 31 || carteira == 51 ||
                             ((carteira == 12 || carteira == 15 || carteira == 17) &&
                              cedente.ResponEmissao != TZEDuResponEmissao::tbCliEmite);
    const QString nossoNumero = bancoNumera ? u"00000000000000000000"_s : MontarNossoNumeroCompleto(t);
    // Reaches the file only in the type "1" layout; type "7" has no column for the digit.
    const QString digito = bancoNumera ? u" "_s : CalcularDigitoNossoNumero(t);
    const QString cobranca = tipoCobranca(carteira, cedente.CaracTitulo);
    const InstrucoesProtesto instrucoes = instrucoesProtesto(t);
    const TZEDuSacado& s = t.Sacado;

    FixedWidthRecord r = registroRemessa(400);
    r.append(tipo7 ? u"7"_s : u"1"_s)
        .append(cedente.TipoInscricao == TZEDuPessoaCedente::pFisica ? u"01"_s : u"02"_s)
        .append(numeroNoCampo(SomenteNumeros(cedente.CNPJCPF()), 14, u"CNPJ/CPF do cedente"_s))
        .append(numeroNoCampo(cedente.Agencia(), 4, u"Agência"_s))
        .text(cedente.AgenciaDigito, 1, u"Dígito da agência"_s)
        .append(numeroNoCampo(cedente.Conta(), 8, u"Conta"_s))
        .text(cedente.ContaDigito, 1, u"Dígito da conta"_s);
    // Both layouts fill 70 columns, 7 + 25 + 17 + 4 + 7 + 3 + 7 or 6 + 25 + 11 + 1 + 4 + 7 + 3 +
    // 13, so the shared fields after them start at column 102 either way. A width changed in one
    // branch must be balanced there.
    if (tipo7) {
        r.append(numeroNoCampo(c, 7, u"Convênio"_s, u' '))
            .text(t.SeuNumero, 25, u"Seu número"_s)
            .append(numeroNoCampo(nossoNumero, 17, u"Nosso número"_s))
            .append(u"0000"_s)
            .blanks(7)
            .append(numeroNoCampo(cedente.Modalidade.trimmed(), 3, u"Modalidade"_s))
            .zeros(7);
    } else {
        r.append(numeroNoCampo(c, 6, u"Convênio"_s, u' '))
            .text(t.SeuNumero, 25, u"Seu número"_s)
            .append(numeroNoCampo(nossoNumero, 11, u"Nosso número"_s, u' '))
            .append(digito)
            .append(u"0000"_s)
            .blanks(7)
            .append(numeroNoCampo(cedente.Modalidade.trimmed(), 3, u"Modalidade"_s))
            .zeros(13);
    }
    r.append(cobranca)
        .text(t.Carteira(), 2, u"Carteira"_s)
        .append(codigoMovimento400(t.Ocorrencia.Tipo))
        .text(t.NumeroDocumento, 10, u"Número do documento"_s)
        .append(dataNoCampo(t.Vencimento(), 6))
        .append(centavosNoCampo(t.ValorDocumento(), 13, u"Valor do documento"_s))
        .append(u"0010000 "_s)
        .append(numeroNoCampo(codigoEspecie400(t.EspecieDoc), 2, u"Espécie"_s))
        .append(t.Aceite == TZEDuAceite::atSim ? u"A"_s : u"N"_s)
        .append(dataNoCampo(t.DataDocumento, 6))
        .append(instrucoes.instrucoes)
        .append(centavosNoCampo(t.ValorMoraJuros, 13, u"Juros de mora"_s))
        .append(dataDesconto(t))
        .append(centavosNoCampo(t.ValorDesconto, 13, u"Desconto"_s))
        .append(centavosNoCampo(t.ValorIOF, 13, u"IOF"_s))
        .append(centavosNoCampo(t.ValorAbatimento, 13, u"Abatimento"_s))
        .append(tipoSacado(s.Pessoa))
        .append(numeroNoCampo(SomenteNumeros(s.CNPJCPF), 14, u"CNPJ/CPF do sacado"_s))
        .text(s.NomeSacado, 37, u"Nome do sacado"_s)
        .blanks(3)
        .text(s.Logradouro.trimmed() + u", "_s + s.Numero.trimmed() + u", "_s + s.Complemento.trimmed(), 40,
              u"Endereço do sacado"_s)
        .text(s.Bairro.trimmed(), 12, u"Bairro do sacado"_s)
        .append(cepDoSacado(s))
        .text(s.Cidade.trimmed(), 15, u"Cidade do sacado"_s)
        .text(s.UF, 2, u"UF do sacado"_s)
        .text(t.Mensagem.isEmpty() ? QString() : t.Mensagem.first(), 40, u"Mensagem"_s)
        .append(instrucoes.diasProtesto)
        .blanks(1)
        .append(sequencia(linhasAntes));
    return r.finished();
}

// Must come last, as its number is also the file's line count: one title gives header, detail,
// fine record and trailer, so "000004". It holds just digits and blanks and needs no capitals.
void TZEDuBancoBrasil::GerarRegistroTrailer400(QStringList& linhas) {
    FixedWidthRecord r = registroRemessa(400);
    r.append(u"9"_s).blanks(393).append(sequencia(linhas.size()));
    linhas << r.finished();
}
