/*
 * Lays out the receipt of one fiscal event at a time and checks which bands, texts and element
 * settings come out for it. The fixture owns the note, the event and the component; a test changes
 * these first and then calls imprimir, which builds a new form around them and returns the placed
 * pages. Texts and band counts are read from those pages, while Elemento looks into the form of
 * the latest call. The note reaches the form only when a test passes it.
 */
#include "nfe/model/eventonfe.h"
#include "nfe/transmission/danfe/danfeeventorlretrato.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/unidades.h"
#include "eventoteste.h"
#include "notateste.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Starts from a registered event with status 135 and a protocol, but with no event type; each test
// sets its own.
class EventoImpresso : public ::testing::Test {
protected:
    EventoImpresso() {
        PreencherNotaTeste(nota);
        // The note has to be filled first, since the key is cut from its Id and would be empty
        // before that.
        InfEvento().chNFe = ChaveDe(nota);
        InfEvento().dhEvento = EmissaoTeste;
        evento.RetInfEvento.cStat = 135;
        evento.RetInfEvento.xMotivo = u"Evento registrado e vinculado a NF-e"_s;
        evento.RetInfEvento.nProt = u"135260000099999"_s;
        danfe.Sistema = u"MIRDAX - Vask Sistemas"_s;
    }
    // Returns a reference, so assignments through it change the event that the form will print.
    TInfEvento& InfEvento() { return evento.InfEvento; }
    // Settings are picked up by a new form on each call, so nothing carries over from an earlier
    // print. Without a note the emitter and recipient bands stay out.
    PageModel imprimir(const TNFe* nfe = nullptr) {
        formulario = std::make_unique<TfrlDANFeEventoRLRetrato>();
        formulario->ComponenteDANFE = &danfe;
        formulario->Evento = &evento;
        formulario->NFe = nfe;
        return Montar(*formulario);
    }

    TNFe nota;
    TInfEventoCollectionItem evento;
    TZEDuNFeDANFeRL danfe;
    // Declared after the objects it points to, so it is destroyed before them.
    std::unique_ptr<TfrlDANFeEventoRLRetrato> formulario;
};

// The title and the set of bands depend on the event type alone: one event is printed eight times
// and only tpEvento changes between the rounds.
TEST_F(EventoImpresso, TitleAndBandsByEventType) {
    struct Caso {
        TdfTpEvento tipo;
        QString titulo;
        bool justificativa, condicoes, correcao;
    };
    // The correction letter is the one case with both the conditions and the correction band. EPEC
    // uses the conditions band without a justification, and the other six print the justification
    // alone.
    const Caso casos[] = {
        {TdfTpEvento::teCCe, u"CARTA DE CORREÇÃO ELETRÔNICA"_s, false, true, true},
        {TdfTpEvento::teCancelamento, u"CANCELAMENTO DE NF-E"_s, true, false, false},
        {TdfTpEvento::teManifDestConfirmacao, u"CONFIRMAÇÃO DA OPERAÇÃO"_s, true, false, false},
        {TdfTpEvento::teManifDestCiencia, u"CIÊNCIA DA EMISSÃO/OPERAÇÃO"_s, true, false, false},
        {TdfTpEvento::teManifDestDesconhecimento, u"DESCONHECIMENTO DA OPERAÇÃO"_s, true, false, false},
        {TdfTpEvento::teManifDestOperNaoRealizada, u"OPERAÇÃO NÃO REALIZADA"_s, true, false, false},
        {TdfTpEvento::teEPECNFe, u"EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC"_s, false, true, false},
        {TdfTpEvento::teCancelamentoPorSubstituicao, u"CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO"_s, true, false, false},
    };
    // All the texts are filled for every type, so a missing band is due to the type and not to an
    // empty text.
    InfEvento().detEvento.xCorrecao = u"Onde se lê A; leia-se B"_s;
    InfEvento().detEvento.xJust = u"Justificativa do evento"_s;
    InfEvento().detEvento.chNFeRef = u"35260112345678000195550010000012351123456780"_s;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        InfEvento().tpEvento = c.tipo;
        const PageModel paginas = imprimir(&nota);
        const QStringList textos = Textos(paginas);
        EXPECT_EQ(formulario->Elemento(u"rllTitulo"_s).text, c.titulo);
        EXPECT_EQ(paginas.pages[0].texts().count(c.titulo), 2) << "title and event name";
        EXPECT_EQ(Bandas(paginas, u"rlbJustificativa"_s), c.justificativa ? 1 : 0);
        EXPECT_EQ(Bandas(paginas, u"rlbCondUso"_s), c.condicoes ? 1 : 0);
        EXPECT_EQ(Bandas(paginas, u"rlbCorrecao"_s), c.correcao ? 1 : 0);
        EXPECT_EQ(paginas.pages.size(), c.correcao ? 2u : 1u) << "the correction starts a page";
        EXPECT_EQ(Bandas(paginas, u"rlbEmitente"_s), 1);
        EXPECT_EQ(textos.contains(u"CORREÇÃO"_s), c.correcao);
    }
    // The form is still that of the last case, the cancellation by substitution, which adds the
    // key of the substitute note on a line of its own below the justification. That case therefore
    // has to stay last in the table.
    EXPECT_TRUE(
        formulario->Elemento(u"rllJustificativa"_s).text.endsWith(u"\n35260112345678000195550010000012351123456780"_s));
}

TEST_F(EventoImpresso, CorrectionLetterTextsAndKeyParts) {
    InfEvento().tpEvento = TdfTpEvento::teCCe;
    InfEvento().detEvento.SetxCondUso(u"Condições: I - um; II - dois: III - três"_s);
    InfEvento().detEvento.xCorrecao = u"Primeira;Segunda"_s;
    const PageModel paginas = imprimir();
    // A semicolon turns into a line break and the blank after it stays, hence the blank before
    // "II". After a colon the break takes the place of the blank, so "dois: III" becomes "dois:"
    // and "III" at the start of the next line.
    EXPECT_EQ(formulario->Elemento(u"rlmCondUso"_s).text, u"Condições:\nI - um\n II - dois:\nIII - três"_s);
    EXPECT_EQ(formulario->Elemento(u"rlmCorrecao"_s).text, u"Primeira\nSegunda"_s);
    EXPECT_EQ(Bandas(paginas, u"rlbEmitente"_s), 0);
    EXPECT_EQ(Bandas(paginas, u"rlbDestinatario"_s), 0);
    const QStringList textos = Textos(paginas);
    // No note is passed, so the model 55, series 001, number 000.001.234 and month 01/26 are parts
    // of the event's key.
    EXPECT_TRUE(textos.contains(u"55"_s));
    EXPECT_TRUE(textos.contains(u"001"_s));
    EXPECT_TRUE(textos.contains(u"000.001.234"_s));
    EXPECT_TRUE(textos.contains(u"01/26"_s));
    EXPECT_TRUE(textos.contains(u"35"_s)) << "cOrgao 0: the key's state";
    EXPECT_TRUE(textos.contains(u"135 - Evento registrado e vinculado a NF-e"_s));
    EXPECT_TRUE(textos.contains(u"PRODUÇÃO"_s));
}

TEST_F(EventoImpresso, EpecMemoHasTheRecipientAndValues) {
    InfEvento().tpEvento = TdfTpEvento::teEPECNFe;
    InfEvento().tpAmb = TdfTipoAmbiente::taHomologacao;
    InfEvento().cOrgao = 91;
    TDetEvento& det = InfEvento().detEvento;
    det.dest.CNPJCPF = u"98765432000198"_s;
    // Units are ten-thousandths: 12345600 stands for 1.234,56. The plain constructor used for the
    // ICMS takes whole amounts, so 18 prints as 18,00.
    det.vNF = Currency::fromUnits(12345600);
    det.vICMS = Currency(18);
    const PageModel paginas = imprimir();
    EXPECT_EQ(formulario->Elemento(u"RLLabel21"_s).text, u"DESCRIÇÃO"_s);
    // The labels are padded to 16 characters so that the colons line up in a fixed-pitch font. The
    // ICMS ST value was never set and still prints, as 0,00.
    EXPECT_EQ(formulario->Elemento(u"rlmCondUso"_s).text,
              u"Destinatário    : 98765432000198\nValor da Nota   : 1.234,56\nValor do ICMS   : 18,00\n"
              "Valor do ICMS ST: 0,00"_s);
    const QStringList textos = Textos(paginas);
    // An agency given in the event wins over the state 35 of the key.
    EXPECT_TRUE(textos.contains(u"91"_s));
    EXPECT_TRUE(textos.contains(u"HOMOLOGAÇÃO - SEM VALOR FISCAL"_s));
}

TEST_F(EventoImpresso, WithoutLogoTheTitleSpansThePage) {
    InfEvento().tpEvento = TdfTpEvento::teCancelamento;
    imprimir();
    const ReportElement& titulo = formulario->Elemento(u"rllTitulo"_s);
    // Positions are given in layout units and converted by mm, the same way the form places its
    // elements.
    EXPECT_DOUBLE_EQ(titulo.rect.left(), mm(8));
    EXPECT_DOUBLE_EQ(titulo.rect.width(), mm(730));
    EXPECT_FALSE(formulario->Elemento(u"rliLogo"_s).visible);
}

TEST_F(EventoImpresso, FooterShowsTheUserOnlyWhenThereIsOne) {
    InfEvento().tpEvento = TdfTpEvento::teCancelamento;
    QStringList textos = Textos(imprimir());
    EXPECT_TRUE(textos.contains(u"MIRDAX - Vask Sistemas"_s));
    // The texts are joined because contains on a list matches whole entries only, and this caption
    // is just the start of a longer one.
    EXPECT_FALSE(textos.join(u'|').contains(u"DATA / HORA DA IMPRESSÃO"_s));
    danfe.Usuario = u"maria"_s;
    danfe.Sistema.clear();
    textos = Textos(imprimir());
    EXPECT_FALSE(textos.contains(u"MIRDAX - Vask Sistemas"_s));
    // The print time comes from the clock, so only its shape can be checked, followed by the user.
    EXPECT_TRUE(
        textos.join(u'|').contains(QRegularExpression(u"DATA / HORA DA IMPRESSÃO: \\d\\d/\\d\\d/\\d{4} "
                                                      "\\d\\d:\\d\\d:\\d\\d - maria"_s)));
}

// Family and bold come from the component's font settings, read when the form is prepared; that is
// why a second imprimir is needed after Negrito changes. Bold is off until it is asked for.
TEST_F(EventoImpresso, ValueLabelsFollowTheBoldSetting) {
    InfEvento().tpEvento = TdfTpEvento::teCancelamento;
    danfe.Fonte().Nome = TNomeFonte::nfCourierNew;
    imprimir();
    EXPECT_FALSE(formulario->Elemento(u"rllStatusEvento"_s).font.bold());
    EXPECT_EQ(formulario->Elemento(u"rllStatusEvento"_s).font.family(), u"Courier New"_s);
    EXPECT_EQ(formulario->Elemento(u"rllStatusEvento"_s).font.pointSizeF(), 8);
    danfe.Fonte().Negrito = true;
    imprimir();
    EXPECT_TRUE(formulario->Elemento(u"rllStatusEvento"_s).font.bold());
}

}  // namespace
