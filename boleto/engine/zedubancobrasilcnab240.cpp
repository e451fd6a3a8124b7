// Banco do Brasil CNAB 240 remittance: one batch (lote 0001) with file and
// batch headers, per title segments P, Q and R (and S for extra message
// lines or e-mail delivery), and the batch and file trailers.

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/cnabcampos.h"
#include "boleto/engine/fieldformat.h"
#include "boleto/engine/zedubanco.h"
#include "boleto/engine/zedubancobrasil.h"
#include "boleto/engine/zeduboleto.h"
#include "platform/clock/shopclock.h"

#include <QDateTime>
#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// The fields of every record built here must add up to this width. Segment P, for example, has 17
// shared columns and 223 of its own.
constexpr int kLarguraCnab240 = 240;
constexpr qsizetype kLinhasDeMensagem = 6;  // one in segment R, five in segment S

// The case labels are the numeric values of TZEDuTipoOcorrencia, so renumbering that enum changes
// the codes sent to the bank. The table is not interchangeable with codigoMovimento400: value 6
// gives "08" here and "32" there, value 13 gives "31" here and "11" there. A value without a case
// goes out as "01".
QString codigoMovimento240(TZEDuTipoOcorrencia tipo) {
    switch (int(tipo)) {
    case 1:
        return u"02"_s;
    case 3:
        return u"04"_s;
    case 4:
        return u"05"_s;
    case 5:
        return u"07"_s;
    case 6:
        return u"08"_s;
    case 7:
        return u"06"_s;
    case 9:
        return u"09"_s;
    case 12:
        return u"10"_s;
    case 13:
        return u"31"_s;
    case 14:
        return u"12"_s;
    default:
        return u"01"_s;
    }
}

// The bank's code of the kind of document; other kinds stay as they are.
QString codigoEspecie240(const QString& especie) {
    static const QHash<QString, QString> codigos{
        {u"CH"_s, u"01"_s},  {u"DM"_s, u"02"_s}, {u"DMI"_s, u"03"_s}, {u"DS"_s, u"04"_s},  {u"DSI"_s, u"05"_s},
        {u"DR"_s, u"06"_s},  {u"LC"_s, u"07"_s}, {u"NCC"_s, u"08"_s}, {u"NCE"_s, u"09"_s}, {u"NCI"_s, u"10"_s},
        {u"NCR"_s, u"11"_s}, {u"NP"_s, u"12"_s}, {u"NPR"_s, u"13"_s}, {u"TM"_s, u"14"_s},  {u"TS"_s, u"15"_s},
        {u"NS"_s, u"16"_s},  {u"RC"_s, u"17"_s}, {u"FAT"_s, u"18"_s}, {u"ND"_s, u"19"_s},  {u"AP"_s, u"20"_s},
        {u"ME"_s, u"21"_s},  {u"PC"_s, u"22"_s}};
    // A code already translated, such as "02", is no key of the table and comes back unchanged.
    // This keeps EspecieDoc stable when GerarRegistroTransacao240 runs again for the same title.
    return codigos.value(especie, especie);
}

QString emissaoDistribuicao(TZEDuResponEmissao respon) {
    switch (respon) {
    case TZEDuResponEmissao::tbCliEmite:
        return u"22"_s;
    case TZEDuResponEmissao::tbBancoEmite:
        return u"11"_s;
    case TZEDuResponEmissao::tbBancoReemite:
        return u"41"_s;
    case TZEDuResponEmissao::tbBancoNaoReemite:
        return u"52"_s;
    }
    return u"22"_s;
}

// The digit follows the kind of title only in some carteiras: 11 keeps 1 to 4, 12 keeps 1, 17
// keeps 2 to 4, 31 and 51 keep whatever comes. The rest becomes "7", so kind 1 gives "1" in
// carteira 11 but "7" in carteira 17. The enum value indexes the string and must lie between 0 and
// 4.
QString codigoCarteira(int carteira, TZEDuCaracTitulo carac) {
    const QChar ch = u"12345"_s.at(int(carac));
    if ((carteira == 11 || carteira == 12) && ch == u'1') return u"1"_s;
    if ((carteira == 11 || carteira == 17) && (ch == u'2' || ch == u'3')) return ch;
    if (carteira == 31 || carteira == 51) return ch;
    if ((carteira == 11 || carteira == 17) && ch == u'4') return u"4"_s;
    return u"7"_s;
}

// Text that is no number, or a number above 999999, gives 0, which matches none of the carteiras
// tested in this layout. No error is raised, unlike carteiraNumerica in CNAB 400.
int carteiraOuZero(const QString& carteira) {
    std::int64_t n = 0;
    return LerInteiro(carteira, n) && n <= 999'999 ? int(n) : 0;
}

// Fields 1 to 17 of every detail segment.
FixedWidthRecord segmento(const QString& banco, int numeroRegistro, QChar tipo, const TZEDuTitulo& t) {
    FixedWidthRecord r = registroRemessa(kLarguraCnab240);
    r.append(banco)
        .append(u"00013"_s)
        .append(numeroNoCampo(numeroRegistro, 5, u"Número do registro"_s))
        .append(QString(tipo))
        .blanks(1)
        .append(codigoMovimento240(t.Ocorrencia.Tipo));
    return r;
}

// The first message line travels in segment R, so it takes a second one to call for a segment S.
bool temSegmentoS(const TZEDuTitulo& t) {
    return t.CarteiraEnvio == TZEDuCarteiraEnvio::tceBancoEmail || t.Mensagem.size() >= 2;
}

}  // namespace

// Returns both headers joined by a line break, with none at the end. It must run before the first
// title, because it clears the count from which the record numbers are derived. The list needs at
// least one title: the carteira of the first goes into both headers.
QString TZEDuBancoBrasil::GerarRegistroHeader240(int numeroRemessa) {
    // A file that failed half-way must not leave its segments S to the next one.
    QuantidadeSegmentosS = 0;
    const TZEDuCedente& cedente = Cedente();
    const QString banco = ZerosAEsquerda(Numero, 3);
    const QString inscricao = cedente.TipoInscricao == TZEDuPessoaCedente::pJuridica ? u"2"_s : u"1"_s;
    const QString primeiraCarteira = Boleto().ListadeBoletos()[0].Carteira();
    const QDateTime agora = shopNow();

    // Convênio to account digit, shared by both headers.
    const auto conta = [&](FixedWidthRecord& r) {
        // Adds 40 columns: 9 + 4 + 2 + 3 + 2 + 5 + 1 + 12 + 1 + 1. The block starts at column 33
        // of the file header but at 34 of the batch header, where the CNPJ/CPF has 15 digits
        // instead of 14.
        r.append(numeroNoCampo(cedente.Convenio, 9, u"Convênio"_s))
            .append(u"0014"_s)
            .text(primeiraCarteira, 2, u"Carteira"_s)
            .append(numeroNoCampo(cedente.Modalidade.trimmed(), 3, u"Modalidade"_s))
            .blanks(2)
            .append(numeroNoCampo(SomenteNumeros(cedente.Agencia()), 5, u"Agência"_s))
            .text(cedente.AgenciaDigito, 1, u"Dígito da agência"_s, u'0')
            .append(numeroNoCampo(SomenteNumeros(cedente.Conta()), 12, u"Conta"_s))
            .text(cedente.ContaDigito, 1, u"Dígito da conta"_s, u'0')
            .blanks(1);
    };

    FixedWidthRecord arquivo = registroRemessa(kLarguraCnab240);
    arquivo.append(banco)
        .append(u"00000"_s)
        .blanks(9)
        .append(inscricao)
        .append(numeroNoCampo(SomenteNumeros(cedente.CNPJCPF()), 14, u"CNPJ/CPF do cedente"_s));
    conta(arquivo);
    const QString nome = registroRemessa(30).text(cedente.Nome, 30, u"Nome do cedente"_s).finished();
    arquivo.append(RemoverAcentos(asciiUpper(nome)))
        .text(u"BANCO DO BRASIL"_s, 30, {})
        .blanks(10)
        .append(u"1"_s)
        .append(dataNoCampo(agora.date(), 8))
        .append(agora.time().toString(u"HHmmss"_s))
        .append(numeroNoCampo(numeroRemessa, 6, u"Número da remessa"_s))
        .append(u"03000000"_s)
        .blanks(20)
        .zeros(20)
        .blanks(11)
        .append(u"CSP000"_s)
        .blanks(12);

    FixedWidthRecord lote = registroRemessa(kLarguraCnab240);
    lote.append(banco)
        .append(u"00011R0100020 "_s)
        .append(inscricao)
        .append(numeroNoCampo(SomenteNumeros(cedente.CNPJCPF()), 15, u"CNPJ/CPF do cedente"_s));
    conta(lote);
    lote.text(cedente.Nome, 30, u"Nome do cedente"_s)
        .blanks(80)
        .append(numeroNoCampo(numeroRemessa, 8, u"Número da remessa"_s))
        .append(dataNoCampo(agora.date(), 8))
        .zeros(8)
        .blanks(33);
    return arquivo.finished() + u"\r\n"_s + lote.finished();
}

// Gives the content of the 20 nosso número columns in segment P. In the listed carteiras twenty
// zeros go out when the payee does not issue the slip and the title has no number yet; an
// unreadable number counts as none. A title that already has a number keeps it, even if the bank
// issues the slip.
QString TZEDuBancoBrasil::colunaNossoNumero240(const TZEDuTitulo& t) {
    const int c = carteiraOuZero(t.Carteira());
    std::int64_t nossoNumero = 0;
    if (!LerInteiro(t.NossoNumero(), nossoNumero)) nossoNumero = 0;
    if ((c == 11 || c == 12 || c == 15 || c == 17 || c == 31 || c == 51) &&
        Cedente().ResponEmissao != TZEDuResponEmissao::tbCliEmite && nossoNumero == 0)
        return u"00000000000000000000"_s;
    // The 17-digit forms carry no check digit.
    if (convenio().size() == 7 || nossoNumeroLivre(t)) return MontarNossoNumeroCompleto(t);
    return MontarNossoNumeroCompleto(t) + CalcularDigitoNossoNumero(t);
}

// Titles are written in list order: before this one come three segments per
// earlier title and the segments S counted so far.
int TZEDuBancoBrasil::numeroDoPrimeiroSegmento(const TZEDuTitulo& titulo) const {
    const TListadeBoletos& lista = Boleto().ListadeBoletos();
    // The title is found by its address, not by its content. A copy would not be recognised and
    // would be numbered as if it followed the whole list.
    qsizetype indice = 0;
    while (indice < lista.Count() && &lista[indice] != &titulo) ++indice;
    // For the third title, with one segment S written before it, this is 3 * 2 + 1 + 1 = 8: P, Q
    // and R take 8, 9 and 10, and a segment S would take 11.
    return int(3 * indice) + QuantidadeSegmentosS + 1;
}

// Returns the three or four segments as one string without a final line break. Each title must be
// passed once and in list order, since the numbering combines its list position with the running
// count of segments S. The title itself is changed: EspecieDoc becomes the bank's code and an
// empty CodigoMora is filled in.
QString TZEDuBancoBrasil::GerarRegistroTransacao240(TZEDuTitulo& t) {
    const TZEDuCedente& cedente = Cedente();
    const QString banco = ZerosAEsquerda(Numero, 3);
    const bool comS = temSegmentoS(t);
    // Checked before the title is changed or a segment counted, so a refusal here leaves both as
    // they were. With e-mail delivery segment S holds the address instead of message text, so the
    // limit does not apply.
    if (t.CarteiraEnvio != TZEDuCarteiraEnvio::tceBancoEmail && t.Mensagem.size() > kLinhasDeMensagem)
        throw BoletoError(u"A remessa leva no máximo %1 linhas de mensagem por título."_s.arg(kLinhasDeMensagem));
    const QString nossoNumero = colunaNossoNumero240(t);
    t.EspecieDoc = codigoEspecie240(t.EspecieDoc);
    // A title without a code gets "1" when it charges interest and "3" when it does not. A code
    // set beforehand wins, and its first character after trimming is what segment P carries.
    if (t.CodigoMora().isEmpty()) t.SetCodigoMora(t.ValorMoraJuros > Currency() ? u"1"_s : u"3"_s);
    const QString codigoMora = t.CodigoMora().trimmed();

    // Zero and negative amounts count as absent. The date and amount columns are then filled from
    // an empty date and zero, so a leftover date in the title does not reach the file.
    const bool juros = t.ValorMoraJuros > Currency();
    const bool desconto = t.ValorDesconto > Currency();
    // The date is tested before the type: a discount without a valid date gives "3" even when
    // TipoDesconto is 2.
    const QString codigoDesconto = !desconto                   ? u"0"_s
                                   : !t.DataDesconto.isValid() ? u"3"_s
                                   : t.TipoDesconto == 2       ? u"2"_s
                                                               : u"1"_s;
    const bool protesto = t.DataProtesto.isValid() && t.DiasDeProtesto > 0;
    const QString codigoProtesto = !protesto                                                 ? u"3"_s
                                   : t.TipoDiasProtesto == TZEDuTipoDiasProtesto::diCorridos ? u"1"_s
                                   : t.TipoDiasProtesto == TZEDuTipoDiasProtesto::diUteis    ? u"2"_s
                                                                                             : u"3"_s;
    const int primeiro = numeroDoPrimeiroSegmento(t);

    FixedWidthRecord p = segmento(banco, primeiro, u'P', t);
    p.append(numeroNoCampo(cedente.Agencia(), 5, u"Agência"_s))
        .text(cedente.AgenciaDigito, 1, u"Dígito da agência"_s, u'0')
        .append(numeroNoCampo(cedente.Conta(), 12, u"Conta"_s))
        .text(cedente.ContaDigito, 1, u"Dígito da conta"_s, u'0')
        .blanks(1)
        .text(nossoNumero, 20, u"Nosso número"_s)
        .append(codigoCarteira(carteiraOuZero(t.Carteira()), t.CaracTitulo))
        .append(u"1"_s)
        .append(numeroNoCampo(cedente.TipoDocumento, 1, u"Tipo de documento"_s))
        .append(emissaoDistribuicao(cedente.ResponEmissao))
        .text(t.NumeroDocumento, 15, u"Número do documento"_s)
        .append(dataNoCampo(t.Vencimento(), 8))
        .append(centavosNoCampo(t.ValorDocumento(), 15, u"Valor do documento"_s))
        .append(u"00000 "_s)
        .text(t.EspecieDoc, 2, u"Espécie"_s)
        .append(t.Aceite == TZEDuAceite::atSim ? u"A"_s : u"N"_s)
        .append(dataNoCampo(t.DataDocumento, 8))
        .text(codigoMora.left(1), 1, {})
        .append(dataNoCampo(juros ? t.DataMoraJuros : QDate(), 8))
        .append(centavosNoCampo(juros ? t.ValorMoraJuros : Currency(), 15, u"Juros de mora"_s))
        .append(codigoDesconto)
        .append(dataNoCampo(desconto ? t.DataDesconto : QDate(), 8))
        .append(centavosNoCampo(desconto ? t.ValorDesconto : Currency(), 15, u"Desconto"_s))
        .append(centavosNoCampo(t.ValorIOF, 15, u"IOF"_s))
        .append(centavosNoCampo(t.ValorAbatimento, 15, u"Abatimento"_s))
        .text(t.SeuNumero, 25, u"Seu número"_s)
        .append(codigoProtesto)
        .append(numeroNoCampo(protesto ? t.DiasDeProtesto : 0, 2, u"Dias de protesto"_s))
        .append(u"000009"_s)
        .zeros(10)
        .blanks(1);

    const TZEDuSacado& s = t.Sacado;
    const TZEDuSacadoAvalista& a = s.SacadoAvalista;
    FixedWidthRecord q = segmento(banco, primeiro + 1, u'Q', t);
    q.append(s.Pessoa == TZEDuPessoa::pJuridica ? u"2"_s : u"1"_s)
        .append(numeroNoCampo(SomenteNumeros(s.CNPJCPF), 15, u"CNPJ/CPF do sacado"_s))
        .text(s.NomeSacado, 40, u"Nome do sacado"_s)
        .text(s.Logradouro + u' ' + s.Numero + u' ' + s.Complemento, 40, u"Endereço do sacado"_s)
        .text(s.Bairro, 15, u"Bairro do sacado"_s)
        .append(cepDoSacado(s))
        .text(s.Cidade, 15, u"Cidade do sacado"_s)
        .text(s.UF, 2, u"UF do sacado"_s)
        .append(a.Pessoa == TZEDuPessoa::pJuridica ? u"2"_s
                : !a.CNPJCPF.isEmpty()             ? u"1"_s
                                                   : u"0"_s)
        .append(numeroNoCampo(SomenteNumeros(a.CNPJCPF), 15, u"CNPJ/CPF do avalista"_s))
        .text(a.NomeAvalista, 40, u"Nome do avalista"_s)
        .append(u"000"_s)
        .blanks(28);

    const bool multa = t.PercentualMulta > Currency();
    FixedWidthRecord r = segmento(banco, primeiro + 2, u'R', t);
    // PercentualMulta holds an amount when MultaValorFixo is set and a percentage otherwise. The
    // code "1" or "2" tells the two apart, as both use the same 15 columns.
    r.zeros(48)
        .append(multa ? (t.MultaValorFixo ? u"1"_s : u"2"_s) : u"0"_s)
        .append(dataNoCampo(multa ? t.DataMulta : QDate(), 8))
        .append(centavosNoCampo(multa ? t.PercentualMulta : Currency(), 15, u"Multa"_s))
        .blanks(10)
        .text(t.Mensagem.isEmpty() ? QString() : t.Mensagem.first(), 40, u"Mensagem"_s)
        .blanks(60)
        .zeros(41);

    QString registros = p.finished() + u"\r\n"_s + q.finished() + u"\r\n"_s + r.finished();
    if (comS) {
        FixedWidthRecord segS = segmento(banco, primeiro + 3, u'S', t);
        if (t.CarteiraEnvio == TZEDuCarteiraEnvio::tceBancoEmail) {
            segS.append(u"800"_s).text(s.Email, 140, u"E-mail do sacado"_s).append(u"00"_s).blanks(78);
        } else {
            QString linhas;
            for (qsizetype i = 1; i < t.Mensagem.size(); ++i)
                linhas += registroRemessa(40).text(t.Mensagem[i], 40, u"Mensagem"_s).finished();
            segS.append(u"3"_s).text(linhas, 222, u"Mensagem"_s);
        }
        registros += u"\r\n"_s + segS.finished();
        // Raised only once the segment is complete, because the numbers of the next titles and
        // both trailer totals depend on it.
        ++QuantidadeSegmentosS;
    }
    return registros;
}

// The totals assume that every title in the list has been written. Two titles, one of them with a
// segment S, make 3 * 2 + 1 = 7 segments: the batch counts 9 with its own header and trailer, the
// file 11 with its two records as well.
QString TZEDuBancoBrasil::GerarRegistroTrailer240(QStringList&) {
    const QString banco = ZerosAEsquerda(Numero, 3);
    const qint64 titulos = Boleto().ListadeBoletos().Count();
    FixedWidthRecord lote = registroRemessa(kLarguraCnab240);
    lote.append(banco)
        .append(u"00015"_s)
        .blanks(9)
        .append(numeroNoCampo(3 * titulos + QuantidadeSegmentosS + 2, 6, u"Registros do lote"_s))
        .zeros(92)
        .blanks(125);
    FixedWidthRecord arquivo = registroRemessa(kLarguraCnab240);
    arquivo.append(banco)
        .append(u"99999"_s)
        .blanks(9)
        .append(u"000001"_s)
        .append(numeroNoCampo(3 * titulos + QuantidadeSegmentosS + 4, 6, u"Registros do arquivo"_s))
        .blanks(211);
    // Cleared only after both totals have used it; any earlier and they would miss the segments S.
    QuantidadeSegmentosS = 0;
    return lote.finished() + u"\r\n"_s + arquivo.finished();
}
