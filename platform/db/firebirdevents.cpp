#include "platform/db/firebirdevents.h"

#include "platform/db/databaseerror.h"
#include "platform/db/firebirdapi.h"
#include "platform/db/firebirdconnection.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {
constexpr char EventBlockVersion = 1;
constexpr std::chrono::seconds FirstNoticeWait(30);
}  // namespace

struct FirebirdEventListener::Impl {
    FirebirdEventListener* owner = nullptr;
    QStringList names;
    isc_db_handle db = 0;
    ISC_LONG id = 0;
    QByteArray events;  // names with the counts seen so far
    QByteArray updated;  // the same block as the last notice filled it
    std::mutex mutex;
    std::condition_variable firstNoticeIn;
    bool cancelling = false;
    bool live = false;  // the counts the server stood at are known: notices carry posts

    // Called by the client library on a thread of its own.
    static void notice(void* arg, ISC_USHORT length, const ISC_UCHAR* counts) {
        auto* self = static_cast<Impl*>(arg);
        std::lock_guard lock(self->mutex);
        if (self->cancelling || !counts || length == 0) return;
        std::memcpy(self->updated.data(), counts, std::min<size_t>(length, size_t(self->updated.size())));
        if (!self->live) {
            self->live = true;
            self->firstNoticeIn.notify_one();
            return;
        }
        QMetaObject::invokeMethod(
            self->owner, [self] { self->deliver(); }, Qt::QueuedConnection);
    }

    void queue() {
        ISC_STATUS_ARRAY status;
        isc_que_events(status, &db, &id, ISC_USHORT(events.size()),
                       reinterpret_cast<const ISC_UCHAR*>(events.constData()), &Impl::notice, this);
        checkStatus(status);
    }

    // Takes the counts of the last notice as seen, giving how many times each
    // event was posted since the ones seen before.
    void takeCounts(ISC_ULONG (&counts)[15]) {
        std::lock_guard lock(mutex);
        isc_event_counts(counts, short(events.size()), reinterpret_cast<ISC_UCHAR*>(events.data()),
                         reinterpret_cast<const ISC_UCHAR*>(updated.constData()));
    }

    // The server answers a first request at once with the counts as they
    // stand, and fills them in when it sends the notice, not when the
    // request came in: a post in between would be taken for the starting
    // point. So listening begins with a second request, made from those
    // counts.
    void listen() {
        queue();
        {
            std::unique_lock lock(mutex);
            if (!firstNoticeIn.wait_for(lock, FirstNoticeWait, [this] { return live; }))
                throw DatabaseError(u"O banco de dados não respondeu ao pedido de avisos de eventos."_s);
        }
        ISC_ULONG startingPoint[15] = {};
        takeCounts(startingPoint);
        queue();
    }

    void deliver() {
        ISC_ULONG counts[15] = {};
        takeCounts(counts);
        for (int i = 0; i < names.size(); ++i)
            if (counts[i] > 0) emit owner->eventPosted(names[i], int(counts[i]));
        queue();
    }

    void close() {
        {
            std::lock_guard lock(mutex);
            cancelling = true;
        }
        ISC_STATUS_ARRAY status;
        isc_cancel_events(status, &db, &id);
        isc_detach_database(status, &db);
    }
};

FirebirdEventListener::FirebirdEventListener(const FirebirdConnection& database, const QStringList& events,
                                             QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>()) {
    if (events.isEmpty() || events.size() > 15) throw DatabaseError(u"Informe de 1 a 15 eventos para escutar."_s);
    d->owner = this;
    d->names = events;
    d->events.append(char(EventBlockVersion));
    for (const QString& name : events) {
        const QByteArray bytes = name.toUtf8();
        if (bytes.isEmpty() || bytes.size() > 255) throw DatabaseError(u"Nome de evento inválido."_s);
        d->events.append(char(bytes.size()));
        d->events.append(bytes);
        d->events.append(4, '\0');
    }
    d->updated = d->events;
    d->db = attachDatabase(database.database(), database.user(), database.password());
    try {
        d->listen();
    } catch (...) {
        d->close();
        throw;
    }
}

FirebirdEventListener::~FirebirdEventListener() { d->close(); }
