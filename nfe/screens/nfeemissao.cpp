#include "nfe/screens/nfeemissao.h"

#include "app/globals.h"
#include "nfe/model/nfe.h"
#include "nfe/model/procnfe.h"
#include "nfe/model/timezoneconf.h"
#include "nfe/model/retconsrecidfe.h"
#include "nfe/screens/arquivonfe.h"
#include "nfe/screens/impostoaproximado.h"
#include "nfe/screens/nfedocumento.h"
#include "nfe/screens/nfemontagem.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/certificadosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/nfeconsulta.h"
#include "nfe/transmission/nferecepcao.h"
#include "nfe/transmission/nferetrecepcao.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/webservicesnfe.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/db/connection.h"
#include "platform/net/connectionstate.h"
#include "platform/settings/protectedstore.h"
#include "platform/ui/dialogs.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <stdexcept>

using namespace Qt::StringLiterals;

const QString DanfeGravado = u"DANFE gravado em PDF: "_s;
const QString NotaNaoEntregue =
    u"A nota não chegou ao PORTAL DA NOTA FISCAL ELETRONICA: nada foi entregue. A nota e o seu número ficam "
    "guardados para emissão em contingência ou novo envio."_s;
const QString NumeroJaUsado =
    u"O número %1 já consta no PORTAL DA NOTA FISCAL ELETRONICA com outra chave. Ele continua marcado como "
    "usado e não será dado a outra nota; consulte a nota pelo seu protocolo antes de qualquer reenvio."_s;
const QString NotaNaoValidada =
    u"A nota não pôde ser conferida com os schemas da NF-e e não foi enviada. A nota e o seu número ficam "
    "guardados para novo envio (Reenviar Nota para o SEFAZ) assim que a causa for corrigida:\r\n\r\n"_s;
const QString AvisoDenegada =
    u"Uso da nota fiscal DENEGADO pela SEFAZ (%1 - %2).\r\nA nota fica registrada como denegada com o seu "
    "protocolo; o número não pode ser usado de novo nem inutilizado, e o DANFE não deve ser impresso."_s;

bool NotaDenegada(int cStat) { return cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303; }

const QString AvisoTalvezRecebida =
    u"A resposta do PORTAL DA NOTA FISCAL ELETRONICA não chegou: esta nota pode ter sido recebida e autorizada.\r\n"
    "Ela fica guardada com o seu número e a sua chave; não a emita de novo. Em Pesquisa Orçamentos, \"Consultar\" "
    "e \"Reenviar Nota para o SEFAZ\" consultam a nota no SEFAZ antes de qualquer novo envio."_s;
const QString ProtocoloDeOutraNota =
    u"O SEFAZ tem a chave %1 com um protocolo de outro conteúdo (o digVal do protocolo não é o DigestValue desta "
    "nota): nenhum protocolo foi anexado e a nota guardada não foi alterada."_s;

// The document's NFE row as this call leaves it, and whether the document
// keeps its number.
struct NFeEmissao::Registro {
    bool existia = false;
    bool excluir = false;
    QString recibo, protocolo, arquivo, status, motivo;
    QDateTime dhEmi;  // UTC
    bool liberarNumero = false;
};

bool DesfechoDesconhecido(TWebServices& ws) {
    TNFeRecepcao& recepcao = ws.Recepcao();
    if (!recepcao.EnvioIniciado()) return false;
    if (recepcao.RespostaXML.isEmpty()) return true;
    if (recepcao.GetRecibo().isEmpty()) return false;  // the batch was refused
    TNFeRetRecepcao& resultado = ws.RetRecepcao();
    if (resultado.RespostaXML.isEmpty() || resultado.cStat == 105) return true;
    return !resultado.RetornoRecibo || resultado.RetornoRecibo->ProtDFe.Count() == 0;
}

namespace {

// A moment kept in a TIMESTAMP column: its UTC date and time.
QVariant emUtc(const QDateTime& momento) {
    return momento.isValid() ? QVariant(QDateTime(momento.toUTC().date(), momento.toUTC().time())) : QVariant();
}

}  // namespace

bool Duplicidade(int cStat, const QString& motivo, const QString& chave) {
    return cStat == 204 || (cStat == 539 && motivo.contains(chave));
}

NFeEmissao::NFeEmissao(Connection& db, Connection* settings, Connection* online)
    : db_(db), settings_(settings), online_(online), zeduNFe_(std::make_unique<TZEDuNFe>()),
      danfe_(std::make_unique<TZEDuNFeDANFeRL>()), documento_(std::make_unique<NFeDocumento>()) {
    TemConexao = [] { return systemReportsConnection(); };
    TConfiguracoesNFe& conf = zeduNFe_->Configuracoes();
    conf.WebServices().SetUF(u"SP"_s);
    conf.WebServices().SetTimeOut(8000);
    conf.WebServices().AguardarConsultaRet = 0;
    conf.WebServices().QuebradeLinha = u"|"_s;
    conf.Geral().Salvar = true;
    conf.Geral().AtualizarXMLCancelado = true;
    // A protocol is attached only to the note whose digest it carries.
    conf.Geral().ValidarDigest = true;
    conf.Geral().ExibirErroSchema = false;
    conf.Arquivos().SetSepararPorMes(true);
    // A note's files go under the month of its dhEmi, the AAMM of its key,
    // whenever they are written again: where every reader looks for them.
    conf.Arquivos().EmissaoPathNFe = true;
    conf.Arquivos().SalvarEvento = true;
    conf.Arquivos().AdicionarLiteral = true;
    danfe_->SetPathPDF(u"./pdf/"_s);
    danfe_->Sistema = u"MIRDAX - Vask Sistemas"_s;
    danfe_->CasasDecimais.MaskqCom = u",0.000"_s;
    danfe_->CasasDecimais.MaskvUnCom = u",0.000"_s;
    danfe_->CasasDecimais.SetqCom(3);
    danfe_->CasasDecimais.SetvUnCom(3);
    danfe_->ExibeCampoFatura = false;
    zeduNFe_->SetDANFE(danfe_.get());
}

NFeEmissao::~NFeEmissao() { zeduNFe_->SetDANFE(nullptr); }

void NFeEmissao::status(const QString& texto) const {
    if (OnStatus) OnStatus(texto);
}

void NFeEmissao::erro(const QString& texto) const {
    if (OnErro) OnErro(texto);
}

void NFeEmissao::configurar(const PedidoNFe& pedido, bool conectado) {
    const NFeDocumento& doc = *documento_;
    TConfiguracoesNFe& conf = zeduNFe_->Configuracoes();
    conf.Geral().FormaEmissao = pedido.svcan ? TdfTipoEmissao::teSVCAN
                                : conectado  ? TdfTipoEmissao::teNormal
                                             : TdfTipoEmissao::teContingencia;
    zeduNFe_->NotasFiscais().Clear();
    zeduNFe_->SetDANFE(danfe_.get());
    danfe_->SetTipoDANFE(TdfTipoImpressao::tiRetrato);
    conf.Geral().SetModeloDF(TdfModeloDF::moNFe);
    conf.Geral().VersaoDF = TdfVersaoDF::ve400;
    conf.Geral().Salvar = true;
    const QString pasta = doc.configuracao.text(u"CFG_ENVIO"_s);
    conf.Arquivos().SetPathSalvar(pasta);
    conf.Arquivos().PathNFe = pasta;
    conf.WebServices().SetUF(doc.empresaRow.text(u"EMP_UF"_s));
    conf.WebServices().Ambiente = AmbienteConfigurado(doc);
    conf.WebServices().Visualizar = false;
    // The note's times carry the issuing state's offset, whatever the computer's zone.
    conf.WebServices().TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    TimeZoneConf().Assign(conf.WebServices().TimeZoneConf);
    danfe_->Logo = doc.configuracao.text(u"CFG_LOGO"_s);
    // Each note prints its own protocol: the one an earlier send stamped goes.
    danfe_->ProtocoloImpresso.clear();

    const DocumentRow& e = doc.empresaRow;
    conf.Certificados().SetArquivoPFX(e.trimmed(u"CAMINOSSL"_s));
    // A certificate chosen on the NF-e settings before it was kept with the company still counts.
    const QString serie = e.trimmed(u"SERIECERT"_s);
    conf.Certificados().SetNumeroSerie(serie.isEmpty() ? doc.configuracao.trimmed(u"CFG_CERTIFICADO"_s) : serie);
    // The password stays protected in the database: it is revealed only here.
    conf.Certificados().SetSenha(ProtectedStore(gPastaSistema).reveal(e.text(u"SENHASSL"_s)));
    conf.Geral().SetSSLLib(TSSLLib(e.integer(u"SSLLIB"_s)));
    conf.Geral().SetSSLCryptLib(TSSLCryptLib(e.integer(u"CRYPTLIB"_s)));
    conf.Geral().SetSSLHttpLib(TSSLHttpLib(e.integer(u"HTTPLIB"_s)));
    conf.Geral().SetSSLXmlSignLib(TSSLXmlSignLib(e.integer(u"XMLSIGNLIB"_s)));
    conf.WebServices().SetSSLType(TSSLType(e.integer(u"SSLTYPE"_s)));
}

NotaFiscal& NFeEmissao::Montar(const PedidoNFe& recebido) {
    PedidoNFe pedido = recebido;
    *documento_ = NFeDocumento::carregar(db_, settings_, pedido.empresa, pedido.orcamento);
    const NFeDocumento& doc = *documento_;
    if (pedido.apenasGerarXML) pedido.serieNota = doc.empresaRow.trimmed(u"EMP_SERIENF"_s);
    conectado_ = pedido.svcan || pedido.apenasGerarXML || TemConexao();
    configurar(pedido, conectado_);
    carregarCertificado();
    NotaFiscal& nota = zeduNFe_->NotasFiscais().Add();
    TabelaIbpt ibpt(online_);
    MontarNFe(nota.NFe(), doc,
              {pedido.numeroNota, pedido.serieNota, zeduNFe_->Configuracoes().Geral().FormaEmissao, pedido.emissao},
              ibpt);
    return nota;
}

// Before anything is built or sent: a certificate that is missing or does
// not open is named with the reason.
void NFeEmissao::carregarCertificado() {
    TCertificadosConf& certificados = zeduNFe_->Configuracoes().Certificados();
    try {
        zeduNFe_->SSL().CarregarCertificado();
    } catch (const std::exception& falha) {
        const QString qual = !certificados.ArquivoPFX().isEmpty()  ? u"arquivo "_s + certificados.ArquivoPFX()
                             : !certificados.NumeroSerie().isEmpty() ? u"número de série "_s + certificados.NumeroSerie()
                                                                     : u"nenhum certificado escolhido"_s;
        throw std::runtime_error((u"Certificado digital não pode ser usado ("_s + qual + u"): "_s +
                                  QString::fromUtf8(falha.what()))
                                     .toStdString());
    }
}

bool NFeEmissao::Preparar(int empresa, int orcamento) {
    *documento_ = NFeDocumento::carregar(db_, settings_, empresa, orcamento);
    if (!documento_->configuracao.found()) return false;
    PedidoNFe pedido;
    pedido.empresa = empresa;
    pedido.orcamento = orcamento;
    configurar(pedido, true);
    danfe_->SetTipoDANFE(documento_->configuracao.trimmed(u"CFG_DANFE"_s) == u"R"_s ? TdfTipoImpressao::tiRetrato
                                                                                    : TdfTipoImpressao::tiPaisagem);
    try {
        zeduNFe_->SSL().CarregarCertificado();
    } catch (const std::exception&) {
        // The call that signs or connects reports it.
    }
    return true;
}

void NFeEmissao::GeraNFe(const PedidoNFe& recebido) {
    Registro registro;
    const DocumentRow row =
        DocumentRow::first(db_, u"select * from nfe where emp_codigo = :emp and orc_numero = :orca"_s,
                           {{u"emp"_s, recebido.empresa}, {u"orca"_s, recebido.orcamento}});
    registro.existia = row.found();
    registro.recibo = row.text(u"NFE_RECIBO"_s);
    registro.protocolo = row.text(u"NFE_PROTOCOLO"_s);
    registro.arquivo = row.text(u"NFE_ARQUIVO"_s);
    registro.status = row.text(u"NFE_STATUS"_s);
    registro.motivo = row.text(u"NFE_MOTIVO"_s);
    if (const QDateTime assinada = row.value(u"NFE_DHEMI"_s).toDateTime(); assinada.isValid())
        registro.dhEmi = QDateTime(assinada.date(), assinada.time(), Qt::UTC);
    PedidoNFe pedido = recebido;
    if (pedido.apenasGerarXML) pedido.emissao = registro.dhEmi;
    Montar(pedido);

    if (pedido.apenasGerarXML) reconstruir(registro, pedido);
    else if (conectado_) enviar(registro);
    else contingencia(registro, false);
    try {
        gravar(registro);
    } catch (const std::exception& falha) {
        // Nothing of the outcome was stored; the saved XML lets a
        // consultation of the key settle the note.
        const QString mensagem = QString::fromUtf8(falha.what());
        erro(mensagem);
        dialogs().error(mensagem);
    }
}

void NFeEmissao::enviar(Registro& registro) {
    TNotasFiscais& notas = zeduNFe_->NotasFiscais();
    TConfiguracoesNFe& conf = zeduNFe_->Configuracoes();
    status(u"Gerando nf-e..."_s);
    conf.Geral().FormaEmissao = TdfTipoEmissao::teNormal;
    status(u"Assinando nf-e..."_s);
    notas.Assinar();
    const QString chave = notas[0].NumID();
    registro.dhEmi = notas[0].NFe().ide.dEmi.toUTC();
    status(u"Validando nf-e..."_s);
    conf.Geral().ExibirErroSchema = false;
    conf.Geral().SetFormatoAlerta(u"Campo:%DESCRICAO% - %MSG%"_s);
    try {
        notas.Validar();
    } catch (const std::exception& falha) {
        const NotaFiscal& nota = notas[0];
        if (nota.ErroValidacao().isEmpty()) {
            // The check itself could not run (no schemas where the program
            // reads them): the note is not at fault and stays for a resend.
            const QString mensagem = QString::fromUtf8(falha.what());
            erro(NotaNaoValidada + mensagem);
            pendente(registro, chave, mensagem);
            return;
        }
        erro(nota.ErroValidacao() + u"\r\n \r\n"_s + nota.ErroValidacaoCompleto());
        registro.liberarNumero = true;
        return;
    }
    status(u"Enviando nf-e..."_s);
    TWebServices& ws = zeduNFe_->WebServices();
    ws.OnRecibo = [&](const QString& recibo) { guardaRecibo(registro, chave, recibo); };
    const auto solta = qScopeGuard([&ws] { ws.OnRecibo = nullptr; });
    try {
        zeduNFe_->Enviar(0, false, false, false);
    } catch (const std::exception& falha) {
        const QString mensagem = QString::fromUtf8(falha.what());
        erro(mensagem);
        // The receipt of a lot the authority took is kept whatever follows.
        if (const QString recibo = ws.Recepcao().GetRecibo(); !recibo.isEmpty()) registro.recibo = recibo;
        if (ws.LoteNaoEntregue()) {
            naoEntregue(registro, chave, mensagem);
            return;
        }
        if (DesfechoDesconhecido(ws)) {
            // The note may be at the authority: its number stays, and a
            // consultation of its key settles it.
            semResposta(registro, chave, mensagem);
            return;
        }
        recusada(registro, chave, notas[0].cStat(), notas[0].Msg().isEmpty() ? mensagem : notas[0].Msg());
        return;
    }
    TNFeRetRecepcao& resultado = ws.RetRecepcao();
    registro.recibo = resultado.GetRecibo();
    protocolo(registro, resultado.cStat, resultado.nProt, resultado.chNFe.isEmpty() ? chave : resultado.chNFe,
              resultado.xMotivo);
}

// The receipt of the lot the authority took, stored at once with the key
// and the moment the note was signed: a send cut off while its result is
// awaited leaves what a consultation needs.
void NFeEmissao::guardaRecibo(Registro& registro, const QString& chave, const QString& recibo) {
    registro.recibo = recibo;
    try {
        db_.execute(
            u"update or insert into nfe (emp_codigo, orc_numero, nfe_recibo, nfe_arquivo, nfe_dhemi) "
            "values (:emp, :orca, :recibo, :arquivo, :dhemi) matching (emp_codigo, orc_numero)"_s,
            {{u"emp"_s, documento_->empresa},
             {u"orca"_s, documento_->orcamento},
             {u"recibo"_s, recibo},
             {u"arquivo"_s, chave},
             {u"dhemi"_s, emUtc(registro.dhEmi)}});
        registro.existia = true;
    } catch (const std::exception&) {
        // The send goes on: a database that refuses this refuses the
        // outcome's write too, and that one says so.
    }
}

// The note keeps its number and key without a protocol, for a
// consultation or a resend to settle it.
void NFeEmissao::pendente(Registro& registro, const QString& chave, const QString& mensagem) {
    registro.arquivo = chave;
    registro.protocolo.clear();
    registro.motivo = mensagem.left(150);
    registro.status = u"E"_s;
}

// A note that certainly never reached the authority keeps its number for
// the contingency offered at once, or for a send later.
void NFeEmissao::naoEntregue(Registro& registro, const QString& chave, const QString& mensagem) {
    pendente(registro, chave, mensagem);
    dialogs().warning(NotaNaoEntregue + u"\r\n\r\n"_s + mensagem, u"ATENÇÃO"_s);
    contingencia(registro, true);
}

void NFeEmissao::semResposta(Registro& registro, const QString& chave, const QString& mensagem) {
    pendente(registro, chave, mensagem);
    dialogs().warning(AvisoTalvezRecebida, u"ATENÇÃO"_s);
}

// A note the authority refused. Its number is free again, except when the
// authority says the number or the key is already used there.
void NFeEmissao::recusada(Registro& registro, const QString& chave, int cStat, const QString& motivo) {
    if (Duplicidade(cStat, motivo, chave)) {
        // The same key is at the authority already: the protocol query of
        // the note sent settles it.
        Situacao situacao;
        try {
            situacao = consultaENota(chave);
        } catch (const std::exception& falha) {
            semResposta(registro, chave, QString::fromUtf8(falha.what()));
            return;
        }
        if (situacao == Situacao::Divergente) {
            pendente(registro, chave, ProtocoloDeOutraNota.arg(chave));
            return;
        }
        TNFeConsulta& consulta = zeduNFe_->WebServices().Consulta();
        protocolo(registro, consulta.cStat, consulta.nProt, chave, consulta.xMotivo);
        return;
    }
    if (cStat == 539) {
        pendente(registro, chave, motivo);
        dialogs().warning(NumeroJaUsado.arg(zeduNFe_->NotasFiscais()[0].NFe().ide.nNF) + u"\r\n\r\n"_s + motivo,
                          u"ATENÇÃO"_s);
        return;
    }
    registro.liberarNumero = true;
}

// The answer with the note's protocol: authorised, denied, or without a
// protocol at all.
void NFeEmissao::protocolo(Registro& registro, int cStat, const QString& numero, const QString& chave,
                           const QString& motivo) {
    registro.protocolo = numero;
    registro.arquivo = chave;
    registro.motivo = motivo.left(150);
    registro.status = u"E"_s;
    danfe_->ProtocoloImpresso = registro.protocolo;
    if (NotaDenegada(cStat)) {
        // A denied number is spent for good: kept, never printed as authorised.
        registro.status = u"D"_s;
        dialogs().warning(AvisoDenegada.arg(cStat).arg(motivo), u"ATENÇÃO"_s);
        return;
    }
    if (registro.protocolo.trimmed().isEmpty()) {
        dialogs().warning(AvisoTalvezRecebida, u"ATENÇÃO"_s);
        return;
    }
    status(u"Nota enviada, clique em Imprimir Danfe"_s);
    if (OnNotaEnviada) OnNotaEnviada();
}

// `guardaNumero`: declined, the note keeps its number (it was signed for a
// send that never arrived) instead of giving it back.
void NFeEmissao::contingencia(Registro& registro, bool guardaNumero) {
    const Answer resposta = dialogs().ask(
        u"Foram encontrados problemas para acessar o portal da nota fiscal eletrônica!\r\nDeseja emitir esta nota "
        "fiscal em contingência?"_s,
        u"Problemas Técnicos"_s, DialogButtons::YesNo, DialogIcon::Question);
    if (resposta != Answer::Yes) {
        registro.liberarNumero = !guardaNumero;
        return;
    }
    dialogs().warning(u"Coloque o formulário de segurança na impressora!!"_s, u"Atenção"_s);
    TNotasFiscais& notas = zeduNFe_->NotasFiscais();
    zeduNFe_->Configuracoes().Geral().FormaEmissao = TdfTipoEmissao::teContingencia;
    notas.GerarNFe();
    notas.Assinar();
    notas.Validar();
    danfe_->SetTipoDANFE(TdfTipoImpressao::tiRetrato);
    danfe_->CasasDecimais.Formato = TDetFormato::tdetInteger;
    danfe_->CasasDecimais.SetvUnCom(3);
    danfe_->SetPathPDF(PastaDosPdf(documento_->configuracao.text(u"CFG_ENVIO"_s)));
    notas.Imprimir();
    notas.ImprimirPDF();
    registro.arquivo = u"NFe"_s + notas[0].NumID();
    registro.dhEmi = notas[0].NFe().ide.dEmi.toUTC();
    registro.protocolo.clear();
    registro.motivo.clear();
    registro.status = u"C"_s;
    if (!danfe_->ArquivoPDF().isEmpty()) dialogs().info(DanfeGravado + danfe_->ArquivoPDF());
}

QString NFeEmissao::ArquivoGuardado(const QString& nfeArquivo) const {
    const QString salvar = zeduNFe_->Configuracoes().Arquivos().PathSalvar();
    const QString contingencia = ArquivoDeContingencia(salvar, nfeArquivo);
    if (QFileInfo::exists(contingencia)) return contingencia;
    return ArquivoDaNota(salvar, nfeArquivo, documento_->orca.date(u"ORC_DATA"_s));
}

NFeEmissao::Situacao NFeEmissao::consultaENota(const QString& chave) {
    TNotasFiscais& notas = zeduNFe_->NotasFiscais();
    TNFeConsulta& consulta = zeduNFe_->WebServices().Consulta();
    try {
        if (notas.Count() > 0) zeduNFe_->Consultar();
        else zeduNFe_->Consultar(chave);
    } catch (const std::exception&) {
        // The component refuses a protocol of another digest: told, not a failure of the query.
        const QString digVal = consulta.protNFe().digVal;
        if (notas.Count() == 0 || digVal.isEmpty() ||
            digVal.compare(notas[0].NFe().Signature.DigestValue, Qt::CaseInsensitive) == 0)
            throw;
        dialogs().warning(ProtocoloDeOutraNota.arg(chave), u"ATENÇÃO"_s);
        return Situacao::Divergente;
    }
    return consulta.nProt.trimmed().isEmpty() ? Situacao::Desconhecida : Situacao::Conhecida;
}

NFeEmissao::Situacao NFeEmissao::ConsultaNaAutoridade(int empresa, int orcamento) {
    const DocumentRow linha =
        DocumentRow::first(db_, u"select * from nfe where emp_codigo = :emp and orc_numero = :orca"_s,
                           {{u"emp"_s, empresa}, {u"orca"_s, orcamento}});
    const QString nfeArquivo = linha.text(u"NFE_ARQUIVO"_s);
    TNotasFiscais& notas = zeduNFe_->NotasFiscais();
    notas.Clear();
    if (const QString arquivo = ArquivoGuardado(nfeArquivo); QFileInfo::exists(arquivo)) notas.LoadFromFile(arquivo);
    const Situacao situacao = consultaENota(ChaveDoArquivo(nfeArquivo));
    const TNFeConsulta& consulta = zeduNFe_->WebServices().Consulta();
    if (situacao == Situacao::Divergente || !linha.found() || consulta.xMotivo.isEmpty()) return situacao;
    // A protocol the row has is never overwritten; a note in contingency
    // stays so. The reason kept is the authority's last answer.
    const bool novoProtocolo = situacao == Situacao::Conhecida && linha.trimmed(u"NFE_PROTOCOLO"_s).isEmpty();
    const QString atual = linha.trimmed(u"NFE_STATUS"_s);
    db_.execute(
        u"update nfe set nfe_protocolo = :protocolo, nfe_status = :status, nfe_motivo = :motivo "
        "where emp_codigo = :emp and orc_numero = :orca"_s,
        {{u"protocolo"_s, novoProtocolo ? QVariant(consulta.nProt) : linha.value(u"NFE_PROTOCOLO"_s)},
         {u"status"_s, !novoProtocolo                   ? linha.value(u"NFE_STATUS"_s)
                       : NotaDenegada(consulta.cStat) ? u"D"_s
                       : atual == u"C"_s              ? atual
                                                      : u"E"_s},
         {u"motivo"_s, consulta.xMotivo.left(150)},
         {u"emp"_s, empresa},
         {u"orca"_s, orcamento}});
    return situacao;
}

// A note the authority may hold is consulted as it was sent: its kept file,
// never a rebuild over it. Only where no file is kept is it rebuilt, at the
// moment it was first signed, and kept once a protocol proves it the note
// the authority holds.
void NFeEmissao::reconstruir(Registro& registro, const PedidoNFe& pedido) {
    TNotasFiscais& notas = zeduNFe_->NotasFiscais();
    TArquivosConfNFe& arquivos = zeduNFe_->Configuracoes().Arquivos();
    zeduNFe_->Configuracoes().Geral().FormaEmissao = TdfTipoEmissao::teNormal;
    const QString guardado = registro.arquivo.trimmed().isEmpty() ? QString() : ArquivoGuardado(registro.arquivo);
    if (!guardado.isEmpty() && QFileInfo::exists(guardado)) {
        notas.Clear();
        notas.LoadFromFile(guardado);
    } else {
        const bool apenasProcessadas = arquivos.SalvarApenasNFeProcessadas;
        const auto restaura = qScopeGuard([&] { arquivos.SalvarApenasNFeProcessadas = apenasProcessadas; });
        arquivos.SalvarApenasNFeProcessadas = true;
        notas.GerarNFe();
        notas.Assinar();
        notas.Validar();
        if (!pedido.emissao.isValid()) registro.dhEmi = notas[0].NFe().ide.dEmi.toUTC();
    }
    const QString chave = notas[0].NumID();
    if (consultaENota(chave) == Situacao::Divergente) return;
    TNFeConsulta& consulta = zeduNFe_->WebServices().Consulta();
    registro.protocolo = consulta.nProt;
    registro.arquivo = chave;
    registro.motivo = consulta.xMotivo.left(150);
    registro.status = NotaDenegada(consulta.cStat) ? u"D"_s : u"E"_s;
    if (!registro.protocolo.trimmed().isEmpty()) return;
    const Answer resposta = dialogs().ask(u"Esta nota não consta na base de dados do SEFAZ, deseja reeditá-la?"_s,
                                          u"Atenção"_s, DialogButtons::YesNo, DialogIcon::Question, Answer::No);
    if (resposta != Answer::Yes) return;
    registro.excluir = true;
    registro.liberarNumero = true;
}

// The row and the document's number together or not at all.
void NFeEmissao::gravar(const Registro& registro) {
    const Params chave{{u"emp"_s, documento_->empresa}, {u"orca"_s, documento_->orcamento}};
    auto nulo = [](const QString& texto) { return texto.isEmpty() ? QVariant() : QVariant(texto); };
    Params valores = chave;
    valores.insert(u"recibo"_s, nulo(registro.recibo));
    valores.insert(u"protocolo"_s, nulo(registro.protocolo));
    valores.insert(u"arquivo"_s, nulo(registro.arquivo));
    valores.insert(u"status"_s, nulo(registro.status));
    valores.insert(u"motivo"_s, nulo(registro.motivo));
    valores.insert(u"dhemi"_s, emUtc(registro.dhEmi));
    TransactionGuard transacao(db_);
    if (registro.excluir) {
        db_.execute(u"delete from nfe where emp_codigo = :emp and orc_numero = :orca"_s, chave);
    } else if (registro.existia) {
        db_.execute(
            u"update nfe set nfe_recibo = :recibo, nfe_protocolo = :protocolo, nfe_arquivo = :arquivo, "
            "nfe_status = :status, nfe_motivo = :motivo, nfe_dhemi = :dhemi "
            "where emp_codigo = :emp and orc_numero = :orca"_s,
            valores);
    } else {
        db_.execute(
            u"insert into nfe (emp_codigo, orc_numero, nfe_recibo, nfe_protocolo, nfe_arquivo, nfe_status, "
            "nfe_motivo, nfe_dhemi) values (:emp, :orca, :recibo, :protocolo, :arquivo, :status, :motivo, :dhemi)"_s,
            valores);
    }
    if (registro.liberarNumero)
        db_.execute(u"update orcamento set onf_nota = 0 where emp_codigo = :emp and orc_numero = :orca"_s, chave);
    transacao.commit();
}
