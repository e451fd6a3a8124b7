#include "app/confnfefile.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/testing/standinscreen.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/screens/tests/nfefixture.h"
#include "nfe/screens/tfrmorca.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/screens.h"

#include <QDir>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// "&Salvar" and "&Imprimir Danfe" of the screen against the loopback tax authority.
class EmissaoPelaTela : public NFeFixture {
protected:
    void SetUp() override {
        NFeFixture::SetUp();
        module->zsqlite->execute(
            u"insert into confnfe (emp_codigo, cfg_danfe, cfg_ambiente, cfg_envio) values "
            "(1, 'R', 'H', :envio)"_s,
            {{u"envio"_s, pasta.filePath(u"nfe"_s)}});  // no separator at its end
        db->execute("update empresa set sonota = 'S', emp_modelonota = 55 where emp_empresa = 1");
        db->execute(
            "update cliente set cli_endereco = 'RUA DOIS', cli_endnumero = '20', cli_bairro = 'CENTRO', "
            "cid_codigo = 1, cli_estado = 'SP', cli_cep = '14801-000', cli_cpf = '123.456.789-09', "
            "cli_consufinal = 'S' where cli_codigo = 10");
        db->execute("update orcamento set onf_nota = 0, orc_pedido = 0 where orc_numero = 100");
        tela = openScreen<Tfrmorca>();
        ASSERT_TRUE(tela);
        configura(tela->emissao());
        TZEDuNFe& componente = tela->emissao().ZEDuNFe1();
        componente.OnStatusChange = [this, &componente](TZEDuDFe&) {
            if (componente.Status() != TStatusNFe::stRecepcao) return;
            servidor.Responder(u"nfeAutorizacaoLote"_s, {200, Soap(RetEnviNFe())});
            const NotaFiscal& nota = componente.NotasFiscais()[0];
            servidor.Responder(u"nfeRetAutorizacaoLote"_s,
                               {200, Soap(RetConsReciNFe(104, u"Lote processado"_s,
                                                         ProtNFe(nota, 100, u"Autorizado o uso da NF-e"_s)))});
        };
        StandInScreen navegador(u"Tfrmedorca"_s);
        navegador.onShow([](Form&) {
            NumeroOrcamento = 100;
            EmpresaOrcamento = 1;
        });
        tela->btnprocurarClick();
    }
    FormHandle<Tfrmorca> tela;
};

TEST_F(EmissaoPelaTela, NotaAutorizadaHabilitaODanfeQueGravaOPdf) {
    {
        ScriptedDialogs respostas{Answer::Yes, Answer::Yes};
        tela->btnpedidoClick();
        EXPECT_EQ(respostas.texts().last(), u"Deseja emitir a nota fiscal?"_s);
    }
    EXPECT_EQ(valor(u"select onf_nota from orcamento where orc_numero = 100"_s).toInt(), 1);
    EXPECT_EQ(valor(u"select nfe_protocolo from nfe where orc_numero = 100"_s).toString(), u"135240000012345"_s);
    EXPECT_TRUE(tela->BitBtn7->isEnabled());
    EXPECT_FALSE(tela->btnpedido->isEnabled());

    const QString chave = tela->emissao().ZEDuNFe1().NotasFiscais()[0].NumID();
    ScriptedDialogs respostas{Answer::Ok, Answer::No};
    QString titulo;
    bool enviar = false;
    ScriptedModals previa{modalStep<ReportPreview>([&](ReportPreview& p) {
        titulo = p.windowTitle();
        enviar = !p.sendButton()->isHidden();
        p.close();
    })};
    tela->BitBtn7Click();
    const QString pdf = pasta.filePath(u"nfe/pdf/"_s) + chave.right(44) + u"-nfe.pdf"_s;
    EXPECT_EQ(respostas.texts(), (QStringList{DanfeGravado + pdf, u"Deseja enviar o XML para o Destinatário?"_s}));
    EXPECT_EQ(titulo, u"Nota Fiscal"_s);
    EXPECT_TRUE(enviar);
    const QStringList pdfs = QDir(pasta.filePath(u"nfe/pdf"_s)).entryList({u"*-nfe.pdf"_s});
    EXPECT_EQ(pdfs, QStringList{chave.right(44) + u"-nfe.pdf"_s});
    EXPECT_FALSE(tela->BitBtn7->isEnabled());
}

}  // namespace
