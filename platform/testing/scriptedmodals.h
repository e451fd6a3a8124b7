#pragma once

#include "platform/ui/form.h"
#include "platform/ui/modalscript.h"

#include <gtest/gtest.h>

// The modal-form script of tests: a modal form it does not expect, or a step
// left unused, fails the running test.
//     ScriptedModals modals{modalStep<Tfrmccli>([](Tfrmccli& f) { f.choose(12); })};
//
// A test executable that includes this header never waits on a modal form:
// outside any ScriptedModals, every modal form fails the running test and is
// closed at once.
class ScriptedModals : public ModalScript {
public:
    ScriptedModals(std::initializer_list<ModalStep> steps = {})
        : ModalScript(steps, [](const QString& message) { ADD_FAILURE() << message.toStdString(); }) {}
};

// A step for a modal form of class T; another class fails the test.
template <class T, class Work>
ModalStep modalStep(Work work) {
    return [work](Form& form) {
        if (T* expected = dynamic_cast<T*>(&form)) work(*expected);
        else
            ADD_FAILURE() << "Modal form " << form.metaObject()->className() << " shown where "
                          << T::staticMetaObject.className() << " was expected";
    };
}

namespace scripted_modals_detail {
inline ScriptedModals& outermost() {
    static ScriptedModals none;
    return none;
}
inline const bool installed = (outermost(), true);
}  // namespace scripted_modals_detail
