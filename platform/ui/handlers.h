#pragma once
// Screen handlers run under the program's one error policy: an exception a
// handler throws is written to the error log and shown to the operator, and
// never unwinds into Qt. The form stays as the handler left it.
//
//   connectHandler(btngravar, &QPushButton::clicked, this, &Tfrmx::btngravarClick);
//   connectHandler(Edit1, &QLineEdit::textEdited, this, &Tfrmx::Edit1Change);  // gets the text
//
// A handler takes the signal's arguments when it accepts them, or none.

#include "platform/ui/errorhandler.h"

#include <QObject>

#include <functional>
#include <type_traits>

template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, Receiver* receiver, Handler handler) {
    return QObject::connect(sender, signal, receiver, [receiver, handler](const auto&... args) {
        dispatchReportingErrors([&] {
            if constexpr (std::is_invocable_v<Handler, Receiver*, decltype(args)...>)
                std::invoke(handler, receiver, args...);
            else if constexpr (std::is_invocable_v<Handler, decltype(args)...>) std::invoke(handler, args...);
            else if constexpr (std::is_member_function_pointer_v<Handler>) std::invoke(handler, receiver);
            else std::invoke(handler);
            return true;
        });
    });
}
