// The checks and normalisations of the payee and title setters, against the
// widths of the selected bank.

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/tests/testbank.h"
#include "boleto/engine/zeduboleto.h"
#include "platform/text/currency.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Throws and returns the message, or "" when nothing was thrown.
template <typename F>
QString mensagemDoErro(F&& f) {
    try {
        // A BoletoError carrying an empty message would look the same as success here. Other
        // exception types are not caught, so they reach the test framework and fail the running
        // test.
        f();
    } catch (const BoletoError& e) {
        return e.message();
    }
    return {};
}

// The framework builds a new fixture for each TEST_F, so no payee or title carries over between
// tests. SetUp registers the test bank first because SetTipoCobranca throws for a bank without a
// factory, and the built-in registry has no entry for cobBancoob.
struct Setters : ::testing::Test {
    TZEDuBoleto boleto;
    void SetUp() override { registerTestBank(); }
    void usar(TZEDuTipoCobranca tipo) {
        boleto.Banco().SetTipoCobranca(tipo);
        // Seven digits matter for Banco do Brasil: its layout refuses an empty convênio, and this
        // length selects the 10-digit nosso número.
        boleto.Cedente().Convenio = u"1234567"_s;
    }
};

// One call of SetNossoNumero under a given bank and carteira. An empty guardado does not mean that
// the field ends up empty: the test then expects the value stored before the call.
struct NossoNumeroCase {
    TZEDuTipoCobranca banco;
    const char* carteira;
    const char16_t* entrada;
    const char16_t* guardado;  // "" when refused
    const char16_t* mensagem;
};

// The 11-digit Banco do Brasil row is refused because carteira 17 has no free form: with a 7-digit
// convênio only carteira 18 may go beyond 10 digits, so the maximum stays 10.
const NossoNumeroCase kNossoNumero[] = {
    // The cooperative bank: at most 7 digits for any carteira.
    {TZEDuTipoCobranca::cobBancoob, "1", u"77", u"0000077", u""},
    {TZEDuTipoCobranca::cobBancoob, "1", u"12a3-4", u"0001234", u""},  // only the digits count
    {TZEDuTipoCobranca::cobBancoob, "1", u"1234567", u"1234567", u""},
    {TZEDuTipoCobranca::cobBancoob, "1", u"12345678", u"", u"Tamanho Máximo do Nosso Número é: 7"},
    {TZEDuTipoCobranca::cobBancoob, "1", u"", u"0000000", u""},
    // Banco do Brasil with a 7-digit convênio: 10 digits.
    {TZEDuTipoCobranca::cobBancoDoBrasil, "17", u"123", u"0000000123", u""},
    {TZEDuTipoCobranca::cobBancoDoBrasil, "17", u"12345678901", u"", u"Tamanho Máximo do Nosso Número é: 10"},
    // No bank: the base maximum of 10.
    {TZEDuTipoCobranca::cobNenhum, "", u"5", u"0000000005", u""},
};

// The bank, the convênio and the carteira are set before the number because its size depends on
// them; Banco do Brasil throws when the convênio or the carteira is still blank.
TEST_F(Setters, NossoNumeroDigitsFillAndMaximum) {
    for (const auto& c : kNossoNumero) {
        TZEDuBoleto b;
        b.Banco().SetTipoCobranca(c.banco);
        b.Cedente().Convenio = u"1234567"_s;
        TZEDuTitulo& t = b.AdicionarTitulo();
        t.SetCarteira(QString::fromLatin1(c.carteira));
        t.SetNossoNumero(u"42"_s);
        // The seed is read back instead of compared with "42" because the setter fills it to the
        // bank's width: 0000042 with 7 digits, 0000000042 with 10.
        const QString antes = t.NossoNumero();
        const QString msg = mensagemDoErro([&] { t.SetNossoNumero(QString::fromUtf16(c.entrada)); });
        const QString esperado = QString::fromUtf16(c.guardado);
        EXPECT_EQ(msg, QString::fromUtf16(c.mensagem)) << QString::fromUtf16(c.entrada).toStdString();
        // A refused value leaves the old one in place.
        EXPECT_EQ(t.NossoNumero(), esperado.isEmpty() ? antes : esperado);
    }
}

// Campo picks both the setter to call and the getter to check. Here guardado is the literal text
// expected afterwards, also for a refused value, where it is "" because nothing was stored before.
struct WidthCase {
    TZEDuTipoCobranca banco;
    enum Campo { Agencia, Conta, Carteira } campo;
    const char16_t* entrada;
    const char16_t* guardado;
    const char16_t* mensagem;
};

// Leading zeros do not count against the width: carteira 017 fits two places as 17, while 123
// would lose a real digit and is refused. The last row differs from a refusal: the field ends up
// empty and no message is raised.
const WidthCase kWidths[] = {
    {TZEDuTipoCobranca::cobBancoob, WidthCase::Agencia, u"12", u"0012", u""},
    {TZEDuTipoCobranca::cobBancoob, WidthCase::Agencia, u" 12 ", u"0012", u""},
    {TZEDuTipoCobranca::cobBancoob, WidthCase::Agencia, u"0", u"0", u""},  // 0 stays as typed
    {TZEDuTipoCobranca::cobBancoob, WidthCase::Agencia, u"12-3", u"12-3", u""},  // not a number
    {TZEDuTipoCobranca::cobBancoob, WidthCase::Agencia, u"12A", u"12A", u""},
    {TZEDuTipoCobranca::cobBancoob, WidthCase::Agencia, u"12345", u"", u"Tamanho Máximo da Agência é: 4"},
    {TZEDuTipoCobranca::cobBancoob, WidthCase::Conta, u"123456", u"000000123456", u""},
    {TZEDuTipoCobranca::cobNenhum, WidthCase::Conta, u"123456", u"0000123456", u""},
    {TZEDuTipoCobranca::cobBancoDoBrasil, WidthCase::Conta, u"1234567890123", u"", u"Tamanho Máximo da Conta é: 12"},
    {TZEDuTipoCobranca::cobBancoDoBrasil, WidthCase::Carteira, u"9", u"09", u""},
    {TZEDuTipoCobranca::cobBancoDoBrasil, WidthCase::Carteira, u"017", u"17", u""},
    {TZEDuTipoCobranca::cobBancoDoBrasil, WidthCase::Carteira, u"0", u"0", u""},
    {TZEDuTipoCobranca::cobBancoDoBrasil, WidthCase::Carteira, u"SR", u"SR", u""},
    {TZEDuTipoCobranca::cobBancoDoBrasil, WidthCase::Carteira, u"123", u"", u"Tamanho Máximo da Carteira é: 2"},
    {TZEDuTipoCobranca::cobBancoob, WidthCase::Carteira, u"01", u"1", u""},
    {TZEDuTipoCobranca::cobNenhum, WidthCase::Carteira, u"17", u"", u""},  // no bank: width 0
};

// Each row gets its own TZEDuBoleto, so a refused value leaves an empty field and not the result
// of the row before. No convênio is needed, as no nosso número is set.
TEST_F(Setters, AgencyAccountAndCarteiraWidths) {
    for (const auto& c : kWidths) {
        TZEDuBoleto b;
        b.Banco().SetTipoCobranca(c.banco);
        TZEDuTitulo& t = b.AdicionarTitulo();
        // Captures by reference and is called after the setter has run, so it sees the stored
        // text.
        auto ler = [&]() -> QString {
            switch (c.campo) {
            case WidthCase::Agencia:
                return b.Cedente().Agencia();
            case WidthCase::Conta:
                return b.Cedente().Conta();
            case WidthCase::Carteira:
                return t.Carteira();
            }
            // The three enumerators return above; this covers the path the language still allows
            // for any other value of the enum.
            return {};
        };
        // The cases must mirror those of ler. A new Campo added to one switch alone would set one
        // field and check another.
        const QString msg = mensagemDoErro([&] {
            switch (c.campo) {
            case WidthCase::Agencia:
                b.Cedente().SetAgencia(QString::fromUtf16(c.entrada));
                break;
            case WidthCase::Conta:
                b.Cedente().SetConta(QString::fromUtf16(c.entrada));
                break;
            case WidthCase::Carteira:
                t.SetCarteira(QString::fromUtf16(c.entrada));
                break;
            }
        });
        EXPECT_EQ(msg, QString::fromUtf16(c.mensagem)) << QString::fromUtf16(c.entrada).toStdString();
        EXPECT_EQ(ler(), QString::fromUtf16(c.guardado)) << QString::fromUtf16(c.entrada).toStdString();
    }
}

// The payee type decides whether entrada is checked as a CNPJ or a CPF. As with the nosso número
// cases, an empty guardado stands for a refusal that keeps the earlier document.
struct DocumentoCase {
    TZEDuPessoaCedente tipo;
    const char16_t* entrada;
    const char16_t* guardado;
    const char16_t* mensagem;
};

// 11.222.333/0001-81 and 111.444.777-35 are valid: their check digits were
// computed by hand with the registry's modulo-11 weights.
const DocumentoCase kDocumentos[] = {
    {TZEDuPessoaCedente::pJuridica, u"11.222.333/0001-81", u"11.222.333/0001-81", u""},
    {TZEDuPessoaCedente::pJuridica, u"11222333000181", u"11.222.333/0001-81", u""},
    {TZEDuPessoaCedente::pJuridica, u"911222333000181", u"11.222.333/0001-81", u""},  // last 14 count
    {TZEDuPessoaCedente::pJuridica, u"1122233300018", u"", u"CNPJ deve ter 14 dígitos. (Apenas números)"},
    {TZEDuPessoaCedente::pJuridica, u"11222333000182", u"", u"CNPJ inválido."},
    {TZEDuPessoaCedente::pJuridica, u"00000000000000", u"", u"CNPJ inválido."},
    {TZEDuPessoaCedente::pFisica, u"11144477735", u"111.444.777-35", u""},
    {TZEDuPessoaCedente::pFisica, u"1114447773", u"", u"CPF deve ter 11 dígitos. (Apenas números)"},
    {TZEDuPessoaCedente::pFisica, u"111.444.777-36", u"", u"CPF inválido."},
    {TZEDuPessoaCedente::pFisica, u"22222222222", u"", u"CPF inválido !"},
};

// All rows share the fixture's payee, so each one first puts back a known valid CNPJ. A refusal
// can then be told from a value left by the row before.
TEST_F(Setters, PayeeDocumentChecksAndFormatting) {
    for (const auto& c : kDocumentos) {
        TZEDuCedente& cedente = boleto.Cedente();
        // The type has to return to pJuridica before the seed is stored, since the previous row
        // may have left pFisica, under which a 14-digit number is not a valid document.
        cedente.TipoInscricao = TZEDuPessoaCedente::pJuridica;
        cedente.SetCNPJCPF(u"11222333000181"_s);
        cedente.TipoInscricao = c.tipo;
        const QString msg = mensagemDoErro([&] { cedente.SetCNPJCPF(QString::fromUtf16(c.entrada)); });
        EXPECT_EQ(msg, QString::fromUtf16(c.mensagem)) << QString::fromUtf16(c.entrada).toStdString();
        const QString esperado = QString::fromUtf16(c.guardado);
        // Refused CPF rows also expect the seeded CNPJ: changing TipoInscricao alone neither
        // checks nor clears the document already stored.
        EXPECT_EQ(cedente.CNPJCPF(), esperado.isEmpty() ? u"11.222.333/0001-81"_s : esperado);
    }
    // No digits clears the field without a message.
    boleto.Cedente().SetCNPJCPF(u"--"_s);
    // The last row was a refused CPF, so the field still held the seeded CNPJ and there was
    // something to clear.
    EXPECT_EQ(boleto.Cedente().CNPJCPF(), u"");
}

// The setter rounds to two decimals, with an exact half going to the even digit. In 10,1251 the
// part beyond the cents is 0,0051, more than half a cent, so the even 2 still goes up to 3.
TEST_F(Setters, ValueRoundsByAbntRule) {
    TZEDuTitulo& t = boleto.AdicionarTitulo();
    const struct {
        const char16_t* entrada;
        const char16_t* guardado;
    } casos[] = {
        {u"10,125", u"10,12"},  // lone 5 after an even digit: down
        {u"10,135", u"10,14"},  // lone 5 after an odd digit: up
        {u"10,1251", u"10,13"},  // more than half: up
        {u"10,1249", u"10,12"}, {u"0", u"0,00"},
    };
    for (const auto& c : casos) {
        // The parse result is dereferenced directly, so every entrada in the table must be text
        // that Currency::parse accepts.
        t.SetValorDocumento(*Currency::parse(QString::fromUtf16(c.entrada)));
        // Formatting with four decimals shows any fraction of a cent that survived: 10,125 must
        // read 10,1200, whereas a two-decimal format could hide a missing rounding.
        EXPECT_EQ(t.ValorDocumento().format(4), QString::fromUtf16(c.guardado) + u"00"_s)
            << QString::fromUtf16(c.entrada).toStdString();
    }
}

// Both titles belong to the same boleto and so share its bank. The checks on the first title must
// come before the second call of usar, which changes the accepted codes.
TEST_F(Setters, InterestCodeMustBeAcceptedByTheBank) {
    const QString recusado = u"Código de Mora/Juros informado não é permitido para este banco!"_s;
    usar(TZEDuTipoCobranca::cobBancoDoBrasil);  // accepts "123"
    TZEDuTitulo& bb = boleto.AdicionarTitulo();
    EXPECT_EQ(mensagemDoErro([&] { bb.SetCodigoMora(u"3"_s); }), u"");
    EXPECT_EQ(mensagemDoErro([&] { bb.SetCodigoMora(u"12"_s); }), u"");  // a substring of the list passes
    EXPECT_EQ(mensagemDoErro([&] { bb.SetCodigoMora(u"0"_s); }), recusado);
    // The refused "0" has left the earlier "12" in place.
    EXPECT_EQ(bb.CodigoMora(), u"12");
    EXPECT_EQ(mensagemDoErro([&] { bb.SetCodigoMora(u""_s); }), recusado);  // a set code cannot be cleared
    usar(TZEDuTipoCobranca::cobBancoob);  // accepts "012"
    TZEDuTitulo& sicoob = boleto.AdicionarTitulo();
    // The same "3" passed under Banco do Brasil, so this refusal shows that the list comes from
    // the bank selected at the time of the call.
    EXPECT_EQ(mensagemDoErro([&] { sicoob.SetCodigoMora(u"3"_s); }), recusado);
    EXPECT_EQ(mensagemDoErro([&] { sicoob.SetCodigoMora(u"0"_s); }), u"");
    EXPECT_EQ(sicoob.CodigoMora(), u"0");
}

// DataProtesto, DiasDeProtesto and TipoDiasProtesto are assigned directly and SetVencimento works
// out the missing one of date and days. The inputs therefore have to be in place before the due
// date is set.
TEST_F(Setters, DueDateKeepsProtestDateAndDaysInLine) {
    TZEDuTitulo& t = boleto.AdicionarTitulo();
    // Calendar days: 10 days between 02/03/2026 and 12/03/2026.
    t.DataProtesto = QDate(2026, 3, 12);
    t.SetVencimento(QDate(2026, 3, 2));
    EXPECT_EQ(t.DiasDeProtesto, 10);
    // Working days after Friday 06/03/2026 up to Friday 13/03/2026: Mon..Fri = 5.
    TZEDuTitulo& u = boleto.AdicionarTitulo();
    u.TipoDiasProtesto = TZEDuTipoDiasProtesto::diUteis;
    u.DataProtesto = QDate(2026, 3, 13);
    // A calendar count over the same span would give 7, so a result of 5 also shows that the
    // weekend was skipped.
    u.SetVencimento(QDate(2026, 3, 6));
    EXPECT_EQ(u.DiasDeProtesto, 5);
    // Days given, no date: the 3rd working day after Friday 06/03 is Wednesday 11/03.
    TZEDuTitulo& w = boleto.AdicionarTitulo();
    w.TipoDiasProtesto = TZEDuTipoDiasProtesto::diUteis;
    w.DiasDeProtesto = 3;
    w.SetVencimento(QDate(2026, 3, 6));
    EXPECT_EQ(w.DataProtesto, QDate(2026, 3, 11));
    // Calendar days given: due date plus the days.
    TZEDuTitulo& x = boleto.AdicionarTitulo();
    x.DiasDeProtesto = 3;
    // Same due date and day count as the title before, but without diUteis: the weekend counts,
    // and the date is Monday 09/03 instead of Wednesday 11/03.
    x.SetVencimento(QDate(2026, 3, 6));
    EXPECT_EQ(x.DataProtesto, QDate(2026, 3, 9));
}

// The bank and ResponEmissao are set before the title is added, because the test expects the new
// title to reflect them without any setter being called on it.
TEST_F(Setters, NewTitleTakesBankAndPayeeDefaults) {
    usar(TZEDuTipoCobranca::cobBancoob);
    boleto.Cedente().ResponEmissao = TZEDuResponEmissao::tbBancoEmite;
    TZEDuTitulo& t = boleto.AdicionarTitulo();
    EXPECT_EQ(t.LocalPagamento, u"Pagar preferencialmente nas agências do SICOOB");
    EXPECT_EQ(t.EspecieDoc, u"DM");
    EXPECT_EQ(t.Aceite, TZEDuAceite::atNao);
    EXPECT_EQ(t.CarteiraEnvio, TZEDuCarteiraEnvio::tceBanco);
    EXPECT_TRUE(t.EnvioPeloBanco());
    // Compares addresses: the title must refer to this very boleto, not to a copy.
    EXPECT_EQ(&t.ZEDuBoleto(), &boleto);
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
}

}  // namespace
