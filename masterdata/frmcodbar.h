#pragma once
// Tfrmcodbar: the extra bar codes (BARRAS) of the data module's current product.

#include "platform/ui/form.h"

class DBGrid;
class QLineEdit;
class QPushButton;

class Tfrmcodbar : public Form {
    Q_OBJECT
public:
    explicit Tfrmcodbar(QWidget* parent = nullptr);

    DBGrid* DBGrid1;
    QLineEdit* Edit1;
    QPushButton* btnsair;

    void FormShow() override;
    void FormActivate() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void Edit1Exit();
    void deleteCode();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reopen();

    int product_ = 0;
    QString moduleSql_;  // what the data module's bar-code query was before
};
