/*
 * Turns a stored boleto into the data both printing engines share, and drives those engines.
 * storedBoletoToPrint gathers payee, payer, numbers and messages; addZEDuTitle or fillLB then
 * copies them into the engine chosen by the bank. The ZEDu engine collects titles in a list that
 * lasts between calls, so the list is cleared before a new batch is collected and then printed or
 * written as a remittance file. The LB engine holds one current title that fillLB overwrites, and
 * its print dialog flag also carries over from one print to the next.
 */
#include "boleto/screens/boletoengines.h"

#include "boleto/engine/remittancefile.h"
#include "boleto/engine/zedutitulo.h"
#include "boleto/lb/documentboletos.h"
#include "boleto/lb/layoutboleto.h"
#include "platform/clock/shopclock.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// The boleto's own date, whenever its file is made; today only for a
// boleto stored without one.
QDate documentDate(const StoredBoleto& b) { return b.BO_DATA.isValid() ? b.BO_DATA : shopToday(); }

}  // namespace

// Payee and payer are looked up by the codes stored in the boleto; a lookup that finds nothing
// leaves default data in their place. `conf` must be the row of the boleto's own bank, since the
// nosso número and the engine are derived from conf.BANCO and not from the boleto's BOL_BANCO.
BoletoToPrint storedBoletoToPrint(Connection& db, const ConfBoleto& conf, const StoredBoleto& boleto) {
    BoletoToPrint print;
    print.conf = conf;
    print.payee = payeeOf(db, boleto.EMP_CODIGO).value_or(Payee());
    print.boleto = boleto;
    print.customer = customerOf(db, boleto.BOL_CODIGO).value_or(Customer());
    print.address = payerAddress(print.customer);
    print.jurosAoDia = boleto.BOL_MORADIA;
    print.mensagem1 = boleto.BOL_INS1;
    print.mensagem2 = boleto.BOL_INS2;
    // Every boleto of a bank, stand-alone or not, is numbered, printed and
    // coded by one rule: the one its remittance file registers.
    print.nossoNumero = nossoNumeroDoBoleto(conf.BANCO, boleto.BOL_BOLETO);
    print.engine = engineForBank(conf.BANCO);
    // A stand-alone boleto takes its references from the customer code instead of its number, and
    // its carteira untrimmed.
    if (boleto.standAlone()) {
        print.carteira = conf.CARTEIRA;
        print.seuNumero = seuNumeroAvulso(boleto.BOL_CODIGO, boleto.EMP_CODIGO);
        print.numeroDocumento = QString::number(boleto.BOL_CODIGO);
        return print;
    }
    print.carteira = conf.CARTEIRA.trimmed();
    // Padded with zeros to nine places: 1234 becomes "000001234". A longer number is not cut.
    print.seuNumero = QString::number(boleto.BOL_BOLETO).rightJustified(9, u'0');
    print.numeroDocumento = boleto.BOL_NDOC;
    return print;
}

BoletoEngines::BoletoEngines(const QString& programFolder) {
    // zedu gets the address of a sibling member, which would point into the wrong object after a
    // copy; the header disables copying.
    zedu.SetZEDuBoletoFC(&driver);
    driver.LayOut = TZEDuBolLayOut::lPadraoEntrega;
    driver.SetDirLogo(QDir(programFolder).filePath(u"logo"_s));
    lb.LocalPagamento = TLBTitulo::LocalPagamentoPadrao;
    lb.TipoOcorrencia = toRemessaRegistrar;
    lb.AceiteDocumento = adNao;
    lb.EspecieDocumento = edRecibo;
    lb.EmissaoBoleto = ebClienteEmite;
    // Starts on, so that the first direct print asks for the printer; printLB turns it off
    // afterwards.
    lb.PrintDialog = true;
    lb.LayoutNN = lnN11;
}

void BoletoEngines::setSend(const std::function<void(const PageModel&)>& send) {
    lb.EnviarVisualizacao = send;
    driver.EnviarVisualizacao = send;
}

// Bank and payee are set on the engine itself, not on the title, so each title added overwrites
// them. Titles collected together must therefore come from one configuration row, or the last row
// would stand for the whole batch.
void BoletoEngines::addZEDuTitle(const BoletoToPrint& print) {
    const ConfBoleto& conf = print.conf;
    const QString banco = conf.BANCO.trimmed();
    TZEDuCedente& cedente = zedu.Cedente();
    if (banco == u"756"_s) {
        zedu.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobBancoob);
        zedu.Banco().SetTamanhoMaximoNossoNum(7);
    } else {
        zedu.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobBancoDoBrasil);
        // The maximum follows from the length of the trimmed agreement code: "1234567" has seven
        // characters and allows ten, "123456" allows five and "1234" allows seven.
        const int convenio = int(conf.CONVENIO.trimmed().size());
        if (convenio == 7) zedu.Banco().SetTamanhoMaximoNossoNum(10);
        else if (convenio == 6) zedu.Banco().SetTamanhoMaximoNossoNum(5);
        else if (convenio == 4) zedu.Banco().SetTamanhoMaximoNossoNum(7);
    }
    cedente.Modalidade = conf.modalidade();
    cedente.Nome = print.payee.nome;
    cedente.SetAgencia(conf.AGENCIA);
    cedente.AgenciaDigito = conf.DIGAGENCIA;
    cedente.SetConta(conf.CONTA);
    cedente.ContaDigito = conf.DIGCONTA;
    cedente.Convenio = conf.CONVENIO.trimmed();
    cedente.CodigoCedente = conf.codigoCedente();
    cedente.SetCNPJCPF(print.payee.cnpj);

    const StoredBoleto& b = print.boleto;
    TZEDuTitulo& titulo = zedu.AdicionarTitulo();
    titulo.SetVencimento(b.BOL_VENCTO);
    titulo.DataDocumento = documentDate(b);
    titulo.NumeroDocumento = print.numeroDocumento;
    titulo.EspecieDoc = u"DM"_s;
    titulo.Aceite = TZEDuAceite::atNao;
    titulo.DataProcessamento = shopNow();
    // Bank 001 gets just the first two characters of the carteira: "17/019" gives "17".
    titulo.SetCarteira(banco == u"001"_s ? conf.CARTEIRA.left(2).trimmed() : conf.CARTEIRA.trimmed());
    titulo.SetNossoNumero(print.nossoNumero);
    titulo.SetValorDocumento(b.BOL_VALOR);
    titulo.SeuNumero = print.seuNumero;

    const PayerDocument document = payerDocument(print.customer);
    const PayerAddress& address = print.address;
    titulo.Sacado.NomeSacado = print.customer.CLI_NOME;
    titulo.Sacado.CNPJCPF = document.digits;
    titulo.Sacado.Pessoa = document.legalPerson ? TZEDuPessoa::pJuridica : TZEDuPessoa::pFisica;
    titulo.Sacado.Logradouro = address.logradouro;
    titulo.Sacado.Numero = address.numero;
    titulo.Sacado.Bairro = address.bairro;
    titulo.Sacado.CEP = address.cep;
    titulo.Sacado.Cidade = address.cidade;
    titulo.Sacado.UF = address.estado;

    // The rate in percent per day becomes an amount per day for this boleto's value, with the due
    // date as its date.
    titulo.ValorMoraJuros = interestPerDay(b.BOL_VALOR, print.jurosAoDia);
    titulo.DataMoraJuros = b.BOL_VENCTO;
    titulo.Mensagem = {print.mensagem1, print.mensagem2};
    // Registration unless the caller set another movement, as emitRun does for the titles it asks
    // the bank to write off.
    titulo.Ocorrencia.Tipo = print.ocorrencia;
}

void BoletoEngines::printZEDu() {
    zedu.ImprimirMensagemPadrao = true;
    zedu.Imprimir();
}

// Clearing first matters on the ZEDu side: titles left by an earlier print or remittance would
// otherwise be printed again with this one. A batch still being collected is lost if this is
// called before it is written.
void BoletoEngines::printNow(const BoletoToPrint& print) {
    if (print.engine == BoletoEngine::ZEDu) {
        zedu.ListadeBoletos().Clear();
        addZEDuTitle(print);
        printZEDu();
    } else {
        fillLB(print);
        printLB(print.conf);
    }
}

void BoletoEngines::printTogether(const QList<BoletoToPrint>& boletos) {
    if (boletos.isEmpty()) return;
    if (boletos.front().engine == BoletoEngine::ZEDu) {
        zedu.ListadeBoletos().Clear();
        for (const BoletoToPrint& print : boletos) addZEDuTitle(print);
        printZEDu();
        return;
    }
    // Engine, layout, printer and preview choice come from the first boleto, so the list must hold
    // boletos of one configuration row.
    const ConfBoleto& conf = boletos.front().conf;
    lb.BoletoLayout = LayoutDosBoletos(int(boletos.size()));
    lb.Impressora = conf.IMPRESSORA;
    lb.PrintDialog = true;
    const bool preview = conf.VISUALIZAR == u"S"_s;
    for (const BoletoToPrint& print : boletos) {
        fillLB(print);
        // A preview gathers the filled titles and opens once, after the loop. Direct printing
        // sends each title as it is filled and drops the dialog after the first, so three boletos
        // ask the operator once.
        if (preview) {
            lb.AdicionarBoleto();
        } else {
            lb.Imprimir();
            lb.PrintDialog = false;
        }
    }
    if (preview) lb.Visualizar();
}

QString BoletoEngines::writeRemittance(const QString& folder, int numeroArquivo, const QDate& date,
                                       const QString& pendingSuffix) {
    zedu.DataArquivo = QDateTime(date, shopTime());
    zedu.DirArqRemessa = folder;
    zedu.SufixoArqPendente = pendingSuffix;
    // addZEDuTitle must have run before this, as it sets the charge type read here: Banco do
    // Brasil gets c240, bank 756 gets c400.
    zedu.LayoutRemessa = zedu.Banco().TipoCobranca() == TZEDuTipoCobranca::cobBancoDoBrasil ? TZEDuLayoutRemessa::c240
                                                                                            : TZEDuLayoutRemessa::c400;
    zedu.NumeroArquivo = numeroArquivo;
    // The bank checks the header's number against its own sequence: a name
    // taken changes the name alone.
    for (int name = numeroArquivo;; ++name) {
        zedu.NomeArqRemessa = remittanceFileName(date, name);
        // With number 12 and its name taken, the loop tries the names for 13, 14 and so on, while
        // the number passed on stays 12. Only a taken name is retried; another error ends the loop
        // and reaches the caller.
        try {
            return zedu.GerarRemessa(numeroArquivo);
        } catch (const RemittanceFileTaken&) {}
    }
}

void BoletoEngines::fillLB(const BoletoToPrint& print) {
    const ConfBoleto& conf = print.conf;
    TRLContaBancaria& conta = lb.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(conf.BANCO);
    conta.CodigoAgencia = conf.AGENCIA;
    conta.DigitoAgencia = conf.DIGAGENCIA;
    conta.NumeroConta = conf.CONTA;
    conta.DigitoConta = conf.DIGCONTA;
    conta.Convenio = conf.CONVENIO.trimmed();
    conta.NomeCliente = print.payee.nome;
    lb.Cedente.CodigoCedente = conf.CODCEDENTE.trimmed();
    lb.Cedente.DigitoCodigoCedente = conf.DIGITOCODCED;
    lb.Cedente.TipoInscricao = tiPessoaJuridica;
    lb.Cedente.NumeroCPFCGC = print.payee.cnpj;
    lb.Cedente.Nome = print.payee.nome;
    lb.Carteira = print.carteira;

    const StoredBoleto& b = print.boleto;
    const PayerDocument document = payerDocument(print.customer);
    const PayerAddress& address = print.address;
    // The same LB title serves boleto after boleto. Starting from a fresh payer keeps fields not
    // set below from carrying over from the previous one.
    lb.Sacado = TRLPessoa();
    lb.Sacado.NumeroCPFCGC = document.digits;
    lb.Sacado.TipoInscricao = document.legalPerson ? tiPessoaJuridica : tiPessoaFisica;
    lb.Sacado.Nome = print.customer.CLI_NOME;
    lb.Sacado.Endereco.Rua = address.rua;
    lb.Sacado.Endereco.Bairro = address.bairro;
    lb.Sacado.Endereco.CEP = address.cep;
    lb.Sacado.Endereco.Cidade = address.cidade;
    lb.Sacado.Endereco.Estado = address.estado;

    lb.NossoNumero = print.nossoNumero;
    lb.ValorDocumento = b.BOL_VALOR;
    lb.DataDocumento = documentDate(b);
    // Banks that put the year in the nosso número take it from here: a
    // reprint next year must still match the title the bank registered.
    lb.DataProcessamento = lb.DataDocumento;
    lb.DataVencimento = b.BOL_VENCTO;
    // Instructions are appended, so without this the previous boleto's lines would show on this
    // one. The interest line comes first, if there is one, then both messages, even when empty.
    lb.Instrucoes.clear();
    const QString interest = interestInstruction(interestPerDay(b.BOL_VALOR, print.jurosAoDia));
    if (!interest.isEmpty()) lb.Instrucoes << interest;
    lb.Instrucoes << print.mensagem1 << print.mensagem2;
    lb.SeuNumero = print.seuNumero;
    lb.NumeroDocumento = print.numeroDocumento;
}

// The engine's own formatting is used, at the cost of its state: the LB title is overwritten, or
// the ZEDu list is emptied before and after. Calling this while titles are being collected for a
// file would lose them.
QString BoletoEngines::printedNossoNumero(const BoletoToPrint& print) {
    if (print.engine == BoletoEngine::LB) {
        fillLB(print);
        return lb.FormatarBoleto().TextoNossoNumero;
    }
    zedu.ListadeBoletos().Clear();
    addZEDuTitle(print);
    const QString printed = zedu.Banco().MontarCampoNossoNumero(zedu.ListadeBoletos()[0]);
    zedu.ListadeBoletos().Clear();
    return printed;
}

// The checked title stays loaded afterwards, in the ZEDu list or as the current LB title. Whoever
// collects titles next has to clear the list first, as emitRun does.
void BoletoEngines::check(const BoletoToPrint& print) {
    if (print.engine == BoletoEngine::ZEDu) {
        zedu.ListadeBoletos().Clear();
        addZEDuTitle(print);
        zedu.Verificar();
        return;
    }
    fillLB(print);
    // The filled layout is thrown away; what counts is whether filling it throws.
    TLayoutBoleto layout;
    lb.PreencherLayout(layout);
}

// The dialog flag outlives the call: after a direct print it stays off for the next ones, until a
// preview or printTogether turns it on again.
void BoletoEngines::printLB(const ConfBoleto& conf) {
    lb.Impressora = conf.IMPRESSORA;
    if (conf.VISUALIZAR == u"S"_s) {
        lb.PrintDialog = true;
        lb.Visualizar();
        return;
    }
    lb.Imprimir();
    lb.PrintDialog = false;
}
