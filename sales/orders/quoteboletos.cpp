#include "sales/orders/quoteboletos.h"

#include "boleto/lb/documentboletos.h"
#include "boleto/lb/titulo.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/text/cep.h"
#include "platform/text/digits.h"
#include "platform/textprint/textreport.h"
#include "sales/orders/quoteprintdata.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// "Número do Documento": the receivable's holder or bank text when it has
// one, else the order (or its note) and the instalment, "123/01", which the
// customer finds on his order.
QString documentNumber(const QString& titular, const QString& banco, const QVariant& history, int ordem) {
    if (!titular.trimmed().isEmpty()) return titular.trimmed();
    if (!banco.trimmed().isEmpty()) return banco.trimmed();
    return u"%1/%2"_s.arg(history.toInt()).arg(ordem, 2, 10, QLatin1Char('0'));
}

}  // namespace

QuoteBoletos readQuoteBoletos(Connection& db, int empresa, int numero) {
    QuoteBoletos b;
    const Params key{{u"emp"_s, empresa}, {u"orca"_s, numero}};
    const ResultSet config = db.query(
        u"select c.banco, c.agencia, c.digagencia, c.conta, c.digconta, c.convenio, c.codcedente, c.digitocodced, "
        "c.carteira, c.impressora, c.visualizar from orcamento o join formapg f on f.fpg_codigo = o.orc_formapg "
        "join confboleto c on c.empresa = o.emp_codigo and c.banco = f.banco and c.carteira = f.carteira "
        "and c.convenio = f.convenio where o.emp_codigo = :emp and o.orc_numero = :orca"_s,
        key);
    if (!config.rows.isEmpty()) {
        const QVariantList& c = config.rows[0];
        b.config = {true,
                    c[0].toString(),
                    c[1].toString(),
                    c[2].toString(),
                    c[3].toString(),
                    c[4].toString(),
                    c[5].toString(),
                    c[6].toString(),
                    c[7].toString(),
                    c[8].toString(),
                    c[9].toString(),
                    c[10].toString()};
    }
    const ResultSet company = db.query(
        u"select emp_descricao, emp_cgc, emp_mensbol1, emp_mensbol2 from empresa where emp_empresa = :emp"_s, key);
    if (!company.rows.isEmpty()) {
        const QVariantList& c = company.rows[0];
        b.descricao = c[0].toString();
        b.cgc = c[1].toString();
        b.mensagem1 = c[2].toString();
        b.mensagem2 = c[3].toString();
    }
    const ResultSet payer = db.query(
        u"select c.cli_nome, c.cli_cgc, c.cli_cpf, c.cli_codend, c.cli_cobbairro, c.cli_cobcep, cid.cid_nome, "
        "c.cli_codestado from orcamento o join cliente c on c.cli_codigo = o.cli_codigo "
        "left join cidade cid on cid.cid_codigo = c.cli_cobcid where o.emp_codigo = :emp and o.orc_numero = :orca"_s,
        key);
    if (!payer.rows.isEmpty()) {
        const QVariantList& p = payer.rows[0];
        b.payer = {p[0].toString(), p[1].toString(), p[2].toString(), p[3].toString(),
                   p[4].toString(), p[5].toString(), p[6].toString(), p[7].toString()};
    }
    for (const QVariantList& r :
         db.query(u"select ctr_ordem, ctr_lcto, ctr_titular, ctr_banco, ctr_vencto, "
                  "ctr_debito - coalesce(ctr_credito, 0), his_codigo from receber "
                  "where emp_codigo = :emp and orc_numero = :orca and coalesce(ctr_credito, 0) < ctr_debito "
                  "order by ctr_ordem, ctr_lcto"_s,
                  key)
             .rows)
        b.receivables << QuoteBoletos::Receivable{r[0].toInt(),
                                                  r[1].toInt(),
                                                  documentNumber(r[2].toString(), r[3].toString(), r[6], r[0].toInt()),
                                                  NossoNumero(b.config.banco, b.config.convenio, numero, r[0].toInt()),
                                                  r[4].toDateTime().date(),
                                                  toCurrency(r[5])};
    return b;
}

QString boletosRefusal(const QuoteBoletos& boletos) {
    if (boletos.receivables.isEmpty() || !bankCep(boletos.payer.cep).isEmpty()) return {};
    return missingCepMessage({boletos.payer.nome});
}

void storeBoletoNumbers(Connection& db, int empresa, const QuoteBoletos& boletos, const QDate& today) {
    TransactionGuard transaction(db);
    for (const QuoteBoletos::Receivable& r : boletos.receivables) {
        db.execute(
            u"update receber set ctr_nossonum = :nn, ctr_envio = :today where emp_codigo = :emp "
            "and ctr_lcto = :lcto"_s,
            {{u"nn"_s, r.nossoNumero}, {u"today"_s, today}, {u"emp"_s, empresa}, {u"lcto"_s, r.lcto}});
    }
    transaction.commit();
}

TextReport boletosOnForms(const QuoteBoletos& boletos, const QDate& today) {
    TextReportSettings settings;
    settings.pageLines = 32;
    settings.columns = 132;
    settings.linesPerInch = 8;
    settings.preview = true;
    settings.title = u"Boleto Bancário"_s;
    TextReport report(settings);
    const QuoteBoletos::Payer& p = boletos.payer;
    bool first = true;
    for (const QuoteBoletos::Receivable& r : boletos.receivables) {
        if (!first) report.newPage();
        first = false;
        report.print(2, 95, printDate(r.vencimento));
        report.print(5, 3, printDate(today));
        report.print(5, 64, printDate(today));
        report.printNumber(6, 95, u"####,##0.00"_s, r.owed);
        report.print(12, 1, boletos.mensagem1);
        report.print(13, 1, boletos.mensagem2);
        report.print(15, 14, p.nome);
        report.print(15, 59, u" ** "_s + r.nossoNumero + u" **"_s);
        report.print(16, 14, p.endereco.trimmed() + u"   "_s + p.bairro.trimmed());
        report.print(16, 59, u"CEP "_s + printedCep(p.cep) + u" "_s + p.cpf);
        report.print(17, 14, p.cidade.trimmed() + u"   "_s + p.estado);
    }
    return report;
}

void fillTitle(TLBTitulo& title, const QuoteBoletos& boletos, const QuoteBoletos::Receivable& r, const QDate& today) {
    const QuoteBoletos::Config& c = boletos.config;
    TRLCedente& payee = title.Cedente;
    TRLContaBancaria& account = payee.ContaBancaria;
    title.Referencia = QString::number(r.lcto);
    account.Banco.SetCodigo(c.banco.trimmed());
    account.CodigoAgencia = c.agencia.trimmed();
    account.DigitoAgencia = c.digAgencia.trimmed();
    account.NumeroConta = c.conta.trimmed();
    account.DigitoConta = c.digConta.trimmed();
    account.Convenio = c.convenio.trimmed();
    payee.CodigoCedente = c.codCedente.trimmed();
    payee.DigitoCodigoCedente = c.digCodCedente.trimmed();
    payee.Nome = boletos.descricao;
    payee.TipoInscricao = tiPessoaJuridica;
    payee.NumeroCPFCGC = boletos.cgc;
    title.Carteira = c.carteira.trimmed();

    const QuoteBoletos::Payer& p = boletos.payer;
    TRLPessoa& payer = title.Sacado;
    const QString cnpj = digitsOnly(p.cgc).trimmed();
    const bool company = cnpj.size() >= 12;
    payer.TipoInscricao = company ? tiPessoaJuridica : tiPessoaFisica;
    payer.NumeroCPFCGC = company ? cnpj : digitsOnly(p.cpf).trimmed();
    payer.Nome = p.nome;
    payer.Endereco.Rua = p.endereco;
    payer.Endereco.Bairro = p.bairro;
    payer.Endereco.CEP = bankCep(p.cep);
    payer.Endereco.Cidade = p.cidade;
    payer.Endereco.Estado = p.estado;

    title.NossoNumero = r.nossoNumero;
    title.ValorDocumento = r.owed;
    title.DataDocumento = today;
    title.DataVencimento = r.vencimento;
    title.NumeroDocumento = r.numeroDocumento;
    title.Instrucoes = {boletos.mensagem1, boletos.mensagem2};
}
