/*
 * Prints a document's correction letters by repeating one fixed band over a table built in memory.
 * PaginasDaCarta reads the document first, because its invoice number and series select the
 * letters, then the company and its city. Each letter becomes one row of text. What is equal on
 * every page goes into the band as a label; what changes with the letter is an element bound to a
 * column name, so the names in the table and in the band have to match. The layout runs last,
 * while the table is still alive.
 */
#include "nfe/screens/cartacorrecao.h"

#include "nfe/screens/documentrow.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/report/reportdata.h"
#include "platform/report/reportlayout.h"

using namespace Qt::StringLiterals;

namespace {

// Each entry is one printed line, broken by hand for the page width, and the empty ones keep a
// blank line. The seven lines stand 5 apart from 60 and end at 95; two more would run into the
// heading at 102.
const QStringList Carta{
    u"Prezados Senhores, "_s,
    QString(),
    u"Ref.: Conferência de Documento Fiscal e Comunicação de Incorreções"_s,
    QString(),
    u"Em face do que determina a legislação fiscal vigente, vimos pela presente comunicar-lhe(s) que a Nota Fiscal em"_s,
    u"referência contém  a(s)  irregularidade(s) que  abaixo apontamos,   cuja correção   solicitamos seja providenciada"_s,
    u"imediatamente."_s};

// Also broken by hand, one entry per printed line: five lines of 4.5 from 216 end at 238.5, inside
// the band's 270.
const QStringList Condicao{
    u"A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de  dezembro de 1970 "_s,
    u"e pode ser utilizada para regularizacao de erro  ocorrido na emissao de documento fiscal, desde que o  erro nao "_s,
    u"esteja relacionado com: I -  as variaveis que  determinam o  valor do  imposto tais como:como:  base de calculo,  "_s,
    u"aliquota,  diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados cadastrais "_s,
    u"e implique mudanca do remetente ou do destinatario; III -  a data de emissao ou de saida."_s};

// One family for the whole letter, since the hand-broken lines above depend on its widths.
QFont fonte(int tamanho, bool negrito = false) {
    QFont f(u"DejaVu Sans"_s, tamanho);
    f.setBold(negrito);
    return f;
}

// An element whose text is fixed when the band is built, so it prints the same for each letter.
// The default is centred; the lines of the letter and of the condition pass their own alignment.
ReportElement textoCorrecao(const QString& nome, QRectF onde, const QString& conteudo, int tamanho = 9,
                            bool negrito = false, Qt::Alignment alinhamento = Qt::AlignHCenter | Qt::AlignVCenter) {
    ReportElement e = ReportElement::label(nome, onde, conteudo);
    e.font = fonte(tamanho, negrito);
    e.alignment = alinhamento;
    return e;
}

// An element that holds only a column name and takes its text from the current row. The name must
// be one of the columns given to the table in PaginasDaCarta.
ReportElement campo(const QString& nome, QRectF onde, const QString& coluna, int tamanho = 9, bool negrito = false) {
    ReportElement e = ReportElement::data(nome, onde, coluna);
    e.font = fonte(tamanho, negrito);
    e.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    return e;
}

}  // namespace

// Pads with zeros on the left and cuts three groups of three: 1234 becomes 000001234 and then
// 000.001.234. The number must have at most nine digits, as the cut reads no further.
QString NumeroNotaCarta(qint64 nota) {
    const QString digitos = QString::number(nota).rightJustified(9, u'0');
    return digitos.left(3) + u'.' + digitos.mid(3, 3) + u'.' + digitos.mid(6, 3);
}

PageModel PaginasDaCarta(Connection& db, int empresa, int orcamento) {
    const DocumentRow doc =
        DocumentRow::first(db,
                           u"select onf_nota, onf_serie, orc_nome from orcamento where emp_codigo = :emp and "
                           "orc_numero = :orca"_s,
                           {{u"emp"_s, empresa}, {u"orca"_s, orcamento}});
    const DocumentRow firma =
        DocumentRow::first(db, u"select * from empresa where emp_empresa = :emp"_s, {{u"emp"_s, empresa}});
    // The company's row has only the city's code; the name printed in the header comes from this
    // second table.
    const DocumentRow cidade = DocumentRow::first(db, u"select cid_nome from cidade where cid_codigo = :cid"_s,
                                                  {{u"cid"_s, firma.value(u"CID_CODIGO"_s)}});
    // Prefixes and date format are joined here, so that each column needs just one field in the
    // band.
    std::vector<QVariantList> linhas;
    for (const DocumentRow& carta : DocumentRow::all(
             db,
             u"select * from carta where emp_codigo = :emp and onf_nota = :nota and onf_serie = :serie "
             "order by cce_seq desc"_s,
             {{u"emp"_s, empresa}, {u"nota"_s, doc.value(u"ONF_NOTA"_s)}, {u"serie"_s, doc.trimmed(u"ONF_SERIE"_s)}}))
        linhas.push_back({u"NF-e "_s + NumeroNotaCarta(carta.integer(u"ONF_NOTA"_s)),
                          u"Série "_s + carta.text(u"ONF_SERIE"_s),
                          carta.dateTime(u"CCE_DATA"_s).toString(u"dd/MM/yyyy hh:mm:ss"_s),
                          u"À "_s + doc.text(u"ORC_NOME"_s), carta.text(u"CCE_LIVRE"_s)});
    // Columns and row values pair by position: a column added here needs its value at the same
    // place in the rows above.
    TableData dados({u"NOTA"_s, u"SERIE"_s, u"EMISSAO"_s, u"DESTINATARIO"_s, u"CCE_LIVRE"_s}, std::move(linhas));

    Report relatorio;
    relatorio.title = u"Carta de Correção"_s;
    const double largura = relatorio.printableWidth();
    // One band a page: every letter starts a page of its own.
    ReportBand pagina(BandType::Detail, u"RLBand1"_s, 270);
    // Two boxes side by side: the company's from 0 to 124, the title's from 126 to the right edge,
    // with a gap of 2.
    pagina.add(ReportElement::rectangle({0, 0, 124, 28})).add(ReportElement::rectangle({126, 0, largura - 126, 28}));
    const QString linhasEmpresa[] = {firma.text(u"EMP_DESCRICAO"_s),
                                     firma.trimmed(u"EMP_ENDERECO"_s) + u", "_s + firma.trimmed(u"EMP_NUMERO"_s) +
                                         u" - CEP "_s + firma.text(u"EMP_CEP"_s),
                                     firma.trimmed(u"EMP_BAIRRO"_s) + u" - "_s + cidade.trimmed(u"CID_NOME"_s) +
                                         u" - "_s + firma.text(u"EMP_TELEFONE"_s),
                                     firma.trimmed(u"EMP_EMAIL"_s)};
    // Tops at 2, 8, 14 and 20, so the last line ends at 26, inside the box of 28. The company's
    // name, the first, is larger and bold.
    for (int i = 0; i < 4; ++i)
        pagina.add(textoCorrecao(u"RLEmpresa"_s + QString::number(i + 1), {2, 2.0 + i * 6, 120, 6}, linhasEmpresa[i],
                                 i == 0 ? 10 : 8, i == 0));
    pagina.add(textoCorrecao(u"RLTitulo1"_s, {128, 2, largura - 130, 6}, u"Carta de Correção"_s, 11, true));
    pagina.add(textoCorrecao(u"RLTitulo2"_s, {128, 8, largura - 130, 6}, u"Eletrônica"_s, 10, true));
    pagina.add(campo(u"RLNota"_s, {128, 14, largura - 130, 6}, u"NOTA"_s, 10, true));
    pagina.add(campo(u"RLSerie"_s, {128, 20, largura - 130, 6}, u"SERIE"_s));
    const double caixa = largura / 3;
    // A box has either a fixed value or a column; the empty column decides in the loop between a
    // label and a bound field. Only the emission time differs by letter.
    const struct {
        QString titulo, valor, coluna;
    } caixas[] = {{u"CNPJ"_s, firma.text(u"EMP_CGC"_s), {}},
                  {u"Inscrição Estadual"_s, firma.text(u"EMP_IE"_s), {}},
                  {u"Emissão"_s, {}, u"EMISSAO"_s}};
    for (int i = 0; i < 3; ++i) {
        const double x = i * caixa;
        pagina.add(ReportElement::rectangle({x, 30, caixa, 12}));
        pagina.add(
            textoCorrecao(u"RLCaixa"_s + QString::number(i + 1), {x + 1, 30.5, caixa - 2, 4}, caixas[i].titulo, 7));
        if (caixas[i].coluna.isEmpty())
            pagina.add(textoCorrecao(u"RLValor"_s + QString::number(i + 1), {x + 1, 35, caixa - 2, 6}, caixas[i].valor,
                                     9, true));
        else
            pagina.add(
                campo(u"RLValor"_s + QString::number(i + 1), {x + 1, 35, caixa - 2, 6}, caixas[i].coluna, 9, true));
    }
    ReportElement destinatario = ReportElement::data(u"RLDestinatario"_s, {0, 50, largura, 6}, u"DESTINATARIO"_s);
    destinatario.font = fonte(10, true);
    pagina.add(destinatario);
    for (int i = 0; i < Carta.size(); ++i)
        pagina.add(textoCorrecao(u"RLCarta"_s + QString::number(i + 1), {0, 60.0 + i * 5, largura, 5}, Carta[i], 8,
                                 false, Qt::AlignLeft | Qt::AlignVCenter));
    pagina.add(textoCorrecao(u"RLRetificacoes"_s, {0, 102, largura, 6}, u"Retificações a serem consideradas"_s, 10,
                             true, Qt::AlignLeft | Qt::AlignVCenter));
    pagina.add(ReportElement::rectangle({0, 109, largura, 100}));
    // Created without content and bound to the column afterwards. It sits 2 inside the frame on
    // each side, from 111 to 207 where the frame goes from 109 to 209.
    ReportElement correcao = ReportElement::memo(u"RLCorrecao"_s, {2, 111, largura - 4, 96}, {});
    correcao.field = u"CCE_LIVRE"_s;
    correcao.font = fonte(9);
    correcao.alignment = Qt::AlignLeft | Qt::AlignTop;
    pagina.add(correcao);
    for (int i = 0; i < Condicao.size(); ++i)
        pagina.add(textoCorrecao(u"RLCondicao"_s + QString::number(i + 1), {0, 216.0 + i * 4.5, largura, 4.5},
                                 Condicao[i], 7, false, Qt::AlignJustify | Qt::AlignVCenter));
    // The report keeps only the address of the table, so `dados` must live until layoutReports has
    // returned.
    relatorio.detail.data = &dados;
    relatorio.detail.detail = pagina;
    return layoutReports({&relatorio});
}
