/*
 * Checks the query that fetches documents issued against a company, from the request sent to the
 * files left in the download folder. The first half builds answers as the authority sends them:
 * XML texts are gzipped and Base64-coded by DocZip, gathered by RetDistDFeInt and wrapped by
 * SoapDistribuicao. The fixture points the component at a local server and sets up the query, and
 * Responder loads the next answer. Tests then call Executar and compare three things: the request,
 * the names listed in ArquivosGravados and the files found by Baixados. The sample texts and the
 * expected names share the same keys, so a change to one must be carried over to the other.
 */
#include "nfe/model/dfexception.h"
#include "nfe/model/retdistdfeint.h"
#include "nfe/model/tests/qtprinters.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/distribuicaodfe.h"
#include "nfe/transmission/tests/sefazteste.h"
#include "nfe/transmission/webservicesconf.h"
#include "platform/clock/shopclock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <zlib.h>

namespace {

const QString Declaracao = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;
const QString ChaveResumo = u"35261299888777000166550010000004561000004567"_s;
const QString ChaveNota = u"35261299888777000166550010000007891000007891"_s;
const QString ChaveOutra = u"35261299888777000166550010000001111000001111"_s;

// The document as the authority packs it: gzip, then Base64.
QString DocZip(const QString& nsu, const QString& schema, const QString& documento) {
    const QByteArray dados = documento.toUtf8();
    z_stream fluxo{};
    // Window bits of 15 ask for the largest window, and adding 16 makes zlib write a gzip header
    // and trailer instead of its own.
    deflateInit2(&fluxo, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the packed data can reach, so the single deflate call
    // below has room to finish.
    QByteArray compactado(qsizetype(deflateBound(&fluxo, uLong(dados.size())) + 64), '\0');
    // next_in is not const in zlib's usual declaration, although deflate only reads from it; hence
    // the cast.
    fluxo.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    fluxo.avail_in = uInt(dados.size());
    fluxo.next_out = reinterpret_cast<Bytef*>(compactado.data());
    fluxo.avail_out = uInt(compactado.size());
    // Anything other than Z_STREAM_END would mean a cut-off stream, which the query could not
    // unpack.
    EXPECT_EQ(deflate(&fluxo, Z_FINISH), Z_STREAM_END);
    // The buffer was sized for the worst case, so the unused tail has to go before the Base64
    // step.
    compactado.truncate(qsizetype(fluxo.total_out));
    deflateEnd(&fluxo);
    return u"<docZip NSU=\""_s + nsu + u"\" schema=\""_s + schema + u"\">"_s +
           QString::fromLatin1(compactado.toBase64()) + u"</docZip>"_s;
}

QString RetDistDFeInt(int cStat, const QString& xMotivo, const QString& documentos = {}) {
    // The last and the highest NSU are fixed, whatever documents are passed. Without documents the
    // whole loteDistDFeInt group is left out. The reason text goes in unescaped, so a caller may
    // pass character references to test their decoding.
    return u"<retDistDFeInt versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
           "<verAplic>1.5.11</verAplic><cStat>"_s +
           QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo +
           u"</xMotivo><dhResp>2026-12-14T15:00:00-03:00</dhResp><ultNSU>000000000000005</ultNSU>"
           "<maxNSU>000000000000009</maxNSU>"_s +
           (documentos.isEmpty() ? QString() : u"<loteDistDFeInt>"_s + documentos + u"</loteDistDFeInt>"_s) +
           u"</retDistDFeInt>"_s;
}

// The national environment answers in nfeDistDFeInteresseResult.
QByteArray SoapDistribuicao(const QString& xml) {
    // The adjacent literals join before the xml is added, so the line breaks in the source do not
    // show up in the answer.
    return (u"<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeDistDFeInteresseResponse "
            "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe\"><nfeDistDFeInteresseResult>"_s +
            xml + u"</nfeDistDFeInteresseResult></nfeDistDFeInteresseResponse></soap:Body></soap:Envelope>"_s)
        .toUtf8();
}

// Key and name are inserted as they are. The default name holds an escaped ampersand, which lets a
// test see whether the entity survives in the saved file; other callers pass path fragments.
QString ResumoNota(const QString& chave, const QString& xNome = u"Fornecedor &amp; Cia"_s) {
    return u"<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>"_s + chave +
           u"</chNFe><CNPJ>99888777000166</CNPJ><xNome>"_s + xNome +
           u"</xNome><IE>110042490114</IE><dhEmi>2026-12-10T08:00:00-03:00</dhEmi><tpNF>1</tpNF>"
           "<vNF>1500.50</vNF><digVal>ZGlnZXN0</digVal><dhRecbto>2026-12-10T08:00:05-03:00</dhRecbto>"
           "<nProt>135260000000001</nProt><cSitNFe>1</cSitNFe></resNFe>"_s;
}

// The author is given by a CPF and the event is dated November 2026, which differs from the notes,
// so the folder test can tell which fields were used. The event type, the key and the sequence
// number together form the file name.
QString ResumoEvento(const QString& chave) {
    return u"<resEvento versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><cOrgao>91</cOrgao>"
           "<CPF>11144477735</CPF><chNFe>"_s +
           chave +
           u"</chNFe><dhEvento>2026-11-11T09:00:00-03:00</dhEvento><tpEvento>210210</tpEvento>"
           "<nSeqEvento>1</nSeqEvento><xEvento>Ciencia da Operacao</xEvento>"
           "<dhRecbto>2026-11-11T09:00:03-03:00</dhRecbto><nProt>135260000000010</nProt></resEvento>"_s;
}

// The Id carries the key after the letters NFe. It is a parameter so that a test can send one that
// holds no key.
QString NotaProcessada(const QString& idNota) {
    return u"<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe versao=\"4.00\" "
           "Id=\""_s +
           idNota +
           u"\"><ide><tpNF>1</tpNF><dhEmi>2026-12-09T10:00:00-03:00</dhEmi></ide><emit><CNPJ>99888777000166</CNPJ>"
           "<xNome>Emitente</xNome><IE>123456</IE></emit><total><ICMSTot><vNF>200.00</vNF></ICMSTot></total>"
           "</infNFe></NFe><protNFe versao=\"4.00\"><infProt><digVal>ZGln</digVal>"
           "<dhRecbto>2026-12-09T10:00:05-03:00</dhRecbto><nProt>135260000000005</nProt><cStat>100</cStat>"
           "</infProt></protNFe></nfeProc>"_s;
}

// Only the Id varies; the chNFe fields hold ChaveNota each time. A name built from the Id can thus
// be told from one built from the key field.
QString EventoProcessado(const QString& id) {
    return u"<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento versao=\"1.00\">"
           "<infEvento Id=\""_s +
           id + u"\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>"_s + ChaveNota +
           u"</chNFe><dhEvento>2026-10-14T11:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
           "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
           "<descEvento>Cancelamento</descEvento><nProt>135260000000005</nProt><xJust>Erro na digitacao</xJust>"
           "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb>"
           "<verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
           "<xMotivo>Evento registrado</xMotivo><chNFe>"_s +
           ChaveNota +
           u"</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
           "<dhRegEvento>2026-10-14T11:00:05-03:00</dhRegEvento><nProt>135260000000010</nProt></infEvento>"
           "</retEvento></procEventoNFe>"_s;
}

// The declaration is part of the packed text, so a saved copy that lost or doubled it would
// differ.
const QString ResumoComDeclaracao = Declaracao + ResumoNota(ChaveResumo);

// One document of each named kind, and a note summary sent under another schema.
QString CincoDocumentos() {
    // The fifth document is a valid note summary labelled as resCTe. It shows that the schema
    // name, not the content, decides how a document is treated.
    return DocZip(u"000000000000001"_s, u"resNFe_v1.01.xsd"_s, ResumoComDeclaracao) +
           DocZip(u"000000000000002"_s, u"resEvento_v1.01.xsd"_s, ResumoEvento(ChaveResumo)) +
           DocZip(u"000000000000003"_s, u"procNFe_v4.00.xsd"_s, NotaProcessada(u"NFe"_s + ChaveNota)) +
           DocZip(u"000000000000004"_s, u"procEventoNFe_v1.00.xsd"_s,
                  EventoProcessado(u"ID110111"_s + ChaveNota + u"01"_s)) +
           DocZip(u"000000000000005"_s, u"resCTe_v1.00.xsd"_s, ResumoNota(ChaveOutra));
}

// In answer order, so index i here matches document i of the answer. The 01 in the event names is
// the sequence number 1 filled up to two digits.
const QStringList NomesDosQuatro{
    ChaveResumo + u"-resNFe.xml"_s,
    u"210210"_s + ChaveResumo + u"01-resEventoNFe.xml"_s,
    ChaveNota + u"-nfe.xml"_s,
    u"110111"_s + ChaveNota + u"01-procEventoNFe.xml"_s,
};

// Takes its list by value, so the caller's copy keeps the answer order.
QStringList Ordenada(QStringList lista) {
    lista.sort();
    return lista;
}

// A file that cannot be opened reads as empty, which fails the comparison with the expected text
// instead of stopping the test.
QByteArray conteudoDe(const QString& arquivo) {
    QFile entrada(arquivo);
    return entrada.open(QIODevice::ReadOnly) ? entrada.readAll() : QByteArray();
}

// Adds the distribution query to the base fixture, whose component, server, folder and log it
// uses. consulta is bound to the component of the base, which is built before it.
struct DistribuicaoDFeTeste : SefazTeste {
    TDistribuicaoDFe consulta{componente};

    DistribuicaoDFeTeste() {
        TConfiguracoesNFe& conf = componente.Configuracoes();
        // The parameters read like an INI file: the entry belongs to the section named just before
        // it, so their order matters. The entry's key joins the service name and its version.
        conf.WebServices().Params << u"[NFe_AN_H]"_s
                                  << u"NFeDistribuicaoDFe_1.01="_s + servidor.Url(u"/ws/nfedistribuicaodfe.asmx"_s);
        conf.Arquivos().DownloadDFe.PathDownload = PastaDownload();
        // Without this switch the events would be listed but not written, as the test of the save
        // switches shows.
        conf.Arquivos().SalvarEvento = true;
        consulta.cUFAutor = 35;
        consulta.CNPJCPF = u"11222333000181"_s;
    }

    QString PastaDownload() const { return pasta.filePath(u"Download"_s); }

    // Replaces the default answer of the server, so it has to be called before Executar and again
    // whenever a case needs another one.
    void Responder(int cStat, const QString& xMotivo, const QString& documentos = {}) {
        servidor.RespostaPadrao({200, SoapDistribuicao(RetDistDFeInt(cStat, xMotivo, documentos))});
    }

    // Files under the download folder, relative to it, sorted.
    QStringList Baixados() const {
        // Subfolders are searched too, because the folder settings can place documents several
        // levels down. A folder that does not exist gives an empty list.
        QStringList arquivos;
        QDirIterator it(PastaDownload(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) arquivos << QDir(PastaDownload()).relativeFilePath(it.next());
        return Ordenada(arquivos);
    }

    // Cuts the query element out of the data sent, so that it can be checked against the schema
    // without the text around it. An empty result means that the element was not found whole.
    QString DistDFeIntEnviado() const {
        const QString& dados = consulta.DadosEnvio;
        const qsizetype inicio = dados.indexOf(u"<distDFeInt"_s);
        const qsizetype fim = dados.indexOf(u"</distDFeInt>"_s);
        // 13 is the length of the closing tag, which has to be part of the text taken.
        return inicio < 0 || fim < 0 ? QString() : dados.mid(inicio, fim + 13 - inicio);
    }
};

}  // namespace

TEST_F(DistribuicaoDFeTeste, NamesAndSavesEachDocumentOfTheAnswer) {
    Responder(138, u"Documento(s) localizado(s)"_s, CincoDocumentos());
    // Blanks are trimmed and the number is filled with zeros to 15 digits, so " 123 " is sent as
    // 000000000000123.
    consulta.ultNSU = u" 123 "_s;
    QList<TStatusNFe> estados;
    // The state is read inside the handler, so the list records it at each change and not just at
    // the end.
    componente.OnStatusChange = [&](TZEDuDFe&) { estados << componente.Status(); };

    ASSERT_TRUE(consulta.Executar());

    const PedidoRecebido pedido = servidor.Pedidos().front();
    EXPECT_EQ(pedido.caminho, "/ws/nfedistribuicaodfe.asmx");
    EXPECT_EQ(pedido.Cabecalho("SOAPAction"),
              "\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe/nfeDistDFeInteresse\"");
    const QString corpo = QString::fromUtf8(pedido.corpo);
    EXPECT_TRUE(
        corpo.contains(u"<soap12:Body><nfeDistDFeInteresse "
                       "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe\"><nfeDadosMsg>"
                       "<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">"_s))
        << corpo.toStdString();
    // Both spellings of the header element contain this word, so one search covers the opening and
    // the closing tag.
    EXPECT_FALSE(corpo.contains(u"Header"_s));
    const QString pedidoXml = DistDFeIntEnviado();
    EXPECT_TRUE(
        pedidoXml.contains(u"<cUFAutor>35</cUFAutor><CNPJ>11222333000181</CNPJ><distNSU>"
                           "<ultNSU>000000000000123</ultNSU></distNSU>"_s))
        << pedidoXml.toStdString();
    QString erro;
    // The schema catches errors of order or format that the text search above would miss; the
    // reason is printed if it refuses.
    EXPECT_TRUE(componente.SSL().Validar(pedidoXml, PastaSchemas() + u"/distDFeInt_v1.01.xsd"_s, erro))
        << erro.toStdString();
    EXPECT_EQ(estados, (QList<TStatusNFe>{TStatusNFe::stDistribuicao, TStatusNFe::stOcioso}));

    // The fifth document, under another schema, is neither named nor saved.
    EXPECT_EQ(consulta.ArquivosGravados, NomesDosQuatro);
    // The last document of the answer got no name, and the field reflects that instead of keeping
    // the name of the fourth.
    EXPECT_TRUE(consulta.NomeArquivoDoc.isEmpty());
    EXPECT_EQ(Baixados(), Ordenada(NomesDosQuatro));
    // Saved exactly as unpacked, entities as received.
    EXPECT_EQ(conteudoDe(PastaDownload() + u'/' + NomesDosQuatro[0]), ResumoComDeclaracao.toUtf8());
    const TRetDistDFeInt& resposta = *consulta.retDistDFeInt;
    // The document that was neither named nor saved still counts in the answer, so callers can
    // reach its XML.
    ASSERT_EQ(resposta.docZip.Count(), 5);
    // Starts at 1 because the first document was compared with its source text above; the others
    // are compared with the unpacked text held in the answer.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(conteudoDe(PastaDownload() + u'/' + NomesDosQuatro[i]), resposta.docZip.GetItem(i).XML.toUtf8()) << i;

    EXPECT_EQ(consulta.MensagemRetorno, u"Documento(s) localizado(s)"_s);
    EXPECT_EQ(resposta.ultNSU, u"000000000000005"_s);
    // The time keeps the clock reading of the answer, 15:00 at -03:00, and is shown with the day
    // first.
    EXPECT_TRUE(
        logs.contains(u"Versão Layout: 1.01 \r\nAmbiente: 2 \r\nVersão Aplicativo: 1.5.11 \r\n"
                      "Status Código: 138 \r\nStatus Descrição: Documento(s) localizado(s) \r\n"
                      "Resposta: 14/12/2026 15:00:00 \r\nÚltimo NSU: 000000000000005 \r\n"
                      "Máximo NSU: 000000000000009 \r\n"_s))
        << logs.join(u"\n|"_s).toStdString();
}

TEST_F(DistribuicaoDFeTeste, SaveSwitchesDecideWhatIsWrittenNeverWhatIsListed) {
    struct Caso {
        bool salvar, salvarEvento;
        QStringList gravados;
    };
    // Salvar alone writes the two notes, at indexes 0 and 2. SalvarEvento alone writes nothing, so
    // events need both switches.
    const Caso casos[] = {
        {true, false, {NomesDosQuatro[0], NomesDosQuatro[2]}},
        {false, true, {}},
    };
    TArquivosConfNFe& arquivos = componente.Configuracoes().Arquivos();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.salvar ? "Salvar" : "SalvarEvento");
        // Leftovers of the previous case would hide a file that was wrongly left unwritten.
        QDir(PastaDownload()).removeRecursively();
        arquivos.Salvar = caso.salvar;
        arquivos.SalvarEvento = caso.salvarEvento;
        Responder(138, u"Documento(s) localizado(s)"_s, CincoDocumentos());

        ASSERT_TRUE(consulta.Executar());
        // The names are listed in full even when nothing is written, so a listed name is no proof
        // that the file exists.
        EXPECT_EQ(consulta.ArquivosGravados, NomesDosQuatro);
        EXPECT_EQ(Baixados(), Ordenada(caso.gravados));
    }
}

TEST_F(DistribuicaoDFeTeste, DocumentsGoToTheFolderOfTheirSenderAndDate) {
    TArquivosConfNFe& arquivos = componente.Configuracoes().Arquivos();
    // Together the three switches give a path of sender, year and month, for example
    // 99888777000166/2026/12.
    arquivos.SepararPorCNPJ = true;
    arquivos.SepararPorAno = true;
    arquivos.SetSepararPorMes(true);
    // The expected date comes from the shop's clock, which the folder of today's date has to
    // follow.
    const QDate hoje = shopToday();
    // The month is filled up to two digits, so March gives 03 and not 3.
    const QString esteMes = QString::number(hoje.year()) + u'/' + QString::number(hoje.month()).rightJustified(2, u'0');
    struct Caso {
        bool emissaoPathNFe;
        QStringList pastas;  // of the four documents, in answer order
    };
    // With the switch on, each document goes by its own date: the notes to December, the CPF's
    // event to November and the cancellation to October. With it off, all four share the current
    // month and only the sender differs.
    const Caso casos[] = {
        {true,
         {u"99888777000166/2026/12"_s, u"11144477735/2026/11"_s, u"99888777000166/2026/12"_s,
          u"11222333000181/2026/10"_s}},
        {false,
         {u"99888777000166/"_s + esteMes, u"11144477735/"_s + esteMes, u"99888777000166/"_s + esteMes,
          u"11222333000181/"_s + esteMes}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.emissaoPathNFe ? "by document date" : "by today");
        QDir(PastaDownload()).removeRecursively();
        arquivos.EmissaoPathNFe = caso.emissaoPathNFe;
        Responder(138, u"Documento(s) localizado(s)"_s, CincoDocumentos());

        ASSERT_TRUE(consulta.Executar());
        QStringList esperados;
        // Folder i belongs to name i, since both lists are in answer order; sorting comes only
        // after they are joined.
        for (int i = 0; i < 4; ++i) esperados << caso.pastas[i] + u'/' + NomesDosQuatro[i];
        EXPECT_EQ(Baixados(), Ordenada(esperados));
    }
}

TEST_F(DistribuicaoDFeTeste, HostileKeysNeverNameAFileOutsideTheDownloadFolder) {
    // The sender's name becomes a folder as well, so the text in xNome has to be cleaned as
    // strictly as the key.
    componente.Configuracoes().Arquivos().DownloadDFe.SepararPorNome = true;
    // The first and fifth documents still hold digits once the path signs are removed and so get a
    // name. The others hold none in the key or Id.
    Responder(
        138, u"Documento(s) localizado(s)"_s,
        DocZip(u"1"_s, u"resNFe_v1.01.xsd"_s, ResumoNota(u"../../"_s + ChaveResumo, u"../../Fora"_s)) +
            DocZip(u"2"_s, u"resNFe_v1.01.xsd"_s, ResumoNota(u"../../etc/passwd"_s)) +
            DocZip(u"3"_s, u"resEvento_v1.01.xsd"_s, ResumoEvento(u"..\\..\\x"_s)) +
            DocZip(u"4"_s, u"procNFe_v4.00.xsd"_s, NotaProcessada(u"NFe../../../tmp/nota"_s)) +
            DocZip(u"5"_s, u"procEventoNFe_v1.00.xsd"_s, EventoProcessado(u"ID../../110111"_s + ChaveNota + u"01"_s)) +
            DocZip(u"6"_s, u"procEventoNFe_v1.00.xsd"_s, EventoProcessado(u"ID/../evento"_s)));

    ASSERT_TRUE(consulta.Executar());

    // Every name is digits and a fixed suffix; a key without digits gives no
    // name, so that document is neither listed nor saved.
    const QRegularExpression nomeSeguro(u"^\\d+-(resNFe|nfe|resEventoNFe|procEventoNFe)\\.xml$"_s);
    // as_const keeps the loop from detaching, and so copying, the shared Qt list.
    for (const QString& nome : std::as_const(consulta.ArquivosGravados))
        EXPECT_TRUE(nomeSeguro.match(nome).hasMatch()) << nome.toStdString();
    EXPECT_EQ(consulta.ArquivosGravados.first(), ChaveResumo + u"-resNFe.xml"_s);
    EXPECT_EQ(consulta.ArquivosGravados.last(), u"110111"_s + ChaveNota + u"01-procEventoNFe.xml"_s);
    // Event type and sequence number would supply digits of their own, but the key has none, so no
    // name is put together from the rest.
    EXPECT_FALSE(consulta.ArquivosGravados.join(u' ').contains(u"resEventoNFe"_s));
    const QStringList baixados = Baixados();
    // Equal sizes show that no two documents were written over each other and that no extra file
    // appeared.
    EXPECT_EQ(baixados.size(), consulta.ArquivosGravados.size());
    // The name ../../Fora is reduced to Fora, which stays a single folder below the download
    // folder.
    EXPECT_TRUE(baixados.contains(u"Fora/"_s + ChaveResumo + u"-resNFe.xml"_s)) << baixados.join(u' ').toStdString();
    for (const QString& arquivo : baixados) {
        EXPECT_FALSE(arquivo.contains(u".."_s)) << arquivo.toStdString();
        // Only the part after the last slash is compared, because the list holds bare names while
        // the files sit in folders.
        EXPECT_TRUE(consulta.ArquivosGravados.contains(arquivo.section(u'/', -1))) << arquivo.toStdString();
    }
    // The download folder lies directly in this one, so a name that climbed one level would leave
    // its file here.
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DistribuicaoDFeTeste, AnswerStatusDecidesTheResultAndQueryKindFollowsTheInputs) {
    struct Caso {
        QString NSU, chNFe;
        int cStat;
        QString xMotivo, motivoLido, consultaEnviada;
        bool resultado;
    };
    // An NSU gives consNSU and a key gives consChNFe; with neither, the first test sent distNSU.
    // Status 137 finds nothing yet counts as success, while 656 is a refusal that returns false
    // without raising.
    const Caso casos[] = {
        {u" 77 "_s,
         {},
         137,
         u"Nenhum documento localizado"_s,
         u"Nenhum documento localizado"_s,
         u"<consNSU><NSU>000000000000077</NSU></consNSU>"_s,
         true},
        {{},
         u" "_s + ChaveNota + u" "_s,
         656,
         u"Rejei&#xE7;&#xE3;o: Consumo Indevido"_s,
         u"Rejeição: Consumo Indevido"_s,
         u"<consChNFe><chNFe>"_s + ChaveNota + u"</chNFe></consChNFe>"_s,
         false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.cStat);
        // Both inputs are set in each case, so the NSU of the first is gone when the second asks
        // by key.
        consulta.NSU = caso.NSU;
        consulta.chNFe = caso.chNFe;
        Responder(caso.cStat, caso.xMotivo);

        EXPECT_EQ(consulta.Executar(), caso.resultado);
        // The character references in the answer come back as letters: &#xE7; is read as ç.
        EXPECT_EQ(consulta.MensagemRetorno, caso.motivoLido);
        EXPECT_TRUE(consulta.ArquivosGravados.isEmpty());
        EXPECT_TRUE(DistDFeIntEnviado().contains(caso.consultaEnviada)) << consulta.DadosEnvio.toStdString();
        QString erro;
        // Each kind of query is a different branch of the schema, so each one is validated.
        EXPECT_TRUE(componente.SSL().Validar(DistDFeIntEnviado(), PastaSchemas() + u"/distDFeInt_v1.01.xsd"_s, erro))
            << erro.toStdString();
    }
}

TEST_F(DistribuicaoDFeTeste, AnswerWithoutItsGroupRaises) {
    // The envelope is well formed but holds a foreign element, so the failure comes from the
    // missing group and not from the transport or the XML.
    servidor.RespostaPadrao({200, SoapDistribuicao(u"<outra/>"_s)});
    try {
        consulta.Executar();
        FAIL() << "no exception";
    } catch (const EZEDuDFeException& erro) {
        // Only the start is compared, which leaves room for details after it.
        EXPECT_TRUE(
            erro.Message().startsWith(u"WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente "
                                      "novamente.\r\nResposta sem o grupo retDistDFeInt"_s))
            << erro.Message().toStdString();
    }
    // The state has to return to idle on the error path too, or the component would go on showing
    // a query in progress.
    EXPECT_EQ(componente.Status(), TStatusNFe::stOcioso);
}
