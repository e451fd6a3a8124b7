#pragma once
// Qt's own texts (the buttons and columns of the file and print dialogs,
// "Cancel", the context menus of the edits) in Brazilian Portuguese,
// whatever the machine's language.

class QCoreApplication;

// Loads Qt's Portuguese translations into the application; false when the
// machine has none (the texts stay in English).
bool loadQtTranslations(QCoreApplication& application);
