/*
 * Shows the offered rights as a tree of check boxes and writes the ticked ones back to the user
 * store. The constructor builds the tree, ticks what the store already holds for the target and
 * sets aside the given rights that have no item. save joins those with the ticked items and
 * replaces the stored list. The form and component names kept in each item's data carry a right's
 * key from building to saving.
 */
#include "platform/security/ucrightsform.h"

#include "platform/security/usercontrol.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QSet>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int formRole = Qt::UserRole;
constexpr int componentRole = Qt::UserRole + 1;

// Letter case is ignored, so a right stored as "FRMVENDAS" still ticks the item offered as
// "FrmVendas".
bool sameRight(const UCRightKey& key, const QString& formName, const QString& componentName) {
    return key.formName.compare(formName, Qt::CaseInsensitive) == 0 &&
           key.componentName.compare(componentName, Qt::CaseInsensitive) == 0;
}

}  // namespace

UCRightsForm::UCRightsForm(UCUserStore& store, const QList<UCRight>& offered, const UCUser& target, QWidget* parent)
    : Form(parent), store_(store), target_(target), trvDireitos(new QTreeWidget(this)) {
    setWindowTitle(u"Direitos de %1"_s.arg(target.name));
    trvDireitos->setObjectName(u"trvDireitos"_s);
    trvDireitos->setHeaderHidden(true);

    // Rights sit under their group (the form when none); a group spanning
    // several forms shows each form apart, as captions repeat across forms.
    const auto topOf = [](const UCRight& right) { return right.group.isEmpty() ? right.formName : right.group; };
    // Counts the different forms under each top heading before any item is made, because the first
    // right already needs to know whether form headings are wanted. A group with rights from two
    // forms gets a heading for each; with one form its rights sit directly under the group. Lower
    // case makes two spellings of a form count as one.
    QHash<QString, QSet<QString>> formsOfTop;
    for (const UCRight& right : offered) formsOfTop[topOf(right)].insert(right.formName.toLower());
    QHash<QString, QTreeWidgetItem*> parents;
    const auto parentOf = [&](const UCRight& right) {
        const QString top = topOf(right);
        QTreeWidgetItem*& topItem = parents[top];
        if (!topItem) topItem = new QTreeWidgetItem(trvDireitos, {top});
        if (formsOfTop[top].size() < 2) return topItem;
        QTreeWidgetItem*& formItem = parents[top + u'\n' + right.formName.toLower()];
        if (!formItem) formItem = new QTreeWidgetItem(topItem, {right.formName});
        return formItem;
    };

    const QList<UCRightKey> given = store.rights(target.id);
    for (const UCRight& right : offered) {
        auto* item = new QTreeWidgetItem(parentOf(right), {right.caption});
        item->setData(0, formRole, right.formName);
        item->setData(0, componentRole, right.componentName);
        const bool isGiven = std::any_of(given.begin(), given.end(), [&](const UCRightKey& key) {
            return sameRight(key, right.formName, right.componentName);
        });
        item->setCheckState(0, isGiven ? Qt::Checked : Qt::Unchecked);
    }
    // Runs after the items are made, because itemOf searches the tree. Whatever it does not find
    // would be lost on saving if it were not remembered here.
    for (const UCRightKey& key : given)
        if (!itemOf(key.formName, key.componentName)) notOffered_ << key;
    trvDireitos->expandAll();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* saveButton = buttons->addButton(u"Gravar"_s, QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(u"Cancelar"_s, QDialogButtonBox::RejectRole);
    saveButton->setObjectName(u"btnGravar"_s);
    cancel->setObjectName(u"btnCancelar"_s);
    connect(saveButton, &QPushButton::clicked, this, &UCRightsForm::save);
    connect(cancel, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });

    auto* layout = new QVBoxLayout(this);
    // The label only informs: the boxes below still show and save the rights stored for the target
    // itself.
    if (target.privileged) layout->addWidget(new QLabel(u"Usuário privilegiado: tem todos os direitos."_s, this));
    layout->addWidget(trvDireitos, 1);
    layout->addWidget(buttons);
    resize(480, 560);
}

// Walks the whole tree at every depth. Headings never get formRole data, so an invalid value there
// marks them; an item for a right must set it to be saved.
QList<QTreeWidgetItem*> UCRightsForm::rightItems() const {
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(trvDireitos); *it; ++it)
        if ((*it)->data(0, formRole).isValid()) items << *it;
    return items;
}

QTreeWidgetItem* UCRightsForm::itemOf(const QString& formName, const QString& componentName) const {
    for (QTreeWidgetItem* item : rightItems())
        if (sameRight({item->data(0, formRole).toString(), item->data(0, componentRole).toString()}, formName,
                      componentName))
            return item;
    return nullptr;
}

bool UCRightsForm::setGiven(const QString& formName, const QString& componentName, bool given) {
    QTreeWidgetItem* item = itemOf(formName, componentName);
    if (item) item->setCheckState(0, given ? Qt::Checked : Qt::Unchecked);
    return item != nullptr;
}

void UCRightsForm::save() {
    // Starts from the rights without an item, since setRights deletes what is stored for this
    // application and writes just the list it gets.
    QList<UCRightKey> rights = notOffered_;
    for (QTreeWidgetItem* item : rightItems()) {
        const UCRightKey key{item->data(0, formRole).toString(), item->data(0, componentRole).toString()};
        // A right offered twice is saved once.
        if (item->checkState(0) == Qt::Checked && !rights.contains(key)) rights << key;
    }
    store_.setRights(target_.id, rights);
    setModalResult(mrOk);
}
