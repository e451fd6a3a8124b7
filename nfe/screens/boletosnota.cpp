/*
 * Reads a document's receivables with their customers and lays them out as fixed-position text
 * pages. ReceberDoDocumento and BoletosDoDocumento share one query and differ only in the extra
 * condition. Their lists feed two layouts: BoletosPreImpressos, whose positions are fixed in the
 * code, and CarneNota, whose positions come from the ini file. RecusaDosBoletos only reports
 * customers without a usable CEP; the printing functions do not call it.
 */
#include "nfe/screens/boletosnota.h"

#include "platform/db/connection.h"
#include "platform/settings/inifile.h"
#include "platform/text/cep.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"

using namespace Qt::StringLiterals;

namespace {

QString zeros(qint64 valor, int digitos) { return u"%1"_s.arg(valor, digitos, 10, QLatin1Char('0')); }

// An invalid date gives an empty text, so its place on the form stays blank.
QString data(QDate d) { return d.toString(u"dd/MM/yyyy"_s); }

// The document's receivables that `condicao` keeps, with their customers.
QList<Boleto> receberComClientes(Connection& db, int empresa, int orcamento, const QString& condicao) {
    // `condicao` is pasted into the SQL straight after the where clause, so it must be empty or
    // start with a space and "and". It may use only the two parameters bound here. Customer and
    // city are read again for each receivable.
    const Params chave{{u"emp"_s, empresa}, {u"orc"_s, orcamento}};
    QList<Boleto> boletos;
    for (const DocumentRow& r :
         DocumentRow::all(db,
                          u"select * from receber where emp_codigo = :emp and orc_numero = :orc"_s + condicao +
                              u" order by ctr_ordem, ctr_lcto"_s,
                          chave)) {
        Boleto b;
        b.receber = r;
        b.cliente = DocumentRow::first(db, u"select * from cliente where cli_codigo = :cli"_s,
                                       {{u"cli"_s, r.value(u"CLI_CODIGO"_s)}});
        b.cidadeCobranca = db.value(u"select cid_nome from cidade where cid_codigo = :cid"_s,
                                    {{u"cid"_s, b.cliente.value(u"CLI_COBCID"_s)}})
                               .toString()
                               .trimmed();
        boletos.append(b);
    }
    // The order by ctr_ordem, then ctr_lcto, matters to callers: CarneNota numbers the instalments
    // by their position in this list.
    return boletos;
}

}  // namespace

QList<Boleto> ReceberDoDocumento(Connection& db, int empresa, int orcamento) {
    return receberComClientes(db, empresa, orcamento, {});
}

QList<Boleto> BoletosDoDocumento(Connection& db, int empresa, int orcamento) {
    // A null credit counts as zero, so an untouched receivable is kept. A debit of 100.00 with a
    // credit of 40.00 is kept too, and ValorDoBoleto then gives 60.00. A null debit makes the
    // comparison unknown and drops the row.
    return receberComClientes(db, empresa, orcamento, u" and coalesce(ctr_credito, 0) < ctr_debito"_s);
}

QString RecusaDosBoletos(const QList<Boleto>& boletos) {
    // There is one entry per receivable, so a customer with two of them is listed twice.
    QStringList semCep;
    for (const Boleto& b : boletos)
        if (bankCep(b.cliente.text(u"CLI_COBCEP"_s)).isEmpty()) semCep << b.cliente.text(u"CLI_NOME"_s);
    return semCep.isEmpty() ? QString() : missingCepMessage(semCep);
}

// Nothing stops the result at zero. It is positive for rows from BoletosDoDocumento, which leaves
// out those already covered by their credit, but not necessarily for rows from ReceberDoDocumento.
Currency ValorDoBoleto(const Boleto& boleto) {
    return boleto.receber.money(u"CTR_DEBITO"_s) - boleto.receber.money(u"CTR_CREDITO"_s);
}

TextReportSettings AjustesPreImpressos() {
    TextReportSettings ajustes;
    ajustes.pageLines = 32;
    ajustes.columns = 136;
    ajustes.linesPerInch = 6;
    ajustes.title = u"Boletos"_s;
    return ajustes;
}

void BoletosPreImpressos(TextReport& texto, const QList<Boleto>& boletos, const QHash<int, QString>& nossoNumeros,
                         const DocumentRow& empresa, QDate hoje) {
    bool primeira = true;
    for (const Boleto& b : boletos) {
        // The page break comes before each boleto except the first, so no blank form is fed at the
        // end and an empty list writes nothing.
        if (!primeira) texto.newPage();
        primeira = false;
        const DocumentRow& r = b.receber;
        const DocumentRow& c = b.cliente;
        // Positions are line, then column, on the pre-printed form; they must stay within the 32
        // lines and 136 columns of AjustesPreImpressos.
        texto.print(2, 95, data(r.date(u"CTR_VENCTO"_s)));
        texto.print(5, 3, data(hoje));
        texto.print(5, 64, data(hoje));
        texto.printNumber(6, 95, u"####,##0.00"_s, ValorDoBoleto(b));
        texto.print(12, 1, empresa.text(u"EMP_MENSBOL1"_s));
        texto.print(13, 1, empresa.text(u"EMP_MENSBOL2"_s));
        texto.print(15, 14, c.text(u"CLI_NOME"_s));
        // A receivable missing from the hash gives an empty number, and only the asterisks are
        // printed.
        texto.print(15, 59, u" ** "_s + nossoNumeros.value(int(r.integer(u"CTR_LCTO"_s))) + u" **"_s);
        texto.print(16, 14, c.trimmed(u"CLI_CODEND"_s) + u"   "_s + c.trimmed(u"CLI_COBBAIRRO"_s));
        texto.print(16, 59, u"CEP "_s + printedCep(c.text(u"CLI_COBCEP"_s)) + u" "_s + c.text(u"CLI_CPF"_s));
        texto.print(17, 14, b.cidadeCobranca + u"   "_s + c.text(u"CLI_CODESTADO"_s));
    }
}

TextReport CarneNota(const IniFile& layout, const QList<Boleto>& receber, const DocumentRow& documento,
                     const DocumentRow& empresa, int parcelas) {
    // A missing key reads as 1, for the page size here as for the positions below.
    auto valor = [&layout](const char16_t* chave) { return layout.readInteger(u"CARNE", chave, 1); };
    TextReportSettings ajustes;
    ajustes.pageLines = valor(u"LINHAS");
    ajustes.columns = valor(u"COLUNAS");
    // Only the text "6" selects six lines per inch; any other value, or no key, gives eight.
    ajustes.linesPerInch = layout.readString(u"CARNE", u"LPP", u"1"_s) == u"6" ? 6 : 8;
    ajustes.title = u"Carnê de pagamento"_s;
    TextReport texto(ajustes);
    // Each field's place is read from two keys made of its name: NOME1 is printed at NOME1LIN and
    // NOME1COL.
    auto em = [&](const char16_t* campo, const QString& conteudo) {
        const QString nome = QString::fromUtf16(campo);
        texto.print(layout.readInteger(u"CARNE", QString(nome + u"LIN"_s), 1),
                    layout.readInteger(u"CARNE", QString(nome + u"COL"_s), 1), conteudo);
    };
    // The date is printed in three pieces with fixed gaps from one configured column. With
    // VENC1COL at 10, 5 March 2024 puts "05" at column 10, "03" at 18 and "2024" at 27.
    auto vencimento = [&](const char16_t* campo, QDate d) {
        const QString nome = QString::fromUtf16(campo);
        const int linha = layout.readInteger(u"CARNE", QString(nome + u"LIN"_s), 1);
        const int coluna = layout.readInteger(u"CARNE", QString(nome + u"COL"_s), 1);
        texto.print(linha, coluna, zeros(d.day(), 2));
        texto.print(linha, coluna + 8, zeros(d.month(), 2));
        texto.print(linha, coluna + 17, zeros(d.year(), 4));
    };
    // Counts pages and gives the instalment number at once.
    int conta = 0;
    for (const Boleto& b : receber) {
        if (conta > 0) texto.newPage();
        ++conta;
        const DocumentRow& r = b.receber;
        // Only the number is padded, not the total: the third of five prints "03/5". `parcelas`
        // comes from the caller and is not compared with the size of the list.
        const QString prestacao = zeros(conta, 2) + u"/"_s + QString::number(parcelas);
        const QString debito = formatFloat(u"#,###,##0.00", r.money(u"CTR_DEBITO"_s));
        // The fields ending in 1 and 2 carry the same content at two places of the page; the three
        // after them are printed once.
        for (const char16_t* nome : {u"NOME1", u"NOME2"}) em(nome, documento.text(u"ORC_NOME"_s));
        for (const char16_t* loja : {u"LOJA1", u"LOJA2"}) em(loja, empresa.text(u"EMP_LOJA"_s));
        for (const char16_t* presta : {u"PRESTA1", u"PRESTA2"}) em(presta, prestacao);
        for (const char16_t* val : {u"VAL1", u"VAL2"}) em(val, debito);
        for (const char16_t* venc : {u"VENC1", u"VENC2"}) vencimento(venc, r.date(u"CTR_VENCTO"_s));
        // Six digits is a minimum width; a longer number is printed whole and takes more columns.
        em(u"BARRAS", zeros(r.integer(u"CTR_LCTO"_s), 6));
        em(u"COD", zeros(r.integer(u"CLI_CODIGO"_s), 6));
        em(u"NF", zeros(documento.integer(u"ONF_NOTA"_s), 6));
    }
    return texto;
}
