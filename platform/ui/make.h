#pragma once
// Creates a control (or any QObject) of a screen with its name and parent in
// one call; the other arguments go to its constructor, the parent last when
// the constructor takes one.
//
//   auto* btngravar = make<QPushButton>(this, u"btngravar"_s, u"&Gravar"_s);
//   auto* editnome = make<DBEdit>(Ficha, u"editnome"_s, dts, u"CLI_NOME"_s);

#include <QObject>
#include <QString>

#include <type_traits>
#include <utility>

template <class T, class Parent, class... Args>
T* make(Parent* parent, const QString& name, Args&&... args) {
    T* object;
    if constexpr (std::is_constructible_v<T, Args..., Parent*>) {
        object = new T(std::forward<Args>(args)..., parent);
    } else {
        object = new T(std::forward<Args>(args)...);
        object->setParent(parent);
    }
    object->setObjectName(name);
    return object;
}
