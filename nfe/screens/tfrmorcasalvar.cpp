// The invoice emission screen's save and emission ("&Salvar"), the DANFE
// print ("&Imprimir Danfe"), the recall of a document ("&Procurar") and the
// note from fiscal coupons.

#include "nfe/screens/tfrmorca.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/menurules.h"
#include "app/receivedmoney.h"
#include "app/settings.h"
#include "app/stockmovement.h"
#include "app/textreportoutput.h"
#include "boleto/screens/salesboletos.h"
#include "nfe/screens/arquivonfe.h"
#include "nfe/screens/boletosnota.h"
#include "nfe/screens/cabecalhonota.h"
#include "nfe/screens/cuponsnota.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/impostositem.h"
#include "nfe/screens/itemnota.h"
#include "nfe/screens/nfeemail.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/screens/parcelas.h"
#include "nfe/screens/rateio.h"
#include "nfe/screens/reabrepedido.h"
#include "nfe/screens/salvanota.h"
#include "nfe/screens/transportenota.h"
#include "nfe/screens/vendafaturada.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/settings/inifile.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

const QString PerguntaEstoque =
    u"Esta nota não é avulsa e baixará os estoques! \r\n\r\nSIM   - para continuar e baixar os estoques\r\nNÃO - para "
    "continuar e NÃO BAIXAR os estoques"_s;
const QString PerguntaReceber =
    u"Os pagamentos já foram lançados anteriormente em contas a receber, clique em SIM para que sejam substituídos "
    "ou NÃO para gravar apenas o pedido?"_s;
const QString PerguntaXml =
    u"Este documento é uma Nota Fiscal Eletrônica e não pode ser alterado! \r\nDeseja apenas gerar o arquivo XML "
    "referente a ela? \r\n(Confirme apenas em caso do arquivo ter sido interrompido no ato da\r\nsua emissão e o "
    "SEFAZ tenha aceito a nota como válida!!)"_s;

// The recipient's columns of the header, its document and registration with them.
const QStringList ColunasDoDestinatario{u"ORC_ENDERECO"_s, u"ORC_ENDNUMERO"_s,  u"ORC_NOME"_s,     u"ONF_CEP"_s,
                                        u"ORC_BAIRRO"_s,   u"CID_CODIGO"_s,     u"ORC_UF"_s,       u"ORC_TELEFONE"_s,
                                        u"ONF_CLICNPJ"_s,  u"ONF_CLIINSCR"_s,   u"ORC_CONSUFINAL"_s};

bool sim(Answer a) { return a == Answer::Yes; }

}  // namespace

Connection& Tfrmorca::db() const { return *dmvend->juxdados; }

QString Tfrmorca::texto(const char* coluna) const { return orca().fieldByName(QString::fromLatin1(coluna)).asString(); }

// The items' checks and the address; the CEST each item lacks is looked up
// and stored on the way.
QStringList Tfrmorca::problemasDaNota() {
    const Params chave{{u"emp"_s, EmpresaOrcamento}, {u"orc"_s, NumeroOrcamento}};
    const QString itensSql =
        u"select * from itensorca where emp_codigo = :emp and orc_numero = :orc order by ite_item"_s;
    for (const DocumentRow& item : DocumentRow::all(db(), itensSql, chave)) {
        if (!item.trimmed(u"ITE_CODCEST"_s).isEmpty()) continue;
        const QString cest = ::BuscaCest(db(), item.text(u"ITE_NCM"_s));
        if (cest.isEmpty()) continue;
        db().execute(
            u"update itensorca set ite_codcest = :cest where emp_codigo = :emp and orc_numero = :orc and "
            "pro_codigo = :pro and ite_item = :item"_s,
            {{u"cest"_s, cest},
             {u"emp"_s, EmpresaOrcamento},
             {u"orc"_s, NumeroOrcamento},
             {u"pro"_s, item.value(u"PRO_CODIGO"_s)},
             {u"item"_s, item.value(u"ITE_ITEM"_s)}});
    }
    const Dataset& empresa = *dmvend->tblempresa;
    QStringList problemas = ProblemasDosItens(DocumentRow::all(db(), ItensConferidos, chave),
                                              empresa.fieldByName(u"EMP_SIMPLES"_s).asString() == u"1",
                                              orca().fieldByName(u"ORC_TIPONOTA"_s).asInteger() == 2);
    const Dataset& cliente = *dmvend->tblcliente;
    if (cliente.isActive() && !cliente.isEmpty() &&
        cliente.fieldByName(u"CLI_CGC"_s).asString().trimmed().size() > 15 && !texto("ONF_INSCREST").isEmpty())
        orca().fieldByName(u"ONF_INSCREST"_s).clear();
    problemas << ProblemasDoEndereco(texto("ORC_ENDERECO"), texto("ORC_ENDNUMERO"), texto("ORC_BAIRRO"));
    return problemas;
}

// The recipient copied again from its register: the document's own
// customer, or its supplier for an entry CFOP; false when it is not
// registered.
bool Tfrmorca::copiaDestinatario() {
    localizaCfop(texto("CFO_CODIGO"));
    const bool cliente = cfopCliente();
    const Destinatario d = LeDestinatario(db(), orca().fieldByName(u"CLI_CODIGO"_s).asInteger(), cliente);
    if (!d.encontrado) {
        dialogs().message(cliente ? u"Cliente Inválido!"_s : u"Fornecedor Inválido!"_s);
        return false;
    }
    for (const QString& coluna : ColunasDoDestinatario) orca().fieldByName(coluna).setValue(d.cabecalho.value(coluna));
    if (!cliente) return true;
    TotalParcelas = SomaParcelas(db(), EmpresaOrcamento, NumeroOrcamento);
    if (d.limite > Currency() && d.saldo + TotalParcelas > d.limite) {
        dialogs().warning(u"Saldo insuficiente para esta transação!"_s, u"Aviso"_s);
        return false;
    }
    return true;
}

void Tfrmorca::btnpedidoClick() {
    // A document given up, or saved already, is not closed again from here.
    if (!emEntrada_ || !orca().isActive() || orca().isEmpty()) return;
    if (itens().isActive() && itens().state() != Dataset::State::Browse) itens().post();
    editaCabecalho();
    // A sale's money is counted in the shift that takes it: as at the
    // counters, none is taken before the shift is opened.
    const std::optional<TurnoCaixa> turno = turnoDoCaixa();
    localizaCfop(texto("CFO_CODIGO"));
    const QString tipoDoCfop =
        dmvend->tblcfo->isEmpty() ? QString() : dmvend->tblcfo->fieldByName(u"CFO_TIPO"_s).asString();
    if (NotaDeVenda(tipoDoCfop, texto("ORC_TIPO")) &&
        saleNeedsShiftOpened(gTerminal, turno ? std::optional<QDate>(turno->data) : std::nullopt,
                             shopToday())) {
        // What was typed is kept, to be brought back once the cash is opened.
        gravaCabecalho();
        CabecalhoNovo = 0;
        dialogs().error(
            u"Falta Abrir o Caixa!!\r\n\r\nO documento %1 fica guardado: traga-o com \"Procurar\" "
            "depois de abrir o caixa."_s.arg(NumeroOrcamento),
            u"Atenção"_s);
        return;
    }
    bool estoqueConfirmado = true;
    if (texto("ORC_TIPO") != u"A") {
        if (sim(dialogs().ask(PerguntaEstoque, u"A T E N Ç Ã O !"_s, DialogButtons::YesNo, DialogIcon::Warning,
                              Answer::No)))
            orca().fieldByName(u"ORC_TIPO"_s).setValue(u"O"_s);
        else estoqueConfirmado = false;
    }
    mostraSaida(u"Verificando Itens..."_s);
    // The address checked is the one the recipient's register gives now.
    atualizaTotais();
    CodigoSelecionado = orca().fieldByName(u"CLI_CODIGO"_s).asInteger();
    bool falhou = !copiaDestinatario();
    QStringList problemas = problemasDaNota();
    const Currency total = orca().fieldByName(u"ONF_TOTAL"_s).asCurrency();
    // A held order's instalments are what it was closed with and the rest.
    if (retido() && SomaParcelas(db(), EmpresaOrcamento, NumeroOrcamento) != total.rounded(2)) planejaResto();
    if (const QString abaixo = TotalAbaixoDoRetido(retido(), total); !abaixo.isEmpty()) problemas << abaixo;
    if (const QString acima = NotaAcimaDoRecebido(db(), EmpresaOrcamento, NumeroOrcamento, total); !acima.isEmpty())
        problemas << acima;
    if (const QString parcelas = ParcelasForaDoTotal(db(), EmpresaOrcamento, NumeroOrcamento, total);
        !parcelas.isEmpty())
        problemas << parcelas;
    if (const QString frete =
            ProblemaDoFrete(orca().fieldByName(u"ONF_VALORFRETE"_s).asCurrency(), texto("ONF_FRETEPOR"));
        !frete.isEmpty())
        problemas << frete;
    falhou = falhou || !problemas.isEmpty();
    if (!problemas.isEmpty()) mostraErros(problemas.join(u'\n'));
    if (texto("ONF_PLACAV").trimmed().isEmpty()) orca().fieldByName(u"ONF_UFV"_s).clear();
    ItemAtual = 0;
    if (gAbreNumPedido == u"S") {
        const auto manual =
            dialogs().input(u"Pedido Manual"_s, u"Digite o número do pedido manual ou tecle ENTER para continuar"_s,
                            texto("ORC_MANUPED"));
        if (manual) orca().fieldByName(u"ORC_MANUPED"_s).setValue(manual->trimmed().toUpper());
    }
    carimbaTurno(turno);
    const Dataset& empresa = *dmvend->tblempresa;
    if (texto("ONF_TRANSP").trimmed().isEmpty())
        orca().fieldByName(u"ONF_TRANSP"_s).setValue(empresa.fieldByName(u"TRANSPORTADOR"_s).value());
    if (const QString frete = texto("ONF_FRETEPOR"); frete != u"0" && frete != u"1" && frete != u"9")
        orca().fieldByName(u"ONF_FRETEPOR"_s).setValue(u"9"_s);
    if (falhou) {
        gravaCabecalho();
        return;
    }
    salva(estoqueConfirmado, turno);
}

std::optional<TurnoCaixa> Tfrmorca::turnoDoCaixa() const { return UltimoTurno(db(), gTerminal); }

void Tfrmorca::carimbaTurno(const std::optional<TurnoCaixa>& turno) {
    if (!turno || !cabecalhoEmEdicao()) return;
    aplica(orca(), {{u"ORC_CAIXA"_s, turno->caixa},
                    {u"CAX_DATA"_s, turno->data},
                    {u"CAX_TERMINAL"_s, turno->terminal},
                    {u"CAX_TURNO"_s, turno->turno}});
}

// The save once the checks passed: the questions first, then every write
// in one transaction, then the papers and the emission.
void Tfrmorca::salva(bool estoqueConfirmado, const std::optional<TurnoCaixa>& turno) {
    // A recalled quote has no exit date until "Saída" is passed: today, as
    // passing it gives, or its instalments and its note have none.
    DBEdit24Enter();
    // The header's totals are those of the note its items make, whatever
    // path (a recall, an item stored without F11) left them.
    atualizaTotais();
    // Instalments not made yet are made as the box shows them, the first
    // after the form's grace ("Carência").
    if (pagamento().isActive() && pagamento().isEmpty()) refazParcelas();
    gravaCabecalho();
    const Dataset& empresa = *dmvend->tblempresa;
    const QString serie = empresa.fieldByName(u"EMP_SERIENF"_s).asString().trimmed();
    PedidoSalvar pedido;
    pedido.empresa = EmpresaOrcamento = empresa.fieldByName(u"EMP_EMPRESA"_s).asInteger();
    pedido.orcamento = NumeroOrcamento;
    pedido.hoje = agoraNoEstado().date();
    pedido.estoqueConfirmado = estoqueConfirmado;
    pedido.programaMoveEstoque = gTrgEstoque == u"N";
    pedido.movimentaEstoque = [this] {
        abreItens();
        if (EntradaEstoque) EstornaEstoque();
        else BaixaEstoque();
    };
    const QString sonota = empresa.fieldByName(u"SONOTA"_s).asString();
    if (sonota == u"S" || sonota == u"N")
        pedido.emitir = sim(dialogs().ask(u"Deseja emitir a nota fiscal?"_s, u"Confirmação"_s, DialogButtons::YesNo,
                                          DialogIcon::Question));
    if (pedido.emitir && NumeroDaNota(orca().fieldByName(u"ONF_NOTA"_s).asInteger()) == 0 && gAbreNumNota == u"S")
        pedido.notaDigitada = numeroDaNotaDigitado(pedido.empresa, serie);
    if (turno) pedido.turno = {turno->caixa, turno->turno, QDateTime(turno->data, QTime())};
    pedido.receber = {pedido.empresa, NumeroOrcamento, pedido.turno, gFatura == u"S", {}};
    pedido.retido = retido();
    pedido.estornaEstoque = [this] {
        abreItens();
        EstornaEstoque();
    };
    // A held order keeps its receivables without asking.
    const bool receberExistentes =
        !pedido.retido && db().value(u"select count(*) from receber where emp_codigo = :emp and orc_numero = :orc"_s,
                                     {{u"emp"_s, pedido.empresa}, {u"orc"_s, NumeroOrcamento}})
                                  .toInt() > 0;
    const bool substituir = receberExistentes && sim(dialogs().ask(PerguntaReceber, u"Confirmação"_s,
                                                                   DialogButtons::YesNo, DialogIcon::Question));
    // Receivables with money received on them are never replaced, the cash
    // or down payment a closing took included.
    if (substituir && !receivablesMayGo(db(), pedido.empresa, NumeroOrcamento, ReceivedScope::AnyPayment)) return;
    pedido.receber.substituir = [substituir] { return substituir; };

    PedidoSalvo salvo;
    try {
        salvo = GravaPedido(db(), pedido);
    } catch (const DatabaseError& recusa) {
        if (!recusa.byAnotherTerminal()) throw;
        registraErro(recusa.message());
        dialogs().error(recusa.message());
        mostraComoGravado();
        return;
    }
    retido_.closed();
    orca().refresh();
    if (empresa.fieldByName(u"EMP_CARNE"_s).asString() == u"S" &&
        sim(dialogs().ask(u"Deseja emitir o Carnê de pagamentos?"_s, u"Carnê de pagamento"_s, DialogButtons::YesNo,
                          DialogIcon::Question)))
        GeraCarne();
    if (empresa.fieldByName(u"EMP_BOLNANOTA"_s).asString() != u"N") ImprimeBoletos();
    if (!salvo.nota) {
        dmvend->tblempresa->refresh();
        BitBtn3Click();
        return;
    }
    notaEnviada_ = false;
    emissao().GeraNFe({pedido.empresa, NumeroOrcamento, salvo.nota, serie, false, false});
    btnpedido->setEnabled(false);
    emEntrada_ = false;
    AtualizaCupons();
    const QString status = db().value(u"select nfe_status from nfe where emp_codigo = :emp and orc_numero = :orc"_s,
                                      {{u"emp"_s, pedido.empresa}, {u"orc"_s, NumeroOrcamento}})
                               .toString();
    if (status == u"C" || !notaEnviada_) {
        dmvend->tblempresa->refresh();
        BitBtn3Click();
        return;
    }
    mostraSaida(u"Nota enviada, clique em Imprimir Danfe"_s);
    BitBtn7->setEnabled(true);
    BitBtn7->setFocus();
}

// Another terminal held or changed what the save writes: nothing of it was
// written, and the note is shown as stored, with what that terminal left.
void Tfrmorca::mostraComoGravado() {
    for (Dataset* lista : {&orca(), &itens(), &pagamento(), dmvend->tblnfref})
        if (lista->isActive() && lista->state() == Dataset::State::Browse) lista->refresh();
    mostraSaida({});
}

// The number the operator types over the proposed one, asked again until it
// is a number the authority did not void; none keeps the proposal (also when
// the box is cancelled).
std::optional<int> Tfrmorca::numeroDaNotaDigitado(int empresa, const QString& serie) {
    const QString sugerido = u"%1"_s.arg(ProximaNota(db(), empresa, serie), 6, 10, QLatin1Char('0'));
    QString texto = sugerido;
    for (;;) {
        const auto digitado = dialogs().input(u"Número da nota"_s,
                                              u"Tecle ENTER para continuar ou troque o número da nota"_s, texto);
        if (!digitado || digitado->trimmed() == sugerido) return std::nullopt;
        const auto numero = NumeroDeNotaDigitado(*digitado);
        if (numero && !NotaInutilizada(db(), empresa, serie, *numero)) return numero;
        dialogs().warning(numero ? NumeroInutilizado.arg(*numero) : NumeroDeNotaInvalido, u"Atenção"_s);
        texto = digitado->trimmed();
    }
}

void Tfrmorca::BitBtn7Click() {
    mostraSaida({});
    btnpedido->setEnabled(false);
    const DocumentRow configuracao = DocumentRow::first(
        *dmvend->zsqlite, u"select * from confnfe where emp_codigo = :emp"_s, {{u"emp"_s, EmpresaOrcamento}});
    TZEDuNFeDANFeRL& danfe = emissao().danfe();
    danfe.SetTipoDANFE(TdfTipoImpressao::tiRetrato);
    danfe.SetPathPDF(PastaDosPdf(configuracao.text(u"CFG_ENVIO"_s)));
    emissao().ZEDuNFe1().NotasFiscais().Imprimir();
    emissao().ZEDuNFe1().NotasFiscais().ImprimirPDF();
    if (!danfe.ArquivoPDF().isEmpty()) dialogs().info(DanfeGravado + danfe.ArquivoPDF());
    if (sim(dialogs().ask(u"Deseja enviar o XML para o Destinatário?"_s, u"Enviar email"_s, DialogButtons::YesNo,
                          DialogIcon::Question))) {
        NFeEmail email(emissao());
        email.OnStatus = [this](const QString& t) { mostraSaida(t); };
        if (dmvend->tblempresa->fieldByName(u"EMP_LOTES"_s).asString() == u"O" ||
            configuracao.trimmed(u"CFG_SMTP"_s).isEmpty())
            email.EnviaEmailMapi(gPastaSistema);
        else email.EnviaEmailSmtp();
    }
    mostraSaida({});
    dmvend->tblempresa->refresh();
    BitBtn3Click();
}

// The payment booklet of the document's receivables on the dot-matrix
// printer, laid out by the [CARNE] section of juxdados.ini.
void Tfrmorca::GeraCarne() {
    const Params chave{{u"emp"_s, EmpresaOrcamento}, {u"orc"_s, NumeroOrcamento}};
    TextReport carne = CarneNota(
        IniFile(settingsFilePath(gPastaSistema)), ReceberDoDocumento(db(), EmpresaOrcamento, NumeroOrcamento),
        DocumentRow::first(db(), u"select * from orcamento where emp_codigo = :emp and orc_numero = :orc"_s, chave),
        DocumentRow::first(db(), u"select * from empresa where emp_empresa = :emp"_s, chave),
        pagamento().isActive() ? pagamento().recordCount() : 0);
    sendTextReport(carne);
}

// The document's boletos, issued on the account of its payment form's bank
// as every boleto of the account: printed and coded by the bank's engine on
// a laser printer ("L", when the account is configured) or written on
// pre-printed forms on the dot-matrix printer ("I").
void Tfrmorca::ImprimeBoletos() {
    const QString tipo =
        DocumentRow::first(db(), u"select emp_bolnanota from empresa where emp_empresa = :emp"_s,
                           {{u"emp"_s, EmpresaOrcamento}})
            .trimmed(u"EMP_BOLNANOTA"_s);
    if (tipo != u"L" && tipo != u"I") return;
    const DocumentAccount conta = documentAccount(db(), EmpresaOrcamento, NumeroOrcamento);
    if (!conta.conf) {
        if (tipo == u"I") dialogs().error(conta.missing);
        return;
    }
    // A boleto the bank would refuse is neither numbered nor printed.
    const QString recusa = tipo == u"I"
                               ? RecusaDosBoletos(BoletosDoDocumento(db(), EmpresaOrcamento, NumeroOrcamento))
                               : salesBoletosRefusal(db(), EmpresaOrcamento, NumeroOrcamento);
    if (!recusa.isEmpty()) {
        dialogs().error(recusa);
        return;
    }
    const SalesBoletosRequest pedido{*conta.conf, EmpresaOrcamento, NumeroOrcamento, shopNow()};
    if (tipo == u"L") {
        BoletoEngines engines(gPastaSistema);
        if (const QString falha = printSalesBoletos(db(), engines, pedido); !falha.isEmpty()) dialogs().error(falha);
        return;
    }
    // Numbered once the printer is chosen: a print given up takes no number.
    const DocumentRow empresa = DocumentRow::first(db(), u"select * from empresa where emp_empresa = :emp"_s,
                                                   {{u"emp"_s, EmpresaOrcamento}});
    TextReport preImpressos(AjustesPreImpressos());
    QList<BoletoToPrint> emitidos;
    preImpressos.setWriter([&](TextReport& texto) {
        emitidos = issueSalesBoletos(db(), pedido);
        BoletoEngines engines(gPastaSistema);
        BoletosPreImpressos(texto, BoletosDoDocumento(db(), EmpresaOrcamento, NumeroOrcamento),
                            printedNossoNumeros(engines, emitidos), empresa, pedido.runMark.date());
    });
    try {
        if (sendTextReport(preImpressos)) markSalesBoletosPrinted(db(), emitidos);
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

// --- coupons -------------------------------------------------------------------

QList<Cupom> Tfrmorca::cuponsListados() const {
    QList<Cupom> cupons;
    Dataset& lista = *dmvend->tblcupom;
    if (!lista.isActive()) return cupons;
    for (int linha = 0; linha < lista.recordCount(); ++linha) {
        lista.setCurrentRow(linha);
        cupons.append({lista.fieldByName(u"EMP_CODIGO"_s).asInteger(), lista.fieldByName(u"ORC_NUMERO"_s).asInteger()});
    }
    return cupons;
}

void Tfrmorca::NotaDeCupons() {
    if (itens().isActive() && itens().state() != Dataset::State::Browse) itens().cancel();
    gravaCabecalho();
    PedidoCupons pedido{EmpresaOrcamento,
                        NumeroOrcamento,
                        cuponsListados(),
                        dmvend->tblempresa->fieldByName(u"EMP_SIMPLES"_s).asString() == u"1",
                        turnoDoCaixa().value_or(TurnoCaixa{}),
                        gTipoLoja};
    ::NotaDeCupons(db(), pedido);
    orca().refresh();
    editaCabecalho();
    abreItens();
    // Paid as the sale was: the payment form's conditions, and the totals of the items brought in.
    if (tblformas->locate(u"FPG_CODIGO"_s, orca().fieldByName(u"ORC_FORMAPG"_s).value())) condicoesDaForma();
    atualizaTotais();
    if (dmvend->tblnfref->isActive()) dmvend->tblnfref->refresh();
}

void Tfrmorca::AtualizaCupons() {
    ::AtualizaCupons(db(), EmpresaOrcamento, NumeroOrcamento, cuponsListados(), CheckBox2->isChecked());
}

// --- recall --------------------------------------------------------------------

void Tfrmorca::btnprocurarClick() {
    // Refused before the note on screen is left.
    if (!screenMayOpen(u"Tfrmedorca"_s)) return;
    OrigemChamada = u"NF"_s;
    mostraSaida({});
    if (dblempresa->keyValue().isNull() || !dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, dblempresa->keyValue()))
        dmvend->tblempresa->first();
    EmpresaOrcamento = dmvend->tblempresa->fieldByName(u"EMP_EMPRESA"_s).asInteger();
    if (!empresaConfigurada()) return;
    DocumentoNovo = 0;
    Tag = TagDocumento;
    largaDocumento();
    openScreen(u"Tfrmedorca"_s, this);
    // The browser opened from elsewhere later is not told it serves a note.
    OrigemChamada.clear();
    dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, EmpresaOrcamento);
    dblempresa->setCurrentIndex(dblempresa->findData(EmpresaOrcamento));
    orca().close();
    orca().setFiltered(false);
    orca().setParam(u"emp"_s, EmpresaOrcamento);
    orca().setParam(u"orca"_s, NumeroOrcamento);
    orca().open();
    if (orca().isEmpty()) {
        GroupBox3->setEnabled(false);
        btnpedido->setEnabled(false);
        dblempresa->setFocus();
        return;
    }
    recupera();
}

void Tfrmorca::recupera() {
    // A sale a note of Shift+F9 invoices is not invoiced again, nor reopened.
    if (const auto nota = NotaQueFaturou(db(), EmpresaOrcamento, NumeroOrcamento)) {
        dialogs().message(MensagemVendaFaturada(db(), EmpresaOrcamento, NumeroOrcamento, nota->nota));
        BitBtn3Click();
        return;
    }
    if (texto("ORC_UF") != dmvend->tblempresa->fieldByName(u"EMP_UF"_s).asString()) Interestadual = u"S"_s;
    if (tblformas->locate(u"FPG_CODIGO"_s, orca().fieldByName(u"ORC_FORMAPG"_s).value())) mostraCondicao(false);
    else
        dialogs().ask(u"A forma de pagamento não foi aceita, verifique!!!"_s, u"Atenção!!!"_s, DialogButtons::Ok,
                      DialogIcon::Warning);
    GroupBox3->setEnabled(true);
    dbgitens->setEnabled(true);
    btnpedido->setEnabled(true);
    emEntrada_ = true;
    abreItens();
    if (dmvend->tblnfref->isActive()) dmvend->tblnfref->close();
    dmvend->tblnfref->setParam(u"emp"_s, EmpresaOrcamento);
    dmvend->tblnfref->setParam(u"orca"_s, NumeroOrcamento);
    dmvend->tblnfref->open();
    pagamento().close();
    pagamento().setFiltered(false);
    pagamento().setSql(
        u"select * from pagamento where emp_numero = :emp and orc_numero = :orc order by emp_numero, orc_numero, pag_ordem"_s);
    pagamento().setParam(u"emp"_s, EmpresaOrcamento);
    pagamento().setParam(u"orc"_s, NumeroOrcamento);
    pagamento().open();
    totalParcelado_ = SomaParcelas(db(), EmpresaOrcamento, NumeroOrcamento);
    Label40->setText(totalParcelado_.format(2));
    completaItens();
    const TotaisItens totais = LerTotaisItens(db(), EmpresaOrcamento, NumeroOrcamento);
    if (totais.desconto.isZero() && orca().fieldByName(u"ORC_DESCONTO"_s).asCurrency() > Currency()) {
        RateioNota(db(), EmpresaOrcamento, NumeroOrcamento)
            .Desconto(orca().fieldByName(u"ORC_DESCONTO"_s).asCurrency(), {});
        abreItens();
    }
    orca().refresh();
    TotalDigitado = orca().fieldByName(u"ONF_TOTAL"_s).asCurrency();
    CurrencyEdit3->setValue(totais.total);
    estadoDoCfop(texto("CFO_CODIGO"), false);
    CurrencyEdit1->setValue(TotalDigitado);
    if (orca().fieldByName(u"ORC_PEDIDO"_s).asInteger() == 0) {
        editaCabecalho();
        notaNormalSemTipo();
        dbecliente->setFocus();
        return;
    }
    const int modelo = dmvend->tblempresa->fieldByName(u"EMP_MODELONOTA"_s).asInteger();
    if (modelo > 3 && NumeroDaNota(orca().fieldByName(u"ONF_NOTA"_s).asInteger()) > 0) {
        if (sim(dialogs().ask(PerguntaXml, {}, DialogButtons::YesNo, DialogIcon::Question, Answer::No)))
            emissao().GeraNFe({EmpresaOrcamento, NumeroOrcamento, orca().fieldByName(u"ONF_NOTA"_s).asInteger(),
                               texto("ONF_SERIE"), true, false});
        BitBtn3Click();
        return;
    }
    if (!receivablesMayGo(db(), EmpresaOrcamento, NumeroOrcamento)) {
        BitBtn3Click();
        return;
    }
    // The cash or down payment its closing took stays as it was: nothing is
    // reopened, and the save keeps what it was closed with.
    if (PedidoComRecebimento(db(), EmpresaOrcamento, NumeroOrcamento))
        retido_.hold(db(), NumeroOrcamento, EmpresaOrcamento);
    else
        ReabrePedido(db(), EmpresaOrcamento, NumeroOrcamento, gTrgEstoque == u"N", [this] { EstornaEstoque(); });
    orca().refresh();
    Label6->setText(dmvend->tblcfo->locate(u"CFO_CODIGO"_s, texto("CFO_CODIGO"))
                        ? dmvend->tblcfo->fieldByName(u"CFO_DESCRICAO"_s).asString()
                        : u"CFOP Inválido"_s);
    editaCabecalho();
    notaNormalSemTipo();
    if (texto("ORC_ENDNUMERO").isEmpty())
        orca()
            .fieldByName(u"ORC_ENDNUMERO"_s)
            .setValue(db().value(u"select cli_endnumero from cliente where cli_codigo = :cli"_s,
                                 {{u"cli"_s, orca().fieldByName(u"CLI_CODIGO"_s).value()}}));
    if (!totais.total.isZero())
        orca()
            .fieldByName(u"ORC_PERDESC"_s)
            .setValue(
                currencyValue((orca().fieldByName(u"ORC_DESCONTO"_s).asCurrency() * 100 / totais.total).rounded(4)));
    const QDateTime agora = agoraNoEstado();
    if (orca().fieldByName(u"ONF_SAIDA"_s).asDate() < QDate(2000, 1, 1))
        orca().fieldByName(u"ONF_SAIDA"_s).setValue(QDateTime(agora.date(), QTime()));
    orca().fieldByName(u"ONF_HORASAIDA"_s).setValue(agora.time());
    dbecliente->setFocus();
}

// A counter sale, a quote or an order keeps no kind of note: brought in
// here it is a normal note, paid by its own payment form.
void Tfrmorca::notaNormalSemTipo() {
    Field& tipo = orca().fieldByName(u"ORC_TIPONOTA"_s);
    if (tipo.asInteger() == 0) tipo.setValue(1);
}

// Each item takes the document's CFOP and what it lacks of its product.
void Tfrmorca::completaItens() {
    const QString cfop = texto("CFO_CODIGO");
    const QList<DocumentRow> lista = DocumentRow::all(
        db(),
        u"select i.pro_codigo, i.ite_item, p.pro_fixacompl, p.pro_complemento, p.ncm, p.pro_codcest, p.csosn, "
        "p.strib, p.unidade from itensorca i join produtos p on p.pro_codigo = i.pro_codigo "
        "where i.emp_codigo = :emp and i.orc_numero = :orc"_s,
        {{u"emp"_s, EmpresaOrcamento}, {u"orc"_s, NumeroOrcamento}});
    for (const DocumentRow& i : lista) {
        const Params chave{{u"emp"_s, EmpresaOrcamento},
                           {u"orc"_s, NumeroOrcamento},
                           {u"pro"_s, i.value(u"PRO_CODIGO"_s)},
                           {u"item"_s, i.value(u"ITE_ITEM"_s)}};
        Params valores = chave;
        valores.insert({{u"cfop"_s, cfop},
                        {u"ncm"_s, i.value(u"NCM"_s)},
                        {u"cest"_s, i.value(u"PRO_CODCEST"_s)},
                        {u"csosn"_s, i.value(u"CSOSN"_s)},
                        {u"strib"_s, i.value(u"STRIB"_s)},
                        {u"unidade"_s, i.value(u"UNIDADE"_s)}});
        db().execute(
            u"update itensorca set cfo_codigo = :cfop, "
            "ite_ncm = coalesce(nullif(ite_ncm, ''), :ncm), ite_codcest = coalesce(nullif(ite_codcest, ''), :cest), "
            "ite_csosn = coalesce(nullif(ite_csosn, ''), :csosn), ite_strib = coalesce(nullif(ite_strib, ''), :strib), "
            "ite_unidade = coalesce(nullif(ite_unidade, ''), :unidade) "
            "where emp_codigo = :emp and orc_numero = :orc and pro_codigo = :pro and ite_item = :item"_s,
            valores);
        if (i.trimmed(u"PRO_FIXACOMPL"_s) != u"S") continue;
        Params complemento = chave;
        complemento.insert(u"complemento"_s, i.value(u"PRO_COMPLEMENTO"_s));
        db().execute(
            u"update itensorca set ite_complemento = :complemento where emp_codigo = :emp and "
            "orc_numero = :orc and pro_codigo = :pro and ite_item = :item"_s,
            complemento);
    }
    // Brought in from a counter sale, a quote or order, a service order or a
    // transfer, its items are taxed as the products typed here are; a note
    // already emitted keeps what it was authorised with.
    if (NumeroDaNota(orca().fieldByName(u"ONF_NOTA"_s).asInteger()) == 0)
        RecalculaImpostos(db(), EmpresaOrcamento, NumeroOrcamento, FonteDasAliquotas::Produto);
    abreItens();
}
