#pragma once
// The commands of the label being built, in sending order. Empty commands are
// never stored, so a job holds no blank lines.

#include <QByteArray>
#include <QList>

class TZEDuETQCmdList {
public:
    void Add(const QByteArray& comando);
    void Insert(qsizetype indice, const QByteArray& comando);
    void Clear() { itens_.clear(); }
    qsizetype Count() const { return itens_.size(); }
    const QByteArray& operator[](qsizetype indice) const { return itens_[indice]; }

    // Every entry followed by CR LF.
    QByteArray Text() const;

private:
    QList<QByteArray> itens_;
};
