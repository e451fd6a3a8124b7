// The stand-in authority refuses what São Paulo's authority refuses, with its
// codes, keeps what it authorised, and answers as the program reads it.

#include "nfe/model/eventonfe.h"
#include "nfe/model/nfe.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/nfeconsulta.h"
#include "nfe/transmission/nfeinutilizacao.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/tests/regrasautoridade.h"
#include "nfe/transmission/tests/sefazjulgadora.h"
#include "nfe/transmission/tests/sefazteste.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/webservicesnfe.h"

#include <QRegularExpression>
#include <functional>

namespace {

using Servico = SefazJulgadora::Servico;

// The authority's clock when the notes are sent: the fixture's note is
// issued at 10:20:30 of that day on the computer's clock, UTC.
const QDateTime Recebimento = QDateTime::fromString(u"2026-03-05T10:25:00Z"_s, Qt::ISODate);

struct SefazJulgadoraTeste : SefazTeste {
    SefazJulgadora sefaz{servidor, certificados.ac};

    SefazJulgadoraTeste() {
        sefaz.DefinirRelogio(Recebimento);
        componente.Configuracoes().WebServices().Params
            << u"NfeInutilizacao_4.00="_s + servidor.Url(u"/ws/nfeinutilizacao4.asmx"_s)
            << u"RecepcaoEvento_4.00="_s + servidor.Url(u"/ws/nferecepcaoevento4.asmx"_s);
    }

    // The signed NFe element of a new note, as the program writes it.
    QString NotaAssinada(int nNF, const std::function<void(TNFe&)>& mudar = {}) {
        componente.NotasFiscais().Clear();
        NotaFiscal& nota = AdicionarNota(nNF);
        if (mudar) mudar(nota.NFe());
        nota.Assinar();
        const QString xml = nota.GetXMLAssinado();
        return xml.mid(xml.indexOf(u"<NFe"_s));
    }

    // `xml` (without its signature) signed again with the company's certificate.
    QString Reassinar(QString xml, const QString& documento, const QString& assinado) {
        static const QRegularExpression assinatura(u"<Signature.*</Signature>"_s,
                                                   QRegularExpression::DotMatchesEverythingOption);
        xml.remove(assinatura);
        const QString resultado = componente.SSL().Assinar(xml, documento, assinado);
        return resultado.mid(resultado.indexOf(u'<' + documento));
    }

    // The answer of the stand-in to `mensagem` posted to the service's address.
    QString Pedir(const char* servico, const QString& mensagem) {
        PedidoRecebido pedido;
        pedido.metodo = "POST";
        pedido.caminho = QByteArray("/ws/") + servico + "4.asmx";
        pedido.corpo = (u"<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
                        "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/X\">"_s +
                        mensagem + u"</nfeDadosMsg></soap12:Body></soap12:Envelope>"_s)
                           .toUtf8();
        const QString envelope = QString::fromUtf8(sefaz.Atender(pedido).corpo);
        const qsizetype inicio = envelope.indexOf(u'>', envelope.indexOf(u"<nfeResultMsg"_s)) + 1;
        return envelope.mid(inicio, envelope.indexOf(u"</nfeResultMsg>"_s) - inicio);
    }

    QString Lote(const QString& nfe, bool sincrono = true) {
        return u"<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1</idLote><indSinc>"_s +
               (sincrono ? u"1"_s : u"0"_s) + u"</indSinc>"_s + nfe + u"</enviNFe>"_s;
    }

    SefazJulgadora::Julgamento Enviar(const QString& nfe) {
        Pedir("nfeautorizacao", Lote(nfe));
        return sefaz.Julgamentos().back();
    }

    QString Evento(const QString& chave, const QString& tpEvento, const QString& detalhe, const QDateTime& quando,
                   int nSeq = 1) {
        const QString id = u"ID"_s + tpEvento + chave + QString::number(nSeq).rightJustified(2, u'0');
        const QString evento =
            u"<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\""_s + id +
            u"\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>"_s + chave +
            u"</chNFe><dhEvento>"_s + HoraSP(quando) + u"</dhEvento><tpEvento>"_s + tpEvento +
            u"</tpEvento><nSeqEvento>"_s + QString::number(nSeq) + u"</nSeqEvento><verEvento>1.00</verEvento>"_s +
            detalhe + u"</infEvento></evento>"_s;
        return u"<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>7</idLote>"_s +
               Reassinar(evento, u"evento"_s, u"infEvento"_s) + u"</envEvento>"_s;
    }

    QString Cancelamento(const QString& chave, const QString& nProt, const QDateTime& quando) {
        return Evento(chave, u"110111"_s,
                      u"<detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento><nProt>"_s + nProt +
                          u"</nProt><xJust>Pedido cancelado pelo cliente</xJust></detEvento>"_s,
                      quando);
    }

    QString Inutilizacao(int de, int ate) {
        // ID, cUF, year, CNPJ, model, series (3 digits), first and last numbers (9 digits).
        const QString id = u"ID352611222333000181"_s + u"55"_s + u"001"_s +
                           QString::number(de).rightJustified(9, u'0') + QString::number(ate).rightJustified(9, u'0');
        return Reassinar(u"<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut Id=\""_s +
                             id +
                             u"\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>26</ano>"
                             "<CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>%1</nNFIni>"
                             "<nNFFin>%2</nNFFin><xJust>Numeracao pulada por falha do sistema</xJust>"
                             "</infInut></inutNFe>"_s.arg(de)
                                 .arg(ate),
                         u"inutNFe"_s, u"infInut"_s);
    }

    void ExpectSchema(const QString& resposta, const QString& schema) {
        QString erro;
        EXPECT_TRUE(componente.SSL().Validar(resposta, PastaSchemas() + u'/' + schema, erro))
            << schema.toStdString() << ": " << erro.toStdString() << "\n"
            << resposta.toStdString();
    }
};

QString trocar(QString xml, const QString& de, const QString& para) { return xml.replace(de, para); }

TEST_F(SefazJulgadoraTeste, RefusesANoteWithTheAuthoritysCode) {
    using Total = TICMSTot;
    const auto total = [](Currency Total::*campo, const char* soma) {
        return [campo, soma](TNFe& nfe) {
            nfe.total.ICMSTot.*campo = nfe.total.ICMSTot.*campo + *Currency::parsePlain(QString::fromLatin1(soma));
        };
    };
    struct Caso {
        const char* nome;
        std::function<void(TNFe&)> nota;
        std::function<QString(SefazJulgadoraTeste&, const QString&)> texto;
        int cStat;
    };
    const auto reassinado = [](const QString& de, const QString& para) {
        return [de, para](SefazJulgadoraTeste& t, const QString& xml) {
            return t.Reassinar(trocar(xml, de, para), u"NFe"_s, u"infNFe"_s);
        };
    };
    const Caso casos[] = {
        {"as written", {}, {}, 100},
        {"vBC", total(&Total::vBC, "1"), {}, 531},
        {"vICMS", total(&Total::vICMS, "0.01"), {}, 532},
        {"vBCST", total(&Total::vBCST, "10"), {}, 533},
        {"vST", total(&Total::vST, "1.8"), {}, 534},
        {"vFrete", total(&Total::vFrete, "5"), {}, 535},
        {"vDesc", total(&Total::vDesc, "1"), {}, 537},
        {"vIPI", total(&Total::vIPI, "1.5"), {}, 538},
        {"vProd", total(&Total::vProd, "1"), {}, 564},
        {"vPIS", total(&Total::vPIS, "0.01"), {}, 602},
        {"vCOFINS", total(&Total::vCOFINS, "0.01"), {}, 603},
        {"vNF", total(&Total::vNF, "1"), {}, 610},
        {"dhEmi ahead of the clock",
         [](TNFe& nfe) { nfe.ide.dEmi = QDateTime(QDate(2026, 3, 5), QTime(10, 40)); },
         {},
         703},
        {"dhEmi too old", [](TNFe& nfe) { nfe.ide.dEmi = QDateTime(QDate(2026, 1, 5), QTime(10, 0)); }, {}, 228},
        {"production", [](TNFe& nfe) { nfe.ide.tpAmb = TdfTipoAmbiente::taProducao; }, {}, 252},
        {"another company's CNPJ",
         {},
         reassinado(u"<CNPJ>11222333000181</CNPJ>"_s, u"<CNPJ>11444777000161</CNPJ>"_s),
         213},
        {"schema",
         {},
         [](SefazJulgadoraTeste&, const QString& xml) {
             return trocar(xml, u"<natOp>VENDA DE MERCADORIA</natOp>"_s, {});
         },
         225},
        {"altered after signing",
         {},
         [](SefazJulgadoraTeste&, const QString& xml) { return trocar(xml, u"Caneta azul"_s, u"Caneta preta"_s); },
         297},
        {"key against cNF", {}, reassinado(u"<cNF>12345678</cNF>"_s, u"<cNF>12345679</cNF>"_s), 502},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each note its own number: none is a duplicate of an earlier one.
        QString nfe = NotaAssinada(int(&caso - casos) + 1, caso.nota);
        if (caso.texto) nfe = caso.texto(*this, nfe);
        const SefazJulgadora::Julgamento julgamento = Enviar(nfe);
        EXPECT_EQ(julgamento.cStat, caso.cStat)
            << julgamento.xMotivo.toStdString() << " " << julgamento.detalhe.toStdString();
        EXPECT_EQ(julgamento.cStat == 100, julgamento.xMotivo == u"Autorizado o uso da NF-e"_s);
    }
    EXPECT_EQ(Enviar(NotaAssinada(50)).xMotivo, u"Autorizado o uso da NF-e"_s);
    const QString vBC = sefaz.Julgamentos()[1].xMotivo + u" | "_s + sefaz.Julgamentos()[1].detalhe;
    EXPECT_EQ(vBC, u"Rejeição: Total da BC ICMS difere do somatório dos itens | vBC 16.00, itens 15.00"_s);

    // A key whose check digit is not the one composed.
    QString nfe = NotaAssinada(60);
    const QString chave = nfe.section(u"Id=\"NFe"_s, 1).left(44);
    const QString digito = QString::number((chave.right(1).toInt() + 1) % 10);
    nfe = trocar(trocar(nfe, chave, chave.left(43) + digito), u"<cDV>"_s + chave.right(1), u"<cDV>"_s + digito);
    EXPECT_EQ(Enviar(Reassinar(nfe, u"NFe"_s, u"infNFe"_s)).cStat, 253);
}

TEST_F(SefazJulgadoraTeste, KeepsWhatItAuthorisedForDuplicatesQueriesEventsAndVoiding) {
    const QString nota = NotaAssinada(123);
    const QString chave = nota.section(u"Id=\"NFe"_s, 1).left(44);
    const QString autorizada = Pedir("nfeautorizacao", Lote(nota, false));
    ExpectSchema(autorizada, u"retEnviNFe_v4.00.xsd"_s);
    const QString nRec = autorizada.section(u"<nRec>"_s, 1).section(u'<', 0, 0);
    const QString resultado = Pedir("nferetautorizacao",
                                    u"<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                    "<tpAmb>2</tpAmb><nRec>"_s +
                                        nRec + u"</nRec></consReciNFe>"_s);
    ExpectSchema(resultado, u"retConsReciNFe_v4.00.xsd"_s);
    EXPECT_TRUE(resultado.contains(u"<cStat>100</cStat>"_s)) << resultado.toStdString();
    const std::optional<SefazJulgadora::NotaRegistrada> guardada = sefaz.Nota(chave);
    ASSERT_TRUE(guardada);
    EXPECT_EQ(guardada->digVal, nota.section(u"<DigestValue>"_s, 1).section(u'<', 0, 0));
    EXPECT_EQ(guardada->nRec, nRec);

    // The same key again, and the same number under another key.
    EXPECT_EQ(Enviar(nota).xMotivo, u"Rejeição: Duplicidade de NF-e [nRec:%1]"_s.arg(nRec));
    const QString outra = NotaAssinada(123, [](TNFe& nfe) { nfe.ide.cNF = 87654321; });
    const SefazJulgadora::Julgamento duplicada = Enviar(outra);
    EXPECT_EQ(duplicada.cStat, 539);
    EXPECT_TRUE(duplicada.xMotivo.contains(u"[chNFe:"_s + chave + u"][nRec:"_s + nRec + u']'))
        << duplicada.xMotivo.toStdString();

    const auto consultar = [&](const QString& chaveConsultada) {
        return Pedir("nfeconsultaprotocolo",
                     u"<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                     "<xServ>CONSULTAR</xServ><chNFe>"_s +
                         chaveConsultada + u"</chNFe></consSitNFe>"_s);
    };
    const QString consulta = consultar(chave);
    ExpectSchema(consulta, u"retConsSitNFe_v4.00.xsd"_s);
    EXPECT_TRUE(consulta.contains(u"<nProt>"_s + guardada->nProt + u"</nProt><digVal>"_s + guardada->digVal))
        << consulta.toStdString();
    EXPECT_TRUE(consultar(chave.left(43) + u'0').contains(u"<cStat>217</cStat>"_s));

    // Events: refused dated ahead of the clock, for an unknown note or with
    // another protocol; the cancellation registered, then queried as such.
    struct CasoEvento {
        const char* nome;
        QString chave, nProt;
        QDateTime quando;
        int cStat;
    };
    const QDateTime cedo = Recebimento.addSecs(60);
    const CasoEvento eventos[] = {
        {"dated ahead", chave, guardada->nProt, Recebimento.addSecs(3 * 3600), 578},
        {"unknown note", chave.left(43) + u'0', guardada->nProt, cedo, 217},
        {"another protocol", chave, u"135260000099999"_s, cedo, 222},
        {"before the note", chave, guardada->nProt, Recebimento.addSecs(-3600), 577},
        {"registered", chave, guardada->nProt, cedo, 135},
        {"twice", chave, guardada->nProt, cedo, 573},
    };
    for (const CasoEvento& caso : eventos) {
        SCOPED_TRACE(caso.nome);
        const QString resposta = Pedir("nferecepcaoevento", Cancelamento(caso.chave, caso.nProt, caso.quando));
        ExpectSchema(resposta, u"retEnvEvento_v1.00.xsd"_s);
        EXPECT_EQ(sefaz.Julgamentos().back().cStat, caso.cStat) << resposta.toStdString();
    }
    EXPECT_EQ(sefaz.Nota(chave)->situacao, 101);
    const QString cancelada = consultar(chave);
    ExpectSchema(cancelada, u"retConsSitNFe_v4.00.xsd"_s);
    EXPECT_TRUE(cancelada.contains(u"<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo>"_s));
    EXPECT_TRUE(cancelada.contains(u"<procEventoNFe"_s));

    // A cancellation a day and more after the authorisation: outside the deadline.
    const QString tarde = NotaAssinada(124);
    Enviar(tarde);
    const QString chaveTarde = tarde.section(u"Id=\"NFe"_s, 1).left(44);
    sefaz.DefinirRelogio(Recebimento.addDays(2));
    Pedir("nferecepcaoevento", Cancelamento(chaveTarde, sefaz.Nota(chaveTarde)->nProt, Recebimento.addDays(2)));
    EXPECT_EQ(sefaz.Julgamentos().back().cStat, 155);
    EXPECT_EQ(sefaz.Nota(chaveTarde)->situacao, 151);
    sefaz.DefinirRelogio(Recebimento);

    // Voiding: not over a number used, nor twice; a voided number is refused.
    const QString inutilizada = Pedir("nfeinutilizacao", Inutilizacao(120, 125));
    ExpectSchema(inutilizada, u"retInutNFe_v4.00.xsd"_s);
    EXPECT_EQ(sefaz.Julgamentos().back().cStat, 241);
    Pedir("nfeinutilizacao", Inutilizacao(130, 132));
    EXPECT_EQ(sefaz.Julgamentos().back().cStat, 102);
    Pedir("nfeinutilizacao", Inutilizacao(132, 133));
    EXPECT_EQ(sefaz.Julgamentos().back().cStat, 256);
    EXPECT_EQ(Enviar(NotaAssinada(131)).cStat, 206);

    ExpectSchema(Pedir("nfestatusservico",
                       u"<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                       "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"_s),
                 u"retConsStatServ_v4.00.xsd"_s);
}

// The program sends, reads and attaches what the stand-in answers, its
// cancellation and query included; an answer lost after the lot was
// processed leaves the note authorised there.
TEST_F(SefazJulgadoraTeste, TheProgramIsAuthorisedAndAnAnswerCanBeLost) {
    NotaFiscal& nota = AdicionarNota(200);
    componente.NotasFiscais().Assinar();
    ASSERT_TRUE(componente.Enviar(0));
    EXPECT_TRUE(nota.Confirmada());
    ASSERT_TRUE(sefaz.Nota(nota.NumID()));
    EXPECT_EQ(nota.NFe().procNFe.nProt, sefaz.Nota(nota.NumID())->nProt);

    // Its cancellation as the program sends it, hours later; then its query.
    sefaz.DefinirRelogio(Recebimento.addSecs(4 * 3600));
    TInfEventoCollectionItem& cancelamento = componente.EventoNFe().Evento.New();
    TInfEvento& evento = cancelamento.InfEvento;
    evento.tpEvento = TdfTpEvento::teCancelamento;
    evento.chNFe = nota.NumID();
    evento.CNPJ = u"11222333000181"_s;
    evento.nSeqEvento = 1;
    evento.dhEvento = QDateTime(QDate(2026, 3, 5), QTime(10, 30));
    evento.detEvento.nProt = nota.NFe().procNFe.nProt;
    evento.detEvento.xJust = u"Pedido cancelado pelo cliente"_s;
    ASSERT_TRUE(componente.EnviarEvento(1));
    EXPECT_EQ(cancelamento.RetInfEvento.cStat, 135) << sefaz.Julgamentos().back().detalhe.toStdString();
    EXPECT_EQ(sefaz.Nota(nota.NumID())->situacao, 101);
    componente.Consultar(nota.NumID());
    EXPECT_EQ(componente.WebServices().Consulta().cStat, 101);
    // A voiding over its number is refused; the next numbers are voided.
    const auto inutilizar = [&](int de, int ate) {
        TNFeInutilizacao inutilizacao{componente};
        inutilizacao.CNPJ = u"11222333000181"_s;
        inutilizacao.mod = 55;
        inutilizacao.serie = 1;
        inutilizacao.ano = 2026;
        inutilizacao.nNFIni = de;
        inutilizacao.nNFFin = ate;
        inutilizacao.SetJustificativa(u"Numeracao pulada por falha do sistema"_s);
        EXPECT_NO_THROW(inutilizacao.Executar());
        return sefaz.Julgamentos().back().cStat;
    };
    EXPECT_EQ(inutilizar(199, 200), 241);
    EXPECT_EQ(inutilizar(210, 212), 102);

    for (SefazJulgadora::Perda perda : {SefazJulgadora::Perda::ConexaoFechada, SefazJulgadora::Perda::TempoEsgotado}) {
        componente.NotasFiscais().Clear();
        NotaFiscal& perdida = AdicionarNota(perda == SefazJulgadora::Perda::ConexaoFechada ? 201 : 202);
        componente.NotasFiscais().Assinar();
        componente.Configuracoes().WebServices().SetTimeOut(2000);
        sefaz.PerderProximaResposta(Servico::Autorizacao, perda);
        EXPECT_ANY_THROW(componente.Enviar(0, false, true));
        EXPECT_FALSE(perdida.Confirmada());
        EXPECT_TRUE(sefaz.Julgamentos().back().respostaPerdida);
        ASSERT_TRUE(sefaz.Nota(perdida.NumID()));
        EXPECT_EQ(sefaz.Nota(perdida.NumID())->situacao, 100);
    }
}

}  // namespace
