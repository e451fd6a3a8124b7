#pragma once
// The main window on the started data module, with its user-control pack and
// one operator logged in through the login dialog: screens and buttons then
// answer to that operator's rights as in the program.
//
//     OperatorLogin maria({u"frmmenu/Clientes1"_s, u"Frmproduto/btnincluir"_s});
//     maria.menu().menuAction(u"Clientes1"_s)->trigger();

#include <QString>
#include <QStringList>

#include <memory>

class Tfrmmenu;

class OperatorLogin {
public:
    // The operator "operador" given `rights` ("form/component"), or every
    // right when `privileged`.
    explicit OperatorLogin(const QStringList& rights, bool privileged = false);
    ~OperatorLogin();
    OperatorLogin(const OperatorLogin&) = delete;
    OperatorLogin& operator=(const OperatorLogin&) = delete;

    Tfrmmenu& menu() const { return *menu_; }
    // The logged-in operator's rights become exactly `rights`, read again as
    // after the users screen.
    void giveOnly(const QStringList& rights);

private:
    void logIn(const QString& login, const QString& password);

    std::unique_ptr<Tfrmmenu> menu_;
};
