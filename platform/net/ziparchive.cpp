/*
 * Writes and reads ZIP archives through libzip, turning its failures into std::runtime_error with
 * a message for the user. Each public function opens its own handle with openZip and ends it on
 * every path: zip_close commits changes, zip_discard drops them. Since zip_t is a plain pointer,
 * the handle has to be released by hand before anything throws.
 */
#include "platform/net/ziparchive.h"

#include <QFileInfo>
#include <zip.h>

#include <QFile>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void failZip(const QString& message) { throw std::runtime_error(message.toStdString()); }

QString zipError(zip_t* zip) { return QString::fromLocal8Bit(zip_strerror(zip)); }

// Never returns null. When opening fails there is no handle to ask for the reason, so libzip's
// numeric code is turned into text through a temporary zip_error_t.
zip_t* openZip(const QString& archive, int flags) {
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), flags, &code);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // Copied into a QString because zip_error_fini may free the text.
        const QString reason = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        failZip(u"Não foi possível abrir %1: %2"_s.arg(archive, reason));
    }
    return zip;
}

}  // namespace

void addFilesToZip(const QString& archive, const QStringList& files) {
    // All files are checked before the archive is opened, so one missing name stops the update
    // before it begins.
    for (const QString& file : files)
        if (!QFileInfo(file).isFile()) failZip(u"Arquivo não encontrado: %1"_s.arg(file));
    zip_t* zip = openZip(archive, ZIP_CREATE);
    for (const QString& file : files) {
        // A length of -1 takes the file to its end.
        zip_source_t* source = zip_source_file(zip, QFile::encodeName(file).constData(), 0, -1);
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        // The folder is dropped from the name, so a/x.xml and b/x.xml in one call share the entry
        // x.xml and the later one wins.
        if (!source || zip_file_add(zip, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            // The text belongs to the handle and has to be copied before zip_discard.
            const QString reason = zipError(zip);
            // The archive takes over the source only when adding succeeds; after a failure it is
            // still ours to free.
            if (source) zip_source_free(source);
            zip_discard(zip);
            failZip(u"Não foi possível incluir %1 em %2: %3"_s.arg(file, archive, reason));
        }
    }
    // The files are read and the archive written here, not in the loop. If that fails the handle
    // stays open and must be discarded.
    if (zip_close(zip) < 0) {
        const QString reason = zipError(zip);
        zip_discard(zip);
        failZip(u"Não foi possível gravar %1: %2"_s.arg(archive, reason));
    }
}

QStringList zipEntryNames(const QString& archive) {
    zip_t* zip = openZip(archive, ZIP_RDONLY);
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    // The names belong to the open archive; fromUtf8 copies them before it is discarded.
    for (zip_int64_t i = 0; i < count; ++i) names << QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0));
    zip_discard(zip);
    return names;
}

QByteArray readZipEntry(const QString& archive, const QString& name) {
    zip_t* zip = openZip(archive, ZIP_RDONLY);
    zip_stat_t stat;
    zip_file_t* file = nullptr;
    if (zip_stat(zip, name.toUtf8().constData(), 0, &stat) < 0 ||
        !(file = zip_fopen(zip, name.toUtf8().constData(), 0))) {
        zip_discard(zip);
        failZip(u"%1 não está em %2"_s.arg(name, archive));
    }
    // The buffer is left unfilled because the read below overwrites it; a short read throws
    // instead of returning the rest as garbage.
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    zip_fclose(file);
    zip_discard(zip);
    if (read != zip_int64_t(stat.size)) failZip(u"Falha ao ler %1 de %2"_s.arg(name, archive));
    return data;
}
