#pragma once
// The label screens on a database of a few products, with LPT1 of the
// program's port table mapped to a file and confetq.ini written as each test
// says.

#include "app/testing/datamodulefixture.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/screens.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

class LabelScreens : public DataModuleFixture {
protected:
    QString printerFile() const { return database.folder() + QStringLiteral("/lpt1.prn"); }

    void SetUp() override {
        startDataModule(QStringLiteral("[PORTAS]\nLPT1=file:") + printerFile() + u'\n');
        addProduct(10, "PRODUTO DEZ", "7891000000107", "10.00");
        addProduct(11, "PRODUTO ONZE", "7891000000114", "11.00");
        addProduct(12, "ARROZ DOZE", "7891000000121", "12.00");
        addProduct(13, "PRODUTO TREZE", "7891000000138", "13.00");
    }

    void addProduct(int code, const QString& description, const QString& barcode, const char* price,
                    const char* cost = "0", const char* stock = "0") {
        db->execute(
            "insert into produtos (pro_codigo, descricao, pro_codbarras, preco, prprazo, custo, qtdatual) "
            "values (:c, :d, :b, cast(:p as numeric(18,3)), 0, cast(:k as numeric(18,3)), "
            "cast(:q as numeric(18,2)))",
            {{"c", code}, {"d", description}, {"b", barcode}, {"p", price}, {"k", cost}, {"q", stock}});
    }

    // confetq.ini of the program folder: [Dados] and these lines.
    void writeLabelSettings(const QByteArray& lines) {
        QFile file(database.folder() + QStringLiteral("/confetq.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Dados]\r\nPorta=LPT1\r\n" + lines);
    }

    // What the printer got so far; empty when nothing was sent.
    QByteArray printed() const {
        QFile file(printerFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void clearPrinted() const { QFile::remove(printerFile()); }

    // "Emitir" with this quantity; the messages shown, in order, each answered Ok.
    template <class Screen>
    QStringList emitir(Screen& form, const QString& quantity, int dialogsExpected = 0) {
        ScriptedDialogs answers;
        for (int i = 0; i < dialogsExpected; ++i) answers.add(Answer::Ok);
        form.Edit2->setText(quantity);
        form.BitBtn1->click();
        return answers.texts();
    }

    int currentCode(const Dataset& list) const;
};
