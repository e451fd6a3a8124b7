/*
 * Works out the transport columns of a note and keeps the list of documents it refers to.
 * Transportador() turns what the operator typed into column values, and shares with
 * ProblemaDoFrete() the test of whether a freight payer has been chosen. For references,
 * ClassificaReferencia() judges a typed text against the ones already known, GravaReferencia()
 * stores one and ReferenciasDoDocumento() reads them back. Column values travel as maps, in which
 * a missing key and a null value are different things.
 */
#include "nfe/screens/transportenota.h"

#include "nfe/screens/documentrow.h"
#include "nfe/transmission/webservicesconf.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace {

// The panel's list of states, in its order; "PI " keeps its blank.
constexpr const char16_t* Estados[] = {u"RO", u"AC", u"AM", u"RR", u"PA", u"AP", u"TO", u"MA", u"PI ",
                                       u"CE", u"RN", u"PB", u"PE", u"AL", u"SE", u"BA", u"MG", u"ES",
                                       u"RJ", u"SP", u"PR", u"SC", u"RS", u"MS", u"MT", u"GO", u"DF"};

DocumentRow cidade(Connection& db, const QVariant& codigo) {
    return DocumentRow::first(db, u"select cid_nome, cid_estado from cidade where cid_codigo = :cid"_s,
                              {{u"cid"_s, codigo}});
}

QVariantMap dadosDoTransportador(Connection& db, const QString& texto, const DocumentRow& cabecalho) {
    const QString aparado = texto.trimmed();
    // Text that is no number gives 0. So "7" and "07" both mean carrier 7, while "0" and "ABC"
    // fall through to the cases below.
    const int codigo = aparado.toInt();
    if (codigo >= 1) {
        const DocumentRow t =
            DocumentRow::first(db, u"select * from transporta where tra_codigo = :cod"_s, {{u"cod"_s, codigo}});
        // An unknown code gives an empty map, so no column is proposed at all, not even the
        // freight payer.
        if (!t.found()) return {};
        const DocumentRow local = cidade(db, t.value(u"CID_CODIGO"_s));
        // The plate's place: a city code, or its state as some registers keep it.
        bool codigoCidade = false;
        const int cidadePlaca = t.trimmed(u"TRA_PLCIDADE"_s).toInt(&codigoCidade);
        const QVariant ufPlaca =
            codigoCidade ? cidade(db, cidadePlaca).value(u"CID_ESTADO"_s) : t.value(u"TRA_PLCIDADE"_s);
        // The limit of 40 characters covers street, comma and number together.
        return {{u"ONF_TRANSP"_s, t.value(u"TRA_NOME"_s)},
                {u"ONF_CNPJCPF"_s, t.value(u"TRA_CNPJCPF"_s)},
                {u"ONF_INSCREST"_s, t.value(u"TRA_INSCR"_s)},
                {u"ONF_ENDERE"_s, (t.text(u"TRA_ENDERECO"_s) + u","_s + t.text(u"TRA_NUMERO"_s)).left(40)},
                {u"ONF_MUNICIPIO"_s, local.text(u"CID_NOME"_s).left(25)},
                {u"ONF_UFTR"_s, local.value(u"CID_ESTADO"_s)},
                {u"ONF_UFV"_s, ufPlaca},
                {u"ONF_PLACAV"_s, t.value(u"TRA_PLACA"_s)},
                {u"ONF_FRETEPOR"_s, u"1"_s}};
    }
    // A leading zero without a valid code takes the customer of the note's own header as carrier.
    // No vehicle columns are returned here, as the header supplies none.
    if (aparado.startsWith(u'0')) {
        const DocumentRow local = cidade(db, cabecalho.value(u"CID_CODIGO"_s));
        return {{u"ONF_TRANSP"_s, cabecalho.text(u"ORC_NOME"_s).left(40)},
                {u"ONF_CNPJCPF"_s, cabecalho.value(u"ONF_CLICNPJ"_s)},
                {u"ONF_INSCREST"_s, cabecalho.value(u"ONF_CLIINSCR"_s)},
                {u"ONF_ENDERE"_s, cabecalho.text(u"ORC_ENDERECO"_s).left(40)},
                {u"ONF_MUNICIPIO"_s, local.text(u"CID_NOME"_s).left(25)},
                {u"ONF_UFTR"_s, local.value(u"CID_ESTADO"_s)},
                {u"ONF_FRETEPOR"_s, u"1"_s}};
    }
    // No carrier proposes "9", which FreteEscolhido() does not count as a choice, so a later
    // carrier can still replace it.
    if (aparado.isEmpty()) return {{u"ONF_FRETEPOR"_s, u"9"_s}};
    return {};
}

}  // namespace

// Returns only the columns to change. With "0" already in ONF_FRETEPOR and carrier 7 found, the
// map holds the other eight columns and leaves the payer out.
QVariantMap Transportador(Connection& db, const QString& texto, const DocumentRow& cabecalho) {
    QVariantMap colunas = dadosDoTransportador(db, texto, cabecalho);
    // Who pays the freight, once chosen, is the operator's: the carrier only
    // proposes it.
    if (FreteEscolhido(cabecalho.trimmed(u"ONF_FRETEPOR"_s))) colunas.remove(u"ONF_FRETEPOR"_s);
    return colunas;
}

// Compares exactly, so callers trim first. Blank and "9" count as not chosen.
bool FreteEscolhido(const QString& fretePor) { return fretePor == u"0"_s || fretePor == u"1"_s; }

// An empty result means there is no objection. Freight of 35.50 with "9" gives the message; with
// "1", or with freight of zero or less, nothing is said.
QString ProblemaDoFrete(Currency frete, const QString& fretePor) {
    if (frete <= Currency() || FreteEscolhido(fretePor.trimmed())) return {};
    return u"A nota cobra frete de R$ %1: escolha em \"Frete por Conta do\" quem o contratou (Emit. ou Dest.)"_s.arg(
        frete.format(2));
}

// The keys are present with null values, so that storing the map empties these columns.
// ONF_FRETEPOR is not among them and keeps its value.
QVariantMap SemTransporte() {
    QVariantMap vazio;
    for (const char* coluna :
         {"ONF_TRANSP", "ONF_ENDERE", "ONF_MUNICIPIO", "ONF_UFTR", "ONF_PLACAV", "ONF_UFV", "ONF_QTDE", "ONF_ESPECIE",
          "ONF_MARCA", "ONF_CNPJCPF", "ONF_INSCREST", "ONF_PESOBR", "ONF_PESOLIQ"})
        vazio.insert(QLatin1String(coluna), QVariant());
    return vazio;
}

// The order decides: a repeated text is reported as such whatever its length. After that only the
// length counts: 44 is a key, 1 to 20 a number, and 21 to 43 or more than 44 invalid. The
// characters themselves are not checked.
Referencia ClassificaReferencia(const QString& texto, const QStringList& existentes) {
    if (texto.isEmpty()) return Referencia::Fechar;
    if (existentes.contains(texto)) return Referencia::Repetida;
    if (texto.size() == 44) return Referencia::Chave;
    if (texto.size() <= 20) return Referencia::Numero;
    return Referencia::Invalida;
}

const QStringList& UFsReferencia() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList lista = [] {
        QStringList l;
        for (const char16_t* uf : Estados) l.append(QString::fromUtf16(uf));
        return l;
    }();
    return lista;
}

// The state must be given exactly as UFsReferencia() lists it: "PI " passes with its blank, which
// is trimmed only for CodigoUF(). Anything outside the list gives 0.
int CodigoUFReferencia(const QString& uf) { return UFsReferencia().contains(uf) ? CodigoUF(uf.trimmed()) : 0; }

// Turns "03/2024" into "202403". Text without exactly one slash gives an empty string; month and
// year are neither padded nor checked.
QString AnoMesEmissao(const QString& mesAno) {
    const QStringList partes = mesAno.split(u'/');
    if (partes.size() != 2) return {};
    return partes.at(1).trimmed() + partes.at(0).trimmed();
}

// Inserts without looking for an equal reference; the caller has to rule out repeats beforehand.
// An unknown state is stored as null, and an ECF order that is no number as 0.
void GravaReferencia(Connection& db, const LinhaReferencia& r) {
    bool numero = false;
    const int ordem = r.ordemEcf.trimmed().toInt(&numero);
    const int uf = CodigoUFReferencia(r.uf);
    db.execute(
        u"insert into nfref (emp_codigo, orc_numero, nfref, serie, aammemi, ufemit, cnpjemit, pr_cpfemit, "
        "ordemecf, pr_ieemit, pr_cte, modelo) values (:emp, :orc, :nfref, :serie, :aamm, :uf, :cnpj, :cpf, "
        ":ordem, :ie, :cte, :modelo)"_s,
        {{u"emp"_s, r.empresa},
         {u"orc"_s, r.orcamento},
         {u"nfref"_s, r.nfref.trimmed()},
         {u"serie"_s, r.serie.trimmed()},
         {u"aamm"_s, AnoMesEmissao(r.mesAno)},
         {u"uf"_s, uf > 0 ? QVariant(QString::number(uf)) : QVariant()},
         {u"cnpj"_s, r.cnpj.trimmed()},
         {u"cpf"_s, r.cpfProdutor.trimmed()},
         {u"ordem"_s, numero ? ordem : 0},
         {u"ie"_s, r.ieProdutor.trimmed()},
         {u"cte"_s, r.cte.trimmed()},
         {u"modelo"_s, r.modelo}});
}

// Trimmed, so that the exact comparison in ClassificaReferencia() recognises a stored reference.
// The query sets no order, so callers cannot rely on one.
QStringList ReferenciasDoDocumento(Connection& db, int empresa, int orcamento) {
    QStringList lista;
    for (const DocumentRow& r :
         DocumentRow::all(db, u"select nfref from nfref where emp_codigo = :emp and orc_numero = :orc"_s,
                          {{u"emp"_s, empresa}, {u"orc"_s, orcamento}}))
        lista.append(r.trimmed(u"NFREF"_s));
    return lista;
}
