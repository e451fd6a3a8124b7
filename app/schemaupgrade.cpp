/*
 * Moves an older database forward through a fixed table of numbered steps, each a list of schema
 * and data changes leading from one version to a later one. The stored version is read from VERSAO
 * and matched against the step that starts there, whose changes are then applied and the new
 * version written. One call runs one step at most, so a database at 114 needs three calls to reach
 * 117. The table is built once and never altered, and both the public lookup and the run search it
 * through the same helper, so they agree on which step applies.
 */
#include "app/schemaupgrade.h"

#include "platform/db/schemacatalog.h"
#include "app/schemachange.h"
#include "platform/db/connection.h"
#include "platform/db/shopclocksql.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One row of the upgrade table. Its entries are written as brace lists in member order, so moving
// or inserting a member changes the meaning of every entry below. Callers outside get only the two
// version numbers, as an UpgradeStep; the changes and the splash text stay in here.
struct Step {
    // The version a database must hold for this step to run. It is the search key and has to be
    // unique in the table: the search stops at the first match, so a second step with the same
    // start would never run.
    int from;
    // The version written once the changes are done. It has to be the start of another step, or
    // the current version, for the chain to go on. It need not be from + 1: the step from 80 leads
    // to 82, and no step begins or ends at 81.
    int to;
    // What the step does, listed so that an entry comes after those it depends on. The step from
    // 87 adds ITE_NITEM, then the index over it, then the update that fills it; the step from 116
    // creates SALDO_ESTOQUE before the trigger and the insert that need it. The list may be empty:
    // the step from 94 changes nothing but the version number.
    std::vector<SchemaChange> changes;
    // Empty unless an entry gives a text, which lets nearly all the entries leave it out. Only the
    // step from 70 sets one, and an empty text is not sent to the splash.
    QString status{};  // splash text while the step runs
};

// The upgrade table, running from 60 to 117 with each step starting where the one before it ends.
// To add a step, append one that starts at 117 and raise CurrentSchemaVersion to its end, or new
// databases would be given a step meant for older ones. A failed step is run again from its
// beginning, so its statements must bear repetition. The boleto generator shows how: at 0 with a
// highest ID_BOLETO of 250 it moves by 250, on a second run by 250 - 250 = 0, and if already at
// 300 by maxvalue(-50, 0) = 0, never backwards.
const std::vector<Step>& steps() {
    // Built on the first call and kept until the program ends. The call to shopNowSql() is made at
    // that moment too, so its text is fixed for the whole run; the single arg() puts it in both
    // places marked %1. The label index of the step from 112 counts milliseconds back from the
    // year 9999, so a newer order gets a smaller number and sorts first, and one without a date
    // sorts last. The longest span, from year 1, is about 315 trillion milliseconds, which is 15
    // digits, so the zero padding to 15 keeps text order equal to number order.
    static const std::vector<Step> all = {
        {60, 61, {dataChange("UPDATE PRODUTOS SET MATERIAPRIMA = 'S' where materiaprima is null")}},
        {61,
         62,
         {createTable("CLIFOTO",
                      "create table CLIFOTO (CLI_CODIGO INTEGER NOT NULL, "
                      "CLI_FOTO BLOB SUB_TYPE 0 SEGMENT SIZE 80, "
                      "constraint PK_CLIFOTO primary key (CLI_CODIGO))")}},
        {62, 63, {addColumn("FORMAPG", "FPG_PERCARTAO", "NUMERIC(9,2)")}},
        {63,
         64,
         {createTable("FECHACX",
                      "create table FECHACX (CAX_ID INTEGER, FPG_CODIGO INTEGER, "
                      "FCX_VALOR NUMERIC(12,2))"),
          createIndex("IDX_FECHACX_1", "create index IDX_FECHACX_1 on FECHACX (CAX_ID, FPG_CODIGO)")}},
        {64, 65, {addColumn("FORMAPG", "FPG_ORDEMREL", "INTEGER")}},
        {65,
         66,
         {addColumn("FECHACX", "FPG_DESCRICAO", "VARCHAR(30)"), addColumn("FECHACX", "FCX_ORDEM", "INTEGER"),
          addColumn("FECHACX", "FPG", "INTEGER"), addColumn("FECHACX", "FPG_CREDITO", "CHAR(1)")}},
        {66,
         67,
         {createTable("ORCUPOM",
                      "create table ORCUPOM (EMP_CODIGO INTEGER NOT NULL, "
                      "ORC_NUMERO INTEGER NOT NULL, "
                      "constraint PK_ORCUPOM primary key (EMP_CODIGO, ORC_NUMERO))")}},
        {67,
         68,
         {addColumn("ORDEMSERV", "ORD_KM", "VARCHAR(15)"), addColumn("ORDEMSERV", "ORD_CPF", "VARCHAR(15)"),
          addColumn("ORDEMSERV", "ORD_FORMAPG", "INTEGER")}},
        {68,
         69,
         {addColumn("ORDEMSERV", "ORD_TOTAL", "NUMERIC(12,2)"),
          addColumn("ORDEMSERV", "ORD_DESCONTO", "NUMERIC(12,2)")}},
        {69,
         70,
         {addColumn("PRODUTOS", "IMPOSTO", "NUMERIC(12,2)"), addColumn("ITENSORCA", "ITE_IMPOSTO", "NUMERIC(12,2)")}},
        {70,
         71,
         {createTable("IBPT",
                      "create table IBPT (NCM CHAR(8), NCMEX CHAR(1), TABELA INTEGER, "
                      "ALIQNAC NUMERIC(12,2), ALIQIMP NUMERIC(12,2))"),
          createIndex("IDX_IBPT_1", "create index IDX_IBPT_1 on IBPT (NCM)"), scriptedTrigger("TRIG_PRODNCM")},
         u"Tabela de impostos...."_s},
        {71, 72, {addColumn("RECEBER", "FPG_CODIGO", "INTEGER")}},
        {72,
         73,
         {addColumn("ITENSCOMPRA", "ICO_NCM", "VARCHAR(8)"), addColumn("ITENSCOMPRA", "ICO_CSOSN", "VARCHAR(3)"),
          addColumn("ITENSCOMPRA", "ICO_ST", "VARCHAR(3)"), addColumn("ITENSCOMPRA", "ICO_CSTPIS", "CHAR(3)"),
          addColumn("ITENSCOMPRA", "ICO_ALIQPIS", "NUMERIC(6,2)"),
          addColumn("ITENSCOMPRA", "ICO_BASEPIS", "NUMERIC(12,2)"),
          addColumn("ITENSCOMPRA", "ICO_VPIS", "NUMERIC(12,2)"), addColumn("ITENSCOMPRA", "ICO_CSTCOFINS", "CHAR(3)"),
          addColumn("ITENSCOMPRA", "ICO_ALIQCOFINS", "NUMERIC(6,2)"),
          addColumn("ITENSCOMPRA", "ICO_BASECOFINS", "NUMERIC(12,2)"),
          addColumn("ITENSCOMPRA", "ICO_VCOFINS", "NUMERIC(12,2)"), addColumn("ITENSCOMPRA", "ICO_CSTIPI", "CHAR(3)"),
          addColumn("ITENSCOMPRA", "ICO_BASEIPI", "NUMERIC(12,2)"),
          addColumn("ITENSCOMPRA", "ICO_BASEICMSRET", "NUMERIC(12,2)"),
          addColumn("ITENSCOMPRA", "ICO_ICMSRET", "NUMERIC(12,2)"), addColumn("ITENSCOMPRA", "ICO_ITEM", "INTEGER"),
          addColumn("ITENSCOMPRA", "ICO_DESCOMPRA", "VARCHAR(60)"),
          addColumn("ITENSCOMPRA", "ICO_CODBARRAS", "VARCHAR(20)"),
          addColumn("ITENSCOMPRA", "ICO_BASEICMS", "NUMERIC(12,2)")}},
        {73, 74, {addColumn("PAGAMENTO", "FPG_CODIGO", "INTEGER")}},
        {74,
         75,
         {addColumn("PRODUTOS", "FRETE", "NUMERIC(12,2)"), addColumn("PRODUTOS", "OUTRAS", "NUMERIC(12,2)"),
          addColumn("PRODUTOS", "SUGESTAO", "NUMERIC(12,2)")}},
        {75,
         76,
         {addColumn("PRODFOR", "FOR_PRODUTO", "VARCHAR(20)"),
          createIndex("IDX_PRODFOR_1", "create index IDX_PRODFOR_1 on PRODFOR (FORNECEDOR, FOR_PRODUTO)")}},
        {76, 77, {addColumn("PAGAR", "CTP_DOCAIXA", "CHAR(1)")}},
        {77, 78, {addColumn("FORMAPG", "FPG_ECF", "CHAR(2)")}},
        {78, 79, {addColumn("ITENSCOMPRA", "ICO_UNIDADE", "CHAR(3)")}},
        {79, 80, {addColumn("PRODUTOS", "PAGACOMIS", "CHAR(1)")}},
        {80, 82, {definition("alter table PRODFOR alter FOR_PRODUTO type VARCHAR(30)")}},
        {82,
         83,
         {createTable("ITENSFORM",
                      "create table ITENSFORM (EMP_CODIGO INTEGER, ORC_NUMERO INTEGER, "
                      "ITE_ITEM INTEGER, PRO_CODIGO INTEGER, ITF_ORDEM INTEGER, "
                      "ITF_DESCRICAO VARCHAR(50), ITF_COMPL VARCHAR(20))"),
          createIndex("IDX_ITENSFORM_1",
                      "create index IDX_ITENSFORM_1 on ITENSFORM (EMP_CODIGO, ORC_NUMERO, ITE_ITEM)")}},
        {83,
         84,
         {addColumn("FORMAPG", "COD_INTEGRADOR", "VARCHAR(20)"), addColumn("FORMAPG", "COD_OPERADORA", "INTEGER"),
          addColumn("FORMAPG", "COD_ESTABELECIMENTO", "INTEGER"), addColumn("FORMAPG", "DATA_CHAVE", "TIMESTAMP"),
          addColumn("FORMAPG", "CHAVE_DIARIA", "VARCHAR(20)"), addColumn("ORCAPG", "FPG_NSU", "VARCHAR(10)"),
          addColumn("ORCAPG", "FPG_AUTORIZA", "VARCHAR(20)")}},
        {84, 85, {addColumn("ORCAPG", "FPG_CARTAO", "VARCHAR(20)")}},
        {85, 86, {addColumn("ORCAMENTO", "ORC_TIPONOTA", "INTEGER")}},
        {86,
         87,
         {addColumn("PRODUTOS", "CUSTOANT", "NUMERIC(18,5)"), addColumn("PRODUTOS", "CUSTOMANT", "NUMERIC(18,5)"),
          addColumn("COMPRA", "COM_CHAVE", "VARCHAR(44)")}},
        {87,
         88,
         {addColumn("ITOS", "ITE_NITEM", "INTEGER"),
          createIndex("IDXOSITEM", "create index IDXOSITEM on ITOS (ORD_NUMERO, PRO_CODIGO, ITE_NITEM)"),
          dataChange("update itos set ite_nitem = 1 where ite_nitem is null")}},
        {88, 89, {addColumn("ORCAMENTO", "ORC_NFREF", "VARCHAR(44)")}},
        {89, 90, {addColumn("FUNCIONARIO", "FUN_CNPJ", "VARCHAR(18)")}},
        {90, 91, {addColumn("PRODUTOS", "PRO_CORTE", "NUMERIC(18,5)")}},
        {91, 92, {addColumn("EMPRESA", "EMP_VENDEZERO", "CHAR(1)")}},
        {92, 93, {addColumn("FORMAPG", "FPG_OBSV", "BLOB")}},
        {93,
         94,
         {addColumn("RECEBER", "CTR_SERIE", "CHAR(1)"), addColumn("EMPRESA", "EMP_SERIENF", "CHAR(2)"),
          dataChange("UPDATE ORCAMENTO SET ONF_SERIE = '1' WHERE ONF_NOTA > 0"),
          createIndex("IDX_NF", "create index IDX_NF on RECEBER (CTR_SERIE, CTR_BANCO)"),
          dataChange("UPDATE EMPRESA SET EMP_SERIENF = '1'")}},
        {94, 95, {}},
        {95,
         96,
         {addColumn("FORMAPG", "FPG_SATFISCAL", "VARCHAR(15)"), addColumn("ORCAMENTO", "ONF_CHSAT", "VARCHAR(50)")}},
        {96,
         97,
         {createTable("NFREF",
                      "create table NFREF (EMP_CODIGO INTEGER, ORC_NUMERO INTEGER, "
                      "NFREF VARCHAR(44), UFEMIT CHAR(2), AAMMEMI CHAR(4), CNPJEMIT VARCHAR(14), "
                      "MODELO CHAR(2), SERIE CHAR(3), NUMERO VARCHAR(9), PR_CPFEMIT VARCHAR(11), "
                      "PR_IEEMIT VARCHAR(14), PR_CTE VARCHAR(44), ORDEMECF INTEGER, IDUF INTEGER)"),
          createIndex("IDC_ORCA_NFREF", "create index IDC_ORCA_NFREF on NFREF (EMP_CODIGO, ORC_NUMERO, NFREF)")}},
        {97,
         98,
         {addColumn("PRODUTOS", "TAB2MARGEM", "NUMERIC(14,4)"), addColumn("PRODUTOS", "TAB2PRAZO", "NUMERIC(15,2)"),
          addColumn("PRODUTOS", "TAB2PRECO", "NUMERIC(15,2)"), addColumn("PRODUTOS", "ACIMADE", "INTEGER")}},
        {98,
         99,
         {definition("alter table ITENSCOMPRA alter ICO_QUANTIDADE type NUMERIC(16,3)"),
          definition("alter table ITENSCOMPRA alter ICO_UNITARIO type NUMERIC(18,5)")}},
        {99,
         100,
         {addColumn("ITENSCOMPRA", "ICO_MARGEM", "NUMERIC(12,2)"),
          addColumn("ITENSCOMPRA", "ICO_PRPRAZO", "NUMERIC(12,2)"), addColumn("COMPRA", "COM_TOTPROD", "NUMERIC(12,2)"),
          addColumn("COMPRA", "COM_TOTNF", "NUMERIC(12,2)")}},
        {100,
         101,
         {addColumn("BOLETO", "CID_NOME", "VARCHAR(40)"), addColumn("BOLETO", "CID_NOMECOB", "VARCHAR(40)"),
          addColumn("BOLETO", "BOL_INICIO", "TIMESTAMP"), addColumn("BOLETO", "BOL_INS1", "VARCHAR(100)"),
          addColumn("BOLETO", "BOL_INS2", "VARCHAR(100)"), addColumn("BOLETO", "BOL_MORADIA", "NUMERIC(12,2)"),
          addColumn("BOLETO", "BOL_BANCO", "CHAR(3)"), addColumn("BOLETO", "BOL_CARTEIRA", "CHAR(5)"),
          addColumn("BOLETO", "BOL_NDOC", "VARCHAR(10)"), addColumn("BOLETO", "ID_BOLETO", "NUMERIC(12,0)"),
          createIndex("IDX_BOLETO_1", "create index IDX_BOLETO_1 on BOLETO (ID_BOLETO)")}},
        {101, 102, {addColumn("CONFBOLETO", "NUMARQ", "INTEGER"), addColumn("RECEBER", "SELECIONADO", "CHAR(1)")}},
        {102, 103, {addColumn("ORCAMENTO", "PAGAMENTOS", "VARCHAR(60)")}},
        {103, 104, {addColumn("EMPRESA", "EMP_COMPLEMENTO", "VARCHAR(30)")}},
        {104, 105, {definition("alter table COMPOSICAO alter COM_QTDE type NUMERIC(18,5)")}},
        {105,
         106,
         {addColumn("CLIENTE", "CLI_INIFAT1", "INTEGER"), addColumn("CLIENTE", "CLI_FIMFAT1", "INTEGER"),
          addColumn("CLIENTE", "CLI_INIFAT2", "INTEGER"), addColumn("CLIENTE", "CLI_FIMFAT2", "INTEGER"),
          addColumn("CLIENTE", "CLI_DIAV1", "INTEGER"), addColumn("CLIENTE", "CLI_DIAV2", "INTEGER")}},
        {106, 107, {addColumn("CLIENTE", "CLI_TIPOVENDA", "INTEGER")}},
        {107,
         108,
         {createTable("ORCAREC", "create table ORCAREC (REC_LCTO INTEGER, REC_ORCAMENTO INTEGER)"),
          createIndex("IDX_ORCAREC_1", "create index IDX_ORCAREC_1 on ORCAREC (REC_LCTO, REC_ORCAMENTO)")}},
        {108,
         109,
         {addColumn("CFOESTADO", "CFE_PARTINTERNA", "NUMERIC(9,2)"),
          addColumn("CFOESTADO", "CFE_PARTDEST", "NUMERIC(9,2)"),
          addColumn("CFOESTADO", "CFE_FUNDOPBR", "NUMERIC(9,2)"), addColumn("ITENSORCA", "ITE_INTERNA", "NUMERIC(9,2)"),
          addColumn("ITENSORCA", "ITE_DESTINO", "NUMERIC(9,2)"),
          addColumn("ITENSORCA", "ITE_FUNPOBR", "NUMERIC(9,2)")}},
        {109,
         110,
         {definition("alter table PRODUTOS alter PRECO type NUMERIC(16,3)"),
          definition("alter table PRODUTOS alter PRPRAZO type NUMERIC(16,3)")}},
        {110,
         111,
         {createTable("LOGREC",
                      "create table LOGREC (EMP_CODIGO INTEGER NOT NULL, CTR_LCTO INTEGER NOT NULL, "
                      "ORC_NUMERO INTEGER, CTR_DATA TIMESTAMP, CTR_VENCTO TIMESTAMP, "
                      "CTR_PGTO TIMESTAMP, CTR_DEBITO NUMERIC(12,2), CTR_CREDITO NUMERIC(12,2), "
                      "OPERACAO CHAR(1), DATATRAB TIMESTAMP)"),
          createIndex("IDX_LOGREC_1", "create index IDX_LOGREC_1 on LOGREC (EMP_CODIGO, CTR_LCTO, CTR_DATA)"),
          scriptedTrigger("TRIG_RECEBER_LOG")}},
        {111,
         112,
         {addColumn("BOLETO", "BOL_BOLETO", "INTEGER DEFAULT 0 NOT NULL"), addColumn("BOLETO", "BOL_CODIGO", "INTEGER"),
          addColumn("BOLETO", "BOL_VALOR", "NUMERIC(18,2)"), addColumn("BOLETO", "BO_DATA", "DATE"),
          addColumn("BOLETO", "BOL_VENCTO", "DATE"), addColumn("BOLETO", "BOL_STATUS", "CHAR(1)"),
          addColumn("BOLETO", "BOL_DESCONTO", "NUMERIC(18,2)"), addColumn("BOLETO", "EMP_CODIGO", "INTEGER"),
          addColumn("BOLETO", "CTR_LCTO", "INTEGER"),
          createIndex("IDX_BOLETO_2", "create index IDX_BOLETO_2 on BOLETO (BO_DATA)"),
          addColumn("CONFBOLETO", "AGENCIA", "VARCHAR(10)"), addColumn("CONFBOLETO", "DIGAGENCIA", "CHAR(1)"),
          addColumn("CONFBOLETO", "CONTA", "VARCHAR(10)"), addColumn("CONFBOLETO", "DIGCONTA", "CHAR(1)"),
          addColumn("CONFBOLETO", "CODCEDENTE", "VARCHAR(10)"), addColumn("CONFBOLETO", "DIGITOCODCED", "CHAR(1)"),
          addColumn("CONFBOLETO", "IMPRESSORA", "VARCHAR(250)"), addColumn("CONFBOLETO", "VISUALIZAR", "CHAR(1)"),
          createIndex("IDX_RECEBER_VENCTO", "create index IDX_RECEBER_VENCTO on RECEBER (EMP_CODIGO, CTR_VENCTO)"),
          createIndex("IDX_RECEBER_DATA", "create index IDX_RECEBER_DATA on RECEBER (EMP_CODIGO, CTR_DATA)"),
          // Boleto numbers are drawn from a generator, which two terminals
          // never share a value of; it starts past the numbers already given.
          definition("create or alter sequence GEN_ID_BOLETO start with 0"),
          dataChange("select gen_id(GEN_ID_BOLETO, maxvalue((select coalesce(max(id_boleto), 0) from boleto) - "
                     "gen_id(GEN_ID_BOLETO, 0), 0)) from rdb$database")}},
        // The labels' receipts by company and period; the formula-label list
        // newest first then by name (the list orders by this expression); the
        // product lists read backwards in description order.
        {112,
         113,
         {createIndex("PRONOME_DESC", "create descending index PRONOME_DESC on PRODUTOS (DESCRICAO)"),
          createIndex("IDX_COMPRA_EMP_DATA", "create index IDX_COMPRA_EMP_DATA on COMPRA (EMP_CODIGO, COM_DATA)"),
          createIndex("IDX_ORCAMENTO_ROTULO",
                      "create index IDX_ORCAMENTO_ROTULO on ORCAMENTO computed by ("
                      "lpad(datediff(millisecond from coalesce(ORC_DATA, timestamp '0001-01-01 00:00:00') "
                      "to timestamp '9999-12-31 23:59:59'), 15, '0') || coalesce(ORC_NOME, ''))")}},
        // The certificate password is kept protected, which needs more than
        // twenty characters; the SAT export's transfer parameters; the goods
        // receipts' columns.
        {113,
         114,
         {definition("alter table EMPRESA alter SENHASSL type VARCHAR(200)"),
          createTable("PARAMETROS",
                      "create table PARAMETROS (CODIGO INTEGER NOT NULL, ENDFTP VARCHAR(250), USUFTP VARCHAR(15), "
                      "SENHAFTP VARCHAR(100), PASTAFTP1 VARCHAR(15), PASTAFTP2 VARCHAR(15), LINK VARCHAR(250), "
                      "constraint XPKPARAMETROS primary key (CODIGO))"),
          addColumn("COMPRA", "COM_ICMS", "NUMERIC(18,2)"),
          addColumn("COMPRA", "COM_IPI", "NUMERIC(18,2)"),
          addColumn("COMPRA", "COM_ISS", "NUMERIC(18,2)"),
          addColumn("COMPRA", "COM_LANCADO", "VARCHAR(1)"),
          addColumn("COMPRA", "COM_DATALCTO", "TIMESTAMP"),
          addColumn("COMPRA", "COM_FRETE", "NUMERIC(18,2)"),
          addColumn("COMPRA", "COM_OUTRAS", "NUMERIC(18,2)"),
          addColumn("COMPRA", "COM_DESCONTO", "NUMERIC(18,2)"),
          addColumn("COMPRA", "CFO_CODIGO", "VARCHAR(7)"),
          addColumn("COMPRA", "COM_SUBCATEG", "VARCHAR(10)"),
          addColumn("COMPRA", "COM_RECEBIMENTO", "TIMESTAMP"),
          addColumn("COMPRA", "ORC_NUMERO", "INTEGER"),
          addColumn("COMPRA", "COM_VENCTO", "TIMESTAMP"),
          addColumn("COMPRA", "COM_DTPEDIDO", "TIMESTAMP"),
          addColumn("COMPRA", "COM_BASESUB", "NUMERIC(18,2)"),
          addColumn("COMPRA", "COM_ICMSSUB", "NUMERIC(18,2)"),
          addColumn("COMPRA", "COM_ALTERPR", "VARCHAR(1)"),
          addColumn("ITENSCOMPRA", "ICO_DESCONTO", "NUMERIC(18,2)"),
          addColumn("ITENSCOMPRA", "ICO_CUSTOA", "NUMERIC(18,2)"),
          addColumn("ITENSCOMPRA", "ICO_OUTRAS1", "NUMERIC(18,2)"),
          addColumn("ITENSCOMPRA", "ICO_SUGESTAO", "NUMERIC(18,2)"),
          addColumn("ITENSCOMPRA", "ICO_ALIQIPI", "NUMERIC(18,2)"),
          addColumn("ITENSCOMPRA", "ICO_SERIENOTADEV", "VARCHAR(3)"),
          addColumn("ITENSCOMPRA", "ICO_NOTADEV", "INTEGER"),
          addColumn("ITENSCOMPRA", "ICO_IVA", "NUMERIC(18,2)"),
          addColumn("ITENSCOMPRA", "ICO_IVAPAUTA", "VARCHAR(1)"),
          addColumn("ITENSCOMPRA", "ICO_ALIQSUB", "NUMERIC(18,2)"),
          addColumn("ITENSCOMPRA", "CFO_CODIGO", "VARCHAR(7)"),
          addColumn("ITENSCOMPRA", "ICO_ALIQICMS", "NUMERIC(18,2)")}},
        // The finance screens select by due and payment dates; the invoice
        // screen records whether its save moved stock, finds orders by
        // number and the highest invoice of a series, and holds the number a
        // save is taking so that two terminals never take the same one.
        {114,
         115,
         {createIndex("IDX_RECEBER_CTR_VENCTO", "create index IDX_RECEBER_CTR_VENCTO on RECEBER (CTR_VENCTO)"),
          createIndex("IDX_RECEBIDO_CTR_PGTO", "create index IDX_RECEBIDO_CTR_PGTO on RECEBIDO (CTR_PGTO)"),
          createIndex("IDX_PAGAR_CTP_DTPG", "create index IDX_PAGAR_CTP_DTPG on PAGAR (CTP_DTPG)"),
          createIndex("IDX_PAGAR_CTP_VENCTO", "create index IDX_PAGAR_CTP_VENCTO on PAGAR (CTP_VENCTO)"),
          addColumn("ORCAMENTO", "ORC_ESTOQUE", "CHAR(1)"),
          createIndex("IDX_ORCAMENTO_PEDIDO", "create index IDX_ORCAMENTO_PEDIDO on ORCAMENTO (ORC_PEDIDO)"),
          createIndex("IDX_ORCAMENTO_NOTA",
                      "create descending index IDX_ORCAMENTO_NOTA on ORCAMENTO (EMP_CODIGO, ONF_SERIE, ONF_NOTA)"),
          createTable("NOTANUMERO",
                      "create table NOTANUMERO (EMP_CODIGO INTEGER NOT NULL, ONF_SERIE VARCHAR(3) NOT NULL, "
                      "ONF_NOTA INTEGER NOT NULL, constraint XPKNOTANUMERO primary key (EMP_CODIGO, ONF_SERIE, "
                      "ONF_NOTA))")}},
        // Stock counts keep what was counted and why; the browser's correction
        // letters; purchase orders' header and lines; the lock an invoice
        // import takes on a new supplier's CNPJ.
        {115,
         116,
         {addColumn("INVENTARIO", "CONTADOS", "NUMERIC(18,3)"),
          addColumn("INVENTARIO", "ANTERIOR", "NUMERIC(18,3)"),
          addColumn("INVENTARIO", "JUSTIF", "VARCHAR(100)"),
          createTable("CARTA",
                      "create table CARTA (EMP_CODIGO INTEGER NOT NULL, ONF_NOTA INTEGER NOT NULL, ONF_SERIE "
                      "VARCHAR(3) NOT NULL, CCE_SEQ INTEGER NOT NULL, CCE_LIVRE BLOB SUB_TYPE TEXT, CCE_DATA "
                      "TIMESTAMP, constraint XPKCARTA primary key (EMP_CODIGO, ONF_NOTA, ONF_SERIE, CCE_SEQ))"),
          createTable("FORNECEDOR_CNPJ",
                      "create table FORNECEDOR_CNPJ (CNPJ VARCHAR(14) NOT NULL, constraint PK_FORNECEDOR_CNPJ "
                      "primary key (CNPJ))"),
          addColumn("PEDCOMPRA", "CON_CODIGO", "INTEGER"),
          addColumn("PEDCOMPRA", "PCO_ENDERECO", "VARCHAR(40)"),
          addColumn("PEDCOMPRA", "PCO_BAIRRO", "VARCHAR(25)"),
          addColumn("PEDCOMPRA", "CID_CODIGO", "INTEGER"),
          addColumn("PEDCOMPRA", "PCO_TELEFONE", "VARCHAR(15)"),
          addColumn("PEDCOMPRA", "FUN_CODIGO", "INTEGER"),
          addColumn("PEDCOMPRA", "PCO_DATACANCEL", "TIMESTAMP"),
          addColumn("PEDCOMPRA", "PCO_DESCONTO", "DOUBLE PRECISION"),
          addColumn("PEDCOMPRA", "PCO_LIQUIDO", "DOUBLE PRECISION"),
          addColumn("PEDCOMPRA", "PCO_PEDOBS", "BLOB SUB_TYPE TEXT"),
          addColumn("PEDCOMPRA", "PCO_NOME", "VARCHAR(35)"),
          addColumn("ITPEDCOMPRA", "IPC_QUANTIDADE", "DOUBLE PRECISION"),
          addColumn("ITPEDCOMPRA", "IPC_UNITARIO", "DOUBLE PRECISION"),
          addColumn("ITPEDCOMPRA", "IPC_DESCONTO", "DOUBLE PRECISION"),
          addColumn("ITPEDCOMPRA", "IPC_TOTAL", "DOUBLE PRECISION"),
          addColumn("ITPEDCOMPRA", "IPC_ATENDIDO", "DOUBLE PRECISION"),
          addColumn("ITPEDCOMPRA", "PRO_DESCRICAO", "VARCHAR(35)")}},
        // The stock balance of each day a product moves, with the indexes of
        // the stock reports and the similar-products view of the inventories;
        // the card provider's NSU numbers and its keys kept protected. The
        // balances start from the stock at the upgrade.
        {116,
         117,
         {createTable("SALDO_ESTOQUE",
                      "create table SALDO_ESTOQUE (DATA TIMESTAMP NOT NULL, PRODUTO INTEGER NOT NULL, "
                      "SALDOA NUMERIC(18,3), constraint XPKSALDO_ESTOQUE primary key (DATA, PRODUTO))"),
          createIndex("IDX_SALDO_ESTOQUE_PRODUTO",
                      "create descending index IDX_SALDO_ESTOQUE_PRODUTO on SALDO_ESTOQUE (PRODUTO, DATA)"),
          createIndex("IDX_COMPRA_DATA", "create index IDX_COMPRA_DATA on COMPRA (COM_DATA)"),
          createIndex("IDX_INVENTARIO_PRODUTO", "create index IDX_INVENTARIO_PRODUTO on INVENTARIO (PRODUTO, DATA)"),
          createIndex("IDX_ITENSCOMPRA_PRODUTO", "create index IDX_ITENSCOMPRA_PRODUTO on ITENSCOMPRA (PRO_CODIGO)"),
          createIndex("IDX_ITENSORCA_PRODUTO", "create index IDX_ITENSORCA_PRODUTO on ITENSORCA (PRO_CODIGO)"),
          createIndex("ORC_DATA", "create index ORC_DATA on ORCAMENTO (ORC_DATA)"),
          scriptedTrigger("TRIG_PRODUTOS_SALDO"),
          definition("create or alter view SIMILAR1 (CODIGO, QTDE) as select p.PRO_CODIGO, "
                     "(select count(*) from PRODUTOS s where s.PRO_PRODREF = p.PRO_PRODREF) "
                     "from PRODUTOS p where p.PRO_PRODREF > 0"),
          definition("execute block as begin if (not exists(select 1 from rdb$generators where "
                     "rdb$generator_name = 'GEN_NSU_CARTAO')) then execute statement "
                     "'create sequence GEN_NSU_CARTAO'; end"),
          definition("alter table FORMAPG alter CHAVE_DIARIA type VARCHAR(200)"),
          definition("alter table FORMAPG alter COD_INTEGRADOR type VARCHAR(200)"),
          dataChange(u"insert into SALDO_ESTOQUE (DATA, PRODUTO, SALDOA) select cast(%1 as date), p.PRO_CODIGO, "
                     "coalesce(p.QTDATUAL, 0) from PRODUTOS p where not exists (select 1 from SALDO_ESTOQUE s "
                     "where s.DATA = cast(%1 as date) and s.PRODUTO = p.PRO_CODIGO)"_s.arg(shopNowSql()))}},
    };
    // Returned by reference, which is what lets stepFrom hand out pointers into the list; a copy
    // returned here would leave them dangling. The final entry's insert gives each product one
    // balance for the day, 0 where QTDATUAL is null, and skips a product that already has a row
    // for that day, so repeating it adds no duplicate key.
    return all;
}

// Finds the step by exact start version, with no rounding to the nearest: 80 gives the step to 82,
// while 81 and 117 give null. The pointer leads into the static table, so it stays valid for the
// rest of the run and the caller must not delete it.
const Step* stepFrom(int version) {
    // A plain scan is enough for a table this short that is searched once or twice per start. It
    // must bind by reference: with a copy, the address returned would be that of a loop variable
    // that is gone after the return.
    for (const Step& step : steps())
        if (step.from == version) return &step;
    // Null covers a database that is up to date, one newer than this program knows, and one older
    // than 60. Callers can't tell these apart from the answer and leave the database as it is in
    // each case.
    return nullptr;
}

}  // namespace

// Answers from the table alone without touching a database, so it can be asked about any number:
// 116 gives {116, 117}, and 117 gives nothing.
std::optional<UpgradeStep> upgradeStepFrom(int version) {
    // Only the two numbers are copied out, so the caller holds nothing that points into the
    // internal table.
    if (const Step* step = stepFrom(version)) return UpgradeStep{step->from, step->to};
    return std::nullopt;
}

// Reads the version without changing anything. Each way of having no usable version gives an empty
// answer rather than an error or a 0, so the caller can tell "no version" from a number.
std::optional<int> schemaVersion(Connection& db) {
    // This has to come before the query, because selecting from a table that does not exist is an
    // error in the database.
    if (!tableExists(db, u"VERSAO"_s)) return std::nullopt;
    // Takes whole rows with no order and no filter. Only the first row is used below, so VERSAO is
    // expected to hold a single one.
    const ResultSet rows = db.query(u"select * from versao"_s);
    // The column is looked up by name because select * promises no position for it. A negative
    // result means there is no such column.
    const int column = rows.indexOf(u"CODIGO"_s);
    // Both checks must pass before the next line: front() on an empty list is undefined, and a
    // negative column is no valid index. A VERSAO without the CODIGO column is therefore treated
    // like an empty one.
    if (rows.rows.isEmpty() || column < 0) return std::nullopt;
    // A value of 0 is still an answer here, but no step starts at 0, so such a database is not
    // upgraded.
    return rows.rows.front().at(column).toInt();
}

// Reads the version, picks its step, shows the step's text, applies the changes and writes the new
// version, in that order. An empty answer means nothing was run. A caller that wants the database
// fully up to date has to call again until the answer is empty, since the version is read afresh
// each time.
std::optional<UpgradeStep> runUpgradeStep(Connection& db, const std::function<void(const QString&)>& status) {
    // Read outside the step's own transaction, so another terminal may move the version between
    // this line and the update below. The condition in that update is what covers the gap.
    const std::optional<int> version = schemaVersion(db);
    // Without a version there is no way to tell which changes the database already has, so none is
    // tried.
    if (!version) return std::nullopt;
    const Step* step = stepFrom(*version);
    // The usual way out for a database already at 117; it leaves before any text is shown or any
    // change is made.
    if (!step) return std::nullopt;
    // Sent before the changes start, so the text is on screen while they run. The first test is
    // needed because status is empty by default, and calling an empty std::function throws.
    if (status && !step->status.isEmpty()) status(step->status);
    // The version update must go through the connection handed to the callback and not through db,
    // since it has to be committed or rolled back together with the step's last statements. For
    // the step from 116 it sets 117 where the version is 116; if it is already 117, no row matches
    // and nothing is overwritten. The step from 94 has no changes, so this update is all it does.
    // The lambda captures by reference and must not be kept beyond this call.
    applySchemaChanges(db, step->changes, [&](Connection& transaction) {
        // Only a database still at the step's version moves: another terminal
        // that ran the same step first leaves nothing to do.
        transaction.execute(u"update versao set codigo = :novo where codigo = :atual"_s,
                            {{u"novo"_s, step->to}, {u"atual"_s, step->from}});
    });
    // Reached only when the changes ended without an exception. It names the step that was run,
    // even if the update above matched no row because another terminal had already moved the
    // version; the version now stored has to be read with schemaVersion.
    return UpgradeStep{step->from, step->to};
}
