#pragma once
// The searches of receivables by a value the operator has in hand (cheque
// holder or number, boleto bank number): the entries found, and "&Detalhes"
// opening the client account on the current one. Tfrmtitular and Tfrmbaixa
// are its two screens.

#include "platform/ui/form.h"

class Dataset;
class DBGrid;
class QLineEdit;
class QPushButton;

class ReceivableLookup : public Form {
    Q_OBJECT
public:
    Dataset* qrypesq;
    DBGrid* dbpesq;
    QPushButton *btndetalhes, *btnsair;

    void FormActivate() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btndetalhesClick();

protected:
    explicit ReceivableLookup(QWidget* parent);
    // How a typed value is compared.
    enum class Match { Containing, Equal, EqualNumber };
    // A search field; leaving it with text searches by `condition` (on r.,
    // the value as :titular).
    QLineEdit* addSearchField(const QString& name, const QString& label, const QString& condition, Match match);
    // After the account screen closed.
    virtual void afterDetails() {}

    // Space in the grid opens the account as Enter does.
    bool spaceOpensDetails_ = false;

private:
    void search(const QString& condition, const QVariant& value);

    QList<QLineEdit*> fields_;
};

class Tfrmtitular : public ReceivableLookup {
    Q_OBJECT
public:
    explicit Tfrmtitular(QWidget* parent = nullptr);
    QLineEdit *edttitular, *edtcheque;
};

class Tfrmbaixa : public ReceivableLookup {
    Q_OBJECT
public:
    explicit Tfrmbaixa(QWidget* parent = nullptr);
    QLineEdit* edtnossonum;

protected:
    void afterDetails() override;
};
