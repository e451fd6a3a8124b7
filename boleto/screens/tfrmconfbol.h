#pragma once
// Tfrmconfbol: the boleto configurations (CONFBOLETO) of every company, one
// register row each, on the data module's configuration dataset.

#include "app/frmpai.h"
#include "platform/db/datasetevent.h"

class DBComboBox;
class DBEdit;
class DBLookupComboBox;
class DBRadioGroup;
class DataSource;
class QPlainTextEdit;

class Tfrmconfbol : public Tfrmpai {
    Q_OBJECT
public:
    explicit Tfrmconfbol(QWidget* parent = nullptr);

    // The banks offered, "number - name"; BANCO keeps the number.
    static QStringList bancos();

    DataSource* dtsempresa;
    DBLookupComboBox* dblempresa;
    DBComboBox* DBComboBox1 = nullptr;
    QPlainTextEdit* Memo1;
    DBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9;
    DBRadioGroup* DBRadioGroup1;
    DBComboBox* DBComboBox2 = nullptr;

    void FormShow() override;
    void dtsStateChange() override;
    void btnincluirClick() override;
    void btnalterarClick() override;

private:
    DatasetEvent::Token rowChecked_;
};
