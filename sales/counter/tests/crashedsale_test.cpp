// A sale cut off at the counter by a crash or a pulled plug: the program is
// killed with an item stored, started again, and the sale is there with its
// total, brought back to the counter by its number.

#include "app/globals.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbgrid.h"
#include "sales/counter/tests/counterfixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class CrashedSale : public CounterFixture {
protected:
    // The counter program on this test's database, killed once it has
    // stored an item of product `code`; answers the document it was on.
    int sellAndKill(const QString& code) {
        // The embedded database is one program's at a time.
        dmvend = nullptr;
        module.reset();
        db->close();
        QProcess counter;
        counter.setProcessChannelMode(QProcess::MergedChannels);
        counter.start(QCoreApplication::applicationDirPath() + u"/crashcounter"_s, {database.folder(), code});
        if (!counter.waitForStarted()) return 0;
        QString said;
        const QRegularExpression stored(u"^no meio (\\d+)$"_s, QRegularExpression::MultilineOption);
        while (!stored.match(said).hasMatch() && counter.waitForReadyRead(60000))
            said += QString::fromUtf8(counter.readAll());
        counter.kill();
        counter.waitForFinished();
        db->open();
        startDataModule();
        const QRegularExpressionMatch match = stored.match(said);
        if (!match.hasMatch()) ADD_FAILURE() << said.toStdString();
        return match.captured(1).toInt();
    }
};

TEST_F(CrashedSale, ASaleCutOffIsOfferedBackAndFoundAgainWithItsTotal) {
    addProduct({.code = 10, .description = u"ARROZ AGULHINHA"_s, .preco = 30});
    const int number = sellAndKill(u"10"_s);
    ASSERT_GT(number, 0);
    const Params document{{u"orc"_s, number}};
    EXPECT_EQ(value(u"select onf_total from orcamento where orc_numero = :orc"_s, document).value<Currency>(),
              Currency(30));
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orc"_s, document), 1);

    // Offered as the counter opens; declined, it stays for F6.
    const QString offer =
        u"A venda %1 deste terminal não foi concluída (1 item, total R$ 30,00).\nDeseja retomá-la agora?"_s.arg(number);
    {
        ScriptedDialogs answers{Answer::No};
        FormHandle<Tfrmbalcao0> form = openCounter();
        EXPECT_EQ(answers.texts(), QStringList{offer});
        EXPECT_EQ(DocumentoAberto, 0);
        typeAndPress(*form, QString::number(number), Qt::Key_F6);
        EXPECT_EQ(NumeroOrcamento, number);
        EXPECT_EQ(form->dbgitens->model()->rowCount(), 1);
        EXPECT_TRUE(form->lbltotal->text().contains(u"30,00"_s)) << form->lbltotal->text().toStdString();
    }
    // Left on the screen when it closed, it is offered again and taken up.
    ScriptedDialogs answers{Answer::Yes};
    FormHandle<Tfrmbalcao0> form = openCounter();
    EXPECT_EQ(answers.texts(), QStringList{offer});
    EXPECT_EQ(NumeroOrcamento, number);
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_EQ(form->dbgitens->model()->rowCount(), 1);
}

}  // namespace
