#pragma once
// Pieces shared by the CNAB 400 and CNAB 240 remittance writers.

#include "boleto/lb/boletoenums.h"
#include "boleto/lb/lberror.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

class Currency;
class QDate;
class QTime;
class TLBRemessa;
class TLBTitulo;
struct TRLEndereco;
struct TRLPessoa;

// One fixed-width record built field by field at its 1-based positions. Each
// field must start right after the previous one and fill its width exactly,
// so a record can only come out at its layout's length. The number and text
// forms fit their value with FormatarCampo, which never refuses: a value too
// long is cut. Every field is written straight into the record's one buffer.
class CnabRecord {
public:
    explicit CnabRecord(int length) : record_(length, Qt::Uninitialized) {}

    // A value already at the field's width.
    CnabRecord& put(int first, int last, QStringView value);
    CnabRecord& put(int first, int last, QChar value) { return put(first, last, QStringView(&value, 1)); }
    // Right-aligned with "0" on the left, keeping the last digits.
    CnabRecord& number(int first, int last, QStringView value);
    // Left-aligned with blanks on the right, keeping the first characters.
    CnabRecord& text(int first, int last, QStringView value);
    // Right-aligned with blanks on the left.
    CnabRecord& rightText(int first, int last, QStringView value);
    CnabRecord& blanks(int first, int last);
    CnabRecord& zeros(int first, int last);
    // The whole record; a record short of its length is a fault of its writer.
    QString finished() const;

private:
    // The next field's characters, after checking it starts where the last
    // one ended and fits in the record.
    QChar* field(int first, int last, qsizetype width);

    QString record_;
    int filled_ = 0;
};

// Whole cents, an exact half cent upwards, zero-filled to `digits`; a
// negative amount is refused.
QString valorCnab(Currency valor, int digits);
// Dates and times of the records; a missing date is written as zeros.
QString ddmmyy(const QDate& data);
QString ddmmyyyy(const QDate& data);
QString hhmmss(const QTime& hora);
// Days from `inicio` to `fim`, 0 when `fim` is not later or either is missing.
qint64 diasDepois(const QDate& inicio, const QDate& fim);

QString inscricaoCnab400(TTipoInscricao tipo);  // "01", "02", "03"
QString aceiteCnab(TAceiteDocumento aceite);  // "A", "N"
// Street, number and complement joined by single blanks.
QString enderecoSacado(const TRLEndereco& endereco);
// The payer's CEP in its eight digits; refused naming the payer when it
// has none, since the bank refuses such a title.
QString cepSacado(const TRLPessoa& sacado);
// Right-aligned in 2 with blanks.
QString ufSacado(const TRLEndereco& endereco);
// The instruction lines as one text, each line followed by CR LF.
QString instrucoesTexto(const QStringList& instrucoes);

// The title's bank code, zero-filled to three digits.
QString bancoDoTitulo(const TLBTitulo& titulo);

LBError ocorrenciaInvalida(const TLBTitulo& titulo);
LBError especieInvalida(const TLBTitulo& titulo);
LBError semTitulos();

// The frame every CNAB 400 writer shares: empties Lines, writes the header of
// the first title, one detail per title of the bank (sequence k + 1 for the
// k-th) and the trailer.
struct Cnab400Layout {
    QString banco, nomeBanco;
    std::function<QString(const TLBRemessa&, const TLBTitulo& primeiro)> header;
    std::function<QString(const TLBTitulo&, int sequencia)> detail;
};
bool gerarCnab400(const TLBRemessa& remessa, QStringList& linhas, const Cnab400Layout& layout);

// The frame every CNAB 240 writer shares (one batch): empties Lines, refuses
// an empty list and, where the bank has no other layout, another layout;
// writes the file and batch headers of the first title, the segments of each
// title of the bank, the batch trailer and the file trailer.
struct Cnab240Layout {
    QString banco, nomeBanco;
    QString somenteCnab240;  // message for a layout other than laCNAB240; empty when any will do
    std::function<QString(const TLBRemessa&, const TLBTitulo&primeiro)> fileHeader, batchHeader;
    // The title's segments, numbered in the batch from `numero` on.
    std::function<QStringList(const TLBTitulo&, int numero)> segments;
    std::function<QString(int registrosLote)> batchTrailer;
};
bool gerarCnab240(const TLBRemessa& remessa, QStringList& linhas, const Cnab240Layout& layout);
