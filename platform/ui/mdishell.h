#pragma once

#include <QMainWindow>

class Form;
class QMdiArea;

// The program's main window: forms opened without waiting live in its MDI area.
class MdiShell : public QMainWindow {
    Q_OBJECT
public:
    explicit MdiShell(QWidget* parent = nullptr);
    ~MdiShell() override;

    QMdiArea* mdiArea() const { return m_mdiArea; }

    // Puts the form in a child window of the MDI area, shows it and makes it
    // the active form.
    void openChild(Form* form);

    // The main window of the run, if one exists.
    static MdiShell* current();

private:
    QMdiArea* m_mdiArea;
};
