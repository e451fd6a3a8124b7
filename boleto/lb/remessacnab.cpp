/*
 * Holds the fixed-width record writer, the formatting of single fields and the two generators that
 * turn a remittance into lines. A generator first refuses what no bank could take, then asks the
 * bank's layout for headers and details and adds the closing record itself. The layout builds
 * those lines with CnabRecord, which accepts fields only from left to right without gaps. Failures
 * of the data are LBError with a message to show, while misplaced or missing fields are
 * std::logic_error, a mistake in the layout code.
 */
#include "boleto/lb/remessacnab.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/endereco.h"
#include "boleto/lb/formatarcampo.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/registroscnab240.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/titulo.h"
#include "platform/text/cep.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;

// The one gate through which all fields pass. After a field 1-3 `filled_` is 3, so the next must
// start at 4, end inside the record and have a value of just its width. The check comes before
// `filled_` moves, so a refused field leaves the record as it was.
QChar* CnabRecord::field(int first, int last, qsizetype width) {
    if (first != filled_ + 1 || last < first || last > record_.size() || width != last - first + 1)
        throw std::logic_error("Record field " + std::to_string(first) + "-" + std::to_string(last) +
                               " out of place or of the wrong width");
    QChar* at = record_.data() + filled_;
    filled_ = last;
    return at;
}

// Takes the value as it is: two characters for a three-position field throw. Use it for codes and
// values already formatted to width.
CnabRecord& CnabRecord::put(int first, int last, QStringView value) {
    std::copy(value.begin(), value.end(), field(first, last, value.size()));
    return *this;
}

// The width handed to field is worked out from the positions, so a value of another length is not
// refused here; FormatarCampoEm receives the width to fit it to.
CnabRecord& CnabRecord::number(int first, int last, QStringView value) {
    FormatarCampoEm(field(first, last, last - first + 1), value, last - first + 1, false, u'0');
    return *this;
}

CnabRecord& CnabRecord::text(int first, int last, QStringView value) {
    FormatarCampoEm(field(first, last, last - first + 1), value, last - first + 1, true, u' ');
    return *this;
}

CnabRecord& CnabRecord::rightText(int first, int last, QStringView value) {
    FormatarCampoEm(field(first, last, last - first + 1), value, last - first + 1, false, u' ');
    return *this;
}

CnabRecord& CnabRecord::blanks(int first, int last) {
    std::fill_n(field(first, last, last - first + 1), last - first + 1, QChar(u' '));
    return *this;
}

CnabRecord& CnabRecord::zeros(int first, int last) {
    std::fill_n(field(first, last, last - first + 1), last - first + 1, QChar(u'0'));
    return *this;
}

// Catches a layout that forgot its last fields: a 240 record filled up to 209 throws instead of
// giving a line with an unwritten end.
QString CnabRecord::finished() const {
    if (filled_ != record_.size())
        throw std::logic_error("Record of " + std::to_string(filled_) + " characters, expected " +
                               std::to_string(record_.size()));
    return record_;
}

// Amounts travel as whole cents without a separator: 1234.56 in 13 digits becomes "0000000123456".
// The sign is tested after rounding, so -0.001 counts as zero and passes.
QString valorCnab(Currency valor, int digits) {
    const std::int64_t cents = valor.rounded(2, Rounding::HalfUp).units() / (Currency::Scale / 100);
    // A sign would land inside the digits and change what the bank reads.
    if (cents < 0) throw LBError(u"Valor negativo não pode ser enviado em remessa: R$ %1"_s.arg(valor.format(2)));
    return zeroFill(QString::number(cents), digits);
}

namespace {

// Day, month and the year's last `yearDigits` digits, zero-filled, as
// QDate::toString writes them, without its formatting machinery; a year past
// four digits is left to it.
QString dayMonthYear(const QDate& data, int yearDigits) {
    // Starts as all zeros, so a null date already has its final form, "000000" or "00000000".
    QString text(4 + yearDigits, u'0');
    if (!data.isValid()) return text;
    int d = 0, m = 0, y = 0;
    data.getDate(&y, &m, &d);
    if (y < 0 || y > 9999) return data.toString(yearDigits == 4 ? u"ddMMyyyy" : u"ddMMyy");
    QChar* out = text.data();
    // Writes two digits and moves on; it is right only for 0 to 99, which the year check above
    // ensures for both halves of the year.
    const auto two = [&out](int n) {
        *out++ = QChar(u'0' + n / 10);
        *out++ = QChar(u'0' + n % 10);
    };
    two(d);
    two(m);
    // 2025 gives 20 here and 25 on the next line; the short form skips the century.
    if (yearDigits == 4) two(y / 100 % 100);
    two(y % 100);
    return text;
}

}  // namespace

// 6 March 2025 becomes "060325", and "06032025" in the long form below.
QString ddmmyy(const QDate& data) { return dayMonthYear(data, 2); }

QString ddmmyyyy(const QDate& data) { return dayMonthYear(data, 4); }

QString hhmmss(const QTime& hora) { return hora.isValid() ? hora.toString(u"HHmmss") : u"000000"_s; }

// Never negative: a missing date, the same day or an earlier end all give 0. From the 10th to the
// 15th of a month is 5.
qint64 diasDepois(const QDate& inicio, const QDate& fim) {
    if (!inicio.isValid() || !fim.isValid() || fim <= inicio) return 0;
    return inicio.daysTo(fim);
}

// tiOutro leaves the switch and shares "03" with a value outside the enum.
QString inscricaoCnab400(TTipoInscricao tipo) {
    switch (tipo) {
    case tiPessoaFisica:
        return u"01"_s;
    case tiPessoaJuridica:
        return u"02"_s;
    case tiOutro:
        break;
    }
    return u"03"_s;
}

QString aceiteCnab(TAceiteDocumento aceite) { return aceite == adSim ? u"A"_s : u"N"_s; }

// The blanks are added even around empty parts, so a missing number leaves two in a row.
QString enderecoSacado(const TRLEndereco& endereco) {
    return endereco.Rua + u' ' + endereco.Numero + u' ' + endereco.Complemento;
}

// The generators have already refused payers without a CEP; this check covers a record built
// outside them.
QString cepSacado(const TRLPessoa& sacado) {
    const QString cep = bankCep(sacado.Endereco.CEP);
    if (cep.isEmpty()) throw LBError(missingCepMessage({sacado.Nome}));
    return cep;
}

QString ufSacado(const TRLEndereco& endereco) { return blankFill(endereco.Estado, 2); }

// The last line ends in CR LF too, and an empty list gives an empty text.
QString instrucoesTexto(const QStringList& instrucoes) {
    QString text;
    for (const QString& linha : instrucoes) text += linha + u"\r\n"_s;
    return text;
}

QString bancoDoTitulo(const TLBTitulo& titulo) { return titulo.Cedente.ContaBancaria.Banco.codigoCompleto(); }

// Only builds the error, as do the two functions below; the caller has to throw it.
LBError ocorrenciaInvalida(const TLBTitulo& titulo) {
    return LBError(u"Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2"_s.arg(titulo.NossoNumero,
                                                                                               titulo.SeuNumero));
}

LBError especieInvalida(const TLBTitulo& titulo) {
    return LBError(u"Espécie de documento inválida em remessa - Nosso número: %1 / Seu número: %2"_s.arg(
        titulo.NossoNumero, titulo.SeuNumero));
}

LBError semTitulos() { return LBError(u"Não há títulos para gerar remessa"_s); }

namespace {

// Before any record: every payer the bank would refuse for want of a CEP,
// named at once.
void recusarSacadosSemCep(const TLBRemessa& remessa) {
    // Collects the names over all titles before throwing, so the operator can correct them in one
    // go.
    QStringList semCep;
    for (const TLBTitulo& titulo : remessa.Titulos)
        if (bankCep(titulo.Sacado.Endereco.CEP).isEmpty()) semCep << titulo.Sacado.Nome;
    if (!semCep.isEmpty()) throw LBError(missingCepMessage(semCep));
}

}  // namespace

// Never returns false: failures are exceptions. `linhas` is cleared first, but a throw midway
// leaves the lines built so far, so use it only after a normal return.
bool gerarCnab400(const TLBRemessa& remessa, QStringList& linhas, const Cnab400Layout& layout) {
    linhas.clear();
    // Must come before first(), which needs a title in the list.
    if (remessa.Titulos.isEmpty()) throw semTitulos();
    recusarSacadosSemCep(remessa);
    linhas.reserve(remessa.Titulos.size() + 2);
    linhas.append(layout.header(remessa, remessa.Titulos.first()));
    for (const TLBTitulo& titulo : remessa.Titulos) {
        if (bancoDoTitulo(titulo) != layout.banco)
            throw LBError(u"Título não pertence ao banco %1 - %2"_s.arg(layout.banco, layout.nomeBanco));
        // The sequence is the line's place in the file: the header is 1, so three titles get 2, 3
        // and 4 and the trailer gets 5.
        linhas.append(layout.detail(titulo, int(linhas.size()) + 1));
    }
    linhas.append(CnabRecord(400)
                      .put(1, 1, u"9"_s)
                      .blanks(2, 394)
                      .number(395, 400, QString::number(linhas.size() + 1))
                      .finished());
    return true;
}

bool gerarCnab240(const TLBRemessa& remessa, QStringList& linhas, const Cnab240Layout& layout) {
    linhas.clear();
    if (remessa.Titulos.isEmpty()) throw semTitulos();
    // Only a layout that supplies this text insists on CNAB 240, and the text is then the error
    // shown.
    if (!layout.somenteCnab240.isEmpty() && remessa.LayoutArquivo != laCNAB240) throw LBError(layout.somenteCnab240);
    recusarSacadosSemCep(remessa);
    const auto checkBank = [&layout](const TLBTitulo& titulo) {
        if (bancoDoTitulo(titulo) != layout.banco)
            throw LBError(u"O título (Nosso Número: %1) não pertence ao banco %2 (%3)"_s.arg(
                titulo.NossoNumero, layout.banco, layout.nomeBanco));
    };
    const TLBTitulo& primeiro = remessa.Titulos.first();
    // The first title is checked ahead of the loop because both headers take the payee from it.
    checkBank(primeiro);
    linhas.append(layout.fileHeader(remessa, primeiro));
    linhas.append(layout.batchHeader(remessa, primeiro));
    int numero = 1;
    for (const TLBTitulo& titulo : remessa.Titulos) {
        checkBank(titulo);
        const QStringList segments = layout.segments(titulo, numero);
        // Numbers run on across titles: if the first title yields two segments, the second starts
        // at 3.
        numero += int(segments.size());
        linhas += segments;
    }
    // The batch counts its header, segments and trailer: every line so far
    // but the file header, plus the trailer itself.
    linhas.append(layout.batchTrailer(int(linhas.size())));
    // With two titles of two segments each, the batch trailer was given 6 and the list now holds 7
    // lines; the added 1 is this trailer, making 8.
    linhas.append(trailerArquivo240(layout.banco, int(linhas.size()) + 1));
    return true;
}
