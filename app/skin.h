#pragma once
// The look of the program by the `TEMA` setting, drawn with Qt's own styles:
// "N" the platform's plain style, "10" a Windows 10 look (with the main
// window maximised), any other value the program's designed look.

class QString;

enum class Skin { Plain, Windows10, Designed };

Skin skinForTheme(const QString& tema);

// Sets the application's style for the skin.
void applySkin(Skin skin);
