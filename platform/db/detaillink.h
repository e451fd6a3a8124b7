#pragma once
// A detail dataset that follows its master's current row: whenever the
// master moves (next, locate, findNearest, a grid), posts, deletes, is
// re-queried, reopened, emptied or closed, the detail closes, takes its
// parameters from the master's current row (null when there is none) and
// reopens.
//
//   linkDetail(*tblmovcli, *tblmovitens, {{"EMP_CODIGO", "emp"}, {"ORC_NUMERO", "orca"}});

#include <QList>
#include <QObject>
#include <QString>

#include <utility>

class Dataset;

class DetailLink : public QObject {
    Q_OBJECT
public:
    // Pairs of master field and detail parameter. The link lives as long as
    // the detail (its parent), or until deleted.
    DetailLink(Dataset& master, Dataset& detail, QList<std::pair<QString, QString>> fieldsToParams);

    // Reopens the detail on the master's current row now.
    void follow();

private:
    Dataset& master_;
    Dataset& detail_;
    QList<std::pair<QString, QString>> fieldsToParams_;
};

DetailLink* linkDetail(Dataset& master, Dataset& detail, QList<std::pair<QString, QString>> fieldsToParams);
