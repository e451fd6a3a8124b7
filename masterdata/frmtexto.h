#pragma once
// Tfrmtexto: the standard invoice texts (TEXTO). Opened with Tag 1 it is a
// picker: Enter on a text closes it with Tag 2, CodigoCliFor the text's code
// and tbltexto on the text.

#include "app/frmpai.h"

class DBEdit;
class DBGrid;
class DBMemo;
class QLineEdit;

class Tfrmtexto : public Tfrmpai {
    Q_OBJECT
public:
    explicit Tfrmtexto(QWidget* parent = nullptr);

    DBEdit* edtdescricao;
    DBMemo* memtexto;
    QWidget* Lista;
    QLineEdit* edtpesquisa;
    DBGrid* DBGrid1;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void btnincluirClick() override;
    void btnalterarClick() override;
    void btngravarClick() override;
    void btnprocurarClick() override;

    void listShown();
    void edtpesquisaChange(const QString& text);
    void DBGrid1TitleClick(const QString& field);

private:
    void reorder(const QString& field);
};
