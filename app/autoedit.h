#pragma once
// TAutoEdit: a single-line edit that completes what the operator types from
// a list of known values the owner fills, shows the matches in a drop-down
// list under itself, and draws a caption strip and frame around itself.

#include <QColor>
#include <QLineEdit>
#include <QStringList>

class QLabel;
class QListWidget;
class QListWidgetItem;

class TAutoEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TAutoEdit(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    QColor CaptionColor() const { return captionColor_; }
    void setCaptionColor(const QColor& color);
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& color);

    bool AutoComplete = true;
    int ListCount = 5;
    // Known values, in the order the owner adds them; read on each key stroke.
    QStringList List;

    // The drop-down list and the caption label, for the owner's layout and for tests.
    QListWidget* dropDown() const { return list_; }
    QLabel* captionLabel() const { return label_; }

    void MostrarLista();
    void EsconderLista();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool handleNavigationKey(QKeyEvent* event);
    bool handleCompletionKey(QKeyEvent* event);
    void complete(const QString& typed, bool backspace);
    void selectFrom(int start);
    void ListaClick(QListWidgetItem* item);
    void adoptParent();
    void layOut();

    QString caption_;
    QString name_;  // the name the caption may still follow
    QColor captionColor_, backColor_;
    QString typed_;
    QListWidget* list_;
    QLabel* label_;
};
