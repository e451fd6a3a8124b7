#pragma once
// The rights of one user or profile: every right the program offers, grouped
// by menu or form, ticked when given.

#include "platform/security/ucuserstore.h"
#include "platform/ui/form.h"

class QTreeWidget;
class QTreeWidgetItem;
struct UCRight;

class UCRightsForm : public Form {
    Q_OBJECT
public:
    UCRightsForm(UCUserStore& store, const QList<UCRight>& offered, const UCUser& target, QWidget* parent = nullptr);

    // Ticks or clears one right; false when the form does not offer it.
    bool setGiven(const QString& formName, const QString& componentName, bool given);
    // Saves the ticked rights and closes with mrOk.
    void save();

private:
    // The items of rights, leaving out group and form headings.
    QList<QTreeWidgetItem*> rightItems() const;
    QTreeWidgetItem* itemOf(const QString& formName, const QString& componentName) const;

    UCUserStore& store_;
    UCUser target_;
    QList<UCRightKey> notOffered_;  // given earlier, no longer offered: kept as they are
    QTreeWidget* trvDireitos;
};
