#pragma once
// What the statements and the receivables listing share: a period from
// edtdata1 to edtdata2, lists of choices that Esc sets back to "all", and a
// client typed in edtcodigo (its name in lblnome when the
// field is left) or chosen through the client picker of btnpesquisa, which
// hands it back on the next activation (Tag 2). Tag 1, set after a print,
// closes the screen on its next activation. Each prints through btnimprimir
// and closes through btnsair.

#include "platform/ui/form.h"

#include <initializer_list>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class ClientReportForm : public Form {
    Q_OBJECT
public:
    QDateEdit* edtdata1 = nullptr;
    QDateEdit* edtdata2 = nullptr;
    QLineEdit* edtcodigo = nullptr;
    QLabel* lblnome = nullptr;
    QPushButton* btnpesquisa = nullptr;
    QPushButton* btnimprimir = nullptr;
    QPushButton* btnsair = nullptr;

    void FormActivate() override;
    virtual void btnimprimirClick() = 0;
    // Leaving "Cliente": the name, or "Cliente não encontrado!".
    bool edtcodigoExit();

protected:
    explicit ClientReportForm(QWidget* parent);
    // Creates edtdata1 and edtdata2.
    void createPeriod();
    // A list of choices whose first item, empty, means "all"; `hint` says
    // what Esc clears.
    QComboBox* createChoiceList(const QString& name, const QString& hint);
    // Esc in one of `lists` sets it back to "all": true then.
    static bool clearedOnEscape(const QKeyEvent& event, std::initializer_list<QComboBox*> lists);
    // Creates edtcodigo, lblnome and btnpesquisa where the screen builds them,
    // so that the code keeps its place in the tab order.
    void createClientChoice();
    // Once the controls exist: the picker, as a modal window or a child
    // window of the main one, and the check of the code when it is left.
    enum class Picker { Modal, Modeless };
    void connectClientChoice(Picker picker);
    // Creates btnimprimir, with its caption, and btnsair, both connected.
    void createPrintButtons(const QString& printCaption);
    // The two at the right of a row.
    QHBoxLayout* printButtonRow();
};
