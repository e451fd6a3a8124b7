/*
 * Builds the NF-e XML of one transfer or loss document and writes it to the transfer folder.
 * GeraXMLTransferencia reads the header and the rows it points to into a Document, sets up the
 * caller's component and fills one note section by section. The order of those calls matters:
 * identification settles the non-contributor mark that items reads, issuer sets the tax regime
 * that items passes on, and totals sums what items added. The note is written to its file only
 * when it raises no alerts. transferFilePath names the file both for writing it and for marking it
 * as taken back.
 */
#include "purchasing/transferxml.h"

#include "app/cfops.h"
#include "nfe/model/decimal10.h"
#include "nfe/model/docvalidators.h"
#include "nfe/model/impostosdoitem.h"
#include "nfe/model/nfe.h"
#include "nfe/model/totaisnota.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/clock/stateclock.h"
#include "platform/db/connection.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"
#include "sales/counter/tirapontuacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// One row by column name; empty when the query found none.
class Row {
public:
    Row() = default;
    // The result set is shared, so the rows that items() makes over one query refer to the same
    // data without copying it, and each keeps it alive.
    Row(std::shared_ptr<const ResultSet> rows, int index) : rows_(std::move(rows)), index_(index) {}
    static Row first(Connection& db, const QString& sql, const Params& params) {
        return Row(std::make_shared<const ResultSet>(db.query(sql, params)), 0);
    }
    bool found() const { return rows_ && index_ < rows_->rows.size(); }
    // A missing row, a column the query did not return and a null field all read as an empty
    // value, so an optional row such as a city can be read without a test. A misspelt column name
    // gives no error either.
    QVariant value(const QString& name) const {
        if (!found()) return {};
        const int column = rows_->indexOf(name);
        return column < 0 ? QVariant() : rows_->rows[index_].value(column);
    }
    QString text(const QString& name) const { return toText(value(name)); }
    QString trimmed(const QString& name) const { return text(name).trimmed(); }
    QString stripped(const QString& name) const { return TiraPontuacao(trimmed(name)); }
    Currency money(const QString& name) const { return toCurrency(value(name)).rounded(4); }
    int integer(const QString& name) const { return int(toInt64(value(name))); }

private:
    std::shared_ptr<const ResultSet> rows_;
    int index_ = 0;
};

int numberOr(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// A loss is written off as goods lost (perda, roubo ou deterioração).
const QString LossCfop = u"5927"_s;
const QString LossNature = u"BAIXA DE ESTOQUE POR PERDA"_s;

// Percent of the ICMS difference that goes to the destination state; interstateShare gives the
// rest to the state of origin. It grows from 40 in 2016 to 100 from 2019 on, and before 2016 there
// is none.
Currency interstatePart(int year) {
    if (year >= 2019) return Currency(100);
    if (year == 2018) return Currency(80);
    if (year == 2017) return Currency(60);
    if (year == 2016) return Currency(40);
    return {};
}

struct Document {
    Row header, company, companyCity, headerCity, cfop, client, paymentForm;
};

void configure(TZEDuNFe& component, const Document& doc, const TransferXmlRequest& request) {
    TConfiguracoesNFe& conf = component.Configuracoes();
    // The component belongs to the caller and may hold notes from earlier use. The new note must
    // be the first, since GeraXMLTransferencia checks the alerts of note 0.
    component.NotasFiscais().Clear();
    conf.Geral().SetModeloDF(TdfModeloDF::moNFe);
    conf.Geral().VersaoDF = TdfVersaoDF::ve400;
    conf.Geral().Salvar = true;
    conf.Geral().FormaEmissao = TdfTipoEmissao::teNormal;
    // No separator is added, so programFolder has to end with one, here and in transferFilePath.
    const QString folder = request.programFolder + u"transfer"_s;
    conf.Arquivos().SetPathSalvar(folder);
    conf.Arquivos().PathNFe = folder;
    conf.WebServices().SetUF(doc.company.trimmed(u"EMP_UF"_s));
    conf.WebServices().TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    bool ok = true;
    // In the NF-e layout 1 is production and 2 is homologation, so everything but "P" goes out as
    // a test note.
    conf.WebServices().Ambiente = StrToTpAmb(ok, request.ambiente == u"P"_s ? u"1"_s : u"2"_s);
    conf.WebServices().Visualizar = false;
}

// indFinal and the non-contributor mark.
bool nonContributor(const Row& header) {
    // A CPF has 11 digits and a CNPJ 14, so under 12 characters means a person or no document at
    // all. A recipient with a CNPJ is still marked when the state registration is blank or ISENTO.
    const QString document = header.stripped(u"ONF_CLICNPJ"_s).trimmed();
    const QString ie = header.stripped(u"ONF_CLIINSCR"_s).trimmed();
    return document.size() < 12 || ie.isEmpty() || ie == u"ISENTO"_s;
}

// The mark comes in as the answer of nonContributor and is settled here: indFinal uses it as it
// came, then an operation inside the state or abroad clears it. The order matters, because items()
// writes the interstate share by the mark that is left.
void identification(TNFe& nfe, const Document& doc, bool& mark, bool loss) {
    TIde& ide = nfe.ide;
    const Row& h = doc.header;
    if (doc.companyCity.found()) {
        // An IBGE city code starts with the two digits of its state: 3550308 gives 35.
        ide.cUF = doc.companyCity.trimmed(u"CID_IBGE"_s).left(2).toInt();
        ide.cMunFG = numberOr(doc.companyCity.text(u"CID_IBGE"_s), 0);
    }
    // The note number comes from ORC_PEDIDO, which startTransfer posts as 0; the file name and the
    // messages use ORC_NUMERO instead.
    ide.cNF = ide.nNF = h.integer(u"ORC_PEDIDO"_s);
    ide.natOp = loss ? LossNature : doc.cfop.text(u"CFO_DESCRICAO"_s);
    const QString credit = doc.paymentForm.text(u"FPG_CREDITO"_s);
    ide.indPag = credit == u"S"_s   ? TdfIndicadorPagamento::ipVista
                 : credit == u"N"_s ? TdfIndicadorPagamento::ipPrazo
                                    : TdfIndicadorPagamento::ipOutras;
    ide.mod = 55;
    ide.serie = 888;
    // Written at the company's state's day and hour, as the notes are.
    ide.dEmi = NoRelogioDoEstado(toDateTime(h.value(u"ORC_DATA"_s)).date(),
                                 QTime::fromString(h.trimmed(u"ORC_HORA"_s), u"hh:mm:ss"_s),
                                 doc.company.trimmed(u"EMP_UF"_s));
    ide.dSaiEnt = toDateTime(h.value(u"ONF_SAIDA"_s));
    ide.tpImp = TdfTipoImpressao::tiRetrato;
    ide.finNFe = TdfFinalidadeNFe::fnNormal;
    ide.indFinal = mark || h.trimmed(u"ORC_CONSUFINAL"_s) == u"S"_s ? TdfConsumidorFinal::cfConsumidorFinal
                                                                    : TdfConsumidorFinal::cfNao;
    ide.verProc = u"4.0.0.0"_s;
    // Goods lost leave no state: a loss is an internal operation.
    const QString cfop = loss ? LossCfop : doc.cfop.trimmed(u"CFO_CODIGO"_s);
    // The authority takes a note only in the way its CFOP says: goods lost
    // or transferred leave the stock, one coming in enters it.
    ide.tpNF = isExitCfop(cfop) ? TdfTipoNFe::tnSaida : TdfTipoNFe::tnEntrada;
    // The first digit of a CFOP tells where the other party is: 1 and 5 the same state, 2 and 6
    // another state, 3 and 7 abroad. 5927, used for a loss, is thus internal. An empty CFOP falls
    // to the default and changes neither idDest nor the mark.
    switch (cfop.isEmpty() ? 0 : cfop.at(0).unicode()) {
    case '1':
    case '5':
        ide.idDest = TdfDestinoOperacao::doInterna;
        mark = false;
        break;
    case '2':
    case '6':
        ide.idDest = TdfDestinoOperacao::doInterestadual;
        break;
    case '3':
    case '7':
        ide.idDest = TdfDestinoOperacao::doExterior;
        mark = false;
        break;
    default:
        break;
    }
}

void issuer(TNFe& nfe, const Document& doc) {
    const Row& e = doc.company;
    TEmit& emit_ = nfe.Emit;
    emit_.CNPJCPF = e.stripped(u"EMP_CGC"_s);
    emit_.IE = e.stripped(u"EMP_IE"_s);
    emit_.xNome = e.text(u"EMP_DESCRICAO"_s);
    emit_.xFant = e.text(u"EMP_FANTASIA"_s);
    const QString simples = e.text(u"EMP_SIMPLES"_s);
    // A value other than "1" and "0", a blank one included, becomes the Simples Nacional regime
    // with excess revenue. items() reads this CRT, so issuer has to run before it.
    emit_.CRT = simples == u"1"_s   ? TdfCRT::crtSimplesNacional
                : simples == u"0"_s ? TdfCRT::crtRegimeNormal
                                    : TdfCRT::crtSimplesExcessoReceita;
    TenderEmit& address = emit_.enderEmit;
    address.xLgr = e.text(u"EMP_ENDERECO"_s);
    address.nro = e.text(u"EMP_NUMERO"_s);
    address.xCpl.clear();
    address.xBairro = e.text(u"EMP_BAIRRO"_s);
    address.cMun = numberOr(doc.companyCity.text(u"CID_IBGE"_s), 0);
    address.xMun = doc.companyCity.text(u"CID_NOME"_s);
    address.UF = e.text(u"EMP_UF"_s);
    address.CEP = numberOr(e.stripped(u"EMP_CEP"_s), 0);
    address.cPais = 1058;
    address.xPais = u"BRASIL"_s;
    address.fone = e.text(u"EMP_TELEFONE"_s);
}

void recipient(TNFe& nfe, const Document& doc, bool production) {
    const Row& h = doc.header;
    TDest& dest = nfe.dest;
    if (!production) {
        // In homologation this fixed name replaces the recipient's, and unless the client's
        // registration starts with EX, a fixed CNPJ replaces the real document. The address below
        // still comes from the header in both environments.
        dest.xNome = u"NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"_s;
        const QString registration = doc.client.text(u"CLI_INSCREST"_s);
        if (registration.startsWith(u"EX"_s)) {
            dest.idEstrangeiro = registration.mid(2);
        } else {
            dest.CNPJCPF = TiraPontuacao(u"99.999.999/0001-91"_s);
            dest.indIEDest = TdfIndIEDest::inNaoContribuinte;
        }
    } else {
        dest.xNome = h.text(u"ORC_NOME"_s);
        const QString ie = h.stripped(u"ONF_CLIINSCR"_s);
        const QString upper = ie.toUpper();
        dest.IE = ie;
        // The order of these tests decides. "Isento" with an 11-digit CPF meets the ISEN prefix
        // test and is a non-contributor, keeping ISENTO as its IE. The same text with a document
        // of 10 characters or fewer gets to the ISENTO test and is exempt, with the IE cleared.
        if (ie.isEmpty()) {
            dest.indIEDest = TdfIndIEDest::inNaoContribuinte;
            dest.IE.clear();
        } else if (upper.startsWith(u"ISEN"_s) && h.stripped(u"ONF_CLICNPJ"_s).size() > 10) {
            dest.indIEDest = TdfIndIEDest::inNaoContribuinte;
            dest.IE = upper;
        } else if (upper == u"ISENTO"_s) {
            dest.indIEDest = TdfIndIEDest::inIsento;
            dest.IE.clear();
        } else {
            dest.indIEDest = TdfIndIEDest::inContribuinte;
        }
        dest.CNPJCPF = h.stripped(u"ONF_CLICNPJ"_s);
    }
    TenderDest& address = dest.enderDest;
    address.CEP = numberOr(h.stripped(u"ONF_CEP"_s), 0);
    address.xLgr = h.text(u"ORC_ENDERECO"_s);
    // An address without a number is "S/N", as the layout has it.
    address.nro = h.trimmed(u"ORC_ENDNUMERO"_s).isEmpty() ? u"S/N"_s : h.text(u"ORC_ENDNUMERO"_s);
    address.xCpl.clear();
    address.xBairro = h.text(u"ORC_BAIRRO"_s);
    if (doc.headerCity.found()) {
        address.cMun = numberOr(doc.headerCity.text(u"CID_IBGE"_s), 0);
        address.xMun = doc.headerCity.text(u"CID_NOME"_s);
    }
    // A document confirmed before its state was kept takes its city's.
    address.UF = h.trimmed(u"ORC_UF"_s).isEmpty() ? doc.headerCity.trimmed(u"CID_ESTADO"_s) : h.text(u"ORC_UF"_s);
    address.fone = h.stripped(u"ORC_TELEFONE"_s);
    address.cPais = 1058;
    address.xPais = u"BRASIL"_s;
}

// With base 1000, destination rate 18, interstate rate 12 and fund rate 2 in 2018, the fund gets
// 20 and the difference is 180 - 120 = 60. Of that, 48 (80 percent) goes to the destination state
// and 12 to the origin. ITE_INTERNA supplies the interstate rate, pICMSInter.
void interstateShare(TICMSUFDest& share, const Row& item, int year) {
    const Currency base = item.money(u"ITE_BASEICMS"_s), poverty = item.money(u"ITE_FUNPOBR"_s),
                   destination = item.money(u"ITE_DESTINO"_s), internal = item.money(u"ITE_INTERNA"_s);
    share.vBCUFDest = base;
    share.pFCPUFDest = poverty;
    share.pICMSUFDest = destination;
    share.pICMSInter = internal;
    if (year >= 2016) share.pICMSInterPart = interstatePart(year);
    share.vFCPUFDest = poverty * base / 100;
    const Currency difference = destination * base / 100 - internal * base / 100;
    share.vICMSUFDest = difference * share.pICMSInterPart / 100;
    share.vICMSUFRemet = difference * (Currency(100) - share.pICMSInterPart) / 100;
}

// The item's value, or its product's when the item has none (ITE_x, P_x).
QString orProducts(const Row& item, const QString& name) {
    // The P_ names are the aliases given to the product's columns in the query of items(), so a
    // name passed here needs one there. "NCM" reads ITE_NCM and, when that is blank, P_NCM.
    const QString own = item.trimmed(u"ITE_"_s + name);
    return own.isEmpty() ? item.trimmed(u"P_"_s + name) : own;
}

void items(TNFe& nfe, Connection& db, const Document& doc, bool mark, bool loss) {
    const Row& h = doc.header;
    // The left join keeps a line whose product is no longer registered; its P_ columns are then
    // empty and what the line itself holds is used.
    const auto rows = std::make_shared<const ResultSet>(db.query(
        u"select i.*, p.pro_codbarras as p_codbarras, p.pro_codcest as p_codcest, p.reducao as p_reducao, "
        "p.ivapauta as p_ivapauta, p.ncm as p_ncm, p.strib as p_strib, p.csosn as p_csosn from itensorca i "
        "left join produtos p on p.pro_codigo = i.pro_codigo where i.emp_codigo = :emp and i.orc_numero = :orca "
        "order by i.ite_item"_s,
        {{u"emp"_s, h.value(u"EMP_CODIGO"_s)}, {u"orca"_s, h.value(u"ORC_NUMERO"_s)}}));
    const RegimeDoEmitente issuer{nfe.Emit.CRT, doc.company.text(u"EMP_SIMPLES"_s) == u"1"_s,
                                  doc.company.money(u"EMP_PIS"_s), doc.company.money(u"EMP_COFINS"_s)};
    const bool returned = h.integer(u"ORC_TIPONOTA"_s) == 4;
    const int year = toDateTime(h.value(u"ORC_DATA"_s)).date().year();
    for (int index = 0; index < rows->rows.size(); ++index) {
        const Row item(rows, index);
        TDetCollectionItem& det = nfe.det.Add();
        QString complement = item.text(u"ITE_COMPLEMENTO"_s);
        det.infAdProd = complement.remove(u'\r').remove(u'\n');
        TProd& prod = det.prod;
        // Numbered by position in the query, so the note runs 1, 2, 3 without gaps even when
        // ITE_ITEM has some.
        prod.nItem = index + 1;
        // Overrides the CFOP kept on the line, so that the items agree with the operation type and
        // destination that identification chose for a loss.
        prod.SetCFOP(loss ? LossCfop : item.text(u"CFO_CODIGO"_s));
        prod.cProd = item.text(u"PRO_CODIGO"_s);
        // As on every note: a bar code the schema takes for no GTIN is "SEM GTIN".
        prod.cEAN = prod.cEANTrib = gtinDaNota(item.text(u"P_CODBARRAS"_s));
        prod.xProd = item.text(u"PRO_DESCRICAO"_s);
        prod.qCom = prod.qTrib = item.money(u"ITE_QUANTIDADE"_s);
        prod.uCom = prod.uTrib = item.text(u"ITE_UNIDADE"_s);
        prod.vUnCom = prod.vUnTrib = Decimal10::fromCurrency(item.money(u"ITE_UNITARIO"_s));
        prod.vProd = item.money(u"ITE_TOTAL"_s);
        prod.NCM = orProducts(item, u"NCM"_s);
        if (!item.trimmed(u"P_CODCEST"_s).isEmpty()) prod.CEST = item.text(u"P_CODCEST"_s);
        prod.vDesc = item.money(u"ITE_DESCONTO"_s);
        prod.vFrete = item.money(u"ITE_FRETE"_s);
        prod.vOutro = item.money(u"ITE_OUTRAS"_s);
        prod.indTot = TdfIndicadorTotal::itSomaTotalNFe;
        if (returned && item.money(u"ITE_IPI"_s) > Currency()) {
            det.pDevol = Currency(100);
            det.vIPIDevol = item.money(u"ITE_IPI"_s);
        }
        // Taxed as every note of the system is; a line written before it kept
        // its tax codes takes its product's.
        ImpostosGuardados taxes = ImpostosDaLinha(item);
        taxes.strib = orProducts(item, u"STRIB"_s);
        taxes.csosn = orProducts(item, u"CSOSN"_s);
        // Called when prod is complete, since the item's values are handed over together with its
        // tax codes and the issuer's regime.
        PreencherImpostos(det.imposto, det.prod, taxes, issuer, returned);
        // The share needs the item's interstate rate: without one the group
        // would be no group the schema takes.
        if (mark && item.money(u"ITE_INTERNA"_s) > Currency()) interstateShare(det.imposto.ICMSUFDest, item, year);
    }
}

// The totals are the sums of what the items carry, vNF the sum of its parts:
// a file whose totals disagree with its items is no note any authority takes.
void totals(TNFe& nfe) { SomarTotais(nfe); }

// Code 9 leaves the note with no carrier, vehicle or volume. Otherwise one volume entry stands for
// all the goods, with the header's quantity and weights.
void transport(TNFe& nfe, const Row& h) {
    if (h.text(u"ONF_FRETEPOR"_s) == u"9"_s) return;
    TTransporta& carrier = nfe.transp.transporta;
    carrier.CNPJCPF = h.stripped(u"ONF_CNPJCPF"_s);
    carrier.xNome = h.text(u"ONF_TRANSP"_s);
    carrier.IE = h.stripped(u"ONF_INSCREST"_s);
    carrier.xEnder = h.text(u"ONF_ENDERE"_s);
    carrier.xMun = h.text(u"ONF_MUNICIPIO"_s);
    carrier.UF = h.text(u"ONF_UFTR"_s);
    nfe.transp.veicTransp.placa = h.stripped(u"ONF_PLACAV"_s);
    nfe.transp.veicTransp.UF = h.text(u"ONF_UFV"_s);
    TVolCollectionItem& volume = nfe.transp.vol.Add();
    volume.esp = h.text(u"ONF_ESPECIE"_s);
    volume.marca = h.text(u"ONF_MARCA"_s);
    volume.qVol = int(h.money(u"ONF_QTDE"_s).whole());
    volume.pesoL = h.money(u"ONF_PESOLIQ"_s);
    volume.pesoB = h.money(u"ONF_PESOBR"_s);
}

// A transfer or a loss is paid by nobody; the schema still wants the
// payment group to say so.
void noPayment(TNFe& nfe) {
    TpagCollectionItem& payment = nfe.pag.Add();
    payment.tPag = TdfFormaPagamento::fpSemPagamento;
    payment.vPag = Currency();
}

}  // namespace

// A document or CFOP not found, a note with alerts and a failed write all end in an exception with
// a text for the user, so a path is returned just when GravarXML reported success. The note stays
// in the component after the call.
QString GeraXMLTransferencia(Connection& db, TZEDuNFe& component, const TransferXmlRequest& request) {
    Document doc;
    doc.header = Row::first(db, u"select * from orcamento where emp_codigo = :emp and orc_numero = :orca"_s,
                            {{u"emp"_s, request.company}, {u"orca"_s, request.number}});
    if (!doc.header.found()) throw std::runtime_error("Documento não encontrado!");
    doc.company = Row::first(db, u"select * from empresa where emp_empresa = :emp"_s, {{u"emp"_s, request.company}});
    doc.companyCity = Row::first(db, u"select * from cidade where cid_codigo = :cid"_s,
                                 {{u"cid"_s, doc.company.value(u"CID_CODIGO"_s)}});
    doc.headerCity = Row::first(db, u"select * from cidade where cid_codigo = :cid"_s,
                                {{u"cid"_s, doc.header.value(u"CID_CODIGO"_s)}});
    // startTransfer copies this CFOP from empresa to the header, which is why the message below
    // sends the user to the company's registration. A loss must pass the check too, though its
    // note goes out with 5927.
    doc.cfop =
        Row::first(db, u"select * from cfo where cfo_codigo = :cfo"_s, {{u"cfo"_s, doc.header.value(u"CFO_CODIGO"_s)}});
    if (!doc.cfop.found())
        throw std::runtime_error(u"O arquivo da transferência %1 não foi gravado: o CFOP \"%2\" da empresa não está "
                                 "no cadastro de CFOP. Escolha em \"Empresas\" um CFOP cadastrado."_s
                                     .arg(doc.header.integer(u"ORC_NUMERO"_s))
                                     .arg(doc.header.trimmed(u"CFO_CODIGO"_s))
                                     .toStdString());
    doc.client = Row::first(db, u"select cli_inscrest from cliente where cli_codigo = :cli"_s,
                            {{u"cli"_s, doc.header.value(u"CLI_CODIGO"_s)}});
    doc.paymentForm = Row::first(db, u"select fpg_credito, fpg_tipo from formapg where fpg_codigo = :fpg"_s,
                                 {{u"fpg"_s, doc.header.value(u"ORC_FORMAPG"_s)}});

    configure(component, doc, request);
    TNFe& nfe = component.NotasFiscais().Add().NFe();
    bool mark = nonContributor(doc.header);
    // A loss declares itself: its own nature and the CFOP of goods lost.
    const bool loss = doc.paymentForm.trimmed(u"FPG_TIPO"_s) == u"P"_s;
    identification(nfe, doc, mark, loss);
    // Read back from the component, so that the note and the transmission settings name the same
    // environment.
    nfe.ide.tpAmb = component.Configuracoes().WebServices().Ambiente;
    issuer(nfe, doc);
    recipient(nfe, doc, request.ambiente == u"P"_s);
    nfe.cobr.dup.Clear();
    items(nfe, db, doc, mark, loss);
    totals(nfe);
    transport(nfe, doc.header);
    noPayment(nfe);

    component.NotasFiscais().GerarNFe();
    // A file the authority's layout refuses is not written as if it were a note.
    if (const QString alerts = component.NotasFiscais()[0].Alertas(); !alerts.isEmpty())
        throw std::runtime_error(u"O arquivo da transferência %1 não foi gravado: a nota não segue o leiaute da "
                                 "NF-e.\n%2"_s.arg(doc.header.integer(u"ORC_NUMERO"_s))
                                     .arg(alerts)
                                     .toStdString());
    const QString file = transferFilePath(request.programFolder, doc.header.integer(u"ORC_NUMERO"_s));
    QDir().mkpath(QFileInfo(file).path());
    if (!component.NotasFiscais().GravarXML(file))
        throw std::runtime_error(u"Não foi possível gravar o arquivo %1"_s.arg(file).toStdString());
    return file;
}

// Number 42 gives transfer/tr000042.xml under the program folder. A number longer than six digits
// is kept whole.
QString transferFilePath(const QString& programFolder, int number) {
    return programFolder + u"transfer/tr"_s + QString::number(number).rightJustified(6, u'0') + u".xml"_s;
}

// The file is renamed, not deleted, with the mark and the time added after .xml. Without a file
// there is nothing to mark and the answer is empty. The error text says the transfer is already
// undone, so call this after the undo has gone through. QFile::rename does not overwrite, so a
// second mark with the same name fails.
QString markTransferFileTakenBack(const QString& programFolder, int number, const QDateTime& when) {
    const QString file = transferFilePath(programFolder, number);
    if (!QFileInfo::exists(file)) return {};
    const QString marked = file + u".desfeita-"_s + when.toString(u"yyyyMMdd-hhmmss"_s);
    if (!QFile::rename(file, marked))
        throw std::runtime_error(
            u"A transferência %1 foi desfeita, mas o seu arquivo %2 não pôde ser marcado como desfeito."_s.arg(number)
                .arg(QDir::toNativeSeparators(file))
                .toStdString());
    return marked;
}
