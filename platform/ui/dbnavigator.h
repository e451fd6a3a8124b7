#pragma once

#include <QPointer>
#include <QWidget>

class DataSource;
class QToolButton;

// Record navigator over a data source: first, prior, next and last. The
// buttons follow the dataset (no going back from the first row, nor on from
// the last). A move that fails (a pending edit the database refuses) shows
// the database's message.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last };
    Q_ENUM(Button)

    explicit DBNavigator(QWidget* parent = nullptr);
    explicit DBNavigator(DataSource* source, QWidget* parent = nullptr);

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);

    QToolButton* button(Button which) const;
    // Does what the button does, as a click would.
    void click(Button which);

signals:
    // Before the move, while a pending edit is still there.
    void beforeAction(DBNavigator::Button button);
    // After the move.
    void clicked(DBNavigator::Button button);

private:
    void updateButtons();

    QPointer<DataSource> m_source;
    QToolButton* m_buttons[4];
};
