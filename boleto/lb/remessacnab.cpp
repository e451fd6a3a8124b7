#include "boleto/lb/remessacnab.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/endereco.h"
#include "boleto/lb/formatarcampo.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/registroscnab240.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/titulo.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QTime>

using namespace Qt::StringLiterals;

CnabRecord& CnabRecord::put(int first, int last, const QString& value) {
    record_.put(first, last, value);
    return *this;
}

CnabRecord& CnabRecord::number(int first, int last, const QString& value) {
    return put(first, last, zeroFill(value, last - first + 1));
}

CnabRecord& CnabRecord::text(int first, int last, const QString& value) {
    return put(first, last, leftFit(value, last - first + 1));
}

CnabRecord& CnabRecord::rightText(int first, int last, const QString& value) {
    return put(first, last, blankFill(value, last - first + 1));
}

CnabRecord& CnabRecord::blanks(int first, int last) { return put(first, last, QString(last - first + 1, u' ')); }

CnabRecord& CnabRecord::zeros(int first, int last) { return put(first, last, QString(last - first + 1, u'0')); }

QString valorCnab(Currency valor, int digits) {
    const std::int64_t cents = valor.rounded(2, Rounding::HalfUp).units() / (Currency::Scale / 100);
    // A sign would land inside the digits and change what the bank reads.
    if (cents < 0) throw LBError(u"Valor negativo não pode ser enviado em remessa: R$ %1"_s.arg(valor.format(2)));
    return zeroFill(QString::number(cents), digits);
}

QString ddmmyy(const QDate& data) { return data.isValid() ? data.toString(u"ddMMyy") : u"000000"_s; }

QString ddmmyyyy(const QDate& data) { return data.isValid() ? data.toString(u"ddMMyyyy") : u"00000000"_s; }

QString hhmmss(const QTime& hora) { return hora.isValid() ? hora.toString(u"HHmmss") : u"000000"_s; }

qint64 diasDepois(const QDate& inicio, const QDate& fim) {
    if (!inicio.isValid() || !fim.isValid() || fim <= inicio) return 0;
    return inicio.daysTo(fim);
}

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

QString enderecoSacado(const TRLEndereco& endereco) {
    return endereco.Rua + u' ' + endereco.Numero + u' ' + endereco.Complemento;
}

QString cepSacado(const TRLEndereco& endereco) { return FormatarCampo(endereco.CEP, 8, true, u'0'); }

QString ufSacado(const TRLEndereco& endereco) { return blankFill(endereco.Estado, 2); }

QString instrucoesTexto(const QStringList& instrucoes) {
    QString text;
    for (const QString& linha : instrucoes) text += linha + u"\r\n"_s;
    return text;
}

QString bancoDoTitulo(const TLBTitulo& titulo) { return titulo.Cedente.ContaBancaria.Banco.codigoCompleto(); }

LBError ocorrenciaInvalida(const TLBTitulo& titulo) {
    return LBError(u"Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2"_s.arg(titulo.NossoNumero,
                                                                                               titulo.SeuNumero));
}

LBError especieInvalida(const TLBTitulo& titulo) {
    return LBError(u"Espécie de documento inválida em remessa - Nosso número: %1 / Seu número: %2"_s.arg(
        titulo.NossoNumero, titulo.SeuNumero));
}

LBError semTitulos() { return LBError(u"Não há títulos para gerar remessa"_s); }

bool gerarCnab400(const TLBRemessa& remessa, QStringList& linhas, const Cnab400Layout& layout) {
    linhas.clear();
    if (remessa.Titulos.isEmpty()) throw semTitulos();
    linhas.reserve(remessa.Titulos.size() + 2);
    linhas.append(layout.header(remessa, remessa.Titulos.first()));
    for (const TLBTitulo& titulo : remessa.Titulos) {
        if (bancoDoTitulo(titulo) != layout.banco)
            throw LBError(u"Titulo não pertence ao banco %1 - %2"_s.arg(layout.banco, layout.nomeBanco));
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
    if (!layout.somenteCnab240.isEmpty() && remessa.LayoutArquivo != laCNAB240) throw LBError(layout.somenteCnab240);
    const auto checkBank = [&layout](const TLBTitulo& titulo) {
        if (bancoDoTitulo(titulo) != layout.banco)
            throw LBError(u"O título (Nosso Número: %1) não pertence ao banco %2 (%3)"_s.arg(
                titulo.NossoNumero, layout.banco, layout.nomeBanco));
    };
    const TLBTitulo& primeiro = remessa.Titulos.first();
    checkBank(primeiro);
    linhas.append(layout.fileHeader(remessa, primeiro));
    linhas.append(layout.batchHeader(remessa, primeiro));
    int numero = 1;
    for (const TLBTitulo& titulo : remessa.Titulos) {
        checkBank(titulo);
        const QStringList segments = layout.segments(titulo, numero);
        numero += int(segments.size());
        linhas += segments;
    }
    // The batch counts its header, segments and trailer: every line so far
    // but the file header, plus the trailer itself.
    linhas.append(layout.batchTrailer(int(linhas.size())));
    linhas.append(trailerArquivo240(layout.banco, int(linhas.size()) + 1));
    return true;
}
