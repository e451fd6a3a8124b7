// Boletos issued on a terminal while another terminal is at work on the
// same receivables.

#include "acceptance/terminals/terminalsfixture.h"
#include "acceptance/tests/operator.h"
#include "app/globals.h"
#include "boleto/screens/tfrmselbol.h"
#include "boleto/screens/worklistmodel.h"
#include "platform/db/databaseerror.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/screens.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

class BoletoIssueOnAServer : public TerminalOnAServer {
protected:
    BoletoIssueOnAServer() {
        other->execute(u"insert into cidade (cid_codigo, cid_nome) values (1, 'ARARAQUARA')"_s);
        other->execute(
            u"insert into cliente (cli_codigo, cli_nome, cli_cpf, cid_codigo, cli_endereco, cli_endnumero, "
            "cli_cep, cli_estado) values (10, 'ANA PAULA', '123.456.789-09', 1, 'RUA UM', '5', '14800-000', 'SP')"_s);
        other->execute(
            u"insert into confboleto (empresa, banco, carteira, convenio, agencia, digagencia, conta, digconta, "
            "codcedente, digitocodced, visualizar, sequencia) values (1, '756', '1', '123', '3040', '1', '12345', "
            "'6', '998877', '1', 'S', 100)"_s);
        first = receivable(u"10,00"_s);
        second = receivable(u"20,00"_s);
    }
    int receivable(const QString& debit) {
        return other
            ->query(u"insert into receber (emp_codigo, cli_codigo, ctr_debito, ctr_data, ctr_vencto, ctr_enviar) "
                    "values (1, 10, :deb, cast(shop_now() as date), cast(shop_now() as date), 'F') returning ctr_lcto"_s,
                    {{u"deb"_s, currencyValue(*Currency::parse(debit))}})
            .rows.front()
            .front()
            .toInt();
    }
    // Each row of the list: its amount and its mark.
    QStringList listed(const Tfrmselbol& form) {
        QStringList rows;
        const QAbstractItemModel& grid = *form.wwDBGrid1->model();
        for (int row = 0; row < grid.rowCount(); ++row)
            rows << grid.index(row, 3).data().toString() + u' ' + form.workList().rows().at(row).CTR_ENVIAR;
        return rows;
    }
    int boletos() { return value(u"select count(*) from boleto"_s).toInt(); }
    QVariant bankNumber(int entry) {
        return value(u"select ctr_nossonum from receber where ctr_lcto = :l"_s, {{u"l"_s, entry}});
    }
    QVariant value(const QString& sql, const Params& params = {}) { return other->value(sql, params); }

    int first = 0, second = 0;
};

// The other terminal changed the second receivable and holds the first: the
// run issues nothing, says so in one line, and the list shows both as
// stored, the first still marked as the operator left it, the second to be
// marked again. Once the other terminal is done, the first is issued.
TEST_F(BoletoIssueOnAServer, ARunMeetingAnotherTerminalIssuesNothingAndReadsTheListAgain) {
    FormHandle<Tfrmselbol> form(new Tfrmselbol);
    showScreen(*form);
    ASSERT_TRUE(op::pick(form->combo2, u"EMPRESA"_s));
    op::focus(form->Edit2);
    op::tab();  // the list loads as the messages are left
    ASSERT_EQ(listed(*form), (QStringList{u"10,00 F"_s, u"20,00 F"_s}));
    op::click(form->BitBtn1);  // "Selecionar Todos"
    ASSERT_EQ(listed(*form), (QStringList{u"10,00 T"_s, u"20,00 T"_s}));

    other->execute(u"update receber set ctr_debito = 25 where ctr_lcto = :l"_s, {{u"l"_s, second}});
    other->beginTransaction();
    other->execute(u"update receber set ctr_obsv = 'EM USO' where ctr_lcto = :l"_s, {{u"l"_s, first}});
    {
        ScriptedDialogs answers{Answer::No, Answer::Ok};  // issued, not printed; the refusal
        op::click(form->btnimprimir);
        EXPECT_EQ(answers.texts(), (QStringList{u"Deseja emitir os boletos?"_s, LockConflictText}));
    }
    EXPECT_EQ(boletos(), 0);
    EXPECT_EQ(listed(*form), (QStringList{u"10,00 T"_s, u"25,00 F"_s}));
    // Nothing issued took no nosso número.
    EXPECT_EQ(value(u"select sequencia from confboleto"_s).toInt(), 100);

    other->rollback();
    {
        ScriptedDialogs answers{Answer::No};
        op::click(form->btnimprimir);
    }
    EXPECT_EQ(boletos(), 1);
    EXPECT_EQ(bankNumber(first).toString(), u"0000101"_s);
    EXPECT_TRUE(bankNumber(second).isNull());
}

// A run of the other terminal holds the account's numbers while it writes:
// a run here at that moment is refused and takes none; the numbers of the
// account go on from the last issued, with no gap.
TEST_F(BoletoIssueOnAServer, ARunRefusedWhileTheAccountIsHeldTakesNoNumber) {
    FormHandle<Tfrmselbol> form(new Tfrmselbol);
    showScreen(*form);
    ASSERT_TRUE(op::pick(form->combo2, u"EMPRESA"_s));
    op::focus(form->Edit2);
    op::tab();
    op::click(form->BitBtn1);

    other->beginTransaction();
    other->execute(u"update confboleto set numarq = coalesce(numarq, 0) + 1"_s);  // a file being written
    {
        ScriptedDialogs answers{Answer::No, Answer::Ok};
        op::click(form->btnimprimir);
        EXPECT_EQ(answers.texts(), (QStringList{u"Deseja emitir os boletos?"_s, LockConflictText}));
    }
    other->rollback();
    EXPECT_EQ(boletos(), 0);
    EXPECT_EQ(value(u"select sequencia from confboleto"_s).toInt(), 100);
    {
        ScriptedDialogs answers{Answer::No};
        op::click(form->btnimprimir);
    }
    EXPECT_EQ(value(u"select list(bol_boleto, ',') from (select bol_boleto from boleto order by bol_boleto)"_s)
                  .toString(),
              u"101,102"_s);
    EXPECT_EQ(value(u"select sequencia from confboleto"_s).toInt(), 102);
}

}  // namespace
