#pragma once
// Tfrmcompro ("Compromissos Financeiros"): the payables and receivables still
// open in a range of due dates, by what is still owed; Enter or a double click on
// an entry opens its supplier's or client's account on it.

#include "platform/ui/form.h"

#include <memory>

class Dataset;
class DBGrid;
class MaskEdit;
class QLabel;

class Tfrmcompro : public Form {
    Q_OBJECT
public:
    explicit Tfrmcompro(QWidget* parent = nullptr);
    ~Tfrmcompro() override;

    MaskEdit *edtdata1, *edtdata2;
    DBGrid *grdpagar, *grdreceber;
    QLabel *lbltotpagar, *lbltotreceber;
    std::unique_ptr<Dataset> tblpagar, tblreceber;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
    // Leaving "ao dia": both lists again.
    void edtdata2Exit();
    void grdpagarDblClick();
    void grdreceberDblClick();

private:
    void refresh(Dataset& list);
};
