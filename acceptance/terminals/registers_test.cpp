// Customer 77's register open on two terminals: the second save, over a row
// the first changed after the second read it, shows what changed and the
// operator chooses; nothing is written over unasked.

#include "acceptance/terminals/terminalsfixture.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/rowchanges.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/changedrowquestion.h"

using namespace Qt::StringLiterals;

namespace {

class RegisterOnTwoTerminals : public TwoTerminals {
protected:
    RegisterOnTwoTerminals() {
        reader->execute(u"insert into cliente (cli_codigo, cli_nome, cli_contato, cli_telefone) "
                        "values (77, 'ANA MARIA', 'ANA', '1111-1111')"_s);
    }
    ~RegisterOnTwoTerminals() override { setChangedRowResolver({}); }

    // The register's customer as a terminal reads it.
    std::unique_ptr<Dataset> customer(Connection& db) {
        auto rows = std::make_unique<Dataset>(&db);
        rows->setSql(u"select * from cliente where cli_codigo = 77"_s);
        rows->setUpdateTable(u"CLIENTE"_s);
        rows->setChangeCheck(true);
        rows->open();
        return rows;
    }
    static void save(Dataset& rows, const QString& contact) {
        rows.edit();
        rows.fieldByName(u"CLI_CONTATO"_s).setValue(contact);
        rows.post();
    }
    QString stored(const char* column) {
        return value(u"select %1 from cliente where cli_codigo = 77"_s.arg(QLatin1String(column))).toString();
    }

    // Terminal 2 reads; terminal 1 then saves Contato and Telefone.
    std::unique_ptr<Dataset> readBeforeTheFirstSaves() {
        auto late = customer(*second);
        auto early = customer(*first);
        early->edit();
        early->fieldByName(u"CLI_TELEFONE"_s).setValue(u"2222-2222"_s);
        early->fieldByName(u"CLI_CONTATO"_s).setValue(u"ANA EDIT"_s);
        early->post();
        return late;
    }
};

const QString WhatChanged = u"CLI_TELEFONE: 1111-1111 → 2222-2222\nCLI_CONTATO: ANA → ANA EDIT"_s;

TEST_F(RegisterOnTwoTerminals, WithNobodyToAskASaveOverAnotherTerminalsChangeIsRefused) {
    auto late = readBeforeTheFirstSaves();
    try {
        save(*late, u"BIA EDIT"_s);
        FAIL() << "the second save wrote over the first";
    } catch (const DatabaseError& refused) {
        EXPECT_EQ(refused.reason(), DatabaseError::Reason::RowChanged);
        EXPECT_TRUE(refused.message().endsWith(WhatChanged)) << refused.message().toStdString();
    }
    EXPECT_EQ(late->state(), Dataset::State::Edit);
    EXPECT_EQ(stored("cli_contato"), u"ANA EDIT"_s);
}

TEST_F(RegisterOnTwoTerminals, TheOperatorSeesWhatChangedAndSavesOverIt) {
    installChangedRowQuestion();
    auto late = readBeforeTheFirstSaves();
    {
        ScriptedDialogs answers{Answer::Yes};
        save(*late, u"BIA EDIT"_s);
        ASSERT_EQ(answers.shown().size(), 1u);
        EXPECT_TRUE(answers.shown().front().text.contains(WhatChanged)) << answers.shown().front().text.toStdString();
    }
    EXPECT_EQ(stored("cli_contato"), u"BIA EDIT"_s);
    // What the operator did not change is the first terminal's, on screen too.
    EXPECT_EQ(stored("cli_telefone"), u"2222-2222"_s);
    EXPECT_EQ(late->fieldByName(u"CLI_TELEFONE"_s).asString(), u"2222-2222"_s);
    // Saved again, the row is as it was read: no question.
    ScriptedDialogs none;
    save(*late, u"BIA"_s);
    EXPECT_EQ(stored("cli_contato"), u"BIA"_s);
}

TEST_F(RegisterOnTwoTerminals, TheOperatorDropsTheEditAndSeesTheStoredRow) {
    installChangedRowQuestion();
    auto late = readBeforeTheFirstSaves();
    ScriptedDialogs answers{Answer::No};
    EXPECT_THROW(save(*late, u"BIA EDIT"_s), DatabaseError);
    EXPECT_EQ(stored("cli_contato"), u"ANA EDIT"_s);
    EXPECT_EQ(late->state(), Dataset::State::Browse);
    EXPECT_EQ(late->fieldByName(u"CLI_CONTATO"_s).asString(), u"ANA EDIT"_s);
    EXPECT_EQ(late->fieldByName(u"CLI_TELEFONE"_s).asString(), u"2222-2222"_s);
}

}  // namespace
