/*
 * Checks the reader TNFeR mostly against the writer TNFeW: a filled note is written, read into an
 * empty note and written again, and the two texts must be equal. An element the reader drops or
 * puts in the wrong field then shows as a difference in the second text. Short notes written by
 * hand cover input that the writer does not produce, such as missing groups, old layouts and
 * broken markup. The fixture's static helpers carry both paths: escrever and ler for notes that
 * must be read, falha for notes that must be refused.
 */
#include "nfe/model/nfer.h"

#include "nfe/model/conversionerror.h"
#include "nfe/model/dfexception.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfew.h"
#include "nfe/model/tests/nferfixture.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/model/tests/nfewtesting.h"
#include "nfe/model/tests/qtprinters.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The helpers keep no state between calls. Each one builds its own writer or reader, so a test can
// handle several notes without one affecting another.
class NFeRTest : public NFeWFixture {
protected:
    static QString escrever(TNFe& nfe) {
        TNFeW w(nfe);
        w.GerarXml();
        return w.Gerador.ArquivoFormatoXML;
    }

    // Arquivo must be set before LerXml, which fills the note given to the constructor. The check
    // is not fatal, so the caller goes on after a false return, while an exception leaves the
    // helper and fails the test.
    static void ler(const QString& xml, TNFe& nfe) {
        TNFeR leitor(nfe);
        leitor.Leitor.Arquivo = xml;
        EXPECT_TRUE(leitor.LerXml());
    }

    // The message LerXml raises, or empty when it reads the document.
    static QString falha(const QString& xml) {
        // The note is thrown away, since only the message matters here. The two expected exception
        // types are caught apart because they expose their text through different accessors, and
        // an exception of another type passes through and fails the test.
        TNFe nfe;
        TNFeR leitor(nfe);
        leitor.Leitor.Arquivo = xml;
        try {
            leitor.LerXml();
        } catch (const EZEDuDFeException& e) {
            return e.Message();
        } catch (const ConversionError& e) {
            return e.message();
        }
        return {};
    }
};

// Where two texts part, with some text around it.
QString primeiraDiferenca(const QString& a, const QString& b) {
    // The index stops at the first unequal character or at the end of the shorter text, so a text
    // that is only the start of the other also counts as different.
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return {};
    // Shows up to 160 characters starting 80 before the split: a difference at 200 prints from
    // 120, and one at 30 prints from 0. Both pieces go into a single arg call, because chained
    // calls would also replace a percent marker that happened to stand inside the first piece.
    return u"\nesperado: ...%1\nlido:     ...%2"_s.arg(a.mid(qMax<qsizetype>(0, i - 80), 160),
                                                       b.mid(qMax<qsizetype>(0, i - 80), 160));
}

// A small note written by hand, for what the writer never writes.
QString notaManual(const QString& infNFe, const QString& versao = u"4.00"_s) {
    // The fragment goes in unescaped, so callers pass ready markup and can also pass broken markup
    // on purpose. The Id is fixed, with 44 digits after NFe.
    return u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\""_s + versao +
           u"\" Id=\"NFe35260311222333000181550010000001231123456780\">"_s + infNFe + u"</infNFe></NFe>"_s;
}

// Gives the amounts and rates different values, from 1 in pRedBC and 2 in vBC up to 35 in
// vICMSSubstituto, so two fields swapped by the reader cannot look equal. CST and CSOSN are left
// to the caller, because they select the variant under test.
void icmsComTodosOsValores(TICMS& icms) {
    int n = 1;
    for (Currency* v :
         {&icms.pRedBC,      &icms.vBC,         &icms.pICMS,     &icms.vICMS,       &icms.pMVAST,
          &icms.pRedBCST,    &icms.vBCST,       &icms.pICMSST,   &icms.vICMSST,     &icms.pBCOp,
          &icms.vBCSTRet,    &icms.vICMSSTRet,  &icms.pCredSN,   &icms.vCredICMSSN, &icms.vBCSTDest,
          &icms.vICMSSTDest, &icms.vICMSDeson,  &icms.vICMSOp,   &icms.pDif,        &icms.vICMSDif,
          &icms.vBCFCP,      &icms.pFCP,        &icms.vFCP,      &icms.vBCFCPST,    &icms.pFCPST,
          &icms.vFCPST,      &icms.vBCFCPSTRet, &icms.pFCPSTRet, &icms.vFCPSTRet,   &icms.pST,
          &icms.pRedBCEfet,  &icms.vBCEfet,     &icms.pICMSEfet, &icms.vICMSEfet,   &icms.vICMSSubstituto})
        *v = Currency(n++);
    icms.orig = TdfOrigemMercadoria::oeEstrangeiraAdquiridaBrasil;
    icms.modBC = TdfDeterminacaoBaseIcms::dbiPauta;
    icms.modBCST = TdfDeterminacaoBaseIcmsST::dbisListaNeutra;
    icms.motDesICMS = TdfMotivoDesoneracaoICMS::mdiFrotistaLocadora;
    icms.UFST = u"MG"_s;
}

TEST_F(NFeRTest, WrittenNotesReadBackAndWriteTheSameXml) {
    using namespace nferfixture;
    struct Caso {
        const char* nome;
        // Receives a newly built note and fills it in place.
        std::function<void(TNFe&)> preparar;
    };
    auto simplesNacional = [](TNFe& nfe) {
        nfewfixture::preencherNotaCompleta(nfe, 5);
        nfe.Emit.CRT = TdfCRT::crtSimplesNacional;
        const TdfCSOSNIcms codigos[] = {TdfCSOSNIcms::csosn101, TdfCSOSNIcms::csosn102, TdfCSOSNIcms::csosn201,
                                        TdfCSOSNIcms::csosn500, TdfCSOSNIcms::csosn900};
        // The bound must agree with both the five codes above and the five items requested from
        // preencherNotaCompleta, since each item carries one code.
        for (int i = 0; i < 5; ++i) {
            TICMS& icms = nfe.det.Items(i).imposto.ICMS;
            icmsComTodosOsValores(icms);
            icms.CSOSN = codigos[i];
        }
    };
    auto consumidor = [](TNFe& nfe) {
        nfewfixture::preencherNotaCompleta(nfe, 2);
        nfe.ide.mod = 65;
        nfe.ide.tpImp = TdfTipoImpressao::tiNFCe;
        // Replaces the whole recipient with an empty one, so this case also covers a note that
        // names no buyer.
        nfe.dest = TDest();
        nfe.infNFeSupl.qrCode = u"https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=3526|2|2|1|ABC"_s;
        nfe.infNFeSupl.urlChave = u"https://www.homologacao.nfce.fazenda.sp.gov.br/consulta"_s;
    };
    const Caso casos[] = {
        {"nota 4.00", [](TNFe& nfe) { nfewfixture::preencherNota(nfe, 4.00, 2); }},
        {"nota 3.10", [](TNFe& nfe) { nfewfixture::preencherNota(nfe, 3.10, 2); }},
        {"nota 2.00", [](TNFe& nfe) { nfewfixture::preencherNota(nfe, 2.00, 2); }},
        {"todos os grupos 2.00",
         [](TNFe& nfe) {
             preencherNotaRica(nfe, 2.00);
             nfe.dest.IM.clear();  // no recipient's municipal registration before 3.00
         }},
        {"nota completa 4.00", [](TNFe& nfe) { nfewfixture::preencherNotaCompleta(nfe, 3); }},
        {"todos os grupos 4.00", [](TNFe& nfe) { preencherNotaRica(nfe, 4.00); }},
        {"todos os grupos 3.10", [](TNFe& nfe) { preencherNotaRica(nfe, 3.10); }},
        {"nfeProc 4.00",
         [](TNFe& nfe) {
             preencherNotaRica(nfe, 4.00);
             preencherProtocolo(nfe);
         }},
        {"nfeProc 3.10",
         [](TNFe& nfe) {
             preencherNotaRica(nfe, 3.10);
             preencherProtocolo(nfe);
         }},
        {"Simples Nacional", simplesNacional},
        {"NFC-e com QR-Code", consumidor},
    };
    // The checks inside are not fatal, so one failing layout does not hide the others, and the
    // trace adds the case name to each failure.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe original;
        c.preparar(original);
        const QString primeira = escrever(original);
        TNFe lida;
        ler(primeira, lida);
        const QString segunda = escrever(lida);
        // Compares with == inside EXPECT_TRUE so that a failure prints only the text around the
        // first difference and not two complete documents.
        EXPECT_TRUE(segunda == primeira) << primeiraDiferenca(primeira, segunda).toStdString();
    }
}

TEST_F(NFeRTest, IndentedNoteWithLineBreaksReadsLikeACompactOne) {
    TNFe original;
    nferfixture::preencherNotaRica(original, 4.00);
    nferfixture::preencherProtocolo(original);
    const QString compacta = escrever(original);
    TNFeW identada(original);
    // The option has to be set before GerarXml, which builds the text.
    identada.Gerador.Opcoes.IdentarXML = true;
    identada.GerarXml();
    // Guards the test itself: if the writer stopped breaking lines, the reader would be given
    // compact text and the comparison below would prove nothing about indentation.
    ASSERT_TRUE(identada.Gerador.ArquivoFormatoXML.contains(u"</prod>\r\n"_s));
    TNFe lida;
    ler(identada.Gerador.ArquivoFormatoXML, lida);
    // The note read from indented text is written without indentation, so line breaks that slipped
    // into a value would show against the compact text.
    const QString segunda = escrever(lida);
    EXPECT_TRUE(segunda == compacta) << primeiraDiferenca(compacta, segunda).toStdString();
}

// Runs 15 codes in two layouts, less the one skipped pair, which makes 29 round trips.
TEST_F(NFeRTest, EveryIcmsVariantReadsBackItsCodeAndValues) {
    using C = TdfCSTIcms;
    const C codigos[] = {C::cst00, C::cst10, C::cst20, C::cst30,     C::cst40,     C::cst41,    C::cst50,   C::cst51,
                         C::cst60, C::cst70, C::cst90, C::cstPart10, C::cstPart90, C::cstRep41, C::cstRep60};
    for (const double versao : {4.00, 3.10}) {
        for (const C cst : codigos) {
            if (cst == C::cstRep60 && versao < 4) continue;  // 3.10 has no ICMSST group for CST 60
            SCOPED_TRACE(CSTICMSToStr(cst).toStdString() + " " + std::to_string(versao));
            TNFe original;
            nfewfixture::preencherNota(original, versao);
            // All the values are set whatever the code is, and the writer emits those that belong
            // to the chosen variant. The second text then shows whether the reader found each of
            // them.
            icmsComTodosOsValores(original.det.Items(0).imposto.ICMS);
            original.det.Items(0).imposto.ICMS.CST = cst;
            const QString primeira = escrever(original);
            TNFe lida;
            ler(primeira, lida);
            // Checked apart from the text so that a variant taken for another is reported by its
            // code.
            EXPECT_EQ(lida.det.Items(0).imposto.ICMS.CST, cst);
            const QString segunda = escrever(lida);
            EXPECT_TRUE(segunda == primeira) << primeiraDiferenca(primeira, segunda).toStdString();
        }
    }
}

TEST_F(NFeRTest, ProcessedNoteFillsTheProtocolAndKeepsTheNotesOwnIdVersionAndSignature) {
    TNFe original;
    nferfixture::preencherNotaRica(original, 4.00);
    nferfixture::preencherProtocolo(original);
    const QString xml = escrever(original);
    // Without the wrapper the protocol checks below would have nothing to read, so its presence is
    // required first.
    ASSERT_TRUE(xml.startsWith(u"<nfeProc versao=\"4.00\""_s));

    TNFe lida;
    ler(xml, lida);
    const TProcNFe& p = lida.procNFe;
    EXPECT_EQ(p.tpAmb, TdfTipoAmbiente::taHomologacao);
    EXPECT_EQ(p.verAplic, u"SP_NFE_PL009_V4"_s);
    EXPECT_EQ(p.chNFe, u"35260311222333000181550010000001231123456780"_s);
    EXPECT_EQ(p.dhRecbto, QDateTime(QDate(2026, 3, 5), QTime(10, 21, 0)));
    EXPECT_EQ(p.nProt, u"135260000012345"_s);
    EXPECT_EQ(p.digVal, u"ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk="_s);
    EXPECT_EQ(p.cStat, 100);
    EXPECT_EQ(p.xMotivo, u"Autorizado o uso da NF-e"_s);
    EXPECT_EQ(p.cMsg, 200);
    // The ampersand has to be escaped in the XML and must come back as a single character.
    EXPECT_EQ(p.xMsg, u"Mensagem & aviso"_s);
    // The wrapper and the protocol carry a version and identifiers of their own, so these checks
    // make sure that the note's values come from its own elements.
    EXPECT_EQ(lida.infNFe.Id, original.infNFe.Id);
    EXPECT_EQ(lida.infNFe.versao, 4.00);
    EXPECT_EQ(lida.Signature.URI, u"#"_s + original.infNFe.Id);
    EXPECT_EQ(lida.Signature.DigestValue, u"ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk="_s);
    EXPECT_EQ(lida.Signature.X509Certificate, u"Y2VydGlmaWNhdGVjZXJ0aWZpY2F0ZQ=="_s);
}

TEST_F(NFeRTest, VersionIsTheNotesNotTheWrappers) {
    TNFe nfe;
    const QString ide = u"<ide><indPag>1</indPag><dhEmi>2015-01-02T03:04:05-02:00</dhEmi></ide>"_s;
    // The wrapper says 4.00 and the note inside says 3.10, so taking the version from the first
    // versao attribute would give the wrong layout.
    ler(u"<nfeProc versao=\"4.00\">"_s + notaManual(ide, u"3.10"_s) + u"</nfeProc>"_s, nfe);
    EXPECT_EQ(nfe.infNFe.versao, 3.10);
    EXPECT_EQ(nfe.ide.indPag, TdfIndicadorPagamento::ipPrazo);
    // The offset -02:00 is dropped and the clock time is kept as written. 03:04:05 stays 03:04:05
    // and is not moved to the zone of the machine that runs the test.
    EXPECT_EQ(nfe.ide.dEmi, QDateTime(QDate(2015, 1, 2), QTime(3, 4, 5)));
}

TEST_F(NFeRTest, MissingIdOrVersionAndMalformedDocumentsAreRefused) {
    const QString valida = notaManual(u"<ide><cUF>35</cUF></ide>"_s);
    // The undamaged note must be read without a message, otherwise the refusals below could have a
    // cause other than the damage in each case.
    EXPECT_EQ(falha(valida), QString());
    struct Caso {
        const char* nome;
        QString xml;
        QString mensagem;  // the start of the message
    };
    // A note with no infNFe is reported as a missing Id. A version of -1 is refused with the same
    // message as the word quatro, although it is a number. The cut case loses the last three
    // characters, so its closing tag ends as </N.
    const Caso casos[] = {
        {"Id sem digitos", u"<NFe><infNFe versao=\"4.00\" Id=\"NFe\"><ide/></infNFe></NFe>"_s,
         u"Não encontrei o atributo: Id"_s},
        {"sem infNFe", u"<NFe><ide><cUF>35</cUF></ide></NFe>"_s, u"Não encontrei o atributo: Id"_s},
        {"versao nao numerica", notaManual({}, u"quatro"_s), u"Não encontrei o atributo: versao"_s},
        {"versao -1", notaManual({}, u"-1"_s), u"Não encontrei o atributo: versao"_s},
        {"vazio", {}, u"XML da NF-e malformado: "_s},
        {"cortado", valida.left(valida.size() - 3), u"XML da NF-e malformado: "_s},
        {"tags trocadas", notaManual(u"<ide><cUF>35</ide></cUF>"_s), u"XML da NF-e malformado: "_s},
        {"texto solto", u"isto nao e XML"_s, u"XML da NF-e malformado: "_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Only the start is compared, because the malformed message goes on with further detail.
        // The second call to falha runs only when the check fails.
        EXPECT_TRUE(falha(c.xml).startsWith(c.mensagem)) << falha(c.xml).toStdString();
    }
}

TEST_F(NFeRTest, TextIsReadAsGivenWhateverEncodingTheDeclarationNamesOrAByteOrderMark) {
    // The caller hands over decoded text; the declaration must not re-decode it.
    TNFe nfe;
    ler(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"_s +
            notaManual(u"<ide><natOp>Devolução de peças &amp; serviços</natOp></ide>"_s),
        nfe);
    EXPECT_EQ(nfe.ide.natOp, u"Devolução de peças & serviços"_s);
    TNFe comMarca;  // a byte-order mark left by the file's editor
    ler(QChar(0xFEFF) + notaManual(u"<ide><nNF>7</nNF></ide>"_s), comMarca);
    EXPECT_EQ(comMarca.ide.nNF, 7);
}

TEST_F(NFeRTest, DefaultsForMissingGroupsAndElements) {
    TNFe nfe;
    // Leaves out cNF and the country in both address groups, so the values checked below are the
    // ones the reader supplies.
    ler(notaManual(u"<ide><cUF>35</cUF><mod>55</mod></ide>"
                   "<emit><CPF>12345678909</CPF><enderEmit><xLgr>Rua A</xLgr></enderEmit></emit>"
                   "<retirada><xLgr>Rua B</xLgr></retirada>"_s),
        nfe);
    EXPECT_EQ(nfe.ide.cNF, -2);  // written again with the code 00000000
    // CPF and CNPJ are separate elements in the XML but share one field in the note.
    EXPECT_EQ(nfe.Emit.CNPJCPF, u"12345678909"_s);
    EXPECT_EQ(nfe.Emit.enderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Emit.enderEmit.xPais, u"BRASIL"_s);
    EXPECT_EQ(nfe.retirada.cPais, 0);
    EXPECT_EQ(nfe.retirada.xPais, QString());
    // Set to a different value first, so the check shows that reading a note without a recipient
    // assigns the default and does not leave the old value in place.
    nfe.dest.indIEDest = TdfIndIEDest::inContribuinte;
    ler(notaManual({}), nfe);
    EXPECT_EQ(nfe.dest.indIEDest, TdfIndIEDest::inNaoContribuinte);

    TNFe refs;
    ler(notaManual(u"<ide><NFref><refNFP><cUF>35</cUF><AAMM>2601</AAMM><CPF>12345678909</CPF><IE>ISENTO</IE>"
                   "<mod>04</mod><serie>0</serie><nNF>77</nNF></refNFP></NFref></ide>"_s),
        refs);
    ASSERT_EQ(refs.ide.NFref.Count(), 1);
    // The leading zero is dropped: 04 in the XML becomes 4 in the note.
    EXPECT_EQ(refs.ide.NFref.Items(0).refNFP.mod, u"4"_s);
    EXPECT_EQ(refs.ide.NFref.Items(0).refNFP.CNPJCPF, u"12345678909"_s);
    EXPECT_EQ(refs.ide.NFref.Items(0).refECF.mod, TdfECFModRef::emrVazio);
}

// Element names are case sensitive. VNF with 5.00 comes first, so a lookup that ignored case would
// return 5 and not 30, and a note holding only VNF has to end with a zero total.
TEST_F(NFeRTest, ATotalInOtherLettersIsNotTheNotesTotal) {
    TNFe forjada;
    ler(notaManual(u"<total><ICMSTot><VNF>5.00</VNF><vNF>30.00</vNF></ICMSTot></total>"_s), forjada);
    EXPECT_EQ(forjada.total.ICMSTot.vNF, Currency(30));
    TNFe semTotal;
    ler(notaManual(u"<total><ICMSTot><VNF>5.00</VNF></ICMSTot></total>"_s), semTotal);
    EXPECT_EQ(semTotal.total.ICMSTot.vNF, Currency());
}

TEST_F(NFeRTest, Layout200DatesAndPaymentsByVersion) {
    TNFe antiga;
    // Layout 2.00 keeps dates and the exit time in separate elements, so each is checked through
    // its own date or time part.
    ler(notaManual(u"<ide><dEmi>2010-05-06</dEmi><dSaiEnt>2010-05-07</dSaiEnt><hSaiEnt>08:09:10</hSaiEnt></ide>"
                   "<pag><tPag>01</tPag><vPag>5.00</vPag></pag>"_s,
                   u"2.00"_s),
        antiga);
    EXPECT_EQ(antiga.ide.dEmi.date(), QDate(2010, 5, 6));
    EXPECT_EQ(antiga.ide.dSaiEnt.date(), QDate(2010, 5, 7));
    EXPECT_EQ(antiga.ide.hSaiEnt.time(), QTime(8, 9, 10));
    EXPECT_EQ(antiga.pag.Count(), 0);  // no payments before 3.00

    TNFe v310;
    ler(notaManual(u"<pag><tPag>01</tPag><vPag>5.00</vPag></pag><pag><tPag>03</tPag><vPag>7.00</vPag>"
                   "<card><tBand>02</tBand></card></pag>"_s,
                   u"3.10"_s),
        v310);
    // Each pag element becomes one entry, and tBand is stored in the same entry although it sits
    // inside card. The count is asserted first because Items throws on an index that does not
    // exist.
    ASSERT_EQ(v310.pag.Count(), 2);
    EXPECT_EQ(v310.pag.Items(1).tPag, TdfFormaPagamento::fpCartaoCredito);
    EXPECT_EQ(v310.pag.Items(1).vPag, Currency(7));
    EXPECT_EQ(v310.pag.Items(1).tBand, TdfBandeiraCartao::bcMasterCard);
}

TEST_F(NFeRTest, ItemsAreNumberedByPlaceAndCutOutWithoutLineBreaks) {
    // The marker stands in both the attribute and the product code, and arg replaces both. Each
    // item can then be recognised by cProd whatever number the reader gives it.
    const QString item =
        u"<det nItem=\"%1\">\r\n<prod>\r\n<cProd>C%1</cProd>\r\n<xProd>Linha um\r\nLinha dois</xProd>"
        "\r\n</prod>\r\n</det>\r\n"_s;
    TNFe nfe;
    ler(notaManual(item.arg(5) + item.arg(9) + item.arg(u"010"_s) + u"<total></total>"_s), nfe);
    ASSERT_EQ(nfe.det.Count(), 3);
    // The attributes say 5, 9 and 010, yet the items are numbered 1, 2 and 3 by their order.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(nfe.det.Items(i).prod.nItem, i + 1);
    EXPECT_EQ(nfe.det.Items(1).prod.cProd, u"C9"_s);
    EXPECT_EQ(nfe.det.Items(2).prod.cProd, u"C010"_s);  // leading zeros: read from its own text
    // The line break inside the text is removed and no space takes its place, so the two words run
    // together.
    EXPECT_EQ(nfe.det.Items(0).prod.xProd, u"Linha umLinha dois"_s);

    // Letters, single quotes and an empty number must each raise an error. Single quotes are legal
    // XML, but the reader does not accept them for this attribute.
    for (const QString& numero : {u"\"x\""_s, u"'1'"_s, u"\"\""_s}) {
        SCOPED_TRACE(numero.toStdString());
        const QString erro = falha(notaManual(u"<det nItem=%1><prod><cProd>1</cProd></prod></det>"_s.arg(numero)));
        EXPECT_FALSE(erro.isEmpty());
    }
}

TEST_F(NFeRTest, IpiCodeOfAGroupWithoutItsInnerGroupFollowsTheNoteDirection) {
    // The first marker is the note direction and the second is the inner IPI group, which may be
    // empty.
    const QString xml =
        u"<ide><tpNF>%1</tpNF></ide><det nItem=\"1\"><prod></prod><imposto><IPI><cEnq>999</cEnq>"
        "%2</IPI></imposto></det><total></total>"_s;
    struct Caso {
        QString tpNF;
        QString interno;
        TdfCstIpi esperado;
    };
    const Caso casos[] = {
        {u"0"_s, {}, TdfCstIpi::ipi03},  // entry, not taxed
        {u"1"_s, {}, TdfCstIpi::ipi53},  // exit, not taxed
        {u"0"_s, u"<IPINT><CST>53</CST></IPINT>"_s, TdfCstIpi::ipi53},
        {u"1"_s, u"<IPITrib><CST>50</CST><vBC>10.00</vBC></IPITrib>"_s, TdfCstIpi::ipi50},
    };
    // With no inner group the direction decides, 0 giving ipi03 and 1 giving ipi53. A code that is
    // present wins, so CST 53 stays ipi53 even in a note with direction 0.
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.tpNF + c.interno).toStdString());
        TNFe nfe;
        ler(notaManual(xml.arg(c.tpNF, c.interno)), nfe);
        ASSERT_EQ(nfe.det.Count(), 1);
        EXPECT_EQ(nfe.det.Items(0).imposto.IPI.CST, c.esperado);
    }
}

TEST_F(NFeRTest, FuelConsumptionStateOfTheFuelAndOfItsIcmsGroup) {
    // UFCons can occur twice, directly under comb and again inside ICMSCons, so each must be read
    // from its own level.
    const QString xml =
        u"<det nItem=\"1\"><prod><comb><cProdANP>1</cProdANP><UFCons>SP</UFCons>%1</comb></prod>"
        "</det><total></total>"_s;
    TNFe proprio;
    ler(notaManual(xml.arg(u"<ICMSCons><vBCICMSSTCons>1</vBCICMSSTCons><vICMSSTCons>1</vICMSSTCons>"
                           "<UFCons>RJ</UFCons></ICMSCons>"_s)),
        proprio);
    EXPECT_EQ(proprio.det.Items(0).prod.comb.UFcons, u"SP"_s);
    EXPECT_EQ(proprio.det.Items(0).prod.comb.ICMSCons.UFcons, u"RJ"_s);
    TNFe herdado;
    // With the ICMSCons group left out, its state is taken from the fuel's own UFCons, here SP.
    ler(notaManual(xml.arg(QString())), herdado);
    EXPECT_EQ(herdado.det.Items(0).prod.comb.ICMSCons.UFcons, u"SP"_s);
}

TEST_F(NFeRTest, NonNumericTransportMunicipalityOrCaneDayEndsTheReading) {
    // The third fragment has month 13, so an impossible date must also raise an error and not
    // leave the field empty. Only the presence of a message is checked, not its wording.
    for (const QString& trecho : {u"<transp><retTransp><cMunFG>35A</cMunFG></retTransp></transp>"_s,
                                  u"<cana><safra>2026</safra><forDia dia=\"x\"><qtde>1</qtde></forDia></cana>"_s,
                                  u"<ide><dhEmi>2026-13-01T10:00:00-03:00</dhEmi></ide>"_s}) {
        SCOPED_TRACE(trecho.toStdString());
        EXPECT_FALSE(falha(notaManual(trecho)).isEmpty());
    }
}

}  // namespace
