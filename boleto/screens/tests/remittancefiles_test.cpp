// The remittance files of the issue screen: every run writes a file of its
// own and names it; a file already on disk, another bank's of the same day or
// one whose number a run that died never stored, is never written over. A
// payer without a UF, whom the bank refuses, is refused by name first.

#include "boleto/screens/tfrmselbol.h"

#include "acceptance/tests/operator.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "boleto/screens/boletonumbering.h"
#include "boleto/screens/storedboleto.h"
#include "platform/clock/shopclock.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/shopclockat.h"
#include "platform/text/cep.h"
#include "remittancelayout.h"
#include "screenfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

class RemittanceFiles : public BoletoScreenFixture {
protected:
    std::unique_ptr<Tfrmselbol> form;
    QDate today = shopToday();

    void SetUp() override {
        BoletoScreenFixture::SetUp();
        configure(2, "756", "1", "123456");
        configure(2, "001", "17-19", "1234567");
        db->execute("insert into cidade (cid_codigo, cid_nome, cid_estado) values (2, 'UBERABA', 'MG')");
        db->execute(
            "insert into cliente (cli_codigo, cli_nome, cli_cpf, cid_codigo, cli_endereco, cli_endnumero, "
            "cli_cep, cli_estado) values (20, 'BETO MINEIRO', '529.982.247-25', 2, 'RUA TRES', '7', '38010-000', "
            "'MG')");
        start();
    }

    // The screen as its menu entry opens it.
    void start() {
        form = std::make_unique<Tfrmselbol>();
        form->show();  // which runs FormShow
    }

    // The day's entries of `customer` (all customers with 0) listed on the
    // carteira, every one not issued before marked, "Arquivo de Remessa" ticked.
    void markForRemittance(const char* carteira, int customer) {
        EXPECT_TRUE(op::pick(form->combo2, "LOJA DOIS"));
        op::tab();
        EXPECT_TRUE(op::pick(form->DBLookupComboBox1, carteira));
        op::fill(form->Edit3, customer ? QString::number(customer) : QString());
        op::fill(form->Edit2, form->Edit2->text());  // on to the list: it loads
        op::click(form->BitBtn1);
        if (!form->CheckBox5->isChecked()) op::click(form->CheckBox5);
    }
    // The same, then "Emitir" answered by `answers`; what the screen said
    // besides its question.
    QStringList remit(const char* carteira, int customer, std::initializer_list<ScriptedAnswer> answers) {
        markForRemittance(carteira, customer);
        ScriptedDialogs said(answers);
        op::click(form->btnimprimir);
        QStringList texts = said.texts();
        if (!texts.isEmpty() && texts.first() == "Deseja emitir os boletos?") texts.removeFirst();
        return texts;
    }
    QStringList remit(const char* carteira, int customer) {
        return remit(carteira, customer, {Answer::Yes, Answer::Ok});
    }

    QString folder() const { return remittanceFolder(gPastaSistema, 2); }
    QString file(int number) const { return QDir(folder()).filePath(remittanceFileName(today, number)); }
    static QString written(const QString& path) {
        return "O arquivo foi gerado com sucesso.\r" + QDir::toNativeSeparators(path);
    }
    QVariant numarq(const char* bank) {
        return db->value("select numarq from confboleto where banco = :b", {{"b", bank}});
    }
    int count(const char* sql) { return db->value(sql).toInt(); }
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// SICOOB's file of the day is CB<ddmm>01 (its first); Banco do Brasil's first
// file of the same day would take that name: it takes the next name, and
// its header still carries its own first number, which the bank checks.
// Each bank's file reads back whole, with its own payer and UF.
TEST_F(RemittanceFiles, TwoBanksOfTheSameDayKeepTheirFilesEachNamed) {
    addReceivable(2, 20, "150,00", today);
    addReceivable(2, 10, "80,00", today);
    EXPECT_EQ(remit("756 - 1", 20), QStringList{written(file(1))});
    const QByteArray sicoob = bytes(file(1));
    EXPECT_EQ(remit("001 - 17-19", 10), QStringList{written(file(2))});
    saveScreenshot(*form, "boleto_issue_second_bank");
    EXPECT_EQ(bytes(file(1)), sicoob);
    EXPECT_EQ(numarq("756").toInt(), 1);
    EXPECT_EQ(numarq("001").toInt(), 1);

    struct Expected {
        const RemittanceLayout& layout;
        QString path, payer, state, fileNumber;
        qint64 cents;
    };
    for (const Expected& e : {Expected{SicoobCnab400, file(1), "BETO MINEIRO", "MG", "0000001", 15000},
                              Expected{BancoDoBrasilCnab240, file(2), "ANA PAULA", "SP", "000001", 8000}}) {
        SCOPED_TRACE(e.layout.configuration);
        const QStringList records = remittanceRecords(e.path);
        const BankReading reading = e.layout.read(records);
        EXPECT_TRUE(reading.refusals.isEmpty()) << reading.refusals.join("; ").toStdString();
        EXPECT_EQ(reading.fileNumber, e.fileNumber);
        EXPECT_EQ(reading.titles, 1);
        EXPECT_EQ(reading.cents, e.cents);
        const QString payer = e.layout.payerOf(records);
        EXPECT_EQ(e.layout.name.of(payer).trimmed(), e.payer);
        EXPECT_EQ(e.layout.state.of(payer), e.state);
    }
}

// In the shop's evening and the first hour of its next day, on a computer
// kept on UTC and on a terminal in Tokyo: each bank's file of the run is
// named for the shop's day and its header dated that day (and hour, where
// the layout has one), and the boletos are documents processed that day.
TEST_F(RemittanceFiles, TheFilesAndBoletosOfARunAreOfTheShopsDay) {
    int customer = 30;
    onEachShopClock([&](const ShopClockCase& c) {
        const QDate day = c.shopInstant.date();
        struct Bank {
            const char* carteira;
            Columns date;
            QString dateFormat;
            Columns hour;
        };
        for (const Bank& bank : {Bank{"756 - 1", {95, 100}, QStringLiteral("ddMMyy"), {}},
                                 Bank{"001 - 17-19", {144, 151}, QStringLiteral("ddMMyyyy"), {152, 157}}}) {
            SCOPED_TRACE(bank.carteira);
            ++customer;
            db->execute("insert into cliente (cli_codigo, cli_nome, cli_cpf, cid_codigo, cli_endereco, cli_endnumero, "
                        "cli_cep, cli_estado) values (:c, 'CLIENTE ' || :c, '529.982.247-25', 2, 'RUA TRES', '7', "
                        "'38010-000', 'MG')",
                        {{"c", customer}});
            addReceivable(2, customer, "150,00", day);
            start();  // its dates proposed on the shop's day
            markForRemittance(bank.carteira, customer);
            ScriptedDialogs said{Answer::Yes, Answer::Ok};
            op::click(form->btnimprimir);
            const QString path = writtenFile(said.texts());
            ASSERT_FALSE(path.isEmpty()) << said.texts().join(" | ").toStdString();
            EXPECT_TRUE(QFileInfo(path).fileName().startsWith("CB" + day.toString("ddMM"))) << path.toStdString();
            const QString header = remittanceRecords(path).value(0);
            EXPECT_EQ(bank.date.of(header), day.toString(bank.dateFormat)) << header.toStdString();
            if (bank.hour.first > 0) {
                const QTime hour = QTime::fromString(bank.hour.of(header), "HHmmss");
                EXPECT_LE(qAbs(c.shopInstant.time().secsTo(hour)), 300) << header.toStdString();
            }
            const TListadeBoletos& titles = form->engines().zedu.ListadeBoletos();
            ASSERT_FALSE(titles.isEmpty());
            EXPECT_EQ(titles[0].DataDocumento, day);
            EXPECT_EQ(titles[0].DataProcessamento.date(), day);
            EXPECT_EQ(db->value("select cast(max(bol_envio) as date) from boleto").toDate(), day);
        }
    });
}

// A run whose file fails (here a payee without its account digit) tells why,
// keeps its file number, and leaves the file of the day that has the name it
// would have taken as it was.
TEST_F(RemittanceFiles, AFailedFileLeavesTheFileOfItsNameAlone) {
    addReceivable(2, 20, "150,00", today);
    addReceivable(2, 10, "80,00", today);
    EXPECT_EQ(remit("756 - 1", 20), QStringList{written(file(1))});
    const QByteArray sicoob = bytes(file(1));
    db->execute("update confboleto set digconta = null where banco = '001'");
    EXPECT_EQ(remit("001 - 17-19", 10), QStringList{"Dígito da conta não informado"});
    EXPECT_EQ(bytes(file(1)), sicoob);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QFileInfo(file(1)).fileName()});
    EXPECT_TRUE(numarq("001").isNull());
}

// The run dies after its file is written whole and before the file number
// and the boletos sent are stored (here the commit fails at that point): the
// boletos stay issued and read as not sent, and the file waits under a name
// no upload to the bank takes, its own name held empty. The next screen,
// with no run writing a file, removes both from the folder the files are
// sent from, and names the boletos left. The run started again on the same
// database writes its file with the number the bank has not had yet: the
// bank can take one file of that number, holding the boletos live now.
TEST_F(RemittanceFiles, AFileWhoseNumberWasNotStoredIsNeverWrittenOver) {
    for (int customer : {10, 1234, 20}) addReceivable(2, customer, "50,00", today);
    // On the screen's own connection, whose commits it must see.
    Connection& screens = *dmvend->zcon;
    screens.execute("create exception PROGRAM_STOPPED 'the program stopped here'");
    screens.execute(
        "create trigger STOP_BEFORE_THE_FILE_NUMBER on transaction commit as begin "
        "if (exists(select 1 from confboleto where numarq is not null)) then exception PROGRAM_STOPPED; end");
    const QStringList died = remit("756 - 1", 0, {Answer::Yes, Answer::Ok});
    ASSERT_EQ(died.size(), 1) << died.join(" / ").toStdString();
    EXPECT_TRUE(died[0].contains("the program stopped here")) << died[0].toStdString();
    EXPECT_TRUE(numarq("756").isNull());
    EXPECT_EQ(count("select count(*) from boleto"), 3);
    const QDateTime run = db->value("select max(bol_inicio) from boleto").toDateTime();
    const QString waiting = file(1) + pendingRemittanceSuffix(run);
    EXPECT_EQ(remittanceRecords(waiting).size(), 5);  // header, three titles, trailer
    EXPECT_EQ(bytes(file(1)), QByteArray());

    screens.execute("drop trigger STOP_BEFORE_THE_FILE_NUMBER");
    {
        // The boletos not sent; nothing is left for the bank to take.
        ScriptedDialogs notice{Answer::Ok};
        start();
        ASSERT_EQ(notice.texts().size(), 1);
        EXPECT_FALSE(notice.texts()[0].contains("interrompido")) << notice.texts()[0].toStdString();
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList());
    addReceivable(2, 10, "20,00", today);
    // Customer 10's boleto of the dead run is issued again with the new entry.
    EXPECT_EQ(remit("756 - 1", 10), QStringList{written(file(1))});
    EXPECT_EQ(numarq("756").toInt(), 1);
    EXPECT_EQ(count("select count(*) from boleto where bol_status = 'E'"), 4);
    EXPECT_EQ(count("select count(*) from boleto where bol_status = 'S'"), 1);
    // What the bank takes of the folder: one file of number 1, with customer
    // 10's two entries, the one of the stopped run issued again.
    const QStringList files = QDir(folder()).entryList(QDir::Files);
    ASSERT_EQ(files, QStringList{QFileInfo(file(1)).fileName()});
    const BankReading reading = SicoobCnab400.read(remittanceRecords(file(1)));
    EXPECT_TRUE(reading.refusals.isEmpty()) << reading.refusals.join("; ").toStdString();
    EXPECT_EQ(reading.fileNumber, "0000001");
    EXPECT_EQ(reading.titles, 2);
    EXPECT_EQ(reading.cents, 5000 + 2000);
}

// A run of another terminal is writing its file (its configuration row
// held, its name held empty, its records waiting): a screen opened then
// leaves both alone and tells nothing of them. Once no run writes, what a
// run that never stored its file left is removed.
// So too the whole file a run killed while it was written left beside the
// waiting one, under a name of its own (the writer's temporary name).
TEST_F(RemittanceFiles, TheFilesOfARunStillWritingAreLeftAlone) {
    const QDateTime run = shopNow().addSecs(-5);
    const QString waiting = file(1) + pendingRemittanceSuffix(run);
    const QString cutOff = waiting + ".Xa9Tq2";
    QDir().mkpath(folder());
    for (const QString& path : {file(1), waiting, cutOff}) {
        QFile made(path);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        if (path != file(1)) made.write("01REMESSA01\r\n");
    }
    // The test's connection is the other terminal.
    db->beginTransaction();
    db->execute("update confboleto set numarq = 1 where banco = '756'");
    {
        ScriptedDialogs none;
        start();
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 3);
    db->rollback();
    {
        ScriptedDialogs none;
        start();
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList());
}

// The run stops after its file number and boletos sent are stored and before
// its file takes its name (as a stop there leaves it, set up here from a
// whole run): the next screen puts the file in its place, whole, and removes
// the file waiting from a run that stored nothing, and its empty name.
TEST_F(RemittanceFiles, AFileStoredButNotInPlaceIsPutThereByTheNextScreen) {
    addReceivable(2, 20, "150,00", today);
    EXPECT_EQ(remit("756 - 1", 20), QStringList{written(file(1))});
    const QByteArray whole = bytes(file(1));
    const QDateTime run = db->value("select bol_inicio from boleto").toDateTime();
    const QString stored = file(1) + pendingRemittanceSuffix(run);
    const QString unstored = file(3) + pendingRemittanceSuffix(run.addSecs(-60));
    ASSERT_TRUE(QFile::rename(file(1), stored));
    for (const QString& path : {file(1), file(3), unstored}) {
        QFile held(path);
        ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    }

    {
        ScriptedDialogs none;
        start();
    }
    EXPECT_EQ(bytes(file(1)), whole);
    EXPECT_FALSE(QFileInfo::exists(stored));
    EXPECT_FALSE(QFileInfo::exists(unstored));
    EXPECT_FALSE(QFileInfo::exists(file(3)));

    // The next file takes the next free name and the next number.
    addReceivable(2, 10, "80,00", today);
    EXPECT_EQ(remit("756 - 1", 10), QStringList{written(file(2))});
    EXPECT_EQ(SicoobCnab400.read(remittanceRecords(file(2))).fileNumber, "0000002");
}

// The run stops after its boletos are stored and before its file is written
// (here the folder of the files cannot be made): the boletos are in no file,
// and the next screen says so and lists their entries "N". Issued again, each
// entry's first boleto is replaced, not doubled, and the file is written;
// so again when a boleto sent is issued again by hand.
TEST_F(RemittanceFiles, BoletosLeftOutOfTheirFileAreToldAndReplacedWhenIssuedAgain) {
    const int first = addReceivable(2, 20, "150,00", today);
    addReceivable(2, 10, "80,00", today);
    QFile blocker(folder());  // a file where the folder of the files goes
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QStringList stopped = remit("756 - 1", 0, {Answer::Yes, Answer::Ok});
    ASSERT_EQ(stopped.size(), 1);
    EXPECT_TRUE(stopped[0].startsWith("Diretório inválido")) << stopped[0].toStdString();
    EXPECT_EQ(count("select count(*) from boleto where bol_envio is null"), 2);
    blocker.remove();

    QStringList told;
    {
        ScriptedDialogs notice{Answer::Ok};
        start();
        told = notice.texts();
    }
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("(BETO MINEIRO)")) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("(ANA PAULA)")) << told[0].toStdString();
    EXPECT_FALSE(told[0].contains("interrompido")) << told[0].toStdString();
    markForRemittance("756 - 1", 0);
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        op::click(form->btnimprimir);
        EXPECT_EQ(answers.texts().value(1), written(file(1)));
    }
    const auto live = [this](int entry) {
        return db
            ->value(
                "select count(*) from boleto b join receber r on r.ctr_idboleto = b.id_boleto "
                "where b.bol_status = 'E' and r.ctr_lcto = :l",
                {{"l", entry}})
            .toInt();
    };
    EXPECT_EQ(count("select count(*) from boleto where bol_status = 'E'"), 2);
    EXPECT_EQ(count("select count(*) from boleto where bol_status = 'S' and bol_envio is null"), 2);
    EXPECT_EQ(db->value("select count(*) from boleto where bol_status = 'E' and bol_arquivo = :f",
                        {{"f", QFileInfo(file(1)).fileName()}})
                  .toInt(),
              2);
    EXPECT_EQ(live(first), 1);
    EXPECT_EQ(remittanceRecords(file(1)).size(), 4);

    // Sent, listed "J"; marked again by hand and issued: still one live boleto.
    {
        ScriptedDialogs none;
        start();
    }
    EXPECT_TRUE(op::pick(form->combo2, "LOJA DOIS"));
    op::tab();
    EXPECT_TRUE(op::pick(form->DBLookupComboBox1, "756 - 1"));
    op::fill(form->Edit3, "20");
    op::fill(form->Edit2, form->Edit2->text());
    ASSERT_EQ(form->workList().rows().size(), 1);
    EXPECT_EQ(form->workList().rows()[0].CTR_ENVIAR, "J");
    op::key(Qt::Key_Space, form->wwDBGrid1);
    {
        ScriptedDialogs answers{Answer::No};
        op::click(form->btnimprimir);
    }
    EXPECT_EQ(live(first), 1);
    EXPECT_EQ(count("select count(*) from boleto where bol_status = 'E'"), 2);
}

// A boleto the bank registered and then replaced (its entry, listed "J",
// marked again and issued) is asked off in the bank's next file, beside its
// successor's registration. The bank reads the request as it reads the
// registration: the same title (account, nosso número, seu número, due date,
// value) with the layout's write-off movement in every record of it. It is
// asked once, and the list of boletos sent says in which file.
TEST_F(RemittanceFiles, AReplacedBoletoTheBankRegisteredIsAskedOffInItsNextFile) {
    struct Case {
        const RemittanceLayout& layout;
        int customer;
        QString name;
    };
    for (const Case& c : {Case{SicoobCnab400, 20, "BETO MINEIRO"}, Case{BancoDoBrasilCnab240, 10, "ANA PAULA"}}) {
        SCOPED_TRACE(c.layout.configuration);
        const int entry = addReceivable(2, c.customer, "150,00", today);
        const QString first = writtenFile(remit(c.layout.configuration, c.customer));
        ASSERT_FALSE(first.isEmpty());
        const qint64 replaced =
            db->value("select ctr_idboleto from receber where ctr_lcto = :l", {{"l", entry}}).toLongLong();

        markForRemittance(c.layout.configuration, c.customer);
        ASSERT_EQ(form->workList().rows().value(0).CTR_ENVIAR, "J");
        op::key(Qt::Key_Space, form->wwDBGrid1);
        QStringList said;
        {
            ScriptedDialogs answers{Answer::Yes, Answer::Ok};
            op::click(form->btnimprimir);
            said = answers.texts();
        }
        const QString second = writtenFile(said);
        ASSERT_FALSE(second.isEmpty()) << said.join(" / ").toStdString();
        EXPECT_TRUE(
            said.value(1).endsWith(QString("\nPedidos de baixa no arquivo: %1 (%2).").arg(replaced).arg(c.name)))
            << said.value(1).toStdString();

        const QStringList registered = remittanceRecords(first);
        const QStringList asked = remittanceRecords(second);
        const BankReading reading = c.layout.read(asked);
        EXPECT_TRUE(reading.refusals.isEmpty()) << reading.refusals.join("; ").toStdString();
        const QList<QStringList> before = c.layout.titlesOf(registered);
        const QList<QStringList> after = c.layout.titlesOf(asked);
        ASSERT_EQ(before.size(), 1);
        ASSERT_EQ(after.size(), 2);
        const QString registration = before[0][0];
        for (const QString& record : before[0]) EXPECT_EQ(c.layout.movement.of(record), "01");
        for (const QString& record : after[0]) EXPECT_EQ(c.layout.movement.of(record), "01");
        for (const QString& record : after[1]) EXPECT_EQ(c.layout.movement.of(record), "02");
        for (const Columns& field : c.layout.identity)
            EXPECT_EQ(field.of(after[1][0]), field.of(registration)) << field.first << "-" << field.last;
        // The successor is a title of its own.
        EXPECT_NE(c.layout.identity[1].of(after[0][0]), c.layout.identity[1].of(registration));

        // Asked once: the next file of the bank registers the next entry only.
        addReceivable(2, c.customer, "20,00", today);
        const QString third = writtenFile(remit(c.layout.configuration, c.customer));
        ASSERT_FALSE(third.isEmpty());
        const QList<QStringList> next = c.layout.titlesOf(remittanceRecords(third));
        ASSERT_EQ(next.size(), 1);
        EXPECT_EQ(c.layout.movement.of(next[0][0]), "01");
        EXPECT_EQ(
            db->value("select bol_status || ' ' || bol_baixaarq from boleto where id_boleto = :b", {{"b", replaced}})
                .toString(),
            "S " + QFileInfo(second).fileName());
    }
}

// The run that replaces a boleto the bank registered fails at its file (here
// a payee without its account digit): the write-off was asked in no file and
// stays due, named on the next opening, and the next file that is written
// asks for it.
TEST_F(RemittanceFiles, AWriteOffOfAFileThatFailedGoesInTheNextFile) {
    const int entry = addReceivable(2, 20, "150,00", today);
    ASSERT_FALSE(writtenFile(remit("756 - 1", 20)).isEmpty());
    const qint64 first = db->value("select ctr_idboleto from receber where ctr_lcto = :l", {{"l", entry}}).toLongLong();
    db->execute("update confboleto set digconta = null where banco = '756'");
    markForRemittance("756 - 1", 20);
    op::key(Qt::Key_Space, form->wwDBGrid1);
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        op::click(form->btnimprimir);
        EXPECT_EQ(answers.texts().value(1), "Dígito da conta não informado");
    }
    EXPECT_EQ(db->value("select bol_status from boleto where id_boleto = :b", {{"b", first}}).toString(), "S");
    db->execute("update confboleto set digconta = '6' where banco = '756'");
    {
        ScriptedDialogs notice{Answer::Ok};
        start();
        ASSERT_EQ(notice.texts().size(), 1);
        EXPECT_TRUE(notice.texts()[0].contains(QString("%1 (BETO MINEIRO)").arg(first)))
            << notice.texts()[0].toStdString();
    }
    markForRemittance("756 - 1", 20);  // the successor, not sent: "N", marked by Selecionar Todos
    QStringList said;
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        op::click(form->btnimprimir);
        said = answers.texts();
    }
    const QList<QStringList> titles = SicoobCnab400.titlesOf(remittanceRecords(writtenFile(said)));
    ASSERT_EQ(titles.size(), 2) << said.join(" / ").toStdString();
    EXPECT_EQ(SicoobCnab400.movement.of(titles[0][0]), "01");
    EXPECT_EQ(SicoobCnab400.movement.of(titles[1][0]), "02");
}

// An entry with a boleto at the bank is deleted (as the documents' "Excluir"
// and the NF-e screen's recall of a sale do): the screen tells, on opening,
// which boletos the bank still holds for no debt, and with nothing marked it
// writes a file of the write-off alone.
TEST_F(RemittanceFiles, AWriteOffIsToldAndGoesAloneWhenNothingIsMarked) {
    const int entry = addReceivable(2, 20, "150,00", today);
    const QString first = writtenFile(remit("756 - 1", 20));
    ASSERT_FALSE(first.isEmpty());
    const qint64 boleto =
        db->value("select ctr_idboleto from receber where ctr_lcto = :l", {{"l", entry}}).toLongLong();
    db->execute("delete from receber where ctr_lcto = :l", {{"l", entry}});
    {
        ScriptedDialogs notice{Answer::Ok};
        start();
        EXPECT_EQ(notice.texts(),
                  QStringList{QString("Boletos registrados no banco que não valem mais (substituídos, cancelados ou "
                                      "de contas pagas ou excluídas): %1 (BETO MINEIRO).\nO pedido de baixa de cada "
                                      "um vai no próximo arquivo de remessa do seu banco e carteira.")
                                  .arg(boleto)});
    }
    EXPECT_TRUE(op::pick(form->combo2, "LOJA DOIS"));
    op::tab();
    EXPECT_TRUE(op::pick(form->DBLookupComboBox1, "756 - 1"));
    op::click(form->CheckBox5);
    QStringList said;
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        op::click(form->btnimprimir);
        said = answers.texts();
    }
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[0],
              "Não há contas marcadas. Gravar o arquivo de remessa só com os pedidos de baixa de 1 "
              "boleto(s) que não valem mais?");
    const QStringList records = remittanceRecords(writtenFile(said));
    const BankReading reading = SicoobCnab400.read(records);
    EXPECT_TRUE(reading.refusals.isEmpty()) << reading.refusals.join("; ").toStdString();
    EXPECT_EQ(reading.fileNumber, "0000002");
    ASSERT_EQ(reading.titles, 1);
    EXPECT_EQ(SicoobCnab400.movement.of(records[1]), "02");
    EXPECT_EQ(SicoobCnab400.identity[1].of(records[1]), SicoobCnab400.identity[1].of(remittanceRecords(first)[1]));
    {
        ScriptedDialogs none;
        start();  // nothing left to tell
    }
}

// Scripted answers that, when the issue question shows, look at what a power
// cut at that moment would leave.
class StoppedAtTheQuestion : public ScriptedDialogs {
public:
    StoppedAtTheQuestion(std::function<void()> look, std::initializer_list<ScriptedAnswer> answers)
        : ScriptedDialogs(answers), look_(std::move(look)) {}
    Answer showMessage(const MessageRequest& request) override {
        if (request.text == "Deseja emitir os boletos?") look_();
        return ScriptedDialogs::showMessage(request);
    }

private:
    std::function<void()> look_;
};

// Nothing of the run is stored while its question waits: a run that dies
// there has issued nothing, and its entries are listed as before. The
// answer No then issues the boletos unprinted and writes no file.
TEST_F(RemittanceFiles, NothingIsStoredWhileTheIssueQuestionWaits) {
    addReceivable(2, 20, "150,00", today);
    markForRemittance("756 - 1", 20);
    int looked = 0;
    StoppedAtTheQuestion answers(
        [&] {
            ++looked;
            EXPECT_EQ(count("select count(*) from boleto"), 0);
            EXPECT_EQ(count("select count(*) from receber where ctr_envio is not null"), 0);
            EXPECT_TRUE(numarq("756").isNull());
        },
        {Answer::No});
    op::click(form->btnimprimir);
    EXPECT_EQ(looked, 1);
    EXPECT_EQ(count("select count(*) from boleto"), 1);
    EXPECT_EQ(count("select count(*) from receber where ctr_enviar = 'F' and ctr_envio is not null"), 1);
    EXPECT_FALSE(QDir(folder()).exists());
}

// A payer without a UF (in the address the boleto uses) is refused by name
// as one without a CEP is, before anything is written.
TEST_F(RemittanceFiles, APayerWithoutUfIsRefusedByNameAndNothingIsWritten) {
    struct Case {
        const char* what;
        const char* update;
        QString refusal;
    };
    const Case cases[] = {
        {"no UF", "update cliente set cli_estado = null where cli_codigo = 20", missingUfMessage({"BETO MINEIRO"})},
        {"a billing address without UF",
         "update cliente set cli_codend = 'AV UM 1', cli_cobcep = '38010-100', cli_codestado = ' ' "
         "where cli_codigo = 20",
         missingUfMessage({"BETO MINEIRO"})},
        {"neither CEP nor UF", "update cliente set cli_cep = '', cli_estado = '' where cli_codigo = 20",
         missingCepMessage({"BETO MINEIRO"}) + "\n" + missingUfMessage({"BETO MINEIRO"})},
    };
    addReceivable(2, 20, "150,00", today);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->execute(
            "update cliente set cli_estado = 'MG', cli_cep = '38010-000', cli_codend = null, "
            "cli_cobcep = null, cli_codestado = null where cli_codigo = 20");
        db->execute(c.update);
        EXPECT_EQ(remit("756 - 1", 20, {Answer::Ok}), QStringList{c.refusal});
        EXPECT_EQ(count("select count(*) from boleto"), 0);
        EXPECT_EQ(count("select count(*) from receber where ctr_envio is not null or ctr_nossonum is not null"), 0);
        EXPECT_TRUE(numarq("756").isNull());
        EXPECT_FALSE(QDir(folder()).exists());
    }
}

}  // namespace
