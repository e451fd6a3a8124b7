/*
 * Checks the NF-e file written for a transfer, from the database rows to the XML on disk. A test
 * adjusts rows of document 42, generates the file, and judges it in up to three ways: against a
 * stored golden file, by its fields once the NF-e reader has loaded it again, and by the official
 * schema after signing. Refusals are tested as well, where the generator must throw and leave no
 * file. The file's name depends on the document number alone, so repeated runs in one test write
 * to the same path.
 */
#include "nfe/model/nfe.h"
#include "nfe/transmission/certificadosconf.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/tests/certificadosteste.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/testing/golden.h"
#include "platform/testing/shopclockat.h"
#include "purchasing/tests/transferfixture.h"
#include "purchasing/tests/transferschema.h"
#include "purchasing/transferdocument.h"
#include "purchasing/transferitems.h"
#include "purchasing/transferxml.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as empty text, so its absence shows up in the check made on
// the text.
QString readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

class TransferXml : public TransferFixture {
protected:
    // The rules alone, on rows of the test's own making.
    TransferXml() { leaveBooksUnchecked(); }
    // The items must be posted before they are classified, since toAConsumerInRio updates rows
    // that already exist.
    void SetUp() override {
        TransferFixture::SetUp();
        documentWithItems(42);
        // Dated 2026, confirmed as order 7.
        db->execute(u"update orcamento set orc_pedido = 7, onf_saida = '2026-12-10' where orc_numero = 42"_s);
        toAConsumerInRio(42);
    }
    // A consumer with a CPF in Rio, its items classified.
    void toAConsumerInRio(int number) {
        // The CNPJ column holds a CPF here and the state registration is left out, which makes the
        // recipient a final consumer who is no ICMS contributor. Freight 9 means the file carries
        // no transport volumes.
        db->execute(
            u"update orcamento set onf_clicnpj = '123.456.789-09', onf_cliinscr = '', "
            "orc_endereco = 'AV B', orc_endnumero = '200', orc_bairro = 'LAPA', cid_codigo = 2, orc_uf = 'RJ', "
            "orc_telefone = '(21) 2222-3333', onf_cep = '20000-000', onf_fretepor = '9' where orc_numero = :n"_s,
            {{u"n"_s, number}});
        // 20 and 12 are the two ICMS rates whose difference goes to the recipient's state.
        db->execute(
            u"update itensorca set ite_ncm = '10063021', ite_unidade = 'PC', ite_destino = 20, "
            "ite_interna = 12, ite_funpobr = 2 where orc_numero = :n"_s,
            {{u"n"_s, number}});
    }

    // P writes the file for production and H for homologation. A fresh component for each run
    // keeps notes of an earlier one out of the file.
    QString generate(const QString& ambiente = u"P"_s) {
        TZEDuNFe component;
        return GeraXMLTransferencia(*db, component, {Company, 42, folder(), ambiente});
    }
    // The generator's paths are built by appending to this, so the slash at the end is needed.
    QString folder() const { return database.folder() + u"/"_s; }

    // The file read back through the NF-e reader.
    const TNFe& readBack(const QString& path) {
        // The answer refers to a note inside reader_, so it holds until the next call, which
        // replaces the reader.
        reader_ = std::make_unique<TZEDuNFe>();
        reader_->NotasFiscais().LoadFromFile(path);
        return reader_->NotasFiscais().GetItem(0).NFe();
    }
    void golden(const QString& path, const QString& name) {
        // goldenMismatch answers an empty text when the file matches byte for byte, and otherwise
        // its text is shown as the failure.
        EXPECT_EQ(goldenMismatch(name, readFile(path).toUtf8()), QString());
    }
    QString schemaComplaint(const QString& path) {
        return transferSchemaComplaint(path, database.folder(), certificates);
    }
    CertificadosTeste certificates;

private:
    std::unique_ptr<TZEDuNFe> reader_;
};

TEST_F(TransferXml, InterstateToAConsumer) {
    const QString path = generate();
    // The file is named after the document, 42 padded to six digits, while the note inside is
    // numbered by the order, 7.
    EXPECT_EQ(path, folder() + u"transfer/tr000042.xml"_s);
    golden(path, u"tr000042_interestadual.xml"_s);
    const TNFe& nfe = readBack(path);
    EXPECT_EQ(nfe.ide.nNF, 7);
    EXPECT_EQ(nfe.ide.serie, 888);
    EXPECT_EQ(nfe.ide.natOp, u"TRANSFERENCIA DE MERCADORIA"_s);
    EXPECT_EQ(nfe.ide.idDest, TdfDestinoOperacao::doInterestadual);
    EXPECT_EQ(nfe.ide.indFinal, TdfConsumidorFinal::cfConsumidorFinal);
    EXPECT_EQ(nfe.ide.tpNF, TdfTipoNFe::tnSaida);
    // 35 is São Paulo, the state of the company that issues the note, not of the recipient.
    EXPECT_EQ(nfe.ide.cUF, 35);
    // The documents are stored with dots, dashes and slashes and written as digits alone.
    EXPECT_EQ(nfe.dest.CNPJCPF, u"12345678909"_s);
    EXPECT_EQ(nfe.dest.indIEDest, TdfIndIEDest::inNaoContribuinte);
    EXPECT_EQ(nfe.Emit.CNPJCPF, u"11222333000181"_s);
    EXPECT_EQ(nfe.Emit.CRT, TdfCRT::crtRegimeNormal);
    ASSERT_EQ(nfe.det.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TICMSUFDest& share = nfe.det.Items(i).imposto.ICMSUFDest;
        // For a document of 2026 the recipient's state gets the whole difference.
        EXPECT_EQ(share.pICMSInterPart, Currency(100)) << i;
        EXPECT_EQ(share.pICMSUFDest, Currency(20)) << i;
    }
    // 4.50 x (20 - 12) %
    EXPECT_EQ(nfe.det.Items(0).imposto.ICMSUFDest.vICMSUFDest, Currency::fromUnits(3600));
    EXPECT_EQ(nfe.det.Items(0).prod.vProd, Currency::fromUnits(75000));
    // 7.50 for Rice plus 10.00 for Beans.
    EXPECT_EQ(nfe.total.ICMSTot.vNF, Currency::fromUnits(175000));
    EXPECT_EQ(nfe.transp.vol.Count(), 0);  // freight "9": no transport
}

// A transfer and a loss begun in the shop's evening and in the first hour of
// its next day, on a computer kept on UTC and on a terminal in Tokyo: each
// file is dated at the shop's day and hour, at its state's offset.
TEST_F(TransferXml, TheFilesCarryTheShopsDayHourAndOffset) {
    onEachShopClock([&](const ShopClockCase& c) {
        // A transfer and a loss are dated by the same rule, so both forms run under each clock.
        for (const int form : {AtCash, AtCost}) {
            SCOPED_TRACE(form == AtCost ? "loss" : "transfer");
            const std::optional<int> number = startTransfer(*db, Company);
            ASSERT_TRUE(number);
            // startTransfer leaves an open header without recipient, so the fields a confirmation
            // and the form would fill are set by hand. The document number serves as order number,
            // which keeps it different from pass to pass.
            db->execute(u"update orcamento set orc_tipo = 'O', orc_pedido = :n, cfo_codigo = '6152', cli_codigo = 20, "
                        "orc_nome = 'FILIAL RIO', orc_formapg = :forma, orc_desconto = 0 where orc_numero = :n"_s,
                        {{u"n"_s, *number}, {u"forma"_s, form}});
            postTransferLine(*db, {Company, *number, 1, Rice, u"ARROZ 5KG"_s, Currency(3), Currency::fromUnits(25000),
                                   {}, u"6409"_s, {}});
            refreshTransferTotals(*db, Company, *number, u"0"_s);
            toAConsumerInRio(*number);
            TZEDuNFe component;
            const QString xml = readFile(GeraXMLTransferencia(*db, component, {Company, *number, folder(), u"P"_s}));
            // 7 is the length of the opening tag, so the text starts right after it.
            const qsizetype at = xml.indexOf(u"<dhEmi>"_s) + 7;
            const QString dhEmi = xml.mid(at, xml.indexOf(u"</dhEmi>"_s) - at);
            const QDateTime emitted = QDateTime::fromString(dhEmi, Qt::ISODate);
            // The offset is checked in the raw text and again after parsing, where it is counted
            // in seconds: -3 hours is -10800.
            EXPECT_TRUE(dhEmi.endsWith(u"-03:00"_s)) << dhEmi.toStdString();
            EXPECT_EQ(emitted.offsetFromUtc(), -3 * 3600) << dhEmi.toStdString();
            EXPECT_EQ(emitted.date(), c.shopInstant.date()) << dhEmi.toStdString();
            // The clock runs on while the document is built, so up to five minutes of difference
            // is accepted. The date was compared just before, so an hour near midnight cannot
            // match on the wrong day.
            EXPECT_LE(qAbs(c.shopInstant.time().secsTo(emitted.time())), 300) << dhEmi.toStdString();
        }
    });
}

TEST_F(TransferXml, InternalSimplesInHomologation) {
    // The CFOP alone turns the note into an internal one, as the recipient stays in Rio. Freight 1
    // brings the carrier and the volumes into the file.
    db->execute(
        u"update orcamento set cfo_codigo = '5152', onf_fretepor = '1', onf_transp = 'TRANSP X', "
        "onf_qtde = 3, onf_especie = 'CAIXA' where orc_numero = 42"_s);
    db->execute(u"update empresa set emp_simples = '1'"_s);
    // Under the Simples Nacional an item is classified by its CSOSN, which the fixture's items
    // lack.
    db->execute(u"update itensorca set ite_csosn = '400' where orc_numero = 42"_s);
    // 0.75 is 10 % of the 7.50 of Rice, so amount, rate and base agree in the file.
    db->execute(u"update itensorca set ite_ipi = 0.75, ite_aliqipi = 10 where orc_numero = 42 and pro_codigo = 101"_s);
    const QString path = generate(u"H"_s);
    golden(path, u"tr000042_interna_simples.xml"_s);
    const TNFe& nfe = readBack(path);
    EXPECT_EQ(nfe.ide.idDest, TdfDestinoOperacao::doInterna);
    EXPECT_EQ(nfe.ide.tpAmb, TdfTipoAmbiente::taHomologacao);
    // In homologation the recipient's name and document give way to fixed ones, whatever the
    // header holds.
    EXPECT_EQ(nfe.dest.xNome, u"NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"_s);
    EXPECT_EQ(nfe.dest.CNPJCPF, u"99999999000191"_s);
    EXPECT_EQ(nfe.Emit.CRT, TdfCRT::crtSimplesNacional);
    for (int i = 0; i < 2; ++i) {
        // The items still carry the rates 20 and 12, yet no share goes to another state.
        EXPECT_EQ(nfe.det.Items(i).imposto.ICMSUFDest.pICMSInterPart, Currency()) << i;
        EXPECT_EQ(nfe.det.Items(i).imposto.PIS.CST, TdfCstPis::pis99) << i;
    }
    const TIPI& ipi = nfe.det.Items(0).imposto.IPI;
    EXPECT_EQ(ipi.vIPI, Currency::fromUnits(7500));
    EXPECT_EQ(ipi.vBC, Currency::fromUnits(75000));  // the goods the rate applies to
    EXPECT_EQ(ipi.pIPI, Currency(10));
    ASSERT_EQ(nfe.transp.vol.Count(), 1);
    EXPECT_EQ(nfe.transp.vol.Items(0).qVol, 3);
    EXPECT_EQ(nfe.transp.transporta.xNome, u"TRANSP X"_s);
}

// Nobody pays a transfer, and the file says so as the official schema
// wants it, in the normal regime as in the Simples Nacional.
TEST_F(TransferXml, TheFileIsANoteTheSchemaAccepts) {
    // Without bar codes the schema also judges how an item with none is written.
    db->execute(u"update produtos set pro_codbarras = null"_s);
    // Set once for both passes, though it is the Simples one that needs it.
    db->execute(u"update itensorca set ite_csosn = '400' where orc_numero = 42"_s);
    for (const char* simples : {"0", "1"}) {
        SCOPED_TRACE(simples);
        db->execute(u"update empresa set emp_simples = :s"_s, {{u"s"_s, QString::fromLatin1(simples)}});
        const QString path = generate(u"H"_s);
        const TNFe& nfe = readBack(path);
        ASSERT_EQ(nfe.pag.Count(), 1);
        EXPECT_EQ(nfe.pag.Items(0).tPag, TdfFormaPagamento::fpSemPagamento);
        EXPECT_EQ(nfe.pag.Items(0).vPag, Currency());
        // Looked for in the raw text as well, since a value read back as 0 may not tell a written
        // 0.00 from an absent tag.
        EXPECT_TRUE(readFile(path).contains(u"<pag><detPag><tPag>90</tPag><vPag>0.00</vPag></detPag></pag>"_s));
        const QString complaint = schemaComplaint(path);
        EXPECT_TRUE(complaint.isEmpty()) << complaint.toStdString();
    }
}

// The note goes the way its CFOP says, with the CFOP's nature from the
// table: goods transferred or lost leave the stock (tpNF 1), whatever kind
// the table gives the CFOP. A CFOP the table lacks, or one without its
// nature, writes no file and says why.
TEST_F(TransferXml, EachKindOfCfopGivesItsWayOrNoFile) {
    // This CFOP is in the table but has no description, so the note would lack its nature.
    db->execute(u"insert into cfo (cfo_codigo, cfo_tipo) values ('5409', 'S')"_s);
    // Kind T instead of S must not change the direction: the note still goes out as tpNF 1.
    db->execute(u"update cfo set cfo_tipo = 'T' where cfo_codigo = '5152'"_s);
    // For a written case nature is the expected natOp, otherwise a piece of the refusal's message.
    // The third case shows that a loss, known by its payment form, has its own nature even with
    // the CFOP of a transfer.
    const struct {
        const char* cfop;
        int form;
        const char* nature;  // or the refusal
        bool written;
    } cases[] = {{"6152", AtCash, "TRANSFERENCIA DE MERCADORIA", true},
                 {"5152", AtTerm, "TRANSFERENCIA INTERNA", true},
                 {"6152", AtCost, "BAIXA DE ESTOQUE POR PERDA", true},
                 {"5153", AtCash, "não está no cadastro de CFOP", false},
                 {"5409", AtCash, "não segue o leiaute da NF-e", false}};
    const QString file = folder() + u"transfer/tr000042.xml"_s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cfop);
        // A file left by the case before would make a refused one look written.
        QFile::remove(file);
        db->execute(u"update orcamento set cfo_codigo = :c, orc_formapg = :f where orc_numero = 42"_s,
                    {{u"c"_s, QString::fromLatin1(c.cfop)}, {u"f"_s, c.form}});
        if (!c.written) {
            try {
                generate();
                // Reached when the generator did not throw, which would otherwise let the case
                // pass in silence.
                ADD_FAILURE() << "written";
            } catch (const std::runtime_error& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.nature))) << e.what();
            }
            EXPECT_FALSE(QFile::exists(file));
            continue;
        }
        const TNFe& nfe = readBack(generate());
        EXPECT_EQ(nfe.ide.tpNF, TdfTipoNFe::tnSaida);
        // The texts are decoded as UTF-8 because the refusals in the table have accents.
        EXPECT_EQ(nfe.ide.natOp, QString::fromUtf8(c.nature));
        const QString complaint = schemaComplaint(file);
        EXPECT_TRUE(complaint.isEmpty()) << complaint.toStdString();
    }
}

// A transfer taken back is no transfer: its file is renamed so that nobody
// takes it for a note; one with no file leaves nothing to rename.
TEST_F(TransferXml, ATransferTakenBackMarksItsFile) {
    const QString path = generate();
    // Hour and second below ten show that the stamp is padded: 9:30:05 becomes 093005.
    const QDateTime when(QDate(2026, 12, 11), QTime(9, 30, 5));
    EXPECT_EQ(markTransferFileTakenBack(folder(), 42, when), path + u".desfeita-20261211-093005"_s);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(path + u".desfeita-20261211-093005"_s));
    // The first call moved the file away, so the second finds none and answers an empty text.
    EXPECT_EQ(markTransferFileTakenBack(folder(), 42, when), QString());
}

TEST_F(TransferXml, ForeignRecipientInHomologation) {
    // A state registration that begins with EX marks a foreigner, and the rest of it, AB123, is
    // the foreign document. It takes the place of the CNPJ, even of the fixed one that
    // homologation otherwise writes.
    db->execute(u"update cliente set cli_inscrest = 'EXAB123' where cli_codigo = 20"_s);
    const TNFe& nfe = readBack(generate(u"H"_s));
    EXPECT_EQ(nfe.dest.idEstrangeiro, u"AB123"_s);
    EXPECT_TRUE(nfe.dest.CNPJCPF.isEmpty());
}

TEST_F(TransferXml, CstOfTheItemTaxCode) {
    // The three digits are matched as a whole: 060 gives CST 60, but 260, tried below, gives none
    // although it ends the same way.
    const struct {
        const char* strib;
        TdfCSTIcms cst;
    } cases[] = {{"041", TdfCSTIcms::cst41},
                 {"040", TdfCSTIcms::cst40},
                 {"060", TdfCSTIcms::cst60},
                 {"000", TdfCSTIcms::cst00},
                 {"051", TdfCSTIcms::cst51}};
    for (const auto& c : cases) {
        db->execute(u"update itensorca set ite_strib = :s where orc_numero = 42 and pro_codigo = 101"_s,
                    {{u"s"_s, QString::fromLatin1(c.strib)}});
        const TNFe& nfe = readBack(generate());
        EXPECT_EQ(nfe.det.Items(0).imposto.ICMS.CST, c.cst) << c.strib;
    }
    // A code of no CST leaves the CST empty, which the layout refuses: no file.
    db->execute(u"update itensorca set ite_strib = '260' where orc_numero = 42 and pro_codigo = 101"_s);
    // The loop's last pass left a file under this name, which would defeat the check that none is
    // written.
    QFile::remove(folder() + u"transfer/tr000042.xml"_s);
    // Kept in the test instead of calling generate, so that the note can still be examined after
    // the exception.
    TZEDuNFe component;
    try {
        GeraXMLTransferencia(*db, component, {Company, 42, folder(), u"P"_s});
        ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"CST"_s)) << e.what();
    }
    // The note stays in the component although the file was refused, and its empty CST shows what
    // the refusal was about.
    EXPECT_EQ(component.NotasFiscais().GetItem(0).NFe().det.Items(0).imposto.ICMS.CST, TdfCSTIcms::cstVazio);
    EXPECT_FALSE(QFile::exists(folder() + u"transfer/tr000042.xml"_s));
}

TEST_F(TransferXml, SharingPartByYear) {
    // The year is taken from orc_data: the exit date stays in 2026, and yet the share falls from
    // 100 to 60 for 2017 and to 0 for 2015.
    db->execute(u"update orcamento set orc_data = '2017-06-01' where orc_numero = 42"_s);
    const TNFe& nfe = readBack(generate());
    EXPECT_EQ(nfe.det.Items(0).imposto.ICMSUFDest.pICMSInterPart, Currency(60));
    db->execute(u"update orcamento set orc_data = '2015-06-01' where orc_numero = 42"_s);
    // This call replaces the reader, so the note read before it must not be used from here on.
    EXPECT_EQ(readBack(generate()).det.Items(0).imposto.ICMSUFDest.pICMSInterPart, Currency());
}

}  // namespace
