/*
 * Validates a 240-character return file before its records are read, and copies the money fields
 * of one segment. The header check comes first and records the detected layout on the remessa; the
 * batch check then looks at the second line.
 */
#include "boleto/lb/cnab240headers.h"

#include "boleto/lb/lberror.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/returnrecord.h"

using namespace Qt::StringLiterals;

ReturnRecord checkCnab240Header(TLBRemessa& remessa, const QStringList& linhas, int minimumLines, const QString& banco,
                                const QString& nome) {
    if (linhas.size() < minimumLines) throw retorno::vazio();
    if (linhas.first().size() != 240) {
        // Set before the throw, so the remessa keeps the layout even though the caller gets no
        // header.
        remessa.LayoutArquivo = laOutro;
        throw retorno::tamanhoDiferente(240, linhas.first().size());
    }
    remessa.LayoutArquivo = laCNAB240;
    // Built after the length check, because the tests below read fixed positions up to 143.
    const ReturnRecord header(linhas.first(), 240);
    if (header.at(143) != u'2')
        throw LBError(remessa.NomeArquivo + u" não é um arquivo de retorno de cobrança com layout CNAB240"_s);
    if (header.text(1, 3) != banco) throw retorno::outroBanco(banco, nome);
    if (header.at(8) != u'0')
        throw LBError(u"Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"_s);
    return header;
}

void checkCnab240Batch(const QStringList& linhas) {
    // mid counts from 0, so this reads the ninth to eleventh characters.
    if (linhas.size() < 2 || linhas[1].mid(8, 3) != u"T01")
        throw LBError(u"Este não é um lote de retorno de cobrança"_s);
}

void readCnab240Amounts(TLBTitulo& t, const ReturnRecord& r, bool vazioEhZero) {
    const auto amount = [&](int first, int last) {
        return vazioEhZero ? r.amountOrZero(first, last) : r.amount(first, last);
    };
    t.ValorMoraJuros = amount(18, 32);
    t.ValorDesconto = amount(33, 47);
    t.ValorAbatimento = amount(48, 62);
    t.ValorIOF = amount(63, 77);
    t.ValorOutrasDespesas = amount(108, 122);
    t.ValorOutrosCreditos = amount(123, 137);
}
