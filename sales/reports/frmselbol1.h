#pragma once
// Tfrmselbol1, "Seleção de Clientes para Emissão de Relatório de Serviços
// Executados": prints, per client, the services behind the marked rows of
// its list, straight to the printer.

#include "platform/ui/form.h"
#include "sales/reports/servicesdone.h"

class LookupBox;
class MaskEdit;
class QCheckBox;
class QPushButton;

class Tfrmselbol1 : public Form {
    Q_OBJECT
public:
    explicit Tfrmselbol1(QWidget* parent = nullptr);

    LookupBox* combo2;
    MaskEdit *Maskdatain, *Maskdatafin;
    QCheckBox* CheckBox1;
    QPushButton *btnimprimir, *btnsair;
    QList<ServicesDoneRow> MemoryTable1;  // the list to print

    void FormActivate() override;
    void combo2Exit();
    void btnimprimirClick();

    QString empresa() const { return empresa_; }

private:
    QString empresa_ = QStringLiteral("1");
};
