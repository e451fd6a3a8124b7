/*
 * Checks the helpers that fill a note's transport columns and those that classify, encode and
 * store references to other documents. Transportador and SemTransporte return maps from column
 * name to value, and the tests tell an absent column from one present with null. The reference
 * tests go from classifying typed text, through state and month codes, to the row GravaReferencia
 * writes.
 */
#include "nfe/screens/documentrow.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "nfe/screens/transportenota.h"

using namespace Qt::StringLiterals;

class TransporteTeste : public EmissaoFixture {
protected:
    // The update must run before the select, since the returned row is what supplies the address,
    // tax number and registration expected when the carrier code is 0.
    DocumentRow cabecalho() {
        db->execute(
            "update orcamento set orc_endereco = 'RUA DOIS', onf_clicnpj = '12345678909', "
            "onf_cliinscr = 'ISENTO' where orc_numero = 100");
        return DocumentRow::first(*db, u"select * from orcamento where orc_numero = 100"_s);
    }
};

TEST_F(TransporteTeste, OsQuatroCasosDoTransportador) {
    const DocumentRow doc = cabecalho();
    // The blanks around 7 show that the code is trimmed before the carrier is looked up.
    const QVariantMap registrado = Transportador(*db, u" 7 "_s, doc);
    EXPECT_EQ(registrado.value(u"ONF_TRANSP"_s).toString(), u"TRANSPORTES RAPIDOS"_s);
    EXPECT_EQ(registrado.value(u"ONF_ENDERE"_s).toString(), u"RODOVIA SP 310,KM 5"_s);
    EXPECT_EQ(registrado.value(u"ONF_MUNICIPIO"_s).toString(), u"ARARAQUARA"_s);
    EXPECT_EQ(registrado.value(u"ONF_UFTR"_s).toString(), u"SP"_s);
    // The vehicle's state differs from the carrier's, RJ against SP, so swapping the two columns
    // would fail here.
    EXPECT_EQ(registrado.value(u"ONF_UFV"_s).toString(), u"RJ"_s);
    EXPECT_EQ(registrado.value(u"ONF_PLACAV"_s).toString(), u"ABC1D23"_s);
    EXPECT_EQ(registrado.value(u"ONF_FRETEPOR"_s).toString(), u"1"_s);

    const QVariantMap proprio = Transportador(*db, u"0"_s, doc);
    EXPECT_EQ(proprio.value(u"ONF_TRANSP"_s).toString(), u"ANA PAULA"_s);
    EXPECT_EQ(proprio.value(u"ONF_CNPJCPF"_s).toString(), u"12345678909"_s);
    EXPECT_EQ(proprio.value(u"ONF_INSCREST"_s).toString(), u"ISENTO"_s);
    EXPECT_EQ(proprio.value(u"ONF_ENDERE"_s).toString(), u"RUA DOIS"_s);
    EXPECT_EQ(proprio.value(u"ONF_MUNICIPIO"_s).toString(), u"ARARAQUARA"_s);
    EXPECT_EQ(proprio.value(u"ONF_FRETEPOR"_s).toString(), u"1"_s);

    // Comparing the whole map proves that blank text yields this single column and nothing else.
    EXPECT_EQ(Transportador(*db, u"  "_s, doc), (QVariantMap{{u"ONF_FRETEPOR"_s, u"9"_s}}));
    EXPECT_TRUE(Transportador(*db, u"TRANSPORTADORA DO ZE"_s, doc).isEmpty());
    EXPECT_TRUE(Transportador(*db, u"99"_s, doc).isEmpty());  // not registered: the text stays
}

TEST(Transporte, SemFreteEsvaziaTransporteEVolumes) {
    const QVariantMap vazio = SemTransporte();
    EXPECT_EQ(vazio.size(), 13);
    // value() returns a null for a missing key too, so contains() is needed to prove that each
    // column is really there to be emptied.
    for (const char* coluna : {"ONF_TRANSP", "ONF_PLACAV", "ONF_UFV", "ONF_QTDE", "ONF_PESOBR", "ONF_PESOLIQ"})
        EXPECT_TRUE(vazio.contains(QLatin1String(coluna)) && vazio.value(QLatin1String(coluna)).isNull()) << coluna;
}

TEST(Transporte, ClassesDeReferencia) {
    const QString chave(44, u'3');
    const QStringList existentes{u"123"_s};
    EXPECT_EQ(ClassificaReferencia({}, existentes), Referencia::Fechar);
    EXPECT_EQ(ClassificaReferencia(chave, existentes), Referencia::Chave);
    // Length decides the class: 20 digits still pass as a number, 21 and 43 are invalid, and 44
    // make a key.
    EXPECT_EQ(ClassificaReferencia(QString(20, u'1'), existentes), Referencia::Numero);
    EXPECT_EQ(ClassificaReferencia(QString(21, u'1'), existentes), Referencia::Invalida);
    EXPECT_EQ(ClassificaReferencia(QString(43, u'1'), existentes), Referencia::Invalida);
    // With three digits this would otherwise count as a number; being in the existing list takes
    // precedence.
    EXPECT_EQ(ClassificaReferencia(u"123"_s, existentes), Referencia::Repetida);
}

TEST(Transporte, EstadosEMesAno) {
    EXPECT_EQ(UFsReferencia().size(), 27);
    // The list entry carries a trailing blank, which CodigoUFReferencia has to accept; an unknown
    // state gives 0.
    EXPECT_EQ(UFsReferencia().at(8), u"PI "_s);
    EXPECT_EQ(CodigoUFReferencia(u"PI "_s), 22);
    EXPECT_EQ(CodigoUFReferencia(u"SP"_s), 35);
    EXPECT_EQ(CodigoUFReferencia(u"XX"_s), 0);
    EXPECT_EQ(AnoMesEmissao(u"05/24"_s), u"2405"_s);
}

TEST_F(TransporteTeste, AReferenciaGravadaComSeusCampos) {
    GravaReferencia(
        *db, {1, 100, u" 000123 "_s, u"1"_s, u"PI "_s, u"05/24"_s, u"1"_s, u"11222333000181"_s, {}, {}, {}, u"x"_s});
    // Trimming removes the outer blanks but keeps the leading zeros.
    EXPECT_EQ(ReferenciasDoDocumento(*db, 1, 100), QStringList{u"000123"_s});
    // In SQL a null operand makes the whole concatenation null, so one comparison also proves that
    // no column was left null. PI became 22 and 05/24 became 2405 on the way in.
    EXPECT_EQ(
        valor(
            "select trim(ufemit) || '|' || trim(aammemi) || '|' || trim(modelo) || '|' || trim(serie) || '|' || ordemecf from nfref")
            .toString(),
        u"22|2405|1|1|0"_s);
}
