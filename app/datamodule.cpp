#include "app/datamodule.h"

#include "app/confnfefile.h"
#include "app/connectionsettings.h"
#include "app/firstrun.h"
#include "app/globals.h"
#include "app/databaseupgrade.h"
#include "app/settings.h"
#include "app/startupprogress.h"
#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/detaillink.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/sqlconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/ui/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

enum class Target { Juxdados, Zcon, Mdcon, Sqlite, Vask, None };

// Opened by the start-up loop, or left closed for the screens to open.
enum class AtStart { Open, Closed };

struct Definition {
    Dataset* Tdmvend::*member;
    const char* name;
    Target target;
    const char* sql;
    const char* updateTable;  // written through generated statements; none = read only
    AtStart atStart;
    const char* keyFields = nullptr;  // rows found by these, where the table has no primary key
};

// Queries that would read a whole large table (products, customers,
// documents, ledgers) start on an empty or one-row selection instead: the
// screens put their own selection in before they read them, and a start-up
// with a million products must not fetch them all.
const Definition definitions[] = {
    // Registers.
    {&Tdmvend::tblempresa, "tblempresa", Target::Juxdados, "select * from empresa order by emp_empresa", "EMPRESA",
     AtStart::Open},
    {&Tdmvend::tblcliente, "tblcliente", Target::Zcon, "select * from cliente where cli_codigo = :cli", "CLIENTE",
     AtStart::Open},
    {&Tdmvend::tblclicontatos, "tblclicontatos", Target::Zcon,
     "select * from clicontatos where cli_codigo = :cli order by clc_codigo", "CLICONTATOS", AtStart::Open},
    {&Tdmvend::tblclifoto, "tblclifoto", Target::Mdcon, "select * from clifoto where cli_codigo = :cli", "CLIFOTO",
     AtStart::Open},
    {&Tdmvend::tblpropri, "tblpropri", Target::Mdcon,
     "select * from propriedade where cli_codigo = :cli order by ordem", "PROPRIEDADE", AtStart::Open},
    {&Tdmvend::tblcidade, "tblcidade", Target::Juxdados, "select * from cidade order by cid_codigo", "CIDADE",
     AtStart::Open},
    {&Tdmvend::tblvendedor, "tblvendedor", Target::Juxdados,
     "select * from funcionario order by emp_codigo, fun_codigo", "FUNCIONARIO", AtStart::Open},
    {&Tdmvend::tblfornec, "tblfornec", Target::Juxdados, "select * from fornecedor order by for_codigo", "FORNECEDOR",
     AtStart::Open},
    {&Tdmvend::tblproduto, "tblproduto", Target::Juxdados, "select * from produtos where pro_codigo = :pro ",
     "PRODUTOS", AtStart::Open},
    {&Tdmvend::tblprod, "tblprod", Target::Juxdados, "select * from produtos where pro_codigo = :pro ", "PRODUTOS",
     AtStart::Open},
    {&Tdmvend::tblpromocao, "tblpromocao", Target::Zcon,
     "select * from promocao where pro_codigo = :pro and pro_inicio <= :data1 and pro_fim >= :data2 order by pro_data",
     "PROMOCAO", AtStart::Open},
    {&Tdmvend::tblgrupo, "tblgrupo", Target::Juxdados, "select * from grupo order by codigo", "GRUPO", AtStart::Open},
    {&Tdmvend::tblcompos, "tblcompos", Target::Juxdados,
     "select * from composicao where pro_codigo = :pro order by com_produto", "COMPOSICAO", AtStart::Open},
    {&Tdmvend::tblbarras, "tblbarras", Target::Zcon, "select * from barras where pro_barras = :pro order by pro_barras",
     "BARRAS", AtStart::Open},
    {&Tdmvend::tblprecos, "tblprecos", Target::Zcon,
     "select * from tbpreco where pro_codigo = :pro and cli_codigo = :cli", nullptr, AtStart::Closed},
    {&Tdmvend::tbltab, "tbltab", Target::Zcon,
     "select p.*, g.nome as gru_nome, pr.pro_precov from produtos p "
     "left join grupo g on g.codigo = p.gru_codigo "
     "left join promocao pr on pr.pro_codigo = p.pro_codigo "
     "and pr.pro_inicio <= cast(shop_now() as date) and pr.pro_fim >= cast(shop_now() as date) "
     "where p.pro_codigo = :pro order by p.descricao",
     nullptr, AtStart::Open},
    {&Tdmvend::tblsimilar, "tblsimilar", Target::Zcon,
     "select * from produtos where pro_prodref = :pro order by descricao", nullptr, AtStart::Open},
    {&Tdmvend::tblnutri, "tblnutri", Target::Mdcon, "select * from nutri where pro_codigo = :pro", "NUTRI",
     AtStart::Open},
    {&Tdmvend::tblformas, "tblformas", Target::Juxdados, "select * from formapg order by fpg_codigo", "FORMAPG",
     AtStart::Open},
    {&Tdmvend::tblcondic, "tblcondic", Target::Juxdados, "select * from condicaopgto order by con_codigo, cli_codigo",
     "CONDICAOPGTO", AtStart::Open},
    {&Tdmvend::tblcfo, "tblcfo", Target::Juxdados, "select * from cfo order by cfo_codigo", "CFO", AtStart::Open},
    {&Tdmvend::tblcfoestado, "tblcfoestado", Target::Zcon,
     "select * from cfoestado where cfo_codigo = :cfo order by cfe_estado", "CFOESTADO", AtStart::Open},
    {&Tdmvend::tblaliquota, "tblaliquota", Target::Juxdados, "select * from aliquota", "ALIQUOTA", AtStart::Open},
    {&Tdmvend::tblmoeda, "tblmoeda", Target::Juxdados, "select * from moeda", "MOEDA", AtStart::Open},
    {&Tdmvend::tblccusto, "tblccusto", Target::Juxdados, "select * from ccusto", "CCUSTO", AtStart::Open},
    {&Tdmvend::tbltexto, "tbltexto", Target::Juxdados, "select * from texto", "TEXTO", AtStart::Open},
    {&Tdmvend::tblgrupocli, "tblgrupocli", Target::Juxdados, "select * from grupocli", "GRUPOCLI", AtStart::Open},
    {&Tdmvend::tblcodanp, "tblcodanp", Target::Juxdados, "select * from codanp order by codigo", "CODANP",
     AtStart::Open},
    {&Tdmvend::tblcest, "tblcest", Target::Zcon, "select * from tab_cest where ncm = :ncm", "TAB_CEST", AtStart::Open},
    {&Tdmvend::tblimpostos, "tblimpostos", Target::Zcon, "select * from ibpt order by ncm", "IBPT", AtStart::Open,
     "NCM"},
    {&Tdmvend::tblestciv, "tblestciv", Target::Mdcon, "select * from estciv", "ESTCIV", AtStart::Open},
    {&Tdmvend::tblresidencia, "tblresidencia", Target::Mdcon, "select * from residencia", "RESIDENCIA", AtStart::Open},
    {&Tdmvend::tblstatus, "tblstatus", Target::Juxdados, "select * from status order by codigo", "STATUS",
     AtStart::Open},
    {&Tdmvend::tbltransp, "tbltransp", Target::Mdcon, "select * from transporta", "TRANSPORTA", AtStart::Open},
    // Sales documents.
    {&Tdmvend::tblorca, "tblorca", Target::Juxdados,
     "select * from orcamento where emp_codigo = :emp and orc_numero = :orca", "ORCAMENTO", AtStart::Open},
    {&Tdmvend::tblitensorca, "tblitensorca", Target::Zcon,
     "select i.*, p.descricao AS P_DESCRICAO, p.ultimacompra from itensorca i "
     "left join produtos p on  p.pro_codigo = i.pro_codigo "
     "where emp_codigo = :emp and orc_numero = :orca order by ite_item",
     "ITENSORCA", AtStart::Open},
    {&Tdmvend::TBLITENSORCAX, "TBLITENSORCAX", Target::Juxdados,
     "select * from itensorca where emp_codigo = :emp and orc_numero = :orca", "ITENSORCA", AtStart::Open},
    {&Tdmvend::tblorcapg, "tblorcapg", Target::Zcon,
     "select op.*, f.fpg_credito from orcapg op left join formapg f on f.fpg_codigo = op.fpg_codigo "
     "where op.emp_codigo = :emp and op.orc_numero = :orc order by op.opg_ordem",
     "ORCAPG", AtStart::Open},
    {&Tdmvend::tblpagamento, "tblpagamento", Target::Juxdados,
     "select * from pagamento where emp_numero = :emp and orc_numero = :orc order by emp_numero, orc_numero, pag_ordem",
     "PAGAMENTO", AtStart::Open},
    {&Tdmvend::tblitensform, "tblitensform", Target::Zcon,
     "select * from itensform where emp_codigo = :emp and orc_numero = :orca and ite_item = :item order by itf_ordem",
     "ITENSFORM", AtStart::Open, "EMP_CODIGO,ORC_NUMERO,ITE_ITEM,ITF_ORDEM"},
    {&Tdmvend::tblsaldocli, "tblsaldocli", Target::Mdcon, "select * from saldocli where cli_codigo = :cli", "SALDOCLI",
     AtStart::Open},
    {&Tdmvend::tblos, "tblos", Target::Juxdados, "select * from ordemserv where ord_numero = :ordem", "ORDEMSERV",
     AtStart::Open},
    {&Tdmvend::tblitos, "tblitos", Target::Zcon, "select * from itos where ord_numero = :ordem ", "ITOS",
     AtStart::Closed, "ORD_NUMERO,PRO_CODIGO,ITE_NITEM"},
    {&Tdmvend::tblitenslote, "tblitenslote", Target::Mdcon,
     "select * from itenslote where emp_codigo = :emp and orc_numero = :orca and ite_item = :item", nullptr,
     AtStart::Open},
    {&Tdmvend::tblmovcli, "tblmovcli", Target::Zcon,
     "select * from orcamento where cli_codigo = :cli and orc_datacancel is null order by orc_data desc, orc_numero desc",
     nullptr, AtStart::Open},
    {&Tdmvend::tblmovitens, "tblmovitens", Target::Zcon,
     "select * from itensorca where emp_codigo = :emp and orc_numero = :orca order by ite_item", nullptr,
     AtStart::Open},
    {&Tdmvend::tblcupom, "tblcupom", Target::Zcon,
     "select o.emp_codigo, o.orc_numero, o.onf_nota, o.orc_pedido, o.onf_cupom, o.onf_chsat, o.orc_data, o.cli_codigo, "
     "o.orc_nome, o.onf_total, r.ctr_banco as nota from orcamento o "
     "join receber r on r.emp_codigo = o.emp_codigo and r.orc_numero = o.orc_numero "
     "where o.orc_data between :data1 and :data2 order by o.orc_data, o.orc_numero",
     "ORCAMENTO", AtStart::Open},
    {&Tdmvend::tblitenscupom, "tblitenscupom", Target::Zcon,
     "select i.*, p.descricao as p_descricao from itensorca i left join produtos p on p.pro_codigo = i.pro_codigo "
     "where i.emp_codigo = :emp and i.orc_numero = :orca order by i.ite_item",
     nullptr, AtStart::Open},
    {&Tdmvend::tblnfe, "tblnfe", Target::Mdcon, "select * from NFE where emp_codigo = :emp and orc_numero = :orca",
     "NFE", AtStart::Open},
    {&Tdmvend::tblnfref, "tblnfref", Target::Zcon, "select * from nfref where emp_codigo = :emp and orc_numero = :orca",
     "NFREF", AtStart::Open, "EMP_CODIGO,ORC_NUMERO,NFREF"},
    {&Tdmvend::qryitped, "qryitped", Target::Juxdados,
     "select o.orc_data, i.pro_codigo, i.pro_descricao, sum(i.ite_quantidade) as expr1003, "
     "sum(i.ite_unitario) as expr1004, sum(i.ite_total) as expr1005, o.orc_nome as cli_nome, "
     "sum(i.ite_totcusto) as totcus, p.descricao, sum(i.ite_desconto) as desconto "
     "from itensorca i join orcamento o on o.emp_codigo = i.emp_codigo and o.orc_numero = i.orc_numero "
     "left join produtos p on p.pro_codigo = i.pro_codigo "
     "where o.orc_data between :data1 and :data2 "
     "group by o.orc_data, i.pro_codigo, i.pro_descricao, o.orc_nome, p.descricao",
     nullptr, AtStart::Closed},
    // Finance and purchases.
    {&Tdmvend::tblreceber, "tblreceber", Target::Zcon, "select * from receber where emp_codigo is null ", "RECEBER",
     AtStart::Open},
    {&Tdmvend::tblrecebido, "tblrecebido", Target::Juxdados,
     "select * from recebido where emp_codigo = :emp and orc_numero = :orca", "RECEBIDO", AtStart::Open},
    {&Tdmvend::tblrenegocia, "tblrenegocia", Target::Zcon,
     "select * from renegocia where emp_codigo = :emp and orc_numero = :orca order by cli_codigo, ctr_vencto, ctr_lcto",
     "RENEGOCIA", AtStart::Open},
    {&Tdmvend::tblsaldoven, "tblsaldoven", Target::Zcon,
     "select ctr_vencto, sum(coalesce(ctr_debito, 0) - coalesce(ctr_credito, 0)) as saldo from receber "
     "where cli_codigo = :cli and ctr_pgto is null group by ctr_vencto order by ctr_vencto",
     nullptr, AtStart::Open},
    {&Tdmvend::qryrecresu, "qryrecresu", Target::Zcon,
     "select c.cli_codigo, c.cli_nome, c.cli_telefone, c.cli_situacao, sum(coalesce(r.ctr_debito, 0)) as debito, "
     "sum(coalesce(r.ctr_credito, 0)) as credito, sum(coalesce(r.ctr_debito, 0) - coalesce(r.ctr_credito, 0)) as saldo, "
     "sum(coalesce(r.ctr_desconto, 0)) as desconto, max(r.ctr_pgto) as pgto from receber r "
     "join cliente c on c.cli_codigo = r.cli_codigo where r.cli_codigo = :cli "
     "group by c.cli_codigo, c.cli_nome, c.cli_telefone, c.cli_situacao",
     nullptr, AtStart::Open},
    {&Tdmvend::tblcoringa, "tblcoringa", Target::Zcon, "select * from cliente where cli_codigo is null", nullptr,
     AtStart::Open},
    {&Tdmvend::tblpagar, "tblpagar", Target::Juxdados,
     "select * from pagar where emp_codigo = :emp and for_codigo = :for", "PAGAR", AtStart::Open},
    {&Tdmvend::tblpagar1, "tblpagar1", Target::Juxdados,
     "select * from pagar where emp_codigo = :emp and for_codigo = :for", "PAGAR", AtStart::Open},
    {&Tdmvend::tblconta, "tblconta", Target::Juxdados, "select * from contas", "CONTAS", AtStart::Open},
    {&Tdmvend::tblcaixa, "tblcaixa", Target::Zcon,
     "select first 1 * from caixa where cax_terminal = :term order by cax_id desc", "CAIXA", AtStart::Closed},
    {&Tdmvend::qrycheques, "qrycheques", Target::Juxdados,
     "select r.*, c.cli_nome, cid.cid_nome from receber r left join cliente c on c.cli_codigo = r.cli_codigo "
     "left join cidade cid on cid.cid_codigo = c.cid_codigo where r.ctr_cheque = :cheque",
     nullptr, AtStart::Closed},
    {&Tdmvend::qryboletos, "qryboletos", Target::Juxdados, "select b.* from boleto b where b.id_boleto = :id", nullptr,
     AtStart::Closed},
    {&Tdmvend::tblboleto, "tblboleto", Target::Zcon, "select * from boleto where id_boleto = :id", "BOLETO",
     AtStart::Open, "ID_BOLETO"},
    {&Tdmvend::tblconfbol, "tblconfbol", Target::Mdcon, "select * from confboleto", "CONFBOLETO", AtStart::Open},
    {&Tdmvend::tblpedcompra, "tblpedcompra", Target::Zcon, "select * from pedcompra where pco_numero is null",
     "PEDCOMPRA", AtStart::Open},
    {&Tdmvend::tblitpedcompra, "tblitpedcompra", Target::Zcon,
     "select * from itpedcompra where emp_codigo = :emp and pco_numero = :num order by pro_codigo", "ITPEDCOMPRA",
     AtStart::Open, "EMP_CODIGO,PCO_NUMERO,PRO_CODIGO"},
    {&Tdmvend::tblcompra, "tblcompra", Target::Juxdados,
     "select * from compra where emp_codigo = :emp and for_codigo = :for and com_nota = :nota and com_serie = :serie",
     "COMPRA", AtStart::Closed},
    {&Tdmvend::tblitenscompra, "tblitenscompra", Target::Juxdados,
     "select * from itenscompra where emp_codigo = :emp and for_codigo = :fonr and com_nota = :nota and com_serie = :serie",
     "ITENSCOMPRA", AtStart::Closed, "EMP_CODIGO,FOR_CODIGO,COM_NOTA,COM_SERIE,PRO_CODIGO,ICO_ITEM"},
    {&Tdmvend::tblprodfor, "tblprodfor", Target::Juxdados, "select * from prodfor where produto = :pro", "PRODFOR",
     AtStart::Open},
    {&Tdmvend::tblinventario, "tblinventario", Target::Juxdados, "select * from inventario where data = :data",
     "INVENTARIO", AtStart::Open},
    {&Tdmvend::querydel, "querydel", Target::Juxdados, "select * from fornecedor where for_tipo = 'C'", nullptr,
     AtStart::Closed},
    {&Tdmvend::tbldesmem, "tbldesmem", Target::None, "", nullptr, AtStart::Closed},
    // Scratch queries.
    {&Tdmvend::tblmax, "tblmax", Target::Juxdados, "", nullptr, AtStart::Closed},
    {&Tdmvend::tbldel, "tbldel", Target::Juxdados, "", nullptr, AtStart::Closed},
    {&Tdmvend::tblzmax, "tblzmax", Target::Zcon, "", nullptr, AtStart::Closed},
    {&Tdmvend::tbldesativa, "tbldesativa", Target::Mdcon, "", nullptr, AtStart::Closed},
    // NF-e settings and the maker's online tables; tblvaskprod comes last, so
    // an unreachable online server stops nothing but the state seeding.
    {&Tdmvend::tblconfnfe, "tblconfnfe", Target::Sqlite, "select * from confnfe order by emp_codigo", "confnfe",
     AtStart::Closed, "EMP_CODIGO"},
    {&Tdmvend::tblibpt, "tblibpt", Target::Vask,
     "select codigo, nacionalfed, importadosfed, estadual, municipal, versao, descricao from IBPT order by codigo",
     nullptr, AtStart::Closed},
    {&Tdmvend::tblvaskcest, "tblvaskcest", Target::Vask, "select cest_cest, cest_ncm from CEST", nullptr,
     AtStart::Closed},
    {&Tdmvend::tblvaskprod, "tblvaskprod", Target::Vask, "select * from PRODUTOS where cli_codigo = :cli", nullptr,
     AtStart::Open},
};

const char* const serviceOrderStates[][2] = {
    {"1", "ABERTA"}, {"2", "ORÇANDO"}, {"3", "MANUTENÇÃO"}, {"4", "LIBERADA"}, {"5", "FECHADA"},
};

bool isNoDatabase(const QString& path) { return path.isEmpty() || path == u"1"; }

// Products whose active or raw-material flag is empty get its default. One
// read tells first which flag has such rows: an update, even of none,
// compiles every trigger of the products table.
void fillEmptyProductFlags(Connection& db) {
    const QVariantList emptyFlags =
        db.query(u"select (select first 1 1 from produtos where ativo is null), "
                 "(select first 1 1 from produtos where materiaprima is null) from rdb$database"_s)
            .rows.front();
    const QString defaults[] = {u"update produtos set ATIVO = 'N' where ativo is null"_s,
                                u"update produtos set materiaprima = 'S' where materiaprima is null"_s};
    for (int flag = 0; flag < 2; ++flag) {
        if (emptyFlags.at(flag).isNull()) continue;
        // Rows another terminal is writing right now are left to a later
        // start: they must not stop this one.
        try {
            db.execute(defaults[flag]);
        } catch (const DatabaseError& error) {
            if (error.reason() != DatabaseError::Reason::LockConflict) throw;
        }
    }
}

// The ledgers' entries are edited on the accounts' screens too.
bool isLedger(const char* table) {
    return table && (QLatin1StringView(table) == "RECEBER"_L1 || QLatin1StringView(table) == "PAGAR"_L1);
}

// Columns that other work keeps up to date (stock and a customer's release
// and billing date as sales close, the running balances of the balance
// procedures): a save while they moved writes over nothing there, so their
// change alone is no news.
QStringList keptElsewhere(const char* table) {
    if (!table) return {};
    const QLatin1StringView name(table);
    if (name == "PRODUTOS"_L1) return {u"QTDATUAL"_s, u"ULTIMAVENDA"_s, u"PRO_ENVIAR"_s};
    if (name == "CLIENTE"_L1) return {u"CLI_LIBERA"_s, u"CLI_VENCIMENTO"_s};
    if (name == "RECEBER"_L1) return {u"CTR_SALDO"_s};
    if (name == "PAGAR"_L1) return {u"CTP_SALDO"_s};
    return {};
}

}  // namespace

Tdmvend::Tdmvend(QString programFolder, QObject* parent)
    : QObject(parent), prc_saldocli(nullptr, u"PRC_GRAVAREC"_s), prc_saldofor(nullptr, u"PRC_GRAVAPAG"_s),
      programFolder_(std::move(programFolder)) {
    createDatasets();
    attachEvents();
}

Tdmvend::~Tdmvend() {
    // The datasets go before the connections they run on.
    qDeleteAll(components_);
    components_.clear();
    // No company read, no state's clock of its own.
    setShopState({});
}

void Tdmvend::createDatasets() {
    // The registers come first in the table, up to the documents: a save
    // over a row another terminal changed since it was read is told there
    // and on the ledgers' entries.
    bool registers = true;
    for (const Definition& d : definitions) {
        if (d.member == &Tdmvend::tblorca) registers = false;
        auto* dataset = new Dataset(nullptr, this);
        dataset->setObjectName(QLatin1String(d.name));
        dataset->setSql(QString::fromUtf8(d.sql));
        if (d.updateTable)
            dataset->setUpdateTable(QLatin1String(d.updateTable),
                                    d.keyFields ? QString::fromLatin1(d.keyFields).split(u',') : QStringList());
        dataset->setChangeCheck((registers && d.updateTable) || isLedger(d.updateTable), keptElsewhere(d.updateTable));
        this->*d.member = dataset;
        components_ << dataset;
    }
    tblcliente->setParam(u"cli"_s, 1);
}

Dataset* Tdmvend::component(const QString& name) const {
    for (Dataset* dataset : components_)
        if (dataset->objectName().compare(name, Qt::CaseInsensitive) == 0) return dataset;
    return nullptr;
}

void Tdmvend::attachEvents() {
    // The shop keeps the clock of the current company's state.
    const auto followCompanyState = [](Dataset& companies) {
        if (!companies.isEmpty()) setShopState(companies.fieldByName(u"EMP_UF"_s).asString());
    };
    handlers_.push_back(tblempresa->afterScroll.add(followCompanyState));
    handlers_.push_back(tblempresa->afterPost.add(followCompanyState));
    // Every product posted here is marked for sending to the other stores.
    handlers_.push_back(
        tblproduto->beforePost.add([](Dataset& products) { products.fieldByName(u"PRO_ENVIAR"_s).setValue(1); }));

    handlers_.push_back(tblreceber->afterPost.add([this](Dataset& receivables) {
        if (gNaoAtualizaSaldo == u"S") return;
        const QVariant customer = receivables.fieldByName(u"CLI_CODIGO"_s).value();
        if (customer.toInt() <= 0) return;
        recomputeCustomerBalance(customer, receivables.fieldByName(u"CTR_VENCTO"_s).value(),
                                 receivables.fieldByName(u"EMP_CODIGO"_s).value());
    }));
    // The balance to recompute is the deleted row's customer's, whose values
    // are taken before the row goes.
    auto deletedReceivable = std::make_shared<std::pair<QVariant, QVariant>>();
    handlers_.push_back(tblreceber->beforeDelete.add([deletedReceivable](Dataset& receivables) {
        *deletedReceivable = {receivables.fieldByName(u"CLI_CODIGO"_s).value(),
                              receivables.fieldByName(u"EMP_CODIGO"_s).value()};
    }));
    handlers_.push_back(tblreceber->afterDelete.add([this, deletedReceivable](Dataset&) {
        recomputeCustomerBalance(deletedReceivable->first, 0, deletedReceivable->second);
    }));

    handlers_.push_back(tblpagar->afterPost.add([this](Dataset& payables) {
        recomputeSupplierBalance(payables.fieldByName(u"FOR_CODIGO"_s).value(),
                                 payables.fieldByName(u"CTP_VENCTO"_s).value());
    }));
    auto deletedPayable = std::make_shared<std::pair<QVariant, QVariant>>();
    handlers_.push_back(tblpagar->beforeDelete.add([deletedPayable](Dataset& payables) {
        *deletedPayable = {payables.fieldByName(u"FOR_CODIGO"_s).value(),
                           payables.fieldByName(u"CTP_VENCTO"_s).value()};
    }));
    handlers_.push_back(tblpagar->afterDelete.add(
        [this, deletedPayable](Dataset&) { recomputeSupplierBalance(deletedPayable->first, deletedPayable->second); }));

    // Look-up tables bound to combo boxes are read whole, so that look-ups
    // never go back to the database. The products are not: their lists fetch
    // as they scroll. Nor are the cities: a database comes with the five
    // thousand and more municipalities of the country, which every start
    // would read; their rows come as a list or a search reaches them.
    for (Dataset* lookup : {tblvendedor, tblgrupo, tblestciv, tblresidencia})
        handlers_.push_back(lookup->afterOpen.add([](Dataset& dataset) { dataset.fetchAll(); }));
    tbltab->setFetchSize(20);

    addCalculatedFields();

    // Details follow their master's current row.
    linkDetail(*tblcliente, *tblclicontatos, {{u"CLI_CODIGO"_s, u"cli"_s}});
    linkDetail(*tblmovcli, *tblmovitens, {{u"EMP_CODIGO"_s, u"emp"_s}, {u"ORC_NUMERO"_s, u"orca"_s}});
    linkDetail(*tblpedcompra, *tblitpedcompra, {{u"EMP_CODIGO"_s, u"emp"_s}, {u"PCO_NUMERO"_s, u"num"_s}});
}

void Tdmvend::addCalculatedFields() {
    // A product with a promotion running today whose price is above zero: the
    // first of its running promotions in PRO_DATA order counts. One query per
    // fetched batch of products, so a product grid stays fast.
    tblproduto->addCalculatedField(
        u"PRO_PROMOCAO"_s, FieldType::Integer, [this](const Dataset& products, const QList<QVariantList>& rows) {
            const int code = products.fieldByName(u"PRO_CODIGO"_s).index();
            QStringList marks;
            Params params{{u"data1"_s, shopToday()}, {u"data2"_s, shopToday()}};
            for (const QVariantList& row : rows) {
                if (row.at(code).isNull()) continue;
                const QString name = u"p%1"_s.arg(marks.size());
                marks << u':' + name;
                params.insert(name, row.at(code));
            }
            QHash<qint64, bool> promoted;
            // IN lists stay well under the database's limit of 1500 values.
            constexpr qsizetype Chunk = 1000;
            Connection* connection = tblpromocao->connection() ? tblpromocao->connection() : products.connection();
            for (qsizetype from = 0; from < marks.size(); from += Chunk) {
                const ResultSet running = connection->query(
                    u"select pro_codigo, pro_precov from promocao where pro_codigo in (%1) "
                    "and pro_inicio <= :data1 and pro_fim >= :data2 order by pro_codigo, pro_data"_s.arg(
                        marks.mid(from, Chunk).join(u", "_s)),
                    params);
                for (const QVariantList& promotion : running.rows) {
                    const qint64 product = promotion.at(0).toLongLong();
                    if (!promoted.contains(product))
                        promoted.insert(product, valueconversion::toCurrency(promotion.at(1)) > Currency(0));
                }
            }
            QVariantList values;
            for (const QVariantList& row : rows)
                values << qlonglong(promoted.value(row.at(code).toLongLong(), false) ? 1 : 0);
            return values;
        });
    // Profit of the items sold: their totals less their costs.
    qryitped->addCalculatedField(u"LUCRO"_s, FieldType::Numeric, [](const Dataset& items) -> QVariant {
        return currencyValue(items.fieldByName(u"EXPR1005"_s).asCurrency() -
                             items.fieldByName(u"TOTCUS"_s).asCurrency());
    });
}

void Tdmvend::recomputeCustomerBalance(const QVariant& customer, const QVariant& dueDate, const QVariant& company) {
    prc_saldocli.clearParams();
    prc_saldocli.setParam(u"CLI_CODIGO"_s, customer);
    prc_saldocli.setParam(u"CTR_VENCTO"_s, dueDate.isNull() || dueDate.toInt() == 0 ? QVariant() : dueDate);
    prc_saldocli.setParam(u"SALDO"_s, 0);
    prc_saldocli.setParam(u"EMPRESA"_s, company);
    prc_saldocli.setParam(u"LANCTO"_s, 0);
    prc_saldocli.setParam(u"DEBITO"_s, 0);
    prc_saldocli.setParam(u"CREDITO"_s, 0);
    prc_saldocli.execute();
}

void Tdmvend::recomputeSupplierBalance(const QVariant& supplier, const QVariant& dueDate) {
    // The payables triggers have no work in this database, so they are not
    // switched around the procedure: DDL would need PAGAR to itself and would
    // refuse every other terminal's open transaction on it.
    prc_saldofor.clearParams();
    prc_saldofor.setParam(u"FOR_CODIGO"_s, supplier);
    prc_saldofor.setParam(u"CTP_VENCTO"_s, dueDate);
    for (const char* name : {"SALDO", "EMPRESA", "LANCTO", "DEBITO", "CREDITO"})
        prc_saldofor.setParam(QLatin1String(name), 0);
    prc_saldofor.execute();
    tblpagar->close();
    tblpagar->open();
    tblpagar->last();
}

void Tdmvend::postPayable(const std::function<void()>& check) {
    writePayable([&] {
        if (check) check();
        tblpagar->post();
    });
}

void Tdmvend::deletePayable() {
    writePayable([this] { tblpagar->deleteRecord(); });
}

void Tdmvend::writePayable(const std::function<void()>& write) {
    try {
        TransactionGuard transaction(*juxdados);
        write();
        transaction.commit();
    } catch (...) {
        // A row written but not recomputed was rolled back with it: show what
        // the database holds. A refused write keeps the operator's edit.
        if (tblpagar->state() == Dataset::State::Browse) {
            tblpagar->close();
            tblpagar->open();
            tblpagar->last();
        }
        throw;
    }
}

void Tdmvend::start(StartupProgress* progress) {
    auto status = [progress](const QString& text) {
        if (progress) progress->setStatus(text);
    };
    gContinuar = u"S"_s;
    gLiberado = 0;
    upgraded_ = false;
    status(u"Iniciando..."_s);

    // Day and month names and the short date "dd/mm/yyyy" are fixed in
    // platform/text/dates.h; the locale covers what Qt formats itself.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    gPastaSistema = QDir(programFolder_).absolutePath() + u'/';

    writeFirstRunSettings(programFolder_);
    gSettings = readSettings(programFolder_);
    if (!gSettings.hasDatabase()) return;

    createDefaultDatabase(programFolder_, gBanco, readDatabasePassword(programFolder_), status);
    connectDatabases();

    // A failed upgrade leaves the program closed: it never opens on a
    // database that is half-way.
    gContinuar = u"N"_s;
    refuseTooSmallPages(*mdcon, gBanco);
    const bool stepRan = upgradeDatabase(*mdcon, programFolder_, status);
    gContinuar = u"S"_s;
    if (stepRan) {
        upgraded_ = true;
        dialogs().message(
            u"O banco de dados foi atualizado e o programa será fechado, "
            "por favor, entre novamente no sistema!"_s);
        gContinuar = u"N"_s;
        QCoreApplication::quit();
    }

    tblcaixa->setParam(u"term"_s, gTerminal);
    tblcaixa->open();

    openDatasets(progress);
    seedServiceOrderStates();
    fillEmptyProductFlags(*mdcon);
}

void Tdmvend::connectDatabases() {
    const QString user = readDatabaseUser(programFolder_);
    QString password = readDatabasePassword(programFolder_);
    const int timeout = readConnectTimeout(programFolder_);
    auto firebird = [&](const QString& database) {
        auto connection = std::make_unique<FirebirdConnection>(database, user, password);
        connection->setConnectTimeout(timeout);
        openMakingServerDatabase(*connection);
        return connection;
    };
    if (!isNoDatabase(gVen) && QFileInfo::exists(gVen)) zven = firebird(gVen);
    try {
        mdcon = firebird(gBanco);
    } catch (const DatabaseError& refused) {
        // The operator may type the server's password; it is kept protected
        // for the next starts once the server takes it.
        if (refused.reason() != DatabaseError::Reason::LoginRefused) throw;
        const std::optional<QString> typed =
            dialogs().password(u"Banco de dados"_s, refused.message() + u"\n\nSenha do usuário %1:"_s.arg(user));
        if (!typed || typed->isEmpty()) throw;
        password = *typed;
        mdcon = firebird(gBanco);
        writeDatabasePassword(programFolder_, password);
    }
    zcon = firebird(gBanco);
    // The NF-e settings file and its table are made when missing.
    zsqlite = SqlConnection::sqlite(confNFeFilePath(gSqlite, programFolder_));
    zsqlite->open();
    createConfNFeTable(*zsqlite);
    juxdados = firebird(gBanco);

    const OnlineDatabaseSettings online = readOnlineDatabaseSettings(programFolder_);
    if (online.isConfigured())
        zvask = SqlConnection::mysql({online.host, online.port, online.database, online.user, online.password, {}});
    tblvaskprod->setParam(u"cli"_s, online.customer);

    auto connectionOf = [this](Target target) -> Connection* {
        switch (target) {
        case Target::Juxdados:
            return juxdados.get();
        case Target::Zcon:
            return zcon.get();
        case Target::Mdcon:
            return mdcon.get();
        case Target::Sqlite:
            return zsqlite.get();
        case Target::Vask:
            return zvask.get();
        case Target::None:
            return nullptr;
        }
        return nullptr;
    };
    for (const Definition& d : definitions) (this->*d.member)->setConnection(connectionOf(d.target));
    prc_saldocli.setConnection(zcon.get());
    prc_saldofor.setConnection(juxdados.get());
}

void Tdmvend::openDatasets(StartupProgress* progress) {
    if (progress) progress->setRange(int(components_.size()) - 1);
    for (int index = 0; index < int(std::size(definitions)); ++index) {
        const Definition& d = definitions[index];
        Dataset* dataset = this->*d.member;
        if (progress) progress->setStatus(dataset->objectName());
        if (d.atStart != AtStart::Open || dataset->isActive()) continue;
        // The maker's online database is optional: not configured, not opened.
        if (d.target == Target::Vask && !zvask) continue;
        if (d.target == Target::Vask && !zvask->isOpen()) zvask->open();
        // Most of them are read only when a screen uses them: their queries
        // run then. Those the start itself reads, and those whose opening
        // moves others (the masters of details), run now.
        dataset->openOnFirstRead();
        if (progress) progress->setProgress(index);
    }
}

void Tdmvend::seedServiceOrderStates() {
    if (!tblstatus->isActive()) tblstatus->open();
    if (tblstatus->recordCount() >= 5) return;
    for (const auto& [code, description] : serviceOrderStates) {
        if (tblstatus->locate(u"CODIGO"_s, QString::fromUtf8(code))) continue;
        tblstatus->append();
        tblstatus->fieldByName(u"CODIGO"_s).setValue(QString::fromUtf8(code));
        tblstatus->fieldByName(u"DESCRICAO"_s).setValue(QString::fromUtf8(description));
        tblstatus->post();
    }
}
