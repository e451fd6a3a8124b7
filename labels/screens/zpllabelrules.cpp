/*
 * Turns typed text into a product or a number of copies, and starts an external command named in
 * the settings. The lookup reuses the caller's dataset, closing it before the new query. The
 * command passes from the ini file through imageCopyCommand to startImageCopy, and an empty string
 * on that path means nothing starts.
 */
#include "labels/screens/zpllabelrules.h"

#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "platform/settings/inifile.h"

#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

bool findProductByLength(Dataset& products, const QString& typed) {
    const QString code = typed.trimmed();
    products.close();
    if (code.size() > 6) {
        products.setSql(u"select * from produtos where pro_codbarras = :cod"_s);
        products.setParam(u"cod"_s, code);
    } else {
        bool number = false;
        // Blank text fails here as well, which leaves the dataset closed.
        const int codigo = code.toInt(&number);
        if (!number) return false;
        products.setSql(u"select * from produtos where pro_codigo = :cod"_s);
        products.setParam(u"cod"_s, codigo);
    }
    products.open();
    return !products.isEmpty();
}

int checkedQuantity(const QString& text) { return text.trimmed().toInt(); }

int copiesFromQuantity(const QString& text) {
    bool number = false;
    // The flag separates a typed 0, returned as 0, from text such as "abc", which gives 1.
    const int copies = text.trimmed().toInt(&number);
    return number ? copies : 1;
}

QString imageCopyCommand(const QString& configured) {
    const QFileInfo command(configured.trimmed());
    if (!command.isAbsolute() || !command.isFile() || !command.isExecutable()) return {};
    return command.absoluteFilePath();
}

QString configuredImageCopy() {
    return imageCopyCommand(IniFile(settingsFilePath(gPastaSistema)).readString(u"CONFIG", u"COPYIMG"));
}

void startImageCopy() {
    const QString command = configuredImageCopy();
    // Not waited for nor watched: it only prepares the installation's files.
    if (!command.isEmpty()) QProcess::startDetached(command, {});
}
