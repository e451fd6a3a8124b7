#pragma once
// Events a Firebird database posts (POST_EVENT 'name'), delivered as a signal
// in the thread that made the listener. It listens on an attachment of its
// own, so the connection it copies stays free for statements.

#include <QObject>
#include <QStringList>

#include <memory>

class FirebirdConnection;

class FirebirdEventListener : public QObject {
    Q_OBJECT
public:
    // At most 15 event names, as Firebird's event blocks allow. Every post
    // committed once it returns is delivered.
    FirebirdEventListener(const FirebirdConnection& database, const QStringList& events, QObject* parent = nullptr);
    ~FirebirdEventListener() override;

signals:
    // `count` times `event` was posted by transactions committed since the
    // last delivery.
    void eventPosted(const QString& event, int count);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
