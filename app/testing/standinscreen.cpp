/*
 * Registers a factory under a screen's name and steers the forms it makes through a State shared
 * with them. The factory builds and records each form, FormShow counts it and runs the script, and
 * FormActivate ends it when modal. The setters write to the same State, so they also affect forms
 * made earlier.
 */
#include "app/testing/standinscreen.h"

#include <QList>
#include <QMdiSubWindow>
#include <QPointer>

struct StandInScreen::State {
    std::function<void(Form&)> build;
    std::function<void(Form&)> script;
    int modalResult = mrOk;
    int opened = 0;
    // A QPointer turns null when its form is destroyed elsewhere, so the destructor can pass over
    // it.
    QList<QPointer<Form>> forms;
};

namespace {

class StandInForm : public Form {
public:
    explicit StandInForm(std::shared_ptr<StandInScreen::State> state) : state_(std::move(state)) {}

    void FormShow() override;
    void FormActivate() override;

private:
    std::shared_ptr<StandInScreen::State> state_;
};

}  // namespace

void StandInForm::FormShow() {
    // Counted before the script runs, so a script that asks timesOpened() finds its own opening
    // included.
    ++state_->opened;
    if (state_->script) state_->script(*this);
}

// Closed once active, so that its opener becomes the active form again and
// runs its FormActivate, as after the real screen.
void StandInForm::FormActivate() {
    if (isShowingModal()) setModalResult(state_->modalResult);
}

StandInScreen::StandInScreen(const QString& className)
    : className_(className), replaced_(registeredScreens().value(className.toLower())),
      state_(std::make_shared<State>()) {
    // The lambda holds the shared State and not `this`, so the State lives as long as the factory
    // or a form needs it.
    registerScreen(className_, [state = state_, className] {
        auto* form = new StandInForm(state);
        // The form name, as rights and screens look it up: the class name without its "T".
        form->setObjectName(className.startsWith(u'T') ? className.mid(1) : className);
        if (state->build) state->build(*form);
        state->forms << form;
        return form;
    });
}

StandInScreen::~StandInScreen() {
    for (const QPointer<Form>& form : std::as_const(state_->forms)) {
        if (!form) continue;
        // Deleting the subwindow deletes the form inside it as well; deleting the form alone would
        // leave its frame behind.
        if (QMdiSubWindow* window = form->mdiSubWindow()) delete window;
        else delete form.data();
    }
    if (replaced_) registerScreen(className_, replaced_);
    else unregisterScreen(className_);
}

StandInScreen& StandInScreen::withControls(std::function<void(Form&)> build) {
    state_->build = std::move(build);
    return *this;
}

StandInScreen& StandInScreen::onShow(std::function<void(Form&)> script) {
    state_->script = std::move(script);
    return *this;
}

StandInScreen& StandInScreen::closeWith(int modalResult) {
    state_->modalResult = modalResult;
    return *this;
}

int StandInScreen::timesOpened() const { return state_->opened; }
