#include "masterdata/tests/lookupfixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

void MasterdataFixture::SetUp() { StartedDataModule::SetUp(); }

void MasterdataFixture::addProducts() {
    db->execute(u"insert into grupo (codigo, nome, estoque) values (1, 'FERRAGENS', 'S')"_s);
    const char* rows[] = {
        "insert into produtos (pro_codigo, descricao, referencia, preco, prprazo, qtdatual, gru_codigo, materiaprima, "
        "ativo, pro_prodref, pro_codbarras) values (1, 'PARAFUSO A', 'R1', 10, 11, 5, 1, 'S', 'N', 10, '789001')",
        "insert into produtos (pro_codigo, descricao, preco, qtdatual, gru_codigo, materiaprima, ativo, pro_prodref) "
        "values (2, 'parafuso b', 20, 0, 1, 'S', 'N', 10)",
        "insert into produtos (pro_codigo, descricao, referencia, preco, qtdatual, gru_codigo, materiaprima, ativo) "
        "values (3, 'PORCA D''AGUA', 'R3', 30, 3, 1, 'S', 'S')",
        "insert into produtos (pro_codigo, descricao, referencia, preco, qtdatual, gru_codigo, materiaprima, ativo) "
        "values (4, 'ARRUELA', 'R4', 40, 0, 1, 'S', 'N')",
        "insert into promocao (pro_codigo, pro_inicio, pro_fim, pro_precov) "
        "values (4, current_date - 1, current_date + 1, 35)",
    };
    for (const char* row : rows) db->execute(QString::fromUtf8(row));
}

int MasterdataFixture::count(const QString& sql) { return db->value(sql).toInt(); }

void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key(key), modifiers);
}
