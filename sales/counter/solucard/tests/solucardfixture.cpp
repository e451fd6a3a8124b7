#include "sales/counter/solucard/tests/solucardfixture.h"

#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/settings/protectedstore.h"

#include <QDir>
#include <QLineEdit>
#include <libxml/parser.h>
#include <libxml/tree.h>

using namespace Qt::StringLiterals;

SolucardFixture::SolucardFixture()
    : ca(makeTestCa()),
      server(std::make_unique<HttpsServidorTeste>(HttpsServidorTeste::CertificadoLocalhost(ca), ca, false)),
      previousFolder_(QDir::currentPath()) {}

SolucardFixture::~SolucardFixture() { QDir::setCurrent(previousFolder_); }

void SolucardFixture::SetUp() {
    const QString caFile = QDir(database.folder()).filePath(u"ca.pem"_s);
    writeTestFile(caFile, ca.pem());
    startDataModule(
        u"[SOLUCARD]\nURL=%1\nNAMESPACE=%2\nCA=%3\n"_s.arg(server->Url(u"/servicos.asmx"_s), Namespace, caFile));
    registerScreen<Tfrmsolucard>();
    // chavedia.xml lives in the current folder.
    QDir::setCurrent(database.folder());
    // An older installation's form: its integrator key still plain.
    db->execute(
        u"insert into FORMAPG (FPG_CODIGO, FPG_DESCRICAO, FPG_CREDITO, COD_OPERADORA, COD_ESTABELECIMENTO, "
        "COD_INTEGRADOR) values (:fpg, 'SOLUCARD', 'S', 10, 4321, :integrador)"_s,
        {{u"fpg"_s, FormCode}, {u"integrador"_s, IntegratorKey}});
    db->execute(
        u"insert into ITENSORCA (EMP_CODIGO, ORC_NUMERO, PRO_CODIGO, ITE_ITEM, PRO_CODBARRAS, PRO_DESCRICAO, "
        "ITE_QUANTIDADE, ITE_UNITARIO, ITE_TOTAL) values (1, :orc, 10, 1, '7891000100103', 'DIPIRONA 500MG', "
        "0.5, 12.345, 6.17)"_s,
        {{u"orc"_s, Document}});
    db->execute(
        u"insert into ITENSORCA (EMP_CODIGO, ORC_NUMERO, PRO_CODIGO, ITE_ITEM, PRO_CODBARRAS, PRO_DESCRICAO, "
        "ITE_QUANTIDADE, ITE_UNITARIO, ITE_TOTAL) values (1, :orc, 20, 2, '   ', 'SORO FISIOLOGICO', 2.5, 3, "
        "7.5)"_s,
        {{u"orc"_s, Document}});
    db->execute(
        u"insert into ORCAPG (EMP_CODIGO, ORC_NUMERO, FPG_CODIGO, OPG_ORDEM, OPG_VALOR, OPG_DESCRICAO, "
        "OPG_REAL) values (1, :orc, :fpg, 1, 13.67, 'SOLUCARD', 13.666)"_s,
        {{u"orc"_s, Document}, {u"fpg"_s, FormCode}});
    for (Dataset* rows : {dmvend->tblitensorca, dmvend->tblorcapg}) {
        rows->reopen({{u"emp"_s, 1}, {rows == dmvend->tblorcapg ? u"orc"_s : u"orca"_s, Document}});
    }
}

RespostaTeste SolucardFixture::answer(const QString& operation, const QByteArray& fields) {
    RespostaTeste resposta;
    resposta.tipoConteudo = "text/xml; charset=utf-8";
    resposta.corpo =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
        operation.toUtf8() + "Response xmlns=\"" + Namespace.toUtf8() + "\"><" + operation.toUtf8() + "Result>" +
        fields + "</" + operation.toUtf8() + "Result></" + operation.toUtf8() + "Response></soap:Body></soap:Envelope>";
    return resposta;
}

void SolucardFixture::answerNormally(const QString& key) {
    server->Responder(u"GetChaveDiaria"_s, answer(u"GetChaveDiaria"_s, "<CodigoRetorno>0</CodigoRetorno><Chave>" +
                                                                           key.toUtf8() + "</Chave>"));
    server->Responder(u"ValidacaoCartao0110"_s,
                      answer(u"ValidacaoCartao0110"_s,
                             "<CodigoRetorno>0</CodigoRetorno><NomeAssociado>ANA</NomeAssociado>"
                             "<CodigoTipovenda1>3</CodigoTipovenda1>"
                             "<CodigoTipovenda2>4</CodigoTipovenda2>"));
    server->Responder(u"Vender0310"_s, answer(u"Vender0310"_s,
                                              "<CodigoRetorno>0</CodigoRetorno>"
                                              "<NumeroDaAutorizacao>998877</NumeroDaAutorizacao>"));
    server->Responder(u"ConfirmacaoDeTransacao3501"_s, answer(u"ConfirmacaoDeTransacao3501"_s, {}));
}

std::vector<PedidoRecebido> SolucardFixture::requests(const QString& operation) const {
    std::vector<PedidoRecebido> found;
    for (const PedidoRecebido& request : server->Pedidos())
        if (request.Cabecalho("SOAPAction") == '"' + (Namespace + u'/' + operation).toUtf8() + '"')
            found.push_back(request);
    return found;
}

QString SolucardFixture::sent(const PedidoRecebido& request, const QString& name) {
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(request.corpo.constData(), int(request.corpo.size()), nullptr, nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    if (!document) return u"<not XML>"_s;
    const QByteArray wanted = name.toUtf8();
    std::function<xmlNode*(xmlNode*)> find = [&](xmlNode* node) -> xmlNode* {
        for (; node; node = node->next) {
            if (node->type == XML_ELEMENT_NODE && wanted == reinterpret_cast<const char*>(node->name)) return node;
            if (xmlNode* inner = find(node->children)) return inner;
        }
        return nullptr;
    };
    xmlNode* node = find(xmlDocGetRootElement(document.get()));
    if (!node) return u"<absent>"_s;
    xmlChar* text = xmlNodeGetContent(node);
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return value;
}

FormHandle<Tfrmsolucard> SolucardFixture::openCard(int modo, const QString& origem) {
    OrigemChamada = origem;
    FormHandle<Tfrmsolucard> form(dynamic_cast<Tfrmsolucard*>(createScreen(u"Tfrmsolucard"_s)));
    form->setProperty("modo", modo);
    form->setProperty("valorRecebido", QVariant::fromValue(Currency::fromUnits(136650)));
    showScreen(*form);
    return form;
}

int SolucardFixture::authorise(const QString& card) {
    FormHandle<Tfrmsolucard> form = openCard(1);
    form->Edit1->setText(card);
    form->Edit2->setText(u"1234"_s);
    form->Edit3Exit();
    return form->property("resultado").toInt();
}

QString SolucardFixture::cachePath() const { return QDir(database.folder()).filePath(u"chavedia.xml"_s); }

QVariant SolucardFixture::paymentColumn(const QString& column) const {
    return db->value(u"select %1 from ORCAPG where ORC_NUMERO = :orc"_s.arg(column), {{u"orc"_s, Document}});
}

QVariant SolucardFixture::formColumn(const QString& column) const {
    return db->value(u"select %1 from FORMAPG where FPG_CODIGO = :fpg"_s.arg(column), {{u"fpg"_s, FormCode}});
}
